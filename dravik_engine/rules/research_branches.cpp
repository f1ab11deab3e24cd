/*
 * Maps unit and building types to research branches and works out how many industry steps a unit
 * needs. Units are sorted by domain and combat class with a few types singled out, while buildings
 * go through an exception table before falling back to their category.
 */
#include "rules/research_branches.h"

#include "rules/buildings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "rules/era.h"
#include "rules/units.h"

namespace dravik {

namespace {

using U = UnitType;
using B = BuildingType;
using T = TechBranch;

// Types that need no extra step of industry although their domain would add one.
constexpr std::array kLightTypes{U::patrolBoat,       U::minesweeper,       U::supplyShip,
                                 U::reconDrone,       U::loiteringMunition, U::transportHelicopter,
                                 U::transportAircraft};

// Missiles that need one step more than their research level gives.
constexpr std::array kHeavyMissiles{U::mediumRangeBallistic, U::hypersonicMissile, U::cruiseMissile};

// Building types whose branch is not the one of their category.
constexpr std::pair<BuildingType, TechBranch> kBuildingBranches[] = {
    {B::oilField, T::energy},         {B::offshoreRig, T::energy},
    {B::gasField, T::energy},         {B::coalMine, T::energy},
    {B::foodProcessing, T::industry}, {B::armorFactory, T::land},
    {B::artilleryFactory, T::land},   {B::droneFactory, T::drones},
    {B::helicopterFactory, T::air},   {B::aircraftFactory, T::air},
    {B::missileFactory, T::missiles}, {B::airDefenseFactory, T::missiles},
    {B::radar, T::missiles},          {B::missileSilo, T::missiles},
    {B::icbmSilo, T::missiles},       {B::missileDefenseSite, T::missiles},
    {B::laserDefense, T::missiles},   {B::shipyard, T::naval},
    {B::spaceCenter, T::space},       {B::dataCenter, T::cyber},
    {B::telecom, T::cyber},           {B::cyberCommand, T::cyber},
};

template <class E, std::size_t N>
bool listed(const std::array<E, N>& list, E value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

TechBranch categoryBranch(BuildingCategory category) {
  switch (category) {
    case BuildingCategory::energy:
      return T::energy;
    case BuildingCategory::mining:
    case BuildingCategory::industry:
    case BuildingCategory::militaryIndustry:
      return T::industry;
    case BuildingCategory::agriculture:
      return T::agriculture;
    case BuildingCategory::infrastructure:
      return T::economy;
    case BuildingCategory::civil:
      return T::society;
    case BuildingCategory::military:
      return T::land;
  }
  // Reached only for a value outside the enumerators handled above.
  return T::land;
}

}  // namespace

TechBranch unitBranch(UnitType type) {
  const UnitDef& def = unitDef(type);
  switch (def.domain) {
    case UnitDomain::land:
      // These exceptions sit inside the land case, so they apply only while the catalogue lists
      // the type as a land unit.
      if (type == U::shortRangeAirDefense || type == U::longRangeAirDefense) return T::missiles;
      if (type == U::electronicWarfare) return T::drones;
      return T::land;
    case UnitDomain::air:
      return def.combatClass == CombatClass::drone ? T::drones : T::air;
    case UnitDomain::sea:
      return T::naval;
    case UnitDomain::missile:
      return T::missiles;
    case UnitDomain::space:
      return T::space;
  }
  return T::land;
}

int industryNeed(UnitType type) {
  if (isMedieval()) return 0;
  const UnitDef& def = unitDef(type);
  int need = std::clamp(def.minTech - 2, 0, 3);  // 3 -> 1, 4 -> 2, 5 and up -> 3
  const bool heavyDomain =
      def.domain == UnitDomain::air || def.domain == UnitDomain::sea || def.domain == UnitDomain::space;
  // The light list overrides both reasons for a step. A ship with minTech 3 gets 1 + 1 = 2, while
  // a patrolBoat with the same minTech would stay at 1.
  if ((heavyDomain || listed(kHeavyMissiles, type)) && !listed(kLightTypes, type)) ++need;
  // The step above can pass the limit: an aircraft with minTech 5 reaches 3 + 1 = 4 and is cut
  // back to 3.
  return std::clamp(need, 0, 3);
}

// A listed type ignores the category passed in, so shipyard gives naval whatever the caller
// supplies. For an unlisted type the category decides, mining giving industry for example. This
// overload does not read the building catalogue.
TechBranch buildingBranch(BuildingType type, BuildingCategory category) {
  for (const auto& [building, branch] : kBuildingBranches) {
    if (building == type) return branch;
  }
  return categoryBranch(category);
}

// Looks up the category in the catalogue first, even for types where the exception table then
// decides.
TechBranch buildingBranch(BuildingType type) {
  return buildingBranch(type, buildingDef(type).category);
}

}  // namespace dravik

/*
 * Pins which research branch governs each unit and building, and how much industry each unit
 * needs. The unit rules are checked in the modern and the medieval era, so those tests hold a
 * ScopedEra for as long as they make calls. The modern tables are meant to name the whole UnitType
 * enum and compare their entry count with its size. The building test passes the category in by
 * hand and sets no era.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/era.h"
#include "rules/medieval_units.h"
#include "rules/research_branches.h"
#include "rules/units.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using U = UnitType;
using T = TechBranch;

// Every unit type under the branch that governs it in the modern era.
TEST(UnitBranch, ModernTypes) {
  struct Case {
    TechBranch branch;
    std::vector<UnitType> types;
  };
  // Anti-air types are split between two branches: missileDefense, manpadsInfantry and aaVehicle
  // belong to land, while shortRangeAirDefense and longRangeAirDefense belong to missiles.
  const Case cases[] = {
      {T::land,
       {U::infantry, U::specialForces, U::apc, U::ifv, U::tankGen3, U::tankGen4, U::selfPropelledGun,
        U::rocketLauncher, U::engineers, U::logistics, U::missileDefense, U::manpadsInfantry, U::aaVehicle}},
      {T::missiles,
       {U::shortRangeAirDefense, U::longRangeAirDefense, U::shortRangeBallistic, U::mediumRangeBallistic,
        U::cruiseMissile, U::hypersonicMissile, U::antiShipMissile, U::interceptor, U::abmInterceptor,
        U::icbm}},
      {T::drones, {U::electronicWarfare, U::reconDrone, U::combatDrone, U::loiteringMunition}},
      {T::air,
       {U::fighterGen4, U::fighterGen45, U::fighterGen5, U::groundAttack, U::bomber, U::awacs, U::tanker,
        U::transportAircraft, U::attackHelicopter, U::transportHelicopter}},
      {T::naval,
       {U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::submarine, U::nuclearSubmarine, U::carrier,
        U::amphibiousShip, U::minesweeper, U::supplyShip}},
      {T::space, {U::spySatellite, U::commsSatellite, U::navSatellite}},
  };
  // unitBranch takes no era argument and reads the current one, so this object must stay alive
  // until the loop ends.
  ScopedEra era(Era::modern);
  std::size_t covered = 0;
  for (const Case& c : cases) {
    for (UnitType type : c.types) EXPECT_EQ(unitBranch(type), c.branch) << enumText(type);
    covered += c.types.size();
  }
  // The lists add up to 13 + 10 + 4 + 10 + 10 + 3 = 50 entries. A new UnitType without an entry
  // fails here. Keep each type listed once, since the sum counts entries and not distinct types.
  EXPECT_EQ(covered, enumCount<UnitType>);
}

// In this era the branch follows the domain of the override row: sea gives naval and every other
// domain gives land. Only types that have a row in medievalUnitOverrides() are walked.
TEST(UnitBranch, MedievalProducibleTypesAreLandOrNaval) {
  ScopedEra era(Era::medieval);
  for (const auto& [type, def] : medievalUnitOverrides()) {
    EXPECT_EQ(unitBranch(type), def.domain == UnitDomain::sea ? T::naval : T::land) << enumText(type);
  }
  EXPECT_EQ(unitBranch(U::apc), T::land);  // archers: artillery class, land domain
}

TEST(IndustryNeed, ModernTypes) {
  struct Case {
    int need;
    std::vector<UnitType> types;
  };
  // The need runs from 0 to 3 and is set per type, not per branch or family: tankGen3 needs 0 but
  // tankGen4 needs 2, and fighterGen4 needs 2 but fighterGen45 needs 3.
  const Case cases[] = {
      {0,
       {U::infantry,
        U::specialForces,
        U::apc,
        U::ifv,
        U::tankGen3,
        U::selfPropelledGun,
        U::rocketLauncher,
        U::shortRangeAirDefense,
        U::engineers,
        U::logistics,
        U::transportAircraft,
        U::transportHelicopter,
        U::reconDrone,
        U::loiteringMunition,
        U::patrolBoat,
        U::minesweeper,
        U::supplyShip,
        U::shortRangeBallistic,
        U::antiShipMissile,
        U::manpadsInfantry}},
      {1,
       {U::longRangeAirDefense, U::electronicWarfare, U::groundAttack, U::corvette, U::interceptor,
        U::aaVehicle}},
      {2,
       {U::tankGen4, U::fighterGen4, U::tanker, U::attackHelicopter, U::combatDrone, U::frigate, U::submarine,
        U::amphibiousShip, U::mediumRangeBallistic, U::cruiseMissile, U::missileDefense, U::abmInterceptor}},
      {3,
       {U::fighterGen45, U::fighterGen5, U::bomber, U::awacs, U::destroyer, U::nuclearSubmarine, U::carrier,
        U::hypersonicMissile, U::spySatellite, U::commsSatellite, U::navSatellite, U::icbm}},
  };
  ScopedEra era(Era::modern);
  std::size_t covered = 0;
  for (const Case& c : cases) {
    for (UnitType type : c.types) EXPECT_EQ(industryNeed(type), c.need) << enumText(type);
    covered += c.types.size();
  }
  // Same completeness check as for the branches: 20 + 6 + 12 + 12 = 50 entries, so a new type must
  // also be given a need here.
  EXPECT_EQ(covered, enumCount<UnitType>);
}

// The era overrides the per-type need altogether: a carrier needs 3 in the modern era and 0 here.
// All types are walked, including those with no medieval override.
TEST(IndustryNeed, NoneInTheMedievalEra) {
  ScopedEra era(Era::medieval);
  for (UnitType type : allValues<UnitType>()) EXPECT_EQ(industryNeed(type), 0) << enumText(type);
}

TEST(BuildingBranch, FixedBranchesOverrideTheCategory) {
  using B = BuildingType;
  using C = BuildingCategory;
  struct Case {
    BuildingType type;
    BuildingCategory category;
    TechBranch branch;
  };
  // One category can lead to several branches, which is why the type is examined as well. Under
  // military, bunkers go to land, radar to missiles and cyberCommand to cyber; under mining,
  // oilField goes to energy but ironMine to industry.
  const Case cases[] = {
      {B::foodProcessing, C::agriculture, T::industry},
      {B::oilField, C::mining, T::energy},
      {B::fortifications, C::military, T::land},
      {B::bunkers, C::military, T::land},
      {B::intelHq, C::military, T::land},
      {B::munitionsFactory, C::militaryIndustry, T::industry},
      {B::lngTerminal, C::energy, T::energy},
      {B::armorFactory, C::militaryIndustry, T::land},
      {B::droneFactory, C::militaryIndustry, T::drones},
      {B::radar, C::military, T::missiles},
      {B::shipyard, C::militaryIndustry, T::naval},
      {B::cyberCommand, C::military, T::cyber},
      {B::farm, C::agriculture, T::agriculture},
      {B::highways, C::infrastructure, T::economy},
      {B::hospital, C::civil, T::society},
      {B::steelMill, C::industry, T::industry},
      {B::ironMine, C::mining, T::industry},
  };
  for (const Case& c : cases) EXPECT_EQ(buildingBranch(c.type, c.category), c.branch) << enumText(c.type);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

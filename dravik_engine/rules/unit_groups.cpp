/*
 * Sorts the unit types into lists by land, sea, air, missile and space, and into army branches,
 * with one version for the modern era and one for the medieval. Each function keeps both versions
 * as statics and picks one by isMedieval at the time of the call. A reference kept across a change
 * of era therefore still shows the old era's list. The medieval lists reuse the modern type keys,
 * so a key's place in a list depends on the era.
 */
#include "rules/units.h"

#include <string_view>

#include "rules/era.h"
#include "rules/medieval_units.h"

// The groupings of unit types that the production, deployment and armed-forces
// screens and the military rules walk, per era.

namespace dravik {

namespace {
using U = UnitType;
using A = ArmyBranch;
}  // namespace

// Retired types are not removed from the lists below: the modern air list still names the tanker,
// so code offering units for production must also consult this set.
const UnitTypeSet& retiredUnits() {
  static const UnitTypeSet modern{U::tanker};
  return isMedieval() ? medievalBannedUnits() : modern;
}

// One sentence serves the whole set of an era. The modern text speaks of refuelling, so it fits
// the tanker alone; a second retired modern type would need its own wording.
std::string_view retiredReason() {
  return isMedieval() ? "لا وجود لهذا السلاح في العصور الوسطى" : "لم تعد تُصنَّع: التزود بالوقود صار ضمن كل سرب";
}

// clang-format off
const UnitTypeList& landUnitTypes() {
  static const UnitTypeList modern{
      U::infantry, U::specialForces, U::apc, U::ifv, U::tankGen3, U::tankGen4, U::selfPropelledGun,
      U::rocketLauncher, U::shortRangeAirDefense, U::longRangeAirDefense, U::missileDefense,
      U::electronicWarfare, U::engineers, U::logistics, U::manpadsInfantry, U::aaVehicle};
  static const UnitTypeList medieval{
      U::infantry, U::ifv, U::apc, U::specialForces, U::tankGen3, U::tankGen4, U::selfPropelledGun,
      U::engineers, U::rocketLauncher, U::logistics};
  return isMedieval() ? medieval : modern;
}

const UnitTypeList& seaUnitTypes() {
  static const UnitTypeList modern{
      U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::submarine, U::nuclearSubmarine,
      U::carrier, U::amphibiousShip, U::minesweeper, U::supplyShip};
  static const UnitTypeList medieval{U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::amphibiousShip, U::supplyShip};
  return isMedieval() ? medieval : modern;
}

const UnitTypeList& airUnitTypes() {
  // Drones are included here, though armyBranchUnits gives them a branch apart from the aircraft.
  static const UnitTypeList modern{
      U::fighterGen4, U::fighterGen45, U::fighterGen5, U::groundAttack, U::bomber, U::awacs, U::tanker,
      U::transportAircraft, U::attackHelicopter, U::transportHelicopter, U::reconDrone, U::combatDrone,
      U::loiteringMunition};
  static const UnitTypeList medieval{};
  return isMedieval() ? medieval : modern;
}

const UnitTypeList& missileUnitTypes() {
  static const UnitTypeList modern{
      U::shortRangeBallistic, U::mediumRangeBallistic, U::cruiseMissile, U::hypersonicMissile,
      U::antiShipMissile, U::interceptor, U::abmInterceptor, U::icbm};
  static const UnitTypeList medieval{};
  return isMedieval() ? medieval : modern;
}

const UnitTypeList& spaceUnitTypes() {
  static const UnitTypeList modern{U::spySatellite, U::commsSatellite, U::navSatellite};
  static const UnitTypeList medieval{};
  return isMedieval() ? medieval : modern;
}

// The modern branches leave out the retired tanker.
const OrderedMap<ArmyBranch, UnitTypeList>& armyBranchUnits() {
  // Each modern type except the tanker stands in exactly one branch. missileDefense is listed with
  // the missiles, although landUnitTypes counts it as a land unit.
  static const OrderedMap<ArmyBranch, UnitTypeList> modern{
      {A::infantry, {U::infantry, U::specialForces, U::manpadsInfantry, U::engineers}},
      {A::armor, {
          U::apc, U::ifv, U::tankGen3, U::tankGen4, U::aaVehicle, U::selfPropelledGun,
          U::rocketLauncher, U::logistics}},
      {A::airDefense, {U::shortRangeAirDefense, U::longRangeAirDefense, U::electronicWarfare}},
      {A::air, {
          U::fighterGen4, U::fighterGen45, U::fighterGen5, U::groundAttack, U::bomber, U::awacs,
          U::transportAircraft, U::attackHelicopter, U::transportHelicopter}},
      {A::drones, {U::reconDrone, U::combatDrone, U::loiteringMunition}},
      {A::naval, {
          U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::submarine, U::nuclearSubmarine,
          U::carrier, U::amphibiousShip, U::minesweeper, U::supplyShip}},
      {A::missiles, {
          U::shortRangeBallistic, U::mediumRangeBallistic, U::cruiseMissile, U::hypersonicMissile,
          U::antiShipMissile, U::icbm, U::interceptor, U::abmInterceptor, U::missileDefense}},
      {A::space, {U::spySatellite, U::commsSatellite, U::navSatellite}},
  };
  // Branches without medieval units keep an empty list, so a lookup by branch finds an entry in
  // both eras. The split differs too: ifv and apc belong to infantry here, and engineers to armor.
  static const OrderedMap<ArmyBranch, UnitTypeList> medieval{
      {A::infantry, {U::infantry, U::ifv, U::apc, U::specialForces}},
      {A::armor, {U::tankGen3, U::tankGen4, U::logistics, U::selfPropelledGun, U::engineers, U::rocketLauncher}},
      {A::airDefense, {}},
      {A::air, {}},
      {A::drones, {}},
      {A::naval, {U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::amphibiousShip, U::supplyShip}},
      {A::missiles, {}},
      {A::space, {}},
  };
  return isMedieval() ? medieval : modern;
}
// clang-format on

}  // namespace dravik

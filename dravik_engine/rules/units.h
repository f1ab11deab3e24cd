#pragma once
// The units catalogue: one row per unit type with its names, price, production
// and combat figures, plus the groupings and the combat matrix that the
// military systems read. Every accessor answers for the current era of the
// calling thread; the medieval rows live in rules/medieval_units.h.

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/map_types.h"
#include "model/ordered_map.h"

namespace dravik {

/// One immutable row of the units catalogue. Money is in millions of the era's currency.
struct UnitDef {
  UnitType type = UnitType::infantry;
  std::string name;    // Arabic name of one unit
  std::string plural;  // Arabic plural for messages about several units
  UnitDomain domain = UnitDomain::land;
  CombatClass combatClass = CombatClass::infantry;
  double cost = 0;       // price of one unit
  double upkeep = 0;     // per year, charged daily as upkeep / 365
  double buildDays = 0;  // days of one unit of factory capacity
  BuildingType factory = BuildingType::munitionsFactory;
  int crew = 0;
  OrderedMap<Good, double> materials;  // goods used up per unit produced
  int minTech = 1;                     // level needed in the unit's research branch
  double attack = 0;
  double airDefense = 0;
  double naval = 0;
  double toughness = 0;
  double range = 0;  // kilometres, 0 for none
  double strike = 0;
  double interception = 0;
  double evasion = 0;
  double fuel = 0;  // per unit per day in the field
  int transport = 0;
  int deckCapacity = 0;
  bool expendable = false;  // used up when fired; kept in the depot, not in air wings
  std::string description;
  OrderedMap<TechBranch, int> needsTech;         // research besides minTech
  OrderedMap<BuildingType, int> needsBuildings;  // buildings with their lowest level
  int factoryLevel = 1;                          // lowest level of `factory` needed
};

using UnitDefMap = OrderedMap<UnitType, UnitDef>;
using UnitTypeSet = std::set<UnitType>;  // ordered by UnitType
using UnitTypeList = std::vector<UnitType>;
using CombatRow = OrderedMap<CombatClass, double>;
using CombatMatrix = OrderedMap<CombatClass, CombatRow>;

/// All 50 unit types, in the catalogue's key order (not UnitType order).
const UnitDefMap& unitDefs();
/// The row of one type; throws std::out_of_range when the catalogue has none.
const UnitDef& unitDef(UnitType type);
/// The current era's rows by type (nullptr where it has none), for loops over many
/// units that would otherwise look the era up for each.
using UnitDefTable = RowsByEnum<UnitDef, UnitType>;
const UnitDefTable& unitDefTable();
/// A row from that table, or unitDef's answer (and error) where the table has none.
inline const UnitDef& unitDefIn(const UnitDefTable& table, UnitType type) {
  return rowIn(table, type, unitDef);
}

/// Types that can no longer be ordered or bought, and the reason shown for them.
const UnitTypeSet& retiredUnits();
std::string_view retiredReason();

const UnitTypeList& landUnitTypes();
const UnitTypeList& seaUnitTypes();
const UnitTypeList& airUnitTypes();
const UnitTypeList& missileUnitTypes();
const UnitTypeList& spaceUnitTypes();

/// Only air-defence batteries: a site that guards the sky, not a field army. No units is no site.
bool isAirDefenceSite(const UnitMap& units);

/// The unit types the production screens show under each army branch; all eight branches present.
const OrderedMap<ArmyBranch, UnitTypeList>& armyBranchUnits();

/// Effectiveness of a firing class (row) against a target class (column).
const CombatMatrix& combatMatrix();
/// One cell of combatMatrix(); a cell the row lacks counts as 0.
double combatFactor(CombatClass firing, CombatClass target);

}  // namespace dravik

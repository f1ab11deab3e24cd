#pragma once
// The 82 building types: what each costs, takes, consumes, yields and does per
// level, where it may stand, and which buildings a country must own first.
// Data and pure functions only; the rows of the current era are looked up by
// every system that builds, runs, values or hits buildings.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

/// Goods per level per day, in each good's catalogue quantity.
using GoodQuantities = OrderedMap<Good, double>;
/// Named effects per level ("research", "fort", ...).
using BuildingEffects = OrderedMap<std::string, double>;

/// One row of the buildings catalogue.
struct BuildingDef {
  BuildingType type = BuildingType::oilField;
  std::string name;
  std::string description;
  BuildingCategory category = BuildingCategory::energy;
  /// Cost of level 1, in millions.
  double cost = 0;
  /// Build days of level 1.
  int days = 0;
  /// Upkeep weight per level (the economy charges a quarter of it per day).
  double upkeep = 0;
  GoodQuantities inputs;
  GoodQuantities outputs;
  /// Megawatts per level: positive generates, negative consumes.
  double power = 0;
  /// Deposit key of which the province must hold at least 1.
  std::optional<std::string> deposit;
  bool coastal = false;
  bool river = false;
  /// Research level needed in the building's research branch.
  int minTech = 1;
  /// When present, the only terrains the building may stand on (in enumeration order).
  std::optional<std::vector<Terrain>> terrains;
  int maxLevel = 1;
  /// Share of the money spent on a level that the level adds to built value and yearly product.
  double gdpFactor = 0;
  /// Jobs per level, in thousands.
  double jobs = 0;
  BuildingEffects effects;
  /// Military production points per level per day.
  double productionPoints = 0;
  /// At most one per province; upgraded instead of built again.
  bool unique = false;

  /// The value of a named effect per level, 0 when the row has none.
  double effect(std::string_view effectName) const;

  /// Cost of building level `level`, in millions.
  double costAtLevel(int level) const;
  /// Build days of level `level`, before the terrain factor and the world's pace.
  int daysAtLevel(int level) const;
  /// Cement that level `level` needs, in the good's catalogue quantity.
  double cementAtLevel(int level) const;
  /// Steel that level `level` needs, in the good's catalogue quantity.
  double steelAtLevel(int level) const;

  bool operator==(const BuildingDef&) const = default;
};

/// Levels a small country may build past a building's catalogue top (one per three
/// missing home provinces below ten, so at most four), for buildings of several levels.
inline constexpr int kMostSmallCountryLevels = 4;
/// The highest level any country can reach with this building.
inline int topReachableLevel(const BuildingDef& def) {
  return def.maxLevel < 2 ? def.maxLevel : def.maxLevel + kMostSmallCountryLevels;
}

using BuildingDefMap = OrderedMap<BuildingType, BuildingDef>;
/// Groups of building types; every group must be met by owning one type of it.
using BuildingPrereqGroups = std::vector<std::vector<BuildingType>>;
using BuildingPrereqMap = OrderedMap<BuildingType, BuildingPrereqGroups>;

/// The catalogue of the current era: all 82 types in `BuildingType` order.
const BuildingDefMap& buildingDefs();
/// The catalogue of a given era.
const BuildingDefMap& buildingDefsOf(Era era);
/// The row of a type in the current era; throws std::out_of_range for a value with no row.
const BuildingDef& buildingDef(BuildingType type);
/// The current era's rows by type, for loops over many buildings that would
/// otherwise look the era up for each.
using BuildingDefTable = RowsByEnum<BuildingDef, BuildingType>;
const BuildingDefTable& buildingDefTable();
/// A row from that table, or buildingDef's answer (and error) where the table has none.
inline const BuildingDef& buildingDefIn(const BuildingDefTable& table, BuildingType type) {
  return rowIn(table, type, buildingDef);
}

/// The factor by which a province's terrain lengthens construction.
double constructionTerrainFactor(Terrain terrain);

/// Whether `type` can be built in the current era.
bool eraBuilds(BuildingType type);
/// The building categories of the current era, in enumeration order.
std::vector<BuildingCategory> eraBuildingCategories();
/// The Arabic category names of the current era.
const OrderedMap<BuildingCategory, std::string>& buildingCategoryNames();
/// The prerequisites of the current era; a type that is not a key has none.
const BuildingPrereqMap& buildingPrereqs();

}  // namespace dravik

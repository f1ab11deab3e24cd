// The placement rule every building step of the world build uses, with the
// province order and the demand and farming figures the steps size themselves by.

#include <algorithm>
#include <cstddef>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/economy/economy_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

// Level-1 cost above this share of the owner's GDP is out of reach at the start.
constexpr double kAffordableShare = 0.35;
// Multiplies the terrain factor, so plains with a river reach 1.2 x 1.35 = 1.62.
constexpr double kRiverFarming = 1.35;

struct TerrainFarming {
  Terrain terrain;
  double factor;
};

// A terrain without a row here farms at 0, river or not.
constexpr TerrainFarming kFarming[] = {
    {Terrain::plains, 1.2}, {Terrain::desert, 0.25},  {Terrain::mountains, 0.4},
    {Terrain::hills, 0.8},  {Terrain::forest, 0.8},   {Terrain::jungle, 0.7},
    {Terrain::tundra, 0.1}, {Terrain::wetlands, 1.4}, {Terrain::urban, 0.3},
};

// These types skip the cost test in _place, so even the poorest country can be given food
// buildings.
bool alwaysAffordable(BuildingType type) {
  return type == BuildingType::farm || type == BuildingType::livestock || type == BuildingType::fishingPort;
}

}  // namespace

// Most populous provinces first, which makes _place serve them first. Ids outside the state's
// province list are dropped, and equal populations keep the atlas order.
std::vector<int> ScenarioBuilder::_byPopulation(int country) {
  const GameState& s = state();
  std::vector<int> out;
  for (int p : atlas->countries.at(static_cast<std::size_t>(country)).provinces)
    if (p >= 0 && static_cast<std::size_t>(p) < s.provinces.size()) out.push_back(p);
  std::stable_sort(out.begin(), out.end(), [&s](int a, int b) {
    return s.provinces[static_cast<std::size_t>(a)].population >
           s.provinces[static_cast<std::size_t>(b)].population;
  });
  return out;
}

double ScenarioBuilder::_civil(int country, Good good) {
  const DemandCoef* coef = EconomySystem::civilianDemand().get(good);
  if (!coef) return 0;
  const CountryState& c = state().countries.at(static_cast<std::size_t>(country));
  return coef->perMillion * c.population / 1'000'000 + coef->perBillion * c.gdp / 1'000;
}

double ScenarioBuilder::_farmOut(int province) const {
  const ProvinceDef& def = atlas->provinces.at(static_cast<std::size_t>(province));
  double factor = 0;
  for (const TerrainFarming& row : kFarming)
    if (row.terrain == def.terrain) factor = row.factor;
  return def.river ? factor * kRiverFarming : factor;
}

// Deals buildings out round-robin over the candidates and returns how many were placed, which can
// be fewer than asked. Each upgrade by one level counts as one placed.
std::int64_t ScenarioBuilder::_place(const std::vector<int>& candidates, BuildingType type,
                                     std::int64_t count) {
  if (count < 1 || candidates.empty()) return 0;
  GameState& s = state();
  const BuildingDef& def = buildingDef(type);
  // The first candidate's owner stands for the whole list, so the candidates should belong to one
  // country.
  const int owner = s.provinces.at(static_cast<std::size_t>(candidates.front())).owner;
  // With a GDP of 1,000, a building costing more than 350 is refused outright. Provinces without a
  // valid owner skip the test.
  if (owner >= 0 && owner < s.n() && !alwaysAffordable(type) &&
      def.cost > kAffordableShare * s.countries[static_cast<std::size_t>(owner)].gdp)
    return 0;

  std::int64_t placed = 0;
  const auto size = static_cast<std::int64_t>(candidates.size());
  // Skipped sites use up attempts too, so the loop ends even when nothing fits: a count of 3
  // allows 32 attempts.
  for (std::int64_t attempts = 0; placed < count && attempts < count * 4 + 20; ++attempts) {
    const int p = candidates[static_cast<std::size_t>(attempts % size)];
    ProvinceState& province = s.provinces.at(static_cast<std::size_t>(p));
    const ProvinceDef& site = atlas->provinces.at(static_cast<std::size_t>(p));
    if (def.coastal && !site.coastal) continue;
    if (def.river && !site.river) continue;
    // A province with no entry for the needed deposit counts as 0 and is passed over.
    if (def.deposit && province.deposits.valueOr(*def.deposit, 0) < 1) continue;
    // An existing building below its top level is raised before a second one is added, which saves
    // slots.
    auto below =
        std::find_if(province.buildings.begin(), province.buildings.end(),
                     [&](const BuildingInstance& b) { return b.type == type && b.level < def.maxLevel; });
    if (below != province.buildings.end()) {
      ++province.buildings.edit()[static_cast<std::size_t>(below - province.buildings.begin())].level;
    } else {
      // Reached only when any building of this type here is at its top level, so a unique type has
      // no room left in this province.
      if (def.unique && province.find(type)) continue;
      // A full province gains a slot, so lack of room does not stop a placement.
      if (static_cast<std::int64_t>(province.buildings.size()) >= province.slots) ++province.slots;
      province.buildings.push_back(BuildingInstance{type, 1, 1});
    }
    ++placed;
  }
  return placed;
}

}  // namespace dravik

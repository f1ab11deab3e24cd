// The levelled buildings of a season start: the province ranking, placing
// levels of a type, and the modern and medieval plans laid over the provinces.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/medieval_rules.h"

namespace dravik {

namespace {

// How many of the top-ranked provinces are reordered by farmland quality; the others keep their
// rank.
constexpr std::size_t kFacilityFarmChoices = 6;
constexpr int kFacilityMineLevels = 3;
constexpr int kFacilityMineLevelsEach = 2;

// One step of a building plan: the levels of a type to place and the group of provinces that may
// take them. The "first" variants name a single province, the front of the matching list.
struct FacilityPlanRow {
  enum class Where { farms, firstFarm, first, coastal, firstCoastal, ranked };
  Where where;
  BuildingType type;
  int levels;
};

struct FacilityMineCandidate {
  int province;
  BuildingType type;
  std::int64_t amount;
};

}  // namespace

// The order in which a country's provinces receive buildings: most populous first, with the
// capital moved to the front if the country still owns it.
std::vector<int> SeasonSystem::_ranked(int country) const {
  const GameState& s = sim_.state;
  std::vector<int> ranked = sim_.index.owned(country);
  // Equal populations fall back to the province index, so every client ranks alike.
  std::sort(ranked.begin(), ranked.end(), [&s](int a, int b) {
    const double pa = s.provinces[static_cast<std::size_t>(a)].population;
    const double pb = s.provinces[static_cast<std::size_t>(b)].population;
    if (pa != pb) return pa > pb;
    return a < b;
  });
  const WorldAtlas& atlas = sim_.atlas();
  if (country >= 0 && static_cast<std::size_t>(country) < atlas.countries.size()) {
    const int capital = atlas.countries[static_cast<std::size_t>(country)].capitalProvince;
    const auto it = std::find(ranked.begin(), ranked.end(), capital);
    // Rotating moves the capital without disturbing the others: 4, 9, 2 with capital 2 becomes 2,
    // 4, 9.
    if (it != ranked.end()) std::rotate(ranked.begin(), it, it + 1);
  }
  return ranked;
}

// Places up to n levels, filling each suitable province to the type's maximum before moving on,
// and returns how many were placed. With a maximum of 5 and n = 8, the first province gets 5 and
// the second 3. The result is below n when suitable provinces run out.
int SeasonSystem::_put(const std::vector<int>& provinces, BuildingType type, int n) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const BuildingDef& def = buildingDef(type);
  int placed = 0;
  for (const int index : provinces) {
    if (placed >= n) break;
    const ProvinceDef& site = atlas.provinces.at(static_cast<std::size_t>(index));
    ProvinceState& p = s.provinces.at(static_cast<std::size_t>(index));
    if (def.coastal && !site.coastal) continue;
    if (def.river && !site.river) continue;
    if (def.deposit && p.deposits.valueOr(*def.deposit, 0) < 1) continue;
    if (BuildingInstance* existing = p.findToChange(type)) {
      // An existing building is topped up instead of doubled. One already at or above its maximum
      // gives no positive room and is left as it is.
      const int add = std::min<std::int64_t>(n - placed, def.maxLevel - existing->level);
      if (add > 0) {
        existing->level += add;
        placed += add;
      }
      continue;
    }
    const int level = std::min(n - placed, def.maxLevel);
    if (level < 1) continue;
    // A province with no free slot gains one, so the plan is not cut short by slot limits.
    if (static_cast<std::int64_t>(p.buildings.size()) >= p.slots)
      p.slots = static_cast<std::int64_t>(p.buildings.size()) + 1;
    p.buildings.push_back(BuildingInstance{.type = type, .level = level, .condition = 1});
    placed += level;
  }
  return placed;
}

// Places all n levels if the type can stand anywhere in the list. What _put could not fit goes
// onto the first province that has the type, even past its maximum: with one suitable province, a
// maximum of 5 and n = 8, the building ends at level 8. If no province can host the type, nothing
// is placed.
void SeasonSystem::_fill(const std::vector<int>& provinces, BuildingType type, int n) {
  const int rest = n - _put(provinces, type, n);
  if (rest <= 0) return;
  for (const int index : provinces) {
    if (BuildingInstance* b = sim_.state.provinces.at(static_cast<std::size_t>(index)).findToChange(type)) {
      b->level += rest;
      return;
    }
  }
}

// A relative farmland rating used to order provinces, not an amount of food. A river adds 35
// percent, so plains on a river rate 1.2 * 1.35 = 1.62 and overtake wetlands without one at 1.4.
double SeasonSystem::farmOut(int province) const {
  const ProvinceDef& site = sim_.atlas().provinces.at(static_cast<std::size_t>(province));
  double rating = 0;
  switch (site.terrain) {
    case Terrain::plains:
      rating = 1.2;
      break;
    case Terrain::desert:
      rating = 0.25;
      break;
    case Terrain::mountains:
      rating = 0.4;
      break;
    case Terrain::hills:
    case Terrain::forest:
      rating = 0.8;
      break;
    case Terrain::jungle:
      rating = 0.7;
      break;
    case Terrain::tundra:
      rating = 0.1;
      break;
    case Terrain::wetlands:
      rating = 1.4;
      break;
    case Terrain::urban:
      rating = 0.3;
      break;
  }
  return site.river ? rating * 1.35 : rating;
}

namespace {

// The plan's common start: the provinces cleared, the farmland order and the coast.
struct FacilityLayout {
  std::vector<int> ranked;
  std::vector<int> farms;
  std::vector<int> coastal;
};

// Wipes the country's buildings and its construction and production queues, then works out the
// province lists. It must run before anything is placed, since it would erase that too. A country
// without provinces gets empty lists, which the plans check for.
FacilityLayout facilityLayout(SeasonSystem& season, Sim& sim, int country) {
  GameState& s = sim.state;
  FacilityLayout out;
  out.ranked = season._ranked(country);
  for (const int p : out.ranked) s.provinces[static_cast<std::size_t>(p)].buildings.clear();
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  c.construction.clear();
  c.production.clear();
  for (const int p : out.ranked)
    if (sim.atlas().provinces.at(static_cast<std::size_t>(p)).coastal) out.coastal.push_back(p);
  // Sorting just the head keeps farms near the most important provinces: good land ranked seventh
  // or lower is not moved forward, while a desert capital can fall behind plains within the first
  // six.
  const std::size_t head = std::min(out.ranked.size(), kFacilityFarmChoices);
  out.farms = out.ranked;
  // Equal ratings keep the ranking's order.
  std::stable_sort(out.farms.begin(), out.farms.begin() + static_cast<std::ptrdiff_t>(head),
                   [&season](int a, int b) { return season.farmOut(a) > season.farmOut(b); });
  return out;
}

// Up to three mine levels on the richest deposits; the levels left unplaced.
int facilityMines(SeasonSystem& season, Sim& sim, const std::vector<int>& ranked,
                  const std::vector<BuildingType>& types) {
  std::vector<FacilityMineCandidate> candidates;
  for (const int p : ranked) {
    for (const auto& [key, amount] : sim.state.provinces[static_cast<std::size_t>(p)].deposits) {
      if (amount <= 0) continue;
      for (const BuildingType type : types) {
        const BuildingDef& def = buildingDef(type);
        // Coastal types are left out even when their deposit matches, so they take no share of the
        // mine levels.
        if (def.deposit && *def.deposit == key && !def.coastal) candidates.push_back({p, type, amount});
      }
    }
  }
  // Equal amounts keep the order found, so every client places alike.
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const FacilityMineCandidate& a, const FacilityMineCandidate& b) { return a.amount > b.amount; });
  int left = kFacilityMineLevels;
  for (const FacilityMineCandidate& m : candidates) {
    if (left < 1) break;
    // Each candidate takes at most 2 of the 3 levels, so the richest deposit normally gets 2 and
    // the next one 1. Only levels really placed are subtracted, and a refused candidate passes its
    // share on.
    left -= season._put({m.province}, m.type, std::min(left, kFacilityMineLevelsEach));
  }
  return left;
}

// Carries out the rows in the order given. Order matters because an earlier row may already have
// raised a building of the same type or used up slots.
void facilityRows(SeasonSystem& season, const FacilityLayout& at,
                  std::initializer_list<FacilityPlanRow> rows) {
  using Where = FacilityPlanRow::Where;
  for (const FacilityPlanRow& row : rows) {
    std::vector<int> provinces;
    switch (row.where) {
      case Where::farms:
        provinces = at.farms;
        break;
      case Where::firstFarm:
        if (!at.farms.empty()) provinces = {at.farms.front()};
        break;
      case Where::first:
        if (!at.ranked.empty()) provinces = {at.ranked.front()};
        break;
      case Where::coastal:
        provinces = at.coastal;
        break;
      case Where::firstCoastal:
        if (!at.coastal.empty()) provinces = {at.coastal.front()};
        break;
      case Where::ranked:
        provinces = at.ranked;
        break;
    }
    // An empty list means the country lacks that kind of province, so coastal rows do nothing for
    // a landlocked country.
    if (!provinces.empty()) season._fill(provinces, row.type, row.levels);
  }
}

}  // namespace

// Lays the modern plan in three stages: food and power, mines, then industry and services. If
// every row finds a place it adds up to 49 levels, with or without a coast.
void SeasonSystem::_standardFacilities(int country) {
  using W = FacilityPlanRow::Where;
  using B = BuildingType;
  const FacilityLayout at = facilityLayout(*this, sim_, country);
  if (at.ranked.empty()) return;
  const bool coast = !at.coastal.empty();
  // A landlocked country gets 7 livestock levels, which equals the 5 livestock and 2 fishing port
  // levels of a coastal one.
  facilityRows(*this, at,
               {{W::farms, B::farm, 8},
                {W::farms, B::livestock, coast ? 5 : 7},
                {W::firstFarm, B::irrigation, 1},
                {W::first, B::foodProcessing, 1},
                {W::first, B::granary, 1},
                {W::coastal, B::fishingPort, 2},
                {W::ranked, B::gasPlant, 8},
                {W::first, B::powerGrid, 1}});
  std::vector<BuildingType> types;
  for (const BuildingType type : allValues<BuildingType>()) types.push_back(type);
  // Mine levels that found no deposit become survey levels in the leading province, so poor ground
  // does not cost the country its share.
  if (const int left = facilityMines(*this, sim_, at.ranked, types); left > 0)
    _fill({at.ranked.front()}, B::geologicalSurvey, left);
  facilityRows(*this, at,
               {{W::first, B::quarry, 1},
                {W::ranked, B::refinery, 1},
                {W::ranked, B::cementPlant, 1},
                {W::ranked, B::pharmaFactory, 1},
                {W::ranked, B::textileFactory, 2},
                {W::ranked, B::hospital, 4},
                {W::ranked, B::university, 3},
                {W::ranked, B::housing, 3},
                {W::first, B::airport, 1},
                {W::first, B::highways, 1},
                {W::firstCoastal, B::port, 1}});
  // Takes the place of the port level that the last row skips without a coast.
  if (!coast) _fill({at.ranked.front()}, B::railway, 1);
}

// The medieval plan follows the same stages with fewer levels: 33 with a coast if every row finds
// a place, and 30 without, because nothing replaces the fishing port and port levels.
void SeasonSystem::_medievalFacilities(int country) {
  using W = FacilityPlanRow::Where;
  using B = BuildingType;
  const FacilityLayout at = facilityLayout(*this, sim_, country);
  if (at.ranked.empty()) return;
  facilityRows(*this, at,
               {{W::farms, B::farm, 6},
                {W::farms, B::livestock, 3},
                {W::firstFarm, B::irrigation, 1},
                {W::first, B::granary, 1},
                {W::first, B::foodProcessing, 1},
                {W::coastal, B::fishingPort, 2}});
  std::vector<BuildingType> types;
  // Limits the mines to types that have a medieval override, so a deposit with no such type is
  // passed over.
  for (const auto& [type, def] : medievalBuildingOverrides()) types.push_back(type);
  if (const int left = facilityMines(*this, sim_, at.ranked, types); left > 0) {
    // Every realm has woods to cut, even where the map shows none.
    ProvinceState& first = sim_.state.provinces[static_cast<std::size_t>(at.ranked.front())];
    // Must come before the fill, because _put refuses a type whose deposit is below 1. A larger
    // existing amount is kept.
    first.deposits.insertOrAssign("timber", std::max<std::int64_t>(first.deposits.valueOr("timber", 0), 1));
    _fill({at.ranked.front()}, B::loggingCamp, left);
  }
  facilityRows(*this, at,
               {{W::first, B::quarry, 2},
                {W::ranked, B::steelMill, 2},
                {W::ranked, B::munitionsFactory, 1},
                {W::ranked, B::textileFactory, 2},
                {W::first, B::resort, 2},
                {W::first, B::hospital, 1},
                {W::first, B::university, 2},
                {W::ranked, B::housing, 2},
                {W::first, B::highways, 1},
                {W::firstCoastal, B::port, 1}});
}

// Sums levels, not buildings, so an upgrade counts as much as new construction. The "build"
// mission reads this total, and losing a province lowers it.
int SeasonSystem::facilityLevels(int country) const {
  std::int64_t total = 0;
  for (const int p : sim_.index.owned(country))
    for (const BuildingInstance& b : sim_.state.provinces[static_cast<std::size_t>(p)].buildings)
      total += b.level;
  return static_cast<int>(total);
}

}  // namespace dravik

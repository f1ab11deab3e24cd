/*
 * Limits how many facilities of a category a country can have and runs the research that raises
 * those limits. Capacity is a base plus a fixed step for each completed expansion; ensureCaps
 * rebuilds the base from the country's starting figure, its small size and the land it has taken.
 * An expansion enters one of two slots on the country record through start, gains progress in
 * _work or rush, and raises the category's level once _finishIfDone sees it complete.
 * Infrastructure is exempt from the limit throughout.
 */
#include "engine/economy/facility_system.h"

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/economy/research_system.h"
#include "engine/season/season_system.h"
#include "rules/buildings.h"
#include "rules/era.h"

namespace dravik {

namespace {

struct ExpansionRow {
  double work;
  double days;       // single player
  double realHours;  // online
};

// By expansions already completed; from 4 on the last row.
constexpr ExpansionRow kExpansions[] = {
    {400, 20, 3}, {900, 35, 6}, {1800, 50, 10}, {3500, 70, 16}, {6000, 100, 24},
};

constexpr int kNoCategory = -1;

// The category each building type counts in, by enumIndex; kNoCategory for the
// defence structures, which are never counted, limited or recorded.
using CategoryTable = std::array<int, enumCount<BuildingType>>;

// Types the era does not define stay at kNoCategory. The defence structures are reset after the
// definitions are read, because that loop would otherwise give them a category.
CategoryTable categoryTableOf(Era era) {
  CategoryTable table;
  table.fill(kNoCategory);
  for (const auto& [type, def] : buildingDefsOf(era))
    table[enumIndex(type)] = static_cast<int>(enumIndex(def.category));
  for (BuildingType defence : {BuildingType::airDefenseSite, BuildingType::missileDefenseSite,
                               BuildingType::fortifications, BuildingType::laserDefense})
    table[enumIndex(defence)] = kNoCategory;
  return table;
}

// Both eras' tables are built once and kept; the era is asked on each call, so a reference should
// not be held across a change of era.
const CategoryTable& categoryTable() {
  static const CategoryTable modern = categoryTableOf(Era::modern);
  static const CategoryTable medieval = categoryTableOf(Era::medieval);
  return isMedieval() ? medieval : modern;
}

std::size_t at(BuildingCategory category) {
  return enumIndex(category);
}

// Whether the table holds exactly these categories, in this order.
bool inOrderOf(const CategoryCounts& table, const std::vector<BuildingCategory>& categories) {
  // The size check comes first because the loop below advances the category iterator without
  // testing for its end.
  if (table.size() != categories.size()) return false;
  auto category = categories.begin();
  for (const auto& row : table)
    if (row.first != *category++) return false;
  return true;
}

std::string categoryName(BuildingCategory category) {
  const std::string* name = buildingCategoryNames().get(category);
  return name ? *name : std::string(toName(category));
}

// Countries allowed more than five expansions keep paying the last row: with 7 completed, the
// index is clamped to 4.
const ExpansionRow& expansionRow(int completed) {
  return kExpansions[std::clamp(completed, 0, static_cast<int>(std::size(kExpansions)) - 1)];
}

}  // namespace

FacilitySystem::FacilitySystem(Sim& sim) : sim_(sim) {}

// The result follows enum order, which ensureCaps relies on when it compares the stored tables
// with this list.
std::vector<BuildingCategory> FacilitySystem::cappedCategories() {
  std::vector<BuildingCategory> out;
  for (BuildingCategory c : allValues<BuildingCategory>())
    if (c != BuildingCategory::infrastructure) out.push_back(c);
  return out;
}

// ---- country size ---------------------------------------------------------------------------

int FacilitySystem::homeProvinces(int country) const {
  const WorldAtlas& atlas = sim_.atlas();
  // Counted from the atlas on first use and then kept, so this is the country's original size and
  // conquests or losses do not alter it.
  if (homeProvinces_.empty() && !atlas.countries.empty()) {
    homeProvinces_.assign(atlas.countries.size(), 0);
    for (const ProvinceDef& p : atlas.provinces) {
      if (!p.country) continue;
      if (std::optional<int> home = atlas.indexOf(*p.country))
        ++homeProvinces_[static_cast<std::size_t>(*home)];
    }
  }
  // A country the atlas does not know is treated as having 10 home provinces, which makes its
  // small-country bonus 0.
  if (country < 0 || static_cast<std::size_t>(country) >= homeProvinces_.size()) return 10;
  return homeProvinces_[static_cast<std::size_t>(country)];
}

// One point for each home province short of 10: a country with 4 gets 6, one with 10 or more gets
// none.
int FacilitySystem::smallBonus(int country) const {
  return std::max(0, 10 - homeProvinces(country));
}

// A third of the bonus, rounded up and capped by kMostSmallCountryLevels: a bonus of 6 gives (6 +
// 2) / 3 = 2 before the cap. The same steps extend both the number of expansions and the building
// levels.
int FacilitySystem::smallSteps(int country) const {
  return std::min((smallBonus(country) + 2) / 3, kMostSmallCountryLevels);
}

int FacilitySystem::maxExpansionsFor(int country) const {
  return 5 + smallSteps(country);
}

// Half the bonus, rounded up, on top of 3: a bonus of 6 adds 7 / 2 = 3, so each expansion is worth
// 6 places.
int FacilitySystem::perExpansionFor(int country) const {
  return (smallBonus(country) + 1) / 2 + 3;
}

// ---- capacity -------------------------------------------------------------------------------

int FacilitySystem::level(int country, BuildingCategory category) const {
  return static_cast<int>(
      sim_.state.countries.at(static_cast<std::size_t>(country)).capLevels.valueOr(category, 0));
}

int FacilitySystem::base(int country, BuildingCategory category) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // The stored base already includes the small-country bonus and the land bonus once ensureCaps
  // has refreshed a living country. The line below estimates it from present buildings only while
  // no base is stored.
  if (const std::int64_t* fixed = c.capBase.get(category)) return static_cast<int>(*fixed);
  return std::max(_owned(country, category) + 3, 5) + smallBonus(country);
}

int FacilitySystem::cap(int country, BuildingCategory category) const {
  return base(country, category) + level(country, category) * perExpansionFor(country);
}

// Keeps one country's building counts so that repeated queries skip the walk over its provinces. A
// nested hold for the same country gets false and only the outer one true. Buildings changed
// during a hold are not seen, and a hold for another country replaces the kept counts.
FacilitySystem::CountHold FacilitySystem::holdCounts(int country) const {
  if (held_ && held_->first == country) return CountHold(*this, false);
  held_.reset();
  held_.emplace(country, _ownedAll(country));
  return CountHold(*this, true);
}

FacilitySystem::PerCategory FacilitySystem::_ownedAll(int country) const {
  if (held_ && held_->first == country) return held_->second;
  const CategoryTable& table = categoryTable();
  PerCategory counts{};
  for (int p : sim_.index.owned(country)) {
    for (const BuildingInstance& b : sim_.state.provinces[static_cast<std::size_t>(p)].buildings) {
      const int category = table[enumIndex(b.type)];
      if (category != kNoCategory) ++counts[static_cast<std::size_t>(category)];
    }
  }
  return counts;
}

int FacilitySystem::_owned(int country, BuildingCategory category) const {
  return _ownedAll(country)[at(category)];
}

// Projects at level 1 are new buildings and take a place as soon as they are in the construction
// list; upgrades occupy the place their building already has.
int FacilitySystem::count(int country, BuildingCategory category) const {
  const CategoryTable& table = categoryTable();
  int n = _owned(country, category);
  for (const ConstructionProject& project :
       sim_.state.countries.at(static_cast<std::size_t>(country)).construction)
    if (project.level == 1 && table[enumIndex(project.type)] == static_cast<int>(at(category))) ++n;
  return n;
}

// Each province held away from home adds its size, 1 to 3, to every category, plus the buildings
// that came with it. An area of 50,000 with 12 million people has size 3; if it was taken with 4
// buildings of a category and now has 6, that category gains 3 + 4 = 7.
FacilitySystem::PerCategory FacilitySystem::_landBonusAll(int country) const {
  const GameState& state = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const CategoryTable& table = categoryTable();
  PerCategory bonus{};
  if (country < 0 || static_cast<std::size_t>(country) >= atlas.countries.size()) return bonus;
  for (int pi : sim_.index.owned(country)) {
    if (!sim_.index.heldAwayFromHome(pi, country)) continue;
    const ProvinceDef& def = atlas.provinces[static_cast<std::size_t>(pi)];
    const ProvinceState& p = state.provinces[static_cast<std::size_t>(pi)];
    const int size =
        1 + (def.area >= 40'000 || def.pop >= 2'000'000) + (def.area >= 200'000 || def.pop >= 10'000'000);
    PerCategory standing{};
    for (const BuildingInstance& b : p.buildings) {
      const int category = table[enumIndex(b.type)];
      if (category != kNoCategory) ++standing[static_cast<std::size_t>(category)];
    }
    for (BuildingCategory category : allValues<BuildingCategory>()) {
      int found = standing[at(category)];
      // A conqueror's own additions count against capacity but add nothing to it.
      if (p.takenBy == country)
        found = std::min<int>(found, static_cast<int>(p.takenBuildings.valueOr(category, 0)));
      bonus[at(category)] += size + found;
    }
  }
  return bonus;
}

int FacilitySystem::landBonus(int country, BuildingCategory category) const {
  return _landBonusAll(country)[at(category)];
}

int FacilitySystem::maxLevel(int country, const BuildingDef& def) const {
  // Buildings with a single level stay that way; small countries gain extra levels only on types
  // that can already be upgraded.
  if (def.maxLevel < 2) return def.maxLevel;
  return def.maxLevel + smallSteps(country);
}

// Reaching the limit exactly counts as full, and a country above it, for instance after losing
// land, is full too.
bool FacilitySystem::full(int country, BuildingCategory category) const {
  return category != BuildingCategory::infrastructure && count(country, category) >= cap(country, category);
}

std::optional<std::string> FacilitySystem::blocker(int country, BuildingCategory category) const {
  if (!full(country, category)) return std::nullopt;
  const int n = count(country, category);
  const int limit = cap(country, category);
  return "امتلأت سعة «" + categoryName(category) + "» (" + std::to_string(n) + " من " +
         std::to_string(limit) +
         "). زِد السعة من الأبحاث: «توسعة سعة المنشآت»، أو بضم أراضٍ جديدة، أو رقِّ منشآتك الحالية";
}

// ---- the daily refresh ----------------------------------------------------------------------

void FacilitySystem::_trackTaken() {
  GameState& state = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const CategoryTable& table = categoryTable();
  for (ProvinceState& p : state.provinces) {
    const bool taken = p.owner >= 0 && static_cast<std::size_t>(p.owner) < atlas.countries.size() &&
                       sim_.index.heldAwayFromHome(p.index, p.owner);
    // The counts are taken once, when the province passes to a new holder, and stay fixed while it
    // keeps the province. Repeating this daily would turn the holder's own additions into extra
    // capacity.
    if (taken && p.takenBy != p.owner) {
      p.takenBy = p.owner;
      p.takenBuildings.clear();
      for (BuildingCategory category : allValues<BuildingCategory>()) {
        std::int64_t n = 0;
        for (const BuildingInstance& b : p.buildings)
          n += table[enumIndex(b.type)] == static_cast<int>(at(category));
        if (n > 0) p.takenBuildings.insertOrAssign(category, n);
      }
    } else if (!taken && p.takenBy >= 0) {
      p.takenBy = -1;
      p.takenBuildings.clear();
    }
  }
}

// Has to record taken provinces first, as the land bonus below reads those records. The base is
// rebuilt from capStart each time rather than added to, so repeated calls give the same result and
// the bonus of lost land disappears.
void FacilitySystem::ensureCaps() {
  _trackTaken();
  GameState& state = sim_.state;
  const std::vector<BuildingCategory> capped = cappedCategories();
  for (CountryState& c : state.countries) {
    // The starting figure is fixed once: a base already stored becomes the start, otherwise it is
    // the owned count plus 3, and at least 5. Owning 1 gives 5, owning 6 gives 9.
    if (c.capStart.empty()) {
      if (c.capBase.empty()) {
        const PerCategory owned = _ownedAll(c.index);
        for (BuildingCategory category : capped)
          c.capBase.insertOrAssign(category, std::max(owned[at(category)] + 3, 5));
      }
      c.capStart = c.capBase;
    }
    if (!c.alive) continue;
    const PerCategory land = _landBonusAll(c.index);
    const int small = smallBonus(c.index);
    if (inOrderOf(c.capBase, capped) && inOrderOf(c.capStart, capped)) {
      // Both hold every capped category in order, as a country's first day made them:
      // each base is written where it stands rather than looked up category by category.
      auto start = c.capStart.begin();
      for (auto& [category, base] : c.capBase) base = (start++)->second + land[at(category)] + small;
    } else {
      // Tables with missing or reordered categories are filled by lookup, with 5 standing in for
      // an absent starting figure.
      for (BuildingCategory category : capped)
        c.capBase.insertOrAssign(category, c.capStart.valueOr(category, 5) + land[at(category)] + small);
    }
    c.capProvinces = static_cast<std::int64_t>(sim_.index.owned(c.index).size());
  }
}

// ---- expansions -----------------------------------------------------------------------------

std::optional<std::string> FacilitySystem::start(int country, BuildingCategory category) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (category == BuildingCategory::infrastructure) return "البنية التحتية بلا حد: تبنيها متى توفر المال";
  if (level(country, category) >= maxExpansionsFor(country)) return "بلغت هذه الفئة أقصى توسعة";
  if (workOn(country, category)) return "هذه الفئة قيد التوسعة بالفعل";
  if (c.capWork && c.capWork2) return "توسعتان قيد البحث: انتظر إحداهما أو ألغها";
  if (!researchSlotFree(c))
    return "كل خانات البحث مشغولة (" + std::to_string(researchSlotCount(c)) + "): أوقف بحثاً لتبدأ التوسعة";
  CapWork work{.category = category, .progress = 0};
  // The second slot is used only while the first is taken; _drop keeps it so by moving the second
  // forward.
  if (!c.capWork)
    c.capWork = work;
  else
    c.capWork2 = work;
  return std::nullopt;
}

void FacilitySystem::cancel(int country, std::optional<BuildingCategory> category) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // Without a category, the work in the first slot is cancelled. Progress is lost with the slot.
  if (!category) {
    if (c.capWork) _drop(c, *c.capWork);
    return;
  }
  if (std::optional<CapWork> work = workOn(country, *category)) _drop(c, *work);
}

// Zero means no expansion is left, and daysLeft, _work and rush test for it before using the cost.
double FacilitySystem::cost(int country, BuildingCategory category) const {
  const int done = level(country, category);
  if (done >= maxExpansionsFor(country)) return 0;
  return expansionRow(done).work;
}

double FacilitySystem::days(int country, BuildingCategory category) const {
  const int done = level(country, category);
  if (done >= maxExpansionsFor(country)) return 0;
  const ExpansionRow& row = expansionRow(done);
  const GameSettings& settings = sim_.state.settings;
  // Online games convert real hours to game days: 3 hours at 10 minutes a day is 18 days. Each
  // bonus point then cuts 4 %, so a bonus of 6 turns 20 days into 15.2 before catch-up. The result
  // is at least one day.
  double d =
      settings.online && settings.minutesPerDay > 0 ? row.realHours * 60 / settings.minutesPerDay : row.days;
  d *= 1 - smallBonus(country) * 0.04;
  d /= sim_.season().catchUp(country);
  return std::max(1.0, d);
}

double FacilitySystem::daysLeft(int country, const CapWork& work) const {
  const double total = cost(country, work.category);
  if (total == 0) return 0;
  // The remaining share of the work times the full duration: 100 of 400 done at 20 days leaves 15.
  return std::max(0.0, (total - work.progress) / total * days(country, work.category));
}

std::optional<CapWork> FacilitySystem::workOn(int country, BuildingCategory category) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (c.capWork && c.capWork->category == category) return c.capWork;
  if (c.capWork2 && c.capWork2->category == category) return c.capWork2;
  return std::nullopt;
}

// At most one expansion runs per category, so the category names the work.
CapWork* FacilitySystem::_live(CountryState& c, BuildingCategory category) {
  if (c.capWork && c.capWork->category == category) return &*c.capWork;
  if (c.capWork2 && c.capWork2->category == category) return &*c.capWork2;
  return nullptr;
}

// Adds one day's share of the work, looked up in the slot by category because the caller may pass
// a copy. The duration is computed afresh on each call, so a change in catch-up affects only the
// work still to do. The zero test also protects the division, since days returns 0 in the same
// case.
void FacilitySystem::_work(CountryState& c, const CapWork& work) {
  CapWork* live = _live(c, work.category);
  if (!live) return;
  const double total = cost(c.index, work.category);
  if (total == 0) {
    _drop(c, *live);
    return;
  }
  live->progress += total / days(c.index, work.category);
  _finishIfDone(c, *live, total);
}

void FacilitySystem::_finishIfDone(CountryState& c, const CapWork& work, double total) {
  // Adding up daily shares can end a hair below the total through rounding; the tolerance avoids
  // an extra day for it.
  if (work.progress < total * 0.9999) return;
  // Copied because work may refer to the slot _drop clears or refills, and the notice below still
  // needs the category.
  const BuildingCategory category = work.category;
  // The level rises before the notice is built, so the capacity it reports includes this
  // expansion.
  c.capLevels.insertOrAssign(category, level(c.index, category) + 1);
  _drop(c, work);
  sim_.notify(c.index, SimNotice(NoticeKind::success,
                                 "اكتملت توسعة «" + categoryName(category) + "»: السعة الآن " +
                                     countedText(cap(c.index, category), nouns::facility),
                                 {.pause = true, .alert = true, .topic = "research"}));
}

void FacilitySystem::_drop(CountryState& c, const CapWork& work) {
  const BuildingCategory category = work.category;  // the reference may point into the slot we clear
  if (c.capWork && c.capWork->category == category) {
    // Moving the second work forward keeps the first slot filled whenever any expansion is
    // running.
    c.capWork = c.capWork2;
    c.capWork2.reset();
  } else if (c.capWork2 && c.capWork2->category == category) {
    c.capWork2.reset();
  }
}

void FacilitySystem::rush(CountryState& c, const CapWork& work, double share) {
  CapWork* live = _live(c, work.category);
  if (!live) return;
  const double total = cost(c.index, work.category);
  if (total == 0) {
    _drop(c, *live);
    return;
  }
  // The share is of the whole cost, not of what remains: 0.25 of a 900 expansion adds 225.
  // Clamping keeps a negative share from undoing progress.
  live->progress += std::clamp(share, 0.0, 1.0) * total;
  _finishIfDone(c, *live, total);
}

void FacilitySystem::aiExpand(CountryState& c) {
  // Looks at the first slot only, so a country run by this never has two expansions at once.
  if (c.capWork || !researchSlotFree(c)) return;
  for (BuildingCategory category : cappedCategories()) {
    if (category == BuildingCategory::civil || category == BuildingCategory::military) continue;
    const int done = level(c.index, category);
    // Picks the first category in enum order that has reached its capacity and can still expand.
    // The conditions checked up to here cover those start would refuse on, so its answer is not
    // read.
    if (count(c.index, category) >= base(c.index, category) + done * perExpansionFor(c.index) &&
        done < smallSteps(c.index) + 5) {
      start(c.index, category);
      return;
    }
  }
}

}  // namespace dravik

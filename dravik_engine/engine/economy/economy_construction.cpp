// Construction progress: the projects a country has paid for move forward
// every day and become buildings; war and disasters wear buildings down.

#include <algorithm>
#include <cmath>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

// Work slows to this share in a province fought over within the last days.
constexpr double kNearBattleShare = 0.4;
// The comparison is strict: with fighting on day 100, work is slowed through day 129 and runs at
// full pace again from day 130.
constexpr std::int64_t kNearBattleDays = 30;
// A completion this costly is world news.
constexpr double kNewsworthyCost = 8000;
// Far above any catalogue level; a saved level beyond it only grows the price to infinity anyway.
constexpr std::int64_t kMaxLevel = 1000;

// Decides which projects also gain from factoryBuildSpeed. Food processing is matched by type,
// whatever its category.
bool buildsFactory(const BuildingDef& def) {
  return def.category == BuildingCategory::industry || def.category == BuildingCategory::militaryIndustry ||
         def.type == BuildingType::foodProcessing;
}

}  // namespace

// Runs in two passes. The first wears down the remaining days and copies out what is done; the
// second erases those entries and completes them. Erasing inside the first loop would invalidate
// its iterator.
void EconomySystem::dailyConstruction() {
  GameState& state = sim_.state;
  for (std::size_t ci = 0; ci < state.countries.size(); ++ci) {
    CountryState& c = state.countries[ci];
    if (!c.alive || c.construction.empty()) continue;
    const int country = static_cast<int>(ci);
    const bool atWar = state.atWarAny(country);
    const double infrastructure = c.budget.valueOr(BudgetLine::infrastructure, 0.025);
    // An infrastructure budget of 0.025 is neutral; 0.075 adds 0.05 * 6 = 0.3, so speed is 1.3
    // without modifiers. The clamp covers this part only, so boost and the factory modifier can
    // carry progress past 2.5.
    const double speed =
        std::clamp(1 + _mod(country, DailyMod::constructionSpeed) + (infrastructure - 0.025) * 6, 0.4, 2.5);
    // The two season bonuses don't multiply: the larger one counts, and rebuilding guarantees at
    // least 1.5.
    const double boost =
        std::max(sim_.season().catchUp(country), sim_.season().rebuilding(country) ? 1.5 : 1.0);

    std::vector<ConstructionProject> finished;
    for (ConstructionProject& project : c.construction) {
      if (project.province < 0 || project.province >= static_cast<int>(state.provinces.size())) continue;
      const ProvinceState& site = state.provinces[static_cast<std::size_t>(project.province)];
      // A project in a province held by someone else is paused, not cancelled: it keeps its
      // remaining days until control returns.
      if (site.controller() != country) continue;
      double progress = speed * boost;
      if (buildsFactory(buildingDef(project.type)))
        progress *= 1 + _mod(country, DailyMod::factoryBuildSpeed);
      if (atWar && state.day - site.lastCombat < kNearBattleDays) progress *= kNearBattleShare;
      project.days -= progress;
      // Copied after the days were reduced, so the copy still compares equal to the list's entry
      // when the second pass searches for it.
      if (project.days <= 0) finished.push_back(project);
    }
    for (const ConstructionProject& done : finished) {
      auto& list = state.countries[ci].construction;
      if (auto it = std::find(list.begin(), list.end(), done); it != list.end()) list.erase(it);
      completeBuilding(country, done.province, done.type, done.level, done.cost);
    }
  }
}

// Raises a building of the level just below in place, or adds a new one when there is none, then
// books the GDP, infrastructure, prestige and news that follow. A level under 1 counts as 1.
void EconomySystem::completeBuilding(int country, int province, BuildingType type, std::int64_t level,
                                     double cost) {
  GameState& state = sim_.state;
  if (province < 0 || province >= static_cast<int>(state.provinces.size())) return;
  ProvinceState& site = state.provinces[static_cast<std::size_t>(province)];
  const BuildingDef& def = buildingDef(type);
  level = std::max<std::int64_t>(1, level);

  // A lower level torn down meanwhile still yields the level that was paid for.
  BuildingInstance* lower = nullptr;
  if (level >= 2) {
    std::vector<BuildingInstance>& list = site.buildings.edit();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const BuildingInstance& b) { return b.type == type && b.level == level - 1; });
    if (it != list.end()) lower = &*it;
  }
  if (lower) {
    lower->level = level;
    lower->condition = 1;
  } else {
    site.buildings.push_back(BuildingInstance{.type = type, .level = level, .condition = 1});
  }
  // Forces the next effect read to look at province controllers again as well as at building
  // stamps.
  invalidateEffects();

  // The gain goes both to the province's built GDP and to the country's GDP, because dailyFinance
  // subtracts built GDP again when it sizes the budget.
  const double gain = def.gdpFactor * cost;
  site.builtGdp += gain;
  CountryState* owner =
      country >= 0 && country < state.n() ? &state.countries[static_cast<std::size_t>(country)] : nullptr;
  if (owner) owner->gdp += gain;
  if (const double* roads = def.effects.get("infrastructure"))
    site.infrastructure = std::clamp<std::int64_t>(
        site.infrastructure + static_cast<std::int64_t>(roundHalfAway(*roads)), 0, 8);
  if (owner) owner->prestige += def.effect("prestige");
  state.tally(country, "built");

  const auto& atlasProvinces = sim_.atlas().provinces;
  const std::string where = static_cast<std::size_t>(province) < atlasProvinces.size()
                                ? atlasProvinces[static_cast<std::size_t>(province)].nameAr
                                : "";
  const std::string text =
      level == 1 ? "اكتمل بناء " + def.name + " في " + where
                 : "اكتملت ترقية " + def.name + " إلى المستوى " + std::to_string(level) + " في " + where;
  sim_.notify(country, SimNotice(NoticeKind::construction, text,
                                 {.province = province, .alert = true, .topic = "build"}));
  if (cost >= kNewsworthyCost) {
    state.addNews(NewsItem(state.day, NewsKind::economy,
                           state.nameOf(country) + " تفتتح " + def.name + " في " + where,
                           {.countries = {country}, .importance = 2, .province = province}));
  }
}

// Wears down every building in the province by the same hit and returns the GDP value lost. With
// fraction 0.5 and hardening 0.2 the hit is 0.4, so a condition of 0.9 falls to 0.5. Hardening
// absorbs at most 60%.
double EconomySystem::damageProvince(int province, double fraction) {
  GameState& state = sim_.state;
  if (province < 0 || province >= static_cast<int>(state.provinces.size()) || !std::isfinite(fraction))
    return 0;
  ProvinceState& site = state.provinces[static_cast<std::size_t>(province)];
  const double hardening = std::clamp(site.effect("hardening"), 0.0, 0.6);
  const double hit = fraction * (1 - hardening);

  double loss = 0;
  for (BuildingInstance& b : site.buildings.edit()) {
    const double condition = std::clamp(b.condition - hit, 0.0, 1.0);
    // Measured after the clamp, so a building at 0.1 struck by 0.4 is charged for 0.1 only.
    const double lost = b.condition - condition;
    b.condition = condition;
    if (lost > 0) {
      const BuildingDef& def = buildingDef(b.type);
      loss += def.costAtLevel(static_cast<int>(std::clamp<std::int64_t>(b.level, 0, kMaxLevel))) *
              def.gdpFactor * lost * 0.5;
    }
  }
  invalidateEffects();

  // The owner bears the loss even under occupation; the occupier does so only where there is no
  // owner.
  const int holder = site.owner >= 0 ? site.owner : site.occupier;
  if (loss > 0 && holder >= 0 && holder < state.n()) {
    CountryState& c = state.countries[static_cast<std::size_t>(holder)];
    // One call can't take GDP below a fifth of its value, yet the returned loss is the full sum,
    // not the part deducted.
    c.gdp = std::max(0.2 * c.gdp, c.gdp - loss);
  }
  return loss;
}

}  // namespace dravik

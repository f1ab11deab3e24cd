// What each scenario changes in the finished world before the warm-up.
// Day numbers are the world's day counter, 0 at the start.

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"

namespace dravik {

namespace {

// The percent is signed: energyCrisis passes 90 for oil, recession passes -25.
void addShock(GameState& s, Good good, double percent, std::int64_t until) {
  s.market.shocks.push_back(PriceShock{.good = good, .percent = percent, .until = until});
}

void addTemp(CountryState& c, double value, std::int64_t until, std::string label) {
  c.tempModifiers.push_back(
      TempModifier{.key = "gdpGrowth", .value = value, .until = until, .label = std::move(label)});
}

// A resource the atlas record does not list counts as level 0.
int resourceLevel(const CountryDef& d, std::string_view resource) {
  for (const auto& [key, value] : d.resources)
    if (key == resource) return value;
  return 0;
}

void energyCrisis(Sim& sim, GameRng&) {
  GameState& s = sim.state;
  addShock(s, Good::oil, 90, 730);
  addShock(s, Good::gas, 110, 730);
  addShock(s, Good::fuel, 70, 730);
  for (CountryState& c : s.countries) {
    // Country indices match atlas positions because _newWorld makes one country per atlas record,
    // in order.
    const CountryDef& d = s.atlasRef().countries[static_cast<std::size_t>(c.index)];
    // Only a sum of 0 brings the penalty: a country with oil 0 and gas 1 escapes it.
    if (resourceLevel(d, "oil") + resourceLevel(d, "gas") == 0) addTemp(c, -0.015, 540, "صدمة الطاقة");
  }
}

void armsRace(Sim& sim, GameRng& rng) {
  GameState& s = sim.state;
  for (CountryState& c : s.countries) {
    const double* share = c.budget.get(BudgetLine::defense);
    // A country without a defense line starts from 0.015 and so ends at 0.021.
    const double defense = share ? *share : 0.015;
    c.budget[BudgetLine::defense] = defense * 1.4;
    // Only traders draw a number, since the test stops at the first half. Swapping the halves
    // would shift every later draw and change the world a seed gives.
    if (c.personality == AiPersonality::trader && rng.nextDouble() < 0.3)
      c.personality = AiPersonality::opportunist;
  }
  // Each neighbouring pair once, from its lower index.
  for (int i = 0; i < s.n(); ++i)
    for (int j : sim.index.landNeighbors(i))
      if (j > i) s.setRelation(i, j, s.relation(i, j) - 15);
}

void recession(Sim& sim, GameRng&) {
  GameState& s = sim.state;
  for (CountryState& c : s.countries) {
    addTemp(c, -0.03, 730, "الركود العالمي");
    c.unemployment += 0.04;
    c.baseUnemployment += 0.02;
    // The added debt follows GDP: with a GDP of 500, a debt of 300 becomes 400.
    c.debt += 0.2 * c.gdp;
    c.treasury /= 2;
  }
  for (Good good : {Good::steel, Good::oil, Good::chips, Good::electronics}) addShock(s, good, -25, 365);
}

// Pulls every relation toward 0, friendly or hostile: 80 becomes 32 and -50 becomes -20. Each pair
// is visited once, from its lower index, so the factor is applied a single time.
void multipolar(Sim& sim, GameRng&) {
  GameState& s = sim.state;
  for (int i = 0; i < s.n(); ++i)
    for (int j = i + 1; j < s.n(); ++j)
      s.setRelation(i, j, std::clamp(s.relation(i, j) * 0.4, -100.0, 100.0));
}

void randomWorld(Sim& sim, GameRng& rng) {
  static constexpr AiPersonality kDrawn[] = {
      AiPersonality::trader,   AiPersonality::expansionist, AiPersonality::opportunist,
      AiPersonality::loyal,    AiPersonality::isolationist, AiPersonality::superpower,
      AiPersonality::mediator,
  };
  // Replaces the personality _initCountry chose, with one draw per country in index order. The
  // bound follows the array, so a new entry joins the draw by itself.
  for (CountryState& c : sim.state.countries)
    c.personality = kDrawn[rng.nextInt(static_cast<std::int64_t>(std::size(kDrawn)))];
}

// All changes share one signature so the table can hold them, which is why some leave the
// generator unnamed.
struct ScenarioChanges {
  std::string_view id;
  void (*apply)(Sim&, GameRng&);
};

// "world2026" and unknown ids change nothing.
constexpr ScenarioChanges kChanges[] = {
    {"energy_crisis", energyCrisis}, {"arms_race", armsRace},       {"recession", recession},
    {"multipolar", multipolar},      {"random_world", randomWorld},
};

}  // namespace

void ScenarioBuilder::_scenarioChanges(Sim& sim) {
  for (const ScenarioChanges& row : kChanges)
    if (row.id == sim.state.scenario) row.apply(sim, rng);
  // Runs for every scenario, even when no row matched, and after the changes because some of them
  // add temporary modifiers.
  for (CountryState& c : sim.state.countries) sim.recomputeModifiers(c);
}

}  // namespace dravik

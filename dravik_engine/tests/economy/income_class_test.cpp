// Income classes: a country's class comes from the atlas unless its season
// record marks a levelled start, and the class sets civil electricity per
// person and population growth.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "model/enum_table.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

constexpr double kPowerPerMillion[] = {120, 80, 50, 25, 10};
constexpr double kYearlyGrowth[] = {0.003, 0.008, 0.009, 0.016, 0.024};

// One million people, no GDP and no modifier: the demand is the class's figure.
double civilPowerOfAMillion(Sim& sim, int country) {
  CountryState& c = sim.state.countries[static_cast<std::size_t>(country)];
  c.population = 1'000'000;
  c.gdp = 0;
  c.modifiers.clear();
  return sim.economy().powerDemandCivil(country);
}

// Health spending at its neutral 4 %, no hunger, no modifier: the rate is the class's.
void neutralGrowth(CountryState& c) {
  c.budget.insertOrAssign(BudgetLine::health, 0.04);
  c.shortage[enumIndex(Good::food)] = 0;
  c.modifiers.clear();
}

int firstOfClass(const WorldAtlas& atlas, int income) {
  for (const CountryDef& d : atlas.countries)
    if (d.income == income) return d.index;
  return -1;
}

TEST(IncomeClass, ASinglePlayerWorldUsesTheAtlasClasses) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  std::set<int> classes;
  for (const CountryState& c : sim->state.countries) classes.insert(sim->season().incomeTier(c.index));
  EXPECT_EQ(classes, (std::set<int>{1, 2, 3, 4, 5}));

  int chosen[5] = {};
  for (int income = 1; income <= 5; ++income) {
    SCOPED_TRACE(income);
    const int country = firstOfClass(*realWorldAtlas(), income);
    ASSERT_GE(country, 0);
    chosen[income - 1] = country;
    EXPECT_EQ(sim->season().incomeTier(country), income);
    EXPECT_DOUBLE_EQ(civilPowerOfAMillion(*sim, country), kPowerPerMillion[income - 1]);
    CountryState& c = sim->state.countries[static_cast<std::size_t>(country)];
    c.alive = true;
    neutralGrowth(c);
  }
  sim->economy().monthly();
  for (int income = 1; income <= 5; ++income) {
    const CountryState& c = sim->state.countries[static_cast<std::size_t>(chosen[income - 1])];
    EXPECT_NEAR(c.ledger.valueOr("popGrowth", -1), kYearlyGrowth[income - 1], 1e-15) << income;
  }
}

TEST(IncomeClass, ALevelledSeasonStartIsClassThree) {
  Sim sim(fixtureState(), nullptr);
  struct Case {
    int country;
    int atlasClass;
  };
  for (const Case& c : {Case{fixture::country::baltora, 1}, Case{fixture::country::kestria, 4}}) {
    SCOPED_TRACE(c.country);
    EXPECT_EQ(sim.season().incomeTier(c.country), c.atlasClass);
    SeasonRecord record;
    record.country = c.country;
    sim.state.seasonRecords.insertOrAssign(c.country, record);
    // A record without the levelled start keeps the atlas class.
    EXPECT_EQ(sim.season().incomeTier(c.country), c.atlasClass);
    sim.state.seasonRecords.get(c.country)->levelled = true;
    EXPECT_EQ(sim.season().incomeTier(c.country), 3);
    EXPECT_DOUBLE_EQ(civilPowerOfAMillion(sim, c.country), 50);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

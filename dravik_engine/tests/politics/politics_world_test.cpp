// Politics on the real atlas: a long run of world2026 keeps every country's
// four figures in the bands their drift aims at.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/politics/politics_system.h"
#include "rules/traits.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

void expectInBand(double value, double low, double high, const char* figure, const CountryState& c, int day) {
  // A fatal assertion returns only from this helper, so the caller's loop goes on and later
  // figures are still checked and reported.
  ASSERT_TRUE(std::isfinite(value) && value >= low && value <= high)
      << figure << " " << value << " of country " << c.index << " on day " << day;
}

TEST(PoliticsRealAtlas, FourHundredDaysKeepTheFiguresInTheirBands) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  auto sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  std::vector<double> influence;
  // Stored in the order of the countries and read back by `c.index` at the end, so a country's
  // index must equal its position in the list.
  for (const CountryState& c : s.countries) influence.push_back(c.influence);

  for (int d = 1; d <= 400; ++d) {
    sim->tick();
    // A government that has fallen stops the clock. Without going on here, the next tick would
    // leave the day unchanged and the check of `s.day` would fail.
    if (s.outcome.status == "electionLost" || s.outcome.status == "coup")
      sim->politics().continueWithNewGovernment();
    ASSERT_EQ(s.day, d);
    for (const CountryState& c : s.countries) {
      if (!c.alive) continue;
      expectInBand(c.approval, 2, 98, "approval", c, d);
      expectInBand(c.stability, 2, 98, "stability", c, d);
      expectInBand(c.legitimacy, 5, 98, "legitimacy", c, d);
      expectInBand(c.corruption, 2, 95, "corruption", c, d);
    }
  }

  for (const CountryState& c : s.countries) {
    if (!c.alive) continue;
    // Computers spend influence on their diplomacy; the player, who does nothing here, gains.
    if (c.index == s.player)
      EXPECT_GT(c.influence, influence[static_cast<std::size_t>(c.index)]) << c.index;
    else
      EXPECT_TRUE(std::isfinite(c.influence) && c.influence >= 0) << c.index;
    const GovernmentDef* form = governmentDef(c.government);
    // The run is long enough for monthly steps to have set a date wherever the form holds
    // elections. Forms without them keep no date, and an unknown form gives a null pointer, so
    // both are skipped.
    if (form && form->electionYears > 0) {
      EXPECT_GT(c.election, 0) << c.index;
    }
    for (double support : c.factions) EXPECT_TRUE(support >= 0 && support <= 100) << c.index;
  }
  for (const ProvinceState& p : s.provinces) ASSERT_TRUE(p.unrest >= 0 && p.unrest <= 100) << p.index;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

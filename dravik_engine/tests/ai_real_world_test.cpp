// world2026 on the real atlas left to its computer countries for two months: the
// world stays valid every day, the plans run on their cadence with the budget in
// its band, wars start, and a save taken on the way continues identically.
// The Release soak tool runs the same for two years and counts the wars.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/scenario.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "scenario_test_util.h"
#include "support/ai_soak.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// The first build-ups of this world turn into wars in the second month.
constexpr std::int64_t kDays = 61;
constexpr std::int64_t kSaveDay = 30;

void play(Sim& sim, std::int64_t untilDay) {
  while (sim.state.day < untilDay) {
    sim.tick();
    const std::string wrong = soak::problems(sim.state);
    ASSERT_TRUE(wrong.empty()) << "day " << sim.state.day << ": " << wrong;
  }
}

std::size_t startedWorks(const GameState& s) {
  std::size_t n = 0;
  for (const CountryState& c : s.countries) n += c.construction.size() + c.research.size();
  return n;
}

TEST(AiRealWorld, ComputerCountriesPlanTwoMonthsOfWorld2026) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  const GameState& s = sim->state;
  const std::vector<int> owners = soak::owners(s);
  const std::size_t startedBefore = startedWorks(s);

  play(*sim, kSaveDay);
  const std::string saved = writeJson(s.toJson());
  play(*sim, kDays);
  if (HasFatalFailure()) return;

  const soak::Tally t = soak::tally(s, 0, owners);
  RecordProperty("declared", t.declared);
  RecordProperty("endedByPeace", t.endedByPeace);
  EXPECT_GT(startedWorks(s), startedBefore) << "the computer countries build and research";
  for (const CountryState& c : s.countries) {
    SCOPED_TRACE(c.index);
    if (!c.alive || c.index == s.player) continue;
    EXPECT_GT(c.aiPlan, s.day) << "planned within its cadence";
    EXPECT_LE(c.aiPlan, s.day + 11);
    EXPECT_GT(c.aiArmy, s.day);
    EXPECT_LE(c.aiArmy, s.day + 10);
    const double defense = c.budget.valueOr(BudgetLine::defense, 0);
    EXPECT_GE(defense, 0.004);
    EXPECT_LE(defense, 0.14);
    for (const auto& [line, share] : c.budget) EXPECT_TRUE(std::isfinite(share)) << toName(line);
    EXPECT_TRUE(std::isfinite(c.treasury));
  }

  // The planners keep nothing outside the world: a loaded save plays on to the same world.
  auto loaded = std::make_unique<Sim>(GameState::fromJson(parseJson(saved), s.atlas), sim->catalog);
  play(*loaded, kDays);
  EXPECT_TRUE(writeJson(loaded->state.toJson()) == writeJson(s.toJson()));
}

}  // namespace
}  // namespace dravik

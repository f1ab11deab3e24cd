// Two months of world2026 on the real atlas with every computer country planning
// through the daily tick: the plans run on their cadence, the budget stays in its
// band and the world stays a valid save.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/ai/ai_economy.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "scenario_test_util.h"

namespace dravik {
namespace {

TEST(AiRealWorld, SixtyOneDaysOfWorld2026StayValid) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "EGY", "world2026", 2026);
  GameState& s = sim->state;
  std::size_t startedBefore = 0;
  for (const CountryState& c : s.countries) startedBefore += c.construction.size() + c.research.size();

  for (int day = 0; day < 61; ++day) sim->tick();

  std::size_t started = 0;
  for (const CountryState& c : s.countries) {
    SCOPED_TRACE(c.index);
    started += c.construction.size() + c.research.size();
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
  EXPECT_GT(started, startedBefore) << "the computer countries build and research";
  const std::string saved = s.toText();
  EXPECT_NO_THROW(GameState::fromJson(parseJson(saved), s.atlas));
}

}  // namespace
}  // namespace dravik

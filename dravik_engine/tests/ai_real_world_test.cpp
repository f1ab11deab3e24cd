// world2026 on the real atlas left to its computer countries' diplomacy, war,
// peace and intelligence for its first weeks: the world stays valid every day, the
// planners start wars, and a save taken on the way continues identically.
// The Release soak tool runs the same for two years and counts the wars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scenario.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "scenario_test_util.h"
#include "support/ai_soak.h"

namespace dravik {
namespace {

// The first build-ups of this world turn into wars in the second month.
constexpr std::int64_t kDays = 50;
constexpr std::int64_t kSaveDay = 30;

void play(Sim& sim, std::int64_t untilDay) {
  while (sim.state.day < untilDay) {
    sim.tick();
    soak::planDue(sim);
    const std::string wrong = soak::problems(sim.state);
    ASSERT_TRUE(wrong.empty()) << "day " << sim.state.day << ": " << wrong;
  }
}

TEST(AiRealWorld, ComputerCountriesPlanASeasonOfWorld2026) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  const std::vector<int> owners = soak::owners(sim->state);

  play(*sim, kSaveDay);
  const std::string saved = writeJson(sim->state.toJson());
  play(*sim, kDays);
  if (HasFatalFailure()) return;

  const soak::Tally t = soak::tally(sim->state, 0, owners);
  RecordProperty("declared", t.declared);
  RecordProperty("endedByPeace", t.endedByPeace);
  EXPECT_GE(t.declared, 1);

  // The planners keep nothing outside the world: a loaded save plays on to the same world.
  auto loaded = std::make_unique<Sim>(GameState::fromJson(parseJson(saved), sim->state.atlas), sim->catalog);
  play(*loaded, kDays);
  EXPECT_TRUE(writeJson(loaded->state.toJson()) == writeJson(sim->state.toJson()));
}

}  // namespace
}  // namespace dravik

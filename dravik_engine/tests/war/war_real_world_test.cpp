// Declaring a war on the real atlas: in world2026 the player's declaration
// through the executor starts the war, a second one is refused with the world
// unchanged, the days run over the war, and once it ends the truce holds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(WarRealWorld, ADeclaredWarIsFoughtThenHeldByTheTruce) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const int usa = *sim->atlas().indexOf("USA");
  const int cub = *sim->atlas().indexOf("CUB");
  sim->tick();

  const GameCommand declare = GameCommand::declare(cub, WarGoalType::annexProvinces);
  EXPECT_EQ(sim->war().canDeclare(usa, cub), std::nullopt);
  // The allies' answers follow the opening words.
  const CommandResult started = sim->commands().apply(usa, declare);
  EXPECT_TRUE(started.ok);
  EXPECT_TRUE(started.msg.value_or("").starts_with("بدأت الحرب!"));
  ASSERT_TRUE(s.atWar(usa, cub));
  const std::string before = writeJson(s.toJson());
  EXPECT_EQ(sim->commands().apply(usa, declare).msg, "أنتم في حرب بالفعل");
  EXPECT_EQ(writeJson(s.toJson()), before);

  for (int i = 0; i < 5; ++i) sim->tick();
  War& war = s.wars.back();
  ASSERT_TRUE(war.involves(usa) && war.involves(cub));
  war.active = false;
  war.endDay = s.day;
  EXPECT_EQ(sim->commands().apply(usa, declare).msg, "هدنة ما بعد الحرب سارية (180 يوماً)");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

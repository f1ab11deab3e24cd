// Blocs on the real atlas: the player founds a bloc in world2026, neighbours
// apply and are accepted, a refusal leaves the world as it was, and in an
// online round the daily steps set the bloc's weekly goal and close its week.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_week.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(BlocRealWorld, AFoundedBlocGrowsAndRunsItsWeek) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const int usa = *sim->atlas().indexOf("USA");
  const int can = *sim->atlas().indexOf("CAN");
  const int mex = *sim->atlas().indexOf("MEX");
  sim->tick();

  const std::size_t blocsBefore = s.blocs.size();
  ASSERT_TRUE(sim->commands().apply(usa, GameCommand::createBloc("حلف القارة", "military", 0)).ok);
  ASSERT_EQ(s.blocs.size(), blocsBefore + 1);
  const std::string id = s.blocs.back().id;
  for (int c : {can, mex}) {
    EXPECT_TRUE(sim->commands().apply(c, GameCommand::requestJoin(id)).ok) << c;
    EXPECT_EQ(sim->commands().apply(usa, GameCommand::blocDecide(id, c, true)).msg.value_or(""),
              "قُبلت " + s.nameOf(c) + " في حلف القارة");
  }
  EXPECT_EQ(s.blocs.back().members, (std::vector<std::int64_t>{usa, can, mex}));

  const std::string before = writeJson(s.toJson());
  EXPECT_EQ(sim->commands().apply(can, GameCommand::blocKick(id, usa)).msg, "ليست لديك صلاحية طرد الأعضاء");
  EXPECT_EQ(sim->commands().apply(usa, GameCommand::createBloc("حلف آخر", "navy", 0)).msg,
            "نوع تكتل غير صالح");
  EXPECT_EQ(writeJson(s.toJson()), before);

  // An online round: the next day sets the goal, a real week later the week closes.
  s.settings.online = true;
  s.humans = {usa};
  s.players = {usa};
  sim->tick();
  const Bloc& bloc = *std::find_if(s.blocs.begin(), s.blocs.end(), [&](const Bloc& b) { return b.id == id; });
  const std::int64_t ends = sim->blocWeek().goalEnds(bloc);
  ASSERT_GT(ends, s.day);
  EXPECT_TRUE(sim->blocWeek().goalOf(bloc).has_value());
  sim->notices.clear();
  while (sim->blocWeek().goalEnds(bloc) == ends && s.day <= ends + 1) sim->tick();
  const bool reported = std::any_of(sim->notices.begin(), sim->notices.end(), [&](const SimNotice& n) {
    return n.country == usa && n.text.rfind("تقرير «حلف القارة» الأسبوعي: ", 0) == 0;
  });
  EXPECT_TRUE(reported);
  EXPECT_GT(sim->blocWeek().goalEnds(bloc), ends);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Army provisions on world2026 of the real atlas: an American army abroad runs
// down its provisions through the daily tick, is warned, and is resupplied by
// the player's convoy and by automatic supply.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/supply_system.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(SupplyRealWorld, AnArmyAbroadRunsShortIsWarnedAndResupplied) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const int usa = *sim->atlas().indexOf(std::string_view("USA"));
  const int mexico = *sim->atlas().indexOf(std::string_view("MEX"));
  auto army = std::find_if(s.armies.begin(), s.armies.end(), [&](const Army& a) { return a.owner == usa; });
  ASSERT_NE(army, s.armies.end());
  const std::int64_t id = army->id;
  const std::string name = army->name;
  // Sent into Mexico, at war with it so the march is not turned back.
  const std::vector<int>& land = sim->index.controlled(mexico);
  auto empty = std::find_if(land.begin(), land.end(), [&](int p) {
    return std::none_of(s.armies.begin(), s.armies.end(), [&](const Army& a) { return a.province == p; });
  });
  ASSERT_NE(empty, land.end());
  const int abroad = *empty;
  War war;
  war.id = s.newId();
  war.attackers = {usa};
  war.defenders = {mexico};
  s.wars.push_back(war);
  army->province = abroad;
  army->path.clear();
  sim->index.rebuild();

  SupplySystem& supply = sim->supply();
  const double P = supply.period();
  const auto said = [&](const std::string& text) {
    const bool found = std::any_of(sim->notices.begin(), sim->notices.end(),
                                   [&](const SimNotice& n) { return n.country == usa && n.text == text; });
    sim->notices.clear();
    return found;
  };
  const auto ours = [&]() -> Army& { return *sim->index.armyById(id); };

  sim->tick();  // its first day abroad: a full load, less the day
  ASSERT_TRUE(supply.abroad(ours()));
  EXPECT_EQ(ours().provisions, P - 1);

  ours().provisions = 0.5 * P + 0.5;
  sim->tick();
  EXPECT_TRUE(said("نصف مؤونة " + name + " نفد: أرسل إمداداً قبل أن تنفد"));
  ours().provisions = 0.2 * P + 0.5;
  sim->tick();
  EXPECT_TRUE(said("مؤونة " + name + " توشك على النفاد: أرسل إمداداً الآن"));
  EXPECT_EQ(supply.hungry(usa).size(), 1u);

  const double treasury = s.countries[static_cast<std::size_t>(usa)].treasury;
  EXPECT_EQ(sim->commands().apply(usa, GameCommand::resupply(id)),
            CommandResult::done("انطلقت قافلة الإمداد إلى " + name + ": مؤونتها ممتلئة"));
  EXPECT_EQ(ours().provisions, P);
  EXPECT_LE(s.countries[static_cast<std::size_t>(usa)].treasury, treasury);

  // With automatic supply the tick sends the convoy itself at a quarter of the period.
  EXPECT_TRUE(sim->commands().apply(usa, GameCommand::autoSupply(id, true)).ok);
  ours().provisions = 0.25 * P + 0.5;
  sim->tick();
  EXPECT_TRUE(said("وصلت قافلة إمداد تلقائية إلى " + name));
  EXPECT_EQ(ours().provisions, P);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

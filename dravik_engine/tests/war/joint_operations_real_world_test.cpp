// A joint operation on the real atlas: Armenia at war with Azerbaijan sends its
// strongest army against the nearest Azerbaijani province, and the daily tick
// sends it off in time for the attack day.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/coalition_system.h"
#include "support/scenario_test_util.h"

namespace dravik {
// Drives two whole simulations on the real atlas, from a declaration of war to the movement of
// armies. Both tests build the 2026 scenario as Armenia and declare war on Azerbaijan through the
// command layer, so the new war is the last entry in the state's war list. The first test then
// launches an operation and ticks up to the day its army must leave. The second edits the state by
// hand and needs a single tick. Ticking may change the state's lists, so ids and days are copied
// out beforehand and looked up again afterwards.
inline namespace DRAVIK_UNITY_ID {

TEST(JointOperationsRealWorld, ArmeniaAttacksOnTheDayItNamed) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "ARM", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int arm = *atlas.indexOf("ARM");
  const int aze = *atlas.indexOf("AZE");
  ASSERT_TRUE(sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces)).ok);
  const std::int64_t war = s.wars.back().id;

  // The Azerbaijani province nearest to Armenia's capital.
  const int capital = atlas.countries[static_cast<std::size_t>(arm)].capitalProvince;
  // Stays -1 if Azerbaijan controls no province, and the assertion after the loop then stops the
  // test before the value is used as an index.
  int target = -1;
  double km = std::numeric_limits<double>::infinity();
  for (const int p : sim->index.controlled(aze)) {
    if (atlas.distanceKm(capital, p) < km) {
      km = atlas.distanceKm(capital, p);
      target = p;
    }
  }
  ASSERT_GE(target, 0);
  // The empty army list leaves the choice of army to the command. Six days is only a request: the
  // launch may put the attack later if the chosen army needs longer, so the test reads launchDay
  // back instead of computing it.
  const CommandResult launched = sim->commands().apply(arm, GameCommand::operation(war, target, {}, 6));
  ASSERT_TRUE(launched.ok) << launched.msg.value_or("");
  EXPECT_TRUE(
      launched.msg.value_or("").starts_with("بدأ التحضير للهجوم على " + atlas.provinces[target].nameAr));
  ASSERT_EQ(s.coalitionOps.size(), 1u);
  const CoalitionOperation& op = s.coalitionOps[0];
  const std::int64_t attack = op.launchDay;
  const std::int64_t army = op.armies.begin()->first;
  // The plan gives fractional days, and a started day counts as a whole one, hence the rounding
  // up.
  const int journey =
      static_cast<int>(std::ceil(sim->coalition().planFor(*sim->index.armyById(army), target)->days));

  while (s.day < attack - journey - 1) sim->tick();
  // The loop stops one day before departure is due. With an attack on day 106 and a journey of 2,
  // it stops at day 103 with nobody gone; the two ticks below pass day 104, the latest day on
  // which the army can still arrive in time.
  EXPECT_TRUE(s.coalitionOps[0].departed.empty());
  sim->tick();
  sim->tick();
  ASSERT_FALSE(s.coalitionOps.empty());
  EXPECT_EQ(s.coalitionOps[0].departed, std::vector<std::int64_t>{army});

  // The assessment must be a real range, with the high defence above the low one, and the chance
  // of winning has to stay within 0.03 and 0.97, so no attack is shown as certain or hopeless.
  const ForceAssessment estimate = sim->coalition().assess(arm, target, 100);
  EXPECT_FALSE(estimate.hidden);
  EXPECT_GT(estimate.defenseHigh, estimate.defenseLow);
  EXPECT_GE(estimate.winChance, 0.03);
  EXPECT_LE(estimate.winChance, 0.97);
}

// Online, Turkey's player is away when Armenia attacks Turkey's pact partner
// Azerbaijan: the tick sends Turkey's ally guard to the Azerbaijani front.
TEST(JointOperationsRealWorld, AnAwayTurkeyHelpsAzerbaijan) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "ARM", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int arm = *atlas.indexOf("ARM");
  const int aze = *atlas.indexOf("AZE");
  const int tur = *atlas.indexOf("TUR");
  ASSERT_TRUE(sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces)).ok);
  War& war = s.wars.back();
  // Takes Turkey out of the defenders if the declaration brought it in. Otherwise the last check,
  // that Turkey is in the war, could pass without the tick doing anything.
  std::erase(war.defenders, tur);
  s.settings.online = true;
  s.players = {tur};
  s.humans.clear();
  s.awayCountries = {tur};
  // Picks the first Turkish army that is free to be sent: it has units, is neither at sea nor
  // marching, and stands on land Turkey controls.
  Army* guard = nullptr;
  for (Army& army : s.armies)
    if (army.owner == tur && !army.isEmpty() && army.seaTarget < 0 && army.path.empty() &&
        s.provinces[static_cast<std::size_t>(army.province)].controller() == tur) {
      guard = &army;
      break;
    }
  ASSERT_NE(guard, nullptr);
  guard->allyGuard = true;
  // The id outlives the tick, while the pointer may not if the army list changes, so the army is
  // found again through the index.
  const std::int64_t id = guard->id;
  sim->tick();
  const Army& sent = *sim->index.armyById(id);
  // Being sent uses up the guard flag. The route may go by sea or by land, so either one counts as
  // having set off.
  EXPECT_FALSE(sent.allyGuard);
  EXPECT_TRUE(sent.seaTarget >= 0 || !sent.path.empty());
  EXPECT_TRUE(s.wars.back().involves(tur));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Operations on the real atlas: a phased operation of a war in world2026
// walked by the daily tick, and an intelligence operation run to its end,
// replayed twice to the same world.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "rules/doctrines.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

struct Campaign {
  std::unique_ptr<Sim> sim;
  int attacker = -1;
  int defender = -1;
  int target = -1;
  std::vector<CommandResult> results;
};

Campaign runCampaign() {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  Campaign c;
  c.sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  Sim& sim = *c.sim;
  GameState& s = sim.state;
  c.attacker = *sim.atlas().indexOf("RUS");
  c.defender = *sim.atlas().indexOf("UKR");
  War war;
  war.id = s.newId();
  war.attackers = {c.attacker};
  war.defenders = {c.defender};
  s.wars.push_back(war);
  // The defender's province nearest to the attacker, and the attacker's province nearest to it.
  int border = -1;
  double nearest = 1e18;
  for (int from : sim.index.controlled(c.attacker)) {
    for (int to : sim.index.controlled(c.defender)) {
      const double km = sim.atlas().distanceKm(from, to);
      if (km < nearest) nearest = km, border = from, c.target = to;
    }
  }
  s.countries[static_cast<std::size_t>(c.attacker)].depot[UnitType::cruiseMissile] += 12;
  s.countries[static_cast<std::size_t>(c.attacker)].treasury += 100;
  s.armies.emplace_back(s.newId(), c.attacker, "جيش الهجوم", border,
                        UnitMap{{UnitType::infantry, 20}, {UnitType::tankGen3, 10}});
  const std::int64_t army = s.armies.back().id;
  s.airWings.emplace_back(s.newId(), c.attacker, border, AirMission::support,
                          UnitMap{{UnitType::groundAttack, 12}, {UnitType::fighterGen4, 12}});
  const std::int64_t wing = s.airWings.back().id;
  sim.index.rebuild();

  c.results.push_back(sim.commands().apply(
      c.attacker, GameCommand::launchOp(c.target, Doctrine::shockAndAwe, {army}, {},
                                        UnitMap{{UnitType::cruiseMissile, 12}}, {wing})));
  c.results.push_back(sim.commands().apply(c.attacker, GameCommand::intel(c.defender, IntelOpType::recon)));
  for (int day = 0; day < 8; ++day) sim.tick();
  return c;
}

TEST(OperationRealWorld, AnOperationWalksItsPhasesAndAnIntelligenceOperationEnds) {
  Campaign c = runCampaign();
  const GameState& s = c.sim->state;
  ASSERT_EQ(c.results.size(), 2u);
  for (const CommandResult& r : c.results) EXPECT_TRUE(r.ok) << r.msg.value_or("");

  const MilitaryOperation* op = nullptr;
  for (const MilitaryOperation& o : s.militaryOps) {
    if (o.owner == c.attacker && o.target == c.target) op = &o;
  }
  ASSERT_NE(op, nullptr);
  // Past the air phase and into the missiles at least, unless the target already fell.
  if (op->status == OpStatus::active) {
    EXPECT_GE(op->phase, 2) << op->log.back();
  }
  EXPECT_GT(op->sorties, 0);
  EXPECT_GT(op->missilesFired, 0);
  EXPECT_GE(op->log.size(), 8u);

  for (const IntelOp& i : s.intelOps) EXPECT_FALSE(i.owner == c.attacker && i.type == IntelOpType::recon);

  Campaign again = runCampaign();
  EXPECT_EQ(writeJson(again.sim->state.toJson()), writeJson(s.toJson()));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

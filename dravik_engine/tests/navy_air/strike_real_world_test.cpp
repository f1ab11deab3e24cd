// Strikes on the real atlas: a war in world2026 with a salvo, air-defence sites
// spread over the defender's land, a raid and two weeks of air raids, replayed
// twice to the same world.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/defense_command.h"
#include "engine/war/raid_system.h"
#include "model/json_util.h"
#include "support/fixture_state.h"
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
  c.target = sim.atlas().countries[static_cast<std::size_t>(c.defender)].capitalProvince;
  // The war is scripted here; the computers watch.
  holdComputers(s);
  War war;
  war.id = s.newId();
  war.attackers = {c.attacker};
  war.defenders = {c.defender};
  s.wars.push_back(war);

  s.countries[static_cast<std::size_t>(c.attacker)].depot[UnitType::cruiseMissile] += 25;
  s.countries[static_cast<std::size_t>(c.defender)].depot[UnitType::longRangeAirDefense] += 4;
  s.countries[static_cast<std::size_t>(c.defender)].depot[UnitType::interceptor] += 40;
  // A raiding party next to the border.
  int border = -1;
  double nearest = 1e18;
  for (int p : sim.index.controlled(c.attacker)) {
    const double km = sim.atlas().distanceKm(p, c.target);
    if (km < nearest) nearest = km, border = p;
  }
  s.armies.emplace_back(s.newId(), c.attacker, "قوة خاصة", border, UnitMap{{UnitType::specialForces, 12}});
  const std::int64_t raiders = s.armies.back().id;
  // A bomber wing on a strike mission from the same place.
  AirWing& wing = s.airWings.emplace_back(s.newId(), c.attacker, border, AirMission::strike,
                                          UnitMap{{UnitType::bomber, 12}, {UnitType::fighterGen45, 6}});
  wing.target = c.target;
  sim.index.rebuild();

  c.results.push_back(sim.commands().apply(c.defender, GameCommand::defSpread));
  c.results.push_back(
      sim.commands().apply(c.attacker, GameCommand::strike(c.target, UnitMap{{UnitType::cruiseMissile, 25}},
                                                           StrikeTarget::military, std::nullopt)));
  c.results.push_back(
      sim.commands().apply(c.attacker, GameCommand::raid(raiders, c.target, RaidKind::airDefense)));
  for (int day = 0; day < 14; ++day) sim.tick();
  return c;
}

TEST(StrikeRealWorld, AWarOfSalvosSitesRaidsAndAirRaids) {
  Campaign c = runCampaign();
  const GameState& s = c.sim->state;
  ASSERT_EQ(c.results.size(), 3u);
  for (const CommandResult& r : c.results) EXPECT_TRUE(r.ok) << r.msg.value_or("");
  EXPECT_FALSE(c.sim->defense().sites(c.defender).empty());

  int salvos = 0, airRaids = 0;
  for (const StrikeReport& r : s.strikeReports) {
    EXPECT_EQ(r.attacker, c.attacker);
    EXPECT_EQ(r.target, c.target);
    if (r.text.starts_with("ضربة")) ++salvos;
    if (r.text.starts_with("غارة جوية")) ++airRaids;
  }
  // Reports older than 4 days are dropped: the salvo has gone, the last raids remain.
  EXPECT_EQ(salvos, 0);
  EXPECT_GE(airRaids, 1);
  EXPECT_GE(s.stat("strikes_" + std::to_string(c.attacker)), 1);

  Campaign again = runCampaign();
  EXPECT_EQ(writeJson(again.sim->state.toJson()), writeJson(s.toJson()));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// A whole war on the real atlas: Armenia declares war on Azerbaijan in
// world2026 through the executor, Azerbaijan's pact partner Turkey comes in,
// the armies fight through the daily tick, Azerbaijan capitulates and is
// annexed, and Turkey accepts the peace Armenia offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

/// The province held by the country that lies nearest to the army.
int nearestHeldBy(const Sim& sim, const Army& army, int holder) {
  int best = -1;
  double km = std::numeric_limits<double>::infinity();
  for (const ProvinceState& p : sim.state.provinces) {
    if (p.controller() != holder) continue;
    const double d = sim.atlas().distanceKm(army.province, p.index);
    if (d < km) {
      km = d;
      best = p.index;
    }
  }
  return best;
}

TEST(WarLifeRealWorld, ArmeniaAgainstAzerbaijanAndTurkey) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "ARM", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int arm = *atlas.indexOf("ARM");
  const int aze = *atlas.indexOf("AZE");
  const int tur = *atlas.indexOf("TUR");
  // The war is scripted here; the computers watch.
  holdComputers(s);
  sim->tick();
  ASSERT_TRUE(s.hasTreaty(aze, tur, TreatyType::defensePact));

  // Armenia's own bloc partners are called too; this world's draws have them all decline.
  const CommandResult started =
      sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces));
  EXPECT_TRUE(started.ok);
  EXPECT_TRUE(started.msg.value_or("").starts_with("بدأت الحرب! رفض: روسيا"));
  const std::int64_t id = s.wars.back().id;
  const auto war = [&s, id]() -> War& {
    return *std::find_if(s.wars.begin(), s.wars.end(), [id](const War& w) { return w.id == id; });
  };
  EXPECT_EQ(war().attackers, std::vector<std::int64_t>{arm});
  EXPECT_EQ(war().defenders, (std::vector<std::int64_t>{aze, tur}));
  const std::vector<int> azerbaijan = sim->index.owned(aze);

  // Armenia's armies march on the nearest Azerbaijani land for twenty days.
  for (int day = 0; day < 20; ++day) {
    for (Army& a : s.armies) {
      if (a.owner != arm || a.seaTarget >= 0 || a.moving() || a.retreating || a.units.empty()) continue;
      const int target = nearestHeldBy(*sim, a, aze);
      if (target >= 0 && target != a.province) sim->military().moveArmy(a, target);
    }
    sim->tick();
  }
  EXPECT_GT(war().attackerWins + war().defenderWins, 0);
  EXPECT_NE(war().score, 0);
  EXPECT_DOUBLE_EQ(war().score, sim->war()._score(war()));
  EXPECT_GT(s.countries[static_cast<std::size_t>(arm)].exhaustion, 0.4);
  EXPECT_TRUE(std::any_of(azerbaijan.begin(), azerbaijan.end(),
                          [&](int p) { return s.provinces[static_cast<std::size_t>(p)].occupier == arm; }));

  // The rest of Azerbaijan falls too (set here for the weeks of fighting it would take):
  // with Turkey still in the war, it capitulates alone and its land passes to Armenia.
  for (const int p : azerbaijan) s.provinces[static_cast<std::size_t>(p)].occupier = arm;
  sim->tick();
  EXPECT_FALSE(s.countries[static_cast<std::size_t>(aze)].alive);
  EXPECT_TRUE(war().active);
  EXPECT_EQ(war().defenders, std::vector<std::int64_t>{tur});
  for (const int p : azerbaijan) {
    EXPECT_EQ(s.provinces[static_cast<std::size_t>(p)].owner, arm);
    EXPECT_EQ(s.provinces[static_cast<std::size_t>(p)].occupier, -1);
  }

  // Turkey, now leading the defence, takes a white peace.
  PeaceTerms white;
  white.white = true;
  EXPECT_GT(sim->war().acceptance(war(), white, tur), 0.5);
  EXPECT_EQ(sim->commands().apply(arm, GameCommand::offerPeace(id, white)),
            CommandResult::done("قبل العدو شروط السلام!"));
  EXPECT_FALSE(war().active);
  EXPECT_EQ(war().result, "سلام أبيض");
  EXPECT_TRUE(s.hasTreaty(arm, tur, TreatyType::nonAggression));
  for (const int p : azerbaijan) EXPECT_EQ(s.provinces[static_cast<std::size_t>(p)].owner, arm);
  EXPECT_EQ(sim->war().canDeclare(arm, tur), "بينكما معاهدة عدم اعتداء — ألغها أولاً");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

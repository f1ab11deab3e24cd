// Land war on the real atlas: India invades Pakistan in world2026 and the two
// fight it out for half a year through the daily tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/combat_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

/// The province held by one of the holders that lies nearest to the army.
int nearestHeldBy(const Sim& sim, const Army& army, const std::vector<int>& holders) {
  const WorldAtlas& atlas = sim.atlas();
  int best = -1;
  double km = std::numeric_limits<double>::infinity();
  for (const ProvinceState& p : sim.state.provinces) {
    if (p.nuclearScar || std::find(holders.begin(), holders.end(), p.controller()) == holders.end()) continue;
    const double d = atlas.distanceKm(army.province, p.index);
    if (d < km) {
      km = d;
      best = p.index;
    }
  }
  return best;
}

TEST(CombatRealWorld, HalfAYearOfWarBetweenIndiaAndPakistan) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "IND", "world2026", 11);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int india = atlas.indexOf("IND").value();
  const int pakistan = atlas.indexOf("PAK").value();
  War war;
  war.id = s.newId();
  war.name = "حرب الاختبار";
  war.attackers = {india};
  war.defenders = {pakistan};
  war.startDay = s.day;
  s.wars.push_back(war);

  bool besieged = false;
  std::size_t mostBattles = 0;
  std::size_t announced = 0;
  for (int day = 0; day < 180; ++day) {
    // India's idle armies march on the nearest Pakistani-held land, Pakistan's on India's nearest army.
    for (Army& a : s.armies) {
      if (a.seaTarget >= 0 || a.moving() || a.retreating || a.units.empty()) continue;
      if (a.owner == india) {
        const int target = nearestHeldBy(*sim, a, {pakistan});
        if (target >= 0 && target != a.province) sim->military().moveArmy(a, target);
      } else if (a.owner == pakistan && day % 10 == 0) {
        const int target = nearestHeldBy(*sim, a, {india});
        if (target >= 0 && target != a.province) sim->military().moveArmy(a, target);
      }
    }
    sim->tick();
    mostBattles = std::max(mostBattles, s.battles.size());
    for (const ProvinceState& p : s.provinces) besieged = besieged || (p.besieger >= 0 && p.siegeDays >= 1);
    for (const SimNotice& n : sim->notices) announced += n.text.starts_with("اندلعت معركة في ");
    sim->notices.clear();
  }

  const War& fought = s.wars.front();
  EXPECT_GT(mostBattles, 0u);
  EXPECT_GT(announced, 0u);
  EXPECT_GT(fought.attackerWins + fought.defenderWins, 0);
  EXPECT_FALSE(s.battleLog.empty());
  EXPECT_TRUE(besieged);
  const auto occupied = std::count_if(s.provinces.begin(), s.provinces.end(), [&](const ProvinceState& p) {
    return p.owner == pakistan && p.occupier == india;
  });
  EXPECT_GT(occupied, 0);
  EXPECT_GT(fought.losses.valueOr(india, 0) + fought.losses.valueOr(pakistan, 0), 0);
  for (const Army& a : s.armies) {
    ASSERT_TRUE(a.organization >= 0 && a.organization <= 1) << a.name;
    ASSERT_TRUE(a.morale >= 0.2 && a.morale <= 1) << a.name;
  }

  // The world after the war reads back byte for byte.
  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

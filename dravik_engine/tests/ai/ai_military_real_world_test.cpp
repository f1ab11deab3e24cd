// The computer military planner on the real atlas: four wars of world2026 run
// for a month with every planner called for the countries at war, and the
// world left sound and loadable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/ai/ai_military.h"
#include "engine/ai/ai_system.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
// Plays thirty days of four declared wars on the real atlas and then judges the state that is
// left. One Sim carries everything: the wars go in through the command layer, the list of fighting
// countries is read from the state afterwards, and in the daily loop the planners give their
// orders before the tick moves the world on. The closing checks read that same state, so they
// depend on the whole month having run.
inline namespace DRAVIK_UNITY_ID {

bool isNeighbour(const WorldAtlas& atlas, int a, int b) {
  const std::vector<int>& n = atlas.provinces[static_cast<std::size_t>(a)].neighbors;
  return std::find(n.begin(), n.end(), b) != n.end();
}

// The ASSERT checks return from this function only, so after a broken army the remaining checks
// here are skipped while the calling test carries on.
void expectSoundArmies(const Sim& sim) {
  const GameState& s = sim.state;
  const auto provinces = static_cast<int>(s.provinces.size());
  for (const Army& a : s.armies) {
    SCOPED_TRACE(a.name);
    ASSERT_TRUE(a.province >= 0 && a.province < provinces);
    int at = a.province;
    // The path leaves out the province the army stands in: from province 4, a path of 7 then 9
    // needs 7 in the list of 4 and 9 in the list of 7.
    for (const int step : a.path) {
      ASSERT_TRUE(isNeighbour(sim.atlas(), at, step)) << at << " -> " << step;
      at = step;
    }
    // A unit type that has run out must be gone from the army, whereas a depot may keep an entry
    // of zero.
    for (const auto& [type, count] : a.units) EXPECT_GT(count, 0);
    EXPECT_TRUE(a.organization >= 0 && a.organization <= 1);
    EXPECT_TRUE(a.supply >= 0 && a.supply <= 1);
  }
  for (const CountryState& c : s.countries) {
    EXPECT_TRUE(std::isfinite(c.treasury)) << s.nameOf(c.index);
    for (const auto& [type, count] : c.depot) EXPECT_GE(count, 0) << s.nameOf(c.index);
    for (const ProductionOrder& o : c.production) EXPECT_GT(o.remaining, 0) << s.nameOf(c.index);
  }
  for (const AirWing& w : s.airWings) {
    if (w.target) {
      EXPECT_TRUE(*w.target >= 0 && *w.target < provinces);
    }
  }
  for (const Fleet& f : s.fleets) {
    if (f.mission == FleetMission::blockade) {
      EXPECT_TRUE(f.targetCountry && *f.targetCountry >= 0);
    }
  }
}

TEST(AiMilitaryRealWorld, AMonthOfWarsPlanned) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "BRA", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  sim->tick();

  const char* const wars[][2] = {{"IND", "PAK"}, {"RUS", "UKR"}, {"ARM", "AZE"}, {"ETH", "ERI"}};
  std::vector<int> fighting;
  for (const auto& pair : wars) {
    const int attacker = *atlas.indexOf(pair[0]);
    const int target = *atlas.indexOf(pair[1]);
    const CommandResult started =
        sim->commands().apply(attacker, GameCommand::declare(target, WarGoalType::annexProvinces));
    ASSERT_TRUE(started.ok) << pair[0] << ": " << started.msg.value_or("");
  }
  // Read from the state and not from the pairs above, so a country drawn into a war is planned for
  // as well.
  for (const CountryState& c : s.countries)
    if (c.alive && s.atWarAny(c.index) && !s.isHuman(c.index)) fighting.push_back(c.index);
  ASSERT_GE(fighting.size(), 8u);

  AiMilitary& planner = sim->ai().military();
  for (int day = 0; day < 30; ++day) {
    for (const int c : fighting) {
      // The list was fixed before the first day, so a country on it may have died since.
      if (!s.countries[static_cast<std::size_t>(c)].alive) continue;
      // Runs on days 0, 7, 14, 21 and 28. Procurement goes first because organising draws on the
      // depot.
      if (day % 7 == 0) {
        planner.procure(c, 1);
        planner.organize(c);
      }
      planner.controlArmies(c);
      planner.autoDefend(c);
    }
    sim->tick();
  }
  expectSoundArmies(*sim);

  // Every target chosen now lies on enemy land a march can reach.
  int targets = 0;
  for (const int c : fighting) {
    const std::vector<int> enemies = planner._enemies(c);
    for (Army* a : sim->index.armiesOf(c)) {
      if (a->seaTarget >= 0) continue;
      const std::optional<int> target = planner._bestTarget(c, *a, enemies);
      if (!target) continue;
      ++targets;
      const int holder = s.provinces[static_cast<std::size_t>(*target)].controller();
      EXPECT_NE(std::find(enemies.begin(), enemies.end(), holder), enemies.end());
      EXPECT_TRUE(sim->military().findPath(*a, *target)) << a->name << " -> " << *target;
    }
  }
  // Without this the loop above would pass even if no army had chosen a target.
  EXPECT_GT(targets, 0);
  // Some attacker stands on its enemy's land or marches there.
  bool advanced = false;
  for (const auto& pair : wars) {
    const int attacker = *atlas.indexOf(pair[0]);
    const int target = *atlas.indexOf(pair[1]);
    for (Army* a : sim->index.armiesOf(attacker)) {
      const int at = a->path.empty() ? a->province : a->path.back();
      // The owner is compared, not the controller, so land the attacker already occupies still
      // counts as the enemy's.
      if (s.provinces[static_cast<std::size_t>(at)].owner == target) advanced = true;
    }
  }
  EXPECT_TRUE(advanced);

  // The world the planners left loads again as it was saved.
  const std::string saved = s.toText();
  const GameState loaded = GameState::fromJson(parseJson(saved), realWorldAtlas());
  EXPECT_EQ(loaded.toText(), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

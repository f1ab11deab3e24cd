// An online round on the real atlas: three players with season records,
// Armenia declares war on Azerbaijan and buys a shield as its only attacker,
// so the war waits until the shield ends and then the armies fight; a peace
// opens the rebuild windows and damaged buildings mend; the players' good
// days and days without their capital add up; the round saves and plays on
// as the unsaved one does. A single-player peace repairs too.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::string savedWorld(const Sim& sim) {
  return writeJson(sim.state.toJson());
}

int nearestControlledBy(const Sim& sim, int from, int holder) {
  int best = -1;
  double km = std::numeric_limits<double>::infinity();
  for (const ProvinceState& p : sim.state.provinces) {
    if (p.controller() != holder) continue;
    const double d = sim.atlas().distanceKm(from, p.index);
    if (d < km) {
      km = d;
      best = p.index;
    }
  }
  return best;
}

void marchOn(Sim& sim, int owner, int target) {
  for (Army& a : sim.state.armies) {
    if (a.owner != owner || a.seaTarget >= 0 || a.moving() || a.retreating || a.units.empty()) continue;
    const int to = nearestControlledBy(sim, a.province, target);
    if (to >= 0 && to != a.province) sim.military().moveArmy(a, to);
  }
}

/// A province the country controls whose last battle is long past.
int quietProvinceOf(const Sim& sim, int country) {
  for (const int p : sim.index.controlled(country))
    if (sim.state.day - sim.state.provinces[static_cast<std::size_t>(p)].lastCombat > 10) return p;
  return -1;
}

struct Tally {
  int goodDays = 0;
  int capitalLostDays = 0;
};

TEST(SeasonRealWorld, AShieldPausesAWarAndThePeaceRebuilds) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "ARM", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int arm = *atlas.indexOf("ARM");
  const int aze = *atlas.indexOf("AZE");
  const int usa = *atlas.indexOf("USA");
  s.settings.online = true;
  s.settings.minutesPerDay = 10;
  s.settings.protectDays = 0;
  s.humans = {arm, aze, usa};
  s.players = {arm, aze, usa};
  holdComputers(s);
  for (const int c : s.players) {
    SeasonRecord record;
    record.country = c;
    record.joinDay = static_cast<int>(s.day);
    record.startGdp = std::max(s.countries[static_cast<std::size_t>(c)].gdp, 1.0);
    record.startProvinces = static_cast<int>(sim->index.controlled(c).size());
    record.startTech = static_cast<int>(SeasonSystem::_tech(s.countries[static_cast<std::size_t>(c)]));
    s.seasonRecords.insertOrAssign(c, record);
  }
  // A content people, so that good days are counted from the start.
  for (const int c : s.players) {
    s.countries[static_cast<std::size_t>(c)].approval = 70;
    s.countries[static_cast<std::size_t>(c)].stability = 70;
  }
  s.countries[static_cast<std::size_t>(arm)].treasury = 1.5e6;

  Tally expected[3];
  // Counts what the season step will see, then plays the day.
  const auto day = [&] {
    for (std::size_t i = 0; i < 3; ++i) {
      const auto c = static_cast<std::size_t>(s.players[i]);
      const CountryState& country = s.countries[c];
      if (!country.alive) continue;
      expected[i].goodDays += country.approval >= 60 && country.stability >= 55;
      expected[i].capitalLostDays +=
          s.provinces[static_cast<std::size_t>(atlas.countries[c].capitalProvince)].controller() !=
          s.players[i];
    }
    sim->tick();
  };
  day();

  ASSERT_TRUE(sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces)).ok);
  const std::int64_t id = s.wars.back().id;
  const auto war = [&s, id]() -> War& {
    return *std::find_if(s.wars.begin(), s.wars.end(), [id](const War& w) { return w.id == id; });
  };
  ASSERT_EQ(war().attackers, std::vector<std::int64_t>{arm});
  ASSERT_TRUE(sim->commands().apply(arm, GameCommand::buyProtection).ok);
  const std::int64_t shieldEnd = s.day + 36;  // 6 real hours at 10 minutes a game day
  EXPECT_EQ(sim->season().shieldUntil(arm), shieldEnd);
  EXPECT_EQ(war().ceasefireUntil, shieldEnd);
  EXPECT_TRUE(sim->war().canDeclare(usa, arm).has_value()) << "no war on a shielded country";

  // An Armenian army stands with an Azerbaijani one (set here), yet no battle is
  // fought under the war while the shield lasts.
  const auto largest = [&s](int owner) {
    Army* best = nullptr;
    for (Army& a : s.armies)
      if (a.owner == owner && a.seaTarget < 0 && (!best || a.soldiers() > best->soldiers())) best = &a;
    return best;
  };
  Army* attacker = largest(arm);
  const Army* defender = largest(aze);
  ASSERT_TRUE(attacker && defender);
  attacker->province = defender->province;
  attacker->path.clear();
  while (s.day < shieldEnd) {
    day();
    ASSERT_TRUE(war().active) << s.day;
    ASSERT_EQ(war().attackerWins + war().defenderWins, 0) << s.day;
  }
  for (int i = 0; i < 20 && war().attackerWins + war().defenderWins == 0; ++i) {
    marchOn(*sim, arm, aze);
    day();
  }
  ASSERT_GT(war().attackerWins + war().defenderWins, 0) << "fighting resumes after the shield";

  // Baku falls for a while (set here: the fighting would take weeks).
  const int baku = atlas.countries[static_cast<std::size_t>(aze)].capitalProvince;
  s.provinces[static_cast<std::size_t>(baku)].occupier = arm;
  sim->index.rebuild();
  for (int i = 0; i < 5; ++i) day();
  ASSERT_TRUE(war().active);

  sim->war().makePeace(war(), PeaceTerms{.white = true}, true);
  for (const int c : {arm, aze}) {
    EXPECT_TRUE(sim->season().rebuilding(c)) << c;
    EXPECT_EQ(s.stats.valueOr(SeasonSystem::rebuildKey(c), -1), static_cast<double>(s.day + 432));
  }
  EXPECT_FALSE(sim->season().rebuilding(usa));
  // Two days of repair, away from the economy's weekly mending.
  while ((s.day + 1) % 7 == 0 || (s.day + 2) % 7 == 0) day();
  const int armProvince = quietProvinceOf(*sim, arm);
  const int azeProvince = quietProvinceOf(*sim, aze);
  ASSERT_GE(armProvince, 0);
  ASSERT_GE(azeProvince, 0);
  for (const int p : {armProvince, azeProvince}) {
    BuildingList& buildings = s.provinces[static_cast<std::size_t>(p)].buildings;
    if (buildings.empty())
      buildings.push_back({.type = BuildingType::university, .level = 1, .condition = 1});
    for (BuildingInstance& b : buildings.edit()) b.condition = 0.5;
  }
  day();
  day();
  for (const int p : {armProvince, azeProvince})
    for (const BuildingInstance& b : s.provinces[static_cast<std::size_t>(p)].buildings)
      EXPECT_NEAR(b.condition, 0.6, 1e-9) << p;

  while (s.day < 60) day();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(s.nameOf(s.players[i]));
    const SeasonRecord& record = *sim->season().of(s.players[i]);
    EXPECT_EQ(record.goodDays, expected[i].goodDays);
    EXPECT_EQ(record.capitalLostDays, expected[i].capitalLostDays);
  }
  EXPECT_GT(expected[0].goodDays + expected[1].goodDays + expected[2].goodDays, 0);
  EXPECT_GE(expected[1].capitalLostDays, 5);

  // The round saves and plays on as if it had not been saved.
  auto copy = std::make_unique<Sim>(GameState::fromJson(parseJson(savedWorld(*sim)), s.atlas), sim->catalog);
  EXPECT_EQ(savedWorld(*copy), savedWorld(*sim));
  for (int i = 0; i < 5; ++i) {
    sim->tick();
    copy->tick();
  }
  EXPECT_EQ(savedWorld(*copy), savedWorld(*sim));
}

TEST(SeasonRealWorld, ASinglePlayerPeaceRepairsToo) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "ARM", "world2026", 2026);
  GameState& s = sim->state;
  const int arm = *sim->atlas().indexOf("ARM");
  const int aze = *sim->atlas().indexOf("AZE");
  holdComputers(s);
  sim->tick();
  ASSERT_TRUE(sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces)).ok);
  sim->war().makePeace(s.wars.back(), PeaceTerms{.white = true}, true);
  EXPECT_EQ(s.stats.valueOr(SeasonSystem::rebuildKey(arm), -1), static_cast<double>(s.day + 4));
  while ((s.day + 1) % 7 == 0) sim->tick();
  const int capital = sim->atlas().countries[static_cast<std::size_t>(arm)].capitalProvince;
  BuildingList& buildings = s.provinces[static_cast<std::size_t>(capital)].buildings;
  ASSERT_FALSE(buildings.empty());
  buildings.edit().front().condition = 0.5;
  sim->tick();
  EXPECT_NEAR(buildings.front().condition, 0.55, 1e-9);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

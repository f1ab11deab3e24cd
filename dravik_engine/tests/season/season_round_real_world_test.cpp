// A new online round on the real atlas, prepared as the round server does it:
// even arms, the world cleared, the computer countries levelled, the season
// started, then players join countries from the pool. The world stays valid,
// reads back byte for byte and plays on with the computer opponents. A
// country that joins in the middle of a battle leaves a world that reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "support/ai_soak.h"
#include "support/online_round_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
// The tests build a Sim from the real atlas, draw joiners from the season pool while the world is
// still untouched, and pass both to prepareRound. The levelled figures are compared exactly before
// the first tick, because play moves them. playRound then advances the days, and the save text is
// compared again at the end. Helpers that use ASSERT stop only themselves, so each test looks at
// HasFatalFailure after playing. The battle test skips the preparation, stages a fight by hand and
// calls join directly.
inline namespace DRAVIK_UNITY_ID {

std::string roundSaved(const Sim& sim) {
  return writeJson(sim.state.toJson());
}

// The atlas is handed to fromJson separately, so the loaded state must get the same one. Comparing
// the two texts catches any written field that loading drops or changes.
void expectReadsBack(const Sim& sim) {
  const std::string saved = roundSaved(sim);
  const GameState loaded = GameState::fromJson(parseJson(saved), sim.state.atlas);
  EXPECT_EQ(writeJson(loaded.toJson()), saved);
}

// A country that owns nothing counts as landlocked, because the loop finds no coast to reject it.
bool landlocked(const Sim& sim, int country) {
  for (const int p : sim.index.owned(country))
    if (sim.atlas().provinces[static_cast<std::size_t>(p)].coastal) return false;
  return true;
}

// One neighbour under another owner is enough to reject the country. The closing landlocked call
// also turns away a country without provinces, which would otherwise pass both loops.
bool island(const Sim& sim, int country) {
  for (const int p : sim.index.owned(country))
    for (const int n : sim.atlas().provinces[static_cast<std::size_t>(p)].neighbors)
      if (sim.state.provinces[static_cast<std::size_t>(n)].owner != country) return false;
  return !landlocked(sim, country);
}

// The round server's preparation of a new round, then the players of `joiners`.
void prepareRound(Sim& sim, const std::vector<int>& joiners) {
  GameState& s = sim.state;
  // The settings are written before openOnlineRound runs, so the opening already sees them.
  s.settings.minutesPerDay = 10;
  s.settings.protectDays = 36;
  s.settings.evenArms = true;
  openOnlineRound(sim, joiners);
}

// Population, GDP and treasury are compared without tolerance, so this has to run after the
// preparation and before any tick.
void expectLevelled(const Sim& sim, int c, double population, double gdp, double treasury) {
  SCOPED_TRACE(sim.state.nameOf(c));
  const CountryState& country = sim.state.countries[static_cast<std::size_t>(c)];
  EXPECT_EQ(country.population, population);
  EXPECT_EQ(country.gdp, gdp);
  EXPECT_EQ(country.treasury, treasury);
  // The record is fetched again and dereferenced on the next line, so a missing one must end the
  // helper here.
  ASSERT_NE(sim.state.seasonRecords.get(c), nullptr);
  EXPECT_TRUE(sim.state.seasonRecords.get(c)->levelled);
  EXPECT_EQ(std::count_if(sim.state.armies.begin(), sim.state.armies.end(),
                          [c](const Army& a) { return a.owner == c; }),
            3);
  // The cast lets a helper that takes a const Sim call season().
  EXPECT_GE(const_cast<Sim&>(sim).season().facilityLevels(c), 30);
  double people = 0;
  for (const int p : sim.index.owned(c))
    people += sim.state.provinces[static_cast<std::size_t>(p)].population;
  // The sum over provinces can carry rounding, so the ratio is tested instead of equality. For
  // 40,000,000 people the tolerance is 0.04 of a person.
  EXPECT_NEAR(people / population, 1, 1e-9);
}

// Plays the days with the computer opponents, checking the world as it goes.
void playRound(Sim& sim, std::int64_t days) {
  const std::int64_t until = sim.state.day + days;
  while (sim.state.day < until) {
    sim.tick();
    // The second condition guarantees a check on the last day. A run from day 3 to day 13 meets no
    // multiple of 15 and is still checked once.
    if (sim.state.day % 15 == 0 || sim.state.day == until) {
      const std::string wrong = soak::problems(sim.state);
      // This returns from playRound only; the calling test has to ask HasFatalFailure before it
      // goes on.
      ASSERT_TRUE(wrong.empty()) << "day " << sim.state.day << ": " << wrong;
    }
  }
}

// What a player's economy looks like after the days: for the round's notes.
void recordPlayers(const Sim& sim, const std::vector<int>& joiners) {
  for (const int c : joiners) {
    const CountryState& country = sim.state.countries[static_cast<std::size_t>(c)];
    std::string shortGoods;
    for (const Good g : allValues<Good>()) {
      const double share = country.shortage[enumIndex(g)];
      // Goods without a shortage are left out. The share is rounded to a whole percent: 0.126
      // gives 12.6 + 0.5 = 13.1, cut to 13%.
      if (share > 0)
        shortGoods += (shortGoods.empty() ? "" : " ") + std::string(toName(g)) + " " +
                      std::to_string(static_cast<int>(share * 100 + 0.5)) + "%";
    }
    const std::string id = sim.atlas().countries[static_cast<std::size_t>(c)].id;
    // The country id prefixes each key, so the joiners do not overwrite one another's properties.
    // The cast drops the fraction.
    testing::Test::RecordProperty(id + "_gdp", std::to_string(static_cast<long long>(country.gdp)));
    testing::Test::RecordProperty(id + "_treasury", std::to_string(static_cast<long long>(country.treasury)));
    testing::Test::RecordProperty(id + "_short", shortGoods.empty() ? "-" : shortGoods);
  }
}

TEST(SeasonRoundRealWorld, FivePlayersJoinALevelledWorld2026) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "", "world2026", 2026);
  const std::vector<int> pool = sim->season().seasonPool();
  ASSERT_GE(pool.size(), 20u);
  std::vector<int> joiners;
  // Appends the first pool country that fits and is not yet taken, at most one per call. When none
  // fits the list stays as it was, so the caller must check its size.
  const auto take = [&](auto fits) {
    for (const int c : pool)
      if (fits(c) && std::find(joiners.begin(), joiners.end(), c) == joiners.end()) {
        joiners.push_back(c);
        return;
      }
  };
  take([&](int c) { return landlocked(*sim, c); });
  take([&](int c) { return island(*sim, c); });
  // Two entries prove that both searches succeeded, and that joiners[0] is the landlocked one,
  // which the fleet check relies on.
  ASSERT_EQ(joiners.size(), 2u) << "a landlocked and an island country in the pool";
  // Any country fits here, so these are the first three unused ones. With at least 20 in the pool
  // there are always enough to reach five.
  for (int k = 0; k < 3; ++k) take([](int) { return true; });

  prepareRound(*sim, joiners);
  for (const int c : joiners) expectLevelled(*sim, c, 40'000'000, 5e5, 1e6);
  EXPECT_EQ(std::count_if(sim->state.fleets.begin(), sim->state.fleets.end(),
                          [&](const Fleet& f) { return f.owner == joiners[0]; }),
            0)
      << "no fleet for the landlocked country";
  EXPECT_EQ(soak::problems(sim->state), "");
  expectReadsBack(*sim);

  playRound(*sim, 90);
  if (HasFatalFailure()) return;
  // After 90 days of play the figures have moved, so only survival is asked of the joiners.
  for (const int c : joiners) EXPECT_TRUE(sim->state.countries[static_cast<std::size_t>(c)].alive);
  expectReadsBack(*sim);
  recordPlayers(*sim, joiners);
}

TEST(SeasonRoundRealWorld, ThreeKingdomsJoinALevelled1200) {
  // Declared before the Sim, so it is destroyed after it and the era holds for the Sim's whole
  // life.
  ScopedEra era(Era::medieval);
  ScenarioBuilder builder(realMedievalAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "", "medieval1200", 1200);
  const std::vector<int> pool = sim->season().seasonPool();
  ASSERT_GE(pool.size(), 3u);
  for (const int c : pool) EXPECT_NE(sim->atlas().countries[static_cast<std::size_t>(c)].gov, "tribal");
  // The size check above keeps pool.begin() + 3 within the vector.
  const std::vector<int> joiners(pool.begin(), pool.begin() + 3);

  prepareRound(*sim, joiners);
  for (const int c : joiners) expectLevelled(*sim, c, 3'000'000, 3e4, 4e4);
  EXPECT_EQ(soak::problems(sim->state), "");
  expectReadsBack(*sim);

  playRound(*sim, 90);
  if (HasFatalFailure()) return;
  expectReadsBack(*sim);
  recordPlayers(*sim, joiners);
}

TEST(SeasonRoundRealWorld, JoiningInTheMiddleOfABattle) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "", "world2026", 2026);
  GameState& s = sim->state;
  const int arm = *sim->atlas().indexOf("ARM");
  const int aze = *sim->atlas().indexOf("AZE");
  s.settings.online = true;
  s.humans = {arm};
  s.players = {arm};
  sim->tick();
  ASSERT_TRUE(sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces)).ok);
  // Armenia's armies stand with Azerbaijan's (set here), so a battle starts on the next day.
  Army* defender = nullptr;
  // There is no break, so the last matching army is the one used. It must be on land and have
  // units, or there would be nobody to fight at the front.
  for (Army& a : s.armies)
    if (a.owner == aze && a.seaTarget < 0 && !a.units.empty()) defender = &a;
  ASSERT_NE(defender, nullptr);
  // The province is copied out, so the later steps do not depend on the pointer into the army
  // list.
  const int front = defender->province;
  for (Army& a : s.armies) {
    if (a.owner != arm || a.seaTarget >= 0) continue;
    a.province = front;
    // A leftover path could march the army away from the front before the battle starts.
    a.path.clear();
  }
  // The armies were moved by hand, so the index is rebuilt before the next tick reads it.
  sim->index.rebuild();
  // Allows up to three days and stops on the first with a battle, so that join meets one still
  // running.
  for (int i = 0; i < 3 && s.battles.empty(); ++i) sim->tick();
  ASSERT_FALSE(s.battles.empty());
  // With an empty list the loop after join would check nothing.
  ASSERT_FALSE(s.foughtArmies.empty());

  sim->season().join(arm);
  // Whatever join does to the country's armies, no id of a vanished one may stay in this list.
  for (const std::int64_t id : s.foughtArmies)
    EXPECT_TRUE(std::any_of(s.armies.begin(), s.armies.end(), [id](const Army& a) { return a.id == id; }))
        << id;
  EXPECT_EQ(soak::problems(s), "");
  expectReadsBack(*sim);
  playRound(*sim, 10);
  if (HasFatalFailure()) return;
  expectReadsBack(*sim);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

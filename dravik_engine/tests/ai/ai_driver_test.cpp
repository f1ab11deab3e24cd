// The computer opponents' daily driver: which countries plan and move when, the
// threat they feel, and what the ministers and the vice president write down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// The names declared here stay visible in dravik because the namespace is inline, and the tests
// use the engine's own dravik names without qualification.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;

// GoogleTest builds a new fixture for each test, so no war, plan day or log line carries over from
// one test to the next. Within a test the world is kept: passes run on successive days build on
// what earlier ones stored.
class AiDriver : public ::testing::Test {
 protected:
  // Returns a reference into the live state, so tests use it both to set up a country and to read
  // what the AI wrote back.
  CountryState& nation(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  AiSystem& ai() { return sim.ai(); }
  // Sets the clock by hand and runs only the computer opponents' pass, not the whole tick. Days
  // can therefore be skipped, and the figures a test sets up are not first changed by the rest of
  // the simulation.
  void runDay(std::int64_t day) {
    sim.state.day = day;
    ai().daily();
  }
  // Counts exact matches over the whole log whatever their day, so a result of 1 after several
  // passes shows that the line was not repeated.
  std::size_t logged(int c, const std::string& text) {
    const std::vector<MinisterLogEntry>& log = nation(c).ministerLog;
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const MinisterLogEntry& e) { return e.text == text; }));
  }
  // A surplus with low approval: every balancing pass writes the same line.
  void givePopularSurplus(int c) {
    // A daily balance of 100 is 36,500 a year, or 36.5 % of this GDP, which is well into surplus.
    nation(c).gdp = 100000;
    nation(c).treasury = 50000;
    nation(c).lastDayBalance = 100;
    nation(c).approval = 50;
  }

  Sim sim{fixtureState(), nullptr};
};

// The one test here that goes through the full tick; it shows that the daily pass is hooked into
// it.
TEST_F(AiDriver, RunsInsideTheTickAndPlansEveryComputerCountryOnTheFirstDay) {
  sim.tick();
  // Read after the tick, because the expected plan days count from the day the clock shows then.
  const std::int64_t d = sim.state.day;
  for (int c = 0; c < country::count; ++c) {
    SCOPED_TRACE(c);
    if (c == sim.state.player) {
      EXPECT_EQ(nation(c).aiPlan, 0);
      EXPECT_EQ(nation(c).aiArmy, 0);
    } else {
      // The remainder staggers the countries over cadences of 7 to 11 days, so they do not all
      // plan on the same days after the first one.
      EXPECT_EQ(nation(c).aiPlan, d + 7 + c % 5);
      EXPECT_EQ(nation(c).aiArmy, 10);  // the first tenth day
    }
  }
}

// The cadence is 7 plus the country's number modulo 5: 8 days for Baltora, 9 for Kestria, 10 for
// Sundar and 11 for Mirel. Baltora, planned on day 0, is next due on 0 + 8 = 8, then on 16 and 24.
TEST_F(AiDriver, EachComputerCountryPlansOnItsOwnCadence) {
  struct Case {
    int country;
    std::vector<std::int64_t> planDays;  // within days 0..25
  };
  const Case cases[] = {
      {country::baltora, {0, 8, 16, 24}},
      {country::kestria, {0, 9, 18}},
      {country::sundar, {0, 10, 20}},
      {country::mirel, {0, 11, 22}},
  };
  std::vector<std::vector<std::int64_t>> seen(country::count);
  // Each day is visited in turn, since a skipped day would delay a plan and shift all the later
  // ones of that country.
  for (std::int64_t d = 0; d <= 25; ++d) {
    std::vector<std::int64_t> before;
    for (int c = 0; c < country::count; ++c) before.push_back(nation(c).aiPlan);
    runDay(d);
    for (int c = 0; c < country::count; ++c) {
      // A planning pass shows only in the stored next plan day. It moves that day forward, so a
      // changed value means the country planned on day d.
      if (nation(c).aiPlan != before[static_cast<std::size_t>(c)])
        seen[static_cast<std::size_t>(c)].push_back(d);
    }
  }
  for (const Case& k : cases) EXPECT_EQ(seen[static_cast<std::size_t>(k.country)], k.planDays) << k.country;
  EXPECT_TRUE(seen[country::arvand].empty()) << "the player's country is never planned for";
}

// aiArmy holds the next army day, the first multiple of the step after today: 2 at war, 10 in
// peace. From day 4 that gives 6 for the two warring countries and 10 for Sundar.
TEST_F(AiDriver, ArmiesMoveEveryTwoDaysAtWarAndEveryTenInPeace) {
  startWar(sim.state, country::baltora, country::kestria);
  runDay(4);
  EXPECT_EQ(nation(country::baltora).aiArmy, 6);
  EXPECT_EQ(nation(country::kestria).aiArmy, 6);
  EXPECT_EQ(nation(country::sundar).aiArmy, 10);
  // The war ends before the next army day: the cadence was set from the war state of day 4.
  sim.state.wars.back().active = false;
  // Day 5 is before the stored day 6, so nothing is recalculated although the war is over. Peace
  // takes effect at the next army day, where 6 leads to 10.
  runDay(5);
  EXPECT_EQ(nation(country::baltora).aiArmy, 6);
  runDay(6);
  EXPECT_EQ(nation(country::baltora).aiArmy, 10);
  runDay(10);
  EXPECT_EQ(nation(country::baltora).aiArmy, 20);
  // A pass off the grid returns to it: an odd war day to the next even one, so strikes come.
  startWar(sim.state, country::baltora, country::kestria);
  // Day 21 is past the stored day 20, so the army pass runs late. At war it books 22, the next
  // even day, and not 21 + 2 = 23.
  runDay(21);
  EXPECT_EQ(nation(country::baltora).aiArmy, 22);
}

// Online, the humans and players lists decide who is left alone, and an away player still counts
// as a player. Kestria is in neither and gets its usual 2 + 9 = 11.
TEST_F(AiDriver, OnlinePresentAndAwayPlayersAreNotPlannedFor) {
  GameState& s = sim.state;
  s.settings.online = true;
  s.humans = {country::arvand};
  s.players = {country::arvand, country::baltora};
  s.awayCountries = {country::baltora};
  runDay(2);
  EXPECT_EQ(nation(country::arvand).aiPlan, 0);
  EXPECT_EQ(nation(country::baltora).aiPlan, 0);
  EXPECT_EQ(nation(country::kestria).aiPlan, 2 + 7 + country::kestria % 5);
  // A human country that returns to the computer resumes from its old day.
  s.humans.clear();
  s.players.clear();
  s.awayCountries.clear();
  // A day far ahead tells resuming from planning anew: on day 3 Baltora is not due and must keep
  // 40. Arvand still holds 0, so it is overdue and is planned at once for 3 + 7 = 10. The game is
  // still online, so being the single player's country does not shield it.
  nation(country::baltora).aiPlan = 40;
  runDay(3);
  EXPECT_EQ(nation(country::arvand).aiPlan, 3 + 7);
  EXPECT_EQ(nation(country::baltora).aiPlan, 40);
}

// A living computer country with both days at 0 would be due on day 1, so the zeros that remain
// show that it was passed over.
TEST_F(AiDriver, DeadCountriesAreSkipped) {
  nation(country::kestria).alive = false;
  runDay(1);
  EXPECT_EQ(nation(country::kestria).aiPlan, 0);
  EXPECT_EQ(nation(country::kestria).aiArmy, 0);
}

TEST_F(AiDriver, ThreatWeighsHostileAndWarringNeighboursAndFarEnemies) {
  // Nobody has forces, so every country weighs (0 + 1) / (0 + 1) = 1 against Arvand.
  struct Case {
    const char* name;
    double relationKestria;
    bool warKestria;
    int farWars;  // wars with Mirel, an island far from Arvand
    double threat;
  };
  const Case cases[] = {
      {"friendly neighbours and no wars", 0, false, 0, 0},
      {"a hostile neighbour", -50, false, 0, 0.5},
      {"a neighbour at war, friendly or not", 80, true, 0, 1.5},
      {"an enemy beyond the borders", 0, false, 1, 0.5},
      {"an enemy beyond the borders, once per war", 0, false, 2, 1.0},
      {"everything at once is clamped", -100, true, 4, 3.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new world for each case, because wars add up and those of an earlier row would raise the
    // threat of the next.
    Sim world{fixtureState(), nullptr};
    GameState& s = world.state;
    s.setRelation(country::arvand, country::kestria, k.relationKestria);
    if (k.warKestria) startWar(s, country::arvand, country::kestria);
    // Mirel is named first here while Arvand is named first in the war above, so a war counts from
    // either position.
    for (int i = 0; i < k.farWars; ++i) startWar(s, country::mirel, country::arvand);
    EXPECT_NEAR(world.ai().computeThreat(country::arvand), k.threat, 1e-9);
  }
}

// Here the strength ratio, not the number of wars, drives the threat past its limit. Mirel, which
// has no part in the war, feels nothing of Baltora's 5000 tanks.
TEST_F(AiDriver, ThreatNeverExceedsThree) {
  GameState& s = sim.state;
  nation(country::baltora).addDepot(UnitType::tankGen4, 5000);
  startWar(s, country::baltora, country::arvand);
  // The depot and the war were written straight into the state, so the index is brought up to date
  // before the threat is read.
  sim.index.rebuild();
  EXPECT_DOUBLE_EQ(ai().computeThreat(country::arvand), 3.0);
  EXPECT_DOUBLE_EQ(ai().computeThreat(country::mirel), 0.0);
}

// A step is due when a multiple of `every` lies within the last `cadence` days, today included,
// which is day % every < cadence. With a cadence of 7, day 36 covers 30 to 36 and is due, while
// day 37 covers 31 to 37 and is not. A country that passes only once per cadence thus meets each
// multiple exactly once.
TEST(AiDue, AStepOfEveryNthDayFallsInTheDaysSinceThePreviousPass) {
  struct Case {
    std::int64_t day, every, cadence;
    bool due;
  };
  const Case cases[] = {
      {30, 30, 1, true},  {31, 30, 1, false}, {0, 30, 7, true},   {37, 30, 7, false},
      {36, 30, 7, true},  {29, 30, 7, false}, {38, 30, 7, false}, {44, 30, 11, false},
      {40, 30, 11, true}, {13, 6, 2, true},   {11, 6, 2, false},  {7, 1, 1, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(aiDue(k.day, k.every, k.cadence), k.due)
        << k.day << " every " << k.every << " cadence " << k.cadence;
  }
}

TEST_F(AiDriver, MinistersWorkForTheSinglePlayerEveryThirdDay) {
  const int me = sim.state.player;
  givePopularSurplus(me);
  // Only research is delegated, so the surplus brings no budget line and the log holds a single
  // entry.
  nation(me).delegated = {"research"};
  struct Case {
    std::int64_t day;
    bool works;
  };
  for (const Case& k : {Case{4, false}, Case{5, false}, Case{6, true}}) {
    runDay(k.day);
    EXPECT_EQ(!nation(me).research.empty(), k.works) << k.day;
  }
  ASSERT_EQ(nation(me).ministerLog.size(), 1u);
  EXPECT_EQ(nation(me).ministerLog[0].day, 6);
  EXPECT_EQ(nation(me).ministerLog[0].text, "وزير البحث شغّل 1 خانة بحث");
  // The ministers write a line again however recently they wrote it.
  nation(me).research.clear();
  runDay(9);
  ASSERT_EQ(nation(me).ministerLog.size(), 2u);
  EXPECT_EQ(nation(me).ministerLog[1].text, nation(me).ministerLog[0].text);
  // Without delegated areas nothing is done.
  nation(me).delegated.clear();
  nation(me).research.clear();
  // Day 12 is again a third day, so the idle ministers are explained by the empty delegation and
  // not by the date.
  runDay(12);
  EXPECT_TRUE(nation(me).research.empty());
}

TEST_F(AiDriver, TheMinistersLogKeepsItsNewestThirtyLines) {
  const int me = sim.state.player;
  for (int i = 0; i < 30; ++i) nation(me).ministerLog.push_back({i, "قديم " + std::to_string(i)});
  nation(me).delegated = {"research"};
  runDay(3);
  const std::vector<MinisterLogEntry>& log = nation(me).ministerLog;
  ASSERT_EQ(log.size(), AiSystem::kLogLimit);
  EXPECT_EQ(log.front().text, "قديم 1");
  EXPECT_EQ(log.back().day, 3);
}

TEST_F(AiDriver, TheVicePresidentRunsOnlyForAnAwayPlayerWhoBoughtOne) {
  GameState& s = sim.state;
  const std::string balanced = "نائب الرئيس: رفع الدعم والصحة ليرضى الشعب";
  const std::string research = "نائب الرئيس: شغّل 1 خانة بحث";
  // Both countries get the same finances, so online the only difference that matters between them
  // is who bought a vice president.
  for (int c : {country::baltora, country::kestria}) givePopularSurplus(c);
  // Offline there is nobody away; Baltora is simply a computer country not due to plan.
  nation(country::baltora).vicePresident = true;
  // A plan day far ahead keeps the ordinary planner from running for Baltora on day 2.
  nation(country::baltora).aiPlan = 100;
  runDay(2);
  EXPECT_TRUE(nation(country::baltora).ministerLog.empty());

  s.settings.online = true;
  s.players = {country::baltora, country::kestria};
  s.awayCountries = {country::baltora, country::kestria};
  runDay(4);
  EXPECT_EQ(logged(country::baltora, balanced), 1u);
  EXPECT_EQ(logged(country::baltora, research), 1u);
  EXPECT_TRUE(nation(country::kestria).ministerLog.empty()) << "no vice president bought";
  // Odd days only defend; the same line is not written while it is among the four newest.
  runDay(5);
  // Day 8 is even, so the vice president does his full work again and the surplus still calls for
  // the same welfare line; the count stays at 1 because that line is still among the newest.
  runDay(8);
  EXPECT_EQ(logged(country::baltora, balanced), 1u);
}

// Sundar dislikes one side as much as a relation allows and likes the other as much. The two calls
// differ in personality and in the last argument, and they reach the two ends of the range, so an
// answer is never certain either way.
TEST_F(AiDriver, ChanceOfAnsweringACallStaysBetweenFiveAndNinetyFivePercent) {
  GameState& s = sim.state;
  War& war = startWar(s, country::baltora, country::kestria);
  war.justified = false;
  nation(country::sundar).personality = AiPersonality::isolationist;
  s.setRelation(country::sundar, country::baltora, -100);
  s.setRelation(country::sundar, country::kestria, 100);
  EXPECT_DOUBLE_EQ(ai().honorChance(country::sundar, s.wars.back(), false), 0.05);
  nation(country::sundar).personality = AiPersonality::loyal;
  s.setRelation(country::sundar, country::baltora, -100);
  s.setRelation(country::sundar, country::kestria, 100);
  EXPECT_DOUBLE_EQ(ai().honorChance(country::sundar, s.wars.back(), true), 0.95);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// One game day: which rows of the day run on which day and in which world, and
// what the tick's own steps do to the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/daily_tick.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
// Checks the daily tick at three levels. The condition tests set a day, era or mode on a state and
// ask tickConditionHolds which rows of kTickOrder would run, without ticking. The balance test
// runs single rows through runRow, and the others call Sim::tick and look at the state afterwards.
// Two runs at the end compare whole worlds as saved JSON, to show that a tick depends on nothing
// but the state.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;

// Builds the "System.call" form in which the tests name a row, such as "EconomySystem.weekly".
std::string callOf(std::size_t row) {
  return std::string(kTickOrder[row].system) + "." + std::string(kTickOrder[row].call);
}

// The rows after the day's advance that run on the world's current day, by call.
std::vector<std::string> callsOn(const GameState& state) {
  std::vector<std::string> calls;
  // Calls stay in table order and a call listed on two rows can appear twice, so both order and
  // count can be tested on the result.
  for (std::size_t i = 2; i < std::size(kTickOrder); ++i)
    if (tickConditionHolds(kTickOrder[i].when, state)) calls.push_back(callOf(i));
  return calls;
}

// Gives the first occurrence, or -1 when the call is absent. Since -1 is below every real
// position, an order check means something only if the call expected to come first is known to be
// present.
int position(const std::vector<std::string>& calls, const std::string& call) {
  auto it = std::find(calls.begin(), calls.end(), call);
  return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

// Runs the first row of that name without asking its condition, so a row can be tested on any day.
// FAIL needs a function returning void, and it ends this helper, not the test that called it.
void runRow(Sim& sim, TickRun& run, std::string_view call) {
  for (const TickCall& row : tickCalls())
    if (std::string(row.system) + "." + std::string(row.call) == call) return row.run(sim, run);
  FAIL() << call;
}

// One string for the whole state, so a single comparison covers everything toJson writes.
std::string saved(const GameState& state) {
  return writeJson(state.toJson());
}

TEST(DailyTick, CalendarConditionsFollowTheNewDay) {
  struct Case {
    const char* scenario;
    std::int64_t day;
    bool third, weekly, monthly, yearly;
  };
  // Day 0 is 1 January, so day 31 is 1 February and day 59 (31 + 28) is 1 March. Multiples count
  // from day 0 and not from the month: 21 is divisible by both 3 and 7, while 365 is divisible by
  // neither. The leap year 1200 reaches its new year one day later, at 366.
  const Case cases[] = {
      {"world2026", 1, false, false, false, false},
      {"world2026", 3, true, false, false, false},
      {"world2026", 7, false, true, false, false},
      {"world2026", 21, true, true, false, false},
      {"world2026", 30, true, false, false, false},  // 31 January
      {"world2026", 31, false, false, true, false},  // 1 February
      {"world2026", 59, false, false, true, false},  // 1 March: February 2026 has 28 days
      {"world2026", 364, false, true, false, false},
      {"world2026", 365, false, false, true, true},       // 1 January 2027
      {"medieval1200", 365, false, false, false, false},  // 31 December: 1200 is a leap year
      {"medieval1200", 366, true, false, true, true},
  };
  ScopedEra keep(currentEra());
  for (const Case& k : cases) {
    GameState state = fixtureState(k.scenario);
    state.day = k.day;
    const std::string what = std::string(k.scenario) + " day " + std::to_string(k.day);
    EXPECT_EQ(tickConditionHolds(TickCondition::everyThirdDay, state), k.third) << what;
    EXPECT_EQ(tickConditionHolds(TickCondition::weekly, state), k.weekly) << what;
    EXPECT_EQ(tickConditionHolds(TickCondition::monthly, state), k.monthly) << what;
    // This condition has no column of its own because it must be the exact opposite of the monthly
    // one.
    EXPECT_EQ(tickConditionHolds(TickCondition::notMonthly, state), !k.monthly) << what;
    EXPECT_EQ(tickConditionHolds(TickCondition::yearly, state), k.yearly) << what;
  }
}

TEST(DailyTick, EraAndModeConditionsReadTheWorldNotTheThread) {
  struct Case {
    TickCondition when;
    bool modernOffline, modernOnline, medievalOffline, medievalOnline;
  };
  const Case cases[] = {
      {TickCondition::always, true, true, true, true},
      {TickCondition::offlineOnly, true, false, true, false},
      {TickCondition::onlineOnly, false, true, false, true},
      {TickCondition::modernOnly, true, true, false, false},
      {TickCondition::medievalOnly, false, false, true, true},
      {TickCondition::onlineModernOnly, false, true, false, false},
  };
  ScopedEra keep(currentEra());
  GameState modern = fixtureState("world2026");
  GameState medieval = fixtureState("medieval1200");
  setCurrentEra(Era::modern);  // the thread's era must not matter
  for (const Case& k : cases) {
    // Writes the mode into the world it is given and leaves it there. The last calls pass true, so
    // both worlds are online when the two month checks after the loop run.
    const auto holds = [&](GameState& s, bool online) {
      s.settings.online = online;
      return tickConditionHolds(k.when, s);
    };
    EXPECT_EQ(holds(modern, false), k.modernOffline) << static_cast<int>(k.when);
    EXPECT_EQ(holds(modern, true), k.modernOnline) << static_cast<int>(k.when);
    EXPECT_EQ(holds(medieval, false), k.medievalOffline) << static_cast<int>(k.when);
    EXPECT_EQ(holds(medieval, true), k.medievalOnline) << static_cast<int>(k.when);
  }
  medieval.day = 31;  // 1 February 1200
  // Both worlds stand on 1 February, so the era alone separates the two answers.
  EXPECT_FALSE(tickConditionHolds(TickCondition::monthlyModernOnly, medieval));
  modern.day = 31;
  EXPECT_TRUE(tickConditionHolds(TickCondition::monthlyModernOnly, modern));
}

TEST(DailyTick, WhatRunsOnNotableDays) {
  // Nothing is ticked here: the day is set by hand and the conditions are read against it.
  GameState state = fixtureState();
  const std::string supply = "MilitarySystem.updateSupply", economyWeek = "EconomySystem.weekly",
                    diplomacyWeek = "DiplomacySystem.weekly", economyMonth = "EconomySystem.monthly",
                    scoreMonth = "ScoreSystem.monthly", yearly = "ScoreSystem.yearly";
  struct Case {
    std::int64_t day;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {3, {supply}, {economyWeek, diplomacyWeek, economyMonth, yearly}},
      {7, {economyWeek, diplomacyWeek}, {supply, economyMonth}},
      {21, {supply, economyWeek, diplomacyWeek}, {economyMonth}},
      {31, {economyMonth, "CrisisSystem.monthly", "PoliticsSystem.monthly", scoreMonth}, {yearly, supply}},
      {365, {economyMonth, scoreMonth, yearly}, {}},
  };
  for (const Case& k : cases) {
    state.day = k.day;
    const std::vector<std::string> calls = callsOn(state);
    for (const std::string& call : k.present) EXPECT_GE(position(calls, call), 0) << k.day << " " << call;
    for (const std::string& call : k.absent) EXPECT_LT(position(calls, call), 0) << k.day << " " << call;
  }

  // On the first of a month every country is recomputed, and only then; the
  // yearly score comes after all of the month's steps.
  state.day = 365;
  std::vector<std::string> calls = callsOn(state);
  ASSERT_EQ(std::count(calls.begin(), calls.end(), "Sim.recomputeModifiers"), 1);
  // Two rows call Sim.recomputeModifiers, so the name can't tell them apart and the row is looked
  // up by its step.
  const auto everyCountry = std::find_if(std::begin(kTickOrder), std::end(kTickOrder),
                                         [](const TickStep& s) { return s.step == "8.5"; });
  // Has to stop the test, since the next line reads through the iterator.
  ASSERT_NE(everyCountry, std::end(kTickOrder));
  EXPECT_EQ(everyCountry->when, TickCondition::monthly);
  state.day = 366;
  calls = callsOn(state);
  // The count is one on both days, but for different rows: day 365 is 1 January, when the monthly
  // row runs, and day 366 is the day after.
  ASSERT_EQ(std::count(calls.begin(), calls.end(), "Sim.recomputeModifiers"), 1)
      << "the other row, for the expired";
  state.day = 365;
  calls = callsOn(state);
  EXPECT_GT(position(calls, yearly), position(calls, "Sim.recomputeModifiers"));
  EXPECT_GT(position(calls, yearly), position(calls, scoreMonth));
  // Exactly one apart: on this day no other call may run between the yearly score and the check of
  // the outcome.
  EXPECT_EQ(position(calls, yearly) + 1, position(calls, "ScoreSystem.checkOutcome"));
}

TEST(DailyTick, AFinishedOfflineGameStandsStillAndAnOnlineRoundGoesOn) {
  Sim offline(fixtureState(), nullptr);
  offline.state.outcome.status = "victory";
  const std::string before = saved(offline.state);
  offline.tick();
  // Comparing the whole saved state also catches a step that changed something while leaving the
  // day alone.
  EXPECT_EQ(saved(offline.state), before);
  EXPECT_EQ(offline.state.day, 0);

  Sim online(fixtureState(), nullptr);
  online.state.outcome.status = "victory";
  online.state.settings.online = true;
  online.tick();
  EXPECT_EQ(online.state.day, 1);
}

TEST(DailyTick, AdvancesTheDayAndRebuildsTheIndex) {
  Sim sim(fixtureState(), nullptr);
  // The occupier is written straight into the state and the index is not told. The province can be
  // listed under its new controller only if the tick rebuilds the index.
  sim.state.provinces[fixture::province::arvCape].occupier = c::baltora;
  sim.tick();
  EXPECT_EQ(sim.state.day, 1);
  const std::vector<int>& controlled = sim.index.controlled(c::baltora);
  EXPECT_NE(std::find(controlled.begin(), controlled.end(), fixture::province::arvCape), controlled.end());
}

TEST(DailyTick, TheFirstOfAMonthRecomputesEveryCountryDeadOrAlive) {
  Sim sim(fixtureState(), nullptr);
  sim.state.countries[c::mirel].alive = false;
  const auto stale = [&] {
    // A marker that recomputing does not produce. It survives while a country's modifiers are left
    // alone and vanishes once they are built anew, so counting markers counts the countries not
    // recomputed.
    for (CountryState& k : sim.state.countries) k.modifiers["stale"] = 1;
  };
  const auto staleCount = [&] {
    return std::count_if(sim.state.countries.begin(), sim.state.countries.end(),
                         [](const CountryState& k) { return k.mod("stale") == 1; });
  };
  // Two days before the month turns, so that the first tick is an ordinary day and shows the
  // marker surviving.
  sim.state.day = 29;
  stale();
  sim.tick();  // day 30, 31 January: nothing expired, nothing recomputed
  EXPECT_EQ(staleCount(), c::count);
  sim.tick();  // day 31, 1 February
  EXPECT_EQ(sim.state.day, 31);
  EXPECT_EQ(staleCount(), 0);
  // The dead country must get its real modifiers back, not merely lose the marker.
  EXPECT_DOUBLE_EQ(sim.state.countries[c::mirel].mod("conscription"), 0.025);
}

TEST(DailyTick, ATemporaryModifierLastsThroughItsLastDay) {
  Sim sim(fixtureState(), nullptr);
  sim.state.day = 38;
  CountryState& holder = sim.state.countries[c::kestria];
  holder.tempModifiers = {{"stability", 4, 40, "احتفال"}};
  // Adding to tempModifiers does not change what mod() reads, so the sum is rebuilt once by hand
  // before the first tick.
  sim.recomputeModifiers(holder);
  // Marks a country with no temporary modifier, to show later that only the holder was recomputed.
  sim.state.countries[c::sundar].modifiers["stale"] = 1;

  sim.tick();  // day 39
  sim.tick();  // day 40, its last day
  EXPECT_DOUBLE_EQ(holder.mod("stability"), 4);
  ASSERT_EQ(holder.tempModifiers.size(), 1u);

  sim.tick();  // day 41: dropped and the holder recomputed
  EXPECT_TRUE(holder.tempModifiers.empty());
  EXPECT_EQ(holder.mod("stability"), 0);
  EXPECT_EQ(sim.state.countries[c::sundar].mod("stale"), 1) << "a country with nothing expired is left alone";
}

TEST(DailyTick, OnlineDayBalanceIsTheTreasurysChangeNetOfNewBorrowing) {
  struct Case {
    const char* what;
    double treasuryChange;
    double debtChange;
    double balance;
  };
  // Only a rise in debt is taken off. Borrowing 100 and spending 30 gives 70 - 100 = -30, but
  // repaying 100 stays at -100, because the fall in debt is not added back.
  const Case cases[] = {
      {"borrowed 100 and spent nothing", 100, 100, 0},
      {"repaid 100 of debt", -100, -100, -100},
      {"earned 50", 50, 0, 50},
      {"borrowed 100 and spent 30", 70, 100, -30},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    GameState& s = sim.state;
    s.settings.online = true;
    // The two lists are separate and being in either is enough. Each holds a different country
    // here so that both ways are tested.
    s.players = {c::baltora};
    s.humans = {c::kestria};
    s.countries[c::mirel].alive = false;
    for (CountryState& country : s.countries) {
      country.treasury = 1000;
      country.debt = 500;
      // An arbitrary value that none of the cases produces, so finding it afterwards proves the
      // balance was not written.
      country.lastDayBalance = 123;
    }
    // A dead country on the players' list, to show that being listed is not enough.
    s.players.push_back(c::mirel);

    TickRun run;
    // Has to run before any money moves, since the balance is measured from what the treasury and
    // debt were at this point. The same TickRun then goes to the closing row, as within one tick.
    runRow(sim, run, "Sim.rememberMoney");
    // All countries get the same change, so an untouched balance can only mean that the country
    // was skipped.
    for (CountryState& country : s.countries) {
      country.treasury += k.treasuryChange;
      country.debt += k.debtChange;
    }
    runRow(sim, run, "Sim.writeDayBalances");
    EXPECT_DOUBLE_EQ(s.countries[c::baltora].lastDayBalance, k.balance) << k.what << ": away player";
    EXPECT_DOUBLE_EQ(s.countries[c::kestria].lastDayBalance, k.balance) << k.what << ": player at the table";
    EXPECT_EQ(s.countries[c::arvand].lastDayBalance, 123) << k.what << ": computer country";
    EXPECT_EQ(s.countries[c::mirel].lastDayBalance, 123) << k.what << ": dead player";
  }
}

// Offline every balance stays the one public finance wrote (trade plus the
// finance lines of the ledger); online a player's balance becomes the day's
// change of treasury, where repaid debt does not count as spent.
TEST(DailyTick, OnlyOnlineTicksRewriteThePlayersBalances) {
  // Adds up the seven finance lines of the ledger itself, taking a missing line as 0, to have a
  // figure independent of lastDayBalance.
  const auto financeBalance = [](const CountryState& country) {
    double sum = 0;
    for (const char* key : {"exports", "imports", "taxes", "other", "spending", "upkeep", "interest"})
      sum += country.ledger.valueOr(key, 0);
    return sum;
  };
  for (bool online : {false, true}) {
    Sim sim(fixtureState(), nullptr);
    sim.state.settings.online = online;
    sim.state.humans = {c::arvand};
    for (CountryState& country : sim.state.countries) {
      country.gdp = 365'000;
      country.debt = 1000;  // a surplus repays some of it
    }
    // Read before the tick, because afterwards the state no longer holds the opening amount.
    const double treasury = sim.state.countries[c::arvand].treasury;
    sim.tick();
    const CountryState& human = sim.state.countries[c::arvand];
    // Makes sure debt really was repaid. Without a repayment the test would say nothing about how
    // one is treated.
    ASSERT_LT(human.debt, 1000) << online;
    EXPECT_DOUBLE_EQ(human.lastDayBalance, online ? human.treasury - treasury : financeBalance(human))
        << online;
    // The two ways of working out the balance must differ here, or the check above would pass
    // whichever one had been used.
    EXPECT_NE(human.treasury - treasury, financeBalance(human)) << online;
    // A computer country keeps the public finance balance in both modes.
    const CountryState& computer = sim.state.countries[c::baltora];
    EXPECT_DOUBLE_EQ(computer.lastDayBalance, financeBalance(computer)) << online;
  }
}

TEST(DailyTick, StrikeReportsStayFourDays) {
  Sim sim(fixtureState(), nullptr);
  for (int day : {9, 10, 11}) {
    StrikeReport report;
    report.day = day;
    report.text = std::to_string(day);
    sim.state.strikeReports.push_back(report);
  }
  const auto days = [&] {
    std::vector<int> out;
    for (const StrikeReport& r : sim.state.strikeReports) out.push_back(r.day);
    return out;
  };
  // A report stays while it is at most four days old. On day 14 the one from day 10 is kept (14 -
  // 10 = 4) and the one from day 9 is dropped (14 - 9 = 5). A day later the one from day 10 goes
  // as well.
  sim.state.day = 13;
  sim.tick();  // day 14
  EXPECT_EQ(days(), (std::vector<int>{10, 11}));
  sim.tick();  // day 15
  EXPECT_EQ(days(), (std::vector<int>{11}));
}

TEST(DailyTick, AMedievalWorldTicksThroughItsOwnCalendar) {
  ScopedEra keep(currentEra());
  Sim sim(fixtureState("medieval1200"), nullptr);
  // The year 1200 has 366 days, numbered 0 to 365, so this is its last one and a single tick must
  // turn the year.
  sim.state.day = 365;
  sim.tick();  // 1 January 1201
  EXPECT_EQ(sim.state.day, 366);
  EXPECT_EQ(sim.state.year(), 1201);
}

#ifndef NDEBUG
TEST(DailyTickDeathTest, TickingUnderTheOtherErasCataloguesIsCaught) {
  // In this style the child process runs the test binary again from the start instead of carrying
  // on from a bare fork, which is the dependable choice when other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScopedEra keep(currentEra());
  Sim sim(fixtureState("world2026"), nullptr);
  // Switched after the Sim was built, so the world and the thread now disagree about the era. The
  // tick has to stop with a message that contains "era".
  setCurrentEra(Era::medieval);
  EXPECT_DEATH(sim.tick(), "era");
}
#endif

// ---- determinism -----------------------------------------------------------------------------

GameState busyWorld() {
  GameState state = fixtureState("world2026", 7);
  // With something in each container, the comparisons below can't pass merely because a list was
  // empty.
  fillEveryContainer(state);
  state.day = 0;
  // Two modifiers on the same key with different ends. The first runs out in the first 30 ticks,
  // the second only after the reload at day 30, so expiry is tested on both sides of it.
  state.countries[c::baltora].tempModifiers = {{"approval", -5, 12, "حداد"}, {"approval", 2, 45, "نصر"}};
  // These reports age out on days 5, 7 and 10, so the clean-up also happens during the runs.
  for (int day : {0, 2, 5}) {
    StrikeReport report;
    report.day = day;
    state.strikeReports.push_back(report);
  }
  return state;
}

TEST(DailyTick, SameWorldSameDaysSameJson) {
  Sim first(busyWorld(), nullptr);
  Sim second(busyWorld(), nullptr);
  // Sixty days from 1 January pass the first of February (day 31) and of March (day 59), so the
  // monthly rows run twice.
  for (int i = 0; i < 60; ++i) {
    first.tick();
    second.tick();
  }
  EXPECT_EQ(first.state.day, 60);
  EXPECT_EQ(saved(first.state), saved(second.state));
}

TEST(DailyTick, ASavedAndReloadedWorldGoesOnExactlyAsTheOriginal) {
  Sim original(busyWorld(), nullptr);
  for (int i = 0; i < 30; ++i) original.tick();
  // The copy comes from the saved text and shares only the atlas with the original, so anything
  // the simulation needs but the JSON omits would show up as a difference later.
  Sim copy(GameState::fromJson(parseJson(saved(original.state)), original.state.atlas), nullptr);
  // Both month starts, days 31 and 59, fall after the reload, so the copy has to get through them
  // from loaded data.
  for (int i = 0; i < 30; ++i) {
    original.tick();
    copy.tick();
  }
  EXPECT_EQ(original.state.day, 60);
  EXPECT_EQ(saved(copy.state), saved(original.state));
  // Modifiers are compared directly as well, so they are covered whether or not the saved text
  // includes them.
  for (std::size_t i = 0; i < original.state.countries.size(); ++i)
    EXPECT_EQ(copy.state.countries[i].modifiers, original.state.countries[i].modifiers) << i;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

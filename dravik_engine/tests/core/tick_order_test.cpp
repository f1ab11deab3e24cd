// The order of one game day: which system runs where, and under which condition.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/daily_tick.h"
#include "engine/core/tick_order.h"

namespace dravik {
// Pins kTickOrder, the table whose rows each hold a step number, a system, a call and a condition.
// The helpers name rows as "System.call", pick them by step prefix, find their position and filter
// them by era and mode. The tests read the table and do not run a game day. The last test matches
// tickCalls() to the table row by row, which is what makes the order checked here the order of the
// tick itself.
inline namespace DRAVIK_UNITY_ID {

// The system has to be part of the name, because a call such as "daily" is shared by many systems.
std::string callOf(const TickStep& s) {
  return std::string(s.system) + "." + std::string(s.call);
}

// Compares text, not numbers, so the final dot matters for a whole step: "1." takes step 1 only,
// while "1" would also take 10, 11 and 12. The pointers lead into kTickOrder itself and keep its
// order.
std::vector<const TickStep*> rowsWithPrefix(std::string_view prefix) {
  std::vector<const TickStep*> rows;
  for (const TickStep& s : kTickOrder)
    if (s.step.substr(0, prefix.size()) == prefix) rows.push_back(&s);
  return rows;
}

// Position of the first row with the call, or -1.
int indexOf(std::string_view call) {
  // A call may stand in more than one row, and the first wins: for "Sim.recomputeModifiers" that
  // is the monthly row, not the notMonthly one after it.
  for (std::size_t i = 0; i < std::size(kTickOrder); ++i)
    if (callOf(kTickOrder[i]) == call) return static_cast<int>(i);
  return -1;
}

const TickStep& row(std::string_view call) {
  int i = indexOf(call);
  EXPECT_GE(i, 0) << call;
  // EXPECT_GE records the failure but lets the test run on, so an unknown call falls back to row 0
  // instead of indexing with -1.
  return kTickOrder[i < 0 ? 0 : i];
}

// The era and mode part of a condition; calendar conditions count as met.
bool runsIn(TickCondition c, bool medieval, bool online) {
  // monthlyModernOnly has a calendar and an era part, and only the era part decides here. A new
  // condition that depends on era or mode needs its own case: the default counts it as running
  // everywhere, and it would vanish from the differences the tests take.
  switch (c) {
    case TickCondition::offlineOnly:
      return !online;
    case TickCondition::modernOnly:
    case TickCondition::monthlyModernOnly:
      return !medieval;
    case TickCondition::medievalOnly:
      return medieval;
    case TickCondition::onlineOnly:
      return online;
    case TickCondition::onlineModernOnly:
      return online && !medieval;
    default:
      return true;
  }
}

std::set<std::string> callsIn(bool medieval, bool online) {
  // A set drops order and repeats, so a call with several rows counts once and is in as soon as
  // one of its rows runs.
  std::set<std::string> calls;
  for (const TickStep& s : kTickOrder)
    if (runsIn(s.when, medieval, online)) calls.insert(callOf(s));
  return calls;
}

TEST(TickOrder, DailySystemsRunInTheirFixedOrder) {
  // Position and place number agree up to WonderSystem, the 47th entry. DynastySystem shares its
  // place, so from there on the place is one less than the position: EventSystem is the 49th entry
  // at 6.48, and settle the 53rd at 6.52.
  const std::vector<std::string> expected = {
      "FacilitySystem.ensureCaps",
      "EconomySystem.dailyProduction",
      "UnionSystem.daily",
      "EconomySystem.dailyMarket",
      "EconomySystem.dailyFinance",
      "EconomySystem.dailyConstruction",
      "MilitarySystem.dailyProduction",
      "MilitarySystem.dailyUpkeep",
      "MilitarySystem.updateSupply",
      "MilitarySystem.dailyMovement",
      "DeploySystem.daily",
      "SupplySystem.daily",
      "CoalitionSystem.daily",
      "CombatSystem.dailyBattles",
      "CombatSystem.dailyOccupation",
      "SeasonSystem.dailyRebuild",
      "FleetCommand.daily",
      "DefenseCommand.daily",
      "NavalSystem.daily",
      "AirTransfer.daily",
      "StrikeSystem.dailyAirMissions",
      "OperationSystem.daily",
      "NuclearSystem.daily",
      "CrisisSystem.daily",
      "WarningSystem.daily",
      "BankSystem.daily",
      "DebtSystem.daily",
      "BazaarSystem.daily",
      "LandSystem.daily",
      "GeographySystem.daily",
      "AirspaceSystem.daily",
      "SeasonSystem.daily",
      "StrategicPoints.daily",
      "HonourSystem.daily",
      "WorldEventSystem.daily",
      "WarSystem.daily",
      "DiplomacySystem.daily",
      "TransferGuard.daily",
      "BondSystem.daily",
      "FuturesSystem.daily",
      "CourtSystem.daily",
      "BlocAffairs.daily",
      "BlocWeek.daily",
      "PoliticsSystem.daily",
      "IntelSystem.daily",
      "ResearchSystem.daily",
      "WonderSystem.daily",
      "DynastySystem.daily",
      "EventSystem.daily",
      "CouncilSystem.daily",
      "AllySupportSystem.daily",
      "AiSystem.daily",
      "EconomySystem.settle",
  };
  std::vector<std::string> daily;
  for (const TickStep* s : rowsWithPrefix("6.")) daily.push_back(callOf(*s));
  EXPECT_EQ(daily, expected);
}

TEST(TickOrder, DailyPlacesAreNumberedOneToFiftyTwo) {
  std::vector<std::string> places;
  for (const TickStep* s : rowsWithPrefix("6.")) places.emplace_back(s->step);
  ASSERT_EQ(places.size(), 53u);  // place 47 holds two systems, one per era
  // std::unique merges only neighbours. The two 6.47 rows stand together and become one, giving
  // 52, while a number repeated elsewhere would survive and fail the count.
  places.erase(std::unique(places.begin(), places.end()), places.end());
  ASSERT_EQ(places.size(), 52u);
  // Places count from 1 and the list from 0, so entry 0 must be "6.1" and entry 51 "6.52". A gap
  // or a swap shows at the first place that is off.
  for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], "6." + std::to_string(i + 1));

  auto at47 = rowsWithPrefix("6.47");
  ASSERT_EQ(at47.size(), 2u);
  EXPECT_EQ(callOf(*at47[0]), "WonderSystem.daily");
  EXPECT_EQ(at47[0]->when, TickCondition::modernOnly);
  EXPECT_EQ(callOf(*at47[1]), "DynastySystem.daily");
  // The two conditions exclude each other, so on a given day just one of the two systems at this
  // place runs.
  EXPECT_EQ(at47[1]->when, TickCondition::medievalOnly);
}

TEST(TickOrder, StepsOfTheDayComeInOrder) {
  std::vector<std::string> steps;
  for (const TickStep& s : kTickOrder) {
    // Takes the part before the dot, so "6.47" gives "6". A step without a dot is kept whole,
    // since find then returns npos.
    std::string major(s.step.substr(0, s.step.find('.')));
    // Adds a step only when it differs from the one before. A row of step 6 placed after step 7
    // would therefore add a second "6" and fail the comparison.
    if (steps.empty() || steps.back() != major) steps.push_back(major);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(std::size(kTickOrder), 70u);
  EXPECT_EQ(callOf(kTickOrder[0]), "Sim.stopUnlessPlaying");
  // The check that can stop the day stands ahead of advanceDay, so a stopped day does not move the
  // date.
  EXPECT_EQ(kTickOrder[0].when, TickCondition::offlineOnly);
  EXPECT_EQ(callOf(kTickOrder[1]), "Sim.advanceDay");  // every later step sees the new day
  EXPECT_EQ(callOf(kTickOrder[std::size(kTickOrder) - 1]), "Sim.dropOldStrikeReports");
}

TEST(TickOrder, NotableConditions) {
  struct Case {
    const char* call;
    TickCondition when;
  };
  const Case cases[] = {
      {"UnionSystem.daily", TickCondition::always},  // clears the unions itself offline
      {"MilitarySystem.updateSupply", TickCondition::everyThirdDay},
      {"SeasonSystem.dailyRebuild", TickCondition::always},
      {"SeasonSystem.daily", TickCondition::onlineOnly},
      {"StrategicPoints.daily", TickCondition::onlineOnly},
      {"HonourSystem.daily", TickCondition::onlineOnly},
      {"WorldEventSystem.daily", TickCondition::onlineModernOnly},
      {"BlocWeek.daily", TickCondition::always},
      {"DebtSystem.daily", TickCondition::always},
      {"BankSystem.daily", TickCondition::modernOnly},
      {"CouncilSystem.daily", TickCondition::modernOnly},
      {"EconomySystem.weekly", TickCondition::weekly},
      {"DiplomacySystem.weekly", TickCondition::weekly},
      {"CrisisSystem.monthly", TickCondition::monthlyModernOnly},
      {"ScoreSystem.yearly", TickCondition::yearly},
      {"ScoreSystem.checkOutcome", TickCondition::always},
      {"Sim.rememberMoney", TickCondition::onlineOnly},
      {"Sim.writeDayBalances", TickCondition::onlineOnly},
  };
  // Looks at the first row of each call, which is enough for calls with one row. The two
  // recomputeModifiers rows have their own test below.
  for (const Case& c : cases) EXPECT_EQ(row(c.call).when, c.when) << c.call;
}

TEST(TickOrder, LaterSystemsSeeEarlierOnes) {
  // Only relative order matters here, so a new row between two of these passes. From settle
  // onwards the pairs form a chain, each starting where the last ended, which fixes the whole run
  // from the daily close through the weekly, monthly and yearly work to checkOutcome.
  const std::pair<const char*, const char*> before[] = {
      {"GameState.invalidateTreaties", "WorldIndex.rebuild"},
      {"WorldIndex.rebuild", "FacilitySystem.ensureCaps"},
      {"EconomySystem.dailyProduction", "EconomySystem.dailyMarket"},
      {"MilitarySystem.dailyMovement", "CombatSystem.dailyBattles"},
      {"CombatSystem.dailyBattles", "CombatSystem.dailyOccupation"},
      {"EconomySystem.settle", "EconomySystem.weekly"},
      {"EconomySystem.weekly", "DiplomacySystem.weekly"},
      {"DiplomacySystem.weekly", "EconomySystem.monthly"},
      {"EconomySystem.monthly", "CrisisSystem.monthly"},
      {"CrisisSystem.monthly", "PoliticsSystem.monthly"},
      {"PoliticsSystem.monthly", "ScoreSystem.monthly"},
      {"ScoreSystem.monthly", "Sim.recomputeModifiers"},
      {"Sim.recomputeModifiers", "ScoreSystem.yearly"},
      {"ScoreSystem.yearly", "Sim.writeDayBalances"},
      {"Sim.writeDayBalances", "ScoreSystem.checkOutcome"},
  };
  for (const auto& [first, second] : before)
    EXPECT_LT(indexOf(first), indexOf(second)) << first << " " << second;

  // The computer opponents act after every other daily system; only the books close after them.
  auto daily = rowsWithPrefix("6.");
  // The size is unsigned, so size() - 2 would wrap round to a huge index on a shorter list.
  ASSERT_GE(daily.size(), 2u);
  EXPECT_EQ(callOf(*daily[daily.size() - 2]), "AiSystem.daily");
  EXPECT_EQ(callOf(*daily.back()), "EconomySystem.settle");
}

TEST(TickOrder, MonthlyModifiersOrOnlyExpiredOnes) {
  auto rows = rowsWithPrefix("8.");
  // Both rows carry the same call name, so they are told apart by position and condition. They
  // close step 8, after its four other rows, and their opposite conditions mean that one of them
  // runs on a given day, not both.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(callOf(*rows[4]), "Sim.recomputeModifiers");
  EXPECT_EQ(rows[4]->when, TickCondition::monthly);
  EXPECT_EQ(callOf(*rows[5]), "Sim.recomputeModifiers");
  EXPECT_EQ(rows[5]->when, TickCondition::notMonthly);
}

TEST(TickOrder, MedievalWorldSkipsTheModernSystems) {
  // Both sets are taken online. Offline, WorldEventSystem.daily would be missing from the modern
  // set too, as it needs both conditions, and would not show as a difference.
  std::set<std::string> modern = callsIn(false, true);
  std::set<std::string> medieval = callsIn(true, true);
  std::set<std::string> onlyModern, onlyMedieval;
  // set_difference keeps what is in the first range but not in the second and needs both sorted,
  // which std::set provides. It is run in both directions, because one direction alone would miss
  // calls that only the other side has.
  std::set_difference(modern.begin(), modern.end(), medieval.begin(), medieval.end(),
                      std::inserter(onlyModern, onlyModern.end()));
  std::set_difference(medieval.begin(), medieval.end(), modern.begin(), modern.end(),
                      std::inserter(onlyMedieval, onlyMedieval.end()));
  EXPECT_EQ(onlyModern, (std::set<std::string>{
                            "StrikeSystem.dailyAirMissions", "NuclearSystem.daily", "CrisisSystem.daily",
                            "CrisisSystem.monthly", "BankSystem.daily", "AirspaceSystem.daily",
                            "WorldEventSystem.daily", "WonderSystem.daily", "CouncilSystem.daily"}));
  EXPECT_EQ(onlyMedieval, (std::set<std::string>{"DynastySystem.daily"}));
}

TEST(TickOrder, OfflineWorldSkipsTheOnlineSteps) {
  // The era is held at modern so that only the mode differs. WorldEventSystem.daily turns up in
  // this comparison as well as in the one by era.
  std::set<std::string> online = callsIn(false, true);
  std::set<std::string> offline = callsIn(false, false);
  std::set<std::string> onlyOnline, onlyOffline;
  std::set_difference(online.begin(), online.end(), offline.begin(), offline.end(),
                      std::inserter(onlyOnline, onlyOnline.end()));
  std::set_difference(offline.begin(), offline.end(), online.begin(), online.end(),
                      std::inserter(onlyOffline, onlyOffline.end()));
  EXPECT_EQ(onlyOnline,
            (std::set<std::string>{"Sim.rememberMoney", "SeasonSystem.daily", "StrategicPoints.daily",
                                   "HonourSystem.daily", "WorldEventSystem.daily", "Sim.writeDayBalances"}));
  // Only offline does a finished game stop the clock.
  EXPECT_EQ(onlyOffline, (std::set<std::string>{"Sim.stopUnlessPlaying"}));
}

TEST(TickOrder, TheTickRunsOneCallPerRowInTheRowsOrder) {
  const auto calls = tickCalls();
  // The loop below uses one index for both lists, so a missing or extra call must stop the test
  // here.
  ASSERT_EQ(calls.size(), std::size(kTickOrder));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // System and call are compared at the same index, so two swapped calls fail even though the
    // counts agree.
    EXPECT_EQ(calls[i].system, kTickOrder[i].system) << kTickOrder[i].step;
    EXPECT_EQ(calls[i].call, kTickOrder[i].call) << kTickOrder[i].step;
    // Checks only that there is a function to run. Nothing is called, so the test needs no Sim.
    EXPECT_NE(calls[i].run, nullptr) << kTickOrder[i].step;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

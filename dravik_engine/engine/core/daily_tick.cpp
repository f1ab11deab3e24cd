/*
 * Carries a world through one day as a fixed sequence of calls. Sim::tick walks kTickOrder and,
 * where a row's condition holds, runs the function at the same index in kTickCalls; a compile-time
 * check keeps the names in both tables in step. The systems share the Sim and its state, so the
 * order of rows decides which results a later step sees. TickRun lives for one tick and holds the
 * stop flag and the money remembered early in the day, which writeDayBalances needs near the end.
 */
#include "engine/core/daily_tick.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <iterator>

#include "engine/ai/ai_system.h"
#include "engine/core/event_system.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_week.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/bazaar_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/debt_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/futures_system.h"
#include "engine/economy/land_system.h"
#include "engine/economy/research_system.h"
#include "engine/economy/wonder_system.h"
#include "engine/navy_air/air_transfer.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/politics/dynasty_system.h"
#include "engine/politics/honour_system.h"
#include "engine/politics/politics_system.h"
#include "engine/season/season_system.h"
#include "engine/season/strategic_points.h"
#include "engine/season/transfer_guard.h"
#include "engine/season/world_event_system.h"
#include "engine/war/ally_support_system.h"
#include "engine/war/coalition_system.h"
#include "engine/war/combat_system.h"
#include "engine/war/defense_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "engine/war/operation_system.h"
#include "engine/war/supply_system.h"
#include "engine/war/war_system.h"
#include "engine/war/warning_system.h"
#include "rules/era.h"

namespace dravik {

namespace {

// A strike report of day D stays while the day counter is at most D + 4.
constexpr std::int64_t kStrikeReportDays = 4;

// Its row stands first, before the day is advanced, so a world whose outcome is settled stays on
// its day. The flag is set nowhere else: an outcome reached during a tick does not cut that tick
// short, but stops the next one.
void stopUnlessPlaying(Sim& sim, TickRun& run) {
  if (sim.state.outcome.over()) run.stopped = true;
}

// Figures are stored by the country's position in the list, so countries have to keep their places
// until writeDayBalances reads them. It must run before the systems that move money, or their
// changes would be missing from the balance.
void rememberMoney(Sim& sim, TickRun& run) {
  run.treasury.clear();
  run.debt.clear();
  for (const CountryState& c : sim.state.countries) {
    run.treasury.push_back(c.treasury);
    run.debt.push_back(c.debt);
  }
}

// Shares its name in the tables with recomputeExpired, so callsMatchTheOrder cannot tell the two
// apart; swapping their rows in kTickCalls would still compile but give each the other's
// condition.
void recomputeEveryCountry(Sim& sim, TickRun&) {
  for (CountryState& c : sim.state.countries) sim.recomputeModifiers(c);
}

void recomputeExpired(Sim& sim, TickRun&) {
  const std::int64_t today = sim.state.day;
  for (CountryState& c : sim.state.countries) {
    // The day in until still counts: a modifier with until 10 is left alone on day 10 and triggers
    // the recomputation on day 11. A country is recomputed once, however many of its modifiers
    // have run out.
    if (std::any_of(c.tempModifiers.begin(), c.tempModifiers.end(),
                    [today](const TempModifier& t) { return t.until < today; }))
      sim.recomputeModifiers(c);
  }
}

// A player's balance is the treasury's change over the whole day, net of new
// borrowing; repaid debt does not raise it.
void writeDayBalances(Sim& sim, TickRun& run) {
  GameState& state = sim.state;
  // A country added during the day has no remembered figures and is passed over; if nothing was
  // remembered, no balance is written at all.
  const std::size_t remembered = std::min(run.treasury.size(), state.countries.size());
  for (std::size_t i = 0; i < remembered; ++i) {
    CountryState& c = state.countries[i];
    // Countries that are dead or not run by a player keep the lastDayBalance they had.
    if (!c.alive || !state.isPlayer(static_cast<int>(i))) continue;
    // With the treasury going from 100 to 150 and debt from 20 to 50, borrowed is 30 and the
    // balance 20. With debt falling from 50 to 20 and the treasury from 100 to 70, borrowed is
    // held at 0 and the balance is -30.
    const double borrowed = std::max(0.0, c.debt - run.debt[i]);
    c.lastDayBalance = (c.treasury - run.treasury[i]) - borrowed;
  }
}

void dropOldStrikeReports(Sim& sim, TickRun&) {
  const std::int64_t today = sim.state.day;
  // A report of day 10 outlives the tick that reaches day 14 and goes in the one that reaches day
  // 15.
  std::erase_if(sim.state.strikeReports,
                [today](const StrikeReport& r) { return today - r.day > kStrikeReportDays; });
}

// The conditions stand in kTickOrder, so a new step needs a row at the same place in both tables.
// Moving a row changes results: the index is rebuilt after the day and the treaties have changed
// and before the systems run, battles come before occupation, and settle follows the other daily
// steps. writeDayBalances comes after the weekly, monthly and yearly rows so that money they move
// counts in the day's balance.
constexpr TickCall kTickCalls[] = {
    {"Sim", "stopUnlessPlaying", stopUnlessPlaying},
    {"Sim", "advanceDay", [](Sim& s, TickRun&) { ++s.state.day; }},
    {"GameState", "invalidateTreaties", [](Sim& s, TickRun&) { s.state.invalidateStaleTreaties(); }},
    {"WorldIndex", "rebuild", [](Sim& s, TickRun&) { s.index.rebuild(); }},
    {"Sim", "rememberMoney", rememberMoney},

    {"FacilitySystem", "ensureCaps", [](Sim& s, TickRun&) { s.facilities().ensureCaps(); }},
    {"EconomySystem", "dailyProduction", [](Sim& s, TickRun&) { s.economy().dailyProduction(); }},
    {"UnionSystem", "daily", [](Sim& s, TickRun&) { s.unions().daily(); }},
    {"EconomySystem", "dailyMarket", [](Sim& s, TickRun&) { s.economy().dailyMarket(); }},
    {"EconomySystem", "dailyFinance", [](Sim& s, TickRun&) { s.economy().dailyFinance(); }},
    {"EconomySystem", "dailyConstruction", [](Sim& s, TickRun&) { s.economy().dailyConstruction(); }},
    {"MilitarySystem", "dailyProduction", [](Sim& s, TickRun&) { s.military().dailyProduction(); }},
    {"MilitarySystem", "dailyUpkeep", [](Sim& s, TickRun&) { s.military().dailyUpkeep(); }},
    {"MilitarySystem", "updateSupply", [](Sim& s, TickRun&) { s.military().updateSupply(); }},
    {"MilitarySystem", "dailyMovement", [](Sim& s, TickRun&) { s.military().dailyMovement(); }},
    {"DeploySystem", "daily", [](Sim& s, TickRun&) { s.deploy().daily(); }},
    {"SupplySystem", "daily", [](Sim& s, TickRun&) { s.supply().daily(); }},
    {"CoalitionSystem", "daily", [](Sim& s, TickRun&) { s.coalition().daily(); }},
    {"CombatSystem", "dailyBattles", [](Sim& s, TickRun&) { s.combat().dailyBattles(); }},
    {"CombatSystem", "dailyOccupation", [](Sim& s, TickRun&) { s.combat().dailyOccupation(); }},
    {"SeasonSystem", "dailyRebuild", [](Sim& s, TickRun&) { s.season().dailyRebuild(); }},
    {"FleetCommand", "daily", [](Sim& s, TickRun&) { s.navy().daily(); }},
    {"DefenseCommand", "daily", [](Sim& s, TickRun&) { s.defense().daily(); }},
    {"NavalSystem", "daily", [](Sim& s, TickRun&) { s.naval().daily(); }},
    {"AirTransfer", "daily", [](Sim& s, TickRun&) { s.air().daily(); }},
    {"StrikeSystem", "dailyAirMissions", [](Sim& s, TickRun&) { s.strikes().dailyAirMissions(); }},
    {"OperationSystem", "daily", [](Sim& s, TickRun&) { s.ops().daily(); }},
    {"NuclearSystem", "daily", [](Sim& s, TickRun&) { s.nuclear().daily(); }},
    {"CrisisSystem", "daily", [](Sim& s, TickRun&) { s.crisis().daily(); }},
    {"WarningSystem", "daily", [](Sim& s, TickRun&) { s.warnings().daily(); }},
    {"BankSystem", "daily", [](Sim& s, TickRun&) { s.bank().daily(); }},
    {"DebtSystem", "daily", [](Sim& s, TickRun&) { s.debts().daily(); }},
    {"BazaarSystem", "daily", [](Sim& s, TickRun&) { s.bazaar().daily(); }},
    {"LandSystem", "daily", [](Sim& s, TickRun&) { s.lands().daily(); }},
    {"GeographySystem", "daily", [](Sim& s, TickRun&) { s.geo().daily(); }},
    {"AirspaceSystem", "daily", [](Sim& s, TickRun&) { s.airspace().daily(); }},
    {"SeasonSystem", "daily", [](Sim& s, TickRun&) { s.season().daily(); }},
    {"StrategicPoints", "daily", [](Sim& s, TickRun&) { s.strategic().daily(); }},
    {"HonourSystem", "daily", [](Sim& s, TickRun&) { s.honours().daily(); }},
    {"WorldEventSystem", "daily", [](Sim& s, TickRun&) { s.worldEvents().daily(); }},
    {"WarSystem", "daily", [](Sim& s, TickRun&) { s.war().daily(); }},
    {"DiplomacySystem", "daily", [](Sim& s, TickRun&) { s.diplomacy().daily(); }},
    {"TransferGuard", "daily", [](Sim& s, TickRun&) { s.guard().daily(); }},
    {"BondSystem", "daily", [](Sim& s, TickRun&) { s.bonds().daily(); }},
    {"FuturesSystem", "daily", [](Sim& s, TickRun&) { s.futures().daily(); }},
    {"CourtSystem", "daily", [](Sim& s, TickRun&) { s.court().daily(); }},
    {"BlocAffairs", "daily", [](Sim& s, TickRun&) { s.blocAffairs().daily(); }},
    {"BlocWeek", "daily", [](Sim& s, TickRun&) { s.blocWeek().daily(); }},
    {"PoliticsSystem", "daily", [](Sim& s, TickRun&) { s.politics().daily(); }},
    {"IntelSystem", "daily", [](Sim& s, TickRun&) { s.intel().daily(); }},
    {"ResearchSystem", "daily", [](Sim& s, TickRun&) { s.research().daily(); }},
    {"WonderSystem", "daily", [](Sim& s, TickRun&) { s.wonders().daily(); }},
    {"DynastySystem", "daily", [](Sim& s, TickRun&) { s.dynasty().daily(); }},
    {"EventSystem", "daily", [](Sim& s, TickRun&) { s.events().daily(); }},
    {"CouncilSystem", "daily", [](Sim& s, TickRun&) { s.council().daily(); }},
    {"AllySupportSystem", "daily", [](Sim& s, TickRun&) { s.allySupport().daily(); }},
    {"AiSystem", "daily", [](Sim& s, TickRun&) { s.ai().daily(); }},
    {"EconomySystem", "settle", [](Sim& s, TickRun&) { s.economy().settle(); }},

    {"EconomySystem", "weekly", [](Sim& s, TickRun&) { s.economy().weekly(); }},
    {"DiplomacySystem", "weekly", [](Sim& s, TickRun&) { s.diplomacy().weekly(); }},

    {"EconomySystem", "monthly", [](Sim& s, TickRun&) { s.economy().monthly(); }},
    {"CrisisSystem", "monthly", [](Sim& s, TickRun&) { s.crisis().monthly(); }},
    {"PoliticsSystem", "monthly", [](Sim& s, TickRun&) { s.politics().monthly(); }},
    {"ScoreSystem", "monthly", [](Sim& s, TickRun&) { s.score().monthly(); }},
    {"Sim", "recomputeModifiers", recomputeEveryCountry},
    {"Sim", "recomputeModifiers", recomputeExpired},

    {"ScoreSystem", "yearly", [](Sim& s, TickRun&) { s.score().yearly(); }},
    {"Sim", "writeDayBalances", writeDayBalances},
    {"ScoreSystem", "checkOutcome", [](Sim& s, TickRun&) { s.score().checkOutcome(); }},
    {"Sim", "dropOldStrikeReports", dropOldStrikeReports},
};

// The sizes are compared first, so the index is valid in both tables. Only the names are compared,
// not the function behind them: a row with the right names and the wrong function passes.
constexpr bool callsMatchTheOrder() {
  if (std::size(kTickCalls) != std::size(kTickOrder)) return false;
  for (std::size_t i = 0; i < std::size(kTickOrder); ++i)
    if (kTickCalls[i].system != kTickOrder[i].system || kTickCalls[i].call != kTickOrder[i].call)
      return false;
  return true;
}
// A row added to or dropped from only one table stops the build here, instead of pairing the rows
// after it with the wrong conditions.
static_assert(callsMatchTheOrder(), "every row of kTickOrder needs its call, in the same place");

}  // namespace

// The table is a constant of static lifetime, so the span stays valid for as long as the program
// runs.
std::span<const TickCall> tickCalls() {
  return kTickCalls;
}

// Only reads the state, and tick() asks it anew right before each row, so the answer follows
// changes made by earlier rows of the same tick.
bool tickConditionHolds(TickCondition when, const GameState& state) {
  const bool online = state.settings.online;
  const bool medieval = state.medieval();  // the world's own era, not the thread's
  // A lambda, so that the date is worked out only for the conditions that need it.
  const auto firstOfMonth = [&] { return static_cast<unsigned>(state.date().day()) == 1; };
  switch (when) {
    case TickCondition::always:
      return true;
    case TickCondition::offlineOnly:
      return !online;
    case TickCondition::modernOnly:
      return !medieval;
    case TickCondition::medievalOnly:
      return medieval;
    case TickCondition::onlineOnly:
      return online;
    case TickCondition::onlineModernOnly:
      return online && !medieval;
    case TickCondition::everyThirdDay:
      // Counts on the day counter, not the calendar: days 3, 6 and 9 match, and so does day 0.
      return state.day % 3 == 0;
    case TickCondition::weekly:
      // Also on the day counter, so it falls on days 7, 14 and 21, whatever weekday the calendar
      // shows.
      return state.day % 7 == 0;
    case TickCondition::monthly:
      return firstOfMonth();
    case TickCondition::monthlyModernOnly:
      return firstOfMonth() && !medieval;
    case TickCondition::notMonthly:
      // The exact opposite of monthly, so of two rows under these conditions one runs on any given
      // day.
      return !firstOfMonth();
    // The first of January also meets monthly, so monthly and yearly rows both run on that day.
    case TickCondition::yearly: {
      const std::chrono::year_month_day date = state.date();
      return static_cast<unsigned>(date.month()) == 1 && static_cast<unsigned>(date.day()) == 1;
    }
  }
  // Reached only by a value outside the enumerators listed above; its row is then skipped. Leaving
  // out a default lets compilers warn when a new enumerator has no case.
  return false;
}

// The caller has to set the thread's era to the world's beforehand. The assert checks this only in
// builds without NDEBUG.
void Sim::tick() {
  // Catalogue lookups follow the thread's era; a world ticked under the other
  // era's catalogues would quietly compute nonsense.
  assert(currentEra() == state.era && "the thread's era must be the world's");
  // Made anew for each tick, so neither the stop flag nor the remembered money carries over to the
  // next day.
  TickRun run;
  // Conditions are judged against the live state, so they see the new day only once the second row
  // has advanced it. In a tick that starts on day 6 the first two rows are judged on day 6 and the
  // rest on day 7, which is why the weekly rows run in it. The stop flag is tested before each
  // row, so nothing follows the row that sets it.
  for (std::size_t i = 0; i < std::size(kTickOrder) && !run.stopped; ++i)
    if (tickConditionHolds(kTickOrder[i].when, state)) kTickCalls[i].run(*this, run);
}

}  // namespace dravik

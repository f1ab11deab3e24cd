// Every engine system is built from the Sim alone, once, and is never copied
// into another Sim: a new Sim builds its own systems around its state.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "data/world_atlas.h"
#include "engine/ai/ai_system.h"
#include "engine/commands/commands.h"
#include "engine/core/event_system.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_week.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/diplomacy/message_system.h"
#include "engine/diplomacy/press_system.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/bazaar_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/debt_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/futures_system.h"
#include "engine/economy/inflation_system.h"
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
#include "engine/season/mission_system.h"
#include "engine/season/season_system.h"
#include "engine/season/store_system.h"
#include "engine/season/strategic_points.h"
#include "engine/season/transfer_guard.h"
#include "engine/season/world_event_system.h"
#include "engine/war/ally_support_system.h"
#include "engine/war/army_command.h"
#include "engine/war/coalition_system.h"
#include "engine/war/combat_system.h"
#include "engine/war/defense_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "engine/war/operation_system.h"
#include "engine/war/raid_system.h"
#include "engine/war/supply_system.h"
#include "engine/war/war_system.h"
#include "engine/war/warning_system.h"
#include "model/enum_table.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Checks at compile time how the engine's systems are constructed, then tests small rules of
// single systems one by one. Most tests build a fresh Sim from the fixture state, write the case
// straight into its state and ask the system through the Sim's accessor; a few call static
// functions or plain structs and need no world. Where a test moves land by hand before asking
// about it, either the index is rebuilt first or the answer must follow the provinces as they
// stand.
inline namespace DRAVIK_UNITY_ID {

// True only if all listed types pass all four tests. Being constructible from Sim& but not
// convertible from it means the constructor is explicit, so passing a Sim where a system is
// expected does not quietly build a second one.
template <class... Systems>
constexpr bool builtFromSimOnly() {
  return ((std::is_constructible_v<Systems, Sim&> && !std::is_default_constructible_v<Systems> &&
           !std::is_convertible_v<Sim&, Systems> && !std::is_copy_assignable_v<Systems>)&&...);
}

// Breaks the build, not a test run, when a system gains a default constructor, an implicit one or
// copy assignment. The list is kept by hand, so a new system is checked only once it is added
// here. The result is one bool for the whole list, so a failure does not name the type.
static_assert(builtFromSimOnly<
              AiSystem, AirTransfer, AirspaceSystem, AllySupportSystem, ArmyCommand, BankSystem, BazaarSystem,
              BlocAffairs, BlocWeek, BondSystem, BuildCommands, CoalitionSystem, CombatSystem,
              CommandExecutor, CouncilSystem, CourtSystem, CrisisSystem, DebtSystem, DefenseCommand,
              DeploySystem, DiplomacySystem, DynastySystem, EconomySystem, EventSystem, FacilitySystem,
              FleetCommand, FuturesSystem, GeographySystem, HonourSystem, InflationSystem, IntelSystem,
              LandSystem, MessageSystem, MilitarySystem, MissionSystem, NavalSystem, NuclearSystem,
              OperationSystem, PoliticsSystem, PressSystem, RaidSystem, ResearchSystem, ScoreSystem,
              SeasonSystem, StoreSystem, StrategicPoints, StrikeSystem, SupplySystem, TransferGuard,
              UnionSystem, WarSystem, WarningSystem, WonderSystem, WorldEventSystem>());

TEST(AllyCall, NoAlliesOnlyWhenEveryListIsEmpty) {
  EXPECT_TRUE(AllyCall{}.noAllies());
  // Pointers to members let one loop fill each list in turn. A new list in AllyCall has to be
  // added here to be covered.
  std::vector<int> AllyCall::*lists[] = {&AllyCall::joined, &AllyCall::asked, &AllyCall::refused,
                                         &AllyCall::alreadyIn, &AllyCall::alliedToEnemy};
  for (auto list : lists) {
    // A fresh call each time, so exactly one list is filled and a list that noAllies overlooked
    // can't hide behind another.
    AllyCall call;
    (call.*list).push_back(3);
    EXPECT_FALSE(call.noAllies());
  }
}

TEST(AirTransfer, FlightDaysStartAtOneAndAddADayPerStartedLeg) {
  struct Case {
    double km;
    int days;
  };
  // The leg is 1500 km and a begun leg counts in full: 1500 km is 1 + 1 = 2 days, 1500.5 km is 1 +
  // 2 = 3, and no distance at all still takes one day.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{1500, 2}, Case{1500.5, 3}, Case{4500, 4}})
    EXPECT_EQ(AirTransfer::flightDays(c.km), c.days) << c.km;
}

TEST(NuclearSystem, PeopleInMillionsFromAMillionAndThousandsFromAThousand) {
  struct Case {
    double count;
    const char* text;
  };
  // The unit is chosen before rounding, which is why 999,999 reads as 1000 thousand and not as 1.0
  // million. Halves go up: 1500 becomes 2 thousand and 1.25 million becomes 1.3, where rounding
  // ties to even would give 1.2.
  for (const Case& c :
       {Case{0, "0"}, Case{999.4, "999"}, Case{1000, "1 ألف"}, Case{1499, "1 ألف"}, Case{1500, "2 ألف"},
        Case{34'200, "34 ألف"}, Case{999'999, "1000 ألف"}, Case{1'000'000, "1.0 مليون"},
        Case{1'250'000, "1.3 مليون"}, Case{12'345'678, "12.3 مليون"}})
    EXPECT_EQ(NuclearSystem::peopleAr(c.count), c.text) << c.count;
}

TEST(SeasonSystem, RealDaysFollowTheRoundsMinutesPerDay) {
  Sim sim(fixtureState(), nullptr);
  struct Case {
    double minutesPerDay;
    double hours;
    int days;
  };
  // With a positive setting the hours become minutes, are divided by the minutes per day and
  // rounded up: 72 hours at 7 minutes is 4320 / 7 = 617.1, so 618. At zero or below a different
  // rule holds, the whole days of 24 hours plus one: 47.9 hours gives 2 and 48 gives 3.
  for (const Case& c :
       {Case{0, 24, 2}, Case{0, 1, 1}, Case{0, 168, 8}, Case{-5, 47.9, 2}, Case{60, 24, 24}, Case{90, 24, 16},
        Case{100, 24, 15}, Case{1440, 1, 1}, Case{1, 72, 4320}, Case{5, 72, 864}, Case{7, 72, 618},
        Case{1440, 72, 3}, Case{0, 72, 4}, Case{0, 6, 1}, Case{0, 48, 3}}) {
    sim.state.settings.minutesPerDay = c.minutesPerDay;
    EXPECT_EQ(sim.season()._realDays(c.hours), c.days) << c.minutesPerDay << " " << c.hours;
  }
}

TEST(SeasonSystem, CatchUpDuringTheWelcomeThenTheLateJoinBoost) {
  Sim sim(fixtureState(), nullptr);
  const int c = fixture::country::baltora;
  sim.state.day = 50;
  EXPECT_EQ(sim.season().catchUp(c), 1);  // no season record
  SeasonRecord record;
  record.country = c;
  struct Case {
    int welcomeUntil, boostUntil;
    double factor;
  };
  // The day is 50 and both limits include their last day. The welcome is looked at first and the
  // factors don't add up, so a record with both running gives 2, not more. A value of -1 lies
  // before any day and stands for no period.
  for (const Case& k :
       {Case{-1, -1, 1}, Case{50, -1, 2}, Case{50, 60, 2}, Case{49, 50, 1.5}, Case{49, 49, 1}}) {
    record.welcomeUntil = k.welcomeUntil;
    record.boostUntil = k.boostUntil;
    // Replaces the record left by the previous row, so the rows don't affect each other.
    sim.state.seasonRecords.insertOrAssign(c, record);
    EXPECT_EQ(sim.season().catchUp(c), k.factor) << k.welcomeUntil << " " << k.boostUntil;
  }
}

TEST(ArmyCommand, CapitalWhileHeldElseTheFirstProvinceHeld) {
  Sim sim(fixtureState(), nullptr);
  namespace fp = fixture::province;
  const int me = fixture::country::arvand;
  const int capital = sim.atlas().countries[me].capitalProvince;
  EXPECT_EQ(sim.command().capitalOf(me), capital);
  // The capital is still owned but no longer controlled, and control is what decides: the answer
  // moves to the first province still held.
  sim.state.provinces[static_cast<std::size_t>(capital)].occupier = fixture::country::kestria;
  EXPECT_EQ(sim.command().capitalOf(me), fp::arvWest);
  // Takes away what is left, so the country controls nothing and there is no province to name.
  for (ProvinceState& p : sim.state.provinces)
    if (p.controller() == me) p.occupier = fixture::country::kestria;
  EXPECT_EQ(sim.command().capitalOf(me), std::nullopt);
  // Land it took counts.
  sim.state.provinces[fp::balCapital].occupier = me;
  // The index is not rebuilt between these steps, so the answer has to follow the changed
  // occupiers without it.
  EXPECT_EQ(sim.command().capitalOf(me), fp::balCapital);
  // An index that names no country gives an empty answer, not a failed lookup.
  EXPECT_EQ(sim.command().capitalOf(-1), std::nullopt);
}

TEST(BankSystem, InDefaultWhileAnyLoanIsOverdue) {
  Sim sim(fixtureState(), nullptr);
  CountryState& c = sim.state.countries[fixture::country::kestria];
  EXPECT_FALSE(sim.bank().inDefault(c.index));
  c.loans = {Loan{.id = 1}, Loan{.id = 2}};
  EXPECT_FALSE(sim.bank().inDefault(c.index));
  // The second loan is the overdue one, so a check that stopped at the first would be noticed.
  c.loans[1].overdue = 1;
  EXPECT_TRUE(sim.bank().inDefault(c.index));
  // Indexes just outside both ends of the country list are answered with false.
  EXPECT_FALSE(sim.bank().inDefault(-1));
  EXPECT_FALSE(sim.bank().inDefault(fixture::country::count));
}

TEST(LandSystem, ASellersTruceProtectsTheLandItSoldWhileTheBuyerKeepsOtherLand) {
  namespace fp = fixture::province;
  const int seller = fixture::country::arvand;
  const int buyer = fixture::country::kestria;
  struct Case {
    const char* name;
    std::function<void(GameState&)> setUp;
    bool blocked;
  };
  // Each row starts from the same blocked sale, on day 10 with a truce until day 20, and changes
  // one thing. The end day itself is already free. The seller is also free once the buyer has no
  // other land that counts, meaning land it controls, without a scar and not itself bought from
  // this seller under the truce.
  const Case cases[] = {
      {"before the truce's end", [](GameState&) {}, true},
      {"on its last day", [](GameState& s) { s.day = 20; }, false},
      {"sold by another", [](GameState& s) { s.provinces[fp::kesMarsh].soldBy = fixture::country::baltora; },
       false},
      {"the bank holds it", [](GameState& s) { s.provinces[fp::kesMarsh].owner = -1; }, true},
      {"the buyer's own land all occupied",
       [](GameState& s) {
         for (ProvinceState& p : s.provinces)
           if (p.owner == buyer && p.index != fp::kesMarsh) p.occupier = seller;
       },
       false},
      {"the buyer's own land all scarred or bought under the truce",
       [](GameState& s) {
         // Scars the provinces with an even index and marks the odd ones as bought, so both
         // reasons for not counting a province are used in one row. The sold province itself is
         // passed over.
         for (ProvinceState& p : s.provinces) {
           if (p.owner != buyer || p.index == fp::kesMarsh) continue;
           if (p.index % 2 == 0) {
             p.nuclearScar = NuclearScar{};
           } else {
             p.soldBy = seller;
             p.sellerUntil = 20;
           }
         }
       },
       false},
  };
  for (const Case& c : cases) {
    Sim sim(fixtureState(), nullptr);
    sim.state.day = 10;
    ProvinceState& sold = sim.state.provinces[fp::kesMarsh];
    // The cases rest on the fixture giving this province to the buyer, so the test stops here if
    // that ever changes.
    ASSERT_EQ(sold.owner, buyer);
    sold.soldBy = seller;
    sold.sellerUntil = 20;
    c.setUp(sim.state);
    // The rows change owners and occupiers directly in the state, so the index must be rebuilt
    // before the question is asked.
    sim.index.rebuild();
    EXPECT_EQ(sim.lands().sellerBlocked(seller, fp::kesMarsh), c.blocked) << c.name;
  }
  Sim sim(fixtureState(), nullptr);
  // Province numbers outside the map are never blocked.
  EXPECT_FALSE(sim.lands().sellerBlocked(seller, -1));
  EXPECT_FALSE(sim.lands().sellerBlocked(seller, fp::count));
}

TEST(TransferGuard, OfflineEveryPaymentIsCreditedAtOnce) {
  Sim sim(fixtureState(), nullptr);
  CountryState& payer = sim.state.countries[fixture::country::arvand];
  CountryState& payee = sim.state.countries[fixture::country::kestria];
  payer.treasury = 500;
  payee.treasury = 10;
  // The result is false although the money moved, so it must not be read as a sign of failure. The
  // payer goes from 500 to 460 and the payee from 10 to 50.
  EXPECT_FALSE(sim.guard().pay(payer.index, payee.index, "price", "ثمن", 40));
  EXPECT_EQ(payer.treasury, 460);
  EXPECT_EQ(payee.treasury, 50);
  // To nobody: the money leaves and reaches no treasury.
  EXPECT_FALSE(sim.guard().pay(payer.index, -1, "price", "ثمن", 60));
  // Only the payer's side changes, 460 - 60 = 400, so the two treasuries together have lost 60.
  EXPECT_EQ(payer.treasury, 400);
  EXPECT_EQ(payee.treasury, 50);
}

TEST(MessageSystem, CleanCollapsesWhiteSpaceTrimsAndCutsAt280Units) {
  const std::string x279(279, 'x');
  std::string arabic300;
  // Built in a loop because the letter takes two bytes and the repeating string constructor
  // repeats only a single char.
  for (int i = 0; i < 300; ++i) arabic300 += "س";
  std::string arabic280;
  for (int i = 0; i < 280; ++i) arabic280 += "س";
  struct Case {
    const char* name;
    std::string text;
    std::string cleaned;
  };
  // The limit counts UTF-16 units, not bytes or characters. After 279 letters a four-byte
  // character would end at 281, so it is dropped whole and not split; after 278 it ends at exactly
  // 280 and stays.
  const Case cases[] = {
      {"empty", "", ""},
      {"only white space", " \t\n\r ", ""},
      {"runs collapsed, ends trimmed", "  الحرس \t\n الجمهوري  ", "الحرس الجمهوري"},
      {"280 kept", std::string(280, 'x'), std::string(280, 'x')},
      {"300 cut", std::string(300, 'x'), std::string(280, 'x')},
      {"two-byte letters count one", arabic300, arabic280},
      {"a four-byte character counts two", x279 + "\xF0\x9F\x98\x80", x279},
      {"a four-byte character that fits", std::string(278, 'x') + "\xF0\x9F\x98\x80",
       std::string(278, 'x') + "\xF0\x9F\x98\x80"},
      // An override or isolate left open would turn the rest of the line that quotes the text around.
      {"embeddings, overrides and isolates dropped", "\u202Eسلام\u202C \u2066hi\u2069\u202A\u2067\u2068",
       "سلام hi"},
      {"the marks that only steer neutrals kept", "نعم\u200F!", "نعم\u200F!"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageSystem::clean(c.text), c.cleaned) << c.name;
}

TEST(UnionSystem, TargetIsTheMarketsRatioForTheGood) {
  Sim sim(fixtureState(), nullptr);
  EXPECT_EQ(sim.unions().target(Good::oil), std::nullopt);
  // The map is keyed by the good's place in its enum, widened to a 64-bit integer, and not by the
  // enum value itself.
  sim.state.market.unionTargets.insertOrAssign(static_cast<std::int64_t>(enumIndex(Good::gas)), 1.8);
  EXPECT_EQ(sim.unions().target(Good::gas), 1.8);
  // Setting a ratio for one good must leave the others without one.
  EXPECT_EQ(sim.unions().target(Good::oil), std::nullopt);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

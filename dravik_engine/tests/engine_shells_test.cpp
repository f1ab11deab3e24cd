// Every engine system is built from the Sim alone, once, and is never copied
// into another Sim: a new Sim builds its own systems around its state.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/ai/ai_system.h"
#include "engine/air_transfer.h"
#include "engine/airspace_system.h"
#include "engine/ally_support_system.h"
#include "engine/army_command.h"
#include "engine/bank_system.h"
#include "engine/bazaar_system.h"
#include "engine/bloc_affairs.h"
#include "engine/bloc_week.h"
#include "engine/bonds_court.h"
#include "engine/build_commands.h"
#include "engine/coalition_system.h"
#include "engine/combat_system.h"
#include "engine/commands.h"
#include "engine/council_system.h"
#include "engine/crisis_system.h"
#include "engine/debt_system.h"
#include "engine/defense_command.h"
#include "engine/deploy_system.h"
#include "engine/diplomacy_system.h"
#include "engine/dynasty_system.h"
#include "engine/economy_system.h"
#include "engine/event_system.h"
#include "engine/facility_system.h"
#include "engine/fleet_command.h"
#include "engine/futures_system.h"
#include "engine/geography_system.h"
#include "engine/honour_system.h"
#include "engine/inflation_system.h"
#include "engine/intel_system.h"
#include "engine/land_system.h"
#include "engine/message_system.h"
#include "engine/military_system.h"
#include "engine/mission_system.h"
#include "engine/naval_system.h"
#include "engine/nuclear_system.h"
#include "engine/operation_system.h"
#include "engine/politics_system.h"
#include "engine/press_system.h"
#include "engine/raid_system.h"
#include "engine/research_system.h"
#include "engine/score_system.h"
#include "engine/season_system.h"
#include "engine/store_system.h"
#include "engine/strategic_points.h"
#include "engine/strike_system.h"
#include "engine/supply_system.h"
#include "engine/transfer_guard.h"
#include "engine/union_system.h"
#include "engine/war_system.h"
#include "engine/warning_system.h"
#include "engine/wonder_system.h"
#include "engine/world_event_system.h"

namespace dravik {
namespace {

// True when each listed class can be built from a Sim&, has no default constructor, does not
// convert implicitly from a Sim& and cannot be copy-assigned. The fold joins the four tests over
// the whole pack with &&, so one class that breaks a rule makes the result false. An empty pack
// would give true.
template <class... Systems>
constexpr bool builtFromSimOnly() {
  // Constructible but not convertible means that the constructor is explicit: a Sim passed where a
  // system is expected does not compile. The traits need complete types, hence an include for the
  // systems and not mere forward declarations.
  return ((std::is_constructible_v<Systems, Sim&> && !std::is_default_constructible_v<Systems> &&
           !std::is_convertible_v<Sim&, Systems> && !std::is_copy_assignable_v<Systems>)&&...);
}

// Checked while compiling, so a violation stops the build and not a test run. The assertion covers
// the list as a whole and need not name the class at fault; splitting the list finds it. A new
// system is covered only once it is added here.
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

// A default AllyCall has nothing in any list and must report no allies.
TEST(AllyCall, NoAlliesOnlyWhenEveryListIsEmpty) {
  EXPECT_TRUE(AllyCall{}.noAllies());
  // Pointers to members let one loop body fill each list in turn. A list added to AllyCall needs
  // an entry here to be covered.
  std::vector<int> AllyCall::*lists[] = {&AllyCall::joined, &AllyCall::asked, &AllyCall::refused,
                                         &AllyCall::alreadyIn, &AllyCall::alliedToEnemy};
  for (auto list : lists) {
    // A fresh object each time, so exactly one list holds an entry and that list alone must turn
    // the answer to false.
    AllyCall call;
    (call.*list).push_back(3);
    EXPECT_FALSE(call.noAllies());
  }
}

// The result is one day plus one for each leg of up to 1500 km, with a started leg counted in
// full.
TEST(AirTransfer, FlightDaysStartAtOneAndAddADayPerStartedLeg) {
  struct Case {
    double km;
    int days;
  };
  // 1500 km is one full leg, 1 + 1 = 2 days; half a kilometre more starts a second leg and gives
  // 3. 4500 km is exactly three legs, 1 + 3 = 4. Distance 0 has no leg and still costs the first
  // day.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{1500, 2}, Case{1500.5, 3}, Case{4500, 4}})
    EXPECT_EQ(AirTransfer::flightDays(c.km), c.days) << c.km;
}

}  // namespace
}  // namespace dravik

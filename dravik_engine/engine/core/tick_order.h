#pragma once
// The fixed order of one game day. Later steps see what earlier ones did on the
// same day: the market runs after the day's production, battles after the day's
// movement, the computer opponents after every other daily system. Sim::tick
// runs the rows top to bottom, each only when its condition holds.

#include <cstdint>
#include <string_view>

namespace dravik {

enum class TickCondition : std::uint8_t {
  always,
  offlineOnly,  // the world is not an online round
  modernOnly,   // the world's own era is not medieval
  medievalOnly,
  onlineOnly,
  onlineModernOnly,
  everyThirdDay,      // the new day counter is divisible by 3
  weekly,             // the new day counter is divisible by 7
  monthly,            // the new date is the first of a month
  monthlyModernOnly,  // the first of a month in a modern world
  notMonthly,         // every other day
  yearly,             // the first of January, after the monthly steps
};

struct TickStep {
  std::string_view step;  // its place in the day: "6.12" is the twelfth daily system
  std::string_view system;
  std::string_view call;
  TickCondition when;
};

inline constexpr TickStep kTickOrder[] = {
    // An offline game that is over stands still, day counter included.
    {"1", "Sim", "stopUnlessPlaying", TickCondition::offlineOnly},
    {"2", "Sim", "advanceDay", TickCondition::always},
    {"3", "GameState", "invalidateTreaties", TickCondition::always},
    {"4", "WorldIndex", "rebuild", TickCondition::always},
    // Treasury and debt of every country, for the day's balances of step 10.
    {"5", "Sim", "rememberMoney", TickCondition::onlineOnly},

    {"6.1", "FacilitySystem", "ensureCaps", TickCondition::always},
    {"6.2", "EconomySystem", "dailyProduction", TickCondition::always},
    {"6.3", "UnionSystem", "daily", TickCondition::always},
    {"6.4", "EconomySystem", "dailyMarket", TickCondition::always},
    {"6.5", "EconomySystem", "dailyFinance", TickCondition::always},
    {"6.6", "EconomySystem", "dailyConstruction", TickCondition::always},
    {"6.7", "MilitarySystem", "dailyProduction", TickCondition::always},
    {"6.8", "MilitarySystem", "dailyUpkeep", TickCondition::always},
    {"6.9", "MilitarySystem", "updateSupply", TickCondition::everyThirdDay},
    {"6.10", "MilitarySystem", "dailyMovement", TickCondition::always},
    {"6.11", "DeploySystem", "daily", TickCondition::always},
    {"6.12", "SupplySystem", "daily", TickCondition::always},
    {"6.13", "CoalitionSystem", "daily", TickCondition::always},
    {"6.14", "CombatSystem", "dailyBattles", TickCondition::always},
    {"6.15", "CombatSystem", "dailyOccupation", TickCondition::always},
    {"6.16", "SeasonSystem", "dailyRebuild", TickCondition::always},
    {"6.17", "FleetCommand", "daily", TickCondition::always},
    {"6.18", "DefenseCommand", "daily", TickCondition::always},
    {"6.19", "NavalSystem", "daily", TickCondition::always},
    {"6.20", "AirTransfer", "daily", TickCondition::always},
    {"6.21", "StrikeSystem", "dailyAirMissions", TickCondition::modernOnly},
    {"6.22", "OperationSystem", "daily", TickCondition::always},
    {"6.23", "NuclearSystem", "daily", TickCondition::modernOnly},
    {"6.24", "CrisisSystem", "daily", TickCondition::modernOnly},
    {"6.25", "WarningSystem", "daily", TickCondition::always},
    {"6.26", "BankSystem", "daily", TickCondition::modernOnly},
    {"6.27", "DebtSystem", "daily", TickCondition::always},
    {"6.28", "BazaarSystem", "daily", TickCondition::always},
    {"6.29", "LandSystem", "daily", TickCondition::always},
    {"6.30", "GeographySystem", "daily", TickCondition::always},
    {"6.31", "AirspaceSystem", "daily", TickCondition::modernOnly},
    {"6.32", "SeasonSystem", "daily", TickCondition::onlineOnly},
    {"6.33", "StrategicPoints", "daily", TickCondition::onlineOnly},
    {"6.34", "HonourSystem", "daily", TickCondition::onlineOnly},
    {"6.35", "WorldEventSystem", "daily", TickCondition::onlineModernOnly},
    {"6.36", "WarSystem", "daily", TickCondition::always},
    {"6.37", "DiplomacySystem", "daily", TickCondition::always},
    {"6.38", "TransferGuard", "daily", TickCondition::always},
    {"6.39", "BondSystem", "daily", TickCondition::always},
    {"6.40", "FuturesSystem", "daily", TickCondition::always},
    {"6.41", "CourtSystem", "daily", TickCondition::always},
    {"6.42", "BlocAffairs", "daily", TickCondition::always},
    {"6.43", "BlocWeek", "daily", TickCondition::always},
    {"6.44", "PoliticsSystem", "daily", TickCondition::always},
    {"6.45", "IntelSystem", "daily", TickCondition::always},
    {"6.46", "ResearchSystem", "daily", TickCondition::always},
    // One place, two systems: the wonder race in a modern world, the royal houses in a medieval one.
    {"6.47", "WonderSystem", "daily", TickCondition::modernOnly},
    {"6.47", "DynastySystem", "daily", TickCondition::medievalOnly},
    {"6.48", "EventSystem", "daily", TickCondition::always},
    {"6.49", "CouncilSystem", "daily", TickCondition::modernOnly},
    {"6.50", "AllySupportSystem", "daily", TickCondition::always},
    {"6.51", "AiSystem", "daily", TickCondition::always},
    {"6.52", "EconomySystem", "settle", TickCondition::always},

    {"7.1", "EconomySystem", "weekly", TickCondition::weekly},
    {"7.2", "DiplomacySystem", "weekly", TickCondition::weekly},

    {"8.1", "EconomySystem", "monthly", TickCondition::monthly},
    {"8.2", "CrisisSystem", "monthly", TickCondition::monthlyModernOnly},
    {"8.3", "PoliticsSystem", "monthly", TickCondition::monthly},
    {"8.4", "ScoreSystem", "monthly", TickCondition::monthly},
    // Every country, dead or alive, in country order.
    {"8.5", "Sim", "recomputeModifiers", TickCondition::monthly},
    // Only the countries holding a temporary modifier whose last day has passed, once each.
    {"8.else", "Sim", "recomputeModifiers", TickCondition::notMonthly},

    {"9", "ScoreSystem", "yearly", TickCondition::yearly},
    // Players' balances: the treasury's change since step 5, net of new borrowing.
    {"10", "Sim", "writeDayBalances", TickCondition::onlineOnly},
    {"11", "ScoreSystem", "checkOutcome", TickCondition::always},
    // A strike report of day D stays while the day counter is at most D + 4.
    {"12", "Sim", "dropOldStrikeReports", TickCondition::always},
};

}  // namespace dravik

#pragma once
// The root of one running simulation: the world state, the event catalogue,
// the notices for human players and one object per engine system. Every system
// gets the Sim and reaches the state and the other systems through it; they keep
// only working caches, so the GameState is the whole saved world and a Sim is
// never saved. Swapping worlds means building a new Sim around the new state.

#include <memory>
#include <vector>

#include "engine/core/sim_notice.h"
#include "engine/core/world_index.h"
#include "model/game_state.h"

namespace dravik {

struct EventCatalog;
struct WorldAtlas;

class AiSystem;
class AirTransfer;
class AirspaceSystem;
class AllySupportSystem;
class ArmyCommand;
class BankSystem;
class BazaarSystem;
class BlocAffairs;
class BlocWeek;
class BondSystem;
class BuildCommands;
class ChatFilter;
class CoalitionSystem;
class CombatSystem;
class CommandExecutor;
class CouncilSystem;
class CourtSystem;
class CrisisSystem;
class DebtSystem;
class DefenseCommand;
class DeploySystem;
class DiplomacySystem;
class DynastySystem;
class EconomySystem;
class EventSystem;
class FacilitySystem;
class FleetCommand;
class FuturesSystem;
class GeographySystem;
class HonourSystem;
class InflationSystem;
class IntelSystem;
class LandSystem;
class MessageSystem;
class MilitarySystem;
class MissionSystem;
class ModifierSums;
class NavalSystem;
class NuclearSystem;
class OperationSystem;
class PoliticsSystem;
class PressSystem;
class RaidSystem;
class ResearchSystem;
class ScoreSystem;
class SeasonSystem;
class StoreSystem;
class StrategicPoints;
class StrikeSystem;
class SupplySystem;
class TransferGuard;
class UnionSystem;
class WarSystem;
class WarningSystem;
class WonderSystem;
class WorldEventSystem;

class Sim {
 public:
  /// Builds the fourteen core systems and the construction rules, recomputes
  /// every country's modifiers (they are not saved) and rebuilds the index.
  /// A null catalogue stands for an empty one; a null filter for a new one of
  /// this Sim's own.
  Sim(GameState state, std::shared_ptr<const EventCatalog> catalog,
      std::shared_ptr<ChatFilter> filter = nullptr);
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  GameState state;
  std::shared_ptr<const EventCatalog> catalog;  // shared read-only; read by the event system
  // The owner's word filter (one per desktop game, one per round server), kept
  // across the worlds it runs; never shared between threads.
  std::shared_ptr<ChatFilter> chatFilter;
  WorldIndex index;
  /// Read and cleared by the driver (the desktop controller, the round server); never by the Sim.
  std::vector<SimNotice> notices;

  // Built in the constructor.
  EconomySystem& economy();
  MilitarySystem& military();
  CombatSystem& combat();
  StrikeSystem& strikes();
  NavalSystem& naval();
  DiplomacySystem& diplomacy();
  WarSystem& war();
  PoliticsSystem& politics();
  IntelSystem& intel();
  ResearchSystem& research();
  EventSystem& events();
  CouncilSystem& council();
  ScoreSystem& score();
  AiSystem& ai();
  BuildCommands& build();

  // Made on first use, then the same object for the life of the Sim.
  FleetCommand& navy();
  DefenseCommand& defense();
  CommandExecutor& commands();
  MessageSystem& messages();
  DeploySystem& deploy();
  OperationSystem& ops();
  StoreSystem& store();
  SeasonSystem& season();
  WorldEventSystem& worldEvents();
  MissionSystem& missions();
  RaidSystem& raids();
  NuclearSystem& nuclear();
  CrisisSystem& crisis();
  BazaarSystem& bazaar();
  UnionSystem& unions();
  TransferGuard& guard();
  StrategicPoints& strategic();
  BlocWeek& blocWeek();
  BondSystem& bonds();
  FuturesSystem& futures();
  InflationSystem& inflation();
  AirTransfer& air();
  CourtSystem& court();
  PressSystem& press();
  HonourSystem& honours();
  ArmyCommand& command();
  WarningSystem& warnings();
  BankSystem& bank();
  AllySupportSystem& allySupport();
  DebtSystem& debts();
  FacilitySystem& facilities();
  LandSystem& lands();
  GeographySystem& geo();
  SupplySystem& supply();
  AirspaceSystem& airspace();
  CoalitionSystem& coalition();
  WonderSystem& wonders();
  DynastySystem& dynasty();
  BlocAffairs& blocAffairs();

  // The same systems for those that only ask them; made on first use as above.
  const EconomySystem& economy() const;
  const MilitarySystem& military() const;
  const CombatSystem& combat() const;
  const StrikeSystem& strikes() const;
  const NavalSystem& naval() const;
  const DiplomacySystem& diplomacy() const;
  const WarSystem& war() const;
  const PoliticsSystem& politics() const;
  const IntelSystem& intel() const;
  const ResearchSystem& research() const;
  const EventSystem& events() const;
  const CouncilSystem& council() const;
  const ScoreSystem& score() const;
  const AiSystem& ai() const;
  const BuildCommands& build() const;
  const FleetCommand& navy() const;
  const DefenseCommand& defense() const;
  const CommandExecutor& commands() const;
  const MessageSystem& messages() const;
  const DeploySystem& deploy() const;
  const OperationSystem& ops() const;
  const StoreSystem& store() const;
  const SeasonSystem& season() const;
  const WorldEventSystem& worldEvents() const;
  const MissionSystem& missions() const;
  const RaidSystem& raids() const;
  const NuclearSystem& nuclear() const;
  const CrisisSystem& crisis() const;
  const BazaarSystem& bazaar() const;
  const UnionSystem& unions() const;
  const TransferGuard& guard() const;
  const StrategicPoints& strategic() const;
  const BlocWeek& blocWeek() const;
  const BondSystem& bonds() const;
  const FuturesSystem& futures() const;
  const InflationSystem& inflation() const;
  const AirTransfer& air() const;
  const CourtSystem& court() const;
  const PressSystem& press() const;
  const HonourSystem& honours() const;
  const ArmyCommand& command() const;
  const WarningSystem& warnings() const;
  const BankSystem& bank() const;
  const AllySupportSystem& allySupport() const;
  const DebtSystem& debts() const;
  const FacilitySystem& facilities() const;
  const LandSystem& lands() const;
  const GeographySystem& geo() const;
  const SupplySystem& supply() const;
  const AirspaceSystem& airspace() const;
  const CoalitionSystem& coalition() const;
  const WonderSystem& wonders() const;
  const DynastySystem& dynasty() const;
  const BlocAffairs& blocAffairs() const;

  const WorldAtlas& atlas() const { return state.atlasRef(); }

  /// Queues the notice, stamped with the country, when the country is
  /// human-played now; drops it otherwise.
  void notify(int country, SimNotice notice);
  /// Advances the world by one game day.
  void tick();
  /// Rebuilds the country's modifier map from its traits, reached techs, laws,
  /// government, wonders and temporary modifiers, dropping the expired ones.
  /// Whoever changes one of those sources calls it for that country.
  void recomputeModifiers(CountryState& country);

 private:
  template <class System>
  System& made(std::unique_ptr<System>& slot);

  std::unique_ptr<EconomySystem> economy_;
  std::unique_ptr<MilitarySystem> military_;
  std::unique_ptr<CombatSystem> combat_;
  std::unique_ptr<StrikeSystem> strikes_;
  std::unique_ptr<NavalSystem> naval_;
  std::unique_ptr<FleetCommand> navy_;
  std::unique_ptr<DefenseCommand> defense_;
  std::unique_ptr<DiplomacySystem> diplomacy_;
  std::unique_ptr<WarSystem> war_;
  std::unique_ptr<PoliticsSystem> politics_;
  std::unique_ptr<IntelSystem> intel_;
  std::unique_ptr<ResearchSystem> research_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<CouncilSystem> council_;
  std::unique_ptr<ScoreSystem> score_;
  std::unique_ptr<AiSystem> ai_;
  std::unique_ptr<BuildCommands> build_;
  std::unique_ptr<CommandExecutor> commands_;
  std::unique_ptr<MessageSystem> messages_;
  std::unique_ptr<DeploySystem> deploy_;
  std::unique_ptr<OperationSystem> ops_;
  std::unique_ptr<StoreSystem> store_;
  std::unique_ptr<SeasonSystem> season_;
  std::unique_ptr<WorldEventSystem> worldEvents_;
  std::unique_ptr<MissionSystem> missions_;
  std::unique_ptr<RaidSystem> raids_;
  std::unique_ptr<NuclearSystem> nuclear_;
  std::unique_ptr<CrisisSystem> crisis_;
  std::unique_ptr<BazaarSystem> bazaar_;
  std::unique_ptr<UnionSystem> unions_;
  std::unique_ptr<TransferGuard> guard_;
  std::unique_ptr<StrategicPoints> strategic_;
  std::unique_ptr<BlocWeek> blocWeek_;
  std::unique_ptr<BondSystem> bonds_;
  std::unique_ptr<FuturesSystem> futures_;
  std::unique_ptr<InflationSystem> inflation_;
  std::unique_ptr<AirTransfer> air_;
  std::unique_ptr<CourtSystem> court_;
  std::unique_ptr<PressSystem> press_;
  std::unique_ptr<HonourSystem> honours_;
  std::unique_ptr<ArmyCommand> command_;
  std::unique_ptr<WarningSystem> warnings_;
  std::unique_ptr<BankSystem> bank_;
  std::unique_ptr<AllySupportSystem> allySupport_;
  std::unique_ptr<DebtSystem> debts_;
  std::unique_ptr<FacilitySystem> facilities_;
  std::unique_ptr<LandSystem> lands_;
  std::unique_ptr<GeographySystem> geo_;
  std::unique_ptr<SupplySystem> supply_;
  std::unique_ptr<AirspaceSystem> airspace_;
  std::unique_ptr<CoalitionSystem> coalition_;
  std::unique_ptr<WonderSystem> wonders_;
  std::unique_ptr<DynastySystem> dynasty_;
  std::unique_ptr<BlocAffairs> blocAffairs_;
  std::unique_ptr<ModifierSums> modifierSums_;  // the recount's rows, kept between recounts
};

}  // namespace dravik

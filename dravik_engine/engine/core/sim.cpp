#include "engine/core/sim.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ai/ai_system.h"
#include "engine/commands/commands.h"
#include "engine/core/chat_filter.h"
#include "engine/core/event_system.h"
#include "engine/core/score_system.h"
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
#include "model/text_hash.h"
#include "rules/events.h"
#include "rules/laws.h"
#include "rules/research.h"
#include "rules/traits.h"

namespace dravik {

Sim::Sim(GameState state, std::shared_ptr<const EventCatalog> catalog, std::shared_ptr<ChatFilter> filter)
    : state(std::move(state)),
      catalog(catalog ? std::move(catalog) : std::make_shared<const EventCatalog>()),
      chatFilter(filter ? std::move(filter) : std::make_shared<ChatFilter>()),
      index(*this) {
  economy_ = std::make_unique<EconomySystem>(*this);
  military_ = std::make_unique<MilitarySystem>(*this);
  combat_ = std::make_unique<CombatSystem>(*this);
  strikes_ = std::make_unique<StrikeSystem>(*this);
  naval_ = std::make_unique<NavalSystem>(*this);
  diplomacy_ = std::make_unique<DiplomacySystem>(*this);
  war_ = std::make_unique<WarSystem>(*this);
  politics_ = std::make_unique<PoliticsSystem>(*this);
  intel_ = std::make_unique<IntelSystem>(*this);
  research_ = std::make_unique<ResearchSystem>(*this);
  events_ = std::make_unique<EventSystem>(*this);
  council_ = std::make_unique<CouncilSystem>(*this);
  score_ = std::make_unique<ScoreSystem>(*this);
  ai_ = std::make_unique<AiSystem>(*this);
  build_ = std::make_unique<BuildCommands>(*this);
  for (CountryState& country : this->state.countries) recomputeModifiers(country);
  index.rebuild();
}

Sim::~Sim() = default;

template <class System>
System& Sim::made(std::unique_ptr<System>& slot) {
  if (!slot) slot = std::make_unique<System>(*this);
  return *slot;
}

EconomySystem& Sim::economy() {
  return *economy_;
}
MilitarySystem& Sim::military() {
  return *military_;
}
CombatSystem& Sim::combat() {
  return *combat_;
}
StrikeSystem& Sim::strikes() {
  return *strikes_;
}
NavalSystem& Sim::naval() {
  return *naval_;
}
DiplomacySystem& Sim::diplomacy() {
  return *diplomacy_;
}
WarSystem& Sim::war() {
  return *war_;
}
PoliticsSystem& Sim::politics() {
  return *politics_;
}
IntelSystem& Sim::intel() {
  return *intel_;
}
ResearchSystem& Sim::research() {
  return *research_;
}
EventSystem& Sim::events() {
  return *events_;
}
CouncilSystem& Sim::council() {
  return *council_;
}
ScoreSystem& Sim::score() {
  return *score_;
}
AiSystem& Sim::ai() {
  return *ai_;
}
BuildCommands& Sim::build() {
  return *build_;
}

FleetCommand& Sim::navy() {
  return made(navy_);
}
DefenseCommand& Sim::defense() {
  return made(defense_);
}
CommandExecutor& Sim::commands() {
  return made(commands_);
}
MessageSystem& Sim::messages() {
  return made(messages_);
}
DeploySystem& Sim::deploy() {
  return made(deploy_);
}
OperationSystem& Sim::ops() {
  return made(ops_);
}
StoreSystem& Sim::store() {
  return made(store_);
}
SeasonSystem& Sim::season() {
  return made(season_);
}
WorldEventSystem& Sim::worldEvents() {
  return made(worldEvents_);
}
MissionSystem& Sim::missions() {
  return made(missions_);
}
RaidSystem& Sim::raids() {
  return made(raids_);
}
NuclearSystem& Sim::nuclear() {
  return made(nuclear_);
}
CrisisSystem& Sim::crisis() {
  return made(crisis_);
}
BazaarSystem& Sim::bazaar() {
  return made(bazaar_);
}
UnionSystem& Sim::unions() {
  return made(unions_);
}
TransferGuard& Sim::guard() {
  return made(guard_);
}
StrategicPoints& Sim::strategic() {
  return made(strategic_);
}
BlocWeek& Sim::blocWeek() {
  return made(blocWeek_);
}
BondSystem& Sim::bonds() {
  return made(bonds_);
}
FuturesSystem& Sim::futures() {
  return made(futures_);
}
InflationSystem& Sim::inflation() {
  return made(inflation_);
}
AirTransfer& Sim::air() {
  return made(air_);
}
CourtSystem& Sim::court() {
  return made(court_);
}
PressSystem& Sim::press() {
  return made(press_);
}
HonourSystem& Sim::honours() {
  return made(honours_);
}
ArmyCommand& Sim::command() {
  return made(command_);
}
WarningSystem& Sim::warnings() {
  return made(warnings_);
}
BankSystem& Sim::bank() {
  return made(bank_);
}
AllySupportSystem& Sim::allySupport() {
  return made(allySupport_);
}
DebtSystem& Sim::debts() {
  return made(debts_);
}
FacilitySystem& Sim::facilities() {
  return made(facilities_);
}
LandSystem& Sim::lands() {
  return made(lands_);
}
GeographySystem& Sim::geo() {
  return made(geo_);
}
SupplySystem& Sim::supply() {
  return made(supply_);
}
AirspaceSystem& Sim::airspace() {
  return made(airspace_);
}
CoalitionSystem& Sim::coalition() {
  return made(coalition_);
}
WonderSystem& Sim::wonders() {
  return made(wonders_);
}
DynastySystem& Sim::dynasty() {
  return made(dynasty_);
}
BlocAffairs& Sim::blocAffairs() {
  return made(blocAffairs_);
}

// Making a system on first use changes no world, so a const Sim makes it too; every Sim
// is built as a mutable object, so dropping the const here is sound.
const EconomySystem& Sim::economy() const {
  return const_cast<Sim&>(*this).economy();
}
const MilitarySystem& Sim::military() const {
  return const_cast<Sim&>(*this).military();
}
const CombatSystem& Sim::combat() const {
  return const_cast<Sim&>(*this).combat();
}
const StrikeSystem& Sim::strikes() const {
  return const_cast<Sim&>(*this).strikes();
}
const NavalSystem& Sim::naval() const {
  return const_cast<Sim&>(*this).naval();
}
const DiplomacySystem& Sim::diplomacy() const {
  return const_cast<Sim&>(*this).diplomacy();
}
const WarSystem& Sim::war() const {
  return const_cast<Sim&>(*this).war();
}
const PoliticsSystem& Sim::politics() const {
  return const_cast<Sim&>(*this).politics();
}
const IntelSystem& Sim::intel() const {
  return const_cast<Sim&>(*this).intel();
}
const ResearchSystem& Sim::research() const {
  return const_cast<Sim&>(*this).research();
}
const EventSystem& Sim::events() const {
  return const_cast<Sim&>(*this).events();
}
const CouncilSystem& Sim::council() const {
  return const_cast<Sim&>(*this).council();
}
const ScoreSystem& Sim::score() const {
  return const_cast<Sim&>(*this).score();
}
const AiSystem& Sim::ai() const {
  return const_cast<Sim&>(*this).ai();
}
const BuildCommands& Sim::build() const {
  return const_cast<Sim&>(*this).build();
}
const FleetCommand& Sim::navy() const {
  return const_cast<Sim&>(*this).navy();
}
const DefenseCommand& Sim::defense() const {
  return const_cast<Sim&>(*this).defense();
}
const CommandExecutor& Sim::commands() const {
  return const_cast<Sim&>(*this).commands();
}
const MessageSystem& Sim::messages() const {
  return const_cast<Sim&>(*this).messages();
}
const DeploySystem& Sim::deploy() const {
  return const_cast<Sim&>(*this).deploy();
}
const OperationSystem& Sim::ops() const {
  return const_cast<Sim&>(*this).ops();
}
const StoreSystem& Sim::store() const {
  return const_cast<Sim&>(*this).store();
}
const SeasonSystem& Sim::season() const {
  return const_cast<Sim&>(*this).season();
}
const WorldEventSystem& Sim::worldEvents() const {
  return const_cast<Sim&>(*this).worldEvents();
}
const MissionSystem& Sim::missions() const {
  return const_cast<Sim&>(*this).missions();
}
const RaidSystem& Sim::raids() const {
  return const_cast<Sim&>(*this).raids();
}
const NuclearSystem& Sim::nuclear() const {
  return const_cast<Sim&>(*this).nuclear();
}
const CrisisSystem& Sim::crisis() const {
  return const_cast<Sim&>(*this).crisis();
}
const BazaarSystem& Sim::bazaar() const {
  return const_cast<Sim&>(*this).bazaar();
}
const UnionSystem& Sim::unions() const {
  return const_cast<Sim&>(*this).unions();
}
const TransferGuard& Sim::guard() const {
  return const_cast<Sim&>(*this).guard();
}
const StrategicPoints& Sim::strategic() const {
  return const_cast<Sim&>(*this).strategic();
}
const BlocWeek& Sim::blocWeek() const {
  return const_cast<Sim&>(*this).blocWeek();
}
const BondSystem& Sim::bonds() const {
  return const_cast<Sim&>(*this).bonds();
}
const FuturesSystem& Sim::futures() const {
  return const_cast<Sim&>(*this).futures();
}
const InflationSystem& Sim::inflation() const {
  return const_cast<Sim&>(*this).inflation();
}
const AirTransfer& Sim::air() const {
  return const_cast<Sim&>(*this).air();
}
const CourtSystem& Sim::court() const {
  return const_cast<Sim&>(*this).court();
}
const PressSystem& Sim::press() const {
  return const_cast<Sim&>(*this).press();
}
const HonourSystem& Sim::honours() const {
  return const_cast<Sim&>(*this).honours();
}
const ArmyCommand& Sim::command() const {
  return const_cast<Sim&>(*this).command();
}
const WarningSystem& Sim::warnings() const {
  return const_cast<Sim&>(*this).warnings();
}
const BankSystem& Sim::bank() const {
  return const_cast<Sim&>(*this).bank();
}
const AllySupportSystem& Sim::allySupport() const {
  return const_cast<Sim&>(*this).allySupport();
}
const DebtSystem& Sim::debts() const {
  return const_cast<Sim&>(*this).debts();
}
const FacilitySystem& Sim::facilities() const {
  return const_cast<Sim&>(*this).facilities();
}
const LandSystem& Sim::lands() const {
  return const_cast<Sim&>(*this).lands();
}
const GeographySystem& Sim::geo() const {
  return const_cast<Sim&>(*this).geo();
}
const SupplySystem& Sim::supply() const {
  return const_cast<Sim&>(*this).supply();
}
const AirspaceSystem& Sim::airspace() const {
  return const_cast<Sim&>(*this).airspace();
}
const CoalitionSystem& Sim::coalition() const {
  return const_cast<Sim&>(*this).coalition();
}
const WonderSystem& Sim::wonders() const {
  return const_cast<Sim&>(*this).wonders();
}
const DynastySystem& Sim::dynasty() const {
  return const_cast<Sim&>(*this).dynasty();
}
const BlocAffairs& Sim::blocAffairs() const {
  return const_cast<Sim&>(*this).blocAffairs();
}

void Sim::notify(int country, SimNotice notice) {
  if (!state.isHuman(country)) return;
  notice.country = country;
  notices.push_back(std::move(notice));
}

// One recount's sums, each name in the slot it took when first met: a recount
// reuses the same rows instead of a fresh hash table of strings for every
// country, and builds a table only when the sums changed, which most monthly
// recounts do not.
class ModifierSums {
 public:
  void clear() {
    for (const std::size_t slot : order_) touched_[slot] = 0;
    order_.clear();
  }
  void add(std::string_view name, double value) { _addAt(_slot(name), value); }
  void add(const ModifierMap& map) {
    for (const auto& [key, value] : map) add(key, value);
  }
  // A map of the rules' tables, which stand unchanged for the whole run: its
  // names are looked up once, and later recounts go by its address.
  void addRules(const ModifierMap& map) {
    auto [it, fresh] = slotsOf_.try_emplace(&map);
    if (fresh)
      for (const auto& [key, value] : map) it->second.push_back(_slot(key));
    const std::size_t* slot = it->second.data();
    for (const auto& [key, value] : map) _addAt(*slot++, value);
  }
  // A row of one of the rules' arrays that stand for the whole run (the techs, a
  // law's options): its names are looked up once, by the row's place in its array,
  // so a recount takes no hash of an address for each of the many rows it adds.
  struct RowSlots {
    bool made = false;
    std::vector<std::size_t> slots;
  };
  void addRuleRow(RowSlots& row, const ModifierMap& map) {
    if (!row.made) {
      for (const auto& [key, value] : map) row.slots.push_back(_slot(key));
      row.made = true;
    }
    const std::size_t* slot = row.slots.data();
    for (const auto& [key, value] : map) _addAt(*slot++, value);
  }
  // The slots of the techs' rows, by their place in techs.
  std::vector<RowSlots>& techRows(const std::vector<TechDef>& techs) {
    if (techsOf_ != techs.data() || techRows_.size() != techs.size()) {
      techsOf_ = techs.data();
      techRows_.assign(techs.size(), RowSlots{});
    }
    return techRows_;
  }
  // The slots of each law's options, by the law's place in laws and the option's in the law.
  std::vector<std::vector<RowSlots>>& lawRows(const std::vector<LawDef>& laws) {
    if (lawsOf_ != laws.data() || lawRows_.size() != laws.size()) {
      lawsOf_ = laws.data();
      lawRows_.clear();
      for (const LawDef& law : laws) lawRows_.emplace_back(law.options.size());
    }
    return lawRows_;
  }
  // A country's traits and government as its last recount found them in the rules:
  // the same names, compared, stand for looking them up again.
  struct Found {
    std::vector<std::string> traitIds;
    std::vector<const TraitDef*> traits;
    bool governmentKnown = false;
    std::string governmentId;
    const GovernmentDef* government = nullptr;
  };
  const std::vector<const TraitDef*>& traitsOf(int country, const std::vector<std::string>& ids) {
    Found& found = _found(country);
    if (found.traits.size() != ids.size() || found.traitIds != ids) {
      found.traitIds = ids;
      found.traits.clear();
      for (const std::string& id : ids) found.traits.push_back(traitDef(id));
    }
    return found.traits;
  }
  const GovernmentDef* governmentOf(int country, const std::string& id) {
    Found& found = _found(country);
    if (!found.governmentKnown || found.governmentId != id) {
      found.governmentKnown = true;
      found.governmentId = id;
      found.government = governmentDef(id);
    }
    return found.government;
  }
  // What a recount adds, as this country's last full recount found it: the same
  // traits, tech levels, stored laws, government, wonders' and temporary modifiers
  // (names and bits, in order) add the same figures in the same order, so their sums
  // are the last ones again. The rules' tables stand for the whole run.
  struct Inputs {
    bool known = false;
    const void* techs = nullptr;
    std::vector<std::string> traits;
    std::array<std::int64_t, enumCount<TechBranch>> levels{};
    std::vector<std::pair<std::string, std::int64_t>> laws;
    std::string government;
    std::vector<std::pair<std::string, std::uint64_t>> added;  // the wonders', then the temporary
  };
  static bool sameAdded(const std::vector<std::pair<std::string, std::uint64_t>>& kept,
                        const ModifierMap& wonders, const std::vector<TempModifier>& temps) {
    if (kept.size() != wonders.size() + temps.size()) return false;
    auto it = kept.begin();
    for (const auto& [key, value] : wonders) {
      if (it->first != key || it->second != std::bit_cast<std::uint64_t>(value)) return false;
      ++it;
    }
    for (const TempModifier& t : temps) {
      if (it->first != t.key || it->second != std::bit_cast<std::uint64_t>(t.value)) return false;
      ++it;
    }
    return true;
  }
  // Whether the country adds what its last full recount added; if so, the sums are its last ones.
  bool sameInputs(const CountryState& country, const void* techs,
                  const std::array<std::int64_t, enumCount<TechBranch>>& levels, const ModifierMap& wonders) {
    if (country.index < 0 || static_cast<std::size_t>(country.index) >= inputs_.size() ||
        static_cast<std::size_t>(country.index) >= last_.size())
      return false;
    const Inputs& in = inputs_[static_cast<std::size_t>(country.index)];
    const Last& last = last_[static_cast<std::size_t>(country.index)];
    if (!in.known || !last.known || in.techs != techs || in.levels != levels || in.traits != country.traits ||
        in.government != country.government || in.laws.size() != country.laws.size() ||
        !sameAdded(in.added, wonders, country.tempModifiers))
      return false;
    auto law = in.laws.begin();
    for (const auto& [id, option] : country.laws) {
      if (law->first != id || law->second != option) return false;
      ++law;
    }
    clear();
    for (std::size_t i = 0; i < last.slots.size(); ++i) {
      const std::size_t slot = last.slots[i];
      touched_[slot] = 1;
      values_[slot] = std::bit_cast<double>(last.bits[i]);
      order_.push_back(slot);
    }
    return true;
  }
  void keepInputs(const CountryState& country, const void* techs,
                  const std::array<std::int64_t, enumCount<TechBranch>>& levels, const ModifierMap& wonders) {
    if (country.index < 0) return;
    if (static_cast<std::size_t>(country.index) >= inputs_.size())
      inputs_.resize(static_cast<std::size_t>(country.index) + 1);
    Inputs& in = inputs_[static_cast<std::size_t>(country.index)];
    in.known = true;
    in.techs = techs;
    in.traits = country.traits;
    in.levels = levels;
    in.laws.assign(country.laws.begin(), country.laws.end());
    in.government = country.government;
    in.added.clear();
    for (const auto& [key, value] : wonders) in.added.emplace_back(key, std::bit_cast<std::uint64_t>(value));
    for (const TempModifier& t : country.tempModifiers)
      in.added.emplace_back(t.key, std::bit_cast<std::uint64_t>(t.value));
  }
  // The same names with the same bits, as the totals compare a new table.
  bool sameAs(const ModifierTotals& held) const {
    if (held.size() != order_.size()) return false;
    for (const std::size_t slot : order_) {
      const auto it = held.find(names_[slot]);
      if (it == held.end() ||
          std::bit_cast<std::uint64_t>(it->second) != std::bit_cast<std::uint64_t>(values_[slot]))
        return false;
    }
    return true;
  }
  // Whether held is the table this country's last recount left, with these
  // same sums: a table's stamp moves with every change, so the sums need not
  // be looked up name by name in it again.
  bool sameAsLast(int country, const ModifierTotals& held) const {
    if (country < 0 || static_cast<std::size_t>(country) >= last_.size()) return false;
    const Last& last = last_[static_cast<std::size_t>(country)];
    if (!last.known || last.stamp != held.stamp() || last.slots != order_) return false;
    for (std::size_t i = 0; i < order_.size(); ++i)
      if (last.bits[i] != std::bit_cast<std::uint64_t>(values_[order_[i]])) return false;
    return true;
  }
  // Called once held has taken these sums (or found them equal).
  void remember(int country, const ModifierTotals& held) {
    if (country < 0) return;
    if (static_cast<std::size_t>(country) >= last_.size())
      last_.resize(static_cast<std::size_t>(country) + 1);
    Last& last = last_[static_cast<std::size_t>(country)];
    last.known = true;
    last.stamp = held.stamp();
    last.slots = order_;
    last.bits.clear();
    for (const std::size_t slot : order_) last.bits.push_back(std::bit_cast<std::uint64_t>(values_[slot]));
  }
  ModifierTotals::Map table() const {
    ModifierTotals::Map map;
    for (const std::size_t slot : order_) map.emplace(names_[slot], values_[slot]);
    return map;
  }

 private:
  void _addAt(std::size_t slot, double value) {
    if (!touched_[slot]) {
      touched_[slot] = 1;
      values_[slot] = 0;
      order_.push_back(slot);
    }
    values_[slot] += value;
  }
  Found& _found(int country) {
    // A country outside the table (none is) takes a scratch entry that is looked up afresh each time.
    if (country < 0) {
      scratch_ = Found{};
      return scratch_;
    }
    if (static_cast<std::size_t>(country) >= found_.size())
      found_.resize(static_cast<std::size_t>(country) + 1);
    return found_[static_cast<std::size_t>(country)];
  }
  std::size_t _slot(std::string_view name) {
    if (const auto it = slotOf_.find(name); it != slotOf_.end()) return it->second;
    const std::size_t slot = names_.size();
    names_.emplace_back(name);
    slotOf_.emplace(names_.back(), slot);
    values_.push_back(0);
    touched_.push_back(0);
    return slot;
  }

  TextMap<std::size_t> slotOf_;
  std::unordered_map<const ModifierMap*, std::vector<std::size_t>> slotsOf_;
  std::vector<std::string> names_;
  std::vector<double> values_;
  std::vector<char> touched_;
  std::vector<std::size_t> order_;  // the slots of this recount, in the order first met
  struct Last {
    bool known = false;
    std::uint64_t stamp = 0;
    std::vector<std::size_t> slots;
    std::vector<std::uint64_t> bits;
  };
  std::vector<Last> last_;  // by country: its last recount's sums and the stamp of the table they left
  const TechDef* techsOf_ = nullptr;
  std::vector<RowSlots> techRows_;
  const LawDef* lawsOf_ = nullptr;
  std::vector<std::vector<RowSlots>> lawRows_;
  std::vector<Found> found_;    // by country
  std::vector<Inputs> inputs_;  // by country
  Found scratch_;
};

namespace {

// Everything a country's rules, wonders and temporary modifiers add, in that order.
void sumModifiers(ModifierSums& sum, const CountryState& country,
                  const std::array<std::int64_t, enumCount<TechBranch>>& levels,
                  const ModifierMap& fromWonders) {
  sum.clear();
  for (const TraitDef* trait : sum.traitsOf(country.index, country.traits))
    if (trait) sum.addRules(trait->modifiers);
  const std::vector<TechDef>& techs = techDefs();
  std::vector<ModifierSums::RowSlots>& techRows = sum.techRows(techs);
  for (std::size_t t = 0; t < techs.size(); ++t)
    if (levels[enumIndex(techs[t].branch)] >= techs[t].level) sum.addRuleRow(techRows[t], techs[t].modifiers);
  const std::vector<LawDef>& laws = lawDefs();
  std::vector<std::vector<ModifierSums::RowSlots>>& lawRows = sum.lawRows(laws);
  // A country's laws are mostly stored in the rules' order: each is looked for first
  // where the one before it was found, then through the whole map.
  std::size_t next = 0;
  for (std::size_t l = 0; l < laws.size(); ++l) {
    const LawDef& law = laws[l];
    const std::int64_t* chosen = nullptr;
    if (next < country.laws.size() &&
        (country.laws.begin() + static_cast<std::ptrdiff_t>(next))->first == law.id) {
      chosen = &(country.laws.begin() + static_cast<std::ptrdiff_t>(next))->second;
      ++next;
    } else if (const auto it = country.laws.find(law.id); it != country.laws.end()) {
      chosen = &it->second;
      next = static_cast<std::size_t>(it - country.laws.begin()) + 1;
    }
    // A stored index that names no option adds nothing; an untouched law stands at its default.
    const std::int64_t option = chosen ? *chosen : law.defaultOption;
    if (option >= 0 && option < static_cast<std::int64_t>(law.options.size()))
      sum.addRuleRow(lawRows[l][static_cast<std::size_t>(option)],
                     law.options[static_cast<std::size_t>(option)].modifiers);
  }
  if (const GovernmentDef* government = sum.governmentOf(country.index, country.government))
    sum.addRules(government->modifiers);
  sum.add(fromWonders);
  for (const TempModifier& t : country.tempModifiers) sum.add(t.key, t.value);
}

}  // namespace

void Sim::recomputeModifiers(CountryState& country) {
  if (!modifierSums_) modifierSums_ = std::make_unique<ModifierSums>();
  ModifierSums& sum = *modifierSums_;
  // A temporary modifier lasts through its last day; the ones gone add nothing below.
  std::erase_if(country.tempModifiers, [this](const TempModifier& t) { return t.until < state.day; });
  std::array<std::int64_t, enumCount<TechBranch>> levels{};
  for (const auto& [branch, level] : country.tech) levels[enumIndex(branch)] = level;
  const std::vector<TechDef>& techs = techDefs();
  const ModifierMap fromWonders = wonders().modifiersOf(country.index);
  if (!sum.sameInputs(country, techs.data(), levels, fromWonders)) {
    sumModifiers(sum, country, levels, fromWonders);
    sum.keepInputs(country, techs.data(), levels, fromWonders);
  }
  if (sum.sameAsLast(country.index, country.modifiers)) return;
  if (!sum.sameAs(country.modifiers)) country.modifiers = sum.table();
  sum.remember(country.index, country.modifiers);
}

}  // namespace dravik

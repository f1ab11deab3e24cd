#pragma once
// The changing state of one country. The engine systems read and write its
// fields directly; the record itself only holds the data, its saved form and a
// handful of lookups. Money is in millions of the era's money, rates and shares
// are fractions, days count from the scenario start and country references are
// atlas indexes with -1 for none.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/country_records.h"
#include "model/enum_table.h"
#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"
#include "model/text_hash.h"

namespace dravik {

struct LawDef;

/// One real per good, indexed by enumIndex(Good).
using GoodArray = std::array<double, enumCount<Good>>;
using GoodFlags = std::array<bool, enumCount<Good>>;
/// Support of each faction, indexed by enumIndex(Faction).
using FactionArray = std::array<double, enumCount<Faction>>;
using CategoryCounts = OrderedMap<BuildingCategory, std::int64_t>;

/// A country's modifiers summed by name. Every change takes a stamp no other
/// change anywhere has taken, so two tables with one stamp hold the same sums
/// (a copy keeps its source's stamp): a reader may keep figures derived from a
/// table for as long as its stamp stays. A reference from operator[] is for
/// the write at hand only; kept and written later it would bypass the stamp.
class ModifierTotals {
 public:
  using Map = TextMap<double>;
  using const_iterator = Map::const_iterator;
  using iterator = const_iterator;  // no writing through an iterator

  ModifierTotals() = default;
  ModifierTotals(Map sums) : sums_(std::move(sums)), stamp_(nextStamp()) {}
  ModifierTotals(std::initializer_list<Map::value_type> rows) : sums_(rows), stamp_(nextStamp()) {}
  ModifierTotals(const ModifierTotals&) = default;
  ModifierTotals& operator=(const ModifierTotals&) = default;
  // The source is left empty, which the stamp of a new table (0) stands for.
  ModifierTotals(ModifierTotals&& o) noexcept : sums_(std::move(o.sums_)), stamp_(o.stamp_) { o.reset(); }
  ModifierTotals& operator=(ModifierTotals&& o) noexcept {
    if (this != &o) {
      sums_ = std::move(o.sums_);
      stamp_ = o.stamp_;
      o.reset();
    }
    return *this;
  }
  /// Sums equal to those held keep the stamp: the monthly recount of every
  /// country leaves what readers derived in place.
  ModifierTotals& operator=(Map sums);
  ModifierTotals& operator=(std::initializer_list<Map::value_type> rows) { return *this = Map(rows); }

  /// The sum under name; a missing name starts at 0.
  double& operator[](std::string_view name);
  void clear();

  std::uint64_t stamp() const { return stamp_; }
  const_iterator begin() const { return sums_.begin(); }
  const_iterator end() const { return sums_.end(); }
  const_iterator find(std::string_view name) const { return sums_.find(name); }
  std::size_t size() const { return sums_.size(); }
  bool empty() const { return sums_.empty(); }

  friend bool operator==(const ModifierTotals& a, const ModifierTotals& b) { return a.sums_ == b.sums_; }
  friend bool operator==(const ModifierTotals& a, const Map& b) { return a.sums_ == b; }

 private:
  static std::uint64_t nextStamp();
  // The same names with the same bits: -0 and 0 differ, a NaN equals itself.
  bool sameSums(const Map& o) const;
  void reset() {
    sums_.clear();
    stamp_ = 0;
  }

  Map sums_;
  std::uint64_t stamp_ = 0;  // 0 only for a table never written, or emptied by a move
};

struct CountryState {
  explicit CountryState(int index);

  // Life, exile and fall.
  int index;
  bool alive = true;
  int exileHost = -1;  // host of the government in exile, -1 when not in exile
  std::int64_t exileDay = -1;
  std::int64_t fallDay = -1;  // a fallen player's country waiting to be liberated
  std::vector<int> fallAllies;
  bool refugee = false;

  // Facility capacity per building category.
  CategoryCounts capBase;
  CategoryCounts capStart;
  CategoryCounts capLevels;
  std::optional<CapWork> capWork;
  std::optional<CapWork> capWork2;  // set only while capWork is set
  std::int64_t capProvinces = 0;
  bool autoSupplyAll = false;
  std::optional<bool> hasCoast;  // none before the first geography step
  std::int64_t armsBonus = 0;
  double armsProgramDays = -1;  // -1 when no programme runs

  // Public finance.
  double treasury = 0;
  double debt = 0;
  double gdp = 0;
  double growth = 0.02;
  double baseGrowth = 0.02;
  double inflation = 0.03;
  double unemployment = 0.06;
  double baseUnemployment = 0.06;
  double tax = 0.2;
  double interest = 0.03;
  OrderedMap<BudgetLine, double> budget;
  OrderedMap<std::string, double> ledger;  // today's money movements, signed
  double lastDayBalance = 0;

  // Goods and power; the day's flows hold the last completed day.
  GoodArray stock{};
  GoodArray produced{};
  GoodArray consumed{};
  GoodArray traded{};          // imports positive, exports negative
  GoodArray civilDemand{};     // not saved
  GoodArray shortage{};        // share of civilian demand not covered
  GoodArray industryDemand{};  // not saved
  double militaryFuel = 0;
  GoodArray demandScale;
  GoodArray reserveDays;
  GoodFlags exportAllowed;  // "export" is a keyword in C++
  double powerSupply = 0;
  double powerDemand = 0;
  double powerRatio = 1;
  double tradeEfficiency = 1;

  // People and politics.
  double population = 0;
  double approval = 60;
  double stability = 60;
  double legitimacy = 60;
  double corruption = 30;
  double influence = 100;
  double prestige = 0;
  double reputation = 60;
  double exhaustion = 0;
  // What approval and stability drift toward, held between the fifth days that
  // recompute them and saved, so a reloaded world drifts alike; none before
  // the first politics step (and in saves older than these keys).
  std::optional<double> approvalTarget;   // "apt"
  std::optional<double> stabilityTarget;  // "stt"
  FactionArray factions;
  std::string government = "presidential_republic";
  std::string leader;
  std::string bio;
  std::int64_t election = -1;
  OrderedMap<std::string, std::int64_t> laws;  // option index per law id, as saved
  std::vector<std::string> traits;
  std::vector<TempModifier> tempModifiers;
  std::vector<Loan> loans;
  ModifierTotals modifiers;  // not saved; rebuilt by the simulation

  // Forces at home and on order.
  OrderedMap<UnitType, std::int64_t> depot;
  std::vector<ProductionOrder> production;
  std::vector<TrainingBatch> training;
  std::vector<ArmsDelivery> deliveries;
  double readiness = 80;
  double armsImport = 0;
  OrderedMap<std::int64_t, double> suppliers;  // supplier -> money spent on its arms
  double manpowerUsed = 0;
  OrderedMap<std::int64_t, std::int64_t> casusBelli;  // target country -> last day of the claim
  std::vector<ConstructionProject> construction;

  // Research and ministers.
  OrderedMap<TechBranch, std::int64_t> tech;
  std::vector<ResearchSlot> research;
  double researchPerDay = 0;
  std::vector<std::string> delegated;  // a set: each area at most once, in insertion order
  bool vicePresident = false;
  std::vector<MinisterLogEntry> ministerLog;
  std::vector<std::string> guideDone;  // a set, like delegated

  // Nuclear programme.
  std::int64_t warheads = 0;
  double nuclearProgress = 0;
  bool nuclearPermit = false;
  bool nuclearIllegal = false;

  // Computer opponent.
  AiPersonality personality = AiPersonality::trader;
  std::int64_t aiPlan = 0;
  std::int64_t aiArmy = 0;
  std::optional<int> aiTarget;
  std::int64_t aiPrep = -1;
  OrderedMap<std::string, std::int64_t> cooldown;  // event id -> day it last fired

  // Score and history.
  double score = 0;
  std::int64_t rank = 0;
  double militaryPower = 0;
  std::vector<CountrySnapshot> history;

  std::int64_t techLevel(TechBranch branch) const;
  /// The option in force of a law: the chosen index while it names one of the
  /// law's options, otherwise the law's default (an edited save may hold anything).
  int lawOption(const LawDef& law) const;
  double mod(std::string_view name) const;
  std::int64_t depotCount(UnitType type) const;
  /// Adds a signed count; an entry that falls to 0 or below is removed.
  void addDepot(UnitType type, std::int64_t count);
  /// capWork then capWork2, those that are set.
  std::vector<CapWork> capWorks() const;

  json::object toJson() const;
  /// The same record with "history" written as an empty list, in its place:
  /// for a caller that keeps the monthly histories apart, written only when
  /// they change (the largest part of the record, and rarely read whole).
  json::object toJsonWithoutHistory() const;
  /// The same form into an object sink of model/json_out.h.
  template <class Obj>
  void writeFields(Obj& o) const {
    writeFieldsWith(o, true);
  }
  /// Without `withHistory`, "history" is written as an empty list.
  template <class Obj>
  void writeFieldsWith(Obj& o, bool withHistory) const;
  static CountryState fromJson(const json::value& v);
};

}  // namespace dravik

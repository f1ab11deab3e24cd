#pragma once
// Production with the power grid, the world market, public finance, construction,
// and the weekly and monthly macroeconomy.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/modifier_rows.h"
#include "model/enum_table.h"
#include "model/enums.h"
#include "model/ordered_map.h"
#include "model/province_state.h"

namespace dravik {

class Sim;
struct BuildingDef;
struct ConstructionProject;
struct CountryState;
struct ProvinceDef;
struct ProvinceState;

/// Civilian demand of one good: units per day per million inhabitants and per billion of GDP.
struct DemandCoef {
  double perMillion = 0;
  double perBillion = 0;
};

/// The goods with civilian demand in an era, in `Good` order.
using CivilianDemandTable = OrderedMap<Good, DemandCoef>;

/// 1 + a sum of modifiers as a multiplier. Stacked penalties stop at 0: an
/// output, income or demand never turns negative.
inline double multiplierOf(double modifierSum) {
  return modifierSum > -1 ? 1 + modifierSum : 0.0;
}

class EconomySystem {
 public:
  using PerGood = std::array<double, enumCount<Good>>;

  explicit EconomySystem(Sim& sim);

  // ---- daily production and power
  /// Clears the day's figures, runs the power grid and every building, then
  /// serves the population's demand from the stocks.
  void dailyProduction();
  /// Civilian electricity demand of a country.
  double powerDemandCivil(int country) const;
  /// Today's civilian demand of a good for a country.
  double civilDemand(int country, Good good) const;
  /// The civilian demand coefficients of the current era.
  static const CivilianDemandTable& civilianDemand();
  /// Sum of one building-effect key over the provinces the country controls,
  /// computed for all countries at once and kept for the day.
  double countryEffect(int country, std::string_view key) const;
  /// Called whenever control of a province or its buildings change.
  void invalidateEffects();
  /// How far today's world price lets each good's producers run above or below
  /// their input-limited rate (0.6..1.2), recomputed every morning.
  const PerGood& priceFactor() const { return priceFactor_; }
  /// Sun or wind factor of a generating building at a site: 1 for other plants.
  static double renewableSiteFactor(const BuildingDef& def, const ProvinceDef& site, double renewableOutput);

  // ---- world market
  /// Today's world price of a good, in millions per unit: the stored price times the active shocks.
  double price(Good good) const;
  /// The markup on purchases from the market.
  double buyMarkupFor(int country) const;
  /// What a purchase costs; without a country at the plain 15 % markup.
  double buyCost(Good good, double quantity, std::optional<int> country = std::nullopt) const;
  /// A direct purchase from the market: refusal text, or none when bought.
  std::optional<std::string> buyGood(int country, Good good, double quantity);
  /// Clears the world market of the day, good after good.
  void dailyMarket();
  /// The country's order of the day before clearing: positive a wish to buy,
  /// negative an offer to sell, 0 neither. Energy goods are never offered
  /// while an energy sanction is in force on the country.
  double marketOrder(int country, Good good, bool energySanctioned) const;

  // ---- public finance
  /// Taxes, other income, the budget, upkeep and interest of every living
  /// country, then repayment from a surplus and the cover of a deficit.
  void dailyFinance();
  /// Yearly tax income as a share of GDP.
  double taxShare(int country) const;
  /// Daily upkeep of the buildings in the provinces the country controls.
  double buildingUpkeep(int country) const;
  /// Daily income from the canals the country holds.
  double _canalIncome(int country) const;
  /// The built GDP of the provinces each country owns, one entry per country.
  std::vector<double> builtGdpByCountry() const;
  /// The debt-to-GDP ratio below which a deficit is simply borrowed.
  double borrowLimit(int country) const;
  /// A negative treasury is borrowed, or lost as unpaid wages once the country can borrow no more.
  void cover(int country);
  std::optional<std::string> repayPublicDebt(int country, double amount);
  /// The end of the day: counts the people and covers every deficit again.
  void settle();
  void _countPeople();

  // ---- construction progress
  /// Advances every country's projects by a day and completes the finished ones.
  void dailyConstruction();
  /// Puts a finished level into the province and announces it.
  void completeBuilding(int country, int province, BuildingType type, std::int64_t level, double cost);
  /// Damages every building of the province by a share of its condition; returns the GDP lost.
  double damageProvince(int province, double fraction);

  // ---- weekly step
  /// One strait's rule for one country: none while nobody holds the strait, 0 free
  /// passage, a toll in percent, or negative for closed.
  using StraitRuleFn = std::function<std::optional<double>(std::string_view strait, int country)>;
  /// Trade efficiency, the price history and a little repair of damaged buildings.
  void weekly();
  /// Recomputes the trade efficiency of every living country.
  void updateTradeEfficiency();
  /// The trade efficiency a country has under the given strait rules (0.05..1.6).
  double tradeEfficiencyOf(int country, const StraitRuleFn& straitRule) const;
  /// The share of a country's trade that passes a strait; 0 for a strait or country id not in the table.
  static double straitExposure(std::string_view strait, std::string_view countryId);

  // ---- monthly macroeconomy
  /// Growth, inflation, unemployment, population, immigration and survey of every living country.
  void monthly();
  void _immigration(int country);
  void _survey(int country);

 private:
  // ---- modifiers the daily steps read
  enum class DailyMod : std::size_t {
    energyDemand,
    renewableOutput,
    powerOutput,
    allRawOutput,
    miningOutput,
    industryOutput,
    farmOutput,
    dryFarming,
    importCost,
    tradeIncome,
    taxRate,
    taxEfficiency,
    tourism,
    subsidySpend,
    debtInterest,
    transitIncome,
    constructionSpeed,
    factoryBuildSpeed,
    blockadeResist,
    count
  };
  static constexpr std::size_t kDailyMods = static_cast<std::size_t>(DailyMod::count);
  // One country's daily modifiers, then each good's own output bonus.
  const double* _modRow(int country) const;
  static std::vector<std::string_view> dailyModNames();
  double _mod(int country, DailyMod m) const { return _modRow(country)[static_cast<std::size_t>(m)]; }
  double _outputMod(int country, Good good) const { return _modRow(country)[kDailyMods + enumIndex(good)]; }

  // ---- daily production and power
  double _countryEffect(int country, std::string_view key) const;
  /// The row of a building-effect name in the day's sums; none when no building of the era carries it.
  static std::optional<std::size_t> _effectRow(std::string_view key);
  /// One row's sum for a country, the day's sums made first if they are out of date.
  double _effectAt(int country, std::optional<std::size_t> row) const;
  /// _effectAt for a step that made the sums fresh and changes no building until it ends.
  double _freshEffect(int country, std::optional<std::size_t> row) const;
  bool _effectsStale() const;
  void _sumEffects() const;

  // ---- trade efficiency
  // What the figure reads beyond the country's own record, counted or looked up by the caller:
  // its treaties and blocs, and its buildings' pipeline and trade sums.
  struct TradeCounts {
    int freeTradeTreaties = 0;
    int economicBlocs = 0;
    double pipeline = 0;
    double trade = 0;
  };
  double _tradeEfficiency(int country, const StraitRuleFn& straitRule, const TradeCounts& counts) const;

  // ---- world market
  void _ledger(int country, std::string_view key, double amount);
  /// marketOrder with the food storage's effect row looked up by the caller, once for the day.
  double _marketOrder(int country, Good good, bool energySanctioned,
                      std::optional<std::size_t> foodStorageRow) const;
  /// _ledger for the clearing's imports and exports lines, through tradeLine_.
  void _tradeLedger(std::size_t country, bool imports, double amount);
  void _clearGood(Good good);

  Sim& sim_;

  // ---- daily production and power
  PerGood priceFactor_;
  // The daily modifier names, then every good's output key; see _modRow.
  ModifierRows dailyMods_;
  // The modifiers the monthly step reads for every living country, by the same rows.
  ModifierRows monthlyMods_;
  static std::vector<std::string_view> monthlyModNames();
  // The day's building effect sums, by effect name then country.
  mutable std::vector<double> effectSums_;
  mutable std::int64_t effectDay_ = -1;
  // Working rows of one summing: a province's sums and the names it touched.
  mutable std::vector<double> effectInProvince_;
  mutable std::vector<std::size_t> effectTouched_;
  // The newest building stamp when the sums were last checked.
  mutable std::uint64_t effectStamp_ = 0;
  // One province's effect sums as last made, with the stamp of the buildings
  // they were made from: a province whose buildings did not change is not summed again.
  struct ProvinceEffects {
    std::uint64_t stamp = 0;
#ifndef NDEBUG
    std::vector<BuildingInstance> from;  // kept to catch a change that took no stamp
#endif
    std::vector<std::pair<std::size_t, double>> sums;  // the names its buildings touch, each once
    int to = -1;  // the country its sums went to at the last fold; -1 for none
  };
  mutable std::vector<std::pair<std::size_t, double>> provinceSums_;
  mutable std::vector<ProvinceEffects> provinceEffects_;
  mutable const void* provinceEffectsTable_ = nullptr;
  // The modifiers and effects one country's producers read, made on its first producer of the day.
  struct OutputMods {
    bool ready = false;
    double allRaw = 1;
    double mining = 1;
    double industry = 1;
    double cementBonus = 1;
    double foodBonus = 1;
    double farmOutput = 1;
    double dryFarming = 1;
  };
  std::vector<OutputMods> outputMods_;
  // Working counts of one trade-efficiency update, by country.
  std::vector<int> freeTradeCount_;
  std::vector<int> economicBlocCount_;
  // A building the later steps of a day's production visit: a plant, or anything with
  // inputs or outputs.
  struct Site {
    const BuildingDef* def;
    int province;
    int controller;
    // A producer's level x condition x the occupation rate; a plant's power at full input.
    double rate;
  };
  // The provinces whose sites the day visits, in province order, found in the first
  // pass: the later steps read each province's kept sites in place rather than copies.
  std::vector<std::uint32_t> producing_;
  // What one province's buildings bring to a day's production, kept while its buildings,
  // its controller and its occupation stand: most provinces change none of them from one
  // day to the next. The inputs its buildings ask of the controller's stocks and the
  // electricity they draw are kept figure by figure in building order, so the day adds
  // the same figures in the same order as a walk over the buildings would.
  struct ProvinceSites {
    bool made = false;
    std::uint64_t stamp = 0;  // the buildings' stamp
    int controller = -1;
    bool occupied = false;
    const void* table = nullptr;  // the building catalogue they were read from
    std::vector<Site> plants;
    std::vector<Site> producers;
    std::vector<std::pair<std::size_t, double>> needs;  // good, quantity at full operation
    std::vector<double> draws;                          // electricity drawn
    double farmWater = 0;
  };
  void _gatherSites(int province, int controller, ProvinceSites& sites) const;
  // The day's production, in its order.
  void _setPriceFactors();
  void _startDay();
  void _gatherNeeds();
  void _setSatisfactions();
  void _runPlants();
  void _runGrid();
  const OutputMods& _outputModsOf(std::size_t country, std::optional<std::size_t> cementRow,
                                  std::optional<std::size_t> foodRow);
  double _runningRate(const BuildingDef& def, bool fertilizerOptional, const PerGood& satisfied,
                      double powerRatio) const;
  void _runProducers();
  void _servePopulation();
  std::vector<ProvinceSites> provinceSites_;
  // By province: the water its buildings give its farms, summed in the same pass.
  std::vector<double> farmWater_;
  // What a province's ground gives a farm, a solar and a wind plant before the
  // country's modifiers: read from the atlas once, as it never changes under a Sim
  // and the day would otherwise visit its large province records for every farm.
  struct GroundFactors {
    double farm = 0;  // terrain and river
    double solar = 1;
    double wind = 1;
    bool desert = false;
  };
  static GroundFactors _groundOf(const ProvinceDef& site);
  std::vector<GroundFactors> ground_;
  // Working arrays of one production step, one entry per country; kept to avoid reallocating.
  std::vector<PerGood> need_;
  std::vector<PerGood> satisfaction_;

  // ---- world market
  // What a country's trade of the day is charged or earns, looked up once per day.
  struct DayTerms {
    double importCost = 1;
    double tradeIncome = 1;
    std::optional<bool> energySanctioned;  // asked on the first energy good
  };
  std::vector<DayTerms> dayTerms_;  // one entry per country
  std::vector<double> order_;       // the day's orders, a row of every good per country
  // Where each country's exports and imports lines stand in its ledger, -1 until found.
  std::vector<std::int32_t> tradeLine_;

  // ---- public finance
  std::vector<double> builtGdp_;  // the day's built GDP by owner
  std::vector<double> people_;    // the day's head count by owner
  // A country's building upkeep as last summed, with the provinces it held and their
  // buildings' stamps then: while the same provinces hold the same buildings the sum is
  // the one the walk over them would give, figure for figure.
  struct UpkeepSum {
    const void* table = nullptr;                      // the upkeep weights it was summed with
    std::vector<std::pair<int, std::uint64_t>> from;  // province, buildings' stamp
    double upkeep = 0;
  };
  mutable std::vector<UpkeepSum> upkeepSums_;  // by country
};

}  // namespace dravik

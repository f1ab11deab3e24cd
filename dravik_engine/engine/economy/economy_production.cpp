// The first economic step of the day: power grid, buildings and the population's
// demand. The building effects it reads are summed in economy_effects.cpp.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr double kOccupiedRate = 0.45;
constexpr double kSmallEconomyGdp = 5000;

// Electricity per million inhabitants by income class, richest first.
constexpr double kCivilPowerPerMillion[] = {120, 80, 50, 25, 10};

// Farming by terrain, in `Terrain` order.
constexpr double kFarmTerrain[] = {1.2, 0.25, 0.4, 0.8, 0.8, 0.7, 0.1, 1.4, 0.3};
static_assert(std::size(kFarmTerrain) == enumCount<Terrain>);

struct DemandRow {
  Good good;
  DemandCoef coef;
};

constexpr DemandRow kModernDemand[] = {
    {Good::fish, {0.02, 0}},       {Good::food, {0.8, 0}},          {Good::fuel, {0.25, 0.35}},
    {Good::steel, {0, 0.012}},     {Good::aluminum, {0, 0.0008}},   {Good::chemicals, {0, 0.004}},
    {Good::cement, {0.05, 0.08}},  {Good::electronics, {0, 0.012}}, {Good::chips, {0, 0.012}},
    {Good::batteries, {0, 0.002}}, {Good::medicine, {0.25, 0}},
};

constexpr DemandRow kMedievalDemand[] = {
    {Good::timber, {0.05, 0.01}}, {Good::fish, {0.02, 0}},      {Good::food, {0.8, 0}},
    {Good::steel, {0, 0.004}},    {Good::cement, {0.03, 0.02}}, {Good::medicine, {0.04, 0}},
};

double demandOf(const DemandCoef& coef, const CountryState& c, std::size_t good) {
  return (coef.perMillion * c.population / 1'000'000 + coef.perBillion * c.gdp / 1'000) * c.demandScale[good];
}

template <std::size_t N>
CivilianDemandTable demandTable(const DemandRow (&rows)[N]) {
  CivilianDemandTable table;
  for (const DemandRow& row : rows) table.insertOrAssign(row.good, row.coef);
  return table;
}

// The province's deposit of a name, 0 when it has none: a walk that tells most
// names apart by their length and first letter before comparing them whole.
std::int64_t depositLevel(const ProvinceState& province, const std::string& name) {
  for (const auto& [deposit, level] : province.deposits)
    if (deposit.size() == name.size() && deposit.data()[0] == name.data()[0] && deposit == name) return level;
  return 0;
}

double depositFactor(std::int64_t level) {
  if (level <= 0) return 0;
  if (level == 1) return 0.6;
  if (level == 2) return 1;
  if (level == 3) return 1.7;
  return 2.5;
}

// Mines whose output the general mining bonus leaves alone: the fossil fuels.
bool miningBonusApplies(const BuildingDef& def) {
  if (def.category != BuildingCategory::mining) return false;
  switch (def.type) {
    case BuildingType::oilField:
    case BuildingType::offshoreRig:
    case BuildingType::gasField:
    case BuildingType::coalMine:
      return false;
    default:
      return true;
  }
}

// What the daily step asks of a building type, looked up once per era instead of
// by name for every building every day.
struct TypeTraits {
  bool renewable = false;
  bool solar = false;
  bool wind = false;
  bool fertilizerOptional = false;
  bool miningBonus = false;
  // Per level, the water a farm draws from its province's buildings.
  double irrigation = 0;
  double water = 0;
};

using TraitTable = std::array<TypeTraits, enumCount<BuildingType>>;

TraitTable traitsOf(Era era) {
  TraitTable table{};
  for (const auto& [type, def] : buildingDefsOf(era)) {
    TypeTraits& t = table[enumIndex(type)];
    t.solar = def.effects.contains("solar");
    t.wind = def.effects.contains("wind");
    t.renewable = t.solar || t.wind;
    t.fertilizerOptional = def.effects.contains("fertilizerOptional");
    t.miningBonus = miningBonusApplies(def);
    t.irrigation = def.effect("irrigation");
    t.water = def.effect("water");
  }
  return table;
}

const TraitTable& typeTraits() {
  static const TraitTable modern = traitsOf(Era::modern);
  static const TraitTable medieval = traitsOf(Era::medieval);
  return isMedieval() ? medieval : modern;
}

// The names of EconomySystem::DailyMod, in its order.
constexpr std::string_view kDailyModNames[] = {
    "energyDemand",   "renewableOutput",   "powerOutput",       "allRawOutput",   "miningOutput",
    "industryOutput", "farmOutput",        "dryFarming",        "importCost",     "tradeIncome",
    "taxRate",        "taxEfficiency",     "tourism",           "subsidySpend",   "debtInterest",
    "transitIncome",  "constructionSpeed", "factoryBuildSpeed", "blockadeResist",
};

const std::array<std::string, enumCount<Good>>& goodOutputKeys() {
  static const std::array<std::string, enumCount<Good>> keys = [] {
    std::array<std::string, enumCount<Good>> out;
    for (Good g : allValues<Good>()) out[enumIndex(g)] = std::string(toName(g)) + "Output";
    return out;
  }();
  return keys;
}

const ProvinceDef& siteOf(const WorldAtlas& atlas, const ProvinceState& province) {
  static const ProvinceDef kNowhere{};
  const auto i = static_cast<std::size_t>(province.index);
  return province.index >= 0 && i < atlas.provinces.size() ? atlas.provinces[i] : kNowhere;
}

// The water a province's buildings give its farms: irrigation, then other water,
// each summed over the buildings in their order through the type table.
struct WaterSum {
  double irrigation = 0;
  double water = 0;

  void add(const TypeTraits& t, const BuildingInstance& b) {
    if (t.irrigation != 0) irrigation += t.irrigation * static_cast<double>(b.level) * b.condition;
    if (t.water != 0) water += t.water * static_cast<double>(b.level) * b.condition;
  }
  double total() const { return irrigation + water; }
};

// A farm's output factor on its ground, given its province's water.
template <class Ground, class Mods>
double farmFactor(double water, const Ground& ground, const Mods& m) {
  double f = ground.farm;
  f *= multiplierOf(water);
  if (ground.desert) f *= m.dryFarming;
  return f * m.farmOutput;
}

// A solar or wind plant's output factor on its ground; 1 for any other plant.
template <class Ground>
double siteFactor(bool solar, bool wind, const Ground& ground, double renewableOutput) {
  if (solar) return ground.solar * multiplierOf(renewableOutput);
  if (wind) return ground.wind * multiplierOf(renewableOutput);
  return 1;
}

}  // namespace

// ---- daily modifiers ------------------------------------------------------------------------

std::vector<std::string_view> EconomySystem::dailyModNames() {
  static_assert(std::size(kDailyModNames) == kDailyMods);
  std::vector<std::string_view> names(std::begin(kDailyModNames), std::end(kDailyModNames));
  for (const std::string& key : goodOutputKeys()) names.push_back(key);
  return names;
}

const double* EconomySystem::_modRow(int country) const {
  return dailyMods_.of(sim_.state.countries[static_cast<std::size_t>(country)]);
}

// ---- demand -------------------------------------------------------------------------------

const CivilianDemandTable& EconomySystem::civilianDemand() {
  static const CivilianDemandTable modern = demandTable(kModernDemand);
  static const CivilianDemandTable medieval = demandTable(kMedievalDemand);
  return isMedieval() ? medieval : modern;
}

double EconomySystem::civilDemand(int country, Good good) const {
  if (country < 0 || country >= sim_.state.n()) return 0;
  const DemandCoef* coef = civilianDemand().get(good);
  if (!coef) return 0;
  return demandOf(*coef, sim_.state.countries[static_cast<std::size_t>(country)], enumIndex(good));
}

double EconomySystem::powerDemandCivil(int country) const {
  if (sim_.state.medieval() || country < 0 || country >= sim_.state.n()) return 0;
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const int tier = std::clamp(sim_.season().incomeTier(country) - 1, 0, 4);
  return (kCivilPowerPerMillion[tier] * c.population / 1'000'000 + c.gdp / 1'000 * 10) *
         multiplierOf(_mod(country, DailyMod::energyDemand));
}

// ---- site factors ---------------------------------------------------------------------------

EconomySystem::GroundFactors EconomySystem::_groundOf(const ProvinceDef& site) {
  GroundFactors g;
  g.farm = kFarmTerrain[enumIndex(site.terrain)];
  if (site.river) g.farm *= 1.35;
  g.desert = site.terrain == Terrain::desert;
  const double latitude = std::clamp(std::abs(site.lat) / 60, 0.0, 0.9);
  g.solar = std::clamp(1.4 - latitude + (g.desert ? 0.2 : 0.0), 0.5, 1.5);
  const double coast = site.coastal ? 1.2 : 0.9;
  const double open = site.terrain == Terrain::plains || site.terrain == Terrain::tundra ? 1.1 : 1.0;
  g.wind = coast * open;
  return g;
}

double EconomySystem::renewableSiteFactor(const BuildingDef& def, const ProvinceDef& site,
                                          double renewableOutput) {
  return siteFactor(def.effects.contains("solar"), def.effects.contains("wind"), _groundOf(site),
                    renewableOutput);
}

// ---- the daily step -------------------------------------------------------------------------

void EconomySystem::_gatherSites(int province, int controller, ProvinceSites& sites) const {
  const ProvinceState& p = sim_.state.provinces[static_cast<std::size_t>(province)];
  const BuildingDefTable& rows = buildingDefTable();
  const TraitTable& traits = typeTraits();
  const double occupied = p.occupier >= 0 ? kOccupiedRate : 1.0;
  sites.made = true;
  sites.stamp = p.buildings.stamp();
  sites.controller = controller;
  sites.occupied = p.occupier >= 0;
  sites.table = &rows;
  sites.plants.clear();
  sites.producers.clear();
  sites.needs.clear();
  sites.draws.clear();
  WaterSum water;
  for (const BuildingInstance& b : p.buildings) {
    const BuildingDef& def = buildingDefIn(rows, b.type);
    water.add(traits[enumIndex(b.type)], b);
    if (def.power > 0)
      sites.plants.push_back(
          {&def, province, controller, def.power * static_cast<double>(b.level) * b.condition * occupied});
    if (!def.inputs.empty() || !def.outputs.empty()) {
      const double r = static_cast<double>(b.level) * b.condition * occupied;
      if (r > 0) sites.producers.push_back({&def, province, controller, r});
    }
    const double size = static_cast<double>(b.level) * b.condition;
    if (!(size > 0)) continue;
    for (const auto& [good, quantity] : def.inputs)
      sites.needs.emplace_back(enumIndex(good), quantity * size);
    if (def.power < 0) sites.draws.push_back(-def.power * size);
  }
  sites.farmWater = water.total();
}

void EconomySystem::dailyProduction() {
  _setPriceFactors();
  _startDay();
  // The day's effect sums, unless they are made; nothing in the step changes a building,
  // so they stay fresh to its end.
  if (_effectsStale()) _sumEffects();
  _gatherNeeds();
  _setSatisfactions();
  _runPlants();
  _runGrid();
  _runProducers();
  _servePopulation();
}

// 1. Price factors from the stored prices, shocks left out.
void EconomySystem::_setPriceFactors() {
  const GameState& state = sim_.state;
  for (Good g : allValues<Good>()) {
    const std::size_t gi = enumIndex(g);
    const double base = goodDef(g).price;
    const double rel = base > 0 ? state.market.prices[gi] / base : 1;
    priceFactor_[gi] = std::clamp(rel * 0.45 + 0.55, 0.6, 1.2);
  }
}

// 2. A fresh day.
void EconomySystem::_startDay() {
  for (CountryState& c : sim_.state.countries) {
    c.ledger.clear();
    c.produced.fill(0);
    c.consumed.fill(0);
    c.powerSupply = 0;
    c.powerDemand = c.alive ? powerDemandCivil(c.index) : 0;
  }
}

// 3-4. What every building would take at full operation; occupation does not lower it.
// The one pass over every province: it also gathers the plants and producers the
// later steps visit, each province's as its buildings gave them on the day they last changed.
void EconomySystem::_gatherNeeds() {
  GameState& state = sim_.state;
  const std::size_t n = state.countries.size();
  const BuildingDefTable& rows = buildingDefTable();
  if (ground_.size() != state.provinces.size()) {
    ground_.clear();
    for (const ProvinceState& p : state.provinces) ground_.push_back(_groundOf(siteOf(sim_.atlas(), p)));
  }
  need_.assign(n, PerGood{});
  producing_.clear();
  farmWater_.assign(state.provinces.size(), 0.0);
  provinceSites_.resize(state.provinces.size());
  for (std::size_t pi = 0; pi < state.provinces.size(); ++pi) {
    const ProvinceState& p = state.provinces[pi];
    if (p.buildings.empty()) continue;
    const int controller = p.controller();
    if (controller < 0 || static_cast<std::size_t>(controller) >= n) continue;
    ProvinceSites& sites = provinceSites_[pi];
    if (!sites.made || sites.stamp != p.buildings.stamp() || sites.controller != controller ||
        sites.occupied != (p.occupier >= 0) || sites.table != &rows)
      _gatherSites(static_cast<int>(pi), controller, sites);
    producing_.push_back(static_cast<std::uint32_t>(pi));
    PerGood& need = need_[static_cast<std::size_t>(controller)];
    for (const auto& [good, quantity] : sites.needs) need[good] += quantity;
    double& power = state.countries[static_cast<std::size_t>(controller)].powerDemand;
    for (const double draw : sites.draws) power += draw;
    farmWater_[pi] = sites.farmWater;
  }
  for (std::size_t i = 0; i < n; ++i) state.countries[i].industryDemand = need_[i];
}

// 5. Satisfactions from the morning's stocks, fixed for the rest of the step.
void EconomySystem::_setSatisfactions() {
  const GameState& state = sim_.state;
  const std::size_t n = state.countries.size();
  satisfaction_.assign(n, PerGood{});
  for (std::size_t i = 0; i < n; ++i) {
    const CountryState& c = state.countries[i];
    for (std::size_t gi = 0; gi < enumCount<Good>; ++gi) {
      const double need = need_[i][gi];
      satisfaction_[i][gi] = need > 0 ? std::clamp(c.stock[gi] / need, 0.0, 1.0) : 1.0;
    }
  }
}

// 6. Electricity from the plants.
void EconomySystem::_runPlants() {
  GameState& state = sim_.state;
  const TraitTable& traits = typeTraits();
  for (const std::uint32_t pi : producing_) {
    for (const Site& plant : provinceSites_[pi].plants) {
      const BuildingDef& def = *plant.def;
      const PerGood& satisfied = satisfaction_[static_cast<std::size_t>(plant.controller)];
      double out = plant.rate;
      for (const auto& [good, quantity] : def.inputs) out *= satisfied[enumIndex(good)];
      // The type's traits say solar or wind: no name lookups for every plant every day.
      const TypeTraits& type = traits[enumIndex(def.type)];
      if (type.renewable)
        out *= siteFactor(type.solar, type.wind, ground_[static_cast<std::size_t>(plant.province)],
                          _mod(plant.controller, DailyMod::renewableOutput));
      state.countries[static_cast<std::size_t>(plant.controller)].powerSupply += out;
    }
  }
}

// 7. The grid; small economies import what they lack without a plant.
void EconomySystem::_runGrid() {
  const auto gridRow = _effectRow("gridEfficiency");
  for (CountryState& c : sim_.state.countries) {
    if (!c.alive) continue;
    c.powerSupply *= multiplierOf(_freshEffect(c.index, gridRow) + _mod(c.index, DailyMod::powerOutput));
    if (c.gdp < kSmallEconomyGdp && c.powerSupply < c.powerDemand) c.powerSupply = c.powerDemand;
    c.powerRatio = c.powerDemand > 0 ? std::min(1.0, c.powerSupply / c.powerDemand) : 1.0;
  }
}

// The modifiers and effects a country's producers read, made on its first producer of the day.
const EconomySystem::OutputMods& EconomySystem::_outputModsOf(std::size_t country,
                                                              std::optional<std::size_t> cementRow,
                                                              std::optional<std::size_t> foodRow) {
  OutputMods& m = outputMods_[country];
  if (!m.ready) {
    const int c = static_cast<int>(country);
    m.allRaw = multiplierOf(_mod(c, DailyMod::allRawOutput));
    m.mining = multiplierOf(_mod(c, DailyMod::miningOutput));
    m.industry = multiplierOf(_mod(c, DailyMod::industryOutput));
    m.cementBonus = multiplierOf(_freshEffect(c, cementRow));
    m.foodBonus = multiplierOf(_freshEffect(c, foodRow));
    m.farmOutput = multiplierOf(_mod(c, DailyMod::farmOutput));
    m.dryFarming = multiplierOf(_mod(c, DailyMod::dryFarming));
    m.ready = true;
  }
  return m;
}

// The share of full operation a type's producers run at in one country: their scarcest
// input, the grid if they draw from it, and the cheapest of their outputs' prices.
double EconomySystem::_runningRate(const BuildingDef& def, bool fertilizerOptional, const PerGood& satisfied,
                                   double powerRatio) const {
  double running = 1;
  for (const auto& [good, quantity] : def.inputs) {
    if (fertilizerOptional && good == Good::fertilizer) continue;
    running = std::min(running, satisfied[enumIndex(good)]);
  }
  if (def.power < 0) running *= 0.7 * powerRatio + 0.3;
  if (!def.outputs.empty()) {
    double lowest = 1.2;
    for (const auto& [good, quantity] : def.outputs) lowest = std::min(lowest, priceFactor_[enumIndex(good)]);
    running *= lowest;
  }
  return running;
}

// 8. Every building, province by province.
void EconomySystem::_runProducers() {
  GameState& state = sim_.state;
  const TraitTable& traits = typeTraits();
  outputMods_.assign(state.countries.size(), OutputMods{});
  const auto cementRow = _effectRow("cementBonus");
  const auto foodRow = _effectRow("foodBonus");
  constexpr std::size_t fertilizer = enumIndex(Good::fertilizer);
  std::array<bool, enumCount<Good>> industrial{};
  for (Good g : allValues<Good>()) {
    const GoodCategory category = goodDef(g).category;
    industrial[enumIndex(g)] = category == GoodCategory::industrial || category == GoodCategory::military;
  }
  // Producers come province by province, so most share the previous one's controller.
  int rowOf = -1;
  const double* modRow = nullptr;
  const OutputMods* mods = nullptr;
  // The rate a type's producers run at is one figure in one controller's land: the
  // satisfaction of their inputs, its grid and the world's prices stand for the whole step.
  std::array<double, enumCount<BuildingType>> typeRate{};
  std::array<bool, enumCount<BuildingType>> rated{};
  for (const std::uint32_t pi : producing_) {
    for (const Site& producer : provinceSites_[pi].producers) {
      const ProvinceState& p = state.provinces[static_cast<std::size_t>(producer.province)];
      const int controller = producer.controller;
      const auto ci = static_cast<std::size_t>(controller);
      if (controller != rowOf) {
        modRow = _modRow(controller);
        // What its outputs read depends on the country alone, and nothing in the step changes it.
        mods = &_outputModsOf(ci, cementRow, foodRow);
        rowOf = controller;
        rated.fill(false);
      }
      CountryState& c = state.countries[ci];
      const PerGood& satisfied = satisfaction_[ci];
      const BuildingDef& def = *producer.def;
      const double r = producer.rate;
      const std::size_t ti = enumIndex(def.type);
      const TypeTraits& type = traits[ti];
      const bool fertilizerOptional = type.fertilizerOptional;

      if (!rated[ti]) {
        typeRate[ti] = _runningRate(def, fertilizerOptional, satisfied, c.powerRatio);
        rated[ti] = true;
      }
      const double rate = typeRate[ti];

      // A plant burns what its inputs allow and makes only the electricity counted above.
      for (const auto& [good, quantity] : def.inputs) {
        const std::size_t gi = enumIndex(good);
        const bool ownShare = def.power > 0 || (fertilizerOptional && gi == fertilizer);
        const double used = quantity * r * (ownShare ? satisfied[gi] : rate);
        c.stock[gi] -= used;
        c.consumed[gi] += used;
      }
      if (def.power > 0) continue;

      for (const auto& [good, quantity] : def.outputs) {
        const std::size_t gi = enumIndex(good);
        const OutputMods& m = *mods;
        double amount = quantity * r * rate;
        if (def.deposit) {
          amount *= depositFactor(depositLevel(p, *def.deposit)) * m.allRaw;
          if (type.miningBonus) amount *= m.mining;
        }
        if (good == Good::food)
          amount *= farmFactor(farmWater_[static_cast<std::size_t>(producer.province)],
                               ground_[static_cast<std::size_t>(producer.province)], m) *
                    (0.25 * satisfied[fertilizer] + 0.75);
        if (industrial[gi]) amount *= m.industry;
        amount *= multiplierOf(modRow[kDailyMods + gi]);
        if (good == Good::cement) amount *= m.cementBonus;
        if (good == Good::food) amount *= m.foodBonus;
        c.stock[gi] += amount;
        c.produced[gi] += amount;
      }
    }
  }
}

// 9. The population's demand, then the armed forces' fuel.
void EconomySystem::_servePopulation() {
  std::array<const DemandCoef*, enumCount<Good>> demand{};
  for (const auto& [good, coef] : civilianDemand()) demand[enumIndex(good)] = &coef;
  for (CountryState& c : sim_.state.countries) {
    // Stocks never stay negative, whoever drew them down.
    for (double& s : c.stock) s = std::max(0.0, s);
    if (!c.alive) continue;
    for (std::size_t gi = 0; gi < enumCount<Good>; ++gi) {
      const DemandCoef* coef = demand[gi];
      const double d = coef ? demandOf(*coef, c, gi) : 0.0;
      c.civilDemand[gi] = d;
      if (d > 0) {
        const double served = std::clamp(c.stock[gi], 0.0, d);
        c.stock[gi] -= served;
        c.consumed[gi] += served;
        c.shortage[gi] = 1 - served / d;
      } else {
        c.shortage[gi] = 0;
      }
    }
    if (c.militaryFuel > 0) {
      constexpr std::size_t fuel = enumIndex(Good::fuel);
      const double taken = std::clamp(c.stock[fuel], 0.0, c.militaryFuel);
      c.stock[fuel] -= taken;
      c.consumed[fuel] += taken;
    }
  }
}

}  // namespace dravik

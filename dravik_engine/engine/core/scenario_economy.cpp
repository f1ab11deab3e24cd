// Economy buildings and power plants of the modern build.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

using B = BuildingType;

// Ties a deposit key to the building that works it. The key must match both the atlas resource
// name and the province deposit name, since it is used for both look-ups.
struct ExtractionRow {
  std::string_view key;
  BuildingType type;
  double target[5];  // output aimed at, by the atlas resource level 0..4
};

constexpr ExtractionRow kExtraction[] = {
    {"oil", B::oilField, {0, 150, 700, 2500, 7000}},
    {"gas", B::gasField, {0, 20, 80, 300, 900}},
    {"coal", B::coalMine, {0, 30, 150, 700, 3500}},
    {"iron", B::ironMine, {0, 20, 100, 400, 1800}},
    {"bauxite", B::bauxiteMine, {0, 10, 50, 150, 400}},
    {"copper", B::copperMine, {0, 500, 2000, 6000, 15000}},
    {"lithium", B::lithiumMine, {0, 30, 100, 250, 500}},
    {"rare_earths", B::rareEarthMine, {0, 10, 30, 80, 600}},
    {"uranium", B::uraniumMine, {0, 2, 8, 20, 60}},
    {"gold", B::goldMine, {0, 0.1, 0.3, 0.8, 1.2}},
    {"phosphate", B::phosphateMine, {0, 10, 40, 150, 350}},
    {"timber", B::loggingCamp, {0, 30, 120, 400, 800}},
    {"fish", B::fishingPort, {0, 3, 10, 30, 60}},
};

// One row shape serves building counts and fractional shares alike; which of the two the value
// means depends on the table it stands in.
struct CountryNumber {
  std::string_view id;
  double value;
};

constexpr CountryNumber kCarFactories[] = {
    {"CHN", 12}, {"USA", 6}, {"JPN", 6}, {"DEU", 4}, {"KOR", 3}, {"IND", 4}, {"MEX", 3},
    {"BRA", 2},  {"ESP", 2}, {"FRA", 2}, {"TUR", 1}, {"CZE", 1}, {"SVK", 1}, {"GBR", 1},
    {"CAN", 1},  {"RUS", 1}, {"IRN", 1}, {"THA", 1}, {"IDN", 1}, {"MAR", 1}, {"ITA", 1},
};

constexpr CountryNumber kTextileFactories[] = {
    {"BGD", 6}, {"VNM", 4}, {"IND", 5}, {"PAK", 3}, {"TUR", 3}, {"CHN", 6}, {"IDN", 3},
    {"KHM", 2}, {"EGY", 2}, {"ETH", 1}, {"MAR", 1}, {"TUN", 1}, {"LKA", 2}, {"MMR", 1},
};

// Each share is multiplied by 46 to get the fab count: 0.38 gives 17.48, so 17.
constexpr CountryNumber kChipShare[] = {
    {"TWN", 0.38}, {"KOR", 0.18}, {"CHN", 0.14}, {"USA", 0.11}, {"JPN", 0.08}, {"DEU", 0.03},
    {"ISR", 0.02}, {"SGP", 0.02}, {"MYS", 0.02}, {"NLD", 0.01}, {"IRL", 0.01},
};

constexpr CountryNumber kBatteryShare[] = {
    {"CHN", 0.7}, {"KOR", 0.1}, {"JPN", 0.06}, {"USA", 0.06}, {"DEU", 0.03}, {"POL", 0.03}, {"HUN", 0.02},
};

constexpr CountryNumber kNuclearShare[] = {
    {"FRA", 0.65}, {"USA", 0.18}, {"CHN", 0.05}, {"RUS", 0.19}, {"JPN", 0.08}, {"KOR", 0.29}, {"GBR", 0.14},
    {"CAN", 0.14}, {"IND", 0.03}, {"UKR", 0.5},  {"SWE", 0.3},  {"ESP", 0.2},  {"BEL", 0.4},  {"CZE", 0.35},
    {"FIN", 0.35}, {"CHE", 0.32}, {"ARE", 0.25}, {"PAK", 0.15}, {"ARG", 0.05}, {"BRA", 0.02}, {"ZAF", 0.05},
    {"HUN", 0.45}, {"SVK", 0.6},  {"BGR", 0.35}, {"ROU", 0.18}, {"MEX", 0.04}, {"ARM", 0.3},  {"BLR", 0.3},
    {"SVN", 0.35}, {"IRN", 0.02}, {"TUR", 0.02},
};

constexpr std::string_view kSmelterSet[] = {"ARE", "BHR", "QAT", "SAU", "RUS", "CAN",
                                            "NOR", "ISL", "AUS", "IND", "CHN", "OMN"};

// Temporary ledger entry that hands the nuclear share from _buildEconomy to _buildPower, which
// erases it after reading.
constexpr std::string_view kNuclearShareKey = "nuclearShare";

// Power units of one level of each plant the power step sizes by.
constexpr double kNuclearUnit = 1'100;
// Also the amount taken off the remaining demand for each level placed, so a change here alters
// both the number of plants and what is left for the next source.
constexpr double kHydroUnit = 2'000;
constexpr double kSolarUnit = 500;
constexpr double kWindUnit = 400;
constexpr double kThermalUnit = 1'000;

// Returns null for a country without a row, and callers use that to skip the building altogether.
// The pointer refers to a static table and stays valid.
template <std::size_t N>
const CountryNumber* rowOf(const CountryNumber (&table)[N], std::string_view id) {
  for (const CountryNumber& row : table)
    if (row.id == id) return &row;
  return nullptr;
}

bool isOneOf(std::string_view id, std::initializer_list<std::string_view> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::int64_t roundCount(double x) {
  return static_cast<std::int64_t>(roundHalfAway(x));
}

// Takes the leading entries, so the order of the list decides which provinces are chosen. A
// shorter list is returned whole.
std::vector<int> firstOf(const std::vector<int>& provinces, std::size_t k) {
  return {provinces.begin(), provinces.begin() + static_cast<std::ptrdiff_t>(std::min(k, provinces.size()))};
}

// How much a deposit of a given size yields against a middling one.
double depositFactor(std::int64_t deposit) {
  if (deposit >= 4) return 2.5;
  if (deposit == 3) return 1.7;
  if (deposit == 2) return 1.0;
  return 0.6;
}

// Reads the first entry of the outputs map and gives 0 when there is none, which the extraction
// step treats as a reason to skip the type.
double firstOutput(const BuildingDef& def) {
  return def.outputs.empty() ? 0.0 : def.outputs.begin()->second;
}

}  // namespace

// Needs the country's GDP and population from _initCountry and the final deposits, since it sizes
// by them. It must run before _buildPower, which counts the power use of the buildings placed here
// and picks up the nuclear share.
void ScenarioBuilder::_buildEconomy(int country) {
  const std::vector<int> byPopulation = _byPopulation(country);
  if (byPopulation.empty()) return;
  GameState& s = state();
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  CountryState& cs = s.countries.at(static_cast<std::size_t>(country));
  // GDP in thousands of its own unit, so the test c > 300 below means a GDP above 300,000.
  const double c = cs.gdp / 1'000;
  const int tech = d.tech;
  const int income = d.income;
  const std::string_view id = d.id;
  const auto level = [&d](std::string_view key) { return d.resources.valueOr(std::string(key), 0); };
  const auto civil = [&](Good good) { return _civil(country, good); };
  std::vector<int> coasts;
  for (int p : byPopulation)
    if (atlas->provinces[static_cast<std::size_t>(p)].coastal) coasts.push_back(p);

  // Extraction: enough levels on the best deposits to reach the target output.
  for (const ExtractionRow& row : kExtraction) {
    // The clamp keeps the level inside the five-entry target table. Level 0 places nothing, even
    // where a province does hold the deposit.
    const int l = std::clamp(level(row.key), 0, 4);
    if (l < 1) continue;
    const std::string key(row.key);
    std::vector<int> sites;
    for (int p : byPopulation)
      if (s.provinces[static_cast<std::size_t>(p)].deposits.valueOr(key, 0) > 0) sites.push_back(p);
    if (sites.empty()) continue;
    const auto deposit = [&](int p) {
      return s.provinces[static_cast<std::size_t>(p)].deposits.valueOr(key, 0);
    };
    // Richest deposits come first, and equal ones keep the order of byPopulation.
    std::stable_sort(sites.begin(), sites.end(), [&](int a, int b) { return deposit(a) > deposit(b); });
    // The yield per level uses the mean factor over all sites. Deposits of 4 and 2 give (2.5 +
    // 1.0) / 2 = 1.75 times the building's output.
    double factors = 0;
    for (int p : sites) factors += depositFactor(deposit(p));
    const double perLevel = firstOutput(buildingDef(row.type)) * factors / static_cast<double>(sites.size());
    // A type without output could never reach its target.
    if (perLevel <= 0) continue;
    // Rounding up makes the estimate reach the target: oil level 2 aims at 700, so a yield of 175
    // per level asks for 4 levels and one of 200 also asks for 4.
    _place(sites, row.type, ceilCount(row.target[l] / perLevel));
  }

  const int oil = level("oil");
  const int gas = level("gas");
  const int phosphate = level("phosphate");
  // Good crude supply alone is enough at low tech. A civil fuel need of 1,900 gives 12.5, rounded
  // to 13, with oil at 2 or more, and 8 without it.
  if (tech >= 2 || oil >= 2)
    _place(byPopulation, B::refinery, roundCount(civil(Good::fuel) * (oil >= 2 ? 1.25 : 0.8) / 190));
  if (c > 40 && tech >= 2) {
    // The country factors below replace the iron-based one and do not multiply it, so a listed
    // country gets the same factor with or without iron ore.
    double factor = level("iron") >= 2 ? 1.0 : 0.6;
    if (id == "CHN")
      factor = 1.8;
    else if (isOneOf(id, {"JPN", "KOR", "IND", "RUS", "TUR", "UKR", "BRA", "DEU"}))
      factor = 1.3;
    _place(byPopulation, B::steelMill, roundCount(civil(Good::steel) * factor / 10));
  }
  const bool smelterCountry =
      std::find(std::begin(kSmelterSet), std::end(kSmelterSet), id) != std::end(kSmelterSet);
  // A listed smelter country passes whatever its GDP or tech. CHN is in the set too, but its own
  // factor of 4 is tested first.
  if ((c > 300 && tech > 2) || smelterCountry) {
    const double factor = id == "CHN" ? 4 : smelterCountry ? 3 : 0.8;
    _place(byPopulation, B::aluminumSmelter,
           std::clamp<std::int64_t>(roundCount(civil(Good::aluminum) * factor), 0, 60));
  }
  if (oil > 2 || gas > 2 || (tech > 3 && c > 500)) {
    const double factor = oil > 2 || gas > 2 ? 2 : 1;
    _place(byPopulation, B::petrochemical,
           std::clamp<std::int64_t>(roundCount(civil(Good::chemicals) * factor / 8), 1, 40));
  }
  // The lower limit of 1 gives every country that has provinces at least one cement plant.
  _place(byPopulation, B::cementPlant,
         std::clamp<std::int64_t>(roundCount(civil(Good::cement) / 60), 1, 200));
  if (gas >= 2 || phosphate >= 2) {
    // The cap of 8 applies before the phosphate bonus. Ninety million people give 4.5, rounded up
    // to 5, and phosphate level 3 makes it 8; the highest possible count is 11.
    const std::int64_t n = std::clamp<std::int64_t>(ceilCount(cs.population / 20'000'000), 1, 8);
    _place(byPopulation, B::fertilizerPlant, phosphate >= 3 ? n + 3 : n);
  }
  if (tech > 2 && c > 80) {
    double factor = 0.7;
    if (isOneOf(id, {"CHN", "VNM"}))
      factor = 3;
    else if (isOneOf(id, {"KOR", "TWN", "MYS"}))
      factor = 2;
    else if (isOneOf(id, {"MEX", "JPN", "THA"}))
      factor = 1.5;
    _place(byPopulation, B::electronicsFactory,
           std::clamp<std::int64_t>(roundCount(civil(Good::electronics) * factor / 20), 1, 200));
  }
  if (tech >= 2) {
    double factor = 0.7;
    if (isOneOf(id, {"IND", "CHE", "IRL"}))
      factor = 3;
    else if (isOneOf(id, {"DEU", "BEL"}))
      factor = 2;
    else if (isOneOf(id, {"USA", "FRA", "GBR"}))
      factor = 1.5;
    _place(byPopulation, B::pharmaFactory,
           std::clamp<std::int64_t>(roundCount(civil(Good::medicine) * factor / 30), 1, 60));
  }
  if (c > 20) _place(byPopulation, B::foodProcessing, 1);
  // Table countries get their factories without any test of tech or GDP.
  if (const CountryNumber* row = rowOf(kCarFactories, id))
    _place(byPopulation, B::carFactory, roundCount(row->value));
  if (const CountryNumber* row = rowOf(kTextileFactories, id))
    _place(byPopulation, B::textileFactory, roundCount(row->value));

  // Farmland: the better-farming half of the provinces.
  std::vector<int> farmland = byPopulation;
  std::stable_sort(farmland.begin(), farmland.end(),
                   [this](int a, int b) { return _farmOut(a) > _farmOut(b); });
  // Halves rounding down but keeps at least one province: 5 give 2, and 1 gives 1. That also keeps
  // the division by the size below from being by zero.
  farmland.resize(std::max<std::size_t>(byPopulation.size() / 2, 1));
  double m = 0;
  for (int p : farmland) m += _farmOut(p);
  m /= static_cast<double>(farmland.size());
  // An average yield of 1.1 gives factor 1. The limits hold before the breadbasket and water
  // adjustments, so the final factor can lie outside them, up to 1.3 * 1.6 = 2.08.
  double y = std::clamp(m / 1.1, 0.15, 1.3);
  if (inBreadbasketSet(id)) y *= 1.6;
  // Looks at the atlas traits, not at the ones in the country state, so generated traits have no
  // influence here.
  if (std::find(d.traits.begin(), d.traits.end(), "water_scarcity") != d.traits.end()) y *= 0.6;
  // A food need of 660 with m = 1.1 gives y = 1 and 660 / 6.6 = 100, hence 75 farm and 50
  // livestock levels. The floor of 0.2 stops very poor land from blowing up the quotient.
  const double t = roundHalfAway(civil(Good::food) * y / (std::max(m, 0.2) * 6));
  _place(farmland, B::farm, roundCount(0.75 * t));
  _place(farmland, B::livestock, roundCount(0.5 * t));
  if (income <= 3) _place(firstOf(farmland, 3), B::irrigation, 1);

  if (!coasts.empty()) {
    _place(firstOf(coasts, 3), B::port, income <= 2 ? 2 : 1);
    if (c > 300) _place(firstOf(coasts, 1), B::megaPort, 1);
  }
  // GDP sets how many provinces are offered: c = 1,000 gives 2.5, rounded up to 3, and the number
  // stays between 1 and 6.
  _place(firstOf(byPopulation, static_cast<std::size_t>(std::clamp<std::int64_t>(ceilCount(c / 400), 1, 6))),
         B::airport, 1);
  // Richer classes get more per head: sixty million people give 10 in class 2, but only 2.5,
  // rounded up to 3, in class 5.
  _place(firstOf(byPopulation, 8), B::university,
         std::clamp<std::int64_t>(ceilCount(cs.population / 6'000'000 * (6 - income) / 4), 1, 60));
  _place(firstOf(byPopulation, 10), B::hospital,
         std::clamp<std::int64_t>(ceilCount(cs.population / 4'000'000), 1, 80));
  _place(firstOf(byPopulation, 3), B::housing,
         std::clamp<std::int64_t>(ceilCount(cs.population / 15'000'000), 1, 20));
  _place(firstOf(byPopulation, 4), B::resort, tourismResorts(id));
  if (tech > 3) {
    _place(firstOf(byPopulation, 3), B::dataCenter, std::clamp<std::int64_t>(ceilCount(c / 2'000), 1, 8));
    _place(firstOf(byPopulation, 2), B::researchCenter, std::clamp<std::int64_t>(ceilCount(c / 3'000), 1, 6));
  }
  if (tech > 2) _place(firstOf(byPopulation, 2), B::telecom, 1);
  // The minimum of 1 matters for the smallest shares: 0.01 * 46 rounds to 0, yet the country
  // should still have a fab.
  if (const CountryNumber* row = rowOf(kChipShare, id))
    _place(firstOf(byPopulation, 3), B::chipFab, std::max<std::int64_t>(roundCount(row->value * 46), 1));
  if (const CountryNumber* row = rowOf(kBatteryShare, id))
    _place(firstOf(byPopulation, 4), B::batteryFactory,
           std::max<std::int64_t>(roundCount(row->value * 70), 1));
  // Parked in the ledger because plants can be sized only once total demand is known.
  if (const CountryNumber* row = rowOf(kNuclearShare, id))
    cs.ledger.insertOrAssign(std::string(kNuclearShareKey), row->value);
}

// Works down a single remaining demand figure: each source takes its share of what the earlier
// ones left, and thermal plants cover the rest. The order of the steps is therefore part of the
// result.
void ScenarioBuilder::_buildPower(Sim& sim, int country) {
  const std::vector<int> byPopulation = _byPopulation(country);
  if (byPopulation.empty()) return;
  GameState& s = state();
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  CountryState& cs = s.countries.at(static_cast<std::size_t>(country));
  const auto level = [&d](std::string_view key) { return d.resources.valueOr(std::string(key), 0); };

  double demand = sim.economy().powerDemandCivil(country);
  for (int p : byPopulation)
    for (const BuildingInstance& b : s.provinces[static_cast<std::size_t>(p)].buildings) {
      // Negative power marks a consumer, whose use grows with its level. Producers are passed
      // over, so power plants already standing do not reduce the demand.
      const double power = buildingDef(b.type).power;
      if (power < 0) demand += -power * static_cast<double>(b.level);
    }
  const double nuclearShare = cs.ledger.valueOr(std::string(kNuclearShareKey), 0);
  // Erased before any plant is placed, so no later return can leave it behind. A country without
  // provinces returns earlier, but _buildEconomy stops there too before writing it.
  cs.ledger.erase(std::string(kNuclearShareKey));
  // An eight percent reserve, added before the shares are taken so that it spreads over all
  // sources.
  demand *= 1.08;

  // The levels returned by _place are deducted, not those asked for. With a demand of 10,800 and a
  // share of 0.3, 2.95 rounds to 3 plants; if all are placed, 3,300 goes off and 7,500 remains.
  if (nuclearShare > 0)
    demand -= static_cast<double>(_place(firstOf(byPopulation, 4), B::nuclearPlant,
                                         roundCount(nuclearShare * demand / kNuclearUnit))) *
              kNuclearUnit;
  const bool fossilFree = level("gas") + level("coal") + level("oil") == 0;
  const auto terrainOf = [this](int p) { return atlas->provinces[static_cast<std::size_t>(p)].terrain; };

  std::vector<int> rivers;
  for (int p : byPopulation)
    if (atlas->provinces[static_cast<std::size_t>(p)].river) rivers.push_back(p);
  if (!rivers.empty()) {
    // Rivers in mountains or hills go to the front, then the full river list follows, so upland
    // sites appear twice and are preferred without shutting out the lowland ones.
    std::vector<int> sites;
    for (int p : rivers)
      if (terrainOf(p) == Terrain::mountains || terrainOf(p) == Terrain::hills) sites.push_back(p);
    // The factor must be chosen before the full river list is appended, because it tests whether
    // any upland site exists. A remaining 7,500 at 0.2 gives 0.75, rounded to one dam.
    const double factor = fossilFree ? 0.4 : !sites.empty() ? 0.2 : 0.1;
    sites.insert(sites.end(), rivers.begin(), rivers.end());
    demand -=
        static_cast<double>(_place(
            sites, B::hydroDam, std::clamp<std::int64_t>(roundCount(factor * demand / kHydroUnit), 0, 8))) *
        kHydroUnit;
  }

  std::vector<int> deserts;
  for (int p : byPopulation)
    if (terrainOf(p) == Terrain::desert) deserts.push_back(p);
  // Either desert or a lack of all three fossil fuels triples the solar share. Without deserts the
  // farms go to the ordinary province list.
  const double solar = !deserts.empty() || fossilFree ? 0.15 : 0.05;
  demand -= static_cast<double>(_place(deserts.empty() ? byPopulation : deserts, B::solarFarm,
                                       roundCount(solar * demand / kSolarUnit))) *
            kSolarUnit;
  if (d.tech > 2)
    demand -= static_cast<double>(_place(byPopulation, B::windFarm, roundCount(0.06 * demand / kWindUnit))) *
              kWindUnit;

  if (demand <= 0) return;  // renewables and nuclear cover it: no thermal plant and no grid
  {
    const int coal = level("coal");
    const double gasShare = level("gas") < 1 ? 0.35 : 0.6;
    const double coalShare = coal < 1 ? 0.05 : coal == 1 ? 0.25 : 0.5;
    const double oilShare = level("oil") < 2 ? 0.05 : 0.2;
    // The three shares are weights that need not add up to 1, so each is divided by their sum.
    // With no fuels they are 0.35, 0.05 and 0.05, which makes gas about 78 percent.
    const double sum = gasShare + coalShare + oilShare;
    // Rounding up guarantees at least one gas plant whenever demand is left, while the coal and
    // oil counts may round to zero. A remaining 4,600 without local fuels gives 4 gas, 1 coal and
    // 1 oil.
    _place(byPopulation, B::gasPlant, ceilCount(gasShare / sum * demand / kThermalUnit));
    _place(byPopulation, B::coalPlant, roundCount(coalShare / sum * demand / kThermalUnit));
    _place(byPopulation, B::oilPlant, roundCount(demand * oilShare / sum / kThermalUnit));
  }
  // Only the first province receives the grid, and tech 1 countries go without.
  if (d.tech > 1) _place(firstOf(byPopulation, 1), B::powerGrid, d.income <= 2 ? 2 : 1);
}

}  // namespace dravik

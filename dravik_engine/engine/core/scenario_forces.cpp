// Armed forces, their deployment and the military industry of the modern build.
// The defence budget buys units by fixed shares and caps; a few arsenals are set
// outright. _deploy is shared with the campaign of 1200.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik {

namespace {

using U = UnitType;
using B = BuildingType;

// Fourteen names match the upper limit of 14 armies in _deploy; _armyName builds numbered names in
// the same pattern beyond that.
constexpr std::string_view kArmyNames[] = {
    "الجيش الأول",   "الجيش الثاني",  "الجيش الثالث",   "الفيلق الرابع",  "الفيلق الخامس",
    "الفيلق السادس", "الفيلق السابع", "الفرقة الثامنة", "الفرقة التاسعة", "الفرقة العاشرة",
    "الفرقة 11",     "الفرقة 12",     "الفرقة 13",      "الفرقة 14",
};

// Counts in these tables are final numbers of units, not money, and ForceList::set writes them
// over anything bought.
struct SetCount {
  std::string_view id;
  std::int64_t count;
};

constexpr SetCount kBombers[] = {{"USA", 140}, {"RUS", 120}, {"CHN", 180}};
constexpr SetCount kCarriers[] = {{"USA", 11}, {"CHN", 3}, {"GBR", 2}, {"IND", 2},
                                  {"FRA", 1},  {"RUS", 1}, {"ITA", 1}, {"ESP", 1}};
constexpr SetCount kNuclearSubmarines[] = {{"USA", 50}, {"RUS", 25}, {"CHN", 12},
                                           {"GBR", 7},  {"FRA", 6},  {"IND", 2}};
constexpr SetCount kHypersonic[] = {{"USA", 40}, {"RUS", 60}, {"CHN", 60}};
constexpr SetCount kMissileDefense[] = {{"USA", 8}, {"RUS", 10}, {"CHN", 6}, {"ISR", 6}, {"JPN", 4},
                                        {"KOR", 2}, {"SAU", 2},  {"ARE", 2}, {"IND", 2}, {"FRA", 1},
                                        {"DEU", 1}, {"POL", 1},  {"TWN", 1}};

// A zero in a row means that kind is not held at all, because ForceList::set erases the entry.
struct Satellites {
  std::string_view id;
  std::int64_t spy, comms, nav;
};

constexpr Satellites kSatellites[] = {
    {"USA", 20, 12, 8}, {"CHN", 15, 8, 6}, {"RUS", 10, 6, 5}, {"FRA", 4, 2, 1}, {"ISR", 3, 1, 0},
    {"IND", 4, 2, 2},   {"JPN", 4, 2, 2},  {"GBR", 2, 2, 0},  {"DEU", 2, 1, 0}, {"ITA", 2, 1, 0},
    {"KOR", 2, 1, 0},   {"TUR", 1, 1, 0},  {"ARE", 1, 1, 0},  {"IRN", 1, 0, 0}, {"SAU", 1, 1, 0},
};

// Countries that keep missiles whatever their arms industry.
constexpr std::string_view kMissileStates[] = {"IRN", "PRK", "SAU", "ISR", "IND", "PAK", "CHN", "RUS",
                                               "USA", "TUR", "EGY", "UKR", "KOR", "TWN", "JPN", "FRA",
                                               "GBR", "DEU", "ITA", "POL", "ARE", "QAT", "SYR"};
constexpr std::string_view kDoubleIndustry[] = {"USA", "CHN", "RUS"};

// Manpower divided by this gives the wished number of armies, before the limit that GDP puts on
// it.
constexpr double kSoldiersPerArmy = 15'000;
// This part of the manpower waits in the depot as reserve infantry, and the rest is split among
// the armies.
constexpr double kDepotInfantryShare = 0.15;
constexpr double kAircraftPerBase = 120;
constexpr double kAircraftPerBaseLevel = 60;
constexpr double kShipsPerPort = 30;

template <class Row, std::size_t N>
const Row* rowOf(const Row (&rows)[N], std::string_view id) {
  for (const Row& row : rows)
    if (row.id == id) return &row;
  return nullptr;
}

template <std::size_t N>
bool listed(const std::string_view (&ids)[N], std::string_view id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

/// The force list a country's budget buys.
class ForceList {
 public:
  /// n = min(cap, ⌊amount / unit cost⌋) units, added when at least one; a type bought twice adds up.
  void buy(UnitType type, double amount, std::int64_t cap) {
    // Also keeps a type out of the map when its budget share is zero or negative.
    if (amount <= 0) return;
    // Taking the smaller value while both are still double keeps a huge quotient away from the
    // integer cast. An amount of 950 at a unit cost of 100 buys 9, and the remainder is not
    // carried over. The cap holds per call, not per type.
    const double n = std::min(static_cast<double>(cap), std::floor(amount / unitDef(type).cost));
    if (n >= 1) units[type] += static_cast<std::int64_t>(n);
  }
  /// A fixed count replaces whatever the budget bought.
  void set(UnitType type, std::int64_t n) {
    // Zero erases the entry, so the list never holds a type with count 0, and a fixed count of 0
    // also removes what was bought.
    if (n > 0)
      units.insertOrAssign(type, n);
    else
      units.erase(type);
  }
  // Leaves the list untouched for a country without a row, so units bought earlier stay.
  void setFrom(std::span<const SetCount> rows, std::string_view id, UnitType type) {
    for (const SetCount& row : rows)
      if (row.id == id) set(type, row.count);
  }
  std::int64_t count(UnitType type) const { return units.valueOr(type, 0); }

  UnitMap units;
};

/// The share of count that goes to formation j of n: ⌊v / n⌋, one more for the first v mod n.
UnitMap shareOf(const UnitMap& pool, std::int64_t j, std::int64_t n) {
  // Nothing is lost in the split: 10 units over 3 formations give 4, 3 and 3. With 2 over 3 the
  // last formation gets no entry at all, so a result can be empty and callers have to check. The
  // divisor n must be at least 1.
  UnitMap out;
  for (const auto& [type, v] : pool) {
    const std::int64_t share = v / n + (j < v % n ? 1 : 0);
    if (share >= 1) out[type] = share;
  }
  return out;
}

bool holds(const UnitMap& forces, UnitType type, std::int64_t atLeast = 1) {
  return forces.valueOr(type, 0) >= atLeast;
}

}  // namespace

// The index counts from zero while the visible number counts from one, so index 14 is shown as 15.
std::string ScenarioBuilder::_armyName(int e) {
  if (e >= 0 && static_cast<std::size_t>(e) < std::size(kArmyNames)) return std::string(kArmyNames[e]);
  return "الفرقة " + std::to_string(e + 1);
}

// Turns the country's GDP and population into a force list and passes it to _deploy, so
// _initCountry must have filled those figures first. Purchases come before fixed counts, and
// interceptors come last because they depend on the air defence bought.
void ScenarioBuilder::_buildMilitary(int country) {
  const CountryState& c = state().countries.at(static_cast<std::size_t>(country));
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  const int t = d.tech;
  const bool usa = d.id == "USA";
  // Participation is a percentage of the population: fifty million people at 0.8 give 400,000
  // soldiers.
  const auto manpower = static_cast<std::int64_t>(roundHalfAway(c.population * d.milParticipation / 100));
  // Land, sea and the fixed air share of 0.38 add up to the whole budget in all three cases, for
  // example 0.45 + 0.17 + 0.38. Changing one means adjusting another; missiles take a further 0.04
  // on top.
  const double landShare = d.landlocked ? 0.62 : usa ? 0.35 : 0.45;
  const double navyShare = d.landlocked ? 0 : usa ? 0.27 : 0.17;
  // Military spending is a percentage of GDP, of which 90 percent buys units in income classes 1
  // to 3 and 70 percent in the poorer ones.
  const double budget = c.gdp * d.milPct / 100 * (d.income <= 3 ? 0.9 : 0.7);
  const double l = landShare * budget;
  ForceList f;

  // Tanks take 28 percent of the land money; from tech 4 on it is split 60 to 40 between the two
  // generations.
  const double k = 0.28 * l;
  if (t >= 4) {
    f.buy(U::tankGen4, 0.6 * k, 6'000);
    f.buy(U::tankGen3, 0.4 * k, 6'000);
  } else {
    f.buy(U::tankGen3, k, 8'000);
  }
  f.buy(U::ifv, 0.17 * l, 12'000);
  f.buy(U::apc, 0.1 * l, 15'000);
  f.buy(U::selfPropelledGun, 0.12 * l, 6'000);
  f.buy(U::rocketLauncher, 0.09 * l, 4'000);
  // Low-tech countries put all their air defence money into short-range systems. Having no
  // long-range units, they also get no air defence site or radar in _deploy.
  if (t < 3) {
    f.buy(U::shortRangeAirDefense, 0.15 * l, 2'000);
  } else {
    f.buy(U::shortRangeAirDefense, 0.07 * l, 3'000);
    f.buy(U::longRangeAirDefense, 0.12 * l, 120);
    f.buy(U::electronicWarfare, 0.02 * l, 200);
  }
  f.buy(U::engineers, 0.015 * l, 300);
  f.buy(U::logistics, 0.015 * l, 300);
  if (manpower > 20'000) f.buy(U::specialForces, 0.02 * l, 60);

  const double a = 0.38 * budget;
  const double fighters = 0.55 * a;
  // The branches split the same fighter money by tech: level 5 spreads it over three generations,
  // level 4 over two, levels 2 and 3 buy one, and below that half goes to ground attack aircraft.
  if (t >= 5) {
    f.buy(U::fighterGen5, 0.25 * fighters, 800);
    f.buy(U::fighterGen45, 0.5 * fighters, 1'500);
    f.buy(U::fighterGen4, 0.25 * fighters, 1'500);
  } else if (t == 4) {
    f.buy(U::fighterGen45, 0.6 * fighters, 1'200);
    f.buy(U::fighterGen4, 0.4 * fighters, 1'500);
  } else if (t < 2) {
    f.buy(U::groundAttack, 0.5 * fighters, 200);
  } else {
    f.buy(U::fighterGen4, fighters, 1'500);
  }
  // Adds to the ground attack aircraft that a tech 1 country has already bought above, under a
  // separate cap.
  f.buy(U::groundAttack, 0.06 * a, 400);
  if (t >= 4) f.buy(U::awacs, 0.03 * a, 30);
  f.buy(U::transportAircraft, 0.06 * a, 400);
  f.buy(U::attackHelicopter, 0.12 * a, 1'500);
  f.buy(U::transportHelicopter, 0.06 * a, 2'500);
  if (t >= 3) f.buy(U::combatDrone, 0.05 * a, 800);
  f.buy(U::reconDrone, 0.02 * a, 600);
  f.buy(U::loiteringMunition, 0.02 * a, 40'000);
  // Bombers come only from the table, since no budget share buys them.
  f.setFrom(kBombers, d.id, U::bomber);

  // Landlocked countries have a share of 0 and skip the whole block, including the fixed carrier
  // and submarine counts.
  if (navyShare > 0) {
    const double n = navyShare * budget;
    f.buy(U::patrolBoat, 0.1 * n, 300);
    f.buy(U::corvette, 0.15 * n, 120);
    if (t < 3) {
      // A second purchase of the same type, so below tech 3 corvettes can reach 120 + 60 = 180.
      f.buy(U::corvette, 0.4 * n, 60);
    } else {
      f.buy(U::frigate, 0.3 * n, 90);
      f.buy(U::submarine, 0.15 * n, 80);
      f.buy(U::amphibiousShip, 0.06 * n, 40);
    }
    if (t >= 4) f.buy(U::destroyer, 0.2 * n, 90);
    f.buy(U::minesweeper, 0.02 * n, 40);
    f.buy(U::supplyShip, 0.02 * n, 30);
    f.setFrom(kCarriers, d.id, U::carrier);
    f.setFrom(kNuclearSubmarines, d.id, U::nuclearSubmarine);
  }

  // Either a developed arms industry or a place in the list opens the missile budget; the types
  // inside still depend on tech and on access to the sea.
  if (d.armsIndustry > 1 || listed(kMissileStates, d.id)) {
    const double r = 0.04 * budget;
    f.buy(U::shortRangeBallistic, 0.3 * r, 3'000);
    f.buy(U::cruiseMissile, 0.4 * r, 6'000);
    const double r2 = 0.15 * r;
    if (t >= 3) f.buy(U::mediumRangeBallistic, r2, 1'500);
    if (!d.landlocked) f.buy(U::antiShipMissile, r2, 2'000);
    f.setFrom(kHypersonic, d.id, U::hypersonicMissile);
  }

  // Stocks follow the launchers: 3 long-range and 10 short-range systems give 120 + 40 = 160
  // interceptors. This must stay after the land purchases, or the counts would still be zero.
  f.set(U::interceptor, 40 * f.count(U::longRangeAirDefense) + 4 * f.count(U::shortRangeAirDefense));
  if (const SetCount* row = rowOf(kMissileDefense, d.id)) {
    f.set(U::missileDefense, row->count);
    // Tied to the fixed battery count in the same row, so the two always start in proportion, 24
    // to one.
    f.set(U::abmInterceptor, 24 * row->count);
  }
  if (const Satellites* row = rowOf(kSatellites, d.id)) {
    f.set(U::spySatellite, row->spy);
    f.set(U::commsSatellite, row->comms);
    f.set(U::navSatellite, row->nav);
  }

  _deploy(country, f.units, manpower);
}

// Splits a force list into armies, air wings, fleets and depot stock and adds the bases they need.
// Infantry comes from manpower rather than from the list. Provinces must already have their
// owners, because army positions depend on foreign neighbours.
void ScenarioBuilder::_deploy(int country, const UnitMap& forces, std::int64_t manpower) {
  const std::vector<int> byPopulation = _byPopulation(country);
  if (byPopulation.empty()) return;
  GameState& s = state();
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  // An atlas capital that is no province falls back to the largest province.
  const int capital =
      d.capitalProvince >= 0 && static_cast<std::size_t>(d.capitalProvince) < s.provinces.size()
          ? d.capitalProvince
          : byPopulation.front();
  const auto countOf = [&forces](UnitType type) { return forces.valueOr(type, 0); };

  // Land armies.
  const auto maxArmies =
      std::clamp(static_cast<std::int64_t>(std::floor(std::sqrt(std::max(c.gdp, 0.0) / 1'000) / 6 + 1)),
                 std::int64_t{1}, std::int64_t{14});
  // Manpower sets the wish and GDP the limit. 400,000 soldiers ask for 27 armies, but a GDP of
  // 900,000 allows sqrt(900) / 6 + 1 = 6, so six are formed. Even with no manpower the result is
  // 1, which keeps the split below from dividing by zero.
  const std::int64_t k =
      std::clamp(static_cast<std::int64_t>(roundHalfAway(static_cast<double>(manpower) / kSoldiersPerArmy)),
                 std::int64_t{1}, maxArmies);
  UnitMap pool;
  for (UnitType type : landUnitTypes()) {
    const std::int64_t n = countOf(type);
    if (n <= 0) continue;
    // Half of these scarce systems stay in the depot, rounded down: of 5, the depot gets 2 and the
    // armies 3.
    if (type == U::longRangeAirDefense || type == U::missileDefense) {
      c.addDepot(type, n / 2);
      pool[type] = n - n / 2;
    } else {
      pool[type] = n;
    }
  }
  const auto depotInfantry =
      static_cast<std::int64_t>(roundHalfAway(kDepotInfantryShare * static_cast<double>(manpower)));
  c.addDepot(U::infantry, depotInfantry);
  // Overwrites any infantry count copied from the force list. Subtracting the rounded depot part,
  // instead of rounding 85 percent separately, keeps the total equal to the manpower.
  pool.insertOrAssign(U::infantry, manpower - depotInfantry);
  const std::vector<int> positions = _armyPositions(country, static_cast<int>(k), capital);
  for (std::int64_t e = 0; e < k; ++e) {
    UnitMap units = shareOf(pool, e, k);
    // An army without units is not created, and no id is spent on it.
    if (units.empty()) continue;
    Army& army =
        s.armies.emplace_back(s.newId(), country, _armyName(static_cast<int>(e)),
                              positions[static_cast<std::size_t>(e) % positions.size()], std::move(units));
    army.experience = 0.1;
  }

  _deployAirWings(country, forces, byPopulation, capital);
  _deployFleets(country, forces, byPopulation);

  // Missiles and satellites belong to no formation and go to the depot in full.
  for (const UnitTypeList* group : {&missileUnitTypes(), &spaceUnitTypes()})
    for (UnitType type : *group)
      if (countOf(type) > 0) c.addDepot(type, countOf(type));

  // Military buildings.
  _place({capital}, B::armyBase, 1);
  // One garrison for every six provinces, at most five: 20 provinces give 3, and fewer than six
  // give none.
  const auto garrisons =
      std::clamp(static_cast<std::size_t>(d.provinces.size() / 6), std::size_t{0}, std::size_t{5});
  std::vector<int> garrisonSites;
  // Takes the army positions in order, so border provinces are served before inland ones. The
  // capital is left out because it already has its base.
  for (int p : positions)
    if (p != capital && garrisonSites.size() < garrisons) garrisonSites.push_back(p);
  _place(garrisonSites, B::armyBase, 1);
  _place({capital}, B::trainingCamp, c.population > 50'000'000 ? 2 : 1);
  if (holds(forces, U::longRangeAirDefense)) {
    _place({capital}, B::airDefenseSite, 1);
    if (d.tech > 2) _place({capital}, B::radar, 1);
  }
  const int income = d.income;
  // Classes 1 to 3 get 3 levels, class 4 gets 2 - 1 = 1, and class 5 gets 1 - 1 = 0.
  _place({capital}, B::intelHq, std::clamp(6 - income, 1, 3) - (income > 3 ? 1 : 0));
  // The gate reads the country's cyber level, but the size follows general tech: tech 4 gives 2
  // and tech 5 gives 3.
  if (c.techLevel(TechBranch::cyber) > 2) _place({capital}, B::cyberCommand, std::clamp(d.tech - 2, 1, 3));
  // A single medium-range missile is enough for silos, while short-range ones count only from 51
  // up.
  if (holds(forces, U::mediumRangeBallistic) || holds(forces, U::shortRangeBallistic, 51)) {
    std::vector<int> silos(byPopulation.begin(),
                           byPopulation.begin() + std::min<std::ptrdiff_t>(2, std::ssize(byPopulation)));
    _place(silos, B::missileSilo, 1);
  }
}

// Sizes the bases by combat strength and then splits the whole air pool evenly among them. Bases
// are placed before the wings, and each wing stands at the base of the same index.
void ScenarioBuilder::_deployAirWings(int country, const UnitMap& forces,
                                      const std::vector<int>& byPopulation, int capital) {
  GameState& s = state();
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const auto countOf = [&forces](UnitType type) { return forces.valueOr(type, 0); };
  UnitMap airPool;
  double strength = 0;
  for (UnitType type : airUnitTypes()) {
    const std::int64_t n = countOf(type);
    if (n <= 0) continue;
    // These munitions are stock and not aircraft, so they go to the depot and count neither for a
    // wing nor for base size.
    if (type == U::loiteringMunition) {
      c.addDepot(type, n);
      continue;
    }
    airPool[type] = n;
    // Unarmed drones still join the wings but need no base room of their own. A force made up only
    // of them has strength 0 and gets one base through the lower limit.
    if (unitDef(type).combatClass != CombatClass::drone || type == U::combatDrone)
      strength += static_cast<double>(n);
  }
  if (!airPool.empty()) {
    std::vector<int> sites{capital};
    for (int p : byPopulation)
      if (p != capital) sites.push_back(p);
    // A strength of 500 asks for 4.17, rounded up to 5 bases, of which each gets 500 / 60 / 5 =
    // 1.67, rounded up to 2 levels.
    const auto wanted = static_cast<std::size_t>(
        std::clamp(ceilCount(strength / kAircraftPerBase), std::int64_t{1}, std::int64_t{8}));
    // A country with fewer provinces gets fewer bases; the level count is worked out after this,
    // so each remaining base grows instead, up to level 4.
    sites.resize(std::min(sites.size(), wanted));
    const auto bases = static_cast<std::int64_t>(sites.size());
    const std::int64_t levels =
        std::clamp(ceilCount(strength / kAircraftPerBaseLevel / static_cast<double>(bases)), std::int64_t{1},
                   std::int64_t{4});
    for (int base : sites) _place({base}, B::airBase, levels);
    for (std::int64_t j = 0; j < bases; ++j) {
      UnitMap units = shareOf(airPool, j, bases);
      // With fewer aircraft than bases, the later shares can be empty; those bases stand without a
      // wing.
      if (units.empty()) continue;
      s.airWings.emplace_back(s.newId(), country, sites[static_cast<std::size_t>(j)], AirMission::support,
                              std::move(units));
    }
  }
}

// Follows the pattern of the air wings with one fleet per port, but only coastal provinces
// qualify. Without one, neither fleet nor naval base is made.
void ScenarioBuilder::_deployFleets(int country, const UnitMap& forces,
                                    const std::vector<int>& byPopulation) {
  GameState& s = state();
  const auto countOf = [&forces](UnitType type) { return forces.valueOr(type, 0); };
  UnitMap seaPool;
  std::int64_t ships = 0;
  for (UnitType type : seaUnitTypes()) {
    const std::int64_t n = countOf(type);
    if (n <= 0) continue;
    seaPool[type] = n;
    ships += n;
  }
  std::vector<int> coasts;
  for (int p : byPopulation)
    if (atlas->provinces.at(static_cast<std::size_t>(p)).coastal) coasts.push_back(p);
  if (ships > 0 && !coasts.empty()) {
    // Seventy ships ask for 2.33, rounded up to 3 ports, provided there are that many coastal
    // provinces.
    const auto wanted = static_cast<std::size_t>(
        std::clamp(ceilCount(static_cast<double>(ships) / kShipsPerPort), std::int64_t{1}, std::int64_t{4}));
    coasts.resize(std::min(coasts.size(), wanted));
    const auto ports = static_cast<std::int64_t>(coasts.size());
    // The level depends on the size of the whole navy, not on each port's share, so 61 ships give
    // every port level 2.
    for (int port : coasts) _place({port}, B::navalBase, ships > 60 ? 2 : 1);
    for (std::int64_t j = 0; j < ports; ++j) {
      UnitMap units = shareOf(seaPool, j, ports);
      if (units.empty()) continue;
      s.fleets.emplace_back(s.newId(), country, coasts[static_cast<std::size_t>(j)], FleetMission::patrol,
                            std::move(units));
    }
  }
}

// Lists places for armies in order of need: the capital, then border provinces with the largest
// population first, then the others. No province appears twice, so the list may be shorter than
// count.
std::vector<int> ScenarioBuilder::_armyPositions(int country, int count, int capital) {
  const GameState& s = state();
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  std::vector<int> border;
  for (int p : d.provinces) {
    if (p < 0 || static_cast<std::size_t>(p) >= s.provinces.size()) continue;
    const auto& neighbors = atlas->provinces[static_cast<std::size_t>(p)].neighbors;
    // A border is judged by current ownership, so unowned neighbours and indices outside the world
    // do not count as foreign.
    const bool touches = std::any_of(neighbors.begin(), neighbors.end(), [&](int q) {
      if (q < 0 || static_cast<std::size_t>(q) >= s.provinces.size()) return false;
      const int owner = s.provinces[static_cast<std::size_t>(q)].owner;
      return owner >= 0 && owner != country;
    });
    if (touches) border.push_back(p);
  }
  std::stable_sort(border.begin(), border.end(), [&s](int a, int b) {
    return s.provinces[static_cast<std::size_t>(a)].population >
           s.provinces[static_cast<std::size_t>(b)].population;
  });

  std::vector<int> out;
  // A count below 1 gives an empty list, without even the capital.
  if (count < 1) return out;
  out.push_back(capital);
  const auto fill = [&out, count](const std::vector<int>& from) {
    for (int p : from) {
      if (std::ssize(out) >= count) return;
      // Skips provinces already chosen, which matters when the capital lies on the border and
      // again when the general list repeats the border provinces.
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
  };
  fill(border);
  fill(_byPopulation(country));
  return out;
}

// Sizes arms factories by the atlas rating for arms industry, with tech as a gate for the
// demanding types.
void ScenarioBuilder::_buildMilitaryIndustry(int country) {
  const std::vector<int> byPopulation = _byPopulation(country);
  if (byPopulation.empty()) return;
  const CountryState& c = state().countries.at(static_cast<std::size_t>(country));
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  // The upper limit protects the index arms - 1 into the three-entry count table; a rating of 0
  // must return before that table is used.
  const int arms = std::clamp(d.armsIndustry, 0, 3);
  const int t = d.tech;
  const std::vector<int> sites(byPopulation.begin(),
                               byPopulation.begin() + std::min<std::ptrdiff_t>(5, std::ssize(byPopulation)));
  if (arms == 0) {
    // Even without an arms industry, a GDP above 20,000 supports one munitions factory.
    if (c.gdp > 20'000) _place(sites, B::munitionsFactory, 1);
    return;
  }
  const std::int64_t times = listed(kDoubleIndustry, d.id) ? 2 : 1;
  std::vector<int> coasts;
  for (int p : byPopulation)
    if (coasts.size() < 3 && atlas->provinces.at(static_cast<std::size_t>(p)).coastal) coasts.push_back(p);

  struct Row {
    BuildingType type;
    std::int64_t count[3];  // arms industry 1, 2, 3
    int minTech;
  };
  static const Row kRows[] = {
      {B::munitionsFactory, {2, 3, 6}, 0},  {B::armorFactory, {1, 2, 4}, 2},
      {B::droneFactory, {1, 2, 3}, 0},      {B::artilleryFactory, {0, 1, 3}, 0},
      {B::missileFactory, {0, 1, 3}, 3},    {B::airDefenseFactory, {0, 1, 3}, 3},
      {B::helicopterFactory, {0, 1, 2}, 3}, {B::aircraftFactory, {0, 1, 3}, 3},
  };
  // For a doubled country with rating 3, munitions come to 6 * 2 = 12. Types marked 0 for rating 1
  // pass a count of zero to _place.
  for (const Row& row : kRows)
    if (t >= row.minTech) _place(sites, row.type, row.count[arms - 1] * times);
  // Rating 3 gives three shipyards, or six for a doubled country, and rating 2 gives one; at most
  // three coastal provinces are offered as sites.
  if (arms >= 2 && !coasts.empty()) _place(coasts, B::shipyard, (arms == 3 ? 3 : 1) * times);
  // Needs both the top arms rating and tech 4, and is not doubled for any country.
  if (arms == 3 && t >= 4) _place({byPopulation.front()}, B::spaceCenter, 1);
}

}  // namespace dravik

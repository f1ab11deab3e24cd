// A new round on a world: the countries offered to players, the standard
// armed force every country starts with, and the clearing of the previous
// round's wars, pacts, bases and occupations.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"

namespace dravik {

namespace {

// Both GDP bounds are inclusive and apply to modern rounds. Medieval rounds ask for the lower
// count of people instead.
constexpr double kRoundPoolLeastGdp = 1e5;
constexpr double kRoundPoolMostGdp = 1.5e6;
constexpr std::int64_t kRoundPoolLeastPeople = 5'000'000;
constexpr std::int64_t kRoundPoolLeastSubjects = 300'000;
constexpr std::size_t kRoundBases = 3;

// The number of names is also the number of armies a country gets.
const char* const kRoundArmyNames[] = {"الجيش الأول", "الجيش الثاني", "الجيش الثالث"};

// `army` is given to each of the armies, and `inland` is added to each of them when the country
// has no coast. `depot` is given once per country.
struct RoundForceTables {
  UnitMap army;
  UnitMap inland;
  UnitMap air;
  UnitMap fleet;
  UnitMap depot;
};

// The tables are built on first use and shared, so callers copy from them. Three modern armies of
// 100,000 infantry and a depot of 45,000 make 345,000 men; the medieval table gives 36,000 and
// 6,000, or 42,000.
const RoundForceTables& roundForces(bool medieval) {
  using U = UnitType;
  static const RoundForceTables modern{
      .army = {{U::infantry, 100000},
               {U::tankGen3, 40},
               {U::ifv, 34},
               {U::apc, 50},
               {U::selfPropelledGun, 17},
               {U::rocketLauncher, 14},
               {U::shortRangeAirDefense, 7},
               {U::engineers, 1},
               {U::logistics, 1}},
      .inland = {{U::tankGen3, 3}, {U::rocketLauncher, 1}},
      .air = {{U::fighterGen4, 24},
              {U::groundAttack, 6},
              {U::attackHelicopter, 10},
              {U::transportHelicopter, 8},
              {U::transportAircraft, 2},
              {U::reconDrone, 10}},
      .fleet = {{U::patrolBoat, 4}, {U::corvette, 2}, {U::frigate, 1}},
      .depot = {{U::infantry, 45000},
                {U::loiteringMunition, 600},
                {U::cruiseMissile, 30},
                {U::shortRangeBallistic, 20},
                {U::interceptor, 80}},
  };
  // The air list is empty because roundForcesOf creates no wing in a medieval round.
  static const RoundForceTables old{
      .army = {{U::infantry, 12000},
               {U::ifv, 30},
               {U::apc, 30},
               {U::tankGen3, 40},
               {U::specialForces, 1},
               {U::selfPropelledGun, 6},
               {U::engineers, 2},
               {U::logistics, 1}},
      .inland = {{U::tankGen3, 10}, {U::apc, 5}},
      .air = {},
      .fleet = {{U::patrolBoat, 4}, {U::corvette, 4}, {U::frigate, 2}, {U::amphibiousShip, 1}},
      .depot = {{U::infantry, 6000}},
  };
  return medieval ? old : modern;
}

// Orders, battles and flights that named removed forces drop them, as when a force is destroyed.
void forgetRoundForces(GameState& s, const std::set<std::int64_t>& armies,
                       const std::set<std::int64_t>& wings, const std::set<std::int64_t>& fleets) {
  // Builds the test for one id set. It holds the set by reference, which is fine here because the
  // sets outlive the calls below.
  const auto gone = [](const std::set<std::int64_t>& ids) {
    return [&ids](std::int64_t id) { return ids.contains(id); };
  };
  // The operations themselves stay in the list, even when they lose their last force.
  for (MilitaryOperation& op : s.militaryOps) {
    std::erase_if(op.armies, gone(armies));
    std::erase_if(op.wings, gone(wings));
    std::erase_if(op.fleets, gone(fleets));
  }
  for (CoalitionOperation& op : s.coalitionOps) {
    op.armies.eraseIf([&armies](const auto& row) { return armies.contains(row.first); });
    std::erase_if(op.departed, gone(armies));
  }
  std::erase_if(s.foughtArmies, gone(armies));
  // A flight bound for a removed fleet has no deck to land on.
  std::erase_if(s.airWings, [&fleets](const AirWing& w) { return w.toFleet && fleets.contains(*w.toFleet); });
}

void roundClearNuclear(CountryState& c) {
  c.warheads = 0;
  c.nuclearProgress = 0;
  c.nuclearPermit = false;
  c.nuclearIllegal = false;
}

// Replaces a country's armies, wings, fleets and depot with the standard set and places the bases
// they need. A country with no ranked province returns before anything is removed and so keeps
// what it had.
void roundForcesOf(SeasonSystem& season, Sim& sim, int country, bool medieval) {
  GameState& s = sim.state;
  const WorldAtlas& atlas = sim.atlas();
  const RoundForceTables& table = roundForces(medieval);
  const std::vector<int> ranked = season._ranked(country);
  if (ranked.empty()) return;
  const int first = ranked.front();

  // The ids are gathered before the forces are erased, since forgetRoundForces needs them to clear
  // what still refers to those forces.
  std::set<std::int64_t> armies, wings, fleets;
  for (const Army& a : s.armies)
    if (a.owner == country) armies.insert(a.id);
  for (const AirWing& w : s.airWings)
    if (w.owner == country) wings.insert(w.id);
  for (const Fleet& f : s.fleets)
    if (f.owner == country) fleets.insert(f.id);
  std::erase_if(s.armies, [country](const Army& a) { return a.owner == country; });
  std::erase_if(s.airWings, [country](const AirWing& w) { return w.owner == country; });
  std::erase_if(s.fleets, [country](const Fleet& f) { return f.owner == country; });
  forgetRoundForces(s, armies, wings, fleets);

  // The bases: the first province, then the border, then the most populous of the rest.
  std::vector<int> bases{first};
  const auto listed = [&bases](int p) { return std::find(bases.begin(), bases.end(), p) != bases.end(); };
  // A province is on the border when a neighbour belongs to another country; unowned land does not
  // count. With provinces ranked 4, 9, 2, 7 and the border at 2 and 7, the bases are 4, 2 and 7.
  // If just 2 is on the border, the next loop adds 9.
  for (const int p : ranked) {
    if (bases.size() >= kRoundBases) break;
    if (listed(p)) continue;
    for (const int n : atlas.provinces.at(static_cast<std::size_t>(p)).neighbors) {
      const int owner = s.provinces.at(static_cast<std::size_t>(n)).owner;
      if (owner >= 0 && owner != country) {
        bases.push_back(p);
        // One foreign neighbour is enough; going on would list the province twice.
        break;
      }
    }
  }
  // A country with fewer than three provinces ends with fewer bases, which the placing of armies
  // and fortifications below allows for.
  for (const int p : ranked) {
    if (bases.size() >= kRoundBases) break;
    if (!listed(p)) bases.push_back(p);
  }
  // Kept in ranked order, so the front is the best-ranked coastal province. It takes the fleet and
  // the naval base.
  std::vector<int> coastal;
  for (const int p : ranked)
    if (atlas.provinces.at(static_cast<std::size_t>(p)).coastal) coastal.push_back(p);

  // The remainder shares the armies out when bases are few: with two bases they go to the first,
  // the second and the first again. Without a coast, a modern army has 43 main tanks in place of
  // 40.
  for (std::size_t m = 0; m < std::size(kRoundArmyNames); ++m) {
    UnitMap units = table.army;
    if (coastal.empty())
      for (const auto& [type, n] : table.inland) units[type] += n;
    Army army(s.newId(), country, kRoundArmyNames[m], bases[m % bases.size()], std::move(units));
    army.experience = 0.1;
    s.armies.push_back(std::move(army));
  }
  if (!medieval) s.airWings.emplace_back(s.newId(), country, first, AirMission::support, table.air);
  if (!coastal.empty()) {
    s.fleets.emplace_back(s.newId(), country, coastal.front(), FleetMission::patrol, table.fleet);
    if (medieval) season._fill({coastal.front()}, BuildingType::navalBase, 1);
  }
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // The depot is replaced, not added to, so running this again does not pile up stores.
  c.depot = table.depot;
  if (!medieval && !coastal.empty()) c.depot[UnitType::antiShipMissile] += 10;

  for (const int p : bases) season._put({p}, BuildingType::armyBase, 1);
  if (medieval) {
    season._fill({first}, BuildingType::trainingCamp, 1);
    season._fill({first}, BuildingType::fortifications, 3);
    season._fill({first}, BuildingType::bunkers, 1);
  } else {
    // Fortifications stand in for missing bases: a country with one base asks for two here.
    if (bases.size() < kRoundBases)
      season._fill({first}, BuildingType::fortifications, static_cast<int>(kRoundBases - bases.size()));
    season._fill({first}, BuildingType::trainingCamp, 1);
    season._fill({first}, BuildingType::airBase, 2);
    if (!coastal.empty())
      season._fill({coastal.front()}, BuildingType::navalBase, 1);
    else
      season._fill({first}, BuildingType::fortifications, 1);
  }
  // The army list has changed, so cached power and the army index would still describe the old
  // forces. The callers run the full index rebuild once they are done.
  sim.military().invalidatePower();
  sim.index.rebuildArmies();
}

}  // namespace

// Judges the countries by their atlas figures, not by their present economy, so the offer does not
// move as the world plays on. A modern country with a GDP of 1.2 million and 4 million people is
// left out for its population.
std::vector<int> SeasonSystem::seasonPool() const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::vector<int> pool;
  for (int i = 0; i < s.n(); ++i) {
    // A country that is dead or controls no province cannot be offered.
    if (!s.countries[static_cast<std::size_t>(i)].alive || sim_.index.controlled(i).empty()) continue;
    if (static_cast<std::size_t>(i) >= atlas.countries.size()) continue;
    const CountryDef& def = atlas.countries[static_cast<std::size_t>(i)];
    const bool fits = s.medieval() ? def.gov != "tribal" && def.pop >= kRoundPoolLeastSubjects
                                   : def.gdp >= kRoundPoolLeastGdp && def.gdp <= kRoundPoolMostGdp &&
                                         def.pop >= kRoundPoolLeastPeople;
    if (fits) pool.push_back(i);
  }
  return pool;
}

// Gives the standard forces to countries without a season record. Players are passed over because
// balanceStart equips them when they join.
void SeasonSystem::levelComputerArmies() {
  GameState& s = sim_.state;
  for (int i = 0; i < s.n(); ++i) {
    CountryState& c = s.countries[static_cast<std::size_t>(i)];
    if (!c.alive || of(i) || sim_.index.owned(i).empty()) continue;
    if (s.medieval())
      _medievalForces(i);
    else
      _standardForces(i);
    roundClearNuclear(s.countries[static_cast<std::size_t>(i)]);
  }
  // One full rebuild after the loop, instead of one per country.
  sim_.index.rebuild();
}

void SeasonSystem::_standardForces(int country) {
  roundForcesOf(*this, sim_, country, false);
}

void SeasonSystem::_medievalForces(int country) {
  roundForcesOf(*this, sim_, country, true);
}

// Ends everything that tied countries together, then brings home the armies left on foreign land
// or at sea. Occupations are lifted before the armies are checked, so their position is judged by
// the restored borders.
void SeasonSystem::cleanSlate() {
  GameState& s = sim_.state;
  // The walk goes over a copy and looks each base up again by id, so it holds even if an eviction
  // changes the list.
  const std::vector<ForeignBase> bases = s.bases;
  for (const ForeignBase& copy : bases) {
    auto it = std::find_if(s.bases.begin(), s.bases.end(),
                           [&copy](const ForeignBase& b) { return b.id == copy.id; });
    if (it != s.bases.end()) sim_.deploy()._evict(*it, "بداية جولة جديدة: عادت قواتنا من القواعد الخارجية");
  }
  s.bases.clear();
  s.blocs.clear();
  s.treaties.clear();
  s.invalidateTreaties();
  s.proposals.clear();
  s.wars.clear();
  s.airHosts.clear();
  s.stateLoans.clear();
  // With every war gone the fighting and the operations belong to none.
  s.battles.clear();
  s.foughtArmies.clear();
  s.militaryOps.clear();
  s.coalitionOps.clear();
  for (ProvinceState& p : s.provinces) {
    p.occupier = -1;
    p.siegeDays = 0;
    p.besieger = -1;
  }
  sim_.index.invalidateBorders();
  sim_.index.rebuild();

  const WorldAtlas& atlas = sim_.atlas();
  // Armies with nowhere to go are noted by id and erased after the loop, because erasing inside it
  // would break the iteration.
  std::set<std::int64_t> homeless;
  for (Army& a : s.armies) {
    // Cleared for armies that stay put as well, since the operations they name are gone.
    a.operation.reset();
    const int controller = s.provinces.at(static_cast<std::size_t>(a.province)).controller();
    // An army keeps its place when its owner controls the province and it is not bound across the
    // sea.
    if (controller == a.owner && a.seaTarget < 0) continue;
    // Home is the capital; a country that lost it goes to its first province, one with no land disbands.
    int home = atlas.countries.at(static_cast<std::size_t>(a.owner)).capitalProvince;
    if (s.provinces.at(static_cast<std::size_t>(home)).controller() != a.owner) {
      const std::vector<int> ranked = _ranked(a.owner);
      home = ranked.empty() ? -1 : ranked.front();
    }
    if (home < 0) {
      homeless.insert(a.id);
      continue;
    }
    // Moving the army means dropping all its travel state too. A leftover path or sea target would
    // carry it on from its new province as if the old march went on.
    a.province = home;
    a.path.clear();
    a.moveProgress = 0;
    a.legDays = 0;
    a.seaTarget = -1;
    a.seaDaysLeft = 0;
    a.embarkAt = -1;
    a.landingGoal = -1;
    a.provisions = Army::kProvisionsUncounted;
    a.amphibious = false;
    a.retreating = false;
    a.airlift = false;
    a.transitDays = 0;
    a.transitFrom = -1;
  }
  if (!homeless.empty()) {
    std::erase_if(s.armies, [&homeless](const Army& a) { return homeless.contains(a.id); });
    // Just armies were disbanded here, hence the empty sets for wings and fleets.
    forgetRoundForces(s, homeless, {}, {});
  }
  for (CountryState& c : s.countries) c.casusBelli.clear();
  std::fill(s.relations.begin(), s.relations.end(), 0.0f);
  sim_.military().invalidatePower();
  // A second rebuild, because armies were moved or erased after the first one.
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();
}

}  // namespace dravik

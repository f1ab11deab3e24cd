// One battle day in every province where armies of two countries at war meet.

#include "engine/war/combat_system.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "engine/war/operation_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Runs one day of land battles: dailyBattles queues the provinces that hold at least two armies,
// picks a war fought there, splits the armies into two sides and hands them to _resolve. There
// each side gets its air support and strength totals first, and both sides' fire is computed
// before either takes losses, so neither gains from shooting first. Losses, munitions, wear and
// the battle's record follow, and a broken side ends the battle. A side stores army ids that are
// looked up again at each step. Sorties carry over from province to province within the day, so
// the order of provinces affects who gets air support.
constexpr double kAirReachKm = 1800;
constexpr int kSortiesPerDay = 3;
// Indexed by the sorties a wing has already flown today. The weights add up to 1, so 100 aircraft
// at readiness 1 count as 60, 30 and 10 over three battles.
constexpr double kSortieWeights[kSortiesPerDay] = {0.6, 0.3, 0.1};
constexpr double kLossCap = 0.08;  // a class loses at most this share of its units a day

bool holds(const std::vector<std::int64_t>& list, std::int64_t country) {
  return std::find(list.begin(), list.end(), country) != list.end();
}

/// The war under which two countries fight today: the first active one with
/// them as enemies whose ceasefire is over. A ceasefired war never supplies
/// the sides, even when a later war between the pair is running.
War* foughtWar(GameState& s, int a, int b) {
  if (a == b) return nullptr;
  // The strict comparison keeps the last ceasefire day peaceful: with ceasefireUntil at 40,
  // fighting is possible from day 41.
  for (War& w : s.wars)
    if (w.active && w.ceasefireUntil < s.day && w.areEnemies(a, b)) return &w;
  return nullptr;
}

// Stance and role are separate: an army set to attack fights at 0.9 when its side defends, and one
// set to defend fights at 0.85 when its side attacks.
double stanceFactor(ArmyStance stance, bool defending) {
  switch (stance) {
    case ArmyStance::attack:
      return defending ? 0.9 : 1.15;
    case ArmyStance::defend:
      return defending ? 1.2 : 0.85;
    default:
      return 1;
  }
}

// Munitions used per unit and battle day: 100 artillery use 2, 10,000 infantry use 0.5.
double munitionsRate(CombatClass c) {
  switch (c) {
    case CombatClass::artillery:
      return 0.02;
    case CombatClass::armor:
      return 0.005;
    case CombatClass::infantry:
      return 0.00005;
    default:
      return 0.002;
  }
}

// Targets of these classes are hit with the shooter's airDefense value instead of its attack; see
// _firepower.
bool airTarget(CombatClass k) {
  return k == CombatClass::helicopter || k == CombatClass::aircraft || k == CombatClass::drone;
}

}  // namespace

CombatSystem::CombatSystem(Sim& sim) : sim_(sim) {}

// A country can be on a side's list through the war alone. This tells whether it has an army in
// the battle, which decides who launches munitions and who bears casualties.
bool CombatSystem::_Side::fields(int country) const {
  return std::any_of(armies.begin(), armies.end(), [country](const Member& m) { return m.owner == country; });
}

// Reads the list built by the latest dailyBattles, so an answer holds until the next run clears
// it.
bool CombatSystem::inBattle(const Army& army) const {
  // A few dozen at most: one battle per province, each army in one.
  const std::vector<std::int64_t>& fought = sim_.state.foughtArmies;
  return std::find(fought.begin(), fought.end(), army.id) != fought.end();
}

// Ids that no longer resolve are skipped, so the result can be shorter than side.armies, or empty.
std::vector<Army*> CombatSystem::_armies(const _Side& side) const {
  std::vector<Army*> out;
  out.reserve(side.armies.size());
  for (const _Side::Member& m : side.armies)
    if (Army* a = sim_.index.armyById(m.id)) out.push_back(a);
  return out;
}

void CombatSystem::dailyBattles() {
  sorties_.clear();
  GameState& s = sim_.state;
  s.foughtArmies.clear();

  // Provinces in the order of their first army in the world's list.
  std::vector<int> order;
  {
    std::vector<char> seen(s.provinces.size(), 0);
    for (const Army& a : s.armies) {
      // Skipped before the province is marked as seen, so a later army standing there can still
      // queue it.
      if (a.seaTarget >= 0 || a.province < 0 || static_cast<std::size_t>(a.province) >= seen.size()) continue;
      if (seen[static_cast<std::size_t>(a.province)]) continue;
      seen[static_cast<std::size_t>(a.province)] = 1;
      if (sim_.index.armiesAt(a.province).size() >= 2) order.push_back(a.province);
    }
  }

  for (const int province : order) {
    std::vector<std::pair<std::int64_t, int>> here;  // (id, owner)
    for (const Army& a : sim_.index.armiesAt(province)) here.emplace_back(a.id, a.owner);
    // Counted again from the current index, since battles for earlier provinces have already run
    // in this loop.
    if (here.size() < 2) continue;
    War* war = nullptr;
    int second = -1;
    // The first pair at war settles the war for the whole province. With owners A, A, B the pair
    // (A, A) gives nothing, then (A, B) stops both loops and sets second to B.
    for (std::size_t i = 0; i < here.size() && !war; ++i)
      for (std::size_t j = i + 1; j < here.size() && !war; ++j)
        if ((war = foughtWar(s, here[i].second, here[j].second))) second = here[j].second;
    if (!war) continue;

    const int controller = s.provinces[static_cast<std::size_t>(province)].controller();
    // The controller's camp defends if the controller takes part in this war; otherwise the later
    // army of the pair found decides, so the index order matters.
    const int defending = war->involves(controller) ? controller : second;
    _Side defenders;
    _Side attackers;
    defenders.countries = war->alliesOf(defending);
    // front() needs alliesOf to have returned at least one country.
    attackers.countries = war->enemiesOf(defenders.countries.front());
    // Armies of countries outside this war join neither side: they add no fire, take no losses and
    // are not listed as having fought.
    for (const auto& [id, owner] : here) {
      if (holds(defenders.countries, owner))
        defenders.armies.push_back({id, owner});
      else if (holds(attackers.countries, owner))
        attackers.armies.push_back({id, owner});
    }
    if (!attackers.armies.empty() && !defenders.armies.empty())
      _resolve(province, *war, attackers, defenders);
  }

  // Two quiet days are tolerated: a battle last fought on day 10 survives day 12. If fighting
  // resumes on day 13, _resolve renews lastDay before this runs and the same record goes on;
  // otherwise it is erased.
  std::erase_if(s.battles, [&s](const Battle& b) { return s.day - b.lastDay > 2; });
}

void CombatSystem::_resolve(int province, War& war, _Side& attackers, _Side& defenders) {
  GameState& s = sim_.state;
  // Air support must be gathered before measuring, because _measure counts side.air in the totals.
  _gatherAir(province, attackers);
  _gatherAir(province, defenders);
  _measure(attackers);
  _measure(defenders);
  // Armies without any toughness give no battle, but the sorties drawn above stay spent for the
  // day.
  if (attackers.total <= 0 || defenders.total <= 0) return;
  for (const _Side* side : {&attackers, &defenders})
    for (const _Side::Member& m : side->armies) s.foughtArmies.push_back(m.id);

  auto running = std::find_if(s.battles.begin(), s.battles.end(),
                              [province](const Battle& b) { return b.province == province; });
  // The announcement goes out only when a record is created; on later days the search above finds
  // it and the totals keep growing.
  if (running == s.battles.end()) {
    s.battles.emplace_back(attackers.lead(), defenders.lead(), province, static_cast<int>(s.day));
    _announceBattle(s.battles.back());
    running = s.battles.end() - 1;
  }
  const std::size_t at = static_cast<std::size_t>(running - s.battles.begin());
  Battle& battle = s.battles[at];
  battle.lastDay = static_cast<int>(s.day);

  // Launched munitions add fire but no strength, so they do not draw enemy fire onto themselves.
  attackers.loitering = _launchLoitering(attackers);
  defenders.loitering = _launchLoitering(defenders);

  OperationSystem& ops = sim_.ops();
  const std::vector<int> attackerCountries(attackers.countries.begin(), attackers.countries.end());
  const double airSum = attackers.airPower + defenders.airPower;
  // With no air power on either side the share is even. Operations can only raise the attackers'
  // share: 30 against 70 gives 0.3, an airControl of 0.6 lifts it to 0.6 and leaves the defenders
  // 0.4.
  double airShare = airSum > 0 ? attackers.airPower / airSum : 0.5;
  airShare = std::max(airShare, ops.airControl(province, attackerCountries));

  const double attackerM =
      _sideMultiplier(attackers, false, province) * (1 + ops.groundBonus(province, attackerCountries));
  const double defenderM = _sideMultiplier(defenders, true, province);
  const double bonus = _defenseBonus(province, defenders, attackers);

  const double laser = sim_.strikes().laserShare(province);
  // Must come after _measure, which resets antiDrone, and before the attackers' fire, which reads
  // it. A laser share of 0.4 adds 60.
  if (laser > 0 && holds(defenders.countries, s.provinces[static_cast<std::size_t>(province)].controller()))
    defenders.antiDrone += laser * 150;

  ClassValues attackFire = _firepower(attackers, defenders, attackerM, airShare);
  const ClassValues defenceFire = _firepower(defenders, attackers, defenderM, 1 - airShare);
  // The bonus weakens the attackers' fire only: 0.3 lets 70 percent through. _defenseBonus stops
  // at 0.8, so a fifth still lands.
  for (double& f : attackFire) f *= 1 - bonus;

  // Noted before damage, while today's losses still count as present; otherwise they would be
  // counted from the lost map a day late.
  _noteForce(battle.attackerForces, battle.attackerLostUnits, attackers);
  _noteForce(battle.defenderForces, battle.defenderLostUnits, defenders);

  const auto [defenderValue, defenderSoldiers] =
      _applyDamage(defenders, attackFire, war, battle.defenderLostUnits);
  const auto [attackerValue, attackerSoldiers] =
      _applyDamage(attackers, defenceFire, war, battle.attackerLostUnits);

  // Charged after the losses, so units destroyed today use nothing. The lowered stock can already
  // matter in another battle later today.
  _consumeMunitions(attackers);
  _consumeMunitions(defenders);

  double attackSum = 0;
  double defenceSum = 0;
  for (double f : attackFire) attackSum += f;
  for (double f : defenceFire) defenceSum += f;
  // Organization falls by three times the ratio of fire to strength, plus a daily amount: fire 2
  // on strength 100 with 0.012 a day costs 0.072. The fire is not limited by kLossCap here, so
  // heavy fire can break a side long before it is destroyed.
  const auto wear = [&](const _Side& side, double fire, double strength, double daily) {
    for (Army* a : _armies(side)) {
      a->organization =
          std::clamp(a->organization - 3 * fire / std::max(strength, 0.000001) - daily, 0.0, 1.0);
      a->experience = std::min(a->experience + 0.006, 1.0);
      a->morale = std::clamp(a->morale - 0.004, 0.2, 1.0);
    }
  };
  wear(defenders, attackSum, defenders.total, 0.012);
  wear(attackers, defenceSum, attackers.total, 0.015);

  battle.attackerLoss += attackerValue;
  battle.defenderLoss += defenderValue;
  battle.attackerCasualties += attackerSoldiers;
  battle.defenderCasualties += defenderSoldiers;
  const double attackerOrg = _avgOrg(attackers);
  const double defenderOrg = _avgOrg(defenders);
  // Positive values mean the attackers are better organized.
  battle.balance = std::clamp(attackerOrg - defenderOrg, -1.0, 1.0);

  s.provinces[static_cast<std::size_t>(province)].lastCombat = s.day;
  // Draws from the random generator in the game state, as the loss rounding does, so adding or
  // moving a draw changes every later outcome.
  if (s.rng.nextDouble() < 0.25) sim_.economy().damageProvince(province, 0.02);

  const bool attackersBroken = attackerOrg < 0.2 || _wiped(attackers);
  const bool defendersBroken = defenderOrg < 0.2 || _wiped(defenders);
  if (!attackersBroken && !defendersBroken) return;
  // If both sides break on the same day, the better organized one wins and a tie goes to the
  // attackers.
  const bool attackersWin = !attackersBroken || (defendersBroken && attackerOrg >= defenderOrg);
  if (attackersWin)
    _endBattle(at, war, attackers, defenders, province);
  else
    _endBattle(at, war, defenders, attackers, province);
}

// Adds wings within reach to side.air as fractional unit counts; the wings keep their units until
// _applyDamage.
void CombatSystem::_gatherAir(int province, _Side& side) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const ProvinceDef& here = atlas.provinces[static_cast<std::size_t>(province)];
  for (const AirWing& wing : s.airWings) {
    if (!holds(side.countries, wing.owner)) continue;
    if (wing.mission != AirMission::support && wing.mission != AirMission::superiority &&
        wing.mission != AirMission::defend)
      continue;
    if (wing.base < 0 || static_cast<std::size_t>(wing.base) >= s.provinces.size()) continue;
    if (s.provinces[static_cast<std::size_t>(wing.base)].controller() != wing.owner) continue;
    const ProvinceDef& base = atlas.provinces[static_cast<std::size_t>(wing.base)];
    if (haversineKm(base.lon, base.lat, here.lon, here.lat) > kAirReachKm) continue;
    // Relies on a missing entry reading as 0 after the daily clear. The limit check below also
    // keeps the weight index in range.
    int& flown = sorties_[wing.id];
    if (flown >= kSortiesPerDay) continue;
    // 50 aircraft at readiness 0.8 on their second sortie count as 50 * 0.3 * 0.8 = 12.
    const double weight = kSortieWeights[flown] * wing.readiness;
    ++flown;
    for (const auto& [type, count] : wing.units) {
      const UnitDef& d = unitDef(type);
      if (d.expendable) continue;
      if (wing.mission == AirMission::defend && d.airDefense <= 0) continue;
      side.air[type] += static_cast<double>(count) * weight;
    }
  }
}

// Rebuilds all totals from zero. Strength is toughness times count per class; it later splits
// enemy fire among the classes and serves as the base for their loss rates.
void CombatSystem::_measure(_Side& side) const {
  side.strength.fill(0);
  side.total = 0;
  side.airPower = 0;
  side.airDefense = 0;
  side.antiDrone = 0;
  const auto add = [&side](UnitType type, double count) {
    const UnitDef& d = unitDef(type);
    side.strength[enumIndex(d.combatClass)] += d.toughness * count;
    side.total += d.toughness * count;
    if (d.domain == UnitDomain::air && d.combatClass != CombatClass::drone)
      side.airPower += d.airDefense * count;
    if (d.combatClass == CombatClass::airDefense) {
      side.airDefense += d.airDefense * count;
      // Electronic warfare counts double against drones only: 5 units with airDefense 4 add 20 to
      // airDefense and 40 to antiDrone.
      side.antiDrone += d.airDefense * count * (type == UnitType::electronicWarfare ? 2 : 1);
    }
  };
  for (const Army* a : _armies(side))
    for (const auto& [type, count] : a->units) add(type, static_cast<double>(count));
  for (const auto& [type, count] : side.air) add(type, count);
}

// Each country with an army here fires 3 percent of its depot stock plus 20, up to what it holds:
// 1000 gives 50, 10 gives 10. The depot is reduced at once, so its next battle today draws on what
// is left.
std::int64_t CombatSystem::_launchLoitering(_Side& side) {
  GameState& s = sim_.state;
  std::int64_t launched = 0;
  for (const std::int64_t c : side.countries) {
    if (c < 0 || c >= s.n() || !side.fields(static_cast<int>(c))) continue;
    CountryState& country = s.countries[static_cast<std::size_t>(c)];
    const std::int64_t held = country.depotCount(UnitType::loiteringMunition);
    if (held < 1) continue;
    const std::int64_t fired =
        std::min(static_cast<std::int64_t>(std::llround(static_cast<double>(held) * 0.03)) + 20, held);
    country.addDepot(UnitType::loiteringMunition, -fired);
    launched += fired;
  }
  return launched;
}

// Army values are averaged by power, with a weight of at least 1 so that a powerless army still
// counts. Country modifiers, readiness and munitions come from the lead country alone. Without
// armies or a valid lead the result is 0, and the side deals no damage.
double CombatSystem::_sideMultiplier(const _Side& side, bool defending, int province) const {
  const GameState& s = sim_.state;
  MilitarySystem& military = sim_.military();
  double weights = 0, morale = 0, supply = 0, org = 0, xp = 0, balance = 0, stance = 0;
  for (const Army* a : _armies(side)) {
    const double w = std::max(MilitarySystem::powerOf(a->units), 1.0);
    weights += w;
    morale += a->morale * w;
    supply += a->supply * w;
    org += a->organization * w;
    xp += a->experience * w;
    balance += military.armsBalance(*a).first * w;
    stance += stanceFactor(a->stance, defending) * w;
  }
  const int lead = side.lead();
  if (weights <= 0 || lead < 0 || lead >= s.n()) return 0;
  const CountryState& c = s.countries[static_cast<std::size_t>(lead)];
  // Morale 0.5, full supply, organization 0.6 and no experience give 0.8 * 1 * 0.8 * 1 = 0.64.
  double m = (0.6 + 0.4 * morale / weights) * (0.4 + 0.6 * supply / weights) * (0.5 + 0.5 * org / weights) *
             (1 + 0.3 * xp / weights);
  m *= 0.5 + 0.5 * c.readiness / 100;
  m *= 1 + c.mod("unitQuality");
  if (sim_.atlas().provinces[static_cast<std::size_t>(province)].terrain == Terrain::desert)
    m *= 1 + c.mod("desertCombat");
  m *= 1 + 0.05 * static_cast<double>(
                      std::min<std::int64_t>(military.totalUnits(lead, UnitType::commsSatellite), 3));
  if (c.stock[enumIndex(Good::munitions)] < 1) m *= 0.75;
  // A balance of 0.5 is neutral; 0 costs a tenth and 1 adds a tenth.
  m *= 0.9 + 0.2 * balance / weights;
  m *= stance / weights;
  return m;
}

double CombatSystem::_defenseBonus(int province, const _Side& defenders, const _Side& attackers) const {
  const GameState& s = sim_.state;
  const ProvinceDef& def = sim_.atlas().provinces[static_cast<std::size_t>(province)];
  const ProvinceState& site = s.provinces[static_cast<std::size_t>(province)];
  double bonus = terrainDefense(def.terrain);
  bonus += std::clamp(site.effect("fort"), 0.0, 0.75);

  const int lead = defenders.lead();
  const bool known = lead >= 0 && lead < s.n();
  const auto mod = [&](const char* key) {
    return known ? s.countries[static_cast<std::size_t>(lead)].mod(key) : 0.0;
  };
  // Home bonuses need the lead defender to own the province, not merely to hold it.
  if (known && site.owner == lead) bonus += mod("defenseHome") + gangUpDefense(lead);
  if (def.terrain == Terrain::mountains || def.terrain == Terrain::hills) bonus += mod("defenseMountain");
  const unsigned month = static_cast<unsigned>(s.date().month());
  if ((month == 12 || month <= 2) && def.lat > 45) bonus += mod("winterDefense");
  const std::vector<Army*> attacking = _armies(attackers);
  // One attacking army with engineers cancels the river bonus for the whole side.
  if (def.river && std::none_of(attacking.begin(), attacking.end(),
                                [](const Army* a) { return a->count(UnitType::engineers) > 0; }))
    bonus += 0.15;
  if (def.coastal &&
      std::any_of(attacking.begin(), attacking.end(), [](const Army* a) { return a->organization < 0.8; }))
    bonus += mod("amphibDefense");

  const std::vector<int> countries(attackers.countries.begin(), attackers.countries.end());
  // Applied to the whole sum, terrain included, and before the clamp: a sum of 1.0 with a
  // fortBreak of 0.5 leaves 0.5, where clamping first would leave 0.4.
  bonus *= 1 - sim_.ops().fortBreak(province, countries);
  return std::clamp(bonus, 0.0, 0.8);
}

// Counts only wars where the country is on the defenders' list. The set keeps a country that
// attacks in two wars from counting twice.
std::set<int> CombatSystem::_attackers(int country) const {
  const GameState& s = sim_.state;
  std::set<int> out;
  for (const War& w : s.wars) {
    if (!w.active || w.ceasefireUntil >= s.day || !holds(w.defenders, country)) continue;
    for (const std::int64_t a : w.attackers) out.insert(static_cast<int>(a));
  }
  return out;
}

int CombatSystem::attackersOf(int country) const {
  return static_cast<int>(_attackers(country).size());
}

// Online only: two attackers give 0.15, three 0.30, four or more 0.45.
double CombatSystem::gangUpDefense(int country) const {
  if (!sim_.state.settings.online) return 0;
  const int n = attackersOf(country);
  return n <= 1 ? 0 : std::min(0.15 * (n - 1), 0.45);
}

// Spreads the side's fire over the target's classes by their share of its strength. The result is
// on the same scale as strength, so _applyDamage can divide one by the other.
ClassValues CombatSystem::_firepower(const _Side& side, const _Side& target, double multiplier,
                                     double airShare) const {
  ClassValues out{};
  if (target.total <= 0) return out;
  const GameState& s = sim_.state;
  const auto modOf = [&s](int country, const char* key) {
    return country >= 0 && country < s.n() ? s.countries[static_cast<std::size_t>(country)].mod(key) : 0.0;
  };
  const int c = side.lead();
  const double land = 1 + modOf(c, "landCombat");
  const double air = 1 + modOf(c, "airCombat");
  const double drone = 1 + modOf(c, "droneCombat");
  // Share of drone fire that is stopped: antiDrone 60 without a modifier gives 60 / 100 = 0.6, and
  // 0.85 is the most possible.
  const double g =
      std::min(target.antiDrone * (1 + modOf(target.lead(), "antiDrone")) / (target.antiDrone + 40), 0.85);

  const auto fire = [&](UnitType type, double n, double factor) {
    const UnitDef& d = unitDef(type);
    for (std::size_t k = 0; k < out.size(); ++k) {
      if (target.strength[k] <= 0) continue;
      const auto cls = static_cast<CombatClass>(k);
      // A unit with no value against a class wastes that class's share; it is not moved to other
      // targets.
      const double value = cls == CombatClass::ship ? d.naval : airTarget(cls) ? d.airDefense : d.attack;
      if (value <= 0) continue;
      const double m = combatFactor(d.combatClass, cls);
      if (m <= 0) continue;
      // 100 units with attack 5, against a class holding half the target's strength, deal 100 * 5
      // * 0.5 * 0.03 = 7.5 when the other factors are 1.
      out[k] += value * n * m * factor * (target.strength[k] / target.total) * 0.03 * multiplier;
    }
  };
  for (const Army* a : _armies(side))
    for (const auto& [type, count] : a->units)
      fire(type, static_cast<double>(count), unitDef(type).combatClass == CombatClass::drone ? drone : land);
  for (const auto& [type, count] : side.air) {
    // Air defense wears down crewed aircraft less when they come in force: airDefense 60 against
    // airPower 30 halves their fire, against airPower 90 it takes a third.
    const double f = unitDef(type).combatClass == CombatClass::drone
                         ? drone * (1 - g)
                         : air / (1 + target.airDefense / (side.airPower + 30));
    // An even air share of 0.5 is neutral; the factor runs from 0.5 to 1.5 for shares from 0 to 1.
    fire(type, count, f * (airShare + 0.5));
  }
  if (side.loitering > 0)
    fire(UnitType::loiteringMunition, static_cast<double>(side.loitering), drone * (1 - g) * 4);
  return out;
}

// Keeps the highest number engaged per type, counting those already lost. After 100 present and 10
// lost, 90 present still makes 100; 20 reinforcements raise it to 120.
void CombatSystem::_noteForce(UnitMap& force, const UnitMap& lost, const _Side& side) const {
  UnitMap present;
  for (const Army* a : _armies(side))
    for (const auto& [type, count] : a->units) present[type] += count;
  for (const auto& [type, count] : side.air) present[type] += std::llround(count);
  for (const auto& [type, count] : present) {
    const std::int64_t engaged = count + lost.valueOr(type, 0);
    if (engaged > force.valueOr(type, 0)) force.insertOrAssign(type, engaged);
  }
}

std::pair<double, std::int64_t> CombatSystem::_applyDamage(const _Side& side, const ClassValues& fire,
                                                           War& war, UnitMap& lost) {
  GameState& s = sim_.state;
  ClassValues rate{};
  // Classes without strength keep a rate of 0, which also avoids dividing by zero.
  for (std::size_t k = 0; k < rate.size(); ++k)
    if (side.strength[k] > 0) rate[k] = std::min(fire[k] / side.strength[k], kLossCap);
  const auto rateOf = [&rate](UnitType type) { return rate[enumIndex(unitDef(type).combatClass)]; };
  // Rounds at random so that small losses are right on average: 2.3 becomes 3 with a chance of 30
  // percent, otherwise 2.
  const auto draw = [&s](double x) {
    const double whole = std::floor(x);
    return static_cast<std::int64_t>(whole) + (s.rng.nextDouble() < x - whole ? 1 : 0);
  };

  double value = 0;
  std::int64_t soldiers = 0;
  const std::vector<Army*> armies = _armies(side);
  for (Army* a : armies) {
    // Works on a copy, because add changes the army's units during the loop.
    const UnitMap before = a->units;
    for (const auto& [type, count] : before) {
      const double r = rateOf(type);
      if (r <= 0) continue;
      const std::int64_t loss = draw(static_cast<double>(count) * r);
      if (loss <= 0) continue;
      a->add(type, -loss);
      lost[type] += loss;
      const UnitDef& d = unitDef(type);
      value += static_cast<double>(loss) * d.cost;
      // Infantry count one for one, other types a third of their crew: 3 lost units with a crew of
      // 4 add 4 soldiers.
      soldiers += type == UnitType::infantry ? loss : loss * d.crew / 3;
    }
  }

  for (AirWing& wing : s.airWings) {
    if (!holds(side.countries, wing.owner)) continue;
    const UnitMap before = wing.units;
    for (const auto& [type, count] : before) {
      const double* lent = side.air.get(type);
      if (!lent) continue;
      const double r = rateOf(type);
      if (r <= 0) continue;
      // Air units lose at half the class rate, and the limit keeps a wing from losing more than it
      // has.
      const std::int64_t loss = std::min(draw(*lent * r * 0.5), count);
      if (loss <= 0) continue;
      wing.add(type, -loss);
      lost[type] += loss;
      value += static_cast<double>(loss) * unitDef(type).cost;
    }
  }

  if (soldiers > 0) {
    const auto sideSize = static_cast<std::int64_t>(std::max<std::size_t>(side.countries.size(), 1));
    const std::int64_t share = soldiers / sideSize;
    for (const std::int64_t c : side.countries) {
      if (c < 0 || c >= s.n() || !side.fields(static_cast<int>(c))) continue;
      war.losses[c] += share;
      CountryState& country = s.countries[static_cast<std::size_t>(c)];
      // A share of 1000 in a population of 10 million adds 2.5 points; exhaustion stops at 100.
      country.exhaustion = std::min(
          country.exhaustion + static_cast<double>(share) / std::max(country.population, 1.0) * 25000, 100.0);
    }
  }
  // Counted per army and battle day, so a country with three armies here gains three.
  for (const Army* a : armies) war.armyBattles[a->owner] += 1;
  if (value > 0) sim_.military().invalidatePower();
  return {value, soldiers};
}

void CombatSystem::_consumeMunitions(const _Side& side) {
  GameState& s = sim_.state;
  const std::size_t munitions = enumIndex(Good::munitions);
  for (const Army* a : _armies(side)) {
    if (a->owner < 0 || a->owner >= s.n()) continue;
    double used = 0;
    for (const auto& [type, count] : a->units)
      used += static_cast<double>(count) * munitionsRate(unitDef(type).combatClass);
    CountryState& c = s.countries[static_cast<std::size_t>(a->owner)];
    // Stock stops at zero, while consumed records the full need even when the stock could not
    // cover it.
    c.stock[munitions] = std::max(c.stock[munitions] - used, 0.0);
    c.consumed[munitions] += used;
  }
}

// Uses the same weights as _sideMultiplier. A side with no armies left returns 0, which _resolve
// treats as broken.
double CombatSystem::_avgOrg(const _Side& side) const {
  double sum = 0;
  double weights = 0;
  for (const Army* a : _armies(side)) {
    const double w = std::max(MilitarySystem::powerOf(a->units), 1.0);
    sum += a->organization * w;
    weights += w;
  }
  return weights > 0 ? sum / weights : 0;
}

void CombatSystem::_announceBattle(const Battle& battle) {
  const GameState& s = sim_.state;
  const std::string text = "اندلعت معركة في " +
                           sim_.atlas().provinces[static_cast<std::size_t>(battle.province)].nameAr +
                           " بين " + s.nameOf(battle.attacker) + " و" + s.nameOf(battle.defender);
  // Both leads get the same text, but only the defender's notice sets alert.
  sim_.notify(battle.attacker, SimNotice(NoticeKind::war, text, {.province = battle.province}));
  sim_.notify(battle.defender,
              SimNotice(NoticeKind::war, text, {.province = battle.province, .alert = true}));
}

}  // namespace dravik

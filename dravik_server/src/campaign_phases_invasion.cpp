// The campaign's land invasion: idle armies sent first, then new forces raised in the
// attacker's depots, all through the engine's own "deploy" command.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "campaign_phases.h"
#include "campaign_runner.h"
#include "campaign_views.h"
#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/combat_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

using U = UnitType;

// These are floors and not gifts: fuel at 200 million is raised to 500 million, while 700 million
// is left alone.
constexpr std::pair<Good, double> kGoodsFloor[] = {
    {Good::fuel, 500'000'000}, {Good::food, 2'000'000'000}, {Good::munitions, 100'000'000}};
// A force past this many of a type would be no finer; it also keeps the sums in range.
constexpr double kLargestForceCount = 1e15;

// The mix a supplied force is scaled from. Types that are not land types of the present world are
// filtered out first, so a medieval world loses the short-range air defence line.
const std::array<std::pair<UnitType, std::int64_t>, 10> kForceTemplate{{{U::infantry, 2'000'000},
                                                                        {U::specialForces, 5'000},
                                                                        {U::tankGen4, 5'000},
                                                                        {U::ifv, 5'000},
                                                                        {U::apc, 3'000},
                                                                        {U::selfPropelledGun, 1'500},
                                                                        {U::rocketLauncher, 1'000},
                                                                        {U::shortRangeAirDefense, 500},
                                                                        {U::engineers, 300},
                                                                        {U::logistics, 500}}};

}  // namespace

// Limits both the depot force and the template. A type missing from the list stays in the depot
// even when the attacker owns plenty of it.
std::vector<UnitType> CampaignPhases::_landTypes() const {
  if (_medieval())
    return {U::infantry,         U::ifv,       U::apc,
            U::specialForces,    U::tankGen3,  U::tankGen4,
            U::selfPropelledGun, U::engineers, U::rocketLauncher,
            U::logistics};
  return {U::infantry,
          U::specialForces,
          U::apc,
          U::ifv,
          U::tankGen3,
          U::tankGen4,
          U::selfPropelledGun,
          U::rocketLauncher,
          U::shortRangeAirDefense,
          U::longRangeAirDefense,
          U::missileDefense,
          U::electronicWarfare,
          U::engineers,
          U::logistics,
          U::manpadsInfantry,
          U::aaVehicle};
}

void CampaignPhases::_resupply(const Campaign& c) {
  if (!c.supplied) return;
  CountryState& attacker = sim_.state.countries.at(static_cast<std::size_t>(c.by));
  for (const auto& [good, least] : kGoodsFloor) {
    double& stock = attacker.stock[enumIndex(good)];
    stock = std::max(stock, least);
  }
  attacker.readiness = std::max(attacker.readiness, 100.0);
}

// Keeps a repeated invasion step from sending a second force to the same target. It looks at the
// landing goal, the sea target, the last step of the path and an army already standing there; a
// retreating army does not count.
bool CampaignPhases::_armyComing(const Campaign& c, int province) const {
  for (const Army& a : sim_.state.armies) {
    if (a.owner != c.by || a.retreating) continue;
    if (a.landingGoal == province || a.seaTarget == province ||
        (!a.path.empty() && a.path.back() == province) ||
        (a.province == province && a.path.empty() && a.seaTarget == -1))
      return true;
  }
  return false;
}

// Hands out ids and not pointers, because the armies list changes as forces are created, moved and
// removed. An army standing in a province the attacker does not control is left where it is.
std::vector<std::int64_t> CampaignPhases::_idleArmies(const Campaign& c) {
  const GameState& s = sim_.state;
  std::vector<std::int64_t> idle;
  for (const Army& a : s.armies) {
    if (a.owner != c.by || !a.path.empty() || a.seaTarget != -1 || a.retreating) continue;
    if (a.soldiers() < kFewestSoldiers || sim_.combat().inBattle(a)) continue;
    if (s.provinces[static_cast<std::size_t>(a.province)].controller() != c.by) continue;
    idle.push_back(a.id);
  }
  return idle;
}

std::optional<DeployPlan> CampaignPhases::_bestPlan(const Army& army, int target,
                                                    std::optional<std::string>* reason) {
  std::optional<DeployPlan> best;
  for (DeployMode mode : {DeployMode::land, DeployMode::sea, DeployMode::air}) {
    DeployPlan plan = sim_.deploy().plan(army, target, mode);
    if (plan.blocker) {
      // Only the first blocker is kept, also across several calls with the same reason, so the log
      // names the obstacle met at the first start. A null reason means the caller does not want
      // it.
      if (reason && !*reason) *reason = plan.blocker;
      continue;
    }
    // The strict comparison gives ties to the earlier mode: land 5, sea 5 picks land, and air at 3
    // days beats both.
    if (!best || plan.days < best->days) best = std::move(plan);
  }
  return best;
}

// The result points into the armies list. Look the id up again after a command or a removal, and
// expect null when the army is gone.
Army* CampaignPhases::_armyById(std::int64_t id) {
  for (Army& a : sim_.state.armies)
    if (a.id == id) return &a;
  return nullptr;
}

bool CampaignPhases::_sendIdle(const Campaign& c, std::vector<std::int64_t>& idle, int target) {
  const WorldAtlas& atlas = sim_.atlas();
  // The comparison uses the armies without a null check, so every id in idle must still name an
  // army. Sorting is repeated for each target because the distances differ.
  std::stable_sort(idle.begin(), idle.end(), [&](std::int64_t a, std::int64_t b) {
    return atlas.distanceKm(_armyById(a)->province, target) <
           atlas.distanceKm(_armyById(b)->province, target);
  });
  for (auto it = idle.begin(); it != idle.end(); ++it) {
    Army* army = _armyById(*it);
    const std::optional<DeployPlan> plan = _bestPlan(*army, target, nullptr);
    if (!plan) continue;
    // A plan can still be refused by the command; the next nearest army is then tried.
    if (!sim_.commands().apply(c.by, GameCommand::deploy(*it, target, plan->mode)).ok) continue;
    if (Army* moved = _armyById(*it)) moved->stance = ArmyStance::attack;
    // The army leaves the list so that it is not sent to a second target. The erase invalidates
    // the iterator, hence the return straight after it.
    idle.erase(it);
    return true;
  }
  return false;
}

// Gives at most seven starts in the order they are tried: up to four nearest, the capital if the
// attacker holds it, and two coastal provinces that open a way by sea. Duplicates are dropped,
// which can make the list shorter.
std::vector<int> CampaignPhases::_invasionStarts(const Campaign& c, int target) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::vector<int> starts;
  auto addStart = [&](int p) {
    if (std::find(starts.begin(), starts.end(), p) == starts.end()) starts.push_back(p);
  };
  std::vector<int> own = campaignOwnProvinces(sim_, c.by);
  std::stable_sort(own.begin(), own.end(),
                   [&](int a, int b) { return atlas.distanceKm(a, target) < atlas.distanceKm(b, target); });
  for (std::size_t k = 0; k < own.size() && k < 4; ++k) addStart(own[k]);
  const int capital = atlas.countries.at(static_cast<std::size_t>(c.by)).capitalProvince;
  if (capital >= 0 && capital < static_cast<int>(s.provinces.size()) &&
      s.provinces[static_cast<std::size_t>(capital)].controller() == c.by)
    addStart(capital);
  int coasts = 0;
  for (int p : campaignOwnProvinces(sim_, c.by)) {
    if (coasts == 2) break;
    if (!atlas.provinces[static_cast<std::size_t>(p)].coastal) continue;
    addStart(p);
    // A coast already in the list still counts towards the two, so the search ends at the second
    // coastal province and not at the second new start.
    ++coasts;
  }
  return starts;
}

UnitMap CampaignPhases::_depotForce(const Campaign& c, const std::vector<UnitType>& landTypes,
                                    std::int64_t share) const {
  const CountryState& attacker = sim_.state.countries[static_cast<std::size_t>(c.by)];
  UnitMap force;
  for (UnitType type : landTypes) {
    const std::int64_t have = attacker.depotCount(type);
    // The share is the number of targets still to serve, this one included, and must be at least
    // 1. With 9'000 infantry and three targets, the first force takes 3'000. A type with fewer
    // pieces than targets still gives one.
    if (have >= 1) force.insertOrAssign(type, std::max<std::int64_t>(1, have / share));
  }
  return force;
}

UnitMap CampaignPhases::_suppliedForce(const Campaign& c, int target, const UnitMap& templ,
                                       double templatePower) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  double enemy = 0;
  auto addEnemies = [&](int p) {
    for (const Army& a : s.armies)
      if (a.province == p && a.seaTarget == -1 && s.atWar(a.owner, c.by))
        enemy += MilitarySystem::powerOf(a.units);
  };
  addEnemies(target);
  for (int n : atlas.provinces[static_cast<std::size_t>(target)].neighbors) addEnemies(n);
  // Aims at five times the enemy power in the target and its neighbours, with a quarter of the
  // template as the least. For a template power of 1'000, enemies of 400 give factor 2 and
  // 4'000'000 infantry; no enemies give 0.25 and 500'000. The caller keeps templatePower at 1 or
  // more, so the division holds.
  const double factor = std::max(0.25, enemy * 5 / templatePower);
  UnitMap force;
  for (const auto& [type, n] : templ) {
    // The cap comes before the conversion, because a double beyond the range of a 64-bit integer
    // has no defined result there.
    const double wanted = std::min(kLargestForceCount, std::round(static_cast<double>(n) * factor));
    force.insertOrAssign(type, std::max<std::int64_t>(1, static_cast<std::int64_t>(wanted)));
  }
  CountryState& attacker = s.countries[static_cast<std::size_t>(c.by)];
  // The force goes through the depots because that is where a new army is raised from. If it
  // cannot be sent, _invade takes the same amounts out again.
  for (const auto& [type, n] : force) _supplyDepot(attacker, type, n);
  sim_.military().invalidatePower();
  return force;
}

bool CampaignPhases::_sendNewForce(const Campaign& c, const UnitMap& force, const std::vector<int>& starts,
                                   int target, const std::string& targetName,
                                   std::optional<std::string>& reason) {
  GameState& s = sim_.state;
  MilitarySystem& military = sim_.military();
  for (int start : starts) {
    Army& made = military.createArmy(c.by, start, force, "قوة الإنهاء · " + targetName);
    // The id is copied at once, since the reference may not survive the command or a change to the
    // list. Later steps find the army by it.
    const std::int64_t id = made.id;
    const std::optional<DeployPlan> plan = _bestPlan(made, target, &reason);
    if (plan) {
      const CommandResult result = sim_.commands().apply(c.by, GameCommand::deploy(id, target, plan->mode));
      if (result.ok) {
        if (Army* army = _armyById(id)) {
          army->organization = 1;
          army->morale = 1;
          army->stance = ArmyStance::attack;
        }
        return true;
      }
      // A refused command overrides the blocker noted by an earlier start, as it is the later and
      // more exact answer.
      reason = result.msg.value_or("");
    }
    // Undoes the attempt before the next start is tried: the army's units return to the depot, the
    // army is removed, and the power figures and index are brought up to date. Without this, every
    // failed start would leave an army behind.
    if (Army* army = _armyById(id)) {
      CountryState& owner = s.countries[static_cast<std::size_t>(c.by)];
      for (const auto& [type, n] : army->units) _supplyDepot(owner, type, n);
      std::erase_if(s.armies, [id](const Army& a) { return a.id == id; });
      military.invalidatePower();
      sim_.index.rebuild();
    }
  }
  return false;
}

void CampaignPhases::_invade(Campaign& c, bool quiet) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  _resupply(c);
  std::vector<std::pair<std::int64_t, int>> ranked;
  for (int p : _left(c))
    if (!_armyComing(c, p)) ranked.emplace_back(_enemySoldiersAt(c, p), p);
  // The weakest targets come first, and the stable sort keeps the campaign's own order among
  // equals.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });

  const std::vector<UnitType> landTypes = _landTypes();
  auto isLand = [&](UnitType t) {
    return std::find(landTypes.begin(), landTypes.end(), t) != landTypes.end();
  };
  UnitMap templ;
  for (const auto& [type, n] : kForceTemplate)
    if (isLand(type)) templ.insertOrAssign(type, n);
  const double templatePower = std::max(1.0, MilitarySystem::powerOf(templ));

  std::vector<std::int64_t> idle;
  if (!c.supplied) idle = _idleArmies(c);

  int sent = 0;
  std::vector<std::string> failures;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const int target = ranked[i].second;
    // Targets left, this one included. Because it shrinks by one each time, the last target is
    // offered everything still in the depots.
    const std::int64_t r = static_cast<std::int64_t>(ranked.size() - i);
    const std::string targetName = atlas.provinces[static_cast<std::size_t>(target)].nameAr;

    if (!c.supplied && _sendIdle(c, idle, target)) {
      ++sent;
      continue;
    }
    const std::vector<int> starts = _invasionStarts(c, target);
    UnitMap force;
    if (!c.supplied) {
      force = _depotForce(c, landTypes, r);
      // Too few infantry fails this target only. With 2'400 and three targets the share of 800 is
      // refused, but the next target divides by two and may send 1'200.
      if (force.valueOr(U::infantry, 0) < kFewestSoldiers) {
        failures.push_back(targetName + ": لا جيوش ولا جنود متاحون");
        continue;
      }
    } else {
      force = _suppliedForce(c, target, templ, templatePower);
    }

    std::optional<std::string> reason;
    if (_sendNewForce(c, force, starts, target, targetName, reason)) {
      ++sent;
      continue;
    }
    failures.push_back(targetName + ": " + (reason && !reason->empty() ? *reason : std::string("لا طريق")));
    if (c.supplied) {
      CountryState& owner = s.countries[static_cast<std::size_t>(c.by)];
      // The failed force is lying in the depots, so the supplied amount is taken back, never below
      // what is there. Otherwise each failure would leave the attacker richer.
      for (const auto& [type, n] : force) owner.addDepot(type, -std::min(n, owner.depotCount(type)));
      sim_.military().invalidatePower();
    }
  }
  if (quiet && sent == 0 && failures.empty()) return;
  std::string line = "الاقتحام البري: أُرسلت قوات إلى " + std::to_string(sent) + " إقليماً";
  if (!failures.empty()) {
    line += "؛ تعذر " + std::to_string(failures.size()) + ": ";
    // Names the first five failures only: seven are counted as 7, five are listed, and an ellipsis
    // follows.
    for (std::size_t k = 0; k < failures.size() && k < 5; ++k) line += (k ? "، " : "") + failures[k];
    if (failures.size() > 5) line += "…";
  }
  c.note(_today(), line);
}

}  // namespace dravik

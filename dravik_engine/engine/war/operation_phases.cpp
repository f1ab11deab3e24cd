// The daily work of each phase of a military operation: the meters rise,
// buildings in the target are struck, defenders are shaken, aircraft are lost
// on both sides, and in the ground phase the armies are pushed in.
#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/naval_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/operation_system.h"
#include "model/json_util.h"
#include "rules/doctrines.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Caps for the two meters. Neither reaches 1, so some air defence and some fortification remain
// however long the phases last. The estimate uses the same two figures and has to follow a change
// here.
constexpr double kMaxSuppression = 0.85;
constexpr double kMaxFortBreak = 0.7;
constexpr double kFighterKm = 900;
constexpr double kEnemyFleetKm = 800;
constexpr int kGroundGiveUpAfter = 75;

void raise(double& meter, double by, double cap) {
  meter = std::min(cap, meter + by);
}

/// value lowered by `by`, not below `floor` (a value already below it stays).
double lowered(double value, double by, double floor) {
  const double next = value - by;
  // With a floor of 0.3, 0.32 less 0.04 stops at 0.3, while 0.2 stays 0.2 instead of being lifted
  // to the floor.
  return next < floor ? std::min(value, floor) : next;
}

std::string percent(double x) {
  return wholeNumber(x * 100);
}

// Picks what a day's strike hits. Two aims open with a special target on the first day, the air
// base or the energy supply, and then turn to their lasting one.
StrikeTarget strikeKind(OpAim aim, bool firstDay) {
  switch (aim) {
    case OpAim::defenses:
      return firstDay ? StrikeTarget::airBase : StrikeTarget::military;
    case OpAim::military:
      return StrikeTarget::military;
    case OpAim::economy:
      return firstDay ? StrikeTarget::energy : StrikeTarget::industry;
  }
  return StrikeTarget::military;
}

}  // namespace

// Needs an operation that still has a current phase; daily checks that before calling. A step may
// advance or finish the operation, so the caller must look at its status again.
void OperationSystem::_phaseStep(MilitaryOperation& op) {
  switch (op.current()->phase) {
    case OpPhase::cyber:
      _cyber(op);
      break;
    case OpPhase::air:
      _air(op);
      break;
    case OpPhase::missiles:
      _missiles(op);
      break;
    case OpPhase::naval:
      _naval(op);
      break;
    case OpPhase::ground:
      _ground(op);
      break;
  }
}

// Reaches every army in the target province that belongs to the defender, a defence pact partner
// or a fellow bloc member. Morale falls by half of what organization loses, and each has its own
// floor, so bombardment alone cannot break an army completely.
void OperationSystem::_shakeDefenders(const MilitaryOperation& op, double amount) {
  const GameState& s = sim_.state;
  for (Army& army : sim_.state.armies) {
    if (army.province != op.target) continue;
    const bool defends = army.owner == op.defender ||
                         s.hasTreaty(army.owner, op.defender, TreatyType::defensePact) ||
                         s.sameMilitaryBloc(army.owner, op.defender);
    if (!defends) continue;
    army.organization = lowered(army.organization, amount, 0.15);
    army.morale = lowered(army.morale, 0.5 * amount, 0.2);
  }
}

void OperationSystem::_cyber(MilitaryOperation& op) {
  // The attack is a single roll on the first day; further days of the phase do nothing.
  if (op.phaseDay != 0) return;
  GameState& s = sim_.state;
  IntelSystem& intel = sim_.intel();
  const double power = intel.cyberPower(op.owner);
  // Power 3 against counter power 5 gives 3 / (3 + 3) = 0.5. The limits leave the weakest attacker
  // 15% and the strongest defender-free case 90%.
  const double p = std::clamp(power / (0.6 * intel.counterPower(op.defender) + power), 0.15, 0.9);
  if (!(s.rng.nextDouble() < p)) {
    _note(op, "صدّت دفاعات العدو السيبرانية هجومنا");
    return;
  }
  raise(op.suppression, 0.2, kMaxSuppression);
  CountryState& d = s.countries[static_cast<std::size_t>(op.defender)];
  // The penalty is dated ten days ahead. The modifiers are recomputed right after, so that the
  // country's totals take the new entry into account.
  d.tempModifiers.push_back(TempModifier{"interception", -0.25, s.day + 10, "هجوم سيبراني على الرادارات"});
  sim_.recomputeModifiers(d);
  _note(op,
        "نجح الهجوم السيبراني: الرادارات معطلة جزئياً والدفاع الجوي معطّل " + percent(op.suppression) + "%");
}

// One day of raids: the aircraft in reach are summed, weighed against air defence and enemy
// fighters, and the resulting share b drives the meters, the damage, the shaking of defenders and
// the enemy's losses. Own losses are worked out last, from the suppression already raised today.
void OperationSystem::_air(MilitaryOperation& op) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const std::vector<AirWing*> wings = _wings(op);
  if (wings.empty()) {
    _advance(op);
    return;
  }
  const bool firstDay = op.phaseDay == 0;
  std::int64_t sorties = 0;
  double strike = 0;
  double power = 0;
  for (const AirWing* wing : wings) {
    const double km = atlas.distanceKm(wing->base, op.target);
    for (const auto& [type, count] : wing->units) {
      const UnitDef& u = unitDef(type);
      if (u.expendable) continue;
      // Aircraft reach one and a half times their listed range: 1000 stretches to 1500 km. A range
      // of zero means no limit.
      if (u.range > 0 && km > 1.5 * u.range) continue;
      // Sixty percent of the ready aircraft fly: 20 at readiness 0.8 give 9.6, which counts as 10
      // sorties. Strike and power use the unrounded 9.6.
      const double e = 0.6 * static_cast<double>(count) * wing->readiness;
      sorties += std::llround(roundHalfAway(e));
      strike += e * u.strike;
      power += e * (0.6 * u.airDefense + 0.4 * u.strike);
    }
  }
  if (sorties == 0) {
    _note(op, "الهدف خارج مدى طائراتنا: تجاوز الغارات");
    _advance(op);
    return;
  }
  const int d = op.defender;
  const double ad = sim_.strikes().defenseScore(d, op.target);
  const auto onDefenderSide = [&](int owner) {
    return owner == d || s.hasTreaty(owner, d, TreatyType::defensePact) || s.sameMilitaryBloc(owner, d);
  };
  double fighters = 0;
  for (const AirWing& wing : s.airWings) {
    // Wings out on strike missions cannot defend. Those of pact partners and bloc members count
    // beside the defender's own.
    if (wing.mission == AirMission::strike || !onDefenderSide(wing.owner)) continue;
    if (!(atlas.distanceKm(wing.base, op.target) < kFighterKm)) continue;
    for (const auto& [type, count] : wing.units) {
      fighters += static_cast<double>(count) * unitDef(type).airDefense * wing.readiness;
    }
  }
  // Power 60 against ad 10 and fighters 29 gives 60 / 120 = 0.5. The added 1 keeps the division
  // valid when everything else is zero.
  const double b = power / (3 * ad + power + fighters + 1);
  // Moves half the way to today's share, so control builds up and fades over days: a steady 0.5
  // gives 0.25, then 0.375.
  op.airControl += 0.5 * (b - op.airControl);
  raise(op.suppression, 0.22 * b, kMaxSuppression);
  const std::string damage = sim_.strikes().applyDamage(
      op.owner, d, op.target, strikeKind(op.current()->aim, firstDay), strike * b * 0.04);
  _shakeDefenders(op, 0.04 * b);

  // The share of aircraft lost, from ground defences and from fighters. With ad 10, suppression
  // 0.4, fighters 29 and power 60 it is 0.0075 + 0.0097, about 1.7%. Suppression lowers only the
  // first part.
  const double q = ad / (30 + ad) * 0.05 * (1 - op.suppression) + fighters / (power + fighters + 1) * 0.03;
  std::int64_t ownLost = 0;
  for (AirWing* wing : _wings(op)) {
    // Losses are gathered first and taken off afterwards, so the unit map is not changed while the
    // loop walks over it.
    std::vector<std::pair<UnitType, std::int64_t>> losses;
    for (const auto& [type, count] : wing->units) {
      if (unitDef(type).expendable) continue;
      std::int64_t lost = static_cast<std::int64_t>(std::floor(static_cast<double>(count) * q));
      // The share also serves as the chance of one more loss, so small groups are not immune: 40
      // aircraft at 1.7% floor to zero but may still lose one.
      if (s.rng.nextDouble() < q) lost += 1;
      losses.emplace_back(type, std::min(lost, count));
    }
    for (const auto& [type, lost] : losses) {
      wing->add(type, -lost);
      ownLost += lost;
    }
    wing->readiness = lowered(wing->readiness, 0.04, 0.3);
  }
  std::int64_t enemyLost = 0;
  for (AirWing& wing : s.airWings) {
    // Only the defender's own wings lose aircraft here, although partners' fighters were counted
    // above.
    if (wing.owner != d || !(atlas.distanceKm(wing.base, op.target) < kFighterKm)) continue;
    std::vector<std::pair<UnitType, std::int64_t>> losses;
    for (const auto& [type, count] : wing.units) {
      // No dice on this side: at b = 0.5 the share is 1.5%, so a group of 66 loses nothing and one
      // of 67 loses one aircraft.
      losses.emplace_back(type, static_cast<std::int64_t>(std::floor(static_cast<double>(count) * 0.03 * b)));
    }
    for (const auto& [type, lost] : losses) {
      wing.add(type, -lost);
      enemyLost += lost;
    }
  }
  op.sorties += static_cast<int>(sorties);
  op.planesLost += static_cast<int>(ownLost);

  std::string line = countedText(sorties, nouns::airSortie) + " · الدفاع الجوي المعادي معطّل " +
                     percent(op.suppression) + "% · سيطرتنا الجوية " + percent(op.airControl) + "%";
  if (enemyLost >= 1) line += " · أسقطنا " + std::to_string(enemyLost) + " طائرة";
  if (ownLost >= 1) line += " · خسرنا " + std::to_string(ownLost) + " طائرة";
  line += " · " + damage;
  _note(op, line);
  // The defender is warned on the first day of raids and not again on each later one.
  if (firstDay) {
    sim_.notify(
        d, SimNotice(NoticeKind::danger,
                     "غارات مكثفة على " + sim_.strikes().placeName(op.target) + ": قد تكون تمهيداً لهجوم بري",
                     {.province = op.target, .alert = true}));
  }
}

void OperationSystem::_missiles(MilitaryOperation& op) {
  const PhaseDef& phase = *op.current();
  const bool firstDay = op.phaseDay == 0;
  // Days left in the phase, at least one so that the division below holds.
  const std::int64_t r = std::max(1, phase.days - op.phaseDay);
  UnitMap salvo;
  for (const auto& [type, count] : op.missiles) {
    // Rounds up, so the stock runs out by the last day: 100 missiles over three days go as 34, 33
    // and 33.
    if (count > 0) salvo.insertOrAssign(type, (count + r - 1) / r);
  }
  if (salvo.empty()) {
    _advance(op);
    return;
  }
  const StrikeResult fired = sim_.strikes().launch(
      op.owner, op.target, salvo, strikeKind(phase.aim, firstDay), sim_.strikes().placeName(op.target));
  // When nothing could be launched the allotted missiles are dropped and the operation moves on,
  // rather than trying again each day.
  if (fired.launched == 0) {
    _note(op, "لم تنطلق الصواريخ: " + fired.text);
    op.missiles = UnitMap{};
    _advance(op);
    return;
  }
  for (const auto& [type, count] : salvo) {
    // Takes off what was ordered for the day, not what was launched, and leaves a zero entry
    // behind once a type is used up.
    const std::int64_t left = std::max<std::int64_t>(0, op.missiles.valueOr(type, 0) - count);
    op.missiles.insertOrAssign(type, left);
  }
  const std::int64_t hits = fired.launched - fired.intercepted;
  op.missilesFired += static_cast<int>(fired.launched);
  op.missilesHit += static_cast<int>(hits);
  // Fifty hits add 0.3 to the broken fortifications and 0.15 to suppression; that 0.15 is also the
  // most a single salvo can shake the defenders by.
  raise(op.fortBreak, 0.006 * static_cast<double>(hits), kMaxFortBreak);
  const double x = 0.003 * static_cast<double>(hits);
  raise(op.suppression, x, kMaxSuppression);
  _shakeDefenders(op, std::min(x, 0.15));
  _note(op, "موجة صاروخية: أُطلق " + std::to_string(fired.launched) + " وأصاب " + std::to_string(hits) +
                " · التحصينات محطمة " + percent(op.fortBreak) + "%");
}

// Each day sets the fleets to blockade the defender, which _finish undoes, and compares their
// power with the defender's fleets based near the target.
void OperationSystem::_naval(MilitaryOperation& op) {
  GameState& s = sim_.state;
  const std::vector<Fleet*> fleets = _fleets(op);
  if (fleets.empty() || !sim_.atlas().provinces[static_cast<std::size_t>(op.target)].coastal) {
    _advance(op);
    return;
  }
  NavalSystem& naval = sim_.naval();
  double own = 0;
  for (Fleet* fleet : fleets) {
    own += naval.fleetPower(*fleet) * fleet->readiness;
    fleet->mission = FleetMission::blockade;
    fleet->targetCountry = op.defender;
  }
  double enemy = 0;
  for (const Fleet& fleet : s.fleets) {
    if (fleet.owner == op.defender && sim_.atlas().distanceKm(fleet.base, op.target) < kEnemyFleetKm) {
      enemy += naval.fleetPower(fleet) * fleet.readiness;
    }
  }
  // Own power 100 against 50 gives 100 / 161, about 0.62. The enemy weighs a fifth more than its
  // figure, so equal fleets stay below one half.
  const double a = own / (1.2 * enemy + own + 1);
  const OpAim aim = op.current()->aim;
  raise(op.fortBreak, 0.05 * a, kMaxFortBreak);
  // Naval fire wears down air defence only when the phase aims at the defences.
  if (aim == OpAim::defenses) raise(op.suppression, 0.04 * a, kMaxSuppression);
  _shakeDefenders(op, 0.03 * a);
  const std::string damage = sim_.strikes().applyDamage(
      op.owner, op.defender, op.target,
      aim == OpAim::economy ? StrikeTarget::industry : StrikeTarget::military, own * a * 0.01);
  _note(op, "قصف بحري وحصار · سيطرتنا البحرية " + percent(a) + "% · " + damage);
}

// Fights no battle itself: it keeps the armies moving and decides when to give up. Success is
// noticed by daily, once the owner controls the target.
void OperationSystem::_ground(MilitaryOperation& op) {
  const std::vector<Army*> armies = _armies(op);
  if (armies.empty()) {
    _finish(op, OpStatus::failed, "فقدنا كل القوات المهاجمة");
    return;
  }
  if (op.phaseDay > kGroundGiveUpAfter) {
    _finish(op, OpStatus::failed, "تعثّر الهجوم البري ولم تسقط المدينة");
    return;
  }
  // Days 4, 9, 14 and so on: armies standing idle elsewhere are ordered in again, by land only.
  // This catches those refused or halted since _sendTroops gave the first orders.
  if (op.phaseDay % 5 == 4) {
    for (Army* army : armies) {
      // Armies that have arrived, are marching, are at sea or are too disorganized are left alone.
      if (army->province == op.target || !army->path.empty() || army->seaTarget >= 0 ||
          !(army->organization > 0.4)) {
        continue;
      }
      // A refusal is not noted here; the army simply gets another chance five days later.
      sim_.deploy().deploy(*army, op.target, DeployMode::land);
    }
  }
  if (op.phaseDay > 0 && op.phaseDay % 7 == 0) {
    // A progress line for the log once a week, starting on day 7.
    const auto inside =
        std::count_if(armies.begin(), armies.end(), [&](const Army* a) { return a->province == op.target; });
    _note(op, inside == 0 ? std::string("قواتنا تتقدم نحو الهدف")
                          : "قواتنا تقاتل داخل المدينة (" + countedText(inside, nouns::army) + ")");
  }
}

}  // namespace dravik

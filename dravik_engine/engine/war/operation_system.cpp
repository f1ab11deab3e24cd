/*
 * Carries military operations from order to outcome. A launch filters the offered forces and
 * stores their ids in an operation in state.militaryOps; the daily step then takes each active one
 * through its doctrine's phases. _startPhase, _advance and _finish work as a chain: a phase
 * without means is passed over, and running out of phases ends the operation. _phaseStep does the
 * day's work and raises the meters that the queries at the end hand to combat. All countries share
 * the one vector, so pointers into it must not be kept across an addition or removal.
 */
#include "engine/war/operation_system.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/season/season_system.h"
#include "engine/war/deploy_system.h"
#include "rules/doctrines.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Limit per country. The refusal text in launch spells the number out, so both must change
// together.
constexpr std::size_t kMaxActive = 3;
// Finished operations kept for all countries together, not for each.
constexpr std::size_t kFinishedKept = 12;
// The planner's estimate compares with the same figure written out; if they differ, it promises a
// cyber phase that is then skipped.
constexpr double kCyberThreshold = 1.5;
constexpr double kDefenderHearsAbove = 30;

constexpr const char* kCodeNames[] = {"البرق", "السيف",           "النسر", "الإعصار", "الرعد",   "الفجر",
                                      "الصقر", "القبضة الحديدية", "السهم", "الزلزال", "العاصفة", "الشهاب",
                                      "الحصن", "الموج",           "اللهب", "الطوفان", "الذئب",   "الصاعقة"};
// Taken from the array itself, so names can be added without touching the index calculation.
constexpr std::int64_t kCodeNameCount = std::size(kCodeNames);

constexpr const char* kAllPhasesDone = "نُفذت كل المراحل وحققت العملية أهدافها";
constexpr const char* kWarOver = "انتهت الحرب مع صاحب الهدف";

bool listed(const std::vector<std::int64_t>& ids, std::int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::string_view phaseName(OpPhase phase) {
  switch (phase) {
    case OpPhase::cyber:
      return "الهجوم السيبراني";
    case OpPhase::air:
      return "الضربات الجوية";
    case OpPhase::missiles:
      return "الموجات الصاروخية";
    case OpPhase::naval:
      return "القصف البحري";
    case OpPhase::ground:
      return "الهجوم البري";
  }
  return "";
}

OperationSystem::OperationSystem(Sim& sim) : sim_(sim) {}

// ---- forces ------------------------------------------------------------------------------------

std::vector<Army*> OperationSystem::_armies(const MilitaryOperation& op) {
  // Looks the armies up afresh from their ids on every call. Destroyed, emptied or handed-over
  // armies thus drop out by themselves, and the pointers are good only until state.armies changes.
  std::vector<Army*> out;
  for (Army& a : sim_.state.armies) {
    if (a.owner == op.owner && listed(op.armies, a.id) && !a.isEmpty()) out.push_back(&a);
  }
  return out;
}

std::vector<AirWing*> OperationSystem::_wings(const MilitaryOperation& op) {
  std::vector<AirWing*> out;
  for (AirWing& w : sim_.state.airWings) {
    // A wing that has lost all its aircraft no longer counts, which lets the air phase end when
    // none are left.
    if (w.owner == op.owner && listed(op.wings, w.id) && w.total() > 0) out.push_back(&w);
  }
  return out;
}

std::vector<Fleet*> OperationSystem::_fleets(const MilitaryOperation& op) {
  std::vector<Fleet*> out;
  for (Fleet& f : sim_.state.fleets) {
    if (f.owner == op.owner && listed(op.fleets, f.id) && f.total() > 0) out.push_back(&f);
  }
  return out;
}

// The pointers lead into militaryOps and go stale when an operation is added, so launch uses them
// only before it appends its own.
std::vector<const MilitaryOperation*> OperationSystem::activeOf(int country) const {
  std::vector<const MilitaryOperation*> out;
  for (const MilitaryOperation& op : sim_.state.militaryOps) {
    if (op.owner == country && op.status == OpStatus::active) out.push_back(&op);
  }
  return out;
}

// An army serves one active operation at a time; finished ones release it without any clean-up,
// since only active ones are looked at.
bool OperationSystem::busy(std::int64_t armyId) const {
  return std::any_of(sim_.state.militaryOps.begin(), sim_.state.militaryOps.end(),
                     [&](const MilitaryOperation& op) {
                       return op.status == OpStatus::active && listed(op.armies, armyId);
                     });
}

void OperationSystem::_note(MilitaryOperation& op, std::string_view text) {
  op.note(static_cast<int>(sim_.state.day), text);
}

// ---- launch ------------------------------------------------------------------------------------

std::optional<std::string> OperationSystem::launch(int country, int province, Doctrine doctrine,
                                                   const std::vector<std::int64_t>& armies,
                                                   const UnitMap& missiles,
                                                   const std::vector<std::int64_t>& wings,
                                                   const std::vector<std::int64_t>& fleets) {
  // Returns the reason for a refusal, or nothing when the operation has begun. All checks come
  // before the first change to the state, so a refused launch leaves no trace.
  GameState& s = sim_.state;
  // The province must be a valid index. The controller at this moment is stored as the defender
  // and is not updated later.
  const int defender = s.provinces[static_cast<std::size_t>(province)].controller();
  if (defender < 0 || !s.atWar(country, defender)) return "يجب أن تكون في حرب مع صاحب الهدف";
  const std::vector<const MilitaryOperation*> running = activeOf(country);
  if (running.size() >= kMaxActive) return "لديك 3 عمليات جارية، أنهِ إحداها أولاً";
  // Compares with the country's own operations only; another country may strike at the same
  // province.
  if (std::any_of(running.begin(), running.end(),
                  [&](const MilitaryOperation* op) { return op->target == province; })) {
    return "توجد عملية جارية على هذا الهدف";
  }

  std::vector<std::int64_t> ar;
  for (std::int64_t id : armies) {
    const Army* army = sim_.index.armyById(id);
    // Unknown, foreign or already engaged armies are left out silently. The checks below therefore
    // look at what remains and not at what was asked for.
    if (army && army->owner == country && !busy(id)) ar.push_back(id);
  }
  std::vector<std::int64_t> w;
  for (const AirWing& wing : s.airWings) {
    if (wing.owner == country && listed(wings, wing.id)) w.push_back(wing.id);
  }
  std::vector<std::int64_t> f;
  for (const Fleet& fleet : s.fleets) {
    if (fleet.owner == country && listed(fleets, fleet.id)) f.push_back(fleet.id);
  }
  const CountryState& owner = s.countries[static_cast<std::size_t>(country)];
  UnitMap m;
  for (const auto& [type, asked] : missiles) {
    // Asking for 50 with 20 in the depot allots 20. Nothing is taken out of the depot at this
    // point.
    const std::int64_t count = std::min(owner.depotCount(type), asked);
    // Interceptors are missiles too by domain, but they defend and so cannot be allotted to an
    // attack.
    if (count >= 1 && unitDef(type).domain == UnitDomain::missile && type != UnitType::interceptor) {
      m.insertOrAssign(type, count);
    }
  }

  const DoctrineDef& def = doctrineDef(doctrine);
  // Tested on the filtered list: a plan with a ground phase is refused if every army offered was
  // busy.
  if (def.hasGround() && ar.empty()) return "هذه الخطة تحتاج جيشاً واحداً على الأقل للهجوم البري";
  if (def.fromSea && !sim_.atlas().provinces[static_cast<std::size_t>(province)].coastal) {
    return "الإنزال البحري يحتاج هدفاً ساحلياً";
  }
  if (w.empty() && m.empty() && f.empty() && ar.empty()) return "لم تخصص أي قوات";

  // Day 100, province 7 and country 3 give 110 % 18 = 2, the third name. It needs no dice, so
  // naming does not shift the random sequence.
  const std::int64_t nameIndex = (s.day + province + country) % kCodeNameCount;
  std::string name = std::string("عملية ") + kCodeNames[nameIndex];
  s.militaryOps.emplace_back(s.newId(), country, defender, province, doctrine, name, static_cast<int>(s.day),
                             std::move(ar), std::move(w), std::move(f), std::move(m));
  // Taken after the append, because growing the vector may move every element.
  MilitaryOperation& op = s.militaryOps.back();
  const std::string place = sim_.strikes().placeName(province);
  _note(op, "انطلقت " + name + " (" + def.name + ") على " + place);
  sim_.notify(country,
              SimNotice(NoticeKind::war, "انطلقت " + name + " على " + place, {.province = province}));
  // The defender hears of it, doctrine included, only if it knows enough about the attacker.
  if (s.knows(defender, country) > kDefenderHearsAbove) {
    sim_.notify(defender, SimNotice(NoticeKind::danger,
                                    "استخباراتنا: " + s.nameOf(country) + " بدأت " + name + " ضد " + place +
                                        " (" + def.name + ")",
                                    {.province = province, .pause = true, .alert = true}));
  }
  // Phases without means are passed over at once, so the operation may already stand at a later
  // phase when this returns.
  _startPhase(s.militaryOps.back());
  return std::nullopt;
}

// ---- phases ------------------------------------------------------------------------------------

void OperationSystem::_startPhase(MilitaryOperation& op) {
  // Checks whether the current phase has the means it needs. If not, it notes why and calls
  // _advance, which calls back here for the next one; the phase number grows each time, so the
  // chain ends.
  const PhaseDef* phase = op.current();
  if (!phase) return;
  std::optional<std::string> skip;
  switch (phase->phase) {
    case OpPhase::cyber:
      if (sim_.intel().cyberPower(op.owner) < kCyberThreshold) {
        skip = "لا قدرات سيبرانية (ابنِ قيادة سيبرانية أو طوّر البحث السيبراني)";
      }
      break;
    case OpPhase::air:
      if (_wings(op).empty()) skip = "لا أسراب مخصصة";
      break;
    case OpPhase::missiles:
      // The counts are tested rather than the map being empty, as used-up types stay in it with
      // zero.
      if (std::none_of(op.missiles.begin(), op.missiles.end(), [](const auto& e) { return e.second >= 1; })) {
        skip = "لا صواريخ مخصصة";
      }
      break;
    case OpPhase::naval:
      // The coast is checked before the fleets, so an inland target is given as the reason even
      // when fleets are allotted.
      if (!sim_.atlas().provinces[static_cast<std::size_t>(op.target)].coastal) {
        skip = "الهدف ليس ساحلياً";
      } else if (_fleets(op).empty()) {
        skip = "لا أساطيل مخصصة";
      }
      break;
    case OpPhase::ground:
      break;
  }
  const std::string name(phaseName(phase->phase));
  if (skip) {
    _note(op, "تجاوز مرحلة " + name + ": " + *skip);
    _advance(op);
    return;
  }
  _note(op, "بدأت مرحلة " + name);
  sim_.notify(op.owner,
              SimNotice(NoticeKind::war, op.name + ": بدأت مرحلة " + name, {.province = op.target}));
  // The marching orders go out once, as the ground phase opens; _ground repeats them later for
  // armies left standing.
  if (phase->phase == OpPhase::ground) _sendTroops(op);
}

// Having no current phase after the step means the last one is done, which counts as success.
// phaseDay has to be reset first, as the first-day effects of a phase depend on it.
void OperationSystem::_advance(MilitaryOperation& op) {
  op.phase += 1;
  op.phaseDay = 0;
  if (!op.current()) {
    _finish(op, OpStatus::success, kAllPhasesDone);
  } else {
    _startPhase(op);
  }
}

void OperationSystem::_sendTroops(MilitaryOperation& op) {
  const bool fromSea = op.def().fromSea;
  for (Army* army : _armies(op)) {
    // Armies already in the target or on their way by sea keep what they are doing.
    if (army->province == op.target || army->seaTarget >= 0) continue;
    std::optional<std::string> refusal;
    if (fromSea) {
      refusal = sim_.deploy().deploy(*army, op.target, DeployMode::sea);
    } else {
      // Land is tried first and the sea only if that is refused. The second answer replaces the
      // first, so the note gives the sea refusal when both fail.
      refusal = sim_.deploy().deploy(*army, op.target, DeployMode::land);
      if (refusal) refusal = sim_.deploy().deploy(*army, op.target, DeployMode::sea);
    }
    if (refusal)
      _note(op, army->name + " " + agreeingVerb(army->name, "لم يتحرك", "لم تتحرك") + ": " + *refusal);
  }
}

// The one way an operation ends, whatever the outcome. Armies and wings are not touched: troops on
// the march keep going, also after a cancellation.
void OperationSystem::_finish(MilitaryOperation& op, OpStatus status, std::string_view text) {
  GameState& s = sim_.state;
  op.status = status;
  op.endDay = static_cast<int>(s.day);
  _note(op, text);
  for (Fleet* fleet : _fleets(op)) {
    // Undoes what _naval set. A fleet that has since been given another mission or another target
    // country is left as it is.
    if (fleet->mission == FleetMission::blockade && fleet->targetCountry == op.defender) {
      fleet->mission = FleetMission::patrol;
      fleet->targetCountry.reset();
    }
  }
  const NoticeKind kind = status == OpStatus::success  ? NoticeKind::success
                          : status == OpStatus::failed ? NoticeKind::danger
                                                       : NoticeKind::info;
  // Success and failure pause the game for the owner; a cancellation does not.
  sim_.notify(op.owner, SimNotice(kind, op.name + ": " + std::string(text),
                                  {.province = op.target, .pause = status != OpStatus::cancelled}));
  if (status == OpStatus::success) {
    // The news speaks of taking the place, so it is published only for doctrines with a ground
    // phase. The season hears of every success.
    if (op.def().hasGround()) {
      s.addNews(NewsItem(
          s.day, NewsKind::war,
          s.nameOf(op.owner) + " تسيطر على " + sim_.strikes().placeName(op.target) + " بعد " + op.name,
          {.countries = {op.owner, op.defender}, .importance = 2, .province = op.target}));
    }
    sim_.season().operationWon(op.owner);
  }
  // Statistics are kept for human countries alone. A cancelled or failed operation counts as done
  // but not as won.
  if (s.isPlayer(op.owner) || s.isHuman(op.owner)) {
    s.tally(op.owner, "opsDone");
    if (status == OpStatus::success) s.tally(op.owner, "opsWon");
  }
}

// ---- the day -----------------------------------------------------------------------------------

void OperationSystem::daily() {
  GameState& s = sim_.state;
  // Operations launched today by the steps below wait for tomorrow.
  const std::size_t count = s.militaryOps.size();
  for (std::size_t i = 0; i < count; ++i) {
    MilitaryOperation& op = s.militaryOps[i];
    if (op.status != OpStatus::active) continue;
    const int holder = s.provinces[static_cast<std::size_t>(op.target)].controller();
    // The target is checked before any phase work, so a city taken since yesterday ends the
    // operation at once, whichever phase it was in.
    if (holder == op.owner) {
      _finish(op, OpStatus::success, "سقطت " + sim_.strikes().placeName(op.target) + " في أيدينا!");
      continue;
    }
    // Asks about the present holder and not the stored defender: if the province passed to another
    // enemy the operation goes on, and if it passed to a country at peace with the owner it is
    // cancelled.
    if (holder < 0 || !s.atWar(op.owner, holder)) {
      _finish(op, OpStatus::cancelled, kWarOver);
      continue;
    }
    const PhaseDef* before = op.current();
    if (!before) {
      _finish(op, OpStatus::success, kAllPhasesDone);
      continue;
    }
    const OpPhase phase = before->phase;
    const int planned = before->days;
    _phaseStep(s.militaryOps[i]);
    // Fetched again by index, since a reference taken before the step would dangle if the vector
    // had grown meanwhile.
    MilitaryOperation& after = s.militaryOps[i];
    if (after.status != OpStatus::active) continue;
    after.phaseDay += 1;
    // A three-day phase works at phaseDay 0, 1 and 2 and moves on when the count reaches 3. The
    // ground phase ignores its planned length and ends by capture, loss of the armies or giving
    // up.
    if (phase == OpPhase::ground || after.phaseDay < planned) continue;
    after.phase += 1;
    after.phaseDay = 0;
    if (after.current()) {
      _startPhase(after);
    } else {
      _finish(after, OpStatus::success, kAllPhasesDone);
    }
  }

  std::size_t finished = static_cast<std::size_t>(
      std::count_if(s.militaryOps.begin(), s.militaryOps.end(),
                    [](const MilitaryOperation& op) { return op.status != OpStatus::active; }));
  // New operations are appended, so walking from the front drops the earliest launched first. With
  // 14 finished ones two go, and active ones are stepped over.
  for (auto it = s.militaryOps.begin(); finished > kFinishedKept && it != s.militaryOps.end();) {
    if (it->status != OpStatus::active) {
      // Erasing shifts the later elements, so the loop continues from the iterator that erase
      // returns.
      it = s.militaryOps.erase(it);
      --finished;
    } else {
      ++it;
    }
  }
}

// ---- the commander's orders --------------------------------------------------------------------

MilitaryOperation* OperationSystem::_ownActive(int country, std::int64_t operationId) {
  // Matches the owner as well as the id, so a country can give orders to its own operations only.
  // Finished ones are not found either.
  for (MilitaryOperation& op : sim_.state.militaryOps) {
    if (op.id == operationId && op.owner == country && op.status == OpStatus::active) return &op;
  }
  return nullptr;
}

// Ends the current phase early. The ground phase is refused, because moving past it would end the
// operation as a success without the city being taken.
std::optional<std::string> OperationSystem::next(int country, std::int64_t operationId) {
  MilitaryOperation* op = _ownActive(country, operationId);
  if (!op) return "العملية غير موجودة";
  const PhaseDef* phase = op->current();
  if (phase && phase->phase == OpPhase::ground) return "العملية في مرحلتها الأخيرة";
  // Written before advancing, so the log shows the order ahead of the phase it leads to.
  _note(*op, "أمر القائد بالانتقال إلى المرحلة التالية مبكراً");
  _advance(*op);
  return std::nullopt;
}

std::optional<std::string> OperationSystem::cancel(int country, std::int64_t operationId) {
  MilitaryOperation* op = _ownActive(country, operationId);
  if (!op) return "العملية غير موجودة";
  _finish(*op, OpStatus::cancelled, "أُلغيت العملية بأمر القائد");
  return std::nullopt;
}

// ---- computer opponents ------------------------------------------------------------------------

void OperationSystem::aiConsider(int country, std::int64_t armyId, int province) {
  GameState& s = sim_.state;
  // Computer countries run one operation at a time, though the general limit is higher, and do not
  // commit an army twice.
  if (s.isPlayer(country) || !activeOf(country).empty() || busy(armyId)) return;
  const int holder = s.provinces[static_cast<std::size_t>(province)].controller();
  if (holder < 0 || !s.atWar(country, holder)) return;
  // Against a human holder this roll is skipped, which leaves a chance of 35% per call. Against a
  // computer country both rolls must succeed: 0.15 * 0.35, about 5%.
  if (!s.isHuman(holder) && !(s.rng.nextDouble() < 0.15)) return;
  if (!(s.rng.nextDouble() < 0.35)) return;

  const WorldAtlas& atlas = sim_.atlas();
  std::vector<std::int64_t> wings;
  for (const AirWing& wing : s.airWings) {
    // Wings based within 1500 km are all sent; aircraft that still cannot reach are sorted out
    // later by range in _air.
    if (wing.owner == country && wing.total() > 0 && atlas.distanceKm(wing.base, province) < 1500) {
      wings.push_back(wing.id);
    }
  }
  UnitMap missiles;
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  for (UnitType type :
       {UnitType::shortRangeBallistic, UnitType::cruiseMissile, UnitType::mediumRangeBallistic}) {
    const LaunchPoint point =
        sim_.strikes().launchPoint(country, province, type == UnitType::mediumRangeBallistic);
    // A negative province means there is no place to launch from. Types out of range are left out
    // instead of being allotted in vain.
    if (point.province < 0 || !(point.km <= unitDef(type).range)) continue;
    // A quarter of the stock, rounded down, so the rest stays for other uses: 10 gives 2, and
    // fewer than 4 gives none.
    const auto quarter = static_cast<std::int64_t>(std::floor(static_cast<double>(c.depotCount(type)) / 4));
    if (quarter >= 1) missiles.insertOrAssign(type, quarter);
  }
  // Without wings or missiles there is nothing to prepare the ground with, so no operation is
  // begun.
  if (wings.empty() && missiles.empty()) return;
  const Doctrine doctrine = missiles.empty() ? Doctrine::blitz : Doctrine::shockAndAwe;
  // A refusal is ignored; the army then simply stays free for other orders.
  launch(country, province, doctrine, {armyId}, missiles, wings);
}

// ---- what combat reads -------------------------------------------------------------------------

double OperationSystem::suppression(int province) const {
  // Takes the strongest operation against the province, not the sum, and does not ask whose it is.
  // Without one the result is 0.
  double most = 0;
  for (const MilitaryOperation& op : sim_.state.militaryOps) {
    if (op.status == OpStatus::active && op.target == province) most = std::max(most, op.suppression);
  }
  return most;
}

namespace {

/// The largest figure over the active operations of the countries against the province.
template <class Figure>
double most(const std::vector<MilitaryOperation>& ops, int province, const std::vector<int>& countries,
            Figure figure) {
  // Also the answer when no operation matches, so callers need no special case. Several attackers
  // do not add up: 0.3 and 0.5 give 0.5.
  double best = 0;
  for (const MilitaryOperation& op : ops) {
    if (op.status != OpStatus::active || op.target != province) continue;
    if (std::find(countries.begin(), countries.end(), op.owner) == countries.end()) continue;
    best = std::max(best, figure(op));
  }
  return best;
}

}  // namespace

double OperationSystem::airControl(int province, const std::vector<int>& countries) const {
  return most(sim_.state.militaryOps, province, countries,
              [](const MilitaryOperation& op) { return op.airControl; });
}

double OperationSystem::fortBreak(int province, const std::vector<int>& countries) const {
  return most(sim_.state.militaryOps, province, countries,
              [](const MilitaryOperation& op) { return op.fortBreak; });
}

// Counts only while the ground phase is running; before that the preparation gives no bonus. A
// prepWeight of 0.5 and a prep of 0.6 yield 0.3, the same product by which the planner's estimate
// raises the attack.
double OperationSystem::groundBonus(int province, const std::vector<int>& countries) const {
  return most(sim_.state.militaryOps, province, countries, [](const MilitaryOperation& op) {
    const PhaseDef* phase = op.current();
    return phase && phase->phase == OpPhase::ground ? op.def().prepWeight * op.prep() : 0.0;
  });
}

}  // namespace dravik

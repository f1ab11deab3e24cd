/*
 * Sets up attacks that several allies make together and lets countries join them. launch() checks
 * target, armies and money, stores the operation in the game state, then goes through
 * candidates(): players get a proposal, while other countries decide by chance and enter at once.
 * join() and joinDefault() add a country to a stored operation, with armies it names or one picked
 * for it. Checks, bills, army choice and the daily departures share planFor(), so they agree on
 * how an army travels. An operation counts as open until its done flag is set, and its armies are
 * barred from other operations until then.
 */
#include "engine/war/coalition_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/game_state.h"

namespace dravik {

namespace {

constexpr int kShortestLead = 2;
constexpr int kLongestLead = 30;
// An army may reach the target this many days after the attack and still count.
constexpr int kLateDays = 2;
// Bounds the route planning per country: if none of the four strongest armies arrives in time,
// weaker ones are not tried.
constexpr std::size_t kArmiesTried = 4;
// For a country already on the organizer's side of the war. The lower chance below is for one
// outside it, which would have to enter the war.
constexpr double kSideJoinChance = 0.75;
constexpr double kFriendJoinChance = 0.4;
constexpr double kFriendRelation = 50;

template <class List, class T>
bool listed(const List& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Null when the war is unknown or over. The pointer leads into the state's list, so it holds only
// while that list is not changed.
War* activeWar(GameState& s, std::int64_t id) {
  for (War& w : s.wars)
    if (w.id == id && w.active) return &w;
  return nullptr;
}

// Matches the "op" number that launch() puts in the proposal. A payload without it, or with
// another type there, simply doesn't match.
bool forOperation(const json::object& payload, std::int64_t id) {
  const json::value* op = payload.if_contains("op");
  return op && op->is_int64() && op->as_int64() == id;
}

int wholeDays(double days) {
  return static_cast<int>(std::ceil(days));
}

}  // namespace

CoalitionSystem::CoalitionSystem(Sim& sim) : sim_(sim) {}

std::string CoalitionSystem::_provinceName(int province) const {
  return sim_.atlas().provinces.at(static_cast<std::size_t>(province)).nameAr;
}

// An army that has already set out still counts, since only the done flag releases it.
bool CoalitionSystem::_committed(std::int64_t armyId) const {
  return std::any_of(
      sim_.state.coalitionOps.begin(), sim_.state.coalitionOps.end(),
      [armyId](const CoalitionOperation& op) { return !op.done && op.armies.contains(armyId); });
}

// Points into the stored list, so it must not be kept across anything that adds or removes
// operations.
CoalitionOperation* CoalitionSystem::_open(std::int64_t operationId) {
  for (CoalitionOperation& op : sim_.state.coalitionOps)
    if (op.id == operationId && !op.done) return &op;
  return nullptr;
}

// Blocked plans are dropped first, and any land plan then wins whatever its time or cost. Nothing
// is returned only when every plan is blocked; a returned plan may still cost more than the owner
// has.
std::optional<DeployPlan> CoalitionSystem::planFor(const Army& army, int province) const {
  std::vector<DeployPlan> feasible;
  for (DeployPlan& plan : sim_.deploy().plans(army, province))
    if (!plan.blocker) feasible.push_back(std::move(plan));
  if (feasible.empty()) return std::nullopt;
  for (const DeployPlan& plan : feasible)
    if (plan.mode == DeployMode::land) return plan;
  const double treasury = sim_.state.countries.at(static_cast<std::size_t>(army.owner)).treasury;
  std::vector<DeployPlan> affordable;
  for (const DeployPlan& plan : feasible)
    if (plan.cost <= treasury) affordable.push_back(plan);
  // With sea at 6 days for 40 and air at 2 days for 90, a treasury of 50 gives sea. A treasury of
  // 30 affords neither, so the choice falls back to the quickest, air.
  std::vector<DeployPlan>& pool = affordable.empty() ? feasible : affordable;
  // The plans come in the order land, sea, air: a stable sort keeps sea ahead of air on equal days.
  std::stable_sort(pool.begin(), pool.end(),
                   [](const DeployPlan& a, const DeployPlan& b) { return a.days < b.days; });
  return pool.front();
}

// Skips unknown armies and those without a plan, so the result means something only after
// _armiesBlocker() has passed the list, as in launch().
int CoalitionSystem::slowest(const std::vector<std::int64_t>& armies, int province) const {
  int most = 0;
  for (const std::int64_t id : armies) {
    const Army* army = sim_.index.armyById(id);
    if (!army) continue;
    if (std::optional<DeployPlan> plan = planFor(*army, province))
      most = std::max(most, wholeDays(plan->days));
  }
  return most;
}

double CoalitionSystem::billFor(const Army& army, int province) const {
  const std::optional<DeployPlan> plan = planFor(army, province);
  if (!plan) return 0;
  DeploySystem& deploy = sim_.deploy();
  return plan->cost + deploy.supplyBill(army.owner, deploy.supplies(army, province, plan->mode, plan->days));
}

// Returns the reason for the first army that fails, or nothing when all pass. Callers rely on a
// pass meaning that each id exists and has a plan, and dereference both without checking.
std::optional<std::string> CoalitionSystem::_armiesBlocker(int country,
                                                           const std::vector<std::int64_t>& armies,
                                                           int province) const {
  if (armies.empty()) return "اختر جيشاً واحداً على الأقل";
  for (const std::int64_t id : armies) {
    const Army* army = sim_.index.armyById(id);
    if (!army) return "الجيش غير موجود";
    if (army->owner != country || army->seaTarget >= 0 || army->retreating || army->operation)
      return army->name + " غير متاح الآن";
    if (!planFor(*army, province)) return "لا طريق لـ" + army->name + " إلى الهدف";
    if (_committed(id)) return army->name + " مشارك في عملية أخرى";
  }
  return std::nullopt;
}

// Bound countries are those on the organizer's side of the war, with a defence pact or in the same
// military bloc.
std::vector<int> CoalitionSystem::candidates(int organizer, const War& war) const {
  const GameState& s = sim_.state;
  const std::vector<std::int64_t>& enemies = war.enemiesOf(organizer);
  const std::vector<std::int64_t>& side = war.alliesOf(organizer);
  const bool defenders = !war.onAttackerSide(organizer);
  std::vector<int> out;
  for (int c = 0; c < s.n(); ++c) {
    if (c == organizer || !s.countries[static_cast<std::size_t>(c)].alive) continue;
    // The second test also rules out a country fighting the organizer in some other war.
    if (listed(enemies, c) || s.atWar(c, organizer)) continue;
    const bool bound = listed(side, c) || s.hasTreaty(c, organizer, TreatyType::defensePact) ||
                       s.sameMilitaryBloc(c, organizer);
    if (!bound) continue;
    // canJoin() returns a reason for refusal, so an empty result means the country may enter.
    // Those already in the war need no such check.
    if (war.involves(c) || !sim_.war().canJoin(war, c, defenders)) out.push_back(c);
  }
  return out;
}

// A country with too low a relation draws no random number, so the order of these tests affects
// the later draws of the shared generator.
bool CoalitionSystem::_aiJoins(int ally, int organizer, const War& war) {
  GameState& s = sim_.state;
  if (listed(war.alliesOf(organizer), ally)) return s.rng.nextDouble() < kSideJoinChance;
  if (s.relation(ally, organizer) >= kFriendRelation) return s.rng.nextDouble() < kFriendJoinChance;
  return false;
}

// Takes the strongest free army that can arrive in time, which need not be the nearest.
std::optional<std::int64_t> CoalitionSystem::_aiArmy(int country, int province,
                                                     std::int64_t attackDay) const {
  MilitarySystem& military = sim_.military();
  std::vector<std::pair<double, const Army*>> ready;
  for (const Army& army : sim_.state.armies) {
    // A retreating army would be sent off mid-retreat; it is not offered.
    if (army.owner != country || army.seaTarget >= 0 || army.retreating || army.operation ||
        _committed(army.id))
      continue;
    ready.emplace_back(military.armyPower(army), &army);
  }
  // Stable, so armies of equal power keep their list order and the choice is repeatable.
  std::stable_sort(ready.begin(), ready.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (ready.size() > kArmiesTried) ready.resize(kArmiesTried);
  for (const auto& [power, army] : ready) {
    const std::optional<DeployPlan> plan = planFor(*army, province);
    // On day 10, with the attack on day 20, a trip of 11.2 days rounds to 12 and arrives on day
    // 22, the last day accepted.
    if (plan && sim_.state.day + wholeDays(plan->days) <= attackDay + kLateDays) return army->id;
  }
  return std::nullopt;
}

// Both steps are skipped when already done, so a country can come back to add armies without being
// listed twice or joining the war again.
void CoalitionSystem::_enter(CoalitionOperation& op, int country, War& war) {
  if (!listed(op.participants, country)) op.participants.push_back(country);
  if (!war.involves(country)) sim_.war().joinWar(war, country, !war.onAttackerSide(op.organizer));
}

// Returns a refusal with an empty text, or no refusal and a summary. All checks come before the
// operation is stored, so a refusal leaves the state unchanged.
std::pair<std::optional<std::string>, std::string> CoalitionSystem::launch(
    int country, War& war, int province, const std::vector<std::int64_t>& armies, int days) {
  GameState& s = sim_.state;
  // An index out of range becomes -1 and is refused below as a target that is not the enemy's.
  const int controller = province >= 0 && province < static_cast<int>(s.provinces.size())
                             ? s.provinces[static_cast<std::size_t>(province)].controller()
                             : -1;
  if (!war.active || controller < 0 || !listed(war.enemiesOf(country), controller))
    return {"الهدف ليس لعدو في هذه الحرب", ""};
  if (std::optional<std::string> refusal = _armiesBlocker(country, armies, province)) return {refusal, ""};
  const int need = slowest(armies, province);
  // No attack day fits when the slowest army needs longer than the longest
  // lead. Our own refusal says so, instead of the generic "invalid command",
  // so the organiser knows to pick nearer armies.
  if (need > kLongestLead)
    return {"أبطأ الجيوش يحتاج " + std::to_string(need) + " يوماً للوصول، وأبعد موعد للهجوم بعد " +
                std::to_string(kLongestLead) + " يوماً",
            ""};
  // With a slowest army of 5 days, a request for 1 day becomes 5 and one for 40 becomes 30. The
  // refusal above also keeps the lower bound from passing the upper, which std::clamp doesn't
  // allow.
  const int lead = std::clamp(days, std::max(need, kShortestLead), kLongestLead);
  // Only a check that the organizer can pay for all its armies together; nothing is deducted here.
  double total = 0;
  for (const std::int64_t id : armies) total += billFor(*sim_.index.armyById(id), province);
  if (s.countries.at(static_cast<std::size_t>(country)).treasury < total)
    return {"الموارد لا تكفي لإرسال هذه الجيوش: تحتاج " + wholeNumber(total) +
                " مليون للنقل والوقود والغذاء والذخيرة",
            ""};

  const std::int64_t id = s.newId();
  CoalitionOperation fresh(id, war.id, country, province, static_cast<int>(s.day + lead), {country});
  for (const std::int64_t army : armies) fresh.armies.insertOrAssign(army, country);
  s.coalitionOps.push_back(std::move(fresh));
  // Taken after the push so that the changes below reach the stored operation. It would dangle if
  // another operation were added during the loop.
  CoalitionOperation& op = s.coalitionOps.back();
  s.tally(country, "operations");

  const std::string place = _provinceName(province);
  const std::string title = "عملية مشتركة على " + place;
  std::vector<std::string> joiners;
  int humansAsked = 0;
  for (const int ally : candidates(country, war)) {
    // Recorded for each candidate, including those that decline below, because join() admits only
    // invited countries and participants.
    op.invited.push_back(ally);
    if (s.isPlayer(ally)) {
      ++humansAsked;
      std::string body = s.nameOf(country) + " تدعونا لهجوم منسق على " + place + " (" + s.nameOf(controller) +
                         ") بعد " + std::to_string(lead) +
                         " يوماً. إن وافقت اختر الجيوش التي ترسلها: تنطلق كل الجيوش في الوقت المناسب لتصل معاً "
                         "يوم الهجوم، وكل دولة تدفع نقل جيشها وإمداده.";
      if (!war.involves(ally)) body += " المشاركة تعني دخول الحرب إلى جانبها.";
      sim_.diplomacy().proposeTo(body, country, title, ally, ProposalType::operation,
                                 json::object{{"op", id}}, std::max(lead - 1, 1));
    } else if (_aiJoins(ally, country, war)) {
      // The country enters before an army is sought, so an ally with none in reach still joins the
      // war and the operation.
      _enter(op, ally, war);
      if (std::optional<std::int64_t> army = _aiArmy(ally, province, op.launchDay))
        op.armies.insertOrAssign(*army, ally);
      joiners.push_back(s.nameOf(ally));
    }
  }
  std::string text = "بدأ التحضير للهجوم على " + place + ": يوم الهجوم بعد " + std::to_string(lead) + " يوماً";
  if (!joiners.empty()) text += "، وانضمت " + joinTexts(joiners, "، ");
  if (humansAsked > 0) text += "، وأُرسلت الدعوة إلى " + std::to_string(humansAsked) + " من الحلفاء اللاعبين";
  return {std::nullopt, text};
}

// An empty army list is plain acceptance: the country enters and its proposal is cleared. Entry
// comes before the army checks, so a refusal about an army leaves the country a participant, free
// to call again with others.
std::optional<std::string> CoalitionSystem::join(int country, std::int64_t operationId,
                                                 const std::vector<std::int64_t>& armies) {
  GameState& s = sim_.state;
  CoalitionOperation* found = _open(operationId);
  if (!found) return "انتهت هذه العملية";
  War* war = activeWar(s, found->war);
  if (!war) return "انتهت الحرب";
  // Participants pass too, which lets them add armies later and lets joinDefault() call twice.
  if (!listed(found->invited, country) && !listed(found->participants, country))
    return "لم تُدعَ إلى هذه العملية";
  if (s.day >= found->launchDay) return "فات موعد الانطلاق";
  if (!war->involves(country)) {
    if (std::optional<std::string> refusal =
            sim_.war().canJoin(*war, country, !war->onAttackerSide(found->organizer)))
      return refusal;
  }
  _enter(*found, country, *war);
  std::erase_if(s.proposals, [&](const Proposal& p) {
    return p.type == ProposalType::operation && p.to == country && forOperation(p.payload, operationId);
  });
  if (armies.empty()) return std::nullopt;

  CoalitionOperation& op = *found;
  if (std::optional<std::string> refusal = _armiesBlocker(country, armies, op.target)) return refusal;
  std::vector<std::string> names;
  // All arrival times are checked before any army is added, so one late army keeps the whole list
  // out.
  for (const std::int64_t id : armies) {
    const Army& army = *sim_.index.armyById(id);
    const std::optional<DeployPlan> plan = planFor(army, op.target);
    if (s.day + wholeDays(plan->days) > op.launchDay + kLateDays)
      return army.name + " لن يصل قبل يوم الهجوم: اختر جيشاً أقرب";
    names.push_back(army.name);
  }
  for (const std::int64_t id : armies) op.armies.insertOrAssign(id, country);
  sim_.notify(op.organizer, SimNotice(NoticeKind::diplomacy, s.nameOf(country) + " انضمت إلى الهجوم على " +
                                                                 _provinceName(op.target) + " بـ" +
                                                                 joinTexts(names, "، ")));
  return std::nullopt;
}

// Accepts first, without armies, then looks for one. If none arrives in time the message says so,
// but the country has already entered.
std::optional<std::string> CoalitionSystem::joinDefault(int country, std::int64_t operationId) {
  if (!_open(operationId)) return "انتهت هذه العملية";
  if (std::optional<std::string> refusal = join(country, operationId, {})) return refusal;
  const CoalitionOperation& op = *_open(operationId);
  const std::optional<std::int64_t> army = _aiArmy(country, op.target, op.launchDay);
  if (!army) return "لا جيش لنا يصل إلى الهدف قبل يوم الهجوم";
  return join(country, operationId, {*army});
}

}  // namespace dravik

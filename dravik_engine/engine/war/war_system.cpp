// Countries entering and leaving a running war: the calls to arms, joining a
// side, and a separate peace for a member that is not a side's leader.

#include "engine/war/war_system.h"

#include <algorithm>

#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "engine/season/real_time.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"

namespace dravik {

namespace {

constexpr int kCallDays = 20;
constexpr double kRefusalReputation = 10;
constexpr double kRefusalRelation = -25;
// A ceiling and not a change: joining a war pulls relations with each enemy down to this value at
// least.
constexpr double kCoBelligerentRelation = -50;
constexpr double kComradeRelation = 10;
constexpr double kSeparatePeaceReputation = 8;
constexpr double kSeparatePeaceRelation = -15;

bool contains(const std::vector<std::int64_t>& list, int country) {
  return std::find(list.begin(), list.end(), static_cast<std::int64_t>(country)) != list.end();
}

// Keeps the order in which countries were first added, so an ally bound by both a treaty and a
// bloc is called once.
void addOnce(std::vector<int>& list, std::int64_t country) {
  const int c = static_cast<int>(country);
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

}  // namespace

WarSystem::WarSystem(Sim& sim) : sim_(sim) {}

// Adding 1 to both sides avoids a division by zero: powers of 0 and 0 give 1, and 99 against 49
// gives 2.
double WarSystem::militaryRatio(int first, int second) const {
  MilitarySystem& military = sim_.military();
  return (military.nationalPower(first) + 1) / (military.nationalPower(second) + 1);
}

// Takes the other party of each treaty, so a vassal tie counts from both ends. Blocs count only if
// they are military. Their member lists include the country itself, which is why it is erased at
// the end.
std::vector<int> WarSystem::_alliesOf(int country) const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (const Treaty* t : s.treatiesOf(country))
    if (t->type == TreatyType::defensePact || t->type == TreatyType::vassal) addOnce(out, t->other(country));
  for (const Bloc* b : s.blocsOf(country))
    if (b->military())
      for (const std::int64_t m : b->members) addOnce(out, m);
  std::erase(out, country);
  return out;
}

// Calls the allies of the attacked leader when their ties oblige them. Computer countries answer
// at once; players get a proposal and join, if at all, later.
void WarSystem::_callDefenders(War& war) {
  GameState& s = sim_.state;
  const int attacked = static_cast<int>(war.leaderD());
  const int attacker = static_cast<int>(war.leaderA());
  for (const int ally : _alliesOf(attacked)) {
    if (war.involves(ally) || !s.countries[static_cast<std::size_t>(ally)].alive) continue;
    const bool tiedToAttacker =
        s.hasTreaty(ally, attacker, TreatyType::defensePact) || s.sameMilitaryBloc(ally, attacker);
    // An ally bound to both sides is passed over without penalty, unless it has a direct defence
    // pact with the attacked country. Sharing a bloc with both is not enough to be called.
    if (tiedToAttacker && !s.hasTreaty(ally, attacked, TreatyType::defensePact)) continue;
    // canJoin returns a reason when entry is barred, so a value here means skip. A barred ally is
    // not treated as having refused.
    if (canJoin(war, ally, true)) continue;
    if (s.isPlayer(ally)) {
      sim_.diplomacy().proposeTo(s.nameOf(attacker) + " هاجمت حليفتنا " + s.nameOf(attacked) +
                                     ". معاهدتنا تلزمنا بالدفاع عنها؛ الرفض سيضر بسمعتنا.",
                                 attacked, "نداء للسلاح من " + s.nameOf(attacked), ally,
                                 ProposalType::callToArms, json::object{{"war", war.id}, {"side", "d"}},
                                 kCallDays);
    } else if (sim_.ai().willHonorCall(ally, war, true)) {
      joinWar(war, ally, true);
    } else {
      _refuseCall(ally, attacked);
    }
  }
}

// Reputation stops at 0, so a refuser with 6 loses only 6, while the relation with the caller
// takes the full drop.
void WarSystem::_refuseCall(int refuser, int caller) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(refuser));
  c.reputation = std::max(c.reputation - kRefusalReputation, 0.0);
  s.addRelation(refuser, caller, kRefusalRelation);
  s.addNews(NewsItem(s.day, NewsKind::diplomacy, s.nameOf(refuser) + " ترفض نداء حليفتها " + s.nameOf(caller),
                     {.countries = {refuser, caller}, .importance = 1}));
}

// Sorts the allies of a country already in the war by how they respond. A refusal here costs
// nothing, unlike one in _callDefenders.
AllyCall WarSystem::callAllies(War& war, int country) {
  GameState& s = sim_.state;
  AllyCall call;
  const std::vector<std::int64_t> enemies = war.enemiesOf(country);
  // Anyone not among the attackers is taken for a defender, so the country must already be part of
  // this war.
  const bool defenders = !war.onAttackerSide(country);
  for (const int ally : _alliesOf(country)) {
    if (!s.countries[static_cast<std::size_t>(ally)].alive) continue;
    if (war.involves(ally)) {
      call.alreadyIn.push_back(ally);
      continue;
    }
    // Stricter than the first call: a single alliance with any enemy rules the ally out, whatever
    // pact it has with the caller.
    if (std::any_of(enemies.begin(), enemies.end(),
                    [&](std::int64_t e) { return s.allied(ally, static_cast<int>(e)); })) {
      call.alliedToEnemy.push_back(ally);
      continue;
    }
    // Allies barred by a shield appear in none of the result lists.
    if (canJoin(war, ally, defenders)) continue;
    if (s.isPlayer(ally)) {
      call.asked.push_back(ally);
      // The proposal carries the war's id and the side to join, so the answer can be acted on
      // after this call has returned.
      sim_.diplomacy().proposeTo(s.nameOf(country) + " تطلب انضمامنا إلى " + war.name + ".", country,
                                 "نداء للسلاح من " + s.nameOf(country), ally, ProposalType::callToArms,
                                 json::object{{"war", war.id}, {"side", defenders ? "d" : "a"}}, kCallDays);
    } else if (sim_.ai().willHonorCall(ally, war, false)) {
      // A later call is weighed as for the attackers, whichever side asks.
      joinWar(war, ally, defenders);
      call.joined.push_back(ally);
    } else {
      call.refused.push_back(ally);
    }
  }
  return call;
}

// Offline nobody is shielded. Online, either the starting protection or a separate shield is
// enough. The last day counts: a shield until day 40 still holds on day 40 and is gone on 41.
bool WarSystem::_shielded(int country) const {
  const GameState& s = sim_.state;
  if (!s.settings.online) return false;
  if (sim_.season().protectionLeft(country) > 0) return true;
  const std::int64_t* until = s.shields.get(country);
  return until && *until >= s.day;
}

// An empty result means entry is allowed. Only shields are checked, not alliances or whether the
// country is already in the war.
std::optional<std::string> WarSystem::canJoin(const War& war, int country, bool defenders) const {
  const GameState& s = sim_.state;
  if (_shielded(country)) {
    SeasonSystem& season = sim_.season();
    // The country is known to be shielded at this point, so without starting protection it must be
    // the separate shield, which gets its own text.
    if (season.protectionLeft(country) <= 0) return "دولتك تحت حماية إدارة اللعبة: لا يمكنك دخول أي حرب الآن";
    std::string text = "أنت تحت حماية البداية: لا يمكنك دخول أي حرب";
    if (realtime::on(s.settings))
      text += " قبل " + season.protectionText(country, CountCase::after) + " بالوقت الحقيقي";
    return text;
  }
  // Joining the defenders means fighting the attackers, so the opposite list is tested. One
  // shielded enemy is enough to bar entry.
  for (const std::int64_t other : defenders ? war.attackers : war.defenders)
    if (_shielded(static_cast<int>(other)))
      return s.nameOf(static_cast<int>(other)) + " تحت الحماية: لا يمكن دخول حرب ضدها";
  return std::nullopt;
}

// Returns true if the country is in the war afterwards, including when it already was, and false
// only when a shield bars it.
bool WarSystem::joinWar(War& war, int country, bool defenders) {
  GameState& s = sim_.state;
  if (war.involves(country)) return true;
  if (canJoin(war, country, defenders)) return false;
  (defenders ? war.defenders : war.attackers).push_back(country);
  // The country must already be on its side's list here, because enemiesOf and alliesOf are asked
  // from its point of view.
  for (const std::int64_t e : war.enemiesOf(country)) {
    const int enemy = static_cast<int>(e);
    // Taking the lower value never improves a relation: 20 falls to -50, while -80 stays.
    s.setRelation(country, enemy, std::min(s.relation(country, enemy), kCoBelligerentRelation));
  }
  // Walks a copy, so the list cannot change underneath while the calls in the loop run. The
  // newcomer is on it too and is skipped.
  for (const std::int64_t m : std::vector<std::int64_t>(war.alliesOf(country))) {
    const int member = static_cast<int>(m);
    if (member == country) continue;
    s.setRelation(country, member, s.relation(country, member) + kComradeRelation);
    sim_.diplomacy().revealSecret(country, member, war.name);
  }
  const std::vector<std::int64_t>& side = defenders ? war.defenders : war.attackers;
  s.addNews(NewsItem(
      s.day, NewsKind::war,
      s.nameOf(country) + " تدخل " + war.name + " إلى جانب " + s.nameOf(static_cast<int>(side.front())),
      {.countries = {country}, .importance = 2}));
  for (const std::int64_t e : war.enemiesOf(country)) {
    const int enemy = static_cast<int>(e);
    if (s.isHuman(enemy))
      sim_.notify(enemy, SimNotice(NoticeKind::war, s.nameOf(country) + " دخلت الحرب ضدنا",
                                   {.pause = enemy == s.player, .alert = true}));
  }
  return true;
}

// An empty result means the country may leave. Leaders are refused because their exit has to
// settle the whole war through makePeace.
std::optional<std::string> WarSystem::canLeave(const War& war, int country) const {
  const GameState& s = sim_.state;
  if (war.leaderA() == country || war.leaderD() == country)
    return "قائد الحرب لا ينسحب منفرداً: تفاوض على السلام";
  // Only occupiers who are enemies in this war hold the country back; land lost in another war
  // does not count.
  const std::vector<std::int64_t>& enemies = war.enemiesOf(country);
  std::int64_t held = 0;
  for (const int p : sim_.index.owned(country))
    if (contains(enemies, s.provinces[static_cast<std::size_t>(p)].occupier)) ++held;
  if (held >= 1)
    return "لا يمكن توقيع سلام منفرد وأعداؤك في هذه الحرب يحتلون " + std::to_string(held) +
           " من أقاليمك: حرّرها أولاً أو تفاوض على السلام";
  return std::nullopt;
}

// Leaves without penalty or news. Bringing forces home and rebuilding the index are left to the
// caller, so endWarsOf can do them once for several wars.
void WarSystem::_leaveQuietly(War& war, int country) {
  GameState& s = sim_.state;
  // Removal comes before the land loop, so that _stillEnemies no longer finds the pair opposed
  // through this war.
  std::erase(war.attackers, static_cast<std::int64_t>(country));
  std::erase(war.defenders, static_cast<std::int64_t>(country));
  for (ProvinceState& p : s.provinces) {
    // Occupations end in both directions, what the country holds and what is held from it, except
    // where another active war still sets the two against each other.
    if (p.occupier == country && war.involves(p.owner) && !_stillEnemies(country, p.owner))
      p.occupier = -1;
    else if (p.owner == country && p.occupier >= 0 && war.involves(p.occupier) &&
             !_stillEnemies(country, p.occupier))
      p.occupier = -1;
  }
  // Land given back counts for its owner in the day's building effects.
  sim_.economy().invalidateEffects();
}

bool WarSystem::_stillEnemies(int a, int b) const {
  const std::vector<War>& wars = sim_.state.wars;
  return std::any_of(wars.begin(), wars.end(),
                     [a, b](const War& w) { return w.active && w.areEnemies(a, b); });
}

// The order matters: occupations are settled first, then forces go home, and the index is rebuilt
// last to take in both.
void WarSystem::_withdraw(War& war, int country) {
  _leaveQuietly(war, country);
  sim_.military().repatriate(country);
  sim_.index.rebuild();
}

// Does nothing if canLeave gives a reason, and returns no sign of it, so a caller that wants to
// show the reason must ask canLeave itself.
void WarSystem::leaveWar(War& war, int country) {
  GameState& s = sim_.state;
  if (canLeave(war, country)) return;
  // Copied before the withdrawal, while the country still counts as a member and its side can be
  // looked up.
  const std::vector<std::int64_t> side = war.alliesOf(country);
  _withdraw(war, country);
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Reputation has a floor of 0, so leaving with 5 costs only those 5. Each former comrade's
  // relation drops separately below.
  c.reputation = std::max(c.reputation - kSeparatePeaceReputation, 0.0);
  for (const std::int64_t m : side)
    if (m != country) s.addRelation(country, static_cast<int>(m), kSeparatePeaceRelation);
  s.addNews(NewsItem(s.day, NewsKind::peace, s.nameOf(country) + " توقّع سلاماً منفرداً وتنسحب من " + war.name,
                     {.countries = {country}, .importance = 1}));
}

}  // namespace dravik

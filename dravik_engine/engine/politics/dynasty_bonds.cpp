// Royal marriages, fealty between houses and the throne crises that follow a
// ruler's death without an heir.
#include <algorithm>

#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/politics/dynasty_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "model/medieval_state.h"
#include "rules/events.h"

namespace dravik {

namespace {

constexpr const char* kCouncilOfPrinces = "مجلس الأمراء";
constexpr const char* kThroneCrisisEvent = "m_throne_crisis";
constexpr std::int64_t kRebellionClaimDays = 720;

// Only marks the record and erases nothing, so loops over the treaty list stay valid. Callers must
// run invalidateTreaties once they have finished ending treaties.
void endTreaty(Treaty& t, std::int64_t day) {
  t.active = false;
  t.endDay = day;
}

}  // namespace

// Returns the reason a wedding is barred, or nullopt when it may go ahead. The range test on b
// comes before the lookups that use it as an index; a is taken as a valid country. Both houses are
// checked here because marry dereferences them without a test.
std::optional<std::string> DynastySystem::marriageBlocker(int a, int b) const {
  const GameState& s = sim_.state;
  if (!s.medieval()) return "الزواج السياسي في مود العصور الوسطى فقط";
  if (a == b) return "لا يمكن";
  if (b < 0 || b >= s.n() || !s.countries[static_cast<std::size_t>(b)].alive) return "لا يمكن";
  if (!houseOf(a) || !houseOf(b)) return "لا بيت مالك هناك";
  if (s.atWar(a, b)) return "لا زواج بين متحاربين";
  if (s.medievalState.married(a, b)) return "بين البيتين مصاهرة قائمة";
  // The limit of three binds only the proposer's side. For b, two or more marriages merely lower
  // the chance in marriageAcceptance.
  if (s.medievalState.spousesOf(a).size() >= 3) return "بيتك مرتبط بثلاث مصاهرات: يكفي";
  if (s.relation(a, b) < 0) return "العلاقات سيئة: حسّنها أولاً";
  return std::nullopt;
}

// Relation 60 gives 0.4 + 0.2 = 0.6; higher prestige, a shared border and b being at war bring it
// to 0.95, cut to 0.9. Relation 0 with b already married twice gives -0.05, raised to 0.05. An
// answer is therefore never certain either way.
double DynastySystem::marriageAcceptance(int a, int b) const {
  const GameState& s = sim_.state;
  double chance = s.relation(a, b) / 150 + 0.2;
  if (s.countries[static_cast<std::size_t>(a)].prestige > s.countries[static_cast<std::size_t>(b)].prestige) {
    chance += 0.15;
  }
  if (sim_.index.landNeighbors(a).contains(b)) chance += 0.1;
  if (s.atWarAny(b)) chance += 0.1;
  if (s.medievalState.spousesOf(b).size() >= 2) chance -= 0.25;
  return std::clamp(chance, 0.05, 0.9);
}

// The returned flag means the offer was sent or accepted, not that a wedding took place. A player
// only receives a proposal to answer, while a computer country decides at once by a random roll.
std::pair<bool, std::string> DynastySystem::proposeMarriage(int a, int b) {
  GameState& s = sim_.state;
  if (std::optional<std::string> reason = marriageBlocker(a, b)) return {false, *reason};
  if (s.isPlayer(b)) {
    json::object payload;
    // The offer travels under the aid proposal type, so this key is what marks it as a marriage.
    payload["marry"] = true;
    sim_.diplomacy().proposeTo(
        rulerOf(a) + " يعرض زواجاً بين البيتين: علاقات أقوى، ووريث أقرب، وحق لكل بيت في عرش الآخر إن خلا.", a,
        nameOf(a) + " تطلب المصاهرة", b, ProposalType::aid, payload);
    return {true, "أُرسل عرض المصاهرة إلى " + nameOf(b)};
  }
  const double chance = marriageAcceptance(a, b);
  if (s.rng.nextDouble() >= chance) {
    // Each refusal costs 2 points of relation, which also lowers the chance of the next try.
    s.addRelation(a, b, -2);
    return {false, "رفضت " + nameOf(b) + " عرض المصاهرة هذه المرة"};
  }
  marry(a, b);
  return {true, "قبلت " + nameOf(b) + " المصاهرة: تمّ الزواج"};
}

// Performs the wedding without checking anything. Both houses must exist, so callers go through
// marriageBlocker first.
void DynastySystem::marry(int a, int b) {
  GameState& s = sim_.state;
  const std::string wedding = "زواج بين بيت " + houseOf(a)->dynasty + " في " + nameOf(a) + " وبيت " +
                              houseOf(b)->dynasty + " في " + nameOf(b);
  s.medievalState.marriages.push_back(RoyalMarriage{.first = a, .second = b, .day = s.day, .text = wedding});
  s.addRelation(a, b, 25);
  for (const int c : {a, b}) {
    CountryState& country = s.countries[static_cast<std::size_t>(c)];
    country.prestige += 3;
    _bump(country.stability, 3);
  }
  s.addNews(NewsItem(s.day, NewsKind::diplomacy, "زواج سياسي: " + nameOf(a) + " و" + nameOf(b) + " تتصاهران",
                     {.bodyAr = wedding + ". تحالف بالدم يقوّي العلاقات ويعطي كل بيت حقاً في عرش الآخر إن خلا.",
                      .countries = {a, b},
                      .importance = 2}));
  s.tally(a, "marriages");
  s.tally(b, "marriages");
}

void DynastySystem::_aiMarriages() {
  GameState& s = sim_.state;
  // Four random draws per call; the same country can come up twice, and draws that hit a player or
  // a dead country are simply lost.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int p = static_cast<int>(s.rng.nextInt(s.n()));
    if (s.isPlayer(p) || !s.countries[static_cast<std::size_t>(p)].alive) continue;
    std::vector<int> candidates;
    for (int j = 0; j < s.n(); ++j) {
      // Asks for a relation above 20, stricter than the blocker's floor of 0. The blocker is run
      // anew in each attempt, so it sees weddings made by earlier ones.
      if (j != p && s.relation(p, j) > 20 && !marriageBlocker(p, j)) candidates.push_back(j);
    }
    if (candidates.empty()) continue;
    const int j =
        candidates[static_cast<std::size_t>(s.rng.nextInt(static_cast<std::int64_t>(candidates.size())))];
    if (s.isPlayer(j)) {
      // This roll only decides whether the player is asked. Between computer countries marry is
      // called directly, so a failed roll costs no relation, unlike a refusal in proposeMarriage.
      if (s.rng.nextDouble() < 0.4) proposeMarriage(p, j);
    } else if (s.rng.nextDouble() < marriageAcceptance(p, j)) {
      marry(p, j);
    }
  }
}

// In a vassal treaty a is the overlord and b the vassal. The first active match wins, which relies
// on a country having one overlord at a time.
std::optional<int> DynastySystem::overlordOf(int c) const {
  for (const Treaty& t : sim_.state.treaties) {
    if (t.active && t.type == TreatyType::vassal && t.b == c) return static_cast<int>(t.a);
  }
  return std::nullopt;
}

std::vector<int> DynastySystem::vassalsOf(int c) const {
  std::vector<int> out;
  for (const Treaty& t : sim_.state.treaties) {
    if (t.active && t.type == TreatyType::vassal && t.a == c) out.push_back(static_cast<int>(t.b));
  }
  return out;
}

// Ends the bond in place, so the treaty must be the live entry in the state's list and not a copy.
// If the actor is the overlord this is a peaceful release; any other actor is handled as a
// rebelling vassal.
std::string DynastySystem::breakFealty(int actor, Treaty& treaty) {
  GameState& s = sim_.state;
  const int o = static_cast<int>(treaty.a);
  const int v = static_cast<int>(treaty.b);
  endTreaty(treaty, s.day);
  for (Treaty& t : s.treaties) {
    // Military access between the two goes as well, in either direction, since it would otherwise
    // outlast the fealty.
    if (t.active && t.type == TreatyType::militaryAccess &&
        ((t.a == o && t.b == v) || (t.a == v && t.b == o))) {
      endTreaty(t, s.day);
    }
  }
  s.invalidateTreaties();
  if (actor == o) {
    s.addRelation(o, v, 15);
    s.addNews(NewsItem(s.day, NewsKind::diplomacy, nameOf(o) + " تعتق " + nameOf(v) + " من التبعية",
                       {.countries = {o, v}, .importance = 1}));
    return "أعتقت " + nameOf(v) + ": لم تعد تدفع لك الجزية";
  }
  s.addRelation(o, v, -50);
  // The overlord gains a claim for 720 days: a revolt on day 100 leaves it valid until day 820.
  s.countries[static_cast<std::size_t>(o)].casusBelli.insertOrAssign(v, s.day + kRebellionClaimDays);
  s.addNews(NewsItem(s.day, NewsKind::war, "ثورة: " + nameOf(v) + " تخلع طاعة " + nameOf(o),
                     {.bodyAr = "توقفت الجزية. لـ" + nameOf(o) + " الآن حق إعلان الحرب لإعادتها إلى الطاعة.",
                      .countries = {o, v},
                      .importance = 2}));
  sim_.notify(o, SimNotice(NoticeKind::war, nameOf(v) + " خلعت طاعتنا وأوقفت الجزية", {.alert = true}));
  return "خلعت طاعة " + nameOf(o) + ": لا جزية بعد اليوم، لكنها قد تأتي بجيشها لتعيدك إلى الطاعة";
}

// Works in two passes: computer vassals may first revolt, then strong computer countries look for
// a neighbour to subdue. A vassal freed in the first pass can thus be pressed again in the second.
void DynastySystem::_aiFealty() {
  GameState& s = sim_.state;
  const auto alive = [&](std::int64_t c) {
    return c >= 0 && c < s.n() && s.countries[static_cast<std::size_t>(c)].alive;
  };
  // Walks a copy because breakFealty changes the live list. Each revolt then looks up its treaty
  // by id and skips it if it has ended meanwhile.
  const std::vector<Treaty> snapshot = s.treaties;
  for (const Treaty& copy : snapshot) {
    if (!copy.active || copy.type != TreatyType::vassal) continue;
    const int o = static_cast<int>(copy.a);
    const int v = static_cast<int>(copy.b);
    if (s.isPlayer(v) || !alive(o) || !alive(v)) continue;
    // Adding 1 to both sides avoids dividing by zero; two powerless countries come out at ratio 1.
    const double ratio = (sim_.military().nationalPower(v) + 1) / (sim_.military().nationalPower(o) + 1);
    const bool busy = s.atWarAny(o) && !s.atWarAny(v);
    bool rebels = ratio > 0.8;
    // A ratio above 0.8 qualifies outright. Between 0.5 and 0.8 the overlord must be at war while
    // the vassal is at peace, and a 30% roll must succeed. The 35% roll after it applies to both,
    // so the second case revolts about 10.5% of the time.
    if (!rebels && busy && ratio > 0.5) rebels = s.rng.nextDouble() < 0.3;
    if (!rebels || s.rng.nextDouble() >= 0.35) continue;
    auto live = std::find_if(s.treaties.begin(), s.treaties.end(),
                             [&](const Treaty& t) { return t.id == copy.id && t.active; });
    if (live != s.treaties.end()) breakFealty(v, *live);
  }
  for (int c = 0; c < s.n(); ++c) {
    if (!s.countries[static_cast<std::size_t>(c)].alive || s.isPlayer(c)) continue;
    // Rolled before the personality test, so each living computer country uses one random number
    // here whatever its character.
    const bool acts = s.rng.nextDouble() < 0.15;
    const AiPersonality personality = s.countries[static_cast<std::size_t>(c)].personality;
    if (!acts || (personality != AiPersonality::expansionist && personality != AiPersonality::superpower))
      continue;
    const std::set<int> neighbours = sim_.index.landNeighbors(c);
    for (const int n : neighbours) {
      // Passes over enemies, countries that already have an overlord, c's own overlord and
      // countries with vassals of their own.
      if (s.atWar(c, n) || overlordOf(n) || overlordOf(c) == n || !vassalsOf(n).empty()) continue;
      // Exactly threefold is enough: powers of 299 and 99 give 300 / 100 = 3 and go on.
      if ((sim_.military().nationalPower(c) + 1) / (sim_.military().nationalPower(n) + 1) < 3) continue;
      TreatyDraft draft{.type = TreatyType::vassal, .years = 0, .terms = {}};
      if (s.isPlayer(n)) {
        json::object payload;
        payload["type"] = "vassal";
        payload["years"] = 0;
        payload["terms"] = json::object();
        sim_.diplomacy().proposeTo(rulerOf(c) +
                                       " يقول: جيشنا أكبر من جيشكم بثلاثة أضعاف. اعترفوا بسيادتنا "
                                       "وادفعوا الجزية ونحمكم، وإلا فالسيف بيننا.",
                                   c, nameOf(c) + " تطلب الطاعة والجزية", n, ProposalType::treaty, payload);
      } else if (s.rng.nextDouble() < sim_.diplomacy().acceptance(c, n, draft)) {
        sim_.diplomacy().sign(c, n, draft);
      }
      // Leaves after the first suitable neighbour, even if it refused, so a country makes at most
      // one demand per call.
      break;
    }
  }
}

// Puts the council in the dead ruler's place and opens the crisis. The old name is read for the
// news after house.ruler is overwritten, so it must not be a reference to that field.
void DynastySystem::startCrisis(int c, RoyalHouse& house, const std::string& old) {
  GameState& s = sim_.state;
  CountryState& country = s.countries[static_cast<std::size_t>(c)];
  const std::optional<int> claimant = _claimant(c);
  house.ruler = kCouncilOfPrinces;
  house.heir.reset();
  // Lasts 150 to 359 days. It is set before the modifiers below, which take it as their own end
  // day.
  house.crisisUntil = s.day + 150 + s.rng.nextInt(210);
  // -1 stands for no claimant, which _endCrisis tests for.
  house.claimant = claimant.value_or(-1);
  country.leader = "مجلس الأمراء (العرش شاغر)";
  _bump(country.stability, -20);
  _bump(country.legitimacy, -20);
  _bump(country.approval, -10);
  const std::string label = "صراع على العرش";
  country.tempModifiers.push_back(
      TempModifier{.key = "taxEfficiency", .value = -0.2, .until = house.crisisUntil, .label = label});
  country.tempModifiers.push_back(
      TempModifier{.key = "landCombat", .value = -0.1, .until = house.crisisUntil, .label = label});
  sim_.recomputeModifiers(country);
  std::string body = "الأمراء يتنازعون التاج والأقاليم تضطرب.";
  if (claimant) body += " و" + nameOf(*claimant) + " تطالب بالتاج بحق المصاهرة.";
  _say(c, "صراع على العرش في " + nameOf(c) + ": مات " + old + " بلا وريث", body, true);
  // The news goes out for any country, but only a human one gets the event to decide on, and only
  // if a catalog with that event is present. Without it the crisis still runs its course.
  if (!s.isHuman(c) || !sim_.catalog) return;
  if (const EventDef* event = sim_.catalog->find(kThroneCrisisEvent)) {
    PendingEvent pending{.eventId = kThroneCrisisEvent, .country = c, .day = s.day};
    if (claimant) pending.neighbor = *claimant;
    s.pendingEvents.push_back(std::move(pending));
    sim_.notify(c, SimNotice(NoticeKind::event, event->titleAr, {.pause = true}));
  }
}

// Picks the living spouse country with the best relation. The search starts at 0 and compares
// strictly, so a relation of 0 or less gives no claim and the earlier spouse wins a tie.
std::optional<int> DynastySystem::_claimant(int c) const {
  const GameState& s = sim_.state;
  std::optional<int> best;
  double bestRelation = 0;
  for (const std::int64_t spouse : s.medievalState.spousesOf(c)) {
    const int k = static_cast<int>(spouse);
    if (k < 0 || k >= s.n() || !s.countries[static_cast<std::size_t>(k)].alive) continue;
    const RoyalHouse* theirs = houseOf(k);
    // A house that is in a crisis of its own cannot claim another throne.
    if (theirs && theirs->crisisUntil >= s.day) continue;
    const double relation = s.relation(c, k);
    if (relation > bestRelation) {
      best = k;
      bestRelation = relation;
    }
  }
  return best;
}

void DynastySystem::crisisMonth(int c) {
  GameState& s = sim_.state;
  const std::vector<int>& owned = sim_.index.owned(c);
  // The emptiness test comes first so that pick is never called on an empty list. Stability falls
  // below even when no province is hit.
  if (!owned.empty() && s.rng.nextDouble() < 0.5) {
    ProvinceState& province = s.provinces[static_cast<std::size_t>(s.rng.pick(owned))];
    province.unrest = std::min(100.0, province.unrest + 25);
  }
  _bump(s.countries[static_cast<std::size_t>(c)].stability, -2);
}

// Applies the choice made for a running crisis; an unknown word changes nothing. "strong" and
// "sword" drop the claimant and so rule out a union, while "council" keeps the claim alive.
void DynastySystem::resolveCrisis(int c, std::string_view how) {
  GameState& s = sim_.state;
  RoyalHouse* house = s.medievalState.houses.get(c);
  if (!house || house->crisisUntil < s.day) return;
  if (how == "strong") {
    // The minimum only shortens: on day 1000 a crisis due to end on 1020 stays at 1020 and is not
    // moved to 1030.
    house->crisisUntil = std::min(house->crisisUntil, s.day + 30);
    house->claimant = -1;
  } else if (how == "council") {
    house->crisisUntil = std::min(house->crisisUntil, s.day + 90);
  } else if (how == "sword") {
    house->crisisUntil = std::min(house->crisisUntil, s.day + 45);
    house->claimant = -1;
  }
}

void DynastySystem::_endCrisis(int c, RoyalHouse& house) {
  GameState& s = sim_.state;
  CountryState& country = s.countries[static_cast<std::size_t>(c)];
  house.crisisUntil = -1;
  const int k = static_cast<int>(house.claimant);
  house.claimant = -1;
  const int year = s.year();
  // Conditions are tested again because the claimant may have died or fallen out since the crisis
  // began. A player's country is never handed over, and c's own vassal cannot become its overlord.
  const bool union_ = k >= 0 && k < s.n() && s.countries[static_cast<std::size_t>(k)].alive &&
                      !s.isPlayer(c) && s.relation(c, k) > 10 && overlordOf(k) != c;
  if (union_) {
    if (const RoyalHouse* theirs = houseOf(k)) house.dynasty = theirs->dynasty;
    house.ruler = _name(c);
    house.rulerBorn = year - 25;
    house.reignSince = year;
    country.leader = house.title + " " + house.ruler;
    // Older vassalage is ended first, so that the treaty added below leaves c with a single
    // overlord.
    for (Treaty& t : s.treaties) {
      if (t.active && t.type == TreatyType::vassal && t.b == c) endTreaty(t, s.day);
    }
    for (const TreatyType type : {TreatyType::vassal, TreatyType::militaryAccess}) {
      Treaty t;
      t.id = s.newId();
      t.type = type;
      t.a = k;
      t.b = c;
      t.startDay = s.day;
      s.treaties.push_back(std::move(t));
    }
    s.invalidateTreaties();
    // Raises the relation to 60 but never lowers a better one.
    if (s.relation(k, c) < 60) s.setRelation(k, c, 60);
    _bump(country.stability, 15);
    _say(c, "اتحاد التاجين: " + nameOf(c) + " تتبع " + nameOf(k),
         "انتهى صراع العرش بتتويج " + house.ruler + " من بيت " + house.dynasty + ". صارت المملكة تابعة لـ" +
             nameOf(k) + " وتدفع لها الجزية.");
    return;
  }
  house.dynasty = "آل " + _name(c);
  house.ruler = _name(c);
  // The founder is 30 to 44 years old, given that nextInt leaves out its upper bound.
  house.rulerBorn = year - 30 - s.rng.nextInt(15);
  house.reignSince = year;
  country.leader = house.title + " " + house.ruler;
  _bump(country.stability, 12);
  _bump(country.legitimacy, 8);
  _say(c, "انتهى صراع العرش في " + nameOf(c) + ": " + house.title + " " + house.ruler + " يؤسس بيتاً جديداً",
       "بايع الأمراء " + house.ruler + " بعد شهور من الفوضى. تبدأ سلالة جديدة: " + house.dynasty + ".");
}

}  // namespace dravik

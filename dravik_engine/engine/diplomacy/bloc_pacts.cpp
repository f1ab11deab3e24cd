// Non-aggression pacts between blocs and the members' vote for a new leader.
#include <algorithm>

#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_members.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/season/season_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"

namespace dravik {

namespace {

constexpr int kPactOfferDays = 15;
// Marks a pact in force with no end set. After a cancellation the same map entry holds the day the
// pact ends instead.
constexpr std::int64_t kStanding = -1;
constexpr double kSignedAbove = -10;
constexpr double kAwayHours = 24;

}  // namespace

// The first part of the result is a refusal, the second a text for the proposer when there is
// none. A player who leads the other bloc gets a proposal, and nothing is signed until answerPact
// receives the payload built here. For any other leader the reply is worked out and signed at
// once.
std::pair<std::optional<std::string>, std::string> BlocAffairs::proposePact(int country, Bloc& bloc,
                                                                            Bloc& other) {
  GameState& s = sim_.state;
  if (country != bloc.leader) return {"فقط القائد يعقد المعاهدات بين التكتلات", {}};
  if (&bloc == &other) return {"لا يمكن", {}};
  // A cancelled pact that is still running out holds a day rather than kStanding, so it passes
  // here and a new signing puts it back in force.
  if (bloc.pacts.valueOr(other.id, 0) == kStanding) return {"بين التكتلين معاهدة عدم اعتداء بالفعل", {}};
  const int theirLeader = static_cast<int>(other.leader);
  if (s.isPlayer(theirLeader)) {
    json::object payload;
    payload["blocPact"] = bloc.id;
    payload["with"] = other.id;
    payload["yes"] = "وقّع المعاهدة";
    payload["no"] = "رفض";
    sim_.diplomacy().proposeTo(
        "يعرض " + s.nameOf(country) + "، قائد «" + bloc.name +
            "»، معاهدة عدم اعتداء: تنتهي الحروب بين أعضاء التكتلين، ولا يعلن أي عضو حرباً "
            "على عضو في التكتل الآخر ما دامت قائمة. إذا ألغاها أحد القائدين تبقى سارية "
            "ساعة حقيقية بعد الإلغاء.",
        country, "معاهدة عدم اعتداء بين «" + bloc.name + "» و«" + other.name + "»", theirLeader,
        ProposalType::aid, payload, kPactOfferDays);
    return {std::nullopt, "أُرسل عرض المعاهدة إلى " + s.nameOf(theirLeader) + "، قائد «" + other.name + "»"};
  }
  // The mean relation of our members to their leader decides first; a leader who is also a member
  // here counts as 100. Relations of -40, -5 and 15 give exactly -10, which is not above the
  // limit, while -40, -5 and 16 would sign.
  double sum = 0;
  for (std::int64_t m : bloc.members)
    sum += m == theirLeader ? 100 : s.relation(static_cast<int>(m), theirLeader);
  const double mean = sum / std::max<double>(1, static_cast<double>(bloc.members.size()));
  const bool fighting = std::any_of(s.wars.begin(), s.wars.end(), [&](const War& w) {
    if (!w.active || !w.involves(theirLeader)) return false;
    const auto& enemies = w.enemiesOf(theirLeader);
    return std::any_of(enemies.begin(), enemies.end(), [&](std::int64_t e) { return isMember(bloc, e); });
  });
  bool signs = mean > kSignedAbove;
  // The generator is used only when relations fall short and their leader is fighting one of our
  // members: such a leader signs half the time. Drawing in other cases too would shift the random
  // sequence for everything after it.
  if (!signs && fighting) signs = s.rng.nextDouble() < 0.5;
  if (!signs) return {"رفض «" + other.name + "» المعاهدة", {}};
  _signPact(bloc, other);
  return {std::nullopt, "وافق «" + other.name + "»: وُقّعت معاهدة عدم الاعتداء"};
}

std::pair<std::optional<std::string>, std::string> BlocAffairs::answerPact(int country,
                                                                           const json::object& payload,
                                                                           bool accept) {
  GameState& s = sim_.state;
  auto textOf = [&](const char* key) {
    const json::value* v = payload.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
  };
  // The payload carries ids, not pointers, because a bloc can leave the list while the offer
  // waits; both are looked up again.
  Bloc* bloc = findBloc(s, textOf("blocPact"));
  Bloc* other = findBloc(s, textOf("with"));
  if (!bloc || !other) return {"لم يعد أحد التكتلين موجوداً", {}};
  // The lead may have changed hands since the offer, so only the present leader can answer.
  if (country != other->leader) return {"لم تعد قائد «" + other->name + "»", {}};
  if (accept) {
    _signPact(*bloc, *other);
    return {std::nullopt, "وُقّعت معاهدة عدم الاعتداء مع «" + bloc->name + "»"};
  }
  sim_.notify(static_cast<int>(bloc->leader),
              SimNotice(NoticeKind::diplomacy,
                        "رفض «" + other->name + "» معاهدة عدم الاعتداء مع «" + bloc->name + "»"));
  return {std::nullopt, "رفضت المعاهدة"};
}

// Writes the pact into both blocs, because proposePact and cancelPact read just one side's map. It
// then ends the fighting between the two memberships and tells both blocs.
void BlocAffairs::_signPact(Bloc& bloc, Bloc& other) {
  GameState& s = sim_.state;
  bloc.pacts.insertOrAssign(other.id, kStanding);
  other.pacts.insertOrAssign(bloc.id, kStanding);
  auto across = [&](std::int64_t x, std::int64_t y) {
    return (isMember(bloc, x) && isMember(other, y)) || (isMember(other, x) && isMember(bloc, y));
  };
  WarSystem& wars = sim_.war();
  // Ending or leaving a war may alter the war list, so the loop walks a copy of the ids and finds
  // each war anew instead of holding iterators.
  std::vector<std::int64_t> ids;
  for (const War& w : s.wars)
    if (w.active) ids.push_back(w.id);
  for (std::int64_t id : ids) {
    auto it = std::find_if(s.wars.begin(), s.wars.end(), [&](const War& w) { return w.id == id; });
    if (it == s.wars.end() || !it->active) continue;
    // The first attacker and first defender stand for the whole war: when they are on opposite
    // sides of the pact, the war ends in a white peace for everyone in it.
    if (across(it->attackers.front(), it->defenders.front())) {
      wars.makePeace(*it, PeaceTerms{.white = true}, false);
      continue;
    }
    // In other wars only countries facing someone across the pact are taken out, and third parties
    // fight on. The sides are copied because leaveWar can change the lists being walked.
    std::vector<std::int64_t> sides = it->attackers;
    sides.insert(sides.end(), it->defenders.begin(), it->defenders.end());
    for (std::int64_t c : sides) {
      it = std::find_if(s.wars.begin(), s.wars.end(), [&](const War& w) { return w.id == id; });
      // An earlier departure may have ended the war or removed this country, so both are checked
      // again before enemiesOf is asked.
      if (it == s.wars.end() || !it->active || !it->involves(c)) break;
      if (!isMember(bloc, c) && !isMember(other, c)) continue;
      const auto& enemies = it->enemiesOf(c);
      if (std::none_of(enemies.begin(), enemies.end(), [&](std::int64_t e) { return across(c, e); }))
        continue;
      if (!wars.canLeave(*it, static_cast<int>(c))) wars.leaveWar(*it, static_cast<int>(c));
    }
  }
  s.addNews(NewsItem(s.day, NewsKind::peace,
                     "معاهدة عدم اعتداء بين «" + bloc.name + "» و«" + other.name + "»",
                     {.countries = {bloc.leader, other.leader}, .importance = 2}));
  const std::string text = "وُقّعت معاهدة عدم اعتداء بين «" + bloc.name + "» و«" + other.name +
                           "»: لا حروب بين أعضاء التكتلين ما دامت قائمة";
  _tell(bloc, text, true);
  _tell(other, text, true);
}

std::optional<std::string> BlocAffairs::cancelPact(int country, Bloc& bloc, Bloc& other) {
  GameState& s = sim_.state;
  if (country != bloc.leader) return std::string("فقط القائد يلغي المعاهدات بين التكتلات");
  if (bloc.pacts.valueOr(other.id, 0) != kStanding) return "لا توجد معاهدة قائمة مع «" + other.name + "»";
  // The pact runs on until this day, at least one day ahead. On day 40, a real hour worth 0 days
  // gives 41 and one worth 3 days gives 43.
  const std::int64_t end = s.day + std::max(1, sim_.season()._realDays(1));
  bloc.pacts.insertOrAssign(other.id, end);
  other.pacts.insertOrAssign(bloc.id, end);
  const std::string text = s.nameOf(country) + " ألغى معاهدة عدم الاعتداء بين «" + bloc.name + "» و«" +
                           other.name + "»: تنتهي بعد ساعة حقيقية واحدة";
  _tell(bloc, text, true, country);
  _tell(other, text, true, country);
  return std::nullopt;
}

// Records one member's vote and, once a candidate has a majority, changes the leader in the same
// call. A vote that does not decide is still a success, with the count so far in the text.
std::pair<std::optional<std::string>, std::string> BlocAffairs::vote(int country, Bloc& bloc, int candidate) {
  GameState& s = sim_.state;
  if (country == bloc.leader || !isMember(bloc, country)) return {"لست عضواً يحق له التصويت", {}};
  // A leader away for a moment keeps the lead: the vote opens after the rejoin wait.
  const double* since = s.stats.get(_awayKey(bloc));
  // Being away is not enough: the day the absence began must be on record and the full wait must
  // have passed since.
  if (!leaderAway(bloc) || !since ||
      static_cast<double>(s.day) - *since < sim_.season()._realDays(kAwayHours))
    return {"التصويت على قائد جديد متاح فقط حين يغيب القائد طويلاً", {}};
  if (!isMember(bloc, candidate) || candidate == bloc.leader || !s.isPlayer(candidate) || s.isAway(candidate))
    return {"اختر عضواً حاضراً", {}};
  if (candidate == country) return {"لا يمكنك التصويت لنفسك", {}};
  const std::vector<int> present = voters(bloc);
  if (present.size() < 2) return {"التصويت يحتاج عضوين حاضرين على الأقل", {}};
  // A member has one vote, so voting again replaces the earlier choice.
  bloc.leaderVotes.insertOrAssign(country, candidate);
  std::size_t n = 0;
  // Votes by members who are no longer present stay stored but do not count, which keeps n and v
  // measured over the same group.
  for (const auto& [voter, choice] : bloc.leaderVotes)
    if (choice == candidate && std::find(present.begin(), present.end(), voter) != present.end()) ++n;
  const std::size_t v = present.size();
  const std::string name = s.nameOf(candidate);
  // Exactly half does not win: with 4 present, 2 votes are too few and 3 win; with 5 present, 3
  // win.
  if (2 * n <= v)
    return {std::nullopt, "صوّتّ لـ" + name + ": " + std::to_string(n) + " من " + std::to_string(v) +
                              " أصوات، ويفوز من ينال أكثر من النصف"};
  const int old = static_cast<int>(bloc.leader);
  bloc.leader = candidate;
  // The new leader gives up any role held before, and the votes and the absence record go too, so
  // that a later vote starts from nothing.
  bloc.holders.erase(candidate);
  bloc.leaderVotes.clear();
  s.stats.erase(_awayKey(bloc));
  s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                     "أعضاء «" + bloc.name + "» ينتخبون " + name + " قائداً بدل " + s.nameOf(old) + " الغائب",
                     {.countries = {candidate}, .importance = 1}));
  _tell(bloc, "انتخب الأعضاء " + name + " قائداً لـ«" + bloc.name + "» بدل القائد الغائب", true);
  return {std::nullopt, "فاز " + name + " بالأغلبية وصار قائد التكتل"};
}

}  // namespace dravik

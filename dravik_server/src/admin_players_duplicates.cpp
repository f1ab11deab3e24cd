// The owner's duplicate-account report: every two leaders of the running round
// compared on their sign-up details, the pairs with a strong reason and a score
// of 3 or more, gathered into groups of accounts that look like one person.

#include "admin_players.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "name_fold.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "rules/era.h"
#include "seating.h"
#include "teams.h"

namespace dravik {

namespace {

// A shared surname (1) with the same sign-up address (2) just reaches it; a shared nickname (1)
// with the same age and sex (1) does not.
constexpr int kReported = 3;
// The longest pause between the first account's last visit and the second's sign-up that still
// counts; 90 itself is included.
constexpr std::int64_t kQuickReturnMinutes = 90;
// The first account must have been away for more than this, so 60 whole minutes are not yet
// enough.
constexpr std::int64_t kAwayMinutes = 60;

// Borrows the account from the registry and keeps the folded names beside it, so the pairwise
// comparison does not fold them again for each pair. It must not outlive the registry's record.
struct DupeCandidate {
  const PlayerRecord* account = nullptr;
  UtcTime since{};  // the sign-up time
  std::string realName;
  std::string surname;
  std::string nickname;
};

// The two indexes point into the candidate list, so that list must keep its order and size for as
// long as pairs or groups are in use.
struct DupePair {
  std::size_t a = 0;  // candidate indexes, a signed up first
  std::size_t b = 0;
  int score = 0;
  json::array why;
};

// Takes the last word: "ali omar hasan" gives "hasan". A name of one word gives an empty surname,
// which the comparison never matches, so a first name alone is not taken for a family name.
std::string _surnameOf(const std::string& folded) {
  const auto blank = folded.rfind(' ');
  return blank == std::string::npos ? std::string() : folded.substr(blank + 1);
}

// Rounding toward zero decides the edges: 90 minutes 59 seconds count as 90, and a sign-up 30
// seconds before the last visit counts as a gap of 0, not -1.
std::int64_t _wholeMinutes(std::chrono::microseconds span) {
  return std::chrono::duration_cast<std::chrono::minutes>(span).count();  // toward zero
}

using IsOnline = std::function<bool(const std::string& token)>;

// The leaders of the running round that are not banned, with their folded names.
std::vector<DupeCandidate> _candidates(const std::vector<std::unique_ptr<PlayerRecord>>& accounts,
                                       const std::function<bool(const PlayerRecord&)>& leads) {
  std::vector<DupeCandidate> list;
  for (const auto& owned : accounts) {
    const PlayerRecord& a = *owned;
    if (!leads(a) || a.ban) continue;
    const std::string real = foldedText(a.rn);
    // The sign-up time is rat where the account has it, else joined. The ordering of pairs and
    // members and the quick-return check all rest on this one value.
    list.push_back({&a, a.rat.value_or(a.joined), real, _surnameOf(real), nicknameKey(a.name)});
  }
  return list;
}

// Two candidates compared, the earlier sign-up as a; none below the report score or without a strong reason.
std::optional<DupePair> _compare(const std::vector<DupeCandidate>& list, std::size_t i, std::size_t j,
                                 UtcTime now, const IsOnline& online) {
  // Equal sign-up times do not swap, so such a pair keeps the order of the list.
  const bool swap = list[j].since < list[i].since;
  const DupeCandidate& A = list[swap ? j : i];
  const DupeCandidate& B = list[swap ? i : j];
  DupePair p{swap ? j : i, swap ? i : j, 0, {}};
  bool strong = false;
  // The full name is enough by itself. The surname is looked at only when the full names do not
  // match, so the same word is never counted twice.
  if (!A.realName.empty() && A.realName == B.realName) {
    p.why.emplace_back("نفس الاسم الحقيقي");
    p.score = 3;
    strong = true;
  } else if (!A.surname.empty() && A.surname == B.surname) {
    p.why.emplace_back("نفس الكنية");
    p.score = 1;
  }
  // Empty values are ruled out before comparing, here and for the names; two accounts that both
  // lack an address have nothing in common.
  if (!A.account->ip.empty() && A.account->ip == B.account->ip) {
    p.why.emplace_back("سجّلا من نفس الإنترنت");
    p.score += 2;
    strong = true;
  }
  // A strong reason of little weight: it needs at least 2 more points from the others to be
  // reported.
  if (!A.nickname.empty() && A.nickname == B.nickname) {
    p.why.emplace_back("نفس اللقب");
    p.score += 1;
    strong = true;
  }
  // This adds to the score but never makes a pair strong, since many unrelated players share an
  // age and sex. An age of 0 does not match.
  if (A.account->age > 0 && A.account->age == B.account->age && A.account->sex == B.account->sex) {
    p.why.emplace_back("نفس العمر والجنس");
    p.score += 1;
  }
  // Looks for someone who left one account and opened another. Last seen at 10:00, second sign-up
  // at 10:45 and now 12:00 give a gap of 45 and 120 minutes away, so 2 points. An account that is
  // online has not stopped.
  if (!online(A.account->token)) {
    const std::int64_t gap = _wholeMinutes(B.since - A.account->seen);
    if (gap >= 0 && gap <= kQuickReturnMinutes && _wholeMinutes(now - A.account->seen) > kAwayMinutes) {
      p.why.emplace_back("توقف الأول ثم سجّل الثاني بعد " + std::to_string(gap) + " دقيقة");
      p.score += 2;
    }
  }
  // Surname, age and quick return together reach 4, yet the pair is dropped because none of them
  // is strong.
  if (p.score < kReported || !strong) return std::nullopt;
  return p;
}

// Groups over the pairs in the order found, as pair indexes; a pair joining two groups merges them.
std::vector<std::vector<std::size_t>> _groups(const std::vector<DupePair>& kept) {
  // With the pairs (0,1), (2,3) and (1,2), the first two open groups 0 and 1. The third touches
  // both, so group 1's pairs move into group 0 and all four candidates end up together.
  std::vector<std::vector<std::size_t>> groups;
  std::map<std::size_t, std::size_t> groupOf;  // candidate to group
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto ga = groupOf.find(kept[k].a);
    const auto gb = groupOf.find(kept[k].b);
    std::size_t g = 0;
    if (ga == groupOf.end() && gb == groupOf.end()) {
      g = groups.size();
      groups.emplace_back();
    } else if (ga != groupOf.end() && gb != groupOf.end() && ga->second != gb->second) {
      g = ga->second;
      const std::size_t from = gb->second;
      for (std::size_t moved : groups[from]) groups[g].push_back(moved);
      // The merged group is emptied but not erased, because groupOf holds positions in this list
      // and erasing would shift the later ones. The caller skips the empty ones.
      groups[from].clear();
      for (auto& [member, group] : groupOf)
        if (group == from) group = g;
    } else {
      // Either one side is already known, and the other joins it, or both are in the same group.
      g = ga != groupOf.end() ? ga->second : gb->second;
    }
    groups[g].push_back(k);
    groupOf[kept[k].a] = g;
    groupOf[kept[k].b] = g;
  }
  return groups;
}

// One member of a group as the owner's page lists it.
json::object _memberRow(const DupeCandidate& candidate, const GameRound& round, const IsOnline& online) {
  const GameState& world = round.state();
  const PlayerRecord& a = *candidate.account;
  const int country = static_cast<int>(*a.country);
  // Read with at(), which throws on a missing key, so contactJson() must keep giving each key
  // named in the loop.
  const json::object contact = a.contactJson();
  json::object row{{"token", a.token}};
  for (const char* key : {"name", "realName", "phone", "age", "gender", "residence", "registeredAt"})
    row[key] = contact.at(key);
  row["countryAr"] = world.nameOf(country);
  row["since"] = writeUtcTime(candidate.since);
  row["seen"] = writeUtcTime(a.seen);
  row["online"] = online(a.token);
  row["points"] = country >= 0 && country < world.n() ? std::llround(round.sim->season().points(country)) : 0;
  return row;
}

// A group's highest pair score and its view: the members by sign-up time and the pairs.
std::pair<int, json::object> _groupJson(const std::vector<std::size_t>& pairs,
                                        const std::vector<DupePair>& kept,
                                        const std::vector<DupeCandidate>& list, const GameRound& round,
                                        const IsOnline& online) {
  // The highest pair score, not the sum: a group with pairs of 3 and 5 scores 5, so large groups
  // do not rise by size alone.
  int score = 0;
  std::vector<std::size_t> members;
  json::array pairList;
  for (std::size_t k : pairs) {
    const DupePair& p = kept[k];
    score = std::max(score, p.score);
    // A candidate can appear in several pairs but is listed once: (0,1) and (1,2) give the members
    // 0, 1 and 2.
    for (std::size_t m : {p.a, p.b})
      if (std::find(members.begin(), members.end(), m) == members.end()) members.push_back(m);
    pairList.push_back(json::object{
        {"a", list[p.a].account->name}, {"b", list[p.b].account->name}, {"score", p.score}, {"why", p.why}});
  }
  std::stable_sort(members.begin(), members.end(),
                   [&](std::size_t x, std::size_t y) { return list[x].since < list[y].since; });
  json::array memberList;
  for (std::size_t m : members) memberList.push_back(_memberRow(list[m], round, online));
  return {score,
          json::object{{"score", score}, {"members", std::move(memberList)}, {"pairs", std::move(pairList)}}};
}

}  // namespace

// Compares each two candidates once, groups the kept pairs and sorts the groups; it only reads the
// round. The work grows with the square of the leaders: 200 of them make 19,900 comparisons.
json::object AdminPlayers::dupes() const {
  ScopedEra era(w_.round->state().era);
  // Read once, so the pairs are all judged against the same moment.
  const UtcTime now = w_.clock();
  const IsOnline isOnline = [this](const std::string& token) { return w_.members.online(token); };

  const std::vector<DupeCandidate> list =
      _candidates(w_.players->all(), [this](const PlayerRecord& a) { return w_.members.leads(a); });
  std::vector<DupePair> kept;
  for (std::size_t i = 0; i < list.size(); ++i)
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (std::optional<DupePair> p = _compare(list, i, j, now, isOnline)) kept.push_back(std::move(*p));

  std::vector<std::pair<int, json::object>> out;
  for (const auto& pairs : _groups(kept))
    if (!pairs.empty()) out.push_back(_groupJson(pairs, kept, list, *w_.round, isOnline));
  // Stable, so groups of equal score stay in the order they were found.
  std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  json::array groupList;
  for (auto& [score, group] : out) groupList.push_back(std::move(group));

  // Late sign-up means the round has started and registration is still open, so "lateOpen" is
  // false during the first sign-up. "seats" stops at 0 when more are seated than the capacity
  // allows.
  const bool registration = w_.round->registration;
  return json::object{{"groups", std::move(groupList)},
                      {"started", !registration},
                      {"lateOpen", !registration && w_.status.registrationOpen()},
                      {"lateUntil", writeUtcTime(w_.status.registrationEnds())},
                      {"seats", std::max(w_.members.capacity() - w_.seating.seated(), 0)}};
}

}  // namespace dravik

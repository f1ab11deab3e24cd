// Votes on pending resolutions: members' votes, the permanent members'
// approval online, and the players' vote on lifting an earlier resolution.

#include <algorithm>

#include "engine/council_system.h"
#include "engine/sim.h"

namespace dravik {

namespace {

constexpr std::int64_t kResolutionDays = 730;

}  // namespace

void CouncilSystem::vote(int country, Resolution& resolution, int vote) {
  if (resolution.state != "pending") return;
  if (playersOnly() && resolution.type == ResolutionType::lift) {
    const std::vector<int> voters = liftVoters(resolution);
    if (std::find(voters.begin(), voters.end(), country) == voters.end()) return;
    resolution.votes.insertOrAssign(country, vote);
    _settleLift(resolution);
    return;
  }
  if (!sim_.state.council.isMember(country)) return;
  resolution.votes.insertOrAssign(country, vote);
  _settle(resolution);
}

std::vector<int> CouncilSystem::_approvers(const Resolution& r) const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (std::int64_t m : s.council.permanent) {
    if (m == r.target || (r.type == ResolutionType::debtRecovery && m == r.proposer)) continue;
    if (m < 0 || m >= s.n() || !s.countries[static_cast<std::size_t>(m)].alive) continue;
    out.push_back(static_cast<int>(m));
  }
  return out;
}

void CouncilSystem::_settle(Resolution& r) {
  // Offline the seven-day count of the daily step decides.
  if (!playersOnly() || r.state != "pending") return;
  const std::vector<int> approvers = _approvers(r);
  if (approvers.empty()) return;
  Resolution* decided = &r;
  auto veto = std::find_if(approvers.begin(), approvers.end(), [&](int a) { return r.votes.valueOr(a, 0) < 0; });
  if (veto != approvers.end()) {
    r.state = "vetoed";
    r.vetoedBy = *veto;
  } else if (std::all_of(approvers.begin(), approvers.end(), [&](int a) { return r.votes.valueOr(a, 0) > 0; })) {
    r.state = "passed";
    r.until = sim_.state.day + kResolutionDays;
    decided = &_enact(r);
  } else {
    return;
  }
  _announce(*decided);
}

std::vector<int> CouncilSystem::liftVoters(const Resolution& lift) const {
  const GameState& s = sim_.state;
  const auto& all = s.council.resolutions;
  auto lifted = std::find_if(all.begin(), all.end(), [&](const Resolution& r) { return lift.ref == r.id; });
  std::vector<int> out;
  for (int h : s.humanCountries()) {
    if (h < 0 || h >= s.n() || !s.countries[static_cast<std::size_t>(h)].alive) continue;
    if (lifted != all.end() && lifted->target == h) continue;
    out.push_back(h);
  }
  return out;
}

void CouncilSystem::_openLiftVote(const Resolution& lift) {
  GameState& s = sim_.state;
  const std::string text = describe(lift);
  s.addNews(NewsItem(s.day, NewsKind::council, "تصويت اللاعبين في مجلس الأمن: \"" + text + "\"",
                     {.countries = {lift.proposer}, .importance = 1}));
  for (int voter : liftVoters(lift)) {
    if (voter == lift.proposer) continue;
    sim_.notify(voter, SimNotice(NoticeKind::diplomacy,
                                 "تصويت اللاعبين في مجلس الأمن: " + text + ". صوّت خلال يوم حقيقي",
                                 {.alert = true, .topic = "council"}));
  }
}

void CouncilSystem::_settleLift(Resolution& lift, bool closing) {
  if (lift.state != "pending") return;
  const std::vector<int> voters = liftVoters(lift);
  int yes = 0;
  int no = 0;
  for (int v : voters) {
    const std::int64_t given = lift.votes.valueOr(v, 0);
    yes += given > 0;
    no += given < 0;
  }
  const int majority = static_cast<int>(voters.size()) / 2 + 1;
  const bool passes = yes >= majority || (closing && no < yes);
  if (!passes && no < majority && !closing) return;
  const std::string tally = " (نعم " + std::to_string(yes) + "، لا " + std::to_string(no) + ")";
  lift.verdict = "صوّت " + std::to_string(yes) + " بنعم و" + std::to_string(no) + " بلا";
  Resolution* decided = &lift;
  if (passes) {
    lift.state = "passed";
    lift.until = sim_.state.day;
    decided = &_enact(lift);
  } else {
    lift.state = "failed";
  }
  _announce(*decided, tally);
}

}  // namespace dravik

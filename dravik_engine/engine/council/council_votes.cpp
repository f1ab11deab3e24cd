// Votes on pending resolutions: members' votes, the permanent members'
// approval online, the players' vote on lifting an earlier resolution, and
// offline the members' count after seven days with the computers' votes.

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/navy_air/nuclear_system.h"

namespace dravik {

namespace {

// Offline a motion needs nine yes votes however many members sit.
constexpr std::int64_t kYesVotes = 9;
// Share of the eligible members a debt claim needs, rounded up: 13 eligible give 7.8, so 8 yes
// votes.
constexpr double kDebtShare = 0.6;

// The yes limit is strict and the abstain limit inclusive: with 0.12 and -0.12, both limits
// themselves abstain.
int byScore(double c, double yes, double abstain) {
  if (c > yes) return 1;
  return c >= abstain ? 0 : -1;
}

}  // namespace

// Records a vote, replacing the country's earlier one, and settles the motion if that decides it.
// Votes from countries without a say are dropped silently. The resolution may have moved on
// return, so callers must not reuse the reference.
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
    // The target has no veto over its own case, and in a debt case neither has the creditor.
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
  // Without this, all_of over an empty list would be true and the motion would pass with no votes.
  // Online the daily step empties the permanent seats, which leads here.
  if (approvers.empty()) return;
  Resolution* decided = &r;
  // A vote not yet cast reads as 0, so one no ends the motion at once without waiting for the
  // others.
  auto veto =
      std::find_if(approvers.begin(), approvers.end(), [&](int a) { return r.votes.valueOr(a, 0) < 0; });
  if (veto != approvers.end()) {
    r.state = "vetoed";
    r.vetoedBy = *veto;
  } else if (std::all_of(approvers.begin(), approvers.end(),
                         [&](int a) { return r.votes.valueOr(a, 0) > 0; })) {
    r.state = "passed";
    r.until = sim_.state.day + kResolutionDays;
    decided = &_enact(r);
  } else {
    // An approver who abstains or has not voted keeps the motion pending.
    return;
  }
  _announce(*decided);
}

void CouncilSystem::_vote(Resolution& r) {
  GameState& s = sim_.state;
  const std::vector<std::int64_t> members = s.council.members();
  for (std::int64_t m : members) {
    const auto member = static_cast<int>(m);
    if (s.isHuman(member)) {
      // Keeps a vote the player has cast and records silence as an abstention.
      r.votes.insertOrAssign(m, r.votes.valueOr(m, 0));
    } else if (r.type == ResolutionType::nuclearPermit) {
      r.votes.insertOrAssign(m, sim_.nuclear().aiPermitVote(member, static_cast<int>(r.target)));
    } else {
      r.votes.insertOrAssign(m, aiVote(member, r));
    }
  }
  const bool debt = r.type == ResolutionType::debtRecovery;
  auto eligible = static_cast<std::int64_t>(members.size());
  if (debt) {
    // Neither the creditor nor the debtor has a say in the verdict.
    r.votes.erase(r.target);
    r.votes.erase(r.proposer);
    // Recounted rather than reduced by two, because the creditor or debtor may hold no seat.
    eligible = std::count_if(members.begin(), members.end(),
                             [&](std::int64_t m) { return m != r.target && m != r.proposer; });
  }
  const auto yes = std::count_if(r.votes.begin(), r.votes.end(), [](const auto& v) { return v.second > 0; });
  const auto threshold =
      debt ? static_cast<std::int64_t>(std::ceil(kDebtShare * static_cast<double>(eligible))) : kYesVotes;
  const auto& permanent = s.council.permanent;
  // Searches the votes after the debt parties were erased, so a permanent member cannot veto a
  // claim it is party to.
  const auto veto = std::find_if(permanent.begin(), permanent.end(), [&](std::int64_t m) {
    const std::int64_t* v = r.votes.get(m);
    return v && *v < 0;
  });
  Resolution* decided = &r;
  // A veto is named only when it changed the outcome: nine yes votes and a permanent no are
  // vetoed, eight yes votes simply fail.
  if (veto != permanent.end() && yes >= threshold) {
    r.state = "vetoed";
    r.vetoedBy = *veto;
  } else if (yes >= threshold || (debt && eligible == 0)) {
    r.state = "passed";
    r.until = s.day + kResolutionDays;
    decided = &_enact(r);
  } else {
    r.state = "failed";
  }
  // The total shown counts all members, including debt parties whose votes were removed.
  _announce(*decided, " (" + std::to_string(yes) + " من " + std::to_string(members.size()) + ")");
}

int CouncilSystem::aiVote(int member, const Resolution& r) const {
  const GameState& s = sim_.state;
  if (member == r.target) return -1;
  const auto target = static_cast<int>(r.target);
  const auto proposer = static_cast<int>(r.proposer);
  const auto known = [&](int c) { return c >= 0 && c < s.n(); };
  // A motion without a country (a lift, say) weighs no relation with it.
  const double toTarget = known(target) ? s.relation(member, target) : 0;
  const double toProposer = known(proposer) ? s.relation(member, proposer) : 0;
  const bool alliedTarget = known(target) && s.allied(member, target);
  if (r.type == ResolutionType::debtRecovery) {
    // A relation of 50 with the debtor and 0 with the creditor gives 0.35 - 0.2 = 0.15, a yes. If
    // the remedy is land, it falls to about 0 and the member abstains.
    double c = 0.35 - toTarget / 250 + toProposer / 250;
    if (alliedTarget) c -= 0.5;
    if (r.remedy == "land") c -= 0.15;
    return byScore(c, 0.1, -0.1);
  }
  // Bad relations with the target push towards yes: at -10 the score is 0.2, a yes; at 30 it is
  // -0.2, a no.
  double c = 0.1 - toTarget / 100;
  if (r.warId) {
    auto war = std::find_if(s.wars.begin(), s.wars.end(), [&](const War& w) { return w.id == *r.warId; });
    if (war != s.wars.end() && !war->justified && war->onAttackerSide(r.target)) c += 0.4;
  }
  // Alliance outweighs guilt: a ceasefire against an allied unjustified attacker, all relations 0,
  // scores 0.1 + 0.4 - 0.6 + 0.2 = 0.1, an abstention.
  if (alliedTarget) c -= 0.6;
  c += toProposer / 300;
  if (r.type == ResolutionType::humanitarian || r.type == ResolutionType::ceasefire) c += 0.2;
  return byScore(c, 0.12, -0.12);
}

// Living human countries, without the one the earlier resolution targets. If that resolution is
// not found, nobody is left out.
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
    // The proposer gets no notice but still counts among the voters.
    if (voter == lift.proposer) continue;
    sim_.notify(voter, SimNotice(NoticeKind::diplomacy,
                                 "تصويت اللاعبين في مجلس الأمن: " + text + ". صوّت خلال يوم حقيقي",
                                 {.alert = true, .topic = "council"}));
  }
}

// Settles as soon as a majority is reached either way, or at closing on the votes cast. Voters are
// worked out afresh, so a vote from a country no longer eligible is ignored.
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
  // More than half of those entitled, not of those voting: 3 of 4 or 3 of 5. With no voters it is
  // 1, which cannot be reached.
  const int majority = static_cast<int>(voters.size()) / 2 + 1;
  // With 7 voters, 2 yes and 1 no stay open until closing and then pass. A tie or no votes at all
  // fails at closing.
  const bool passes = yes >= majority || (closing && no < yes);
  if (!passes && no < majority && !closing) return;
  const std::string tally = " (نعم " + std::to_string(yes) + "، لا " + std::to_string(no) + ")";
  lift.verdict = "صوّت " + std::to_string(yes) + " بنعم و" + std::to_string(no) + " بلا";
  Resolution* decided = &lift;
  if (passes) {
    lift.state = "passed";
    // The lift stays passed for today only; the daily step expires it tomorrow.
    lift.until = sim_.state.day;
    decided = &_enact(lift);
  } else {
    lift.state = "failed";
  }
  _announce(*decided, tally);
}

}  // namespace dravik

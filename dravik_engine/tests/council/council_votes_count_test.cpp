// The offline count after seven days: nine yes votes whatever the council's
// size, the permanent members' veto, debt complaints decided without their
// parties; and how computer members vote.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "council/council_test_util.h"
#include "engine/navy_air/nuclear_system.h"

namespace dravik {
// Sets relations, pacts and wars so that each computer member's vote is known beforehand, then
// checks the count made by _vote and the single votes given by aiVote and aiPermitVote. Hall
// supplies fifteen members and two outsiders, and members whose relations are left at 0 abstain on
// sanctions. The count tests file a motion, run _vote on it and read the outcome back from the
// resolutions list. The later tests ask one member directly, without a count.
inline namespace DRAVIK_UNITY_ID {

using test::CouncilHall;

// The first two indices after the members 0 to 14, so neither country has a vote of its own.
constexpr int kTarget = 15;
constexpr int kProposer = 16;

/// Fifteen members: 0..4 permanent, 5..14 elected; two outsiders, the target
/// and the proposer, who is the player.
struct Hall : CouncilHall {
  // Seventeen countries: the fixture's five and twelve copies without land.
  Hall() : CouncilHall(std::vector<std::string>(17, "Europe")) {
    CouncilState& c = sim.state.council;
    c.permanent = {0, 1, 2, 3, 4};
    for (int m = 5; m < 15; ++m) c.elected.insertOrAssign(m, 900);
    // Far beyond day 100, so that no seat election falls due and the members stay as set here.
    c.nextElection = 10'000;
    sim.state.player = kProposer;
  }

  /// Relations that make a computer member vote so on a sanctions motion.
  void sanctionsVote(int member, int vote) {
    // -50 gives a yes, 0 an abstention and 50 a no, as long as relations with the proposer are 0
    // and no pact exists.
    sim.state.setRelation(member, kTarget, vote > 0 ? -50 : vote < 0 ? 50 : 0);
  }

  /// The same for a debt complaint against the target.
  void debtVote(int member, int target, int proposer, int vote) {
    // A complaint starts out favoured, so the scale differs from sanctions: 0 is already a yes and
    // 75 an abstention. Even 100 only abstains, so a no also needs the -50 towards the proposer
    // set on the next line.
    sim.state.setRelation(member, target, vote > 0 ? 0 : vote < 0 ? 100 : 75);
    sim.state.setRelation(member, proposer, vote < 0 ? -50 : 0);
  }

  void pact(int a, int b) { signTreaty(sim.state, TreatyType::defensePact, a, b); }
};

// Both ends are included: range(5, 13) gives nine members, exactly the number a motion needs.
std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int m = from; m <= to; ++m) out.push_back(m);
  return out;
}

TEST(CouncilCount, NineYesVotesPassUnlessAPermanentMemberSaysNo) {
  struct Case {
    const char* name;
    std::vector<int> yes;
    std::vector<int> no;
    const char* state;
    std::optional<std::int64_t> vetoedBy;
  };
  // The nine yes votes are tested before the veto, so eight with a permanent no is a plain failure
  // and names no vetoer. In the last case the members are listed as 3, 1, but the veto goes to 1,
  // which sits first.
  const Case cases[] = {
      {"nine yes and one permanent no is a veto", range(5, 13), {0}, "vetoed", 0},
      {"eight yes and a permanent no fail without a veto", range(5, 12), {0}, "failed", std::nullopt},
      {"eight yes of fifteen are not enough", range(5, 12), {}, "failed", std::nullopt},
      {"nine yes against an elected no pass", range(0, 8), {14}, "passed", std::nullopt},
      {"the first permanent member in seat order vetoes", range(5, 13), {3, 1}, "vetoed", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hall h;
    for (int m : c.yes) h.sanctionsVote(m, 1);
    for (int m : c.no) h.sanctionsVote(m, -1);
    Resolution& r = h.motion(ResolutionType::sanctions, kTarget, kProposer);
    // Copied before the count so that the outcome can be looked up by id without relying on r
    // afterwards.
    const std::int64_t id = r.id;
    h.council()._vote(r);
    const Resolution& decided = *h.council()._byId(id);
    EXPECT_EQ(decided.state, c.state);
    EXPECT_EQ(decided.vetoedBy, c.vetoedBy);
    // Abstentions are recorded too, so every member has an entry.
    EXPECT_EQ(decided.votes.size(), 15u);
    if (decided.state == "passed") {
      // A passed motion runs 730 days from the count, here to day 830; one that fell gets no last
      // day.
      EXPECT_EQ(decided.until, 100 + 730);
    } else {
      EXPECT_EQ(decided.until, std::nullopt);
    }
    const std::string tally = " (" + std::to_string(c.yes.size()) + " من 15)";
    const std::string& title = h.sim.state.news.front().titleAr;
    // The tally at the end of the title counts yes votes alone, against all fifteen members.
    EXPECT_EQ(title.substr(title.size() - tally.size()), tally);
  }
}

TEST(CouncilCount, ThePlayerKeepsItsRecordedVoteAndATargetedComputerSaysNo) {
  {
    Hall h;
    h.sim.state.player = 0;
    for (int m : range(5, 13)) h.sanctionsVote(m, 1);
    h.sanctionsVote(0, 1);  // ignored: the player votes itself
    Resolution& recorded = h.motion(ResolutionType::sanctions, kTarget, kProposer);
    // The player sits in a permanent seat, so its recorded no turns nine yes votes into a veto.
    recorded.votes.insertOrAssign(0, -1);
    h.council()._vote(recorded);
    EXPECT_EQ(h.resolutions().back().state, "vetoed");
    EXPECT_EQ(h.resolutions().back().vetoedBy, 0);

    Resolution& silent = h.motion(ResolutionType::sanctions, kTarget, kProposer);
    h.council()._vote(silent);
    // With no recorded vote the player counts as abstaining, although its relation of -50 would
    // make a computer member say yes. The fallback 9 is no possible vote, so a missing entry could
    // not pass for an abstention.
    EXPECT_EQ(h.resolutions().back().votes.valueOr(0, 9), 0);
    EXPECT_EQ(h.resolutions().back().state, "passed");
  }
  {
    // Friendly relations would have made member 2 vote yes on anyone else.
    Hall h;
    // Nine members vote against country 2, enough to pass, which makes its own no as a permanent
    // member decisive.
    for (int m : range(5, 13)) h.sim.state.setRelation(m, 2, -50);
    Resolution& r = h.motion(ResolutionType::sanctions, 2, kProposer);
    h.council()._vote(r);
    EXPECT_EQ(h.resolutions().back().votes.valueOr(2, 0), -1);
    EXPECT_EQ(h.resolutions().back().state, "vetoed");
    EXPECT_EQ(h.resolutions().back().vetoedBy, 2);
  }
  {
    // On a permit the target's own vote is the nuclear programme's: for itself.
    Hall h;
    Resolution& r = h.motion(ResolutionType::nuclearPermit, 2, 2);
    h.council()._vote(r);
    // The fallback is 0, so the 1 has to come from a recorded vote.
    EXPECT_EQ(h.resolutions().back().votes.valueOr(2, 0), 1);
  }
}

TEST(CouncilCount, ADebtComplaintNeedsSixTenthsOfTheMembersOutsideIt) {
  struct Case {
    const char* name;
    std::vector<int> yes;
    std::vector<int> no;
    const char* state;
    std::optional<std::int64_t> vetoedBy;
  };
  // Target 0 (permanent) and proposer 5: thirteen eligible, ceil(7.8) = 8.
  const Case cases[] = {
      {"eight yes pass over the permanent debtor's own no",
       {1, 2, 3, 4, 6, 7, 8, 9},
       {},
       "passed",
       std::nullopt},
      {"seven yes fail", {1, 2, 3, 4, 6, 7, 8}, {}, "failed", std::nullopt},
      {"another permanent member still vetoes", {2, 3, 4, 6, 7, 8, 9, 10}, {1}, "vetoed", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hall h;
    // Puts everyone on abstention first, so that the members a case does not name add neither a
    // yes nor a no.
    for (int m = 1; m < 15; ++m) h.debtVote(m, 0, 5, 0);
    for (int m : c.yes) h.debtVote(m, 0, 5, 1);
    for (int m : c.no) h.debtVote(m, 0, 5, -1);
    Resolution& r = h.motion(ResolutionType::debtRecovery, 0, 5);
    const std::int64_t id = r.id;
    h.council()._vote(r);
    const Resolution& decided = *h.council()._byId(id);
    EXPECT_EQ(decided.state, c.state);
    EXPECT_EQ(decided.vetoedBy, c.vetoedBy);
    // The debtor has no entry at all, so its permanent seat gives it no veto over its own debt.
    // The creditor is left out in the same way, which leaves 13 of 15.
    EXPECT_FALSE(decided.votes.contains(0));
    EXPECT_FALSE(decided.votes.contains(5));
    EXPECT_EQ(decided.votes.size(), 13u);
  }

  // Creditor and debtor are the only members: nobody votes and it passes.
  Hall h;
  // With both members left out nobody is eligible; six tenths of zero is zero, so no yes vote is
  // needed.
  h.sim.state.council.permanent = {0};
  h.sim.state.council.elected.clear();
  h.sim.state.council.elected.insertOrAssign(5, 900);
  Resolution& r = h.motion(ResolutionType::debtRecovery, 0, 5);
  const std::int64_t id = r.id;
  h.council()._vote(r);
  EXPECT_EQ(h.council()._byId(id)->state, "passed");
  EXPECT_TRUE(h.council()._byId(id)->votes.empty());
  EXPECT_EQ(h.council()._byId(id)->until, 830);
}

TEST(CouncilCount, ComputerMembersWeighRelationsAlliesWarsAndTheKindOfMotion) {
  struct Case {
    const char* name;
    ResolutionType type;
    double toTarget;
    double toProposer = 0;
    bool allied = false;
    std::optional<bool> war;  // the named war: none, unjustified (true) or justified (false)
    bool targetDefends = false;
    const char* remedy = nullptr;
    // The one plain field after several with defaults, so each case has to name the vote it
    // expects. Designated initialisers must also follow the order of declaration.
    int vote;
  };
  // Neighbouring cases differ in one factor to show its weight. A relation of 30 gives a no, which
  // a proposer relation of 60 lifts to an abstention. For debts, 100 abstains, and asking for land
  // as well turns that into a no.
  const Case cases[] = {
      {.name = "a little dislike is a yes", .type = ResolutionType::sanctions, .toTarget = -3, .vote = 1},
      {.name = "indifference abstains", .type = ResolutionType::sanctions, .toTarget = 2, .vote = 0},
      {.name = "friends are spared", .type = ResolutionType::sanctions, .toTarget = 30, .vote = -1},
      {.name = "the proposer's friends follow it",
       .type = ResolutionType::sanctions,
       .toTarget = 30,
       .toProposer = 60,
       .vote = 0},
      {.name = "a humanitarian motion draws support",
       .type = ResolutionType::humanitarian,
       .toTarget = 10,
       .vote = 1},
      {.name = "so does a ceasefire", .type = ResolutionType::ceasefire, .toTarget = 10, .vote = 1},
      {.name = "an unjustified attacker is condemned",
       .type = ResolutionType::condemnation,
       .toTarget = 30,
       .war = true,
       .vote = 1},
      {.name = "a justified war is not",
       .type = ResolutionType::condemnation,
       .toTarget = 30,
       .war = false,
       .vote = -1},
      {.name = "nor a defender",
       .type = ResolutionType::condemnation,
       .toTarget = 30,
       .war = true,
       .targetDefends = true,
       .vote = -1},
      {.name = "allies are protected",
       .type = ResolutionType::sanctions,
       .toTarget = -30,
       .allied = true,
       .vote = -1},
      {.name = "a debt is owed whatever the debtor",
       .type = ResolutionType::debtRecovery,
       .toTarget = 0,
       .vote = 1},
      {.name = "a friendly debtor draws an abstention",
       .type = ResolutionType::debtRecovery,
       .toTarget = 100,
       .vote = 0},
      {.name = "taking land weighs against",
       .type = ResolutionType::debtRecovery,
       .toTarget = 50,
       .remedy = "land",
       .vote = 0},
      {.name = "a friend who would lose land is defended",
       .type = ResolutionType::debtRecovery,
       .toTarget = 100,
       .remedy = "land",
       .vote = -1},
      {.name = "an allied debtor is defended",
       .type = ResolutionType::debtRecovery,
       .toTarget = 0,
       .allied = true,
       .vote = -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hall h;
    h.sim.state.setRelation(0, kTarget, c.toTarget);
    h.sim.state.setRelation(0, kProposer, c.toProposer);
    if (c.allied) h.pact(0, kTarget);
    Resolution& r = h.motion(c.type, kTarget, kProposer);
    if (c.remedy) r.remedy = c.remedy;
    if (c.war) {
      // The other side is member 14, so the voter, member 0, has no part in the war and only the
      // target's role counts.
      War w;
      w.id = 77;
      w.attackers = {c.targetDefends ? 14 : kTarget};
      w.defenders = {c.targetDefends ? kTarget : 14};
      // Inverted on purpose of the table: its true means an unjustified war, while the War field
      // holds the opposite.
      w.justified = !*c.war;
      h.sim.state.wars.push_back(w);
      // Ties the motion to the war by id; this is what lets the war weigh in the vote.
      r.warId = 77;
    }
    EXPECT_EQ(h.council().aiVote(0, r), c.vote);
  }
  Hall h;
  const Resolution& own = h.motion(ResolutionType::humanitarian, 0, kProposer);
  // A target votes no even on a humanitarian motion, a kind that otherwise draws support.
  EXPECT_EQ(h.council().aiVote(0, own), -1);
  Resolution& lost = h.motion(ResolutionType::condemnation, kTarget, kProposer);
  lost.warId = 404;  // a war that no longer exists adds nothing
  // The same relation gave a yes with an unjustified war, so the no here shows that the unknown id
  // brings no weight.
  h.sim.state.setRelation(0, kTarget, 30);
  EXPECT_EQ(h.council().aiVote(0, lost), -1);
}

TEST(CouncilCount, ComputerMembersOnANuclearPermit) {
  struct Case {
    const char* name;
    double relation;
    double reputation;
    bool atWar = false;
    bool allied = false;
    int vote;
  };
  // Relations and reputation work together: at relation 0 a reputation of 50 abstains and 40
  // refuses. A war holds even a relation of 50 to an abstention, while a pact outweighs a relation
  // of -10.
  const Case cases[] = {
      {.name = "trusted", .relation = 20, .reputation = 50, .vote = 1},
      {.name = "unknown", .relation = 0, .reputation = 50, .vote = 0},
      {.name = "a poor name", .relation = 0, .reputation = 40, .vote = -1},
      {.name = "at war", .relation = 50, .reputation = 50, .atWar = true, .vote = 0},
      {.name = "an ally", .relation = -10, .reputation = 50, .allied = true, .vote = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hall h;
    h.sim.state.setRelation(0, kTarget, c.relation);
    h.country(kTarget).reputation = c.reputation;
    if (c.atWar) {
      War w;
      w.id = 5;
      // The target fights the proposer, not the voter, so being at war with anyone is what counts
      // against it here.
      w.attackers = {kProposer};
      w.defenders = {kTarget};
      h.sim.state.wars.push_back(w);
    }
    if (c.allied) h.pact(0, kTarget);
    EXPECT_EQ(h.sim.nuclear().aiPermitVote(0, kTarget), c.vote);
  }
  Hall h;
  // The applicant supports its own permit, the opposite of how a target votes on other motions.
  EXPECT_EQ(h.sim.nuclear().aiPermitVote(kTarget, kTarget), 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

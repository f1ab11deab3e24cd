// How the council decides: the rule verdict of online rounds for every type it
// judges, the players' vote on a lift, the permanent members' approval, what
// each passed resolution does and how each is described.
#include <gtest/gtest.h>

#include <functional>

#include "council/council_test_util.h"

namespace dravik {
// Follows a resolution from motion to effect. Rule verdicts come straight from `propose` online,
// lifts are decided by the human players and other motions by the permanent members; enactment,
// announcement and wording are then tested by calling `_enact`, `impose`, `_announce` and
// `describe` directly. Almost every case acts on the same target, Kestria, in a new CouncilWorld,
// so nothing carries over from one case to the next. The world starts on day 100, which the
// expected end dates build on.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
using test::CouncilWorld;

using Prepare = std::function<void(CouncilWorld&)>;

constexpr int kTarget = fc::kestria;

// The breach is recorded as already punished, yet it still counts in the verdicts below. A test
// that needs an open one changes the state afterwards.
void violationAt(CouncilWorld& w, std::int64_t day) {
  CouncilViolation v;
  v.id = w.sim.state.newId();
  v.day = day;
  v.violator = kTarget;
  v.partner = fc::sundar;
  v.state = "punished";
  w.sim.state.council.violations.push_back(v);
}

// Arvand and Baltora, both human, attack Kestria; Sundar and Mirel look on.
Prepare attackedByTwoPlayers(double relation) {
  // Captures the relation by value, because the returned function runs long after this call has
  // ended.
  return [=](CouncilWorld& w) {
    // The third argument marks the war as justified. Baltora is added by hand as a second
    // attacker, since the permit depends on how many humans attack.
    w.war(fc::arvand, kTarget, true).attackers.push_back(fc::baltora);
    w.sim.state.setRelation(kTarget, fc::sundar, relation);
    w.sim.state.setRelation(kTarget, fc::mirel, relation);
  };
}

TEST(CouncilVerdict, EachTypeOnTheTargetsRecord) {
  // Taken from a fresh fixture because the expected texts are built before any CouncilWorld
  // exists.
  const std::string n = fixtureState().nameOf(kTarget);
  const std::string clean = "لا مبرر: " + n + " لم تعتدِ ولم تخالف قرارات المجلس";
  // Makes a setup function for a given reputation, with the number copied into it.
  const auto reputation = [](double r) {
    return [r](CouncilWorld& w) { w.country(kTarget).reputation = r; };
  };
  // A war without the justified flag, which is what makes its starter an aggressor.
  const auto aggressor = [](CouncilWorld& w) { w.war(kTarget, fc::sundar); };
  // `reason` is the verdict word for word. `until` is compared only in passing cases, because a
  // failed motion has no end date.
  struct Case {
    const char* name;
    ResolutionType type;
    Prepare setup;
    bool passes;
    std::string reason;
    std::int64_t until = 0;  // when it passes: the last day in force
    bool fixedTerm = false;
  };
  // Seen from day 100, sanctions and embargoes last one real day (244), most other decisions 730
  // days (830), and sanctions for an unpermitted programme keep their full 2160 days. A fine ends
  // on 99, as it is spent at once.
  const Case cases[] = {
      {"sanctions on an aggressor", ResolutionType::sanctions, aggressor, true, "تشن حرباً بلا مبرر مشروع",
       244},
      {"sanctions on a two-war aggressor of bad repute", ResolutionType::sanctions,
       [](CouncilWorld& w) {
         // Three wars started by the target, but the verdict speaks of two, because the third is
         // justified and does not count.
         w.war(kTarget, fc::sundar);
         w.war(kTarget, fc::mirel);
         w.war(kTarget, fc::arvand, true);
         w.country(kTarget).reputation = 19;
       },
       true, "تشن 2 حروب بلا مبرر مشروع، سمعة دولية سيئة جداً", 244},
      {"sanctions on a justified attacker of reputation 20", ResolutionType::sanctions,
       [](CouncilWorld& w) {
         // Both halves sit just on the harmless side: the war is justified, and a reputation of 20
         // is not yet bad, while 19 is.
         w.war(kTarget, fc::sundar, true);
         w.country(kTarget).reputation = 20;
       },
       false, clean},
      {"sanctions on an aggressor whose war has ended", ResolutionType::sanctions,
       [](CouncilWorld& w) { w.war(kTarget, fc::sundar).active = false; }, false, clean},
      {"sanctions on an unpermitted programme are held their full term", ResolutionType::sanctions,
       [](CouncilWorld& w) { w.country(kTarget).nuclearIllegal = true; }, true, "برنامج نووي دون إذن المجلس",
       100 + 2160, true},
      {"an arms embargo for a breach one real day back", ResolutionType::armsEmbargo,
       [](CouncilWorld& w) { violationAt(w, 100 - 144); }, true, "خالفت عقوبات المجلس (1)", 244},
      {"an arms embargo for a breach a day older", ResolutionType::armsEmbargo,
       [](CouncilWorld& w) { violationAt(w, 100 - 145); }, false, clean},
      {"a condemnation of an unpermitted programme", ResolutionType::condemnation,
       [](CouncilWorld& w) { w.country(kTarget).nuclearIllegal = true; }, true, "برنامج نووي دون إذن المجلس",
       830},
      {"a condemnation of a clean record", ResolutionType::condemnation, nullptr, false, clean},
      {"a fine for bad repute alone", ResolutionType::fine, reputation(19), false,
       "الأسباب لا تكفي لغرامة: سمعة دولية سيئة جداً"},
      {"a fine for bad repute and two breaches", ResolutionType::fine,
       [](CouncilWorld& w) {
         // Bad repute alone is too little for a fine, as the case before shows; together with
         // breaches it is enough. The reasons are listed with the breaches first.
         w.country(kTarget).reputation = 19;
         violationAt(w, 90);
         violationAt(w, 100);
       },
       true, "خالفت عقوبات المجلس (2)، سمعة دولية سيئة جداً", 99},
      {"a fine of a clean record", ResolutionType::fine, nullptr, false, clean},
      {"corridors at stability 40 and approval 35", ResolutionType::humanitarian,
       [](CouncilWorld& w) {
         // Exactly 40 and 35 do not make a crisis. The next two cases go a tenth below one limit
         // at a time, and either is enough.
         w.country(kTarget).stability = 40;
         w.country(kTarget).approval = 35;
       },
       false, "لا أزمة إنسانية في " + n},
      {"corridors at approval 34.9", ResolutionType::humanitarian,
       [](CouncilWorld& w) { w.country(kTarget).approval = 34.9; }, true, "شعب " + n + " يحتاج العون", 830},
      {"corridors at stability 39.9", ResolutionType::humanitarian,
       [](CouncilWorld& w) { w.country(kTarget).stability = 39.9; }, true, "شعب " + n + " يحتاج العون", 830},
      {"corridors in a war under ceasefire", ResolutionType::humanitarian,
       [](CouncilWorld& w) { w.war(fc::sundar, kTarget).ceasefireUntil = 200; }, true,
       "شعب " + n + " يحتاج العون", 830},
      {"a permit against two human attackers", ResolutionType::nuclearPermit, attackedByTwoPlayers(-20), true,
       "مُنح: " + n + " تتعرض لهجوم 2 لاعبين وتحتاج الردع", 830},
      {"a permit with relations of -20.1", ResolutionType::nuclearPermit, attackedByTwoPlayers(-20.1), false,
       "رُفض: علاقات " + n + " بالعالم سيئة"},
      {"a permit against one human attacker", ResolutionType::nuclearPermit,
       [](CouncilWorld& w) {
         // The first call builds the setup function and the second runs it on this world.
         attackedByTwoPlayers(0)(w);
         // Baltora still attacks but is no longer human, which leaves one human attacker and no
         // ground for a permit.
         w.sim.state.humans = {fc::arvand, kTarget, fc::sundar};
       },
       false, "رُفض: لا خطر على " + n + " يبرر السلاح النووي"},
      {"a permit for an aggressor", ResolutionType::nuclearPermit,
       [](CouncilWorld& w) {
         attackedByTwoPlayers(0)(w);
         // The danger is the same as in the granted case, so the refusal comes from the target's
         // own unjustified war.
         w.war(kTarget, fc::sundar);
       },
       false, "رُفض: " + n + " تشن حروباً عدوانية"},
      {"a permit after an unpermitted programme", ResolutionType::nuclearPermit,
       [](CouncilWorld& w) {
         attackedByTwoPlayers(0)(w);
         w.country(kTarget).nuclearIllegal = true;
       },
       false, "رُفض: سبق أن خالفت المجلس ببرنامج نووي"},
      {"a debt recovery", ResolutionType::debtRecovery, nullptr, true, "الدين مستحق ولم يُسدَّد", 830},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(true);
    // Cases without a setup carry nullptr, which makes an empty std::function; calling it would
    // throw.
    if (c.setup) c.setup(w);
    // Online, `propose` also delivers the verdict, so no daily step is needed. It returns nothing
    // when the motion is accepted for judgement, even if the verdict is then a refusal. The amount
    // matters for the fine alone.
    ASSERT_EQ(
        w.council().propose(
            fc::sundar, c.type, kTarget,
            {.amount = c.type == ResolutionType::fine ? 50000.0 : 0, .free = true, .measures = {"arms"}}),
        std::nullopt);
    const Resolution& r = w.resolutions().back();
    EXPECT_EQ(r.state, c.passes ? "passed" : "failed");
    EXPECT_EQ(r.verdict.value_or("<none>"), c.reason);
    // The news line is put together from the word for the outcome, the description of the
    // resolution and the same reason as in the verdict.
    EXPECT_EQ(w.lastNews(), "مجلس الأمن: " + std::string(c.passes ? "إقرار" : "رفض") + " \"" +
                                w.council().describe(r) + "\" — " + c.reason);
    EXPECT_EQ(r.until, c.passes ? std::optional(c.until) : std::nullopt);
    EXPECT_EQ(r.fixedTerm, c.fixedTerm);
  }
}

TEST(CouncilLiftVote, AStrictMajorityOfTheLivingHumansBesidesTheTarget) {
  using Vote = std::pair<int, int>;
  // Votes are listed without the proposer's, which is cast as a yes when the lift is proposed.
  struct Case {
    const char* name;
    std::vector<int> humans;  // Kestria, the target of the lifted sanctions, never votes
    std::vector<Vote> votes;  // after the proposer's own yes
    bool closing;
    std::string state;
  };
  // The target counts among the humans but not among the voters, so these lists give four and
  // three voters. A majority is then three or two yes votes.
  const std::vector<int> five = {fc::arvand, fc::baltora, kTarget, fc::sundar, fc::mirel};
  const std::vector<int> four = {fc::arvand, fc::baltora, kTarget, fc::sundar};
  // Before closing, a lift is settled only once one side has more than half of all voters. At
  // closing only the votes cast are compared: two against one passes although three of four would
  // have been needed earlier, and a tie keeps the sanctions.
  const Case cases[] = {
      {"two yes of four wait", five, {{fc::baltora, 1}}, false, "pending"},
      {"the third yes of four passes at once", five, {{fc::baltora, 1}, {fc::sundar, 1}}, false, "passed"},
      {"the third no of four fails at once",
       five,
       {{fc::baltora, -1}, {fc::sundar, -1}, {fc::mirel, -1}},
       false,
       "failed"},
      {"two against two stay open",
       five,
       {{fc::baltora, 1}, {fc::sundar, -1}, {fc::mirel, -1}},
       false,
       "pending"},
      {"two against two at closing keep the sanctions",
       five,
       {{fc::baltora, 1}, {fc::sundar, -1}, {fc::mirel, -1}},
       true,
       "failed"},
      {"two yes and one no at closing pass", five, {{fc::baltora, 1}, {fc::sundar, -1}}, true, "passed"},
      {"one yes and one no at closing fail", five, {{fc::sundar, -1}}, true, "failed"},
      {"the target's yes does not count", five, {{kTarget, 1}, {fc::baltora, 1}}, false, "pending"},
      {"a changed vote counts once",
       five,
       {{fc::baltora, -1}, {fc::baltora, 1}, {fc::sundar, 1}},
       false,
       "passed"},
      {"two yes of three pass", four, {{fc::baltora, 1}}, false, "passed"},
      {"a fallen voter is no voter", five, {{fc::baltora, 1}, {-2, 0}}, false, "passed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(true);
    GameState& s = w.sim.state;
    s.humans = c.humans;
    const std::int64_t lifted = w.add(ResolutionType::sanctions, kTarget, "passed", 300, {"trade"}).id;
    // The lift names no target itself (-1); the sanctions given in `ref` tell whose case it is and
    // who may not vote.
    ASSERT_EQ(w.council().propose(fc::arvand, ResolutionType::lift, -1, {.ref = lifted}), std::nullopt);
    const std::int64_t lift = w.resolutions().back().id;
    for (const Vote& v : c.votes) {
      // Here -2 is no country but a marker in the vote list for "Mirel falls now".
      if (v.first == -2) {
        // Mirel falls: three voters are left and two yes are already a majority.
        w.country(fc::mirel).alive = false;
        // No vote is cast at this point, so the count has to be started by hand to take in the
        // smaller number of voters.
        w.council()._settleLift(*w.council()._byId(lift));
        continue;
      }
      w.council().vote(v.first, *w.council()._byId(lift), v.second);
    }
    // The flag stands for the end of the voting time, when the lift must be decided one way or the
    // other.
    if (c.closing) w.council()._settleLift(*w.council()._byId(lift), true);
    const Resolution& r = *w.council()._byId(lift);
    EXPECT_EQ(r.state, c.state);
    // Only a passed lift changes the sanctions; pending or failed, they remain in force.
    EXPECT_EQ(w.council()._byId(lifted)->state, c.state == "passed" ? "lifted" : "passed");
    if (c.state == "pending") continue;
    int yes = 0, no = 0;
    // Counts again through `liftVoters`, so a yes from the target or from a fallen country is left
    // out of the expected numbers. Voters who have not voted count as 0 and add to neither side.
    for (int voter : w.council().liftVoters(r)) {
      yes += r.votes.valueOr(voter, 0) > 0;
      no += r.votes.valueOr(voter, 0) < 0;
    }
    EXPECT_EQ(r.verdict, "صوّت " + std::to_string(yes) + " بنعم و" + std::to_string(no) + " بلا");
    EXPECT_TRUE(w.lastNews().ends_with(" (نعم " + std::to_string(yes) + "، لا " + std::to_string(no) + ")"));
    if (c.state == "passed") {
      EXPECT_EQ(r.until, s.day - 1);  // a lift is spent once enacted
    }
  }
}

TEST(CouncilLiftVote, OpensWithNewsAndACallToEveryOtherVoter) {
  CouncilWorld w(true);
  const std::int64_t lifted = w.add(ResolutionType::sanctions, kTarget, "passed", 300, {"trade"}).id;
  ASSERT_EQ(w.council().propose(fc::arvand, ResolutionType::lift, -1, {.ref = lifted}), std::nullopt);
  // The description names the sanctions and quotes their full text, so voters can see what a yes
  // would end.
  const std::string text = w.council().describe(w.resolutions().back());
  EXPECT_EQ(text, "إلغاء العقوبات عن " + w.sim.state.nameOf(kTarget) + " الآن: «عقوبات دولية على " +
                      w.sim.state.nameOf(kTarget) + ": حظر تجاري» تنتهي");
  EXPECT_EQ(w.lastNews(), "تصويت اللاعبين في مجلس الأمن: \"" + text + "\"");
  const std::string call = "تصويت اللاعبين في مجلس الأمن: " + text + ". صوّت خلال يوم حقيقي";
  // The proposer has already voted and the target has no vote, so these three are the ones left to
  // call.
  for (int c : {fc::baltora, fc::sundar, fc::mirel})
    EXPECT_EQ(w.noticesTo(c), std::vector<std::string>{call});
  EXPECT_TRUE(w.noticesTo(fc::arvand).empty());
  EXPECT_TRUE(w.noticesTo(kTarget).empty());
}

TEST(CouncilLiftVote, ALiftForADefaulterPassesButLeavesTheSanctions) {
  CouncilWorld w(true);
  const std::int64_t lifted = w.add(ResolutionType::sanctions, kTarget, "passed", 300, {"trade"}).id;
  ASSERT_EQ(w.council().propose(fc::arvand, ResolutionType::lift, -1, {.ref = lifted}), std::nullopt);
  const std::int64_t lift = w.resolutions().back().id;
  // The arrears begin after the motion was accepted, so it is the enactment, not `propose`, that
  // has to notice them.
  w.country(kTarget).loans.push_back(Loan{.id = 1, .overdue = 1});
  w.council().vote(fc::baltora, *w.council()._byId(lift), 1);
  // With the proposer's own vote this is the third yes of four voters, which passes the lift at
  // once.
  w.council().vote(fc::sundar, *w.council()._byId(lift), 1);
  EXPECT_EQ(w.council()._byId(lift)->state, "passed");
  // The vote stands, but it has no effect while the target is behind on its loan, and the proposer
  // is told why.
  EXPECT_EQ(w.council()._byId(lifted)->state, "passed");
  EXPECT_EQ(w.noticesTo(fc::arvand).front(),
            "لا يستطيع مجلس الأمن رفع العقوبات عن دولة متخلفة عن سداد أقساط البنك الدولي: تُرفع حين تسدد");
}

TEST(CouncilApproval, OnlineThePermanentMembersDecideByVote) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> votes;
    std::string state;
    std::optional<std::int64_t> vetoedBy;
  };
  // Every permanent member other than the target must approve, here two. The veto case sends one
  // more no after Baltora's, and `vetoedBy` must still name Baltora.
  const Case cases[] = {
      {"one approval of two", {{fc::arvand, 1}}, "pending", std::nullopt},
      {"both approve", {{fc::arvand, 1}, {fc::baltora, 1}}, "passed", std::nullopt},
      {"a no vetoes at once", {{fc::arvand, 1}, {fc::baltora, -1}, {fc::arvand, -1}}, "vetoed", fc::baltora},
      {"an abstention waits", {{fc::arvand, 1}, {fc::baltora, 0}}, "pending", std::nullopt},
      {"a non-member's vote is ignored", {{fc::sundar, -1}, {fc::arvand, 1}}, "pending", std::nullopt},
      {"the target has no say", {{kTarget, -1}, {fc::arvand, 1}, {fc::baltora, 1}}, "passed", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(true);
    // The target is given a permanent seat on purpose, to show that it can neither block nor
    // approve a motion about itself.
    w.sim.state.council.permanent = {fc::arvand, fc::baltora, kTarget};
    const std::int64_t id = w.add(ResolutionType::condemnation, kTarget, "pending", std::nullopt).id;
    // The resolution is looked up anew for each vote, so no reference is held across a vote that
    // may settle it.
    for (const auto& [country, v] : c.votes) w.council().vote(country, *w.council()._byId(id), v);
    const Resolution& r = *w.council()._byId(id);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.vetoedBy, c.vetoedBy);
    if (c.state == "passed") {
      EXPECT_EQ(r.until, 100 + 730);
    }
  }
  // Offline a member's vote waits for the count after seven days.
  CouncilWorld offline;
  const std::int64_t id = offline.add(ResolutionType::condemnation, kTarget, "pending", std::nullopt).id;
  offline.council().vote(fc::arvand, *offline.council()._byId(id), 1);
  offline.council().vote(fc::baltora, *offline.council()._byId(id), 1);
  offline.council().vote(fc::sundar, *offline.council()._byId(id), 1);
  EXPECT_EQ(offline.council()._byId(id)->state, "pending");
  // Three votes were sent but two recorded: Sundar has no seat offline, so its vote is dropped.
  EXPECT_EQ(offline.council()._byId(id)->votes.size(), 2u);
}

TEST(CouncilEnact, WhatEachPassedResolutionDoes) {
  struct Case {
    const char* name;
    bool online;
    ResolutionType type;
    Prepare setup;
    std::function<void(CouncilWorld&, const Resolution&)> expect;
  };
  // Builds a check that the world's first war is frozen to the given day.
  const auto frozenTo = [](std::int64_t day) {
    return [day](CouncilWorld& w, const Resolution&) {
      EXPECT_EQ(w.sim.state.wars.front().ceasefireUntil, day);
    };
  };
  const auto atWar = [](CouncilWorld& w) { w.war(fc::sundar, kTarget); };
  // Online, one real hour is six game days, so a ceasefire of two hours ends on 112, peacekeeping
  // of four on 124 and a truce of three on 118. Offline the same ceasefire and peacekeeping last
  // 90 and 180 days. A war that has ended is not frozen at all and keeps -1.
  const Case cases[] = {
      {"a ceasefire offline", false, ResolutionType::ceasefire, atWar, frozenTo(190)},
      {"a ceasefire online: two real hours", true, ResolutionType::ceasefire, atWar,
       [](CouncilWorld& w, const Resolution&) {
         const War& war = w.sim.state.wars.front();
         EXPECT_EQ(war.ceasefireUntil, 112);
         // The end date is also stored under the war's id, which marks the ceasefire as the
         // council's.
         EXPECT_EQ(w.sim.state.stat("cf_" + std::to_string(war.id)), 112);
       }},
      {"peacekeeping offline", false, ResolutionType::peacekeeping, atWar, frozenTo(280)},
      {"peacekeeping online: four real hours", true, ResolutionType::peacekeeping, atWar, frozenTo(124)},
      {"a ceasefire for an ended war", false, ResolutionType::ceasefire,
       [](CouncilWorld& w) { w.war(fc::sundar, kTarget).active = false; }, frozenTo(-1)},
      {"sanctions", false, ResolutionType::sanctions, nullptr,
       [](CouncilWorld& w, const Resolution&) { EXPECT_EQ(w.country(kTarget).reputation, 52); }},
      {"an arms embargo", false, ResolutionType::armsEmbargo, nullptr,
       [](CouncilWorld& w, const Resolution&) { EXPECT_EQ(w.country(kTarget).reputation, 56); }},
      {"a condemnation stops at 0", false, ResolutionType::condemnation,
       [](CouncilWorld& w) {
         // Both values start low enough that the penalty would take them below zero, so the result
         // shows the lower limit.
         w.country(kTarget).reputation = 7;
         w.country(kTarget).legitimacy = 3;
       },
       [](CouncilWorld& w, const Resolution&) {
         EXPECT_EQ(w.country(kTarget).reputation, 0);
         EXPECT_EQ(w.country(kTarget).legitimacy, 0);
       }},
      {"corridors stop at 100", false, ResolutionType::humanitarian,
       [](CouncilWorld& w) { w.country(kTarget).approval = 98.5; },
       [](CouncilWorld& w, const Resolution&) { EXPECT_EQ(w.country(kTarget).approval, 100); }},
      {"a world truce", true, ResolutionType::truce,
       [](CouncilWorld& w) {
         // A ceasefire that already outlasts the truce must not be cut back to 118.
         w.war(fc::sundar, kTarget).ceasefireUntil = 400;
         w.war(fc::arvand, fc::baltora);
       },
       [](CouncilWorld& w, const Resolution& r) {
         EXPECT_EQ(w.sim.state.council.trucesUsed, 1);
         EXPECT_EQ(w.sim.state.council.truceUntil, 118);
         EXPECT_EQ(r.until, 118);
         EXPECT_EQ(w.sim.state.wars[0].ceasefireUntil, 400);
         EXPECT_EQ(w.sim.state.wars[1].ceasefireUntil, 118);
         EXPECT_TRUE(w.council().truceActive());
       }},
      {"a fine is spent at once", false, ResolutionType::fine,
       [](CouncilWorld& w) { w.country(kTarget).treasury = 60000; },
       [](CouncilWorld& w, const Resolution& r) {
         // 60,000 less the 50,000 set for every case below. The end date of yesterday shows that a
         // fine leaves nothing in force.
         EXPECT_EQ(w.country(kTarget).treasury, 10000);
         EXPECT_EQ(r.until, 99);
       }},
      {"a lift of a world truce unfreezes the wars it froze", true, ResolutionType::lift,
       [](CouncilWorld& w) {
         // The first war ends on the truce's own last day and is released, while the second, with
         // a later date, is left alone.
         w.sim.state.council.truceUntil = 118;
         w.war(fc::sundar, kTarget).ceasefireUntil = 118;
         w.war(fc::arvand, fc::baltora).ceasefireUntil = 150;
         // The loop below points every resolution's `ref` at 800, so this id makes the truce the
         // one being lifted.
         w.add(ResolutionType::truce, -1, "passed", 118).id = 800;
       },
       [](CouncilWorld& w, const Resolution& r) {
         EXPECT_EQ(w.council()._byId(800)->state, "lifted");
         EXPECT_EQ(w.sim.state.council.truceUntil, -1);
         EXPECT_EQ(w.sim.state.wars[0].ceasefireUntil, 99);
         EXPECT_EQ(w.sim.state.wars[1].ceasefireUntil, 150);
         EXPECT_EQ(r.until, 99);
       }},
      {"a lift of fixed-term sanctions leaves them", false, ResolutionType::lift,
       [](CouncilWorld& w) {
         Resolution& held = w.add(ResolutionType::sanctions, fc::sundar, "passed", 300);
         held.id = 800;
         // Fixed-term sanctions outlast a lift, so the resolution must still read "passed"
         // afterwards.
         held.fixedTerm = true;
       },
       [](CouncilWorld& w, const Resolution&) { EXPECT_EQ(w.council()._byId(800)->state, "passed"); }},
      {"the breach it answers is punished", false, ResolutionType::armsEmbargo,
       [](CouncilWorld& w) {
         violationAt(w, 90);
         // The helper records breaches as punished, so it is reopened here for the enactment to
         // have something to close.
         w.sim.state.council.violations.back().state = "open";
       },
       [](CouncilWorld& w, const Resolution&) {
         EXPECT_EQ(w.sim.state.council.violations.back().state, "punished");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(c.online);
    if (c.setup) c.setup(w);
    // The proposer needs a season record before the enactment, so that the passed resolution can
    // be counted in it.
    w.sim.state.seasonRecords.insertOrAssign(fc::arvand, SeasonRecord{});
    const bool targetless = c.type == ResolutionType::truce || c.type == ResolutionType::lift;
    // Filed as passed already, because `_enact` is called directly and no vote takes place.
    Resolution& r = w.add(c.type, targetless ? -1 : kTarget, "passed", 830);
    r.proposer = fc::arvand;
    // Taken from the first war the setup made; without a war the resolution stays unattached.
    r.warId = w.sim.state.wars.empty() ? std::nullopt : std::optional(w.sim.state.wars.front().id);
    r.amount = 50000;
    r.ref = 800;
    if (!w.sim.state.council.violations.empty()) r.violation = w.sim.state.council.violations.back().id;
    const Resolution& enacted = w.council()._enact(r);
    // The checks use what `_enact` returned, since the call itself may rewrite the end date, as it
    // does for a truce or a fine.
    c.expect(w, enacted);
    // Credit is given in every case, even where the decision had no effect, such as a ceasefire
    // for an ended war.
    EXPECT_EQ(w.country(fc::arvand).prestige, 3);
    EXPECT_EQ(w.sim.state.seasonRecords.get(fc::arvand)->resolutionsPassed, 1);
  }
}

TEST(CouncilEnact, ImposedDecisionsEarnNoCredit) {
  CouncilWorld w(true);
  w.sim.state.seasonRecords.insertOrAssign(kTarget, SeasonRecord{});
  // An imposed decision names the target as its own proposer, so the usual reward for proposing
  // would go to the punished country if it were not withheld.
  const Resolution& r = w.council().impose(kTarget, ResolutionType::sanctions, {"trade"});
  EXPECT_EQ(r.state, "passed");
  EXPECT_EQ(r.proposer, kTarget);
  EXPECT_EQ(r.until, 100 + 144);  // online, at most one real day
  EXPECT_EQ(w.country(kTarget).reputation, 52);
  EXPECT_EQ(w.country(kTarget).prestige, 0);
  EXPECT_EQ(w.sim.state.seasonRecords.get(kTarget)->resolutionsPassed, 0);
  // 9000 days from day 100, with the last argument fixing the term, which exempts it from the cap
  // of one real day.
  EXPECT_EQ(w.council().impose(kTarget, ResolutionType::sanctions, {"arms"}, 9000, true).until, 9100);
  CouncilWorld offline;
  // Offline the cap does not apply, and without a length given the embargo runs 3650 days.
  EXPECT_EQ(offline.council().impose(kTarget, ResolutionType::armsEmbargo).until, 100 + 3650);
}

TEST(CouncilAnnounce, WhoIsToldOfADecision) {
  const std::string n = fixtureState().nameOf(kTarget);
  const std::string text = "إدانة رسمية بشأن " + n;
  {
    CouncilWorld w(true);
    Resolution& r = w.add(ResolutionType::condemnation, kTarget);
    r.proposer = fc::arvand;
    w.council()._announce(r);
    EXPECT_EQ(w.lastNews(), "مجلس الأمن: إقرار \"" + text + "\"");
    EXPECT_EQ(w.sim.state.news.front().importance, 3);
    // Online, all humans hear of a decision in force, the proposer included. The target gets one
    // notice with its own wording and not the general one as well.
    for (int c : {fc::arvand, fc::baltora, fc::sundar, fc::mirel})
      EXPECT_EQ(w.noticesTo(c), std::vector<std::string>{"قرار نافذ فوراً من مجلس الأمن: " + text});
    EXPECT_EQ(w.noticesTo(kTarget), std::vector<std::string>{"قرار مجلس الأمن بشأننا: إقرار " + text});
  }
  {
    CouncilWorld w;
    // Offline there is a single player, here also the proposer, who learns what became of the
    // motion.
    w.sim.state.player = fc::arvand;
    Resolution& r = w.add(ResolutionType::condemnation, kTarget, "vetoed", std::nullopt);
    r.proposer = fc::arvand;
    r.vetoedBy = fc::baltora;
    // The suffix with the vote count is added to the news line but not to the notice.
    w.council()._announce(r, " (3 من 15)");
    const std::string word = "نقض (" + w.sim.state.nameOf(fc::baltora) + ") لـ";
    EXPECT_EQ(w.lastNews(), "مجلس الأمن: " + word + " \"" + text + "\" (3 من 15)");
    // A motion that did not pass is minor news, 1 against 3 for one that did.
    EXPECT_EQ(w.sim.state.news.front().importance, 1);
    EXPECT_EQ(w.noticesTo(fc::arvand),
              std::vector<std::string>{"قرار مجلس الأمن في مشروعنا \"" + text + "\": " + word});
    EXPECT_EQ(w.sim.notices.front().kind, NoticeKind::warning);
  }
}

TEST(CouncilDescribe, OneLinePerType) {
  CouncilWorld w;
  const std::string n = w.sim.state.nameOf(kTarget);
  Resolution& truce = w.add(ResolutionType::truce, -1);
  // Fixed ids let the lifts in the table below refer to these resolutions.
  truce.id = 801;
  Resolution& fine = w.add(ResolutionType::fine, kTarget);
  fine.id = 802;
  // 2.5 billion when written out, which lands exactly between two whole numbers and so shows the
  // rounding: 3, not 2.
  fine.amount = 2500;
  // "oil" has no label of its own, so the description shows the key as it stands.
  Resolution& measures = w.add(ResolutionType::sanctions, kTarget, "passed", 300, {"arms", "air", "oil"});
  measures.id = 803;
  w.add(ResolutionType::humanitarian, kTarget).id = 804;
  struct Case {
    ResolutionType type;
    std::optional<std::int64_t> ref;
    std::string text;
  };
  const std::string sanctions = "عقوبات دولية على " + n + ": حظر سلاح، حظر جوي، oil";
  // A lift is worded by what it ends: a truce gets a fixed sentence, sanctions are quoted with
  // their measures, other decisions are quoted in general form, and without a reference only a
  // plain phrase is left.
  const Case cases[] = {
      {ResolutionType::truce, std::nullopt, "إيقاف كل الحروب لمدة 3 ساعات"},
      {ResolutionType::fine, std::nullopt, "غرامة مالية 3 مليار دولار على " + n},  // 2.5 billion, half away
      {ResolutionType::sanctions, std::nullopt, "عقوبات دولية بشأن " + n},
      {ResolutionType::ceasefire, std::nullopt, "وقف إطلاق نار ملزم بشأن " + n},
      {ResolutionType::lift, std::nullopt, "رفع قرار سابق"},
      {ResolutionType::lift, 801,
       "إنهاء الهدنة العالمية الآن (إلغاء إيقاف الحروب، وليس تمديده): تعود الحروب ممكنة فوراً"},
      {ResolutionType::lift, 803, "إلغاء العقوبات عن " + n + " الآن: «" + sanctions + "» تنتهي"},
      {ResolutionType::lift, 804, "إلغاء القرار «ممرات إنسانية بشأن " + n + "» وإنهاء أثره الآن"},
  };
  for (const Case& c : cases) {
    // Never added to the council, so its own fields and the resolution found through `ref` are all
    // that `describe` has to work with. It has no measures, which gives the shorter sanctions
    // text.
    Resolution r;
    r.type = c.type;
    r.target = kTarget;
    r.amount = 2500;
    r.ref = c.ref;
    EXPECT_EQ(w.council().describe(r), c.text);
  }
  EXPECT_EQ(w.council().describe(*w.council()._byId(803)), sanctions);
  EXPECT_EQ(w.council().describe(*w.council()._byId(802)), "غرامة مالية 3 مليار دولار على " + n);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

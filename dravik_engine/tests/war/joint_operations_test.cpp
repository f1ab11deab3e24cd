// Joint operations: launching and joining them, the computer allies' answers,
// the daily dispatch that brings every army on the attack day, and the
// estimate of the defenders at the target.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/texts.h"
#include "model/game_state.h"
#include "war/joint_operations_test_util.h"

namespace dravik {
// Checks the life of a joint operation through a chain of fixture worlds, where each one adds to
// the last: LaunchWorld places Arvand's armies, AllyWorld adds two bound allies, and JoinWorld
// launches an operation with one of them invited. Launching checks the target and the armies,
// fixes the attack day, then lets computer allies decide by chance and sends player allies a
// proposal. Joining goes through the same operation record, either with named armies or with the
// strongest that arrives in time. The worlds start on day 100, so a lead of 7 means an attack on
// day 107. Results depend on the order of random draws, so the generator is set immediately before
// the launch it is meant to steer.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::hasText;
using test::JointWorld;
using U = UnitType;

constexpr int kMe = fc::arvand;
constexpr int kFoe = fc::baltora;
constexpr int kPact = fc::kestria;
constexpr int kTarget = fp::balCapital;
constexpr std::int64_t kNear = 101;  // two days from the target
constexpr std::int64_t kFar = 102;

// Arvand's armies: one next to the target on a fast road, one in its far west.
struct LaunchWorld : JointWorld {
  // The road level at the target brings the near army's journey down to two days, equal to the
  // shortest lead allowed. With that army alone, the requested number of days therefore decides
  // the attack day.
  LaunchWorld() {
    province(kTarget).infrastructure = 8;
    add(kNear, kMe, fp::balNorth, {{U::infantry, 10}}, "الجيش الأول");
    add(kFar, kMe, fp::arvWest, {{U::infantry, 10}}, "الجيش الثاني");
  }
  ProvinceState& province(int p) { return s().provinces[static_cast<std::size_t>(p)]; }
  std::string target() const { return sim.atlas().provinces[kTarget].nameAr; }
  // The first part is the refusal, empty on success; the second is the report text, which is an
  // empty string when the launch is refused.
  std::pair<std::optional<std::string>, std::string> launch(std::vector<std::int64_t> armies, int days) {
    return coalition().launch(kMe, theWar(), kTarget, armies, days);
  }
};

TEST(JointLaunch, TheAttackDayIsTwoToThirtyDaysAheadAndNeverBeforeTheSlowestArmy) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> armies;
    int days;
    bool slowest;  // the lead is the far army's need
  };
  const Case cases[] = {
      {"a day becomes two", {kNear}, 1, false},
      {"within range", {kNear}, 12, false},
      {"forty-five becomes thirty", {kNear}, 45, false},
      {"too soon for the far army", {kNear, kFar}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchWorld w;
    ASSERT_EQ(w.daysTo(kNear, kTarget), 2);
    const int need = w.daysTo(kFar, kTarget);
    // Guards the last row: if the far army needed three days or less, a request for 3 would not be
    // too soon and the row would prove nothing.
    ASSERT_GT(need, 3);
    // A request for 1 becomes 2, 12 stays 12 and 45 becomes 30. In the last row the far army's own
    // need replaces the requested 3.
    const int lead = c.slowest ? need : std::clamp(c.days, 2, 30);
    auto [refusal, text] = w.launch(c.armies, c.days);
    EXPECT_EQ(refusal, std::nullopt);
    EXPECT_EQ(text,
              "بدأ التحضير للهجوم على " + w.target() + ": يوم الهجوم بعد " + std::to_string(lead) + " يوماً");
    ASSERT_EQ(w.s().coalitionOps.size(), 1u);
    const CoalitionOperation& op = w.op();
    EXPECT_EQ(op.launchDay, 100 + lead);
    EXPECT_EQ(op.organizer, kMe);
    EXPECT_EQ(op.war, JointWorld::kWar);
    EXPECT_EQ(op.participants, std::vector<int>{kMe});
    EXPECT_EQ(op.armies.size(), c.armies.size());
    EXPECT_EQ(w.s().stat("operations"), 1);
  }
}

TEST(JointLaunch, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    // Null means the row uses the world unchanged and is refused for its province alone.
    std::function<void(LaunchWorld&)> setUp;
    int province;
    std::vector<std::int64_t> armies;
    std::string text;
  };
  const std::string notEnemy = "الهدف ليس لعدو في هذه الحرب";
  const Case cases[] = {
      {"our own land", nullptr, fp::arvCapital, {kNear}, notEnemy},
      {"neutral land", nullptr, fp::frontier, {kNear}, notEnemy},
      {"a bystander's land", nullptr, fp::kesCapital, {kNear}, notEnemy},
      {"land an ally has taken",
       [](LaunchWorld& w) { w.occupy({kTarget}, kPact); },
       kTarget,
       {kNear},
       notEnemy},
      {"the war is over", [](LaunchWorld& w) { w.theWar().active = false; }, kTarget, {kNear}, notEnemy},
      {"retreating",
       [](LaunchWorld& w) { w.army(kNear).retreating = true; },
       kTarget,
       {kFar, kNear},
       "الجيش الأول غير متاح الآن"},
      {"at sea",
       [](LaunchWorld& w) { w.army(kNear).seaTarget = fp::arvCape; },
       kTarget,
       {kNear},
       "الجيش الأول غير متاح الآن"},
      {"in a military operation",
       [](LaunchWorld& w) { w.army(kNear).operation = 5; },
       kTarget,
       {kNear},
       "الجيش الأول غير متاح الآن"},
      {"no way there",
       [](LaunchWorld& w) {
         // With the army on an island and an empty treasury no plan reaches the target, and the
         // refusal names the army that is stuck.
         w.add(103, kMe, fp::sunIsland, {{U::infantry, 3}}, "حامية الجزيرة");
         w.country(kMe).treasury = 0;
       },
       kTarget,
       {103},
       "لا طريق لـحامية الجزيرة إلى الهدف"},
      {"in another operation",
       [](LaunchWorld& w) {
         // The other operation has a different target, which makes no difference: an army listed
         // in an unfinished operation is taken. The far army comes first in the request and is
         // free, so the launch must check beyond the first entry.
         w.s().coalitionOps.emplace_back(900, JointWorld::kWar, kMe, fp::balNorth, 110,
                                         std::vector<int>{kMe});
         w.s().coalitionOps.back().armies.insertOrAssign(kNear, kMe);
       },
       kTarget,
       {kFar, kNear},
       "الجيش الأول مشارك في عملية أخرى"},
      {"too far for thirty days",
       [](LaunchWorld& w) {
         // The speed penalty and the low supply together push the far army's journey past the
         // thirty-day limit. The refusal goes on with a number of days, so the row gives only its
         // beginning and the comparison below is by prefix.
         w.country(kMe).modifiers["movementSpeed"] = -0.9;
         w.army(kFar).supply = 0.1;
       },
       kTarget,
       {kNear, kFar},
       "أبطأ الجيوش يحتاج "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchWorld w;
    if (c.setUp) c.setUp(w);
    // The saved state is compared again after the refusal, so a launch that fails late must not
    // leave a half-made operation, a counter or a payment behind.
    std::string before = w.saved();
    auto [refusal, text] = w.coalition().launch(kMe, w.theWar(), c.province, c.armies, 7);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->substr(0, c.text.size()), c.text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(w.saved(), before);
  }
}

TEST(JointLaunch, AnArmyIsFreeAgainOnceItsOperationIsFinished) {
  LaunchWorld w;
  w.s().coalitionOps.emplace_back(900, JointWorld::kWar, kMe, fp::balNorth, 110, std::vector<int>{kMe});
  w.s().coalitionOps.back().armies.insertOrAssign(kNear, kMe);
  // The same set-up is refused in the table above; the done flag alone makes the army available
  // again.
  w.s().coalitionOps.back().done = true;
  EXPECT_EQ(w.launch({kNear}, 7).first, std::nullopt);
}

TEST(JointLaunch, TheTreasuryMustCoverTheSuppliesBoughtOnTheMarket) {
  LaunchWorld w;
  // The fixture empties national stocks, so what these tanks consume has to be bought, which gives
  // a bill above zero.
  w.army(kNear).add(U::tankGen4, 20);
  const double bill = w.coalition().billFor(w.army(kNear), kTarget);
  ASSERT_GT(bill, 0);
  // The land road costs no lift: the whole bill is fuel, food and munitions.
  EXPECT_EQ(w.coalition().planFor(w.army(kNear), kTarget)->cost, 0);
  // The limit is inclusive: 0.01 short is refused, while a treasury of exactly the bill is enough.
  w.country(kMe).treasury = bill - 0.01;
  std::string before = w.saved();
  EXPECT_EQ(w.launch({kNear}, 7).first, "الموارد لا تكفي لإرسال هذه الجيوش: تحتاج " + wholeNumber(bill) +
                                            " مليون للنقل والوقود والغذاء والذخيرة");
  EXPECT_EQ(w.saved(), before);
  w.country(kMe).treasury = bill;
  EXPECT_EQ(w.launch({kNear}, 7).first, std::nullopt);
  // Nothing is paid at launch.
  EXPECT_EQ(w.country(kMe).treasury, bill);
}

TEST(JointLaunch, TheCommandSendsTheStrongestArmyThatCanGetThere) {
  LaunchWorld w;
  // The candidates hold 10, 40 and 90 infantry. The 90 are on the island and cannot get there, so
  // the choice must fall on the 40: neither the strongest overall nor the nearest.
  w.army(kFar).units = {{U::infantry, 40}};
  w.add(103, kMe, fp::sunIsland, {{U::infantry, 90}}, "حامية الجزيرة");
  w.country(kMe).treasury = 100;
  EXPECT_TRUE(w.run(kMe, GameCommand::operation(JointWorld::kWar, kTarget, {}, 7)).ok);
  ASSERT_EQ(w.s().coalitionOps.size(), 1u);
  EXPECT_EQ(w.op().armies.begin()->first, kFar);
  // The Arabic texts of the command's own checks.
  w.expectRefused(kMe, GameCommand::operation(JointWorld::kWar, fp::arvCapital, {kNear}, 7),
                  "الهدف ليس لعدو في هذه الحرب");
}

// Kestria holds a pact with Arvand; Sundar shares its military bloc and already fights beside it.
struct AllyWorld : LaunchWorld {
  // The two allies are bound in different ways on purpose. Kestria has a pact but is outside the
  // war, so joining must also bring it in; Sundar is already an attacker, and its army is on the
  // island, so it can only join without forces.
  AllyWorld() {
    signTreaty(s(), TreatyType::defensePact, kMe, kPact);
    militaryBloc({kMe, fc::sundar});
    theWar().attackers.push_back(fc::sundar);
    add(201, kPact, fp::balNorth, {{U::infantry, 20}}, "جيش كستريا");
    add(301, fc::sundar, fp::sunIsland, {{U::infantry, 20}}, "جيش سوندار");
  }
};

TEST(JointAllies, CandidatesAreBoundToTheOrganiserAndFreeToJoin) {
  AllyWorld w;
  EXPECT_EQ(w.coalition().candidates(kMe, w.theWar()), (std::vector<int>{kPact, fc::sundar}));
  // At war with the organiser elsewhere, or on the enemy's side: not asked.
  w.addWar(8, {kPact}, {kMe});
  EXPECT_EQ(w.coalition().candidates(kMe, w.theWar()), std::vector<int>{fc::sundar});
  // Removes war 8, which was added last, so that the next check depends only on Kestria standing
  // among the defenders.
  w.s().wars.pop_back();
  w.theWar().defenders.push_back(kPact);
  EXPECT_EQ(w.coalition().candidates(kMe, w.theWar()), std::vector<int>{fc::sundar});
}

TEST(JointAllies, ComputerAlliesDecideByChance) {
  struct Case {
    const char* name;
    double relation;  // Kestria with Arvand
    bool pactJoins;
    bool sideJoins;
    std::string joined;
    std::vector<int> participants;
  };
  const Case cases[] = {
      {"both join", 60, true, true, "، وانضمت كستريا، سوندار", {kMe, kPact, fc::sundar}},
      {"the side ally alone", 60, false, true, "، وانضمت سوندار", {kMe, fc::sundar}},
      {"a cool pact partner is never asked the dice", 49, true, true, "", {kMe}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllyWorld w;
    w.s().setRelation(kMe, kPact, c.relation);
    // Two draws when the pact partner is warm (0.4, then 0.75), else the side ally's one.
    if (c.relation >= 50) {
      // Tries seeds until the first two draws give the wanted answers, then installs a fresh
      // generator with that seed so the launch sees the same draws. This ties the test to the
      // order, pact partner first and side ally second: an extra or swapped draw in the launch
      // would change who joins. Both joining has a chance of 0.4 x 0.75 = 0.3, so a seed turns up
      // quickly.
      for (std::uint64_t seed = 1;; ++seed) {
        GameRng probe(seed);
        const bool pact = probe.nextDouble() < 0.4;
        const bool side = probe.nextDouble() < 0.75;
        if (pact == c.pactJoins && side == c.sideJoins) {
          w.s().rng = GameRng(seed);
          break;
        }
      }
    } else {
      // The flag is negated here. The cool row holds true, so nextDraw gets false and Sundar stays
      // out, which is why that row expects Arvand as the sole participant.
      w.nextDraw(!c.sideJoins, 0.75);
    }
    auto [refusal, text] = w.launch({kNear}, 7);
    ASSERT_EQ(refusal, std::nullopt);
    EXPECT_EQ(text, "بدأ التحضير للهجوم على " + w.target() + ": يوم الهجوم بعد 7 يوماً" + c.joined);
    const CoalitionOperation& op = w.op();
    // The invited list holds both allies whatever they answered, even the one too cool to be given
    // a draw.
    EXPECT_EQ(op.invited, (std::vector<int>{kPact, fc::sundar}));
    EXPECT_EQ(op.participants, c.participants);
    // Sundar's island army has no way to the target: it joins without forces.
    EXPECT_FALSE(op.armies.contains(301));
    // Kestria's army and its entry into the war go together: both happen when it joins, and
    // neither when it declines.
    EXPECT_EQ(op.armies.contains(201), c.pactJoins && c.relation >= 50);
    EXPECT_EQ(w.theWar().involves(kPact), c.pactJoins && c.relation >= 50);
  }
}

TEST(JointAllies, APlayerAllyIsInvitedOnce) {
  AllyWorld w;
  // As the player's country, Kestria gets a proposal instead of a draw. The one remaining draw is
  // Sundar's, set here so that it stays out.
  w.s().player = kPact;
  w.nextDraw(false, 0.75);
  auto [refusal, text] = w.launch({kNear}, 7);
  ASSERT_EQ(refusal, std::nullopt);
  EXPECT_EQ(text, "بدأ التحضير للهجوم على " + w.target() +
                      ": يوم الهجوم بعد 7 يوماً، وأُرسلت الدعوة إلى 1 من الحلفاء اللاعبين");
  ASSERT_EQ(w.s().proposals.size(), 1u);
  const Proposal& p = w.s().proposals[0];
  EXPECT_EQ(p.type, ProposalType::operation);
  EXPECT_EQ(p.from, kMe);
  EXPECT_EQ(p.to, kPact);
  EXPECT_EQ(p.title, "عملية مشتركة على " + w.target());
  // The attack is on day 107 and the invitation runs out on day 106, the day before.
  EXPECT_EQ(p.expires, 100 + 6);
  EXPECT_EQ(p.payload.at("op").as_int64(), w.op().id);
  EXPECT_EQ(p.body,
            w.s().nameOf(kMe) + " تدعونا لهجوم منسق على " + w.target() + " (" + w.s().nameOf(kFoe) +
                ") بعد 7 يوماً. إن وافقت اختر الجيوش التي ترسلها: تنطلق كل الجيوش في الوقت المناسب لتصل "
                "معاً يوم الهجوم، وكل دولة تدفع نقل جيشها وإمداده. المشاركة تعني دخول الحرب إلى جانبها.");
  EXPECT_FALSE(w.theWar().involves(kPact));
  // The same target again: the pending invitation stands alone.
  w.add(104, kMe, fp::balNorth, {{U::infantry, 5}}, "الجيش الرابع");
  // A new army is needed because the first one is bound to the first operation. The second launch
  // succeeds, yet the proposal count stays at one.
  ASSERT_EQ(w.launch({104}, 7).first, std::nullopt);
  EXPECT_EQ(w.s().proposals.size(), 1u);
}

// Arvand launched an operation on Tallis 10 days ahead; Kestria is invited.
struct JoinWorld : AllyWorld {
  // The player must be set before the launch, or Kestria would be treated as a computer ally and
  // no invitation would exist. The attack falls on day 110.
  JoinWorld() {
    s().player = kPact;
    nextDraw(false, 0.75);
    launch({kNear}, 10);
    id = op().id;
  }
  std::int64_t id = 0;
};

TEST(JointJoin, RefusalsInTheOrderOfTheirChecks) {
  struct Case {
    const char* name;
    std::function<void(JoinWorld&)> setUp;
    int country;
    std::string text;
  };
  const Case cases[] = {
      {"unknown operation", [](JoinWorld& w) { w.id += 50; }, kPact, "انتهت هذه العملية"},
      {"finished", [](JoinWorld& w) { w.s().coalitionOps[0].done = true; }, kPact, "انتهت هذه العملية"},
      {"war over", [](JoinWorld& w) { w.theWar().active = false; }, kPact, "انتهت الحرب"},
      {"never invited", nullptr, fc::mirel, "لم تُدعَ إلى هذه العملية"},
      {"attack day come", [](JoinWorld& w) { w.s().day = 110; }, kPact, "فات موعد الانطلاق"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoinWorld w;
    if (c.setUp) c.setUp(w);
    std::string before = w.saved();
    EXPECT_EQ(w.coalition().join(c.country, w.id, {201}), c.text);
    // Both ways of joining must give the same refusal. They can share one world because a refused
    // join changes nothing, as the last check confirms.
    EXPECT_EQ(w.coalition().joinDefault(c.country, w.id), c.text);
    EXPECT_EQ(w.saved(), before);
  }
}

TEST(JointJoin, ArmiesUpToTwoDaysLateAreTaken) {
  struct Case {
    const char* name;
    int lateBy;
    bool taken;
  };
  for (const Case& c :
       {Case{"on time", 0, true}, Case{"two days late", 2, true}, Case{"three days late", 3, false}}) {
    SCOPED_TRACE(c.name);
    // Kestria, a computer ally too cool to join by itself, comes in with an army from its capital.
    AllyWorld w;
    w.nextDraw(false, 0.75);
    ASSERT_EQ(w.launch({kNear}, 10).first, std::nullopt);
    const std::int64_t id = w.op().id;
    w.army(201).province = fp::kesCapital;
    // The army was moved by writing its province directly, so the index has to be rebuilt before
    // anything looks it up by place.
    w.sim.index.rebuild();
    // In the war first, so that the army's road is known; then the attack day moves so
    // that the army, leaving today, arrives lateBy days after it.
    ASSERT_EQ(w.coalition().join(kPact, id, {}), std::nullopt);
    EXPECT_EQ(w.op().participants, (std::vector<int>{kMe, kPact}));
    EXPECT_TRUE(w.theWar().onAttackerSide(kPact));
    const int journey = w.daysTo(201, kTarget);
    ASSERT_GT(journey, 3);
    // With a journey of 5 days from day 100, arrival is on day 105. Two days late puts the attack
    // on day 103 and the army is accepted; three days late puts it on day 102 and it is refused.
    w.s().coalitionOps[0].launchDay = static_cast<int>(w.s().day) + journey - c.lateBy;
    // Kestria is already a participant from the join without armies, so this call also shows that
    // a member may add forces later.
    const std::optional<std::string> refusal = w.coalition().join(kPact, id, {201});
    if (c.taken) {
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_TRUE(w.op().armies.contains(201));
      EXPECT_TRUE(hasText(w.noticeTexts(), "كستريا انضمت إلى الهجوم على " + w.target() + " بـجيش كستريا"));
    } else {
      EXPECT_EQ(refusal, "جيش كستريا لن يصل قبل يوم الهجوم: اختر جيشاً أقرب");
      EXPECT_FALSE(w.op().armies.contains(201));
    }
  }
}

TEST(JointJoin, JoiningRemovesTheInvitation) {
  JoinWorld w;
  ASSERT_EQ(w.s().proposals.size(), 1u);
  EXPECT_EQ(w.run(kPact, GameCommand::joinOperation(w.id, {})),
            CommandResult::done("انضممنا إلى العملية المشتركة: تنطلق جيوشنا في موعدها"));
  EXPECT_TRUE(w.s().proposals.empty());
  EXPECT_EQ(w.op().participants, (std::vector<int>{kMe, kPact}));
  EXPECT_TRUE(w.theWar().onAttackerSide(kPact));
}

TEST(JointJoin, AcceptingTheInvitationSendsTheStrongestArmyInTime) {
  JoinWorld w;
  // This army of 30 beats Kestria's first one of 20. The three added below are larger but are at
  // sea, retreating or committed elsewhere, so a choice by size alone would fail here.
  w.add(202, kPact, fp::balNorth, {{U::infantry, 30}}, "الحرس");
  w.add(203, kPact, fp::balNorth, {{U::infantry, 90}}, "المبحرون").seaTarget = fp::arvCape;
  w.add(204, kPact, fp::balNorth, {{U::infantry, 95}}, "المنسحبون").retreating = true;
  w.add(205, kPact, fp::balNorth, {{U::infantry, 99}}, "الملتزمون").operation = 3;
  const std::int64_t proposal = w.s().proposals.at(0).id;
  EXPECT_EQ(w.run(kPact, GameCommand::respond(proposal, true)),
            CommandResult::done("انضممنا إلى العملية المشتركة بأقوى جيش يصل في الموعد"));
  // Two entries: Arvand's army from the launch and the one just sent. The map goes from army id to
  // owning country.
  EXPECT_EQ(w.op().armies.size(), 2u);
  EXPECT_EQ(w.op().armies.valueOr(202, -1), kPact);
}

TEST(JointJoin, AcceptingWithNoArmyInTimeLeavesTheCountryInTheWar) {
  JoinWorld w;
  // From the island no army reaches the target, which leaves Kestria with nothing to send.
  w.army(201).province = fp::sunIsland;
  w.sim.index.rebuild();
  const std::int64_t proposal = w.s().proposals.at(0).id;
  const CommandResult answer = w.run(kPact, GameCommand::respond(proposal, true));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.msg, "لا جيش لنا يصل إلى الهدف قبل يوم الهجوم");
  // The command reports failure, but the joining itself is not undone: Kestria remains a
  // participant and a party to the war.
  EXPECT_EQ(w.op().participants, (std::vector<int>{kMe, kPact}));
  EXPECT_TRUE(w.theWar().involves(kPact));
  // The invitation is put back.
  ASSERT_EQ(w.s().proposals.size(), 1u);
  EXPECT_EQ(w.s().proposals[0].type, ProposalType::operation);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

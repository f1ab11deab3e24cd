// The daily step of joint operations and the estimate of a target's defenders.
#include <gtest/gtest.h>

#include <functional>

#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "war/joint_operations_test_util.h"

namespace dravik {
// The dispatch tests place one operation in a world, jump to chosen days and run the coalition's
// daily step, which sends armies off, drops those no longer available and closes or removes
// operations. An operation maps army ids to their owners and keeps a list of departed armies,
// which stops a second attempt. Marching belongs to the military system, so tests that need an
// arrival run its daily movement themselves. The assessment tests need no operation: they place
// armies around a target and check the estimated range, the win chance and the notes.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::hasText;
using test::JointWorld;
using U = UnitType;

constexpr int kMe = fc::arvand;
constexpr int kFoe = fc::baltora;
constexpr int kTarget = fp::balCapital;

// An operation on Tallis with its attack on day 120 and one army of Arvand in it.
struct DispatchWorld : JointWorld {
  static constexpr int kAttack = 120;
  // Kestria takes part without contributing an army, which lets a later test check that a
  // participant other than the leader hears of the end.
  DispatchWorld() {
    add(101, kMe, fp::arvCape, {{U::infantry, 10}}, "الجيش الأول");
    CoalitionOperation& op =
        s().coalitionOps.emplace_back(900, kWar, kMe, kTarget, kAttack, std::vector<int>{kMe, fc::kestria});
    op.armies.insertOrAssign(101, kMe);
  }
  // Gives null once the operation has been removed, so tests of removal can ask without touching
  // an entry that is gone.
  const CoalitionOperation* find() {
    for (const CoalitionOperation& o : s().coalitionOps)
      if (o.id == 900) return &o;
    return nullptr;
  }
  // Jumps straight to the given day and runs only the coalition's step; the days between are not
  // simulated and no army moves. Clearing the notices first means that whatever is read afterwards
  // came from this one day.
  void day(std::int64_t d) {
    s().day = d;
    sim.notices.clear();
    coalition().daily();
  }
  std::string place() const { return sim.atlas().provinces[kTarget].nameAr; }
};

// Departure falls on the attack day minus the journey. A journey of 3 days, for example, means
// nothing on day 116, departure on day 117, and three daily movements to stand at the target on
// day 120.
TEST(JointDispatch, AnArmyLeavesOnTheDayThatBringsItOnTheAttackDay) {
  DispatchWorld w;
  const int journey = w.daysTo(101, kTarget);
  // A journey of at least two days keeps departure clearly apart from the attack day.
  ASSERT_GT(journey, 1);
  w.day(DispatchWorld::kAttack - journey - 1);
  EXPECT_TRUE(w.op().departed.empty());
  EXPECT_TRUE(w.army(101).path.empty());
  w.day(DispatchWorld::kAttack - journey);
  EXPECT_EQ(w.op().departed, std::vector<std::int64_t>{101});
  // A path shows that a march order was really given, beyond the entry in the departed list.
  EXPECT_FALSE(w.army(101).path.empty());
  EXPECT_EQ(w.noticeTexts(), std::vector<std::string>{"انطلق الجيش الأول ضمن العملية المشتركة نحو " +
                                                      w.place() + "، يصل مع الحلفاء يوم الهجوم"});
  // Carried by the daily movement, it stands at the target on the attack day.
  for (int d = DispatchWorld::kAttack - journey; d < DispatchWorld::kAttack; ++d)
    w.sim.military().dailyMovement();
  EXPECT_EQ(w.army(101).province, kTarget);
  // Sent once only.
  w.day(DispatchWorld::kAttack);
  EXPECT_EQ(w.op().departed, std::vector<std::int64_t>{101});
  EXPECT_TRUE(w.noticeTexts().empty());
}

TEST(JointDispatch, NearAndFarArmiesLeaveEachOnItsOwnDay) {
  DispatchWorld w;
  w.add(102, kMe, fp::arvWest, {{U::infantry, 10}}, "الجيش الثاني");
  w.s().coalitionOps[0].armies.insertOrAssign(102, kMe);
  // Both journeys are measured before anything moves, since they depend on where the armies stand
  // now.
  const int near = w.daysTo(101, kTarget);
  const int far = w.daysTo(102, kTarget);
  // With equal journeys both would leave together and the order checked below would prove nothing.
  ASSERT_GT(far, near);
  // As in the tick: the day's movement, then the dispatch.
  for (std::int64_t d = w.s().day + 1; d <= DispatchWorld::kAttack; ++d) {
    w.s().day = d;
    w.sim.military().dailyMovement();
    w.coalition().daily();
    if (d == DispatchWorld::kAttack - far) {
      EXPECT_EQ(w.op().departed, std::vector<std::int64_t>{102});
    }
    if (d == DispatchWorld::kAttack - near) {
      // The list keeps the order of departure, so 102 comes before 101 in spite of the higher id.
      EXPECT_EQ(w.op().departed, (std::vector<std::int64_t>{102, 101}));
    }
  }
  EXPECT_EQ(w.army(101).province, kTarget);
  // The far army set out on its own day; the march itself decides how close to the day it comes.
  EXPECT_TRUE(w.army(102).province == kTarget || !w.army(102).path.empty());
}

// Five armies are listed. 103 has changed owner and 105 does not exist, so both are dropped and
// 101, 102 and 104 remain. 102 has no route, but this is reported only on the attack day.
TEST(JointDispatch, ArmiesThatCannotGoOrAreGone) {
  DispatchWorld w;
  w.add(102, kMe, fp::sunIsland, {{U::infantry, 3}}, "حامية الجزيرة");
  w.country(kMe).treasury = 0;
  w.add(103, kMe, fp::arvCape, {{U::infantry, 3}}, "المنشقون");
  w.add(104, kMe, fp::arvCape, {{U::infantry, 3}}, "الضائع");
  CoalitionOperation& op = w.s().coalitionOps[0];
  op.armies.insertOrAssign(102, kMe);
  op.armies.insertOrAssign(103, kMe);
  op.armies.insertOrAssign(104, kMe);
  op.armies.insertOrAssign(105, kMe);  // never existed
  w.army(103).owner = fc::kestria;     // given away
  // Confirms the premise: if a plan from the island existed, the rest of the test would check
  // something else.
  ASSERT_FALSE(w.coalition().planFor(w.army(102), kTarget));
  // Before the attack day the army without a road waits; the vanished ones are dropped silently.
  w.day(DispatchWorld::kAttack - 20);
  EXPECT_TRUE(w.noticeTexts().empty());
  EXPECT_EQ(w.op().armies.size(), 3u);
  EXPECT_FALSE(w.op().armies.contains(103));
  w.day(DispatchWorld::kAttack);
  // Searched for among the day's notices because 101 and 104 are still in the operation and may
  // bring notices of their own.
  EXPECT_TRUE(hasText(w.noticeTexts(), "تعذر انطلاق حامية الجزيرة إلى " + w.place() + ": لا طريق إليه"));
  // An army that could not go is entered as departed too, which ends further attempts.
  EXPECT_TRUE(std::find(w.op().departed.begin(), w.op().departed.end(), 102) != w.op().departed.end());
}

// A route exists here, but the deployment itself is refused. The army stays where it is and still
// counts as departed, so the refusal is final for this operation.
TEST(JointDispatch, ADeploymentTheRulesRefuseIsReported) {
  DispatchWorld w;
  // The tanks are added before the journey is measured, so that the measured army is the one that
  // is to leave.
  w.army(101).add(U::tankGen4, 20);
  const int journey = w.daysTo(101, kTarget);
  // Nothing to buy the supplies with on the day of departure.
  w.country(kMe).treasury = 0;
  w.day(DispatchWorld::kAttack - journey);
  ASSERT_EQ(w.noticeTexts().size(), 1u);
  // Searching from position 0 makes this a test of the beginning only; the reason that follows is
  // left open.
  EXPECT_EQ(w.noticeTexts()[0].rfind("تعذر انطلاق الجيش الأول ضمن العملية المشتركة: ", 0), 0u);
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::warning);
  EXPECT_EQ(w.op().departed, std::vector<std::int64_t>{101});
  EXPECT_TRUE(w.army(101).path.empty());
}

// Closing and removal are separate steps. An operation is marked done when its time runs out, its
// war ends or an ally holds the target, and it stays in the list afterwards.
TEST(JointDispatch, OperationsEndAndAreRemoved) {
  struct Case {
    const char* name;
    std::function<void(DispatchWorld&)> setUp;
    std::int64_t day;
    bool done;
    bool told;
  };
  // The limit is exact: on day 140 the operation is open, on day 141 it is done. Running out of
  // time is not announced, while the other two endings are, even on day 105, before the attack.
  const Case cases[] = {
      {"open up to twenty days after the attack", nullptr, DispatchWorld::kAttack + 20, false, false},
      {"done after twenty", nullptr, DispatchWorld::kAttack + 21, true, false},
      {"the war has ended", [](DispatchWorld& w) { w.theWar().active = false; }, 105, true, true},
      {"an ally took the target", [](DispatchWorld& w) { w.occupy({kTarget}, fc::kestria); }, 105, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchWorld w;
    w.s().player = fc::kestria;
    // The first two cases have an empty function, and calling one would throw.
    if (c.setUp) c.setUp(w);
    w.day(c.day);
    ASSERT_NE(w.find(), nullptr);
    EXPECT_EQ(w.find()->done, c.done);
    // Kestria, a participant played by a human, hears of the end once.
    const std::string end = "انتهت العملية المشتركة على " + w.place();
    EXPECT_EQ(hasText(w.noticeTexts(), end), c.told);
    // A second day shows that the announcement is not repeated for an operation already done.
    w.day(c.day + 1);
    EXPECT_FALSE(hasText(w.noticeTexts(), end));
  }
  // A finished operation stays until sixty days after its attack day.
  DispatchWorld w;
  w.s().coalitionOps[0].done = true;
  // Day 180 still keeps the operation and day 181 removes it.
  w.day(DispatchWorld::kAttack + 60);
  EXPECT_NE(w.find(), nullptr);
  w.day(DispatchWorld::kAttack + 61);
  EXPECT_EQ(w.find(), nullptr);
}

// Knowledge sets how wide the range around the middle estimate is, with steps at exactly 30 and
// 60. Online the widest range applies even at 100, and the result is marked hidden.
TEST(JointAssessment, SpreadFollowsWhatTheObserverKnows) {
  struct Case {
    const char* name;
    double knows;
    bool online;
    double spread;
    bool hidden;
  };
  const Case cases[] = {
      {"little known", 29, false, 0.8, false},
      {"known a little", 30, false, 0.35, false},
      {"just below well known", 59, false, 0.35, false},
      {"well known", 60, false, 0.1, false},
      {"online forces are secret", 100, true, 0.8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JointWorld w;
    w.s().settings.online = c.online;
    w.s().setKnows(kMe, kFoe, c.knows);
    w.add(201, kFoe, kTarget, {{U::infantry, 100}, {U::tankGen4, 4}}, "المدافعون");
    w.add(202, kFoe, fp::balCentral, {{U::infantry, 51}, {U::shortRangeAirDefense, 1}}, "الاحتياط");
    // Kestria's 500 soldiers stand on the target but do not belong to the defender, so they must
    // not appear in the strength or in the count of 126.
    w.add(203, fc::kestria, kTarget, {{U::infantry, 500}}, "عابرون");
    // Armies at the target count in full, the one in the neighbouring province by half.
    const double full =
        MilitarySystem::powerOf(w.army(201).units) + 0.5 * MilitarySystem::powerOf(w.army(202).units);
    const ForceAssessment a = w.coalition().assess(kMe, kTarget, 10);
    // Tallis is plains without a river or a fort.
    const double mid = full + 50;
    EXPECT_EQ(a.hidden, c.hidden);
    EXPECT_DOUBLE_EQ(a.knows, c.knows);
    // A middle of 1000 with a spread of 0.35 would give 650 to 1350. The power needed is twice the
    // upper end, so 2700: less knowledge demands a larger force.
    EXPECT_NEAR(a.defenseHigh, mid * (1 + c.spread), 1e-9);
    EXPECT_NEAR(a.defenseLow, mid * (1 - c.spread), 1e-9);
    EXPECT_NEAR(a.powerNeeded, 2 * a.defenseHigh, 1e-9);
    EXPECT_EQ(a.attackPower, 10);
    ASSERT_FALSE(a.notes.empty());
    if (c.hidden) {
      // The secrecy note stands alone: with hidden forces, neither counts nor a shortfall may be
      // given away.
      EXPECT_EQ(a.notes, std::vector<std::string>{"قوات " + w.s().nameOf(kFoe) +
                                                  " وعتادها سرية: لا أحد يعرف حجم المدافعين قبل المعركة"});
    } else if (c.knows >= 30) {
      // 100 + 51 / 2 soldiers, rounded per army; four tanks; one air-defence unit.
      EXPECT_EQ(a.notes[0], "المدافعون قرب الهدف: ~126 جندياً، ~4 دبابات، دفاع جوي");
      // An attack power of 10 is far below the need, so the shortfall closes the notes.
      EXPECT_EQ(a.notes.back().rfind("ينقصنا نحو ", 0), 0u);
    } else {
      EXPECT_EQ(a.notes[0], "معلوماتنا عن " + w.s().nameOf(kFoe) +
                                " قليلة (29%): التقدير واسع جداً. نفّذ عملية تجسس لتعرف حجم قواتها");
    }
  }
}

TEST(JointAssessment, GroundAndWinChance) {
  JointWorld w;
  // Neutral mountains: nothing counted, fifty whatever the terrain.
  const ForceAssessment open = w.coalition().assess(kMe, fp::frontier, 0);
  EXPECT_EQ(open.knows, 100);
  EXPECT_FALSE(open.hidden);
  // Without armies the middle is the bare 50, and full knowledge still leaves a spread of 0.1,
  // which makes 55.
  EXPECT_NEAR(open.defenseHigh, 50 * 1.1, 1e-9);
  EXPECT_EQ(open.winChance, 0);
  EXPECT_EQ(open.notes.at(0), "المدافعون قرب الهدف: لا جيوش");
  EXPECT_EQ(open.notes.at(1), "أرض صعبة أو محصنة: الدفاع أقوى بـ40%");

  struct Case {
    double attack;
    double chance;
  };
  // Matching the upper estimate of 55 gives an even chance. Any tiny force gets at least 0.03 and
  // a huge one at most 0.97, but no force at all gives exactly 0 instead of the lower limit.
  for (const Case& c : {Case{0, 0}, Case{1e12, 0.97}, Case{1e-6, 0.03}, Case{55, 0.5}}) {
    SCOPED_TRACE(c.attack);
    EXPECT_NEAR(w.coalition().assess(kMe, fp::frontier, c.attack).winChance, c.chance, 1e-9);
  }
  // Our own capital: urban with a river; the shortfall counted in modern tanks.
  const ForceAssessment home = w.coalition().assess(kMe, fp::arvCapital, 0);
  EXPECT_NEAR(home.defenseHigh, 50 * 1.1, 1e-9) << "no armies: mid is 50 however the ground";
  EXPECT_EQ(home.notes.at(1), "أرض صعبة أو محصنة: الدفاع أقوى بـ65%");
  EXPECT_EQ(home.notes.at(2), "عبور نهر: أضف مهندسين لتجنب العقوبة");
  // The lower limit of 1 keeps the division below from producing an inflated number of tanks.
  const double tank = std::max(MilitarySystem::powerOf(UnitMap{{U::tankGen4, 1}}), 1.0);
  // The shortfall is the power needed minus the attack power: 2 × 55 - 0 = 110. The tank count is
  // rounded up, since a fraction of a tank would leave a gap.
  EXPECT_EQ(home.notes.at(3), "ينقصنا نحو 110 من القوة (≈ " +
                                  std::to_string(static_cast<int>(std::ceil(110 / tank))) +
                                  " دبابة حديثة أو ما يعادلها)");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

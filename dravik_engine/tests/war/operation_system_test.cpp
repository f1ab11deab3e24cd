// Phased military operations on the fixture world: the launch checks in their
// order, what a launch keeps of the forces it is given, the walk through a
// doctrine's phases day by day, missile salvos spread over the days left, the
// commander's orders, the end of an operation and the pruning of old ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/war/operation_system.h"
#include "rules/doctrines.h"
#include "support/command_test_util.h"

namespace dravik {
// Drives the operation system through a small war set up by OpWorld, partly with player commands
// and partly with direct calls, and reads the outcome from the newest operation, its log, the
// depot, the wings and the fleets. A test launches, then steps time with day(), which moves the
// operations but no other part of the simulation. Phases without forces are skipped inside the
// launch call itself, so an operation may be in a later phase, or already finished, when launch
// returns. Many tests write straight into the game state and rebuild the index before ids are
// looked up again. Where chance matters, the generator is seeded just before the step that draws
// from it.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;
constexpr int kTarget = province::balNorth;
constexpr std::int64_t kArmy = 101;
constexpr std::int64_t kWing = 11;

// Starting position shared by the tests: day 20, one wing of 40 attack aircraft, two armies of
// ours, one enemy army and 30 cruise missiles. Expected end days, log day numbers and missile
// counts below are worked out from these values, so changing one here shifts them.
struct OpWorld : CommandWorld {
  OpWorld() {
    startWar(7, kMe, kEnemy);
    GameState& s = sim.state;
    s.day = 20;
    s.airWings.emplace_back(kWing, kMe, province::arvCape, AirMission::support,
                            UnitMap{{UnitType::groundAttack, 40}});
    s.armies.emplace_back(kArmy, kMe, "الجيش الأول", province::arvCape, UnitMap{{UnitType::infantry, 10}});
    s.armies.emplace_back(102, kMe, "الجيش الثاني", province::arvCape, UnitMap{{UnitType::infantry, 10}});
    s.armies.emplace_back(201, kEnemy, "جيش العدو", province::balCapital, UnitMap{{UnitType::infantry, 10}});
    s.countries[kMe].depot.insertOrAssign(UnitType::cruiseMissile, 30);
    // The armies were added straight to the state, so the index must be rebuilt before an army is
    // looked up by its id.
    sim.index.rebuild();
  }
  GameState& s() { return sim.state; }
  // Shorthand without a fleet argument; tests with fleets call the system directly. An empty
  // optional means the launch was accepted, otherwise it holds the refusal text. Missiles come
  // before wings here, while launchOp and estimate take armies, fleets, missiles, wings.
  std::optional<std::string> launch(Doctrine doctrine, std::vector<std::int64_t> armies,
                                    UnitMap missiles = {}, std::vector<std::int64_t> wings = {},
                                    int target = kTarget) {
    return sim.ops().launch(kMe, target, doctrine, armies, missiles, wings);
  }
  // The newest operation, so after a second launch it means a different one. There must be at
  // least one operation, which is why tests assert the launch before calling it.
  MilitaryOperation& op() { return s().militaryOps.back(); }
  AirWing& wing(std::int64_t id) {
    for (AirWing& w : s().airWings)
      if (w.id == id) return w;
    // An unknown id stops the test here instead of handing back a reference to nothing.
    throw std::logic_error("no wing");
  }
  /// One game day of the operations.
  void day() {
    // The date moves before the step runs, so the first call after a launch on day 20 works on day
    // 21. The log counts the launch day as day 1, which makes that step day 2.
    s().day += 1;
    sim.ops().daily();
  }
  /// An enemy province the atlas marks inland.
  int inlandEnemyProvince() {
    for (const ProvinceDef& p : sim.atlas().provinces) {
      // Looks at who controls the province now, not at who owned it at first, because the launch
      // check asks for a war with the present holder.
      if (!p.coastal && s().provinces[static_cast<std::size_t>(p.index)].controller() == kEnemy)
        return p.index;
    }
    // No such province; the caller asserts against this, since -1 is no usable target.
    return -1;
  }
  bool logged(std::string_view text) {
    // Matches a fragment, because log lines open with the day number and some carry figures after
    // the text.
    for (const std::string& line : op().log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// Each row is built to pass the checks that come before the one it names, so the refusal text
// shows which check answered. When a check is added or moved, the rows after it may need more
// forces or another target to reach their own check.
TEST(Operations, LaunchChecksInTheirOrderChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(OpWorld&)> setUp;
    GameCommand command;
    std::string text;
  };
  const UnitMap cruise{{UnitType::cruiseMissile, 4}};
  // Three targets are needed, as a second operation on one target would be refused for that reason
  // instead. The same wing serves in all three: unlike an army, a wing already in use can be
  // assigned again. With a wing and no missiles each plan waits in its air phase and so counts as
  // running.
  const auto threeRunning = [](OpWorld& w) {
    for (int p : {province::balCapital, province::balEast, province::balWoods}) {
      ASSERT_EQ(w.launch(Doctrine::surgical, {}, {}, {kWing}, p), std::nullopt);
    }
  };
  OpWorld probe;
  // Found in a separate world, because the table of cases is built before the world of each case
  // exists.
  const int inland = probe.inlandEnemyProvince();
  ASSERT_GE(inland, 0);
  const Case cases[] = {
      {"at peace with the holder", [](OpWorld&) {},
       GameCommand::launchOp(province::kesCapital, Doctrine::surgical, {}, {}, cruise, {}),
       "يجب أن تكون في حرب مع صاحب الهدف"},
      {"nobody holds it", [](OpWorld&) {},
       GameCommand::launchOp(province::frontier, Doctrine::surgical, {}, {}, cruise, {}),
       "يجب أن تكون في حرب مع صاحب الهدف"},
      {"three running", threeRunning, GameCommand::launchOp(kTarget, Doctrine::surgical, {}, {}, cruise, {}),
       "لديك 3 عمليات جارية، أنهِ إحداها أولاً"},
      {"same target",
       [](OpWorld& w) { ASSERT_EQ(w.launch(Doctrine::surgical, {}, {}, {kWing}), std::nullopt); },
       GameCommand::launchOp(kTarget, Doctrine::surgical, {}, {}, cruise, {}),
       "توجد عملية جارية على هذا الهدف"},
      {"ground plan with only another's army", [](OpWorld&) {},
       GameCommand::launchOp(kTarget, Doctrine::blitz, {201}, {}, cruise, {kWing}),
       "هذه الخطة تحتاج جيشاً واحداً على الأقل للهجوم البري"},
      {"ground plan with a busy army",
       [](OpWorld& w) {
         // Without wings this blitz goes straight to its ground phase and stays active, which
         // holds the army. The second plan then loses it and is left without an army, so the
         // refusal speaks of a needed army and not of a busy one.
         ASSERT_EQ(w.launch(Doctrine::blitz, {kArmy}, {}, {}, province::balCapital), std::nullopt);
       },
       GameCommand::launchOp(kTarget, Doctrine::blitz, {kArmy}, {}, {}, {}),
       "هذه الخطة تحتاج جيشاً واحداً على الأقل للهجوم البري"},
      {"landing inland", [](OpWorld&) {},
       GameCommand::launchOp(inland, Doctrine::amphibious, {kArmy}, {}, {}, {}),
       "الإنزال البحري يحتاج هدفاً ساحلياً"},
      {"nothing left of the forces", [](OpWorld&) {},
       GameCommand::launchOp(kTarget, Doctrine::surgical, {201}, {99},
                             {{UnitType::interceptor, 5}, {UnitType::infantry, 3}}, {12}),
       "لم تخصص أي قوات"},
      {"missiles the depot lacks",
       [](OpWorld& w) { w.s().countries[kMe].depot.insertOrAssign(UnitType::shortRangeBallistic, 0); },
       GameCommand::launchOp(kTarget, Doctrine::surgical, {}, {}, {{UnitType::shortRangeBallistic, 5}}, {}),
       "لم تخصص أي قوات"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row, so an operation launched by one setup cannot count as running in
    // the next.
    OpWorld w;
    c.setUp(w);
    w.expectRefused(kMe, c.command, c.text);
  }
}

// Forces that cannot be used are dropped silently and the launch goes ahead with the rest; it is
// refused only when too little remains. Here army 201 and wing 12 belong to the enemy, army 999
// does not exist, and 50 missiles are cut to the 30 in the depot.
TEST(Operations, LaunchKeepsOnlyUsableForcesAndCutsMissilesToTheDepot) {
  OpWorld w;
  w.s().airWings.emplace_back(12, kEnemy, province::balCapital, AirMission::support,
                              UnitMap{{UnitType::fighterGen4, 4}});
  // With interceptors in stock, only their type can be the reason they are left out of the plan.
  w.s().countries[kMe].depot.insertOrAssign(UnitType::interceptor, 10);
  const CommandResult r = w.run(
      kMe, GameCommand::launchOp(kTarget, Doctrine::blitz, {201, kArmy, 999}, {},
                                 {{UnitType::cruiseMissile, 50}, {UnitType::interceptor, 3}}, {12, kWing}));
  ASSERT_TRUE(r.ok) << r.msg.value_or("");
  EXPECT_EQ(r.msg.value_or(""), "انطلقت العملية");
  const MilitaryOperation& op = w.op();
  EXPECT_EQ(op.armies, std::vector<std::int64_t>{kArmy});
  EXPECT_EQ(op.wings, std::vector<std::int64_t>{kWing});
  EXPECT_EQ(op.missiles, (UnitMap{{UnitType::cruiseMissile, 30}}));
  EXPECT_EQ(op.defender, kEnemy);
  EXPECT_EQ(op.startDay, 20);
  EXPECT_EQ(op.name, "عملية اللهب");  // (20 + 12 + 0) mod 18 = 14
  // Launching spends nothing: the missiles stay in the depot until fired.
  EXPECT_EQ(w.s().countries[kMe].depotCount(UnitType::cruiseMissile), 30);
  // Without cyber power the cyber phase gives way to the air phase on the launch day.
  ASSERT_NE(op.current(), nullptr);
  EXPECT_EQ(op.current()->phase, OpPhase::air);
  EXPECT_TRUE(w.logged("تجاوز مرحلة الهجوم السيبراني: لا قدرات سيبرانية"));
  // Another country may open its own operation on the same province.
  w.s().wars.back().attackers.push_back(country::kestria);
  // The third country is now at war with the holder and brings an army of its own, so only the
  // rule about one operation per target could still refuse it. That rule looks at operations of
  // the same country.
  w.s().armies.emplace_back(301, country::kestria, "جيش كستريا", province::kesCapital,
                            UnitMap{{UnitType::infantry, 5}});
  w.sim.index.rebuild();
  EXPECT_EQ(w.sim.ops().launch(country::kestria, kTarget, Doctrine::blitz, {301}, {}, {}), std::nullopt);
}

// A plan without a ground phase accepts an army as its only force, though no phase uses it. Both
// phases are skipped inside the launch call, the plan runs out, and the operation is finished
// before any daily step, with day 20 as its end day.
TEST(Operations, SurgicalPlanWithArmiesOnlySucceedsOnLaunchDay) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::surgical, {kArmy}), std::nullopt);
  const MilitaryOperation& op = w.op();
  EXPECT_EQ(op.status, OpStatus::success);
  EXPECT_EQ(op.endDay, 20);
  EXPECT_TRUE(w.logged("تجاوز مرحلة الموجات الصاروخية: لا صواريخ مخصصة"));
  EXPECT_TRUE(w.logged("تجاوز مرحلة الضربات الجوية: لا أسراب مخصصة"));
  EXPECT_EQ(op.log.back(), "اليوم 1: نُفذت كل المراحل وحققت العملية أهدافها");
  // No ground: no world news of a capture.
  for (const NewsItem& n : w.s().news) EXPECT_EQ(n.titleAr.find(op.name), std::string::npos);
}

// The phase is noted after each step, so a phase shows up one time fewer when it starts on launch
// day. Cyber is skipped at launch and air begins at once: steps 1 to 3 still show air, step 4 ends
// it and shows missiles, and step 7 fires the last salvo and shows ground.
TEST(Operations, ShockAndAweWalksItsPhasesIntoTheGroundAssault) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::shockAndAwe, {kArmy}, {{UnitType::cruiseMissile, 9}}, {kWing}), std::nullopt);
  std::vector<OpPhase> seen;
  for (int i = 0; i < 8; ++i) {
    w.day();
    ASSERT_EQ(w.op().status, OpStatus::active) << "day " << i + 1;
    seen.push_back(w.op().current()->phase);
  }
  using P = OpPhase;
  // Four air days, three missile days, the naval phase skipped without fleets, then ground.
  EXPECT_EQ(seen, (std::vector<P>{P::air, P::air, P::air, P::missiles, P::missiles, P::missiles, P::ground,
                                  P::ground}));
  const MilitaryOperation& op = w.op();
  EXPECT_GT(op.sorties, 0);
  // Nine missiles over three days go out three at a time, so none are left when the ground phase
  // begins.
  EXPECT_EQ(op.missilesFired, 9);
  EXPECT_GT(op.suppression, 0);
  EXPECT_LE(op.suppression, 0.85);
  EXPECT_GT(op.airControl, 0);
  EXPECT_TRUE(w.logged("بدأت مرحلة الهجوم البري"));
  // The ground phase sent the army toward the target.
  const Army* army = w.sim.index.armyById(kArmy);
  // The army may march, sail or have arrived already, depending on the map, so any of the three
  // counts as having been sent.
  EXPECT_TRUE(!army->path.empty() || army->seaTarget >= 0 || army->province == kTarget);
  // The ground phase is the last: moving on is refused.
  w.expectRefused(kMe, GameCommand::opNext(op.id), "العملية في مرحلتها الأخيرة");
}

// A salvo is the missiles left divided by the days left, rounded up. Ten missiles give 10/3, so 4,
// then 6/2 = 3, then 3/1 = 3. Two missiles give 1 and 1, and nothing remains for the third day.
TEST(Operations, SalvosSpreadTheMissilesOverTheDaysLeft) {
  struct Case {
    std::int64_t missiles;
    std::vector<std::int64_t> salvos;
  };
  const Case cases[] = {{9, {3, 3, 3}}, {10, {4, 3, 3}}, {2, {1, 1}}, {1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missiles);
    OpWorld w;
    ASSERT_EQ(w.launch(Doctrine::surgical, {}, {{UnitType::cruiseMissile, c.missiles}}), std::nullopt);
    std::vector<std::int64_t> salvos;
    for (int i = 0; i < 3; ++i) {
      // Measured at the depot and not from the operation's own counter, so the test sees what
      // really left the stock.
      const std::int64_t before = w.s().countries[kMe].depotCount(UnitType::cruiseMissile);
      w.day();
      const std::int64_t fired = before - w.s().countries[kMe].depotCount(UnitType::cruiseMissile);
      // Days without a shot are left out, which is why two missiles are expected as two entries
      // and not three.
      if (fired > 0) salvos.push_back(fired);
    }
    EXPECT_EQ(salvos, c.salvos);
    // The air phase has no wings and the plan no ground: the run ends as a success.
    EXPECT_EQ(w.op().status, OpStatus::success);
  }
}

// The day's salvo is 9/3 = 3 but the depot holds 2. Two are fired and counted, yet the plan drops
// by the full three to 6, so the one not fired is not carried over to a later day.
TEST(Operations, ASalvoTheDepotCoversOnlyInPartStillTakesItsFullCount) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::surgical, {}, {{UnitType::cruiseMissile, 9}}), std::nullopt);
  w.s().countries[kMe].depot.insertOrAssign(UnitType::cruiseMissile, 2);  // the rest fired elsewhere
  w.day();
  EXPECT_EQ(w.op().missilesFired, 2);
  EXPECT_EQ(w.op().missiles, (UnitMap{{UnitType::cruiseMissile, 6}}));
  EXPECT_EQ(w.s().countries[kMe].depotCount(UnitType::cruiseMissile), 0);
}

// With an empty depot the phase does not wait for new stock: the remaining missiles are struck
// from the plan and the air phase takes over on the same day, two days ahead of schedule.
TEST(Operations, AMissileSalvoThatCannotLaunchEmptiesThePlan) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::surgical, {}, {{UnitType::cruiseMissile, 6}}, {kWing}), std::nullopt);
  w.s().countries[kMe].depot.insertOrAssign(UnitType::cruiseMissile, 0);  // fired elsewhere meanwhile
  w.day();
  // Only the fixed start is matched, as the reason that follows the colon comes from elsewhere.
  EXPECT_TRUE(w.logged("لم تنطلق الصواريخ: "));
  EXPECT_TRUE(w.op().missiles.empty());
  ASSERT_NE(w.op().current(), nullptr);
  EXPECT_EQ(w.op().current()->phase, OpPhase::air);
}

// Each row changes the world under an operation already in its ground phase and expects the next
// daily step to notice it. Holding the target is a success however it was taken, peace cancels,
// and losing the attacking army fails.
TEST(Operations, TheDailyStepEndsOperationsWhoseTargetOrWarChanged) {
  struct Case {
    const char* name;
    std::function<void(OpWorld&)> change;
    OpStatus status;
    std::string lastLine;
  };
  const Case cases[] = {
      {"captured", [](OpWorld& w) { w.s().provinces[kTarget].occupier = kMe; }, OpStatus::success,
       "في أيدينا!"},
      {"peace", [](OpWorld& w) { w.s().wars.clear(); }, OpStatus::cancelled, "انتهت الحرب مع صاحب الهدف"},
      {"army lost",
       [](OpWorld& w) { std::erase_if(w.s().armies, [](const Army& a) { return a.id == kArmy; }); },
       OpStatus::failed, "فقدنا كل القوات المهاجمة"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpWorld w;
    ASSERT_EQ(w.launch(Doctrine::blitz, {kArmy}), std::nullopt);  // no wings: straight to the ground phase
    ASSERT_EQ(w.op().current()->phase, OpPhase::ground);
    c.change(w);
    // The changes above bypass the simulation, so the index still describes the world before them
    // until it is rebuilt.
    w.sim.index.rebuild();
    w.day();
    EXPECT_EQ(w.op().status, c.status);
    // Launched on day 20 and ended by the single step that follows, hence 21.
    EXPECT_EQ(w.op().endDay, 21);
    EXPECT_NE(w.op().log.back().find(c.lastLine), std::string::npos) << w.op().log.back();
  }
}

// The step that starts with a phase day of 75 still passes and the one after it fails. The log
// says day 3 because it counts from the launch, two steps earlier, and does not follow the phase
// day set by hand.
TEST(Operations, GroundAssaultStallsAfterSeventyFiveDays) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::blitz, {kArmy}), std::nullopt);
  w.op().phaseDay = 75;
  w.day();
  EXPECT_EQ(w.op().status, OpStatus::active);
  w.day();
  EXPECT_EQ(w.op().status, OpStatus::failed);
  EXPECT_EQ(w.op().log.back(), "اليوم 3: تعثّر الهجوم البري ولم تسقط المدينة");
}

// Follows one operation through both orders until it is finished, then cancels a second. An
// operation of another country and a finished one get the same answer as an unknown id, so a
// foreign commander learns nothing from the reply.
TEST(Operations, CommanderOrdersMoveOnOrCancel) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::surgical, {}, {{UnitType::cruiseMissile, 6}}, {kWing}), std::nullopt);
  // Kept aside because the id is still needed for the orders refused after the operation has
  // ended.
  const std::int64_t id = w.op().id;
  w.expectRefused(country::kestria, GameCommand::opNext(id), "العملية غير موجودة");
  CommandResult r = w.run(kMe, GameCommand::opNext(id));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.msg.value_or(""), "انتقلت العملية إلى المرحلة التالية");
  EXPECT_EQ(w.op().current()->phase, OpPhase::air);
  // Past the last phase of a plan without ground the operation is done.
  ASSERT_TRUE(w.run(kMe, GameCommand::opNext(id)).ok);
  EXPECT_EQ(w.op().status, OpStatus::success);
  w.expectRefused(kMe, GameCommand::opNext(id), "العملية غير موجودة");
  w.expectRefused(kMe, GameCommand::opCancel(id), "العملية غير موجودة");

  ASSERT_EQ(w.launch(Doctrine::blitz, {kArmy}), std::nullopt);
  r = w.run(kMe, GameCommand::opCancel(w.op().id));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.msg.value_or(""), "أُلغيت العملية");
  EXPECT_EQ(w.op().status, OpStatus::cancelled);
  EXPECT_EQ(w.op().log.back(), "اليوم 1: أُلغيت العملية بأمر القائد");
  // Cancelling gives the army back at once, so it can join a new plan on the same day.
  EXPECT_FALSE(w.sim.ops().busy(kArmy));
}

// Pruning happens in the daily step and counts finished operations alone. Fourteen entries, one
// active and thirteen finished, shrink to thirteen; the active one stays although it is the
// oldest, and the first finished one goes.
TEST(Operations, OnlyTwelveFinishedOperationsAreKept) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::blitz, {kArmy}, {}, {}, province::balCapital), std::nullopt);  // stays active
  std::vector<std::int64_t> finished;
  for (int i = 0; i < 13; ++i) {
    // Army 102 is used since the other is tied up in the active operation. Each launch ends within
    // the call, which frees the army, the target and the running slot for the next round.
    ASSERT_EQ(w.launch(Doctrine::surgical, {102}), std::nullopt);  // done at once
    finished.push_back(w.op().id);
  }
  w.day();
  const auto& ops = w.s().militaryOps;
  ASSERT_EQ(ops.size(), 13u);
  EXPECT_EQ(ops.front().status, OpStatus::active);
  EXPECT_EQ(ops[1].id, finished[1]);  // the oldest finished one went
}

// The limit itself is not enough: at 30 the defender hears nothing, at 31 it does. What counts is
// the defender's knowledge of the attacker, not the reverse.
TEST(Operations, DefenderHearsOfTheLaunchOnlyAboveThirtyKnowledge) {
  for (double knowledge : {30.0, 31.0}) {
    SCOPED_TRACE(knowledge);
    OpWorld w;
    w.s().player = kEnemy;  // notices go to human countries only
    w.s().setKnows(kEnemy, kMe, knowledge);
    // Clears notices from setting up the world, so only those raised by the launch are examined.
    w.sim.notices.clear();
    ASSERT_EQ(w.launch(Doctrine::surgical, {kArmy}), std::nullopt);
    bool heard = false;
    for (const SimNotice& n : w.sim.notices) {
      if (n.country == kEnemy && n.text.starts_with("استخباراتنا: ")) {
        heard = true;
        EXPECT_TRUE(n.pause);
        EXPECT_TRUE(n.alert);
      }
    }
    EXPECT_EQ(heard, knowledge > 30);
  }
}

// Two countries strike the same province, and the effects on it must not add up: fort damage of
// 0.5 and 0.2 counts as 0.5, suppression of 0.3 and 0.6 as 0.6. The refused launches on the way
// show that the war and army checks hold for the second country too.
TEST(Operations, EffectQueriesTakeTheLargestMeterNotTheSum) {
  OpWorld w;
  ASSERT_EQ(w.launch(Doctrine::blitz, {kArmy}), std::nullopt);
  ASSERT_EQ(w.sim.ops().launch(country::kestria, kTarget, Doctrine::surgical, {}, {}, {}),
            "يجب أن تكون في حرب مع صاحب الهدف");
  w.s().wars.back().attackers.push_back(country::kestria);
  w.s().airWings.emplace_back(31, country::kestria, province::kesCapital, AirMission::support,
                              UnitMap{{UnitType::fighterGen4, 2}});
  ASSERT_EQ(w.sim.ops().launch(country::kestria, kTarget, Doctrine::siege, {}, {}, {31}),
            "هذه الخطة تحتاج جيشاً واحداً على الأقل للهجوم البري");
  ASSERT_EQ(w.sim.ops().launch(country::kestria, kTarget, Doctrine::surgical, {}, {}, {31}), std::nullopt);
  // These references are taken after the last launch, since adding an operation may move the list
  // they point into. The entries stand in launch order.
  MilitaryOperation& mine = w.s().militaryOps[0];
  MilitaryOperation& theirs = w.s().militaryOps[1];
  mine.suppression = 0.3;
  mine.fortBreak = 0.5;
  theirs.suppression = 0.6;
  theirs.fortBreak = 0.2;
  const std::vector<int> both{kMe, country::kestria};
  EXPECT_DOUBLE_EQ(w.sim.ops().fortBreak(kTarget, both), 0.5);
  EXPECT_DOUBLE_EQ(w.sim.ops().suppression(kTarget), 0.6);
  // Only the operation in its ground phase gives a ground bonus.
  EXPECT_DOUBLE_EQ(w.sim.ops().groundBonus(kTarget, both), 0.3 * mine.prep());
  EXPECT_DOUBLE_EQ(w.sim.ops().groundBonus(kTarget, {country::kestria}), 0);
}

/// A seed whose first draw lies in [low, high).
GameRng firstDrawIn(double low, double high) {
  // Tries seeds in turn until one fits, without an upper limit, so a range that holds no possible
  // draw would loop forever. Keep the range wide enough to be hit soon.
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng probe(seed);
    const double d = probe.nextDouble();
    // Builds a new generator from the seed, because the probe has already used up the draw the
    // test needs.
    if (d >= low && d < high) return GameRng(seed);
  }
}

// The two ranges lie just below and just above 0.15, so together they pin the chance closely. The
// phase has a single day and moves on to air whether the attack succeeds or not.
TEST(Operations, CyberAttackTriesOnceWithAChanceOfAtLeastFifteenPercent) {
  struct Case {
    double low, high;
    bool succeeds;
  };
  // Counter-intelligence far above our cyber power: the chance rests at its floor of 0.15.
  for (const Case c : {Case{0.10, 0.149, true}, Case{0.151, 0.2, false}}) {
    const bool succeeds = c.succeeds;
    SCOPED_TRACE(succeeds);
    OpWorld w;
    // Gives us cyber power; without it the phase would be skipped at launch and no draw made.
    w.s().countries[kMe].tech.insertOrAssign(TechBranch::cyber, 2);
    w.s().countries[kEnemy].budget.insertOrAssign(BudgetLine::security, 5);
    ASSERT_EQ(w.launch(Doctrine::shockAndAwe, {kArmy}, {}, {kWing}), std::nullopt);
    ASSERT_EQ(w.op().current()->phase, OpPhase::cyber);
    // Set after the launch, so that nothing drawn there can use up the chosen number.
    w.s().rng = firstDrawIn(c.low, c.high);
    w.day();
    const auto& mods = w.s().countries[kEnemy].tempModifiers;
    const bool blinded = std::any_of(mods.begin(), mods.end(), [](const TempModifier& m) {
      // The step runs on day 21 and the effect lasts ten days, which gives 31.
      return m.key == "interception" && m.value == -0.25 && m.until == 31 &&
             m.label == "هجوم سيبراني على الرادارات";
    });
    EXPECT_EQ(blinded, succeeds);
    EXPECT_EQ(w.logged(succeeds ? "نجح الهجوم السيبراني: الرادارات معطلة جزئياً والدفاع الجوي معطّل 20%"
                                : "صدّت دفاعات العدو السيبرانية هجومنا"),
              true);
    // One day planned: the air phase follows at once.
    EXPECT_EQ(w.op().current()->phase, OpPhase::air);
  }
}

// Range is not checked at launch, only when the air phase runs. The phase then ends after one day
// instead of using up its three, and as the plan has nothing after it, the operation counts as a
// success without a single sortie.
TEST(Operations, AnAirPhaseOutOfRangeHandsOverWithoutLosses) {
  OpWorld w;
  w.wing(kWing).base = province::arvWest;  // beyond 1.5 times the attack aircraft's range
  // Guards the premise: if the map changed and brought the base nearer, the test would stop here
  // and not fail further down for an unclear reason.
  ASSERT_GT(w.sim.atlas().distanceKm(province::arvWest, province::balCapital), 900);
  ASSERT_EQ(w.launch(Doctrine::surgical, {}, {}, {kWing}, province::balCapital), std::nullopt);
  w.day();
  EXPECT_TRUE(w.logged("الهدف خارج مدى طائراتنا: تجاوز الغارات"));
  EXPECT_EQ(w.op().status, OpStatus::success);
  EXPECT_EQ(w.wing(kWing).count(UnitType::groundAttack), 40);
  EXPECT_EQ(w.op().sorties, 0);
}

TEST(Operations, EnemyFightersCountAlliesButOnlyTheDefenderLosesAircraft) {
  OpWorld w;
  w.s().airWings.emplace_back(51, kEnemy, province::balNorth, AirMission::support,
                              UnitMap{{UnitType::fighterGen4, 400}});
  w.s().airWings.emplace_back(52, country::kestria, province::balNorth, AirMission::support,
                              UnitMap{{UnitType::fighterGen4, 400}});
  Treaty pact;
  pact.id = w.s().newId();
  pact.type = TreatyType::defensePact;
  pact.a = kEnemy;
  pact.b = country::kestria;
  w.s().treaties.push_back(pact);
  // The treaty was pushed straight into the list, so the state has to be told that its treaties
  // have changed.
  w.s().invalidateTreaties();
  // A force this large makes sure that losses show on both sides and do not round away to nothing.
  w.wing(kWing).units.insertOrAssign(UnitType::groundAttack, 4000);
  ASSERT_EQ(w.launch(Doctrine::surgical, {}, {}, {kWing}), std::nullopt);
  w.day();
  EXPECT_LT(w.wing(51).count(UnitType::fighterGen4), 400);
  EXPECT_EQ(w.wing(52).count(UnitType::fighterGen4), 400);
  EXPECT_GT(w.op().planesLost, 0);
  // Ours is the only wing in the plan, so the operation's count must equal exactly what that wing
  // lost.
  EXPECT_EQ(w.op().planesLost, 4000 - w.wing(kWing).count(UnitType::groundAttack));
  EXPECT_LT(w.wing(kWing).readiness, 1);
}

// The fleet's own orders are replaced while the operation lasts: it goes from patrol to a blockade
// aimed at the defender, and is back on patrol once the operation is cancelled.
TEST(Operations, NavalPhaseBlockadesUntilTheOperationEnds) {
  OpWorld w;
  // A landing needs a coastal target, so the launch below depends on this.
  ASSERT_TRUE(w.sim.atlas().provinces[province::balCapital].coastal);
  w.s().fleets.emplace_back(21, kMe, province::arvCape, FleetMission::patrol,
                            UnitMap{{UnitType::frigate, 6}});
  ASSERT_EQ(w.sim.ops().launch(kMe, province::balCapital, Doctrine::amphibious, {kArmy}, {}, {}, {21}),
            std::nullopt);
  ASSERT_EQ(w.op().current()->phase, OpPhase::naval);
  w.day();
  EXPECT_TRUE(w.logged("قصف بحري وحصار · سيطرتنا البحرية "));
  EXPECT_EQ(w.s().fleets.back().mission, FleetMission::blockade);
  EXPECT_EQ(w.s().fleets.back().targetCountry, kEnemy);
  EXPECT_GT(w.op().fortBreak, 0);
  ASSERT_EQ(w.sim.ops().cancel(kMe, w.op().id), std::nullopt);
  EXPECT_EQ(w.s().fleets.back().mission, FleetMission::patrol);
}

// The draws are matched to within 0.04, so the rows show the first limit to lie between 0.14 and
// 0.16 and the second between 0.34 and 0.36. Both draws must fall below their limits.
TEST(Operations, ComputerOpponentsLaunchOnTwoDraws) {
  struct Case {
    const char* name;
    bool player;
    double first, second;  // the next two draws
    bool launches;
  };
  const Case cases[] = {
      {"both draws low", false, 0.1, 0.3, true},
      {"first draw too high", false, 0.2, 0.3, false},
      {"second draw too high", false, 0.1, 0.4, false},
      {"the player's country", true, 0.1, 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpWorld w;
    // Unless the row asks for the player, another country is made human, so that ours is run by
    // the computer.
    w.s().player = c.player ? kMe : country::sundar;
    CountryState& me = w.s().countries[kMe];
    // With the other two missile types at zero, the expected plan depends on the 30 cruise
    // missiles alone: a quarter is 7.5, cut down to 7.
    me.depot.insertOrAssign(UnitType::shortRangeBallistic, 0);
    me.depot.insertOrAssign(UnitType::mediumRangeBallistic, 0);
    for (std::uint64_t seed = 1;; ++seed) {
      GameRng probe(seed);
      const double a = probe.nextDouble();
      const double b = probe.nextDouble();
      if (std::abs(a - c.first) < 0.04 && std::abs(b - c.second) < 0.04) {
        w.s().rng = GameRng(seed);
        break;
      }
    }
    w.sim.ops().aiConsider(kMe, kArmy, kTarget);
    ASSERT_EQ(w.s().militaryOps.empty(), !c.launches);
    // Without an operation there is nothing for op() to return.
    if (!c.launches) continue;
    EXPECT_EQ(w.op().doctrine, Doctrine::shockAndAwe);                    // missiles in reach
    EXPECT_EQ(w.op().missiles, (UnitMap{{UnitType::cruiseMissile, 7}}));  // a quarter of 30
    EXPECT_EQ(w.op().wings, std::vector<std::int64_t>{kWing});
    EXPECT_EQ(w.op().armies, std::vector<std::int64_t>{kArmy});
  }
}

// The estimate leaves out phases that would be skipped, from the day count as well as from the
// preparation. Its arguments run armies, fleets, missiles, wings.
TEST(Operations, EstimateCountsThePhasesThatWillRun) {
  OpWorld w;
  OperationSystem& ops = w.sim.ops();
  const UnitMap cruise{{UnitType::cruiseMissile, 10}};

  // Without a holder nobody defends: the odds stop at their ceiling.
  OpEstimate open = ops.estimate(kMe, province::frontier, Doctrine::blitz, {kArmy}, {}, {}, {kWing});
  EXPECT_DOUBLE_EQ(open.odds, 0.97);

  // No army for a ground plan: no odds and no weakness warning.
  OpEstimate noArmy = ops.estimate(kMe, kTarget, Doctrine::blitz, {}, {}, {}, {kWing});
  EXPECT_DOUBLE_EQ(noArmy.odds, 0);
  for (const std::string& line : noArmy.warnings) EXPECT_FALSE(line.starts_with("قواتنا البرية أضعف"));
  // Without cyber power the blitz counts its air days and ten ground days, and warns of nothing there.
  EXPECT_EQ(noArmy.days, 2 + 10);
  EXPECT_TRUE(noArmy.warnings.empty());

  // A surgical plan counts three missile and three air days; its odds follow the preparation.
  OpEstimate surgical = ops.estimate(kMe, kTarget, Doctrine::surgical, {}, {}, cruise, {kWing});
  EXPECT_EQ(surgical.days, 6);
  EXPECT_GT(surgical.prep, 0);
  // With a preparation of 0.5 the odds would be 0.7; at 0.7 the product is 0.98 and the ceiling
  // gives 0.95; at 0.02 the floor gives 0.05.
  EXPECT_DOUBLE_EQ(surgical.odds, std::clamp(1.4 * surgical.prep, 0.05, 0.95));

  // Nothing but an army: the preparation phases warn in their order.
  OpEstimate bare = ops.estimate(kMe, kTarget, Doctrine::shockAndAwe, {kArmy}, {}, {}, {});
  // Further warnings may follow, so only the first two are fixed. They come in the order of the
  // plan's phases, air before missiles.
  ASSERT_GE(bare.warnings.size(), 2u);
  EXPECT_EQ(bare.warnings[0], "بلا طيران: الدفاعات الجوية ستبقى سليمة");
  EXPECT_EQ(bare.warnings[1], "بلا صواريخ: التحصينات أقوى");
  EXPECT_DOUBLE_EQ(bare.prep, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

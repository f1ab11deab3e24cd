// Joint operations from our side: the army choice with its blocking reasons,
// the planner's attack day, cost and invitees, and the join sheet inside and
// outside the war, each sheet closing only when the engine says yes.
#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include <cmath>

#include "features/diplomacy/coalition_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/war/coalition_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/market.h"
#include "model/operations.h"
#include "model/proposals.h"

namespace dravik {
// Tests the sheets at two levels. armyPickRows, plannerView and joinSheetView are compared as
// plain data computed from the world, and then the real sheets are opened and driven by finding
// buttons by name and clicking them. Commands end up in a fake session that records them and
// replies when the test calls answer(), so the state between sending and the reply can be checked.
// The tests that send follow one order: fill the state, open() it, goOnline(), show the sheet,
// click, answer.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

class CoalitionSheetTest : public test::GuidanceTest {
 protected:
  // Appends the army, so s.armies.back() is this one until the next is added; the tests rely on
  // that to set its flags.
  static std::int64_t army(GameState& s, const char* name, int at, std::int64_t infantry,
                           int owner = country::arvand) {
    s.armies.emplace_back(s.newId(), owner, name, at, UnitMap{{UnitType::infantry, infantry}});
    return s.armies.back().id;
  }
  /// Arvand at war with Kestria.
  static GameState atWar(std::int64_t& war) {
    // The war's id goes out through the parameter because the state itself is returned by value
    // and later handed to open().
    GameState s = fixtureState();
    war = startWar(s, country::arvand, country::kestria).id;
    return s;
  }
  // Searches the opened world rather than a test's local GameState, so it works after open(). An
  // unknown id throws, since there is no army to refer to.
  const Army& armyOf(std::int64_t id) {
    for (const Army& a : controller->state().armies)
      if (a.id == id) return a;
    throw std::out_of_range("no army");
  }
  const War& war(std::int64_t id) {
    for (const War& w : controller->state().wars)
      if (w.id == id) return w;
    throw std::out_of_range("no war");
  }
  // Rounds a part of a day up, so a march of 3.2 days counts as 4. EXPECT_TRUE does not stop the
  // test, hence the fallback to 0 instead of reading an empty plan.
  int daysTo(std::int64_t armyId, int target) {
    const auto plan = controller->sim().coalition().planFor(armyOf(armyId), target);
    EXPECT_TRUE(plan);
    return plan ? static_cast<int>(std::ceil(plan->days)) : 0;
  }
  // Searches from the app widget rather than from page, the widget the sheets are opened with.
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  void goOnline() { controller->online().setSession(&session); }

  test::FakeOnlineSession session;
};

TEST_F(CoalitionSheetTest, ThePickerListsFreeArmiesStrongestFirstWithTheirReasons) {
  std::int64_t warId = 0;
  GameState s = atWar(warId);
  s.day = 10;
  // The armies are added as weak, strong, busy but expected as strong, busy, weak, so the order
  // has to come from strength and not from insertion.
  const std::int64_t weak = army(s, "الضعيف", province::arvHighland, 800);
  const std::int64_t strong = army(s, "القوي", province::arvSteppe, 6000);
  const std::int64_t busy = army(s, "المشغول", province::arvWest, 3000);
  // The armies that must be left out have 9000 infantry, more than the strongest listed one. If
  // one slipped through, it would change the row count and also take the top row.
  army(s, "في البحر", province::arvCape, 9000);
  s.armies.back().seaTarget = province::sunIsland;
  army(s, "المنسحب", province::arvCape, 9000);
  s.armies.back().retreating = true;
  army(s, "في عملية", province::arvCape, 9000);
  s.armies.back().operation = 77;
  army(s, "لغيرنا", province::kesMarsh, 9000, country::kestria);
  // Any operation that is not done makes its armies busy, the one being joined too; a done one does not.
  s.coalitionOps.emplace_back(s.newId(), warId, country::baltora, province::kesMarsh, 30,
                              std::vector<int>{country::baltora});
  s.coalitionOps.back().armies.insertOrAssign(busy, country::arvand);
  s.coalitionOps.emplace_back(s.newId(), warId, country::baltora, province::kesMarsh, 30,
                              std::vector<int>{country::baltora});
  // The weak army is tied to an operation just like the busy one; the done flag set next is the
  // sole reason it stays free.
  s.coalitionOps.back().armies.insertOrAssign(weak, country::arvand);
  s.coalitionOps.back().done = true;
  open(std::move(s));

  // The set in braces holds the armies already ticked, and the last argument is the attack day,
  // left out here so that lateness plays no part.
  const std::vector<ArmyPickRow> rows = armyPickRows(*controller, province::kesMarsh, {strong}, std::nullopt);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].army, strong);
  EXPECT_EQ(rows[1].army, busy);
  EXPECT_EQ(rows[2].army, weak);
  MilitarySystem& military = controller->simForTests().military();
  // The title shows the computed power, not the number of infantry.
  EXPECT_EQ(rows[0].title, QStringLiteral("القوي · قوة ") + Fmt::count(military.armyPower(armyOf(strong))));
  EXPECT_TRUE(rows[0].checked);
  EXPECT_TRUE(rows[0].subtitle.contains(QStringLiteral(" · برّاً ")));
  EXPECT_EQ(rows[1].subtitle, QStringLiteral("مشارك في عملية أخرى"));
  EXPECT_TRUE(rows[1].blocked);
  // Being busy does not remove an army from the list: it keeps its row, with the reason as
  // subtitle and the tick disabled.
  EXPECT_FALSE(rows[1].enabled);
  EXPECT_FALSE(rows[2].blocked);

  // A blocked army that is already ticked can still be unticked.
  const std::vector<ArmyPickRow> ticked = armyPickRows(*controller, province::kesMarsh, {busy}, std::nullopt);
  EXPECT_TRUE(ticked[1].blocked);
  EXPECT_TRUE(ticked[1].enabled);
  EXPECT_EQ(pickToggled({strong, busy}, busy, false), std::vector<std::int64_t>{strong});
  // Ticking appends at the end, so the choice keeps the order of the clicks.
  EXPECT_EQ(pickToggled({busy}, strong, true), (std::vector<std::int64_t>{busy, strong}));
}

TEST_F(CoalitionSheetTest, AnArmyMayArriveTwoDaysLateButNotThree) {
  std::int64_t warId = 0;
  GameState s = atWar(warId);
  s.day = 10;
  const std::int64_t far = army(s, "البعيد", province::arvWest, 2000);
  open(std::move(s));
  const int days = daysTo(far, province::kesCapital);
  // attackDay is a day of the world's calendar, not a delay. With a march of 6 days from day 10
  // the army arrives on day 16: an attack on day 14 still accepts it, one on day 13 does not.
  const struct {
    int attackDay;
    bool late;
  } cases[] = {{10 + days - 2, false}, {10 + days - 3, true}, {10 + days, false}};
  for (const auto& k : cases) {
    const std::vector<ArmyPickRow> rows = armyPickRows(*controller, province::kesCapital, {}, k.attackDay);
    ASSERT_EQ(rows.size(), 1u);
    // The attack day is printed on failure to tell which case broke.
    EXPECT_EQ(rows[0].blocked, k.late) << k.attackDay;
    if (k.late) {
      EXPECT_EQ(rows[0].subtitle, QStringLiteral("لن يصل في الموعد"));
    }
  }
  // Without an attack day nobody is late.
  EXPECT_FALSE(armyPickRows(*controller, province::kesCapital, {}, std::nullopt)[0].blocked);
}

TEST_F(CoalitionSheetTest, NoRouteToTheTarget) {
  std::int64_t warId = 0;
  GameState s = atWar(warId);
  const std::int64_t stuck = army(s, "المحاصر", province::arvCapital, 2000);
  open(std::move(s));
  // Checks the premise first: if the map offered a route here, the row below would say nothing
  // about the missing one.
  ASSERT_FALSE(controller->sim().coalition().planFor(armyOf(stuck), province::mirel));
  const std::vector<ArmyPickRow> rows = armyPickRows(*controller, province::mirel, {}, std::nullopt);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].subtitle, QStringLiteral("لا طريق إلى الهدف"));
  EXPECT_FALSE(rows[0].enabled);
}

TEST_F(CoalitionSheetTest, ThePlannersDayFollowsTheSlowestChosenArmy) {
  std::int64_t warId = 0;
  GameState s = atWar(warId);
  const std::int64_t near = army(s, "القريب", province::arvSteppe, 2000);
  const std::int64_t far = army(s, "البعيد", province::arvWest, 2000);
  // Plenty of money, so that launchEnabled depends on the choice of armies and not on the cost.
  own(s).treasury = 1e6;
  open(std::move(s));
  const int target = province::kesCapital;
  // With no army chosen the minimum falls back to 2 days and the stored 7 is kept, but there is
  // nothing to launch.
  const PlannerView none = plannerView(*controller, war(warId), target, 7, {});
  EXPECT_EQ(none.minimum, 2);
  EXPECT_EQ(none.delay, 7);
  EXPECT_EQ(none.delayLine, QStringLiteral("بعد 7 أيام (أبطأ جيوشنا يحتاج 2)"));
  EXPECT_FALSE(none.launchEnabled);

  // The expected value is worked out from the simulation instead of written as a number, and held
  // to the planner's range of 2 to 30 days.
  const int slowest = std::clamp(controller->sim().coalition().slowest({far, near}, target), 2, 30);
  const PlannerView both = plannerView(*controller, war(warId), target, 7, {far, near});
  EXPECT_EQ(both.armies, (std::vector<std::int64_t>{near, far}));  // in the world's order
  EXPECT_EQ(both.minimum, slowest);
  EXPECT_EQ(both.delay, std::max(7, slowest));
  EXPECT_TRUE(both.launchEnabled);
  // A stored day below the slowest is raised to it, and is itself again once the armies go.
  EXPECT_EQ(plannerView(*controller, war(warId), target, 1, {far, near}).delay, slowest);
  EXPECT_EQ(plannerView(*controller, war(warId), target, 1, {}).delay, 2);
  EXPECT_EQ(plannerView(*controller, war(warId), target, 7, {}).delay, 7);
  // The upper end holds as well: a stored 45 is cut to 30.
  EXPECT_EQ(plannerView(*controller, war(warId), target, 45, {near}).delay, 30);
}

TEST_F(CoalitionSheetTest, TheCostAgainstTheTreasuryAndTheInvitees) {
  std::int64_t warId = 0;
  GameState s = atWar(warId);
  const std::int64_t far = army(s, "البعيد", province::arvWest, 4000);
  own(s).treasury = 0;
  own(s).stock.fill(0);  // every supply bought, at a price: the trip costs money
  s.market.prices.fill(3);
  // Opens a copy because s is changed and opened a second time below.
  open(GameState(s));
  const PlannerView poor = plannerView(*controller, war(warId), province::kesCapital, 7, {far});
  // A free trip would fit even an empty treasury, and the checks that follow would prove nothing.
  ASSERT_GT(poor.cost, 0);
  EXPECT_TRUE(poor.costOver);
  EXPECT_FALSE(poor.launchEnabled);
  EXPECT_EQ(poor.invitees, QStringLiteral("لا حلفاء لندعوهم: ستكون العملية بقواتنا وحدنا"));
  EXPECT_EQ(poor.costLine, QStringLiteral("تكلفة نقل جيوشنا وإمدادها: ") + Fmt::money(poor.cost) +
                               QStringLiteral(" · الخزينة ") + Fmt::money(0));

  // Equality must count as affordable. The cost from the first world is reused, as just the
  // treasury and the treaty differ in the second.
  own(s).treasury = poor.cost;  // exactly enough
  // The defence pact is what turns Baltora into an invitee; in the first world the line says there
  // are no allies to invite.
  signTreaty(s, TreatyType::defensePact, country::arvand, country::baltora);
  open(std::move(s));
  const PlannerView paid = plannerView(*controller, war(warId), province::kesCapital, 7, {far});
  EXPECT_FALSE(paid.costOver);
  EXPECT_TRUE(paid.launchEnabled);
  EXPECT_EQ(paid.invitees, QStringLiteral("نرسل الدعوة إلى: ") +
                               QString::fromStdString(controller->state().nameOf(country::baltora)));
}

TEST_F(CoalitionSheetTest, ThePlannerSendsTheOperationAndClosesOnlyOnSuccess) {
  std::int64_t warId = 0;
  GameState s = atWar(warId);
  const std::int64_t near = army(s, "القريب", province::arvSteppe, 2000);
  own(s).treasury = 1e6;
  open(std::move(s));
  goOnline();
  // The planner opens with nothing chosen, which is why its launch button starts out disabled.
  showCoalitionPlanner(page, *controller, war(warId), province::kesCapital, {});
  EXPECT_FALSE(button(QStringLiteral("planner-launch"))->isEnabled());
  button(QStringLiteral("pick-army-") + QString::number(near))->click();
  // Let the sheet react and pending deletions run before searching by name again; otherwise a
  // widget on its way out could be found.
  runFrame();
  test::runDeferredDeletes();
  ASSERT_TRUE(button(QStringLiteral("planner-launch"))->isEnabled());
  auto* slider = findByName<QSlider>(&app, QStringLiteral("planner-days"));
  // Read from the slider so that the expected label does not depend on the map's distances.
  const int minimum = slider->minimum();
  EXPECT_EQ(slider->maximum(), 30);
  // QSlider limits a value to its range, so 12 has to lie between the minimum and 30 for the label
  // and the command to show it.
  slider->setValue(12);
  EXPECT_EQ(
      findByName<QLabel>(&app, QStringLiteral("planner-delay"))->text(),
      QStringLiteral("بعد 12 يوماً (أبطأ جيوشنا يحتاج ") + QString::number(minimum) + QStringLiteral(")"));

  button(QStringLiteral("planner-launch"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  // The command carries the slider's 12 as it stands, together with the one ticked army.
  EXPECT_EQ(session.sent[0], GameCommand::operation(warId, province::kesCapital, {near}, 12));
  session.answer(CommandResult::fail("يوم الهجوم قريب جداً"));
  runFrame();
  EXPECT_EQ(app.findChildren<SheetRoute*>().size(), 1);  // refused: still open with its choices
  EXPECT_TRUE(button(QStringLiteral("pick-army-") + QString::number(near))->isChecked());

  // Sends again without choosing anything anew, so the refusal must have left the button usable.
  button(QStringLiteral("planner-launch"))->click();
  session.answer(CommandResult::done("ok"));
  runFrame();
  // The closed sheet may still be waiting for deletion, so deletions run before the check that it
  // is gone.
  test::runDeferredDeletes();
  EXPECT_TRUE(app.findChildren<GameSheet*>(QStringLiteral("coalition-planner-sheet")).isEmpty());
}

TEST_F(CoalitionSheetTest, TheJoinSheetInsideTheWar) {
  std::int64_t warId = 0;
  GameState s = atWar(warId);
  // Day 20 against a launch day of 18 gives the -2 expected in the organizer line.
  s.day = 20;
  const std::int64_t ally = army(s, "جيش الحليف", province::balNorth, 3000, country::baltora);
  const std::int64_t mine = army(s, "جيشنا", province::arvSteppe, 2000);
  // Baltora joins Arvand's side of the war, the one that atWar listed as the attacker.
  s.wars.back().attackers.push_back(country::baltora);
  s.coalitionOps.emplace_back(s.newId(), warId, country::baltora, province::kesCapital, 18,
                              std::vector<int>{country::baltora});
  CoalitionOperation& op = s.coalitionOps.back();
  op.invited = {country::arvand};
  op.armies.insertOrAssign(ally, country::baltora);
  op.armies.insertOrAssign(4242, country::baltora);  // gone
  const std::int64_t opId = op.id;
  Proposal invitation;
  invitation.id = s.newId();
  invitation.type = ProposalType::operation;
  invitation.from = country::baltora;
  invitation.to = country::arvand;
  // Stored as a fraction on purpose: the sheet opened at the end must still find the operation
  // through it.
  invitation.payload["op"] = static_cast<double>(opId) + 0.25;  // the integer part counts
  open(std::move(s));

  const CoalitionOperation& record = controller->state().coalitionOps.back();
  MilitarySystem& military = controller->simForTests().military();
  // Our army is passed as a choice and is not yet part of the operation, though its power already
  // counts in the strength. The army that is gone adds nothing.
  const JoinSheetView view = joinSheetView(*controller, record, {mine});
  const QString baltora = QString::fromStdString(controller->state().nameOf(country::baltora));
  // The attack day has passed: the difference is shown as it is.
  EXPECT_EQ(view.organizerLine,
            QStringLiteral("المنظِّم: ") + baltora + QStringLiteral(" · يوم الهجوم بعد -2 يوماً"));
  EXPECT_EQ(view.alliesLine,
            QStringLiteral("جيوش الحلفاء حتى الآن: جيش الحليف (") + baltora + QStringLiteral(")"));
  EXPECT_TRUE(view.inWar);
  EXPECT_DOUBLE_EQ(view.strength, military.armyPower(armyOf(ally)) + military.armyPower(armyOf(mine)));
  // Inside the war, joining takes at least one army, so an empty choice disables it.
  EXPECT_FALSE(joinSheetView(*controller, record, {}).joinEnabled);

  goOnline();
  showCoalitionJoin(page, *controller, invitation, {});
  ASSERT_TRUE(findByName(&app, QStringLiteral("coalition-join-sheet")));
  // The sheet starts with no army ticked, which matches the empty choice checked above.
  EXPECT_FALSE(button(QStringLiteral("join-send"))->isEnabled());
}

TEST_F(CoalitionSheetTest, OutsideTheWarTheSheetEntersItFirstAndRebuilds) {
  GameState s = fixtureState();
  const std::int64_t warId = startWar(s, country::baltora, country::kestria).id;
  // We do have an army that could be picked, so the missing picker below is due to the war and not
  // to a lack of armies.
  army(s, "جيشنا", province::arvSteppe, 2000);
  s.coalitionOps.emplace_back(s.newId(), warId, country::baltora, province::kesCapital, 30,
                              std::vector<int>{country::baltora});
  s.coalitionOps.back().invited = {country::arvand};
  const std::int64_t opId = s.coalitionOps.back().id;
  Proposal invitation;
  invitation.type = ProposalType::operation;
  invitation.to = country::arvand;
  invitation.payload["op"] = opId;
  open(std::move(s));

  // No armies are in the operation yet, which gives the wording for an empty allies line.
  const JoinSheetView view = joinSheetView(*controller, controller->state().coalitionOps.back(), {});
  EXPECT_FALSE(view.inWar);
  EXPECT_EQ(view.alliesLine, QStringLiteral("جيوش الحلفاء حتى الآن: لا شيء"));
  goOnline();
  showCoalitionJoin(page, *controller, invitation, {});
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("army-picker")).isEmpty());
  button(QStringLiteral("join-enter"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  // Entering the war uses the same command as joining, with an empty list of armies.
  EXPECT_EQ(session.sent[0], GameCommand::joinOperation(opId, {}));
  // The engine takes us into the war; whatever it says, the sheet rebuilds and stays.
  controller->stateForTests().wars.back().attackers.push_back(country::arvand);
  // The fake session changes nothing in the world, so the test added Arvand to the attackers
  // itself before this answer. The rebuild then reads a world in which we are at war.
  session.answer(CommandResult::done("ok"));
  runFrame();
  test::runDeferredDeletes();
  // The picker was absent before the click, so finding it now shows that the sheet was rebuilt for
  // a country inside the war.
  EXPECT_TRUE(findByName(&app, QStringLiteral("army-picker")));
  EXPECT_TRUE(findByName(&app, QStringLiteral("coalition-join-sheet")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Operations on world2026 of the real atlas, India at war with Pakistan: a
// blitz planned and launched from the planner on a border province, its
// phase skipped and the operation cancelled from its card, the report of the
// cancelled operation, a landing kept on an inland target and refused, and
// the fourth running operation refused.
#include <QLabel>

#include "features/navy_air/strike_target_sheet.h"
#include "features/war/operation_sheet.h"
#include "features/war/operation_sheet_planner.h"
#include "support/real_world_panel_test.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/operations.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

// The test walks one game from start to end, so each step depends on the state the steps before it
// left behind. Every helper calls settle() before it returns or looks for a new widget, because
// the app builds and removes sheets between steps.
class OperationRealWorldTest : public test::RealWorldPanelTest {
 protected:
  // The pointer is good only while that planner is open. A launch that succeeds closes the
  // planner, so the test calls this again before each new plan.
  op_planner::Planner* openPlanner() {
    navigate(page, controller.get(), ShowOperationPlanner{});
    settle();
    return findByName<op_planner::Planner>(&app, QStringLiteral("operation-planner"));
  }
  /// Picks the province through the real target picker, as the map would.
  void target(op_planner::Planner* planner, int province) {
    // The picker exists only once pickTarget() has run and the app has settled, so the search for
    // it must come after both. The second settle, after finish(), lets the chosen aim reach the
    // plan before it is checked.
    planner->pickTarget();
    settle();
    auto* picker = app.findChild<StrikeTargetSheet*>();
    // A failed ASSERT leaves only this helper, which must return void for the macro to compile.
    // The test body then carries on with the step after the call.
    ASSERT_NE(picker, nullptr);
    picker->finish(strikeAimAt(*controller, province));
    settle();
    ASSERT_TRUE(planner->plan().chosenTarget);
    ASSERT_EQ(planner->plan().chosenTarget->province, province);
  }
  // The pointers lead into the live militaryOps vector, so use them before anything adds an
  // operation, and keep the id when an operation is needed later.
  std::vector<const MilitaryOperation*> active() {
    std::vector<const MilitaryOperation*> out;
    for (const MilitaryOperation& op : controller->state().militaryOps)
      if (op.owner == controller->state().player && op.status == OpStatus::active) out.push_back(&op);
    return out;
  }
  void closeSheets() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    settle();
  }
};

TEST_F(OperationRealWorldTest, IndiaAtWarWithPakistan) {
  GameController& c = play("IND");
  GameState& state = c.stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const int india = state.player;
  const int pakistan = atlas.indexById.at("PAK");
  // War is declared through the engine's own command rather than by editing the state. It goes
  // straight to the simulation, so the controller is refreshed afterwards, before any sheet reads
  // the game.
  const CommandResult declared =
      c.simForTests().commands().apply(india, GameCommand::declare(pakistan, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  c.refresh(true);

  // Pakistani provinces: one on the Indian border, Karachi's, and inland ones.
  std::vector<int> border, inland;
  for (const ProvinceDef& p : atlas.provinces) {
    // What counts is who controls a province now, so the lists follow the state of the game and
    // not the atlas alone.
    if (state.provinces[static_cast<std::size_t>(p.index)].controller() != pakistan) continue;
    const bool touchesIndia = std::any_of(p.neighbors.begin(), p.neighbors.end(), [&](int n) {
      return state.provinces[static_cast<std::size_t>(n)].controller() == india;
    });
    // The two lists can overlap: a border province without a coast goes into both.
    if (touchesIndia) border.push_back(p.index);
    if (!p.coastal) inland.push_back(p.index);
  }
  // Three are needed because the loop near the end launches at border[0], border[1] and border[2].
  ASSERT_GE(border.size(), 3u);
  ASSERT_FALSE(inland.empty());
  const std::vector<StrikeAim> places = strikeAimsOf(c, pakistan);
  const auto karachi = std::find_if(places.begin(), places.end(),
                                    [](const StrikeAim& a) { return a.name == QStringLiteral("كراتشي"); });
  ASSERT_NE(karachi, places.end());
  // The landing part rests on this: the amphibious doctrine is first chosen on a coastal target
  // and only then moved to an inland one.
  ASSERT_TRUE(atlas.provinces[static_cast<std::size_t>(karachi->province)].coastal);

  // A blitz with the proposed forces.
  op_planner::Planner* planner = openPlanner();
  ASSERT_NE(planner, nullptr);
  shoot(QStringLiteral("operation-real-planner"));
  target(planner, border[0]);
  click(planner, QStringLiteral("doctrine-blitz"));
  shoot(QStringLiteral("operation-real-planner-target"));
  // This is a copy, taken before the launch, because the planner and its plan are gone by the time
  // the launched armies are compared with it.
  const std::vector<std::int64_t> proposed = planner->plan().pickedArmies;
  ASSERT_FALSE(proposed.empty());
  click(planner, QStringLiteral("planner-launch"));
  EXPECT_EQ(toast(), QStringLiteral("انطلقت العملية"));
  settle();
  EXPECT_EQ(app.findChild<op_planner::Planner*>(QStringLiteral("operation-planner")), nullptr);
  ASSERT_EQ(active().size(), 1u);
  const MilitaryOperation& launched = *active().front();
  // The id outlives the reference: the card's widget names, the later lookups and the report all
  // go by it.
  const std::int64_t id = launched.id;
  EXPECT_EQ(launched.doctrine, Doctrine::blitz);
  EXPECT_EQ(launched.armies, proposed);

  navigate(page, controller.get(), ShowOperations{});
  settle();
  QWidget* sheet = findByName<QWidget>(&app, QStringLiteral("operations-sheet"));
  ASSERT_NE(sheet, nullptr);
  const QString key = QStringLiteral("op-") + QString::number(id);
  auto* title = findByName<LineText>(sheet, key + QStringLiteral("-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->text().startsWith(QStringLiteral("عملية "))) << title->text().toStdString();
  shoot(QStringLiteral("operation-real-sheet"));

  // The commander skips the phase under way, then calls the operation off.
  const int phase = launched.phase;
  click(sheet, key + QStringLiteral("-next"));
  EXPECT_EQ(toast(), QStringLiteral("انتقلت العملية إلى المرحلة التالية"));
  // Looks the operation up afresh on each call. A cancelled operation stays in militaryOps with a
  // new status, so the lookup still finds it after the cancel.
  auto find = [&]() -> const MilitaryOperation& {
    return *std::find_if(state.militaryOps.begin(), state.militaryOps.end(),
                         [id](const MilitaryOperation& op) { return op.id == id; });
  };
  // The check asks for a later phase, not for the very next one, so a skip that jumps over several
  // phases passes too.
  EXPECT_GT(find().phase, phase);
  click(sheet, key + QStringLiteral("-cancel"));
  EXPECT_EQ(toast(), QStringLiteral("أُلغيت العملية"));
  EXPECT_EQ(find().status, OpStatus::cancelled);
  // The sheet was not reopened: the same sheet must show the new status and drop the cancel button
  // by itself.
  EXPECT_EQ(findByName<LineText>(sheet, key + QStringLiteral("-status"))->text(), QStringLiteral("أُلغيت"));
  EXPECT_EQ(sheet->findChild<QWidget*>(key + QStringLiteral("-cancel")), nullptr);
  closeSheets();

  // The dialog check's report of the cancelled operation.
  int reported = 0;
  // The callback counts how often the report completes. It must run exactly once, after the OK
  // button.
  navigate(page, controller.get(), ShowOperationReport{id}, [&reported] { ++reported; });
  settle();
  auto* report = findByName<QLabel>(&app, QStringLiteral("op-report-title"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->text(), QString::fromStdString(find().name) + QStringLiteral(": أُلغيت"));
  shoot(QStringLiteral("operation-real-report"));
  click(&app, QStringLiteral("op-report-ok"));
  EXPECT_EQ(reported, 1);

  // A landing chosen on Karachi stays chosen on an inland target, and the engine refuses it.
  planner = openPlanner();
  target(planner, static_cast<int>(karachi->province));
  click(planner, QStringLiteral("doctrine-amphibious"));
  EXPECT_EQ(planner->plan().chosenDoctrine, Doctrine::amphibious);
  target(planner, inland[0]);
  EXPECT_EQ(planner->plan().chosenDoctrine, Doctrine::amphibious);
  // A full copy of the plan, so the checks after the refusal compare the planner with what it held
  // before the click.
  const op_planner::PlannerState before = planner->plan();
  click(planner, QStringLiteral("planner-launch"));
  EXPECT_EQ(toast(), QStringLiteral("الإنزال البحري يحتاج هدفاً ساحلياً"));
  ASSERT_NE(app.findChild<op_planner::Planner*>(QStringLiteral("operation-planner")), nullptr);
  EXPECT_EQ(planner->plan().pickedArmies, before.pickedArmies);
  EXPECT_EQ(planner->plan().chosenTarget, before.chosenTarget);
  // The blitz was cancelled and the landing refused, so the count of running operations starts
  // from zero for the last part.
  EXPECT_TRUE(active().empty());
  closeSheets();

  // Three at once, then a fourth is refused.
  for (std::size_t i = 0; i < 3; ++i) {
    planner = openPlanner();
    // The first round aims at border[0] again, the target of the cancelled blitz, so an ended
    // operation must not block a new one there.
    target(planner, border[i]);
    click(planner, QStringLiteral("doctrine-blitz"));
    click(planner, QStringLiteral("planner-launch"));
    EXPECT_EQ(toast(), QStringLiteral("انطلقت العملية")) << i;
    closeSheets();
  }
  ASSERT_EQ(active().size(), 3u);
  planner = openPlanner();
  // No doctrine is clicked here; the toast must name the limit of three. The cancelled blitz does
  // not use up a place: four operations have been launched by now, and three are active.
  target(planner, static_cast<int>(karachi->province));
  click(planner, QStringLiteral("planner-launch"));
  EXPECT_EQ(toast(), QStringLiteral("لديك 3 عمليات جارية، أنهِ إحداها أولاً"));
  EXPECT_NE(app.findChild<op_planner::Planner*>(QStringLiteral("operation-planner")), nullptr);
  EXPECT_EQ(active().size(), 3u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// A step after a wait reaches its panel only while the panel is on screen:
// a sheet closed while its command is on the way gets neither the step nor a toast.
#include <QTest>

#include "app/kelvora_app.h"
#include "game/act.h"
#include "game/controller_fixture.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/still_shown.h"
#include "ui/toast.h"

#include "engine/commands/game_command.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Members are destroyed in reverse order, so session is declared first to outlive app. A
// controller made inside a test body goes before both, and the session pointer it was given stays
// valid throughout.
class StillShownTest : public test::ControllerTest {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(800, 1000)); }
  // Also runs after a failed ASSERT has left the test body early, so a toast from one test is not
  // found by currentToast() in the next.
  void TearDown() override {
    if (currentToast()) currentToast()->remove();
    test::runDeferredDeletes();
  }

  /// A sheet holding one panel; the panel is deleted with the sheet.
  QPointer<QWidget> openPanel(SheetRoute*& sheet) {
    QPointer<QWidget> panel;
    // The builder captures the local panel by reference, so it has to run before this method
    // returns; the tests assert that panel is set.
    sheet = showGameSheet(
        page, [&](SheetRoute&) { return panel = new QWidget; }, 0.6);
    test::runFrame();
    return panel;
  }

  test::FakeOnlineSession session;
  KelvoraApp app;
  QWidget* page = nullptr;
};

// The open round is the control: it shows that the same failed answer does bring a step and a
// toast, so their absence in the closed round means something.
TEST_F(StillShownTest, ASheetClosedWhileItsCommandWaitsGetsNoStepAndNoToast) {
  auto c = make();
  c->online().setSession(&session);
  for (bool close : {false, true}) {
    SCOPED_TRACE(close);
    SheetRoute* sheet = nullptr;
    QPointer<QWidget> panel = openPanel(sheet);
    ASSERT_TRUE(panel && panel->isVisible());
    std::vector<bool> steps;
    QFuture<bool> answer = runAct(panel, *c, GameCommand::train(5), {.quiet = true});
    // The continuation finishes even when whenShown skips its body, so awaiting it below proves
    // the step was dropped and not merely late.
    QFuture<void> step =
        answer.then(QCoreApplication::instance(), whenShown(panel, [&](bool ok) { steps.push_back(ok); }));
    if (close) {
      sheet->close();
      // Closing alone may leave the panel waiting for deletion; this carries the deletion out
      // before the answer is sent.
      test::runDeferredDeletes();
      ASSERT_FALSE(panel);
    }
    session.answer(CommandResult::fail("لا"));
    ASSERT_TRUE(test::await(step));
    EXPECT_EQ(steps, close ? std::vector<bool>{} : std::vector<bool>{false});
    // The open round expects a toast although the command was started with quiet set, as the
    // answer is a failure.
    EXPECT_EQ(currentToast() != nullptr, !close);
    if (currentToast()) currentToast()->remove();
    if (!close) sheet->close();
    test::runDeferredDeletes();
  }
}

TEST_F(StillShownTest, AHiddenOrDeletedViewSkipsTheStep) {
  int steps = 0;
  auto* view = new QWidget(page);
  view->show();
  auto step = whenShown(view, [&] { ++steps; });
  step();
  view->hide();
  step();
  // Shown again so that the last call is skipped for the deletion alone, not because the view was
  // still hidden.
  view->show();
  delete view;
  step();
  EXPECT_EQ(steps, 1);
}

TEST_F(StillShownTest, AnAnswerArrivingAfterItsPanelClosedIsDropped) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close);
    SheetRoute* sheet = nullptr;
    QPointer<QWidget> panel = openPanel(sheet);
    std::vector<bool> answers;
    DialogService::current().confirm(panel, {.title = QStringLiteral("متأكد؟")},
                                     whenShown(panel, [&](bool yes) { answers.push_back(yes); }));
    if (close) {
      sheet->close();
      test::runDeferredDeletes();
    }
    // Searched from app because the question stays open after the sheet is gone; the click then
    // reaches a callback whose panel is already deleted.
    auto* accept = test::findByName<QAbstractButton>(&app, QStringLiteral("ask-accept"));
    ASSERT_TRUE(accept);
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_EQ(answers, close ? std::vector<bool>{} : std::vector<bool>{true});
    if (!close) sheet->close();
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

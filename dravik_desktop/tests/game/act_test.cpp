// The panels' command entry: which answer becomes a toast, and the council's
// warning before an online deal with a sanctioned partner.
#include <QTest>

#include "app/kelvora_app.h"
#include "game/act.h"
#include "game/controller_fixture.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

#include "engine/commands/game_command.h"

namespace dravik {
// Drives runAct with a controller and checks three things: the bool its future carries, the toast
// on screen and the commands that reach the session. Online tests attach the fixture's fake
// session, start the command, then feed the reply through session.answer, so the test decides when
// the future can finish. Without a session the controller answers by itself. A sanctioned arms
// deal adds a step in front: a dialog holds the command back until the player chooses.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;

class ActTest : public test::ControllerTest {
 protected:
  void SetUp() override { page = test::showBlankPage(app); }
  // Runs before the fixture's members are destroyed, so the toast and widgets queued for deletion
  // go while the application object still exists.
  void TearDown() override {
    if (currentToast()) currentToast()->remove();
    test::runDeferredDeletes();
  }

  /// An online world in which the council sanctions Baltora's arms trade.
  std::unique_ptr<GameController> sanctionedWorld(bool online) {
    GameState state = fixtureState();
    // With false the same sanction stands in a single-player world without a session, so the mode
    // is the only difference between the two worlds.
    state.settings.online = online;
    Resolution r;
    r.id = 1;
    r.type = ResolutionType::sanctions;
    r.target = country::baltora;
    r.measures = {"arms"};
    r.state = "passed";
    r.until = 100;
    state.council.resolutions.push_back(r);
    auto c = make(std::move(state));
    if (online) c->online().setSession(&session);
    return c;
  }
  static GameCommand armsDeal() { return GameCommand::buyArms(country::baltora, UnitType::infantry, 2); }

  // A closed route can still be a child of the app until its deferred delete runs, so closed ones
  // are left out; otherwise a later pass of a loop could count the dialog of an earlier one.
  QList<DialogRoute*> openDialogs() const {
    QList<DialogRoute*> open;
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (!d->closed()) open << d;
    return open;
  }

  // The controller is handed a plain pointer to this; as a fixture member it outlives the
  // controllers that the test bodies hold as locals.
  test::FakeOnlineSession session;
  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(ActTest, TheAnswerBecomesAToastByItsOutcomeAndTheOptions) {
  struct Case {
    const char* name;
    ActOptions options;
    CommandResult result;
    // No value means that no toast may appear; the error flag below is then not compared.
    std::optional<QString> toast;
    bool error;
  };
  // A failure shows its own message as an error, whatever the options say. A success shows the
  // caller's text in place of the command's, and nothing when quiet is set, even if the caller
  // gave a text.
  const Case cases[] = {
      {"success with a message", {}, CommandResult::done("تم التدريب"), QStringLiteral("تم التدريب"), false},
      {"quiet success", {.quiet = true}, CommandResult::done("تم"), std::nullopt, false},
      {"quiet failure", {.quiet = true}, CommandResult::fail("لا مال"), QStringLiteral("لا مال"), true},
      {"success without a message", {}, CommandResult::done(), std::nullopt, false},
      {"success with an empty message", {}, CommandResult::done(""), std::nullopt, false},
      {"own success text",
       {.success = QStringLiteral("بدأ التدريب")},
       CommandResult::done("تم"),
       QStringLiteral("بدأ التدريب"),
       false},
      {"own success text on failure",
       {.success = QStringLiteral("بدأ التدريب")},
       CommandResult::fail("لا مال"),
       QStringLiteral("لا مال"),
       true},
      {"own success text, quiet",
       {.quiet = true, .success = QStringLiteral("بدأ")},
       CommandResult::done("تم"),
       std::nullopt,
       false},
  };
  auto c = make();
  c->online().setSession(&session);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The command has to be under way before the session answers, since the reply is what
    // completes this future.
    QFuture<bool> answer = runAct(page, *c, GameCommand::train(5), k.options);
    session.answer(k.result);
    ASSERT_TRUE(test::await(answer));
    // The future reports the command's outcome even where no toast is shown.
    EXPECT_EQ(answer.result(), k.result.ok);
    Toast* toast = currentToast();
    EXPECT_EQ(toast != nullptr, k.toast.has_value());
    if (toast && k.toast) {
      EXPECT_EQ(toast->text(), *k.toast);
      EXPECT_EQ(toast->error(), k.error);
    }
    // Clears the toast so that the next case cannot mistake it for its own.
    if (toast) toast->remove();
    test::runDeferredDeletes();
  }
  EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(ActTest, ASinglePlayerCommandShowsItsOwnAnswer) {
  auto c = make();
  QFuture<bool> answer = runAct(page, *c, GameCommand{"guide", {{"s", "nowhere"}}});
  // Even with no session involved the future is still open when runAct returns, so callers have to
  // wait for it.
  EXPECT_FALSE(answer.isFinished());
  ASSERT_TRUE(test::await(answer));
  EXPECT_FALSE(answer.result());
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("خطوة غير معروفة"));
  EXPECT_TRUE(currentToast()->error());
}

TEST_F(ActTest, GoingBackFromTheWarningSendsNothing) {
  struct Case {
    const char* name;
    void (*leave)(DialogRoute*);
  };
  const Case cases[] = {
      {"تراجع",
       [](DialogRoute* d) {
         QTest::mouseClick(test::findByName<QAbstractButton>(d, QStringLiteral("sanction-back")),
                           Qt::LeftButton);
       }},
      {"a tap outside", [](DialogRoute* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5)); }},
      {"Escape", [](DialogRoute* d) { QTest::keyClick(d, Qt::Key_Escape); }},
  };
  // One controller serves all three ways out, so a command that slipped through in an early pass
  // would still show in the sent list or the revision later.
  auto c = sanctionedWorld(true);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QFuture<bool> answer = runAct(page, *c, armsDeal());
    const QList<DialogRoute*> dialogs = openDialogs();
    ASSERT_EQ(dialogs.size(), 1);
    const QLabel* text = test::findByName<QLabel>(dialogs[0], QStringLiteral("sanction-text"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().startsWith(QString::fromStdString(c->state().nameOf(country::baltora))));
    // The text contains a country name, which plain text format keeps from being read as markup.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(test::findByName<QLabel>(dialogs[0], QStringLiteral("sanction-title"))->text(),
              QStringLiteral("تحذير مجلس الأمن"));
    // The future stays open while the dialog waits for a choice.
    EXPECT_FALSE(answer.isFinished());
    k.leave(dialogs[0]);
    ASSERT_TRUE(test::await(answer));
    // Backing out answers false just as a failed command does, but without an error toast.
    EXPECT_FALSE(answer.result());
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(currentToast(), nullptr);
    EXPECT_EQ(c->revision(), 0);
  }
}

TEST_F(ActTest, GoingOnDespiteTheSanctionSendsTheCommand) {
  auto c = sanctionedWorld(true);
  QFuture<bool> answer = runAct(page, *c, armsDeal());
  ASSERT_EQ(openDialogs().size(), 1);
  QTest::mouseClick(test::findByName<QAbstractButton>(openDialogs()[0], QStringLiteral("sanction-go")),
                    Qt::LeftButton);
  // Checked with no wait after the click: confirming passes the command on directly, and the next
  // line shows that it arrives unchanged.
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], armsDeal());
  session.answer(CommandResult::done("تمت الصفقة"));
  ASSERT_TRUE(test::await(answer));
  EXPECT_TRUE(answer.result());
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("تمت الصفقة"));
}

// The sanction is the same as in the online tests, yet no dialog opens and the revision goes from
// 0 to 1.
TEST_F(ActTest, SinglePlayerNeverWarns) {
  auto c = sanctionedWorld(false);
  QFuture<bool> answer = runAct(page, *c, armsDeal());
  EXPECT_TRUE(openDialogs().isEmpty());
  EXPECT_EQ(c->revision(), 1);  // applied at once
  ASSERT_TRUE(test::await(answer));
}

TEST_F(ActTest, AViewClosedMeanwhileGetsNoToastButTheAnswer) {
  auto c = make();
  c->online().setSession(&session);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    auto* panel = new QWidget(page);
    panel->show();
    QFuture<bool> answer = runAct(panel, *c, GameCommand::train(5));
    // The view goes away between command and reply, so the code that handles the reply must not
    // rely on the widget it was given.
    delete panel;
    session.answer(ok ? CommandResult::done("تم") : CommandResult::fail("لا"));
    ASSERT_TRUE(test::await(answer));
    EXPECT_EQ(answer.result(), ok);
    // This holds for the failure as well, which would otherwise show even in quiet mode.
    EXPECT_EQ(currentToast(), nullptr);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

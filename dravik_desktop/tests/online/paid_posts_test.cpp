// The paid posts: the form's gold line and confirm button for the gold held,
// the text field's limit, what a cancel and a confirm send, the toasts of the
// answer, and the gates of a game without a session and a round without gold.
#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/paid_posts.h"
#include "features/online/round_gold.h"
#include "game/guidance_fixture.h"
#include "online/gold_test_support.h"
#include "online/online_test_support.h"
#include "ui/dialog_route.h"

namespace dravik {
// Checks the paid posts in two layers. The first test asks the view function directly, with no
// window, what a given amount of gold shows. The rest open the real complaint and announcement
// dialogs on a page and work them through named widgets. There, a fake session holds the gold and
// records what a confirm sends; the test then supplies the answer and reads the resulting toast.
// Except where its absence is the point, the session is attached to the controller before a dialog
// is asked for.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;
using test::waitUntil;

// The price of an announcement is the boundary: 99 gold gives a red line and a dead button, 100
// gives a plain line and a live one. The complaint shows no line and stays enabled even at 0.
TEST(PaidPostTest, TheGoldLineAndTheConfirmFollowTheGoldHeld) {
  const struct {
    const char* name;
    const PaidPost& post;
    std::int64_t gold;
    bool line;
    bool red;
    bool enabled;
  } cases[] = {
      {"complaint without gold", councilComplaintPost(), 0, false, false, true},
      {"announcement at 99", announcementPost(), 99, true, true, false},
      {"announcement at 100", announcementPost(), 100, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PostFormView view = postFormView(c.post, c.gold);
    EXPECT_EQ(view.goldLine, c.line);
    EXPECT_EQ(view.goldShort, c.red);
    EXPECT_EQ(view.confirmEnabled, c.enabled);
    // The wording is compared only where a line is shown, so the complaint's unused text is left
    // open.
    if (c.line) {
      EXPECT_EQ(view.goldText, QStringLiteral("رصيدك ") + QString::number(c.gold) + QStringLiteral(" ذهب"));
    }
  }
  EXPECT_EQ(councilComplaintPost().item, QStringLiteral("complaint"));
  EXPECT_EQ(announcementPost().item, QStringLiteral("announce"));
}

class PaidPostsTest : public test::GuidanceTest {
 protected:
  // The game is opened without a session, so each test that needs one attaches it itself.
  void SetUp() override {
    test::GuidanceTest::SetUp();
    open(fixtureState());
  }
  // Returns the first dialog not yet closed, or null. A closed dialog can still be among the app's
  // children, so the check keeps a cancelled form from being mistaken for the next one.
  DialogRoute* form() {
    for (DialogRoute* r : app.findChildren<DialogRoute*>())
      if (!r->closed()) return r;
    return nullptr;
  }
  // Looks inside whatever form is open at the moment of the call, so a test asserts that form() is
  // not null before using it.
  QPlainTextEdit* field() { return findByName<QPlainTextEdit>(form(), QStringLiteral("post-field")); }
  QAbstractButton* button(const char* name) {
    return findByName<QAbstractButton>(form(), QString::fromUtf8(name));
  }
  /// Whether the label is written in the kit's red.
  static bool red(QLabel* label) {
    // Qt may settle a widget's style and palette only when it is polished, so the colour is read
    // after forcing that.
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText) == argb(Kit::red);
  }
  // A toast already removed counts as none, so an empty string means nothing is on show.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }

  test::GoldSession session;
  // How many times the dialogs have called back to say they are finished.
  int done = 0;
};

// Each dialog must still call back when it declines to open, hence 2; a caller waiting for that
// call would otherwise be stuck. No toast explains the refusal.
TEST_F(PaidPostsTest, WithoutASessionNothingOpens) {
  showCouncilComplaint(page, *controller, [&] { ++done; });
  showAnnounceDialog(page, *controller, [&] { ++done; });
  runFrame();
  EXPECT_EQ(form(), nullptr);
  EXPECT_EQ(toast(), QString());
  EXPECT_EQ(done, 2);
}

TEST_F(PaidPostsTest, InARoundWithoutGoldOnlyTheComplaintOpens) {
  session.info = RoundInfo{.id = 3, .ng = true};
  controller->online().setSession(&session);
  showAnnounceDialog(page, *controller, [&] { ++done; });
  runFrame();
  EXPECT_EQ(form(), nullptr);
  EXPECT_EQ(toast(), qtext(kNoGoldText));
  // The refused announcement finishes at once, after its toast.
  EXPECT_EQ(done, 1);
  showCouncilComplaint(page, *controller, [&] { ++done; });
  runFrame();
  ASSERT_TRUE(form());
  EXPECT_EQ(form()->objectName(), QStringLiteral("post-complaint"));
  EXPECT_EQ(form()->findChild<QWidget*>(QStringLiteral("post-gold")), nullptr);
  EXPECT_TRUE(button("post-send")->isEnabled());
}

TEST_F(PaidPostsTest, TheAnnouncementFormShowsTheGoldAndStopsAt200) {
  controller->online().setSession(&session);
  session.held = 99;
  showAnnounceDialog(page, *controller);
  runFrame();
  ASSERT_TRUE(form());
  EXPECT_EQ(findByName<QLabel>(form(), QStringLiteral("post-title"))->text(),
            QStringLiteral("إعلان منبثق لكل اللاعبين"));
  EXPECT_EQ(field()->placeholderText(), QStringLiteral("نص الإعلان"));
  EXPECT_EQ(button("post-send")->text(), QStringLiteral("انشر بـ100 ذهب"));
  auto* gold = findByName<QLabel>(form(), QStringLiteral("post-gold"));
  EXPECT_EQ(gold->text(), QStringLiteral("رصيدك 99 ذهب"));
  EXPECT_TRUE(red(gold));
  EXPECT_FALSE(button("post-send")->isEnabled());
  EXPECT_EQ(form()->box()->width(), 380);
  // Closed before the second opening, because form() returns the first open dialog it finds.
  button("post-cancel")->click();
  runFrame();

  session.held = 100;
  showAnnounceDialog(page, *controller);
  runFrame();
  ASSERT_TRUE(form());
  EXPECT_FALSE(red(findByName<QLabel>(form(), QStringLiteral("post-gold"))));
  EXPECT_TRUE(button("post-send")->isEnabled());
  // Typing stops at the limit; a paste past it keeps what fits.
  field()->insertPlainText(QString(199, u'ب'));
  // One place is left after 199 letters, so of these four only the first is kept: 199 + 1 = 200,
  // ending in that letter.
  field()->insertPlainText(QStringLiteral("جدهو"));
  EXPECT_EQ(field()->toPlainText().size(), 200);
  EXPECT_TRUE(field()->toPlainText().endsWith(u'ج'));
  field()->setFocus();
  // Real key presses take another way in than the insertions above; at the limit they must neither
  // add text nor replace the last letter.
  QTest::keyClicks(field(), QStringLiteral("abc"));
  EXPECT_EQ(field()->toPlainText().size(), 200);
  EXPECT_TRUE(field()->toPlainText().endsWith(u'ج'));
  EXPECT_EQ(findByName<QLabel>(form(), QStringLiteral("post-count"))->text(), QStringLiteral("200/200"));
  button("post-cancel")->click();
  runFrame();
  // The recorded uses are not cleared in between, so this covers both cancels.
  EXPECT_TRUE(session.uses.empty()) << "a cancel sends nothing";
}

// Gold told while the form is open changes its line and its button at once, both ways.
TEST_F(PaidPostsTest, TheAnnouncementFormFollowsTheGoldWhileOpen) {
  controller->online().setSession(&session);
  session.held = 10;
  showAnnounceDialog(page, *controller);
  runFrame();
  ASSERT_TRUE(form());
  const struct {
    std::int64_t gold;
    // The form opens short, with 10 gold. The steps then cross the price of 100 upwards, back down
    // to one below it, and up to exactly enough.
    bool enough;
  } steps[] = {{510, true}, {99, false}, {100, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.gold);
    session.push(step.gold);
    runFrame();
    // The label is looked up again at each step, so the test holds even if an update replaces the
    // widget.
    auto* gold = findByName<QLabel>(form(), QStringLiteral("post-gold"));
    EXPECT_EQ(gold->text(), QStringLiteral("رصيدك ") + QString::number(step.gold) + QStringLiteral(" ذهب"));
    EXPECT_EQ(red(gold), !step.enough);
    EXPECT_EQ(button("post-send")->isEnabled(), step.enough);
  }
  field()->insertPlainText(QStringLiteral("إعلان للجميع"));
  button("post-send")->click();
  runFrame();
  ASSERT_EQ(session.uses.size(), 1u);
  session.answer(CommandResult::done("ظهر إعلانك لكل اللاعبين مقابل 100 ذهب"));
  runFrame();
}

TEST_F(PaidPostsTest, TheComplaintStopsAt1000AndItsTextGoesWithTheUse) {
  controller->online().setSession(&session);
  showCouncilComplaint(page, *controller, [&] { ++done; });
  runFrame();
  ASSERT_TRUE(form());
  // Replacing the whole text in one go is cut as well: 1200 letters in, 1000 kept.
  field()->setPlainText(QString(1200, u'ش'));
  EXPECT_EQ(field()->toPlainText().size(), 1000);
  field()->setPlainText(QStringLiteral("المجلس يمنع كل قرار ضد تكتله"));
  button("post-send")->click();
  runFrame();
  ASSERT_EQ(session.uses.size(), 1u);
  EXPECT_EQ(session.uses[0].item, QStringLiteral("complaint"));
  EXPECT_EQ(session.uses[0].text, QStringLiteral("المجلس يمنع كل قرار ضد تكتله"));
  EXPECT_FALSE(session.uses[0].target);
  // Sending alone does not finish the dialog's work; the callback waits for the answer.
  EXPECT_EQ(done, 0);
  session.answer(CommandResult::done("وصلت شكواك إلى إدارة اللعبة، وستراجعها"));
  ASSERT_TRUE(waitUntil([&] { return done == 1; }));
  EXPECT_EQ(toast(), QStringLiteral("وصلت شكواك إلى إدارة اللعبة، وستراجعها"));
  EXPECT_FALSE(currentToast()->error());
  // The whole list is compared, so a second haptic or one of another strength would fail here too.
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::medium});
}

TEST_F(PaidPostsTest, AnEmptyTextIsSentAndAnswersWithoutMessagesGetTheirOwn) {
  // The server's own text wins when there is one. An empty message falls back to a fixed text,
  // which differs between a refusal and a success.
  const struct {
    const char* name;
    CommandResult answer;
    const char* toast;
    bool error;
  } cases[] = {
      {"refused with the server's text", CommandResult::fail("اكتب نص الإعلان (5 أحرف على الأقل)"),
       "اكتب نص الإعلان (5 أحرف على الأقل)", true},
      {"refused without a text", CommandResult::fail(""), "تعذر الإرسال", true},
      {"done without a text", CommandResult::done(""), "تم", false},
  };
  controller->online().setSession(&session);
  // Well above the price, so the confirm button is enabled in each case.
  session.held = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    showAnnounceDialog(page, *controller);
    runFrame();
    ASSERT_TRUE(form());
    // Nothing was typed: the form does not block an empty text, it sends it and leaves the refusal
    // to the answer.
    button("post-send")->click();
    runFrame();
    ASSERT_FALSE(session.uses.empty());
    // Uses pile up over the cases, so the latest one is the one to look at.
    EXPECT_EQ(session.uses.back().item, QStringLiteral("announce"));
    EXPECT_EQ(session.uses.back().text, QString());
    session.answer(c.answer);
    ASSERT_TRUE(waitUntil([&] { return toast() == QString::fromUtf8(c.toast); }));
    EXPECT_EQ(currentToast()->error(), c.error);
    currentToast()->remove();
    runFrame();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

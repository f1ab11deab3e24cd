// The player's answers through the dialog service: each arrives once, by
// callback, and a caller without a window hears a refusal at once.
#include <QLineEdit>
#include <QTest>

#include "app/kelvora_app.h"
#include "core/theme/app_theme.h"
#include "support/scripted_dialogs.h"
#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/page_stack.h"

namespace dravik {
// Puts questions to the dialog service and checks what reaches each callback. A test asks from a
// blank page, finds the open dialog among the application's children, clicks or types as a player
// would, and compares the collected answers. Answers go into vectors, so a missing or repeated
// callback fails as surely as a wrong value. Closed dialogs stay children until deferred deletes
// run, which is why rounds end by flushing them. The last two tests ask from a widget with no
// overlay, and through a scripted service that holds for one scope.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class DialogServiceTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(800, 1000)); }
  // Runs while app and page still exist, because fixture members are destroyed only after
  // TearDown.
  void TearDown() override { test::runDeferredDeletes(); }

  // Skips routes that are closed but not yet deleted. Null means no dialog is open, which the
  // tests use as proof that an answer closed it.
  DialogRoute* openDialog() {
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (!d->closed()) return d;
    return nullptr;
  }

  // Declared before app, so it is constructed first and destroyed after it.
  test::ManualClock clock;
  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(DialogServiceTest, AConfirmationIsYesOnlyForItsAcceptButton) {
  enum class Answer { accept, cancel, outside, escape };
  // Each way out of the dialog with the answer expected for it. Everything except the accept
  // button must read as a no, never as silence.
  const std::pair<Answer, bool> cases[] = {
      {Answer::accept, true}, {Answer::cancel, false}, {Answer::outside, false}, {Answer::escape, false}};
  for (auto [how, yes] : cases) {
    SCOPED_TRACE(static_cast<int>(how));
    std::vector<bool> answers;
    DialogService::current().confirm(page,
                                     {.title = QStringLiteral("بيع الإقليم؟"),
                                      .text = QStringLiteral("لا رجعة فيه."),
                                      .accept = QStringLiteral("بِع")},
                                     [&](bool a) { answers.push_back(a); });
    DialogRoute* route = openDialog();
    ASSERT_TRUE(route);
    EXPECT_EQ(findByName<QLabel>(route, QStringLiteral("ask-title"))->text(), QStringLiteral("بيع الإقليم؟"));
    EXPECT_EQ(findByName<QAbstractButton>(route, QStringLiteral("ask-accept"))->text(), QStringLiteral("بِع"));
    switch (how) {
      case Answer::accept:
        QTest::mouseClick(findByName<QAbstractButton>(route, QStringLiteral("ask-accept")), Qt::LeftButton);
        break;
      case Answer::cancel:
        QTest::mouseClick(findByName<QAbstractButton>(route, QStringLiteral("ask-cancel")), Qt::LeftButton);
        break;
      case Answer::outside:
        // The click goes to the route itself, near its top left corner, so it lands beside the box
        // and not on a button.
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
        break;
      case Answer::escape:
        QTest::keyClick(route, Qt::Key_Escape);
        break;
    }
    // Compares value and count together: a yes delivered twice would be {true, true} and fail
    // against {true}.
    EXPECT_EQ(answers, std::vector<bool>{yes});
    EXPECT_EQ(openDialog(), nullptr);
    test::runDeferredDeletes();
  }
}

TEST_F(DialogServiceTest, AConfirmationsBoxIsTheThemesUnlessItBringsItsOwnFill) {
  const QColor themes = appliedTheme().dialogColor;
  const QColor warning(0x4A, 0x14, 0x14);
  // An invalid colour means the question brings no fill of its own, so the theme's dialog colour
  // is expected; the second round must show exactly the colour passed in.
  for (const QColor& fill : {QColor(), warning}) {
    SCOPED_TRACE(fill.name().toStdString());
    DialogService::current().confirm(page, {.title = QStringLiteral("بيع الإقليم؟"), .fill = fill},
                                     [](bool) {});
    DialogRoute* route = openDialog();
    ASSERT_TRUE(route);
    // Inside the box's margin, clear of its corners and of any text.
    const QImage box = route->box()->grab().toImage();
    // rgb() leaves alpha out, so only the colour channels are compared.
    EXPECT_EQ(box.pixelColor(6, box.height() / 2).rgb(), (fill.isValid() ? fill : themes).rgb());
    route->close();
    test::runDeferredDeletes();
  }
}

// Positions count from zero. The optional keeps position 0, a real choice, apart from a dismissed
// question.
TEST_F(DialogServiceTest, AChoiceGivesThePositionOrNone) {
  std::vector<std::optional<int>> answers;
  // Two options and no explanation; the first and third rounds both use it.
  auto ask = [&] {
    DialogService::current().choose(page, QStringLiteral("أي سوق؟"),
                                    {QStringLiteral("السلع"), QStringLiteral("السلاح")},
                                    [&](std::optional<int> i) { answers.push_back(i); });
  };
  ask();
  EXPECT_FALSE(openDialog()->findChild<QLabel*>(QStringLiteral("choose-text"))) << "no explanation asked for";
  QTest::mouseClick(findByName<QAbstractButton>(openDialog(), QStringLiteral("choose-option-1")),
                    Qt::LeftButton);
  test::runDeferredDeletes();
  // The explanation is the argument after the callback. With it the choose-text label must exist;
  // the round before checked that it is absent otherwise.
  DialogService::current().choose(
      page, QStringLiteral("أي سوق؟"), {QStringLiteral("السلع")},
      [&](std::optional<int> i) { answers.push_back(i); }, QStringLiteral("السلع تُباع بالطن."));
  EXPECT_EQ(findByName<QLabel>(openDialog(), QStringLiteral("choose-text"))->text(),
            QStringLiteral("السلع تُباع بالطن."));
  QTest::mouseClick(findByName<QAbstractButton>(openDialog(), QStringLiteral("choose-option-0")),
                    Qt::LeftButton);
  test::runDeferredDeletes();
  ask();
  QTest::keyClick(openDialog(), Qt::Key_Escape);
  // In order: the second of two options gives 1, the only option gives 0, Escape gives none.
  EXPECT_EQ(answers, (std::vector<std::optional<int>>{1, 0, std::nullopt}));
}

TEST_F(DialogServiceTest, ACountIsReadByTheSharedReader) {
  std::vector<std::optional<qint64>> answers;
  DialogService::current().askCount(page, QStringLiteral("كم جندياً؟"), 0, 40,
                                    [&](std::optional<qint64> n) { answers.push_back(n); });
  auto* field = findByName<QLineEdit>(openDialog(), QStringLiteral("count-field"));
  ASSERT_TRUE(field);
  // Arabic-Indic digits for 12, inside the allowed 0 to 40. Return alone submits them, with no
  // button pressed.
  field->setText(QStringLiteral("١٢"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(answers, (std::vector<std::optional<qint64>>{12}));
}

// No event loop runs between the calls and the check, so each callback must have run before its
// call returned. Yes-or-no questions are refused with false, the others with an empty optional.
TEST_F(DialogServiceTest, WithoutAWindowEveryQuestionIsRefusedAtOnce) {
  QWidget alone;  // no overlay anywhere above it
  std::vector<QString> answers;
  DialogService& s = DialogService::current();
  s.confirm(&alone, {.title = QStringLiteral("؟")}, [&](bool a) { answers.push_back(a ? "yes" : "no"); });
  s.confirmTyped(&alone, {QStringLiteral("بند")}, QStringLiteral("؟"),
                 [&](bool a) { answers.push_back(a ? "yes" : "no"); });
  s.askCount(&alone, QStringLiteral("؟"), 1, 9,
             [&](std::optional<qint64> n) { answers.push_back(n ? "count" : "none"); });
  s.choose(&alone, QStringLiteral("؟"), {QStringLiteral("أ")},
           [&](std::optional<int> i) { answers.push_back(i ? "choice" : "none"); });
  EXPECT_EQ(answers, (std::vector<QString>{"no", "no", "none", "none"}));
}

TEST_F(DialogServiceTest, PanelsAskTheInstalledService) {
  std::vector<QString> answers;
  {
    test::ScriptedDialogs scripted;
    // One answer per question, in the order asked: true becomes "yes", 1 becomes position 1, and
    // an invalid QVariant becomes no count.
    scripted.answers = {true, 1, QVariant()};
    DialogService& s = DialogService::current();
    s.confirm(page, {.title = QStringLiteral("أ")}, [&](bool a) { answers.push_back(a ? "yes" : "no"); });
    // The option list is empty, yet position 1 is still delivered: the scripted answer is not
    // checked against the options.
    s.choose(page, QStringLiteral("ب"), {},
             [&](std::optional<int> i) { answers.push_back(i ? QString::number(*i) : "none"); });
    s.askCount(page, QStringLiteral("ج"), 0, 9,
               [&](std::optional<qint64> n) { answers.push_back(n ? "count" : "none"); });
    // The questions were recorded by their text and no route was opened for them.
    EXPECT_EQ(scripted.asked, (QStringList{"أ", "ب", "ج"}));
    EXPECT_EQ(openDialog(), nullptr);
  }
  EXPECT_EQ(answers, (std::vector<QString>{"yes", "1", "none"}));
  // The window's own service is back.
  DialogService::current().confirm(page, {.title = QStringLiteral("د")}, [](bool) {});
  // An open route is the proof here, since the scripted service opened none.
  EXPECT_NE(openDialog(), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

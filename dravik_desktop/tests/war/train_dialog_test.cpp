// The training dialog: how far manpower and money allow, the starting count
// and the slider's divisions, the chips, a typed number beyond the limit or
// none, the training time, a country that may train nobody, and what it sends.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "features/war/military_sheet.h"
#include "features/war/train_dialog.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "model/country_state.h"
#include "rules/units.h"

namespace dravik {
// Checks the arithmetic behind the training dialog on plain TrainDialogState values, then the
// widgets, then the whole flow from opening to the command sent. The state derives its limits when
// it is made, and edit and set then move its count within them. The widget tests read that count
// back through state(), since field, slider and chips all change the same one. The last test runs
// trainCustom against a fake session, where frames and deferred deletes must be run between
// dialogs so that a lookup by name does not meet the previous one.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

/// A dialog state whose maximum is `maxN`, limited by manpower; one soldier costs 0.01.
TrainDialogState trainLimit(std::int64_t maxN, double effect = 0, bool byMoney = false) {
  // At 0.01 a soldier, 1e12 in the treasury pays for 1e14, far above the manpower used here, so
  // maxN alone decides the limit.
  return TrainDialogState::make(0.01, static_cast<double>(maxN), 1e12, effect, byMoney);
}

// The starting count is the maximum held to 200,000, and the slider gets one division per whole
// thousand, held between 1 and 200. So 150,000 gives 150 divisions, 350 still gives one, and a
// maximum of 0 gives none.
TEST(TrainDialogStateTest, StartSliderAndChips) {
  struct Case {
    std::int64_t maxN, start;
    int divisions;
    std::int64_t quarter, half;
  };
  for (const Case& k :
       {Case{1'234'567, 200'000, 200, 308'641, 617'283}, Case{150'000, 150'000, 150, 37'500, 75'000},
        Case{350, 350, 1, 87, 175}, Case{0, 0, 0, 0, 0}}) {
    const TrainDialogState s = trainLimit(k.maxN);
    EXPECT_EQ(s.maxN, k.maxN);
    EXPECT_EQ(s.count, k.start) << k.maxN;
    EXPECT_EQ(s.fieldText, QString::number(k.start));
    EXPECT_EQ(s.divisions(), k.divisions) << k.maxN;
    const auto chips = s.chips();
    ASSERT_EQ(chips.size(), 3u);
    // The shares drop their fraction: a quarter of 1,234,567 is 308,641.75 and gives 308,641, and
    // a quarter of 350 gives 87.
    EXPECT_EQ(chips[0], std::make_pair(QStringLiteral("ربع"), k.quarter));
    EXPECT_EQ(chips[1], std::make_pair(QStringLiteral("نصف"), k.half));
    EXPECT_EQ(chips[2], std::make_pair(QStringLiteral("الكل"), k.maxN));
  }
  // 350 rounds to no thousand at either end of its single division.
  const TrainDialogState small = trainLimit(350);
  EXPECT_EQ(small.atSlider(0), 0);
  EXPECT_EQ(small.atSlider(1), 0);
  // Elsewhere a position lands on whole thousands, halves away from zero.
  const TrainDialogState big = trainLimit(150'000);
  EXPECT_EQ(big.atSlider(1), 1000);
  EXPECT_EQ(big.atSlider(150), 150'000);
  EXPECT_EQ(trainLimit(3'500).atSlider(1), 1000) << "3,500 over 3 divisions: 1,166.7 rounds to 1,000";
  EXPECT_EQ(trainLimit(3'500).atSlider(3), 4000) << "3,500 rounds up; setting it holds it at the maximum";
}

TEST(TrainDialogStateTest, ManpowerMoneyAndTheirLimits) {
  struct Case {
    const char* what;
    double perSoldier, free, treasury;
    std::int64_t manpower, affordable, maxN;
  };
  // Affordable is the treasury over the cost of one soldier, so 500 / 0.01 = 50,000, and maxN is
  // the smaller of that and the manpower. Fractions of a person are dropped, 2,000.9 to 2,000, and
  // negative manpower or money counts as 0. A cost of 0 cannot be divided by, so affordable then
  // equals the manpower.
  const Case cases[] = {
      {"money is short", 0.01, 1e6, 500, 1'000'000, 50'000, 50'000},
      {"manpower is short", 0.01, 2'000.9, 1e6, 2'000, 100'000'000, 2'000},
      {"no free manpower", 0.01, -40, 1e6, 0, 100'000'000, 0},
      {"in debt", 0.01, 1e6, -10, 1'000'000, 0, 0},
      {"free soldiers cost nothing", 0, 7'000, 0, 7'000, 7'000, 7'000},
  };
  for (const Case& k : cases) {
    const TrainDialogState s = TrainDialogState::make(k.perSoldier, k.free, k.treasury, 0, false);
    EXPECT_EQ(s.manpower, k.manpower) << k.what;
    EXPECT_EQ(s.affordable, k.affordable) << k.what;
    EXPECT_EQ(s.maxN, k.maxN) << k.what;
  }
}

TEST(TrainDialogStateTest, TypedTextAndSet) {
  TrainDialogState s = trainLimit(1000);
  s.edit(QStringLiteral("5000"));
  EXPECT_EQ(s.fieldText, QStringLiteral("5000")) << "the field keeps what was typed";
  // Only the count is held to the maximum of 1,000. The text and the count may therefore differ
  // after edit, and the summary follows the count.
  EXPECT_EQ(s.count, 1000);
  EXPECT_TRUE(s.summary().startsWith(QStringLiteral("1,000 جندي")));
  s.edit(QString());
  EXPECT_EQ(s.count, 0);
  EXPECT_FALSE(s.canTrain());
  // Arabic-Indic digits are read like Latin ones.
  s.edit(QStringLiteral("٣٠٠"));
  EXPECT_EQ(s.count, 300);
  s.edit(QStringLiteral("x"));
  // Text that is no number gives 0 and does not fall back on the 300 typed before.
  EXPECT_EQ(s.count, 0);
  s.set(-5);
  EXPECT_EQ(s.count, 0);
  // Unlike edit, set rewrites the field with the held count, in plain digits without grouping.
  s.set(2500);
  EXPECT_EQ(s.count, 1000);
  EXPECT_EQ(s.fieldText, QStringLiteral("1000"));
}

TEST(TrainDialogStateTest, TheLineAndTheSummary) {
  struct Case {
    double effect;
    int days;
  };
  // The effect shortens a base of 60 days: 60 × (1 - 0.3) = 42. The result stays between 30 and
  // 60, so 0.8 gives 30 and not 12, and a negative effect does not lengthen the training.
  for (const Case& k : {Case{0, 60}, Case{0.3, 42}, Case{0.8, 30}, Case{-0.4, 60}}) {
    const TrainDialogState s = trainLimit(1000, k.effect);
    EXPECT_EQ(s.days(), k.days) << k.effect;
    EXPECT_EQ(s.summary(), QStringLiteral("1,000 جندي · التكلفة ") + Fmt::money(10) +
                               QStringLiteral(" · يجهزون خلال ") + QString::number(k.days) +
                               QStringLiteral(" يوماً"));
  }
  // The line names both limits, even though the 10,000 the treasury can pay for (100 / 0.01) is
  // the one that binds.
  const TrainDialogState counted = TrainDialogState::make(0.01, 30'000, 100, 0, false);
  EXPECT_EQ(counted.line(), QStringLiteral("المتاح للتجنيد ") + Fmt::people(30'000) +
                                QStringLiteral(" · تكفي الخزينة لـ ") + Fmt::people(10'000));
  // With the last argument true, the line says there is no population limit in place of the
  // manpower figure, and money alone sets the maximum.
  const TrainDialogState online = TrainDialogState::make(0.01, 1e12, 100, 0, true);
  EXPECT_EQ(online.line(), QStringLiteral("بلا حد سكاني · تكفي الخزينة لـ ") + Fmt::people(10'000));
  EXPECT_EQ(online.maxN, online.affordable);
}

class TrainDialogTest : public test::GuidanceTest {
 protected:
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  // Counts the matches instead of fetching one, so it can also show that a widget is absent.
  bool has(const QString& name) { return !app.findChildren<QWidget*>(name).isEmpty(); }
  test::FakeOnlineSession session;
};

TEST_F(TrainDialogTest, TheControlsMoveOneCount) {
  std::vector<std::int64_t> trained;
  auto* dialog = new TrainDialog(
      trainLimit(150'000), [&](std::int64_t n) { trained.push_back(n); }, page);
  dialog->show();
  auto* field = findByName<QLineEdit>(dialog, QStringLiteral("train-amount"));
  auto* slider = findByName<QSlider>(dialog, QStringLiteral("train-slider"));
  auto* summary = findByName<QLabel>(dialog, QStringLiteral("train-summary"));
  EXPECT_EQ(field->text(), QStringLiteral("150000"));
  // The digits run left to right even though the texts around them are Arabic.
  EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(slider->maximum(), 150);
  EXPECT_EQ(slider->value(), 150);
  button(QStringLiteral("train-chip-0"))->click();
  EXPECT_EQ(dialog->state().count, 37'500);
  EXPECT_EQ(field->text(), QStringLiteral("37500"));
  // The cursor stands behind the five new digits, so typing goes on at the end.
  EXPECT_EQ(field->cursorPosition(), 5);
  // Each of the 150 divisions stands for 1,000, so position 10 gives 10,000.
  slider->setValue(10);
  EXPECT_EQ(dialog->state().count, 10'000);
  EXPECT_EQ(field->text(), QStringLiteral("10000"));
  EXPECT_TRUE(summary->text().startsWith(QStringLiteral("10,000 جندي")));
  field->clear();
  // Real key presses pass through the field's editing path one digit at a time. The field must not
  // be rewritten when the number passes 150,000, or the typed text would be lost.
  QTest::keyClicks(field, QStringLiteral("990000"));
  EXPECT_EQ(field->text(), QStringLiteral("990000"));
  EXPECT_EQ(dialog->state().count, 150'000);
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(dialog->state().count, 0);
  EXPECT_FALSE(button(QStringLiteral("train-go"))->isEnabled());
  // The red note belongs to a maximum of 0. A count of 0 under a higher maximum only disables the
  // button.
  EXPECT_FALSE(has(QStringLiteral("train-none")));
  QTest::keyClicks(field, QStringLiteral("1200"));
  button(QStringLiteral("train-go"))->click();
  // A typed count is handed over as it is, not rounded to the slider's thousands.
  EXPECT_EQ(trained, (std::vector<std::int64_t>{1200}));
}

TEST_F(TrainDialogTest, NobodyToTrainShowsNoSliderAndTheRedNote) {
  auto* dialog = new TrainDialog(
      trainLimit(0), [](std::int64_t) {}, page);
  dialog->show();
  EXPECT_FALSE(has(QStringLiteral("train-slider")));
  EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("train-none"))->text(),
            QStringLiteral("لا مجال للتجنيد الآن: غيّر قانون التجنيد أو انتظر نمو الخزينة."));
  EXPECT_FALSE(button(QStringLiteral("train-go"))->isEnabled());
}

TEST_F(TrainDialogTest, TheCustomFlowSendsTrainOnlyForACount) {
  GameState s = fixtureState();
  own(s).treasury = 1e4;
  own(s).population = 5e7;  // the fixture's countries have nobody to recruit
  // The state is moved into the controller here, so the treasury and population have to be set
  // before.
  open(std::move(s));
  auto* panel = new QWidget(page);
  panel->show();
  controller->online().setSession(&session);

  trainCustom(panel, *controller);
  runFrame();
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("train-title"))->text(),
            QStringLiteral("تدريب عدد تختاره"));
  const TrainDialogState figures = TrainDialogState::of(*controller);
  // The expected maximum is computed from the same controller, so the test does not depend on the
  // fixture's exact manpower.
  EXPECT_EQ(findByName<TrainDialog>(&app, QStringLiteral("train-dialog"))->state().maxN, figures.maxN);
  button(QStringLiteral("train-cancel"))->click();
  runFrame();
  // The cancelled dialog has to be deleted before the next one opens, as both use the same object
  // names.
  test::runDeferredDeletes();
  EXPECT_TRUE(session.sent.empty()) << "a cancel sends nothing";

  trainCustom(panel, *controller);
  runFrame();
  auto* field = findByName<QLineEdit>(&app, QStringLiteral("train-amount"));
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("3000"));
  button(QStringLiteral("train-go"))->click();
  runFrame();
  test::runDeferredDeletes();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::train(3000));
  // The toast is looked for only after the session has answered the command.
  session.answer(CommandResult::done("ok"));
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("بدأ تدريب 3,000 جندي"));

  // A panel gone while the dialog waits gets nothing sent.
  trainCustom(panel, *controller);
  runFrame();
  // The panel is hidden, not deleted, and that alone is enough to stop the order.
  panel->hide();
  button(QStringLiteral("train-go"))->click();
  runFrame();
  // The one command is still the 3,000 sent earlier.
  EXPECT_EQ(session.sent.size(), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

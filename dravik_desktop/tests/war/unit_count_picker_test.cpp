// The unit count dialog: rows in the caller's order, the buttons' limits, the
// slider's steps and rounding, the count dialog, and each way it closes.
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "app/kelvora_app.h"
#include "features/war/unit_count_picker.h"
#include "support/ui_harness.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/navigator.h"

#include "rules/units.h"

namespace dravik {
// Tests the unit count dialog in two layers. The functions unitPickView and unitPickResult turn an
// offer and a choice into row states and a final selection, and are checked without a window. The
// fixture then opens the dialog through pickUnits on a blank page, works its buttons, slider and
// count field, and collects what the callback receives. A confirmed dialog answers with the chosen
// counts and one closed any other way with an empty optional. The last tests open it through the
// navigator and without a parent widget.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Long range before missile defence before short range: not the enum's order.
const UnitCounts kAirDefence{
    {UnitType::longRangeAirDefense, 250}, {UnitType::missileDefense, 1}, {UnitType::shortRangeAirDefense, 3}};

// Each case feeds one choice to both functions with the same offer, so the rows shown and the
// result handed back cannot drift apart. Minus is off at 0, plus is off at the maximum, and
// confirming needs at least one unit.
TEST(UnitPickView, RowsLimitsAndResult) {
  struct Case {
    const char* what;
    UnitCounts choice;
    std::vector<std::int64_t> values;
    // One entry per row, in the order of the offer: long range, missile defence, short range.
    std::vector<bool> minus, plus;
    bool confirm;
    UnitCounts result;
  };
  const Case cases[] = {
      {"all at 0", {}, {0, 0, 0}, {false, false, false}, {true, true, true}, false, {}},
      {"one chosen",
       {{UnitType::shortRangeAirDefense, 2}},
       {0, 0, 2},
       {false, false, true},
       {true, true, true},
       true,
       {{UnitType::shortRangeAirDefense, 2}}},
      {"at the maxima",
       {{UnitType::shortRangeAirDefense, 3},
        {UnitType::missileDefense, 1},
        {UnitType::longRangeAirDefense, 250}},
       {250, 1, 3},
       {true, true, true},
       {false, false, false},
       true,
       kAirDefence},
      {"beyond a maximum is held to it",
       {{UnitType::missileDefense, 9}},
       {0, 1, 0},
       {false, true, false},
       {true, false, true},
       true,
       {{UnitType::missileDefense, 1}}},
  };
  for (const Case& k : cases) {
    // The choice may name only some of the offered types or exceed a maximum. Missing types show
    // 0, and 9 missile defences out of 1 show 1, with plus disabled.
    const UnitPickView view = unitPickView(kAirDefence, k.choice);
    ASSERT_EQ(view.rows.size(), 3u) << k.what;
    const UnitType order[] = {UnitType::longRangeAirDefense, UnitType::missileDefense,
                              UnitType::shortRangeAirDefense};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(view.rows[i].type, order[i]) << k.what;
      EXPECT_EQ(view.rows[i].value, k.values[i]) << k.what << " #" << i;
      EXPECT_EQ(view.rows[i].minusEnabled, k.minus[i]) << k.what << " #" << i;
      EXPECT_EQ(view.rows[i].plusEnabled, k.plus[i]) << k.what << " #" << i;
    }
    EXPECT_EQ(view.confirmEnabled, k.confirm) << k.what;
    // Types left at 0 are not in the result, so an empty choice gives an empty result.
    const UnitCounts result = unitPickResult(kAirDefence, k.choice);
    EXPECT_EQ(result, k.result) << k.what;
    // The result keeps the offer's order, whatever order the choice was made in.
    std::vector<UnitType> types;
    // The case at the maxima chooses short range first, yet its result must begin with long range.
    // The two lists of types are compared in sequence to show that.
    for (const auto& [type, n] : result) types.push_back(type);
    std::vector<UnitType> offered;
    for (const auto& [type, n] : kAirDefence)
      if (result.contains(type)) offered.push_back(type);
    EXPECT_EQ(types, offered) << k.what;
  }
  const UnitPickView view = unitPickView(kAirDefence, {});
  // There is one step per unit up to 200, so 250 is held to 200 and 3 keeps 3. A maximum of 1
  // gives 0 steps, which the dialog test below sees as a row without a slider.
  EXPECT_EQ(view.rows[0].sliderSteps, 200);
  EXPECT_EQ(view.rows[1].sliderSteps, 0);
  EXPECT_EQ(view.rows[2].sliderSteps, 3);
  EXPECT_EQ(view.rows[1].countTitle, QStringLiteral("كم ") +
                                         QString::fromStdString(unitDef(UnitType::missileDefense).name) +
                                         QStringLiteral("؟"));
}

class UnitPickerTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(480, 900)); }
  // The dialog's callback writes into results, which is destroyed before app. Closing any dialog
  // left open here lets a late answer still find the vector.
  void TearDown() override {
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    runFrame();
    runDeferredDeletes();
  }
  void open(const UnitCounts& offer = kAirDefence) {
    // Starting from an empty list lets a test that opens several dialogs expect exactly one answer
    // from each.
    results.clear();
    pickUnits(page, offer, QStringLiteral("التالي"), QStringLiteral("اختر الطائرات وعددها."),
              QStringLiteral("أي طائرات تنقل؟"),
              [this](std::optional<UnitCounts> got) { results.push_back(got); });
    runFrame();
  }
  QAbstractButton* button(const char* name) {
    return findByName<QAbstractButton>(&app, QString::fromUtf8(name));
  }
  // The text has the form "chosen / maximum", such as "2 / 3".
  QString tapText(const char* key) {
    return findByName<CountTap>(&app, QStringLiteral("units-tap-") + QString::fromUtf8(key))->shownText();
  }

  KelvoraApp app;
  QWidget* page = nullptr;
  // The size tells how often the callback ran, and an empty optional inside marks a dialog closed
  // without confirming.
  std::vector<std::optional<UnitCounts>> results;
};

TEST_F(UnitPickerTest, PlusMinusSliderAndConfirm) {
  open();
  // Rows stand in the caller's order.
  const QList<QWidget*> rows = app.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^units-row-")));
  ASSERT_EQ(rows.size(), 3);
  // Positions on screen are compared as well, because the order of child objects alone does not
  // prove where the rows are drawn.
  EXPECT_LT(test::rectIn(rows[0], &app).top(), test::rectIn(rows[1], &app).top());
  EXPECT_EQ(rows[0]->objectName(), QStringLiteral("units-row-longRangeAirDefense"));
  EXPECT_EQ(rows[2]->objectName(), QStringLiteral("units-row-shortRangeAirDefense"));

  QAbstractButton* confirm = button("units-confirm");
  EXPECT_FALSE(confirm->isEnabled());
  EXPECT_FALSE(button("units-minus-shortRangeAirDefense")->isEnabled());
  // Three clicks reach the maximum of 3, where plus switches off. One minus then leaves 2, the
  // count expected in the result at the end.
  for (int i = 0; i < 3; ++i) button("units-plus-shortRangeAirDefense")->click();
  EXPECT_FALSE(button("units-plus-shortRangeAirDefense")->isEnabled());
  EXPECT_TRUE(button("units-minus-shortRangeAirDefense")->isEnabled());
  EXPECT_EQ(tapText("shortRangeAirDefense"), QStringLiteral("3 / 3"));
  EXPECT_TRUE(confirm->isEnabled());
  button("units-minus-shortRangeAirDefense")->click();
  EXPECT_EQ(tapText("shortRangeAirDefense"), QStringLiteral("2 / 3"));

  // 250 on 200 steps: position 3 stands for 3.75, shown as 4.
  auto* slider = findByName<QSlider>(&app, QStringLiteral("units-slider-longRangeAirDefense"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->maximum(), 200);
  slider->setValue(3);
  EXPECT_EQ(tapText("longRangeAirDefense"), QStringLiteral("4 / 250"));
  // The last position must give the full 250, although a single step is worth 1.25.
  slider->setValue(200);
  EXPECT_EQ(tapText("longRangeAirDefense"), QStringLiteral("250 / 250"));
  EXPECT_FALSE(button("units-plus-longRangeAirDefense")->isEnabled());
  // Back at 0, the long range row drops out of the choice, so the confirmed result holds short
  // range alone.
  slider->setValue(0);
  EXPECT_FALSE(button("units-minus-longRangeAirDefense")->isEnabled());

  // A maximum of 1: no slider.
  EXPECT_TRUE(app.findChildren<QSlider*>(QStringLiteral("units-slider-missileDefense")).isEmpty());

  confirm->click();
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results[0].has_value());
  EXPECT_EQ(*results[0], (UnitCounts{{UnitType::shortRangeAirDefense, 2}}));
}

// Tapping a row's count opens a second dialog above the first. What it accepts goes back into the
// row and also updates the plus and confirm buttons.
TEST_F(UnitPickerTest, TheCountDialogSetsAChoice) {
  open();
  button("units-tap-missileDefense")->click();
  runFrame();
  auto* field = findByName<QLineEdit>(&app, QStringLiteral("count-field"));
  ASSERT_TRUE(field);
  field->setText(QStringLiteral("7"));  // held to the maximum of 1
  button("count-done")->click();
  runFrame();
  // The count dialog is fully removed before the picker's own widgets are read again.
  runDeferredDeletes();
  EXPECT_EQ(tapText("missileDefense"), QStringLiteral("1 / 1"));
  EXPECT_FALSE(button("units-plus-missileDefense")->isEnabled());
  EXPECT_TRUE(button("units-confirm")->isEnabled());
  button("units-confirm")->click();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(*results[0], (UnitCounts{{UnitType::missileDefense, 1}}));
}

TEST_F(UnitPickerTest, CancelATapOutsideAndEscapeGiveNone) {
  for (int way = 0; way < 3; ++way) {
    open();
    // With one unit chosen, an empty answer proves that closing discards the choice and not merely
    // that nothing was picked.
    button("units-plus-shortRangeAirDefense")->click();
    auto* route = findByName<DialogRoute>(&app, QStringLiteral("units-dialog"));
    ASSERT_TRUE(route);
    if (way == 0) button("units-cancel")->click();
    // The point lies in the corner of the route, outside the dialog's box.
    if (way == 1) QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(2, 2));
    if (way == 2) QTest::keyClick(route, Qt::Key_Escape);
    // The answer must have arrived before the next frame is run, and only once for each way of
    // closing.
    ASSERT_EQ(results.size(), 1u) << way;
    EXPECT_FALSE(results[0].has_value()) << way;
    runFrame();
    // The closed route has to be gone before the next pass looks for "units-dialog" again.
    runDeferredDeletes();
  }
}

TEST_F(UnitPickerTest, TheNavigatorEntryOpensTheDialog) {
  Navigator real;
  // The navigator knows PickUnits only after the panels are registered, so this comes before open.
  registerPanels(real);
  ASSERT_TRUE(real.registered(PickUnits::name));
  std::vector<std::optional<UnitCounts>> got;
  // The request carries the offer and the texts, and the typed callback receives the same kind of
  // answer as with pickUnits.
  real.open(page, nullptr,
            PickUnits{.available = kAirDefence,
                      .confirmLabel = QStringLiteral("انقل السفن"),
                      .explanation = QStringLiteral("اختر ما ينتقل من هذا الأسطول."),
                      .title = QStringLiteral("سفن")},
            [&got](std::optional<UnitCounts> counts) { got.push_back(counts); });
  runFrame();
  EXPECT_EQ(button("units-confirm")->text(), QStringLiteral("انقل السفن"));
  button("units-plus-longRangeAirDefense")->click();
  button("units-confirm")->click();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(*got[0], (UnitCounts{{UnitType::longRangeAirDefense, 1}}));
}

// A null parent leaves no window to show the dialog in. The callback still runs exactly once,
// before pickUnits returns, so a caller waiting for an answer is not left hanging.
TEST(UnitPicker, WithoutAWindowAnswersNoneAtOnce) {
  std::vector<std::optional<UnitCounts>> results;
  pickUnits(nullptr, kAirDefence, QStringLiteral("حمّل"), QString(), QString(),
            [&results](std::optional<UnitCounts> got) { results.push_back(got); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].has_value());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

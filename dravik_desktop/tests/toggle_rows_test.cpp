// The kit's count slider and on-and-off controls: steps and rounding, the
// typed count, a maximum of 1 either way, and taps on switches, check boxes
// and chips, enabled or not.
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/toggle_rows.h"

#include "core/theme/accent_colors.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

TEST(CountSlider, StepsAndRounding) {
  const std::pair<qint64, int> steps[] = {{0, 0},     {1, 0},     {2, 2},     {199, 199},
                                          {200, 200}, {250, 200}, {5000, 200}};
  for (const auto& [maximum, n] : steps) EXPECT_EQ(CountSlider::steps(maximum), n) << maximum;
  struct At {
    int position, steps;
    qint64 maximum, count;
  };
  const At at[] = {{0, 200, 250, 0},     {1, 200, 250, 1},     {2, 200, 250, 3},       {3, 200, 250, 4},
                   {200, 200, 250, 250}, {250, 200, 250, 250}, {-3, 200, 250, 0},      {7, 7, 7, 7},
                   {499, 1000, 1, 0},    {500, 1000, 1, 1},    {200, 200, 5000, 5000}, {1, 200, 5000, 25}};
  for (const At& k : at)
    EXPECT_EQ(CountSlider::countAt(k.position, k.steps, k.maximum), k.count)
        << k.position << " of " << k.steps;
}

TEST(CountSlider, MaximumOfOneHasNoSliderOrAContinuousOne) {
  CountSlider none({.maximum = 1});
  EXPECT_EQ(none.slider(), nullptr);
  CountSlider continuous({.maximum = 1, .sliderAtOne = true});
  ASSERT_NE(continuous.slider(), nullptr);
  EXPECT_EQ(continuous.slider()->maximum(), CountSlider::kContinuous);
  continuous.slider()->setValue(600);
  EXPECT_EQ(continuous.value(), 1);
  continuous.slider()->setValue(300);
  EXPECT_EQ(continuous.value(), 0);
}

TEST(CountSlider, SliderAndSetValueMoveTheTap) {
  std::vector<qint64> changes;
  CountSlider count(
      {.value = 10, .maximum = 250, .onChanged = [&changes](qint64 v) { changes.push_back(v); }});
  EXPECT_EQ(count.tap()->shownText(), QStringLiteral("10 / 250"));
  EXPECT_EQ(count.slider()->value(), 8);
  count.slider()->setValue(2);
  EXPECT_EQ(count.value(), 3);
  EXPECT_EQ(count.tap()->shownText(), QStringLiteral("3 / 250"));
  count.setValue(999);  // held to the maximum, no callback
  EXPECT_EQ(count.value(), 250);
  EXPECT_EQ(count.slider()->value(), 200);
  EXPECT_EQ(changes, std::vector<qint64>{3});
}

TEST(CountSlider, TheTypedCountComesBackThroughTheDialog) {
  KelvoraApp app;
  QWidget* page = test::showBlankPage(app);
  std::vector<qint64> changes;
  auto* count = new CountSlider({.maximum = 40,
                                 .dialogTitle = QStringLiteral("كم دبابة؟"),
                                 .onChanged = [&changes](qint64 v) { changes.push_back(v); }},
                                page);
  count->show();
  count->tap()->click();
  runFrame();
  findByName<QLineEdit>(&app, QStringLiteral("count-field"))->setText(QStringLiteral("25"));
  findByName<QAbstractButton>(&app, QStringLiteral("count-done"))->click();
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(changes, std::vector<qint64>{25});
  EXPECT_EQ(count->slider()->value(), 25);
  EXPECT_EQ(count->tap()->shownText(), QStringLiteral("25 / 40"));
}

TEST(ToggleRows, TapsFlipOnlyWhenEnabled) {
  std::vector<bool> switched;
  SwitchRow on({.title = QStringLiteral("عبور حر"),
                .subtitle = QStringLiteral("لكل الدول"),
                .on = false,
                .onChanged = [&switched](bool v) { switched.push_back(v); }});
  on.resize(on.sizeHint());
  QTest::mouseClick(&on, Qt::LeftButton);
  EXPECT_TRUE(on.on());
  on.setOn(false);  // the caller's own value: no callback
  EXPECT_FALSE(on.on());
  EXPECT_EQ(switched, std::vector<bool>{true});

  SwitchRow off(
      {.title = QStringLiteral("مقفل"), .on = true, .enabled = false, .onChanged = [&switched](bool v) {
         switched.push_back(v);
       }});
  off.resize(off.sizeHint());
  QTest::mouseClick(&off, Qt::LeftButton);
  EXPECT_TRUE(off.on());
  EXPECT_EQ(switched.size(), 1u);

  std::vector<bool> checked;
  CheckRow row({.title = QStringLiteral("الجيش الأول"),
                .subtitle = QStringLiteral("لا طريق إلى الهدف"),
                .subtitleColor = QColor::fromRgba(Kit::red),
                .onChanged = [&checked](bool v) { checked.push_back(v); }});
  row.resize(row.sizeHint());
  QTest::mouseClick(&row, Qt::LeftButton);
  QTest::mouseClick(&row, Qt::LeftButton);
  EXPECT_EQ(checked, (std::vector<bool>{true, false}));
  CheckRow locked({.title = QStringLiteral("الجيش الثاني"),
                   .checked = true,
                   .enabled = false,
                   .onChanged = [&checked](bool v) { checked.push_back(v); }});
  locked.resize(locked.sizeHint());
  QTest::mouseClick(&locked, Qt::LeftButton);
  EXPECT_TRUE(locked.isChecked());
  EXPECT_EQ(checked.size(), 2u);

  int taps = 0;
  ChoiceChip chip({.label = QStringLiteral("7 أيام"), .onTap = [&taps] { ++taps; }});
  chip.resize(chip.sizeHint());
  QTest::mouseClick(&chip, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(chip.selected());  // the caller chooses
  chip.setSelected(true);
  EXPECT_TRUE(chip.selected());
  ChoiceChip dim({.label = QStringLiteral("30 يوماً"), .enabled = false, .onTap = [&taps] { ++taps; }});
  dim.resize(dim.sizeHint());
  QTest::mouseClick(&dim, Qt::LeftButton);
  EXPECT_EQ(taps, 1);

  // Each paints without a window, in both directions.
  for (Qt::LayoutDirection dir : {Qt::RightToLeft, Qt::LeftToRight}) {
    for (QWidget* w : std::initializer_list<QWidget*>{&on, &row, &chip}) {
      w->setLayoutDirection(dir);
      EXPECT_FALSE(test::render(w).isNull());
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

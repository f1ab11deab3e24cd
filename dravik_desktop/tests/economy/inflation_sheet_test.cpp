// The inflation sheet on the fixture world: one cause row's sign, colour and
// destination; the rate's colour and the target's arrow; the resistance
// sentence; the price freeze and the absorption with their real-day limits;
// and the sheet built offscreen, its rows opening their sheets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/economy/inflation_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"

#include "engine/core/sim.h"
#include "engine/economy/inflation_system.h"
#include "engine/season/season_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"

namespace dravik {
// An inline namespace keeps its members reachable as plain members of dravik, so the tests can
// name the engine and sheet types without qualification.
inline namespace DRAVIK_UNITY_ID {

using test::runDeferredDeletes;
using test::runFrame;

// Unlike QStringLiteral, which needs a literal at compile time, this also converts a const char*
// read from a table, such as the share column below. The bytes must be UTF-8 or the Arabic
// comparisons fail.
QString inQ(const char* text) {
  return QString::fromUtf8(text);
}

// Needs no world, because the row is built from the cause alone. The policy key appears twice to
// show that sign decides its colour: -0.01 is green, 0.025 is red. Among the other positive shares
// 0.006 stays grey and 0.021 is red, while the base stays grey at 0.02. Debt and world carry a
// remedy text yet open nothing.
TEST(InflationCauseRow, SignColourAndWhereATapLeads) {
  const struct {
    InflationCause cause;
    const char* share;
    unsigned int color;
    CauseOpens opens;
  } cases[] = {
      {{"base", "المستوى الطبيعي لكل اقتصاد", 0.02, "لا يحتاج علاجاً"},
       "+2.0%",
       Kit::grey,
       CauseOpens::nothing},
      {{"policy", "قوانين وإجراءات تخفضه", -0.01, "تعمل لصالحك"}, "-1.0%", Kit::green, CauseOpens::politics},
      {{"policy", "قوانين وأحداث ترفعه", 0.025, "راجع"}, "+2.5%", Kit::red, CauseOpens::politics},
      {{"food", "نقص الغذاء", 0.03, "اشترِ"}, "+3.0%", Kit::red, CauseOpens::food},
      {{"fuel", "نقص الوقود", 0.006, "اشترِ"}, "+0.6%", Kit::grey, CauseOpens::fuel},
      {{"power", "نقص الكهرباء", 0.021, "ابنِ"}, "+2.1%", Kit::red, CauseOpens::power},
      {{"debt", "الدين فوق 120% من الناتج", 0.004, "سدّد"}, "+0.4%", Kit::grey, CauseOpens::nothing},
      {{"world", "تضخم مستورد", 0.0002, "قلّل"}, "+0.0%", Kit::grey, CauseOpens::nothing},
  };
  for (const auto& c : cases) {
    const InflationCauseView view = inflationCauseView(c.cause);
    EXPECT_EQ(view.key, qtext(c.cause.key));
    EXPECT_EQ(view.title, qtext(c.cause.title));
    EXPECT_EQ(view.remedy, qtext(c.cause.remedy));
    // The share is a percentage with one decimal and an explicit sign. A share of 0.0002 is 0.02%,
    // which rounds to zero but still reads "+0.0%".
    EXPECT_EQ(view.share, inQ(c.share)) << c.cause.key << ' ' << c.cause.share;
    EXPECT_EQ(view.color, c.color) << c.cause.key << ' ' << c.cause.share;
    EXPECT_EQ(view.opens, c.opens) << c.cause.key;
  }
}

class InflationSheetTest : public test::GuidanceTest {
 protected:
  // The world must be open before own() is changed. The large treasury keeps the price of an
  // absorption from being the limit, and inflation of 0.05 leaves room for three absorptions of
  // one point each.
  void SetUp() override {
    GuidanceTest::SetUp();
    open(fixtureState());
    own().treasury = 1e9;
    own().inflation = 0.05;
  }
  InflationSystem& rules() { return controller->simForTests().inflation(); }
  // Builds a new view from the current state on each call, so a test can change own() and read the
  // result without refreshing the controller.
  InflationSheetView view() { return inflationSheetView(*controller); }
  int player() { return controller->state().player; }
  template <class T = QWidget>
  T* find(QWidget* root, const QString& name) {
    // A rebuilt box may leave its old widgets waiting for deletion under the same names. Flushing
    // them first makes the search return the current widget, so look a widget up again after a
    // rebuild instead of keeping the pointer.
    runDeferredDeletes();
    return test::findByName<T>(root, name);
  }
};

// Both limits belong to the milder colour: exactly 0.08 is still amber and exactly 0.04 is already
// green.
TEST_F(InflationSheetTest, TheRateIsAmberUpToEightAndTheArrowRisesWhenTheTargetIsNotBelow) {
  const struct {
    double inflation;
    unsigned int color;
  } rates[] = {
      {0.081, Kit::red}, {0.08, Kit::amber}, {0.041, Kit::amber}, {0.04, Kit::green}, {0, Kit::green}};
  for (const auto& c : rates) {
    own().inflation = c.inflation;
    EXPECT_EQ(view().now, Fmt::pct(c.inflation)) << c.inflation;
    EXPECT_EQ(view().nowColor, c.color) << c.inflation;
  }
  // Read once, before the loop changes inflation. The checks below therefore also expect the
  // target to stay the same whatever the current rate is.
  const double target = rules().target(player());
  const struct {
    double inflation;
    bool rising;
    unsigned int color;
  } arrows[] = {
      {target, true, Kit::red}, {target - 0.01, true, Kit::red}, {target + 0.001, false, Kit::green}};
  // Equality counts as rising: at the target itself the arrow is up and red, and 0.001 above it
  // the arrow turns down and green.
  for (const auto& c : arrows) {
    own().inflation = c.inflation;
    EXPECT_EQ(view().target, Fmt::pct(target));
    EXPECT_EQ(view().rising, c.rising) << c.inflation - target;
    EXPECT_EQ(view().targetColor, c.color) << c.inflation - target;
  }
}

TEST_F(InflationSheetTest, TheNoteNamesTheResistanceOnlyWhenThereIsOne) {
  const QString plain =
      inQ("التضخم يقترب كل شهر في اللعبة من الرقم الذي تحدده أسبابه أدناه. التضخم فوق 3% يبطئ نمو الاقتصاد "
          "ويرفع فوائد "
          "الديون.");
  // The fixture has to start without resistance, or the plain text would not be the whole note.
  ASSERT_EQ(rules().resistance(player()), 0);
  EXPECT_EQ(view().note, plain);
  own().tempModifiers.push_back({"inflationResist", 0.2, controller->state().day + 30, "اختبار"});
  // The modifier was pushed straight into the country, so the totals are recomputed by hand before
  // resistance is read. 0.2 then appears in the sentence as 20%.
  controller->simForTests().recomputeModifiers(own());
  ASSERT_DOUBLE_EQ(rules().resistance(player()), 0.2);
  EXPECT_EQ(view().note, plain + inQ(" مقاومة التضخم لدينا 20% تخفض أثر كل الأسباب."));
}

TEST_F(InflationSheetTest, TheCausesAreTheEnginesInItsOrder) {
  // Half the food missing adds a second cause behind the base, so that there is an order to
  // compare.
  own().shortage[enumIndex(Good::food)] = 0.5;
  std::vector<InflationCauseView> expected;
  for (const InflationCause& cause : rules().causes(player())) expected.push_back(inflationCauseView(cause));
  // Asserted, not expected, because the next line reads element 1.
  ASSERT_GE(expected.size(), 2u);
  EXPECT_EQ(expected[1].key, QStringLiteral("food"));
  EXPECT_EQ(view().causes, expected);
}

// The steps build on each other in one world: the untouched state, a running freeze, three
// absorptions, a new real day, and last no inflation at all.
TEST_F(InflationSheetTest, TheMeasuresFollowTheEnginesLimits) {
  const InflationSheetView before = view();
  EXPECT_EQ(before.freeze.title, inQ("تثبيت الأسعار"));
  EXPECT_EQ(before.freeze.description,
            inQ("يخفض التضخم 3 نقاط لمدة 24 ساعة، والنمو أبطأ 1% خلالها. مرة في اليوم الحقيقي."));
  EXPECT_FALSE(before.freeze.status);
  EXPECT_TRUE(before.freeze.enabled);
  // The price comes from the engine and not from a fixed number, so the sentence stays right if
  // the fixture's output changes.
  EXPECT_EQ(before.absorb.description,
            inQ("تدفع ") + Fmt::money(rules().absorbPrice(player())) +
                inQ(" (1% من الناتج) فينخفض التضخم نقطة كاملة فوراً. حتى 3 مرات في اليوم الحقيقي."));
  EXPECT_EQ(before.absorb.status, inQ("استخدمته اليوم 0 من 3"));
  EXPECT_TRUE(before.absorb.enabled);
  EXPECT_EQ(before.laws.label, inQ("افتح القوانين"));
  EXPECT_TRUE(before.laws.enabled);
  EXPECT_FALSE(before.laws.status);

  // A running freeze.
  ASSERT_FALSE(rules().priceControls(player()));
  EXPECT_EQ(view().freeze.status, inQ("سارٍ الآن"));
  EXPECT_FALSE(view().freeze.enabled);

  // Three absorptions use up the real day; the count starts again once it has passed.
  for (int i = 1; i <= 3; ++i) {
    // A false result means the engine accepted the measure. The button stays enabled after the
    // first and second use and is disabled after the third.
    ASSERT_FALSE(rules().absorb(player()));
    EXPECT_EQ(view().absorb.status, inQ("استخدمته اليوم ") + QString::number(i) + inQ(" من 3"));
    EXPECT_EQ(view().absorb.enabled, i < 3) << i;
  }
  // Converts 24 real hours into game days and moves the clock alone. No day is simulated, so
  // inflation is not changed by the step.
  controller->stateForTests().day += controller->simForTests().season()._realDays(24);
  EXPECT_EQ(view().absorb.status, inQ("استخدمته اليوم 0 من 3"));
  EXPECT_TRUE(view().absorb.enabled);

  // Without inflation there is nothing to absorb, whatever the count.
  own().inflation = 0;
  EXPECT_EQ(view().absorb.status, inQ("استخدمته اليوم 0 من 3"));
  // The count would still allow three uses here, so the disabled button comes from the zero rate.
  EXPECT_FALSE(view().absorb.enabled);
}

TEST_F(InflationSheetTest, TheSheetsRowsAndButtonsOpenTheirSheetsAndSendTheMeasures) {
  own().shortage[enumIndex(Good::food)] = 0.5;
  own().shortage[enumIndex(Good::fuel)] = 0.5;
  own().powerRatio = 0.5;
  // Gives the policy row its negative share: -0.01 is shown as -1.0%. The shortages and the halved
  // power above bring in the food, fuel and power rows.
  own().tempModifiers.push_back({"inflation", -0.01, controller->state().day + 30, "اختبار"});
  controller->simForTests().recomputeModifiers(own());
  auto* sheet = new InflationSheet(*controller, page);
  sheet->resize(480, 900);
  sheet->show();
  runFrame();
  EXPECT_EQ(find<QLabel>(sheet, QStringLiteral("inflation-cause-base-share"))->text(), inQ("+2.0%"));
  EXPECT_EQ(find<QLabel>(sheet, QStringLiteral("inflation-cause-policy-share"))->text(), inQ("-1.0%"));
  // The base is a card, not a button.
  ASSERT_NE(find(sheet, QStringLiteral("inflation-cause-base")), nullptr);
  // The same name was found as a plain widget just above, so a null here means the row exists but
  // is not a button.
  EXPECT_EQ(sheet->findChild<QAbstractButton*>(QStringLiteral("inflation-cause-base")), nullptr);
  const struct {
    const char* row;
    std::string_view entry;
  } taps[] = {
      {"inflation-cause-policy", ShowPoliticsSheet::name}, {"inflation-cause-food", ShowGoodSheet::name},
      {"inflation-cause-fuel", ShowGoodSheet::name},       {"inflation-cause-power", ShowPowerSheet::name},
      {"inflation-laws", ShowPoliticsSheet::name},
  };
  // The order of the table matters: each click appends a request, and the indices 1 and 2 used
  // after the loop are the food and fuel rows.
  for (const auto& t : taps) {
    auto* row = find<QAbstractButton>(sheet, qtext(t.row));
    ASSERT_NE(row, nullptr) << t.row;
    row->click();
    EXPECT_EQ(navigator.requests.back().name, t.entry) << t.row;
  }
  // Food and fuel open a sheet of the same name, so only the good inside the request tells them
  // apart.
  EXPECT_EQ(std::any_cast<const ShowGoodSheet&>(navigator.requests[1].entry).good, Good::food);
  EXPECT_EQ(std::any_cast<const ShowGoodSheet&>(navigator.requests[2].entry).good, Good::fuel);

  // The freeze goes through the executor; the rebuilt box reads it as running.
  find<QAbstractButton>(sheet, QStringLiteral("inflation-freeze"))->click();
  runFrame();
  EXPECT_TRUE(rules().controlsOn(player()));
  EXPECT_EQ(find<QLabel>(sheet, QStringLiteral("inflation-freeze-status"))->text(), inQ("سارٍ الآن"));
  EXPECT_FALSE(find<QAbstractButton>(sheet, QStringLiteral("inflation-freeze"))->isEnabled());
  // Read after the freeze, so that the difference below measures the absorption alone, one point
  // or 0.01.
  const double inflation = own().inflation;
  find<QAbstractButton>(sheet, QStringLiteral("inflation-absorb"))->click();
  runFrame();
  EXPECT_NEAR(own().inflation, inflation - 0.01, 1e-12);
  EXPECT_EQ(find<QLabel>(sheet, QStringLiteral("inflation-absorb-status"))->text(),
            inQ("استخدمته اليوم 1 من 3"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

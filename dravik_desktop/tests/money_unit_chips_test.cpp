// The field of an amount and the chips of its unit: what keyboard the field
// asks for, and which unit a tap leaves chosen.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/money_unit_chips.h"
#include "ui/number_field.h"
#include "ui/toggle_rows.h"

namespace dravik {
// Checks two builders of an amount entry: numberField, whose options set the text, the name and
// the keyboard hint, and addMoneyUnitChips, which adds one chip per unit to a row. The chosen unit
// lives in a shared double that holds the unit's multiplier; a tap writes it and moves the
// selection, and the test reads both. Each test makes its KelvoraApp before any widget.
inline namespace DRAVIK_UNITY_ID {

TEST(AmountEntryTest, TheFieldAsksForDigitsOrFiguresAsTheAmountIsWholeOrNot) {
  KelvoraApp app;
  QWidget box;
  QLineEdit* money =
      numberField({.text = QStringLiteral("2.5"), .objectName = QStringLiteral("t-money")}, &box);
  QLineEdit* count = numberField({.objectName = QStringLiteral("t-count"), .whole = true}, &box);
  EXPECT_EQ(money->text(), QStringLiteral("2.5"));
  EXPECT_EQ(money->objectName(), QStringLiteral("t-money"));
  EXPECT_EQ(money->inputMethodHints(), Qt::ImhFormattedNumbersOnly);
  EXPECT_EQ(count->inputMethodHints(), Qt::ImhDigitsOnly);
  EXPECT_EQ(money->font(), count->font());
  EXPECT_EQ(money->parentWidget(), &box);
}

TEST(AmountEntryTest, ATapChoosesItsUnitAndOnlyIt) {
  KelvoraApp app;
  QWidget box;
  auto* row = new QHBoxLayout(&box);
  // This is the multiplier and not an index: 1'000 matches the second unit, so the chips must
  // start as false, true, false.
  auto chosen = std::make_shared<double>(1'000);
  const std::vector<MoneyUnit> units = {
      {QStringLiteral("مليون"), 1}, {QStringLiteral("مليار"), 1'000}, {QStringLiteral("تريليون"), 1'000'000}};
  const std::vector<ChoiceChip*> chips =
      addMoneyUnitChips(row, units, chosen, QStringLiteral("t-unit-"), {}, &box);
  ASSERT_EQ(chips.size(), 3u);
  ASSERT_EQ(row->count(), 3);
  const auto selection = [&] {
    std::vector<bool> on;
    for (ChoiceChip* chip : chips) on.push_back(chip->selected());
    return on;
  };
  EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
  struct Case {
    const char* tap;
    double chosen;
    std::vector<bool> selected;
  };
  // A chip's name is the prefix plus its multiplier in plain digits, hence t-unit-1000000. The
  // last case taps the chip that is already chosen, which must keep it chosen instead of switching
  // it off.
  const Case cases[] = {{"t-unit-1000000", 1'000'000, {false, false, true}},
                        {"t-unit-1", 1, {true, false, false}},
                        {"t-unit-1", 1, {true, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    QTest::mouseClick(test::findByName<ChoiceChip>(&box, QString::fromUtf8(c.tap)), Qt::LeftButton);
    EXPECT_EQ(*chosen, c.chosen);
    EXPECT_EQ(selection(), c.selected);
  }
  EXPECT_EQ(chips[2]->text(), QStringLiteral("تريليون"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

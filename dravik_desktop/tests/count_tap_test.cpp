// The count dialog driven by key events, its three ways out, and the count
// that opens it.
#include <QLineEdit>
#include <QTest>

#include <optional>
#include <vector>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Types `text` one character at a time, Arabic-Indic digits included.
void typeInto(QWidget* field, const QString& text) {
  for (QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class CountDialogTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app); }
  void TearDown() override { test::runDeferredDeletes(); }

  // Opens the dialog with maximum 40; `result` gets what it closes with.
  DialogRoute* open(qint64 current = 0) {
    closes = 0;
    DialogRoute* route =
        askCount(page, QStringLiteral("عدد الوحدات"), current, 40, [this](std::optional<qint64> v) {
          ++closes;
          result = v;
        });
    EXPECT_TRUE(route);
    return route;
  }

  test::ManualClock clock;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::optional<qint64> result;
  int closes = 0;
};

TEST_F(CountDialogTest, ReadsOneWholeNumberClampedToTheMaximum) {
  struct Case {
    const char* typed;
    std::optional<qint64> gives;
  };
  const Case cases[] = {
      {"١٢", 12},                       // Arabic-Indic digits are read
      {"1,250", 40},                    // the comma groups, 1250 clamped
      {"-7", std::nullopt},             // no sign
      {"جنود (40) فقط", std::nullopt},  // letters around the number
      {"12.5", std::nullopt},           // a count is whole
      {"99999999999999999999", 40},     // any size is clamped
      {"", std::nullopt},
      {"0012", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogRoute* route = open();
    auto* field = test::findByName<QLineEdit>(route, QStringLiteral("count-field"));
    ASSERT_TRUE(field);
    typeInto(field, QString::fromUtf8(c.typed));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(result, c.gives);
    EXPECT_TRUE(route->closed());
    test::runDeferredDeletes();
  }
}

TEST_F(CountDialogTest, TheActionsCloseWithNothingTheMaximumOrTheField) {
  DialogRoute* route = open(12);
  auto* field = test::findByName<QLineEdit>(route, QStringLiteral("count-field"));
  EXPECT_EQ(field->text(), QStringLiteral("12"));
  EXPECT_EQ(app.focusWidget(), field);
  EXPECT_EQ(field->placeholderText(), QStringLiteral("اكتب العدد (حتى 40)"));
  typeInto(field, QStringLiteral("5"));
  QTest::mouseClick(test::findByName<QAbstractButton>(route, QStringLiteral("count-done")), Qt::LeftButton);
  EXPECT_EQ(result, 40);  // "125" clamped
  test::runDeferredDeletes();

  route = open(12);
  auto* all = test::findByName<QAbstractButton>(route, QStringLiteral("count-all"));
  EXPECT_EQ(all->text(), QStringLiteral("الكل (40)"));
  QTest::mouseClick(all, Qt::LeftButton);
  EXPECT_EQ(result, 40);
  test::runDeferredDeletes();

  route = open(12);
  QTest::mouseClick(test::findByName<QAbstractButton>(route, QStringLiteral("count-cancel")), Qt::LeftButton);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(result, std::nullopt);
  test::runDeferredDeletes();

  // A tap beside the dialog dismisses it with nothing.
  route = open(12);
  QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(result, std::nullopt);
}

TEST_F(CountDialogTest, TheCountShowsItsMaximumAndOpensAnEmptyFieldAtZero) {
  std::optional<qint64> changed;
  CountTap tap({.value = 0,
                .maximum = 500,
                .dialogTitle = QStringLiteral("عدد"),
                .onChanged = [&](qint64 v) { changed = v; },
                .showMaximum = true},
               page);
  tap.resize(tap.sizeHint());
  EXPECT_EQ(tap.shownText(), QStringLiteral("0 / 500"));
  QTest::mouseClick(&tap, Qt::LeftButton);
  auto* route = app.findChild<DialogRoute*>();
  ASSERT_TRUE(route);
  auto* field = test::findByName<QLineEdit>(route, QStringLiteral("count-field"));
  EXPECT_TRUE(field->text().isEmpty());
  typeInto(field, QStringLiteral("1,200"));
  QTest::keyClick(field, Qt::Key_Enter);
  EXPECT_EQ(changed, 500);
  test::runDeferredDeletes();

  // A dialog that gives nothing leaves the count alone.
  changed.reset();
  QTest::mouseClick(&tap, Qt::LeftButton);
  route = app.findChild<DialogRoute*>();
  ASSERT_TRUE(route);
  QTest::mouseClick(test::findByName<QAbstractButton>(route, QStringLiteral("count-cancel")), Qt::LeftButton);
  EXPECT_EQ(changed, std::nullopt);
  test::runDeferredDeletes();

  CountTap empty({.value = 3, .maximum = 0, .dialogTitle = QStringLiteral("عدد")}, page);
  empty.resize(empty.sizeHint());
  EXPECT_EQ(empty.shownText(), QStringLiteral("3"));
  QTest::mouseClick(&empty, Qt::LeftButton);
  EXPECT_FALSE(app.findChild<DialogRoute*>());
}

}  // namespace DRAVIK_UNITY_ID
// The count keeps its width as it climbs to its maximum: a salvo's count that reached two digits
// widened the control and moved its "−" beside it by some 8 pixels under the pointer.
TEST_F(CountDialogTest, TheCountKeepsItsWidthFromNothingToItsMaximum) {
  const struct {
    const char* name;
    qint64 maximum;
    bool showMaximum;
    std::vector<qint64> values;
  } cases[] = {
      {"a salvo of up to 40", 40, false, {0, 5, 10, 40}},
      {"up to 12,000", 12'000, false, {0, 9, 1'000, 12'000}},
      {"with its maximum shown", 500, true, {0, 50, 500}},
      {"nothing to give: the count as it is", 0, false, {7}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CountTap tap({.value = k.values.front(), .maximum = k.maximum, .showMaximum = k.showMaximum}, page);
    const int width = tap.sizeHint().width();
    for (qint64 v : k.values) {
      tap.setValue(v);
      EXPECT_EQ(tap.sizeHint().width(), width) << v;
    }
  }
}

}  // namespace dravik

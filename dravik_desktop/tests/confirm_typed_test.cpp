// The typed confirmation: the word decides the accept button, and only the
// two buttons leave it.
#include <QLineEdit>
#include <QTest>

#include <optional>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/confirm_typed.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"

namespace dravik {
// Opens the dialog once per test on a blank page, then drives it with synthetic key and mouse
// events. The callback appends its answers to a vector, so a test can tell no answer, one answer
// and a repeated answer apart. Tests act on the field or on the area around it, then compare that
// vector with the state of the route and the accept button.
inline namespace DRAVIK_UNITY_ID {

class ConfirmTypedTest : public testing::Test {
 protected:
  void SetUp() override {
    page = test::showBlankPage(app);
    route = confirmTyped(page, {QStringLiteral("لا رجعة في هذا."), QStringLiteral("ستخسر ما بنيت.")},
                         QStringLiteral("تأكيد"), [this](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(route);
    field = test::findByName<QLineEdit>(route, QStringLiteral("confirm-field"));
    accept = test::findByName<QAbstractButton>(route, QStringLiteral("confirm-accept"));
    ASSERT_TRUE(field && accept);
  }
  void TearDown() override { test::runDeferredDeletes(); }

  // Members are built in this order and destroyed in reverse, so the clock exists for the whole
  // life of the app.
  test::ManualClock clock;
  KelvoraApp app;
  QWidget* page = nullptr;
  DialogRoute* route = nullptr;
  QLineEdit* field = nullptr;
  QAbstractButton* accept = nullptr;
  std::vector<bool> results;
};

TEST_F(ConfirmTypedTest, OnlyTheExactWordEnablesTheAcceptButton) {
  struct Case {
    const char* typed;
    bool enabled;
  };
  // Spaces around the word are ignored, but a space inside it, a full stop or one more letter
  // keeps the button disabled.
  const Case cases[] = {{"", false},       {"موافق.", false}, {"موافقة", false},
                        {"مو افق", false}, {"موافق", true},   {" موافق ", true}};
  // One dialog serves the whole loop, so the field is emptied before typing. The last case must be
  // an accepted one, because the click after the loop needs an enabled button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->clear();
    for (QChar ch : QString::fromUtf8(c.typed))
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(accept->isEnabled(), c.enabled);
  }
  QTest::mouseClick(accept, Qt::LeftButton);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ConfirmTypedTest, NeitherATapOutsideNorEscapeLeavesOnlyCancelDoesWithFalse) {
  QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(route, Qt::Key_Escape);
  // A disabled accept button does nothing either.
  QTest::mouseClick(accept, Qt::LeftButton);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(route->isVisible());
  QTest::mouseClick(test::findByName<QAbstractButton>(route, QStringLiteral("confirm-cancel")),
                    Qt::LeftButton);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(route->closed());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

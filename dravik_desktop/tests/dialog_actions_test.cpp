// The foot of a dialog that answers with its own value: the cancel closes with
// nothing, the confirm does what it was given, and the two stand in that order.
#include <QHBoxLayout>
#include <QTest>

#include <optional>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class DialogActionsTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app); }
  void TearDown() override { test::runDeferredDeletes(); }

  // A dialog whose confirm closes it with "اسم".
  DialogRoute* open(PrimaryButton** confirm) {
    auto* route = new DialogRoute(true, [this](const QVariant& value) { results.push_back(value); });
    *confirm =
        addDialogActions(route, {.cancelName = QStringLiteral("t-cancel"),
                                 .confirm = {.label = QStringLiteral("احفظ"),
                                             .action = [route] { route->close(QStringLiteral("اسم")); }},
                                 .confirmName = QStringLiteral("t-ok")});
    EXPECT_TRUE(showDialogRoute(page, route));
    return route;
  }

  KelvoraApp app;
  QWidget* page = nullptr;
  std::vector<QVariant> results;
};

TEST_F(DialogActionsTest, CancelClosesWithNothingAndConfirmWithItsOwnValue) {
  struct Case {
    const char* press;
    bool valid;
  };
  for (const Case c : {Case{"t-cancel", false}, Case{"t-ok", true}}) {
    SCOPED_TRACE(c.press);
    results.clear();
    PrimaryButton* confirm = nullptr;
    DialogRoute* route = open(&confirm);
    QTest::mouseClick(test::findByName<QAbstractButton>(route, QString::fromUtf8(c.press)), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].isValid(), c.valid);
    if (c.valid) {
      EXPECT_EQ(results[0].toString(), QStringLiteral("اسم"));
    }
    test::runDeferredDeletes();
  }
}

TEST_F(DialogActionsTest, TheRowEndsTheContentCancelFirstAndTheConfirmIsCompact) {
  PrimaryButton* confirm = nullptr;
  DialogRoute* route = open(&confirm);
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->objectName(), QStringLiteral("t-ok"));
  EXPECT_EQ(confirm->label(), QStringLiteral("احفظ"));
  auto* cancel = test::findByName<QAbstractButton>(route, QStringLiteral("t-cancel"));
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->text(), QStringLiteral("إلغاء"));
  QBoxLayout* content = route->content();
  auto* row = qobject_cast<QHBoxLayout*>(content->itemAt(content->count() - 1)->layout());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->indexOf(cancel), row->count() - 2);
  EXPECT_EQ(row->indexOf(confirm), row->count() - 1);
  // Compact, as every dialog's foot, though the options did not ask for it.
  const PrimaryButton compact({.label = QStringLiteral("احفظ"), .compact = true});
  EXPECT_EQ(confirm->sizeHint(), compact.sizeHint());
  cancel->click();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The help button in a panel's header: it asks the navigator for the guide on its panel's topic.
#include <QTest>

#include "app/kelvora_app.h"
#include "support/recording_navigator.h"
#include "support/ui_harness.h"
#include "ui/help_button.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class HelpButtonTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(480, 900)); }

  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(HelpButtonTest, TheHelpButtonAsksForItsTopic) {
  test::RecordingNavigator navigator;
  auto* button = new HelpButton(QStringLiteral("warroom"), page);
  button->show();
  EXPECT_EQ(button->toolTip(), QStringLiteral("شرح"));
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(navigator.requests.size(), 1u);
  EXPECT_EQ(navigator.last<ShowHelpSheet>().topic, QStringLiteral("warroom"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The title badge: its one line and, held or right-clicked, what the title is
// for; a short tap explains nothing.
#include <QTest>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/title_badge.h"
#include "ui/toast.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(TitleBadgeTest, AHeldOrRightClickedBadgeExplainsItsTitle) {
  test::ManualClock clock;
  KelvoraApp app;
  QWidget* page = test::showBlankPage(app, QSize(400, 300));
  const PlayerTitle title{"peace", "🕊️", "صانع السلام", "وقّع 9 معاهدة", 52};
  auto* badge = new TitleBadge(title, 11, page);
  badge->show();
  test::runFrame();
  EXPECT_EQ(badge->text(), QStringLiteral("🕊️ صانع السلام"));
  EXPECT_EQ(badge->explanation(), QStringLiteral("صانع السلام: وقّع 9 معاهدة"));
  EXPECT_GE(badge->sizeHint().width(), badge->fontMetrics().horizontalAdvance(QStringLiteral("صانع")));

  auto shown = [] {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  };
  QTest::mousePress(badge, Qt::LeftButton, {}, QPoint(4, 4));
  clock.advance(TitleBadge::kHoldMs - 1);
  QTest::mouseRelease(badge, Qt::LeftButton, {}, QPoint(4, 4));
  clock.advance(TitleBadge::kHoldMs);
  EXPECT_TRUE(shown().isEmpty()) << "a tap is no long press";

  QTest::mousePress(badge, Qt::LeftButton, {}, QPoint(4, 4));
  clock.advance(TitleBadge::kHoldMs);
  QTest::mouseRelease(badge, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(shown(), badge->explanation());
  currentToast()->remove();
  test::runFrame();

  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(4, 4), badge->mapToGlobal(QPoint(4, 4)));
  QCoreApplication::sendEvent(badge, &menu);
  EXPECT_EQ(shown(), badge->explanation());
  currentToast()->remove();
  test::runFrame();
  test::runDeferredDeletes();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

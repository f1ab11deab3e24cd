// The clock stays in reach over what covers the game: a dialog waiting for an
// answer and a celebration leave the speed control open and undimmed, and take
// every other click as before; a clock a sheet hides stays hidden under them.
#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "features/game/game_hud_top.h"
#include "game/guidance_fixture.h"
#include "ui/celebration.h"
#include "ui/dialog_route.h"
#include "ui/overlay_openings.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

class ClockOverOverlays : public test::GuidanceTest {
 protected:
  /// A real click at the middle of `target`, found by the window as the pointer would find it.
  static void clickAt(QWidget* target) {
    QWidget* window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    runFrame();
  }
};

TEST_F(ClockOverOverlays, TheSpeedsAnswerOverADialogAndACelebration) {
  enum class Cover { dialog, celebration };
  for (const Cover cover : {Cover::dialog, Cover::celebration}) {
    SCOPED_TRACE(cover == Cover::dialog ? "dialog" : "celebration");
    open(fixtureState());
    auto* hud = new GameTopHud(
        *controller, true, [] {}, page);
    hud->setGeometry(0, 0, page->width(), 200);
    hud->show();
    runFrame();
    QWidget* layer = nullptr;
    DialogRoute* route = nullptr;
    CelebrationOverlay* party = nullptr;
    if (cover == Cover::dialog) {
      route = new DialogRoute(false, {});
      route->content()->addWidget(
          dialogText(QStringLiteral("بطاقة قرار"), QStringLiteral("card"), route->box()));
      ASSERT_TRUE(showDialogRoute(page, route));
      route->show();
      layer = route;
    } else {
      party = new CelebrationOverlay(controller->celebration(), page);
      controller->celebrate({.title = QStringLiteral("تقدّم")});
      layer = party;
    }
    runFrame();
    ASSERT_TRUE(layer->isVisible());
    auto* speeds = hud->findChild<SpeedControl*>();
    EXPECT_FALSE(overlayOpenings(layer).isEmpty());
    EXPECT_FALSE(layer->mask().contains(speeds->mapTo(page, speeds->rect().center()) - layer->pos()));

    clickAt(findByName<QAbstractButton>(speeds, QStringLiteral("speed-2")));
    EXPECT_EQ(controller->clock().speed(), 2);
    hud->rebuild();
    clickAt(findByName<QAbstractButton>(speeds, QStringLiteral("speed-0")));
    EXPECT_EQ(controller->clock().speed(), 0);
    EXPECT_TRUE(layer->isVisible());  // the cover stays over the rest

    // Anywhere else the cover takes the click: the country area under it opens nothing.
    clickAt(findByName<QWidget>(hud, QStringLiteral("hud-country")));
    EXPECT_TRUE(navigator.requests.empty());
    if (route) route->close();
    delete party;
    delete hud;
    test::runDeferredDeletes();
    controller.reset();
  }
}

// A sheet over the top bar hides the clock: a dialog over that sheet then covers it whole, so the sheet's
// own controls where the clock lies under it are dimmed and take no click past the dialog.
TEST_F(ClockOverOverlays, AClockUnderASheetLeavesTheDialogWhole) {
  open(fixtureState());
  auto* hud = new GameTopHud(
      *controller, true, [] {}, page);
  hud->setGeometry(0, 0, page->width(), 200);
  hud->show();
  auto* sheet = new QWidget(page);
  sheet->setGeometry(0, 0, page->width(), page->height());
  auto* close = new QPushButton(QStringLiteral("إغلاق"), sheet);
  auto* speeds = hud->findChild<SpeedControl*>();
  runFrame();
  close->setGeometry(QRect(speeds->mapTo(page, QPoint(0, 0)), speeds->size()));
  sheet->show();
  sheet->raise();
  runFrame();
  auto* route = new DialogRoute(false, {});
  route->content()->addWidget(dialogText(QStringLiteral("كم وحدة؟"), QStringLiteral("card"), route->box()));
  ASSERT_TRUE(showDialogRoute(page, route));
  route->show();
  runFrame();
  EXPECT_TRUE(overlayOpenings(route).isEmpty());
  EXPECT_TRUE(route->mask().isEmpty());
  QSignalSpy pressed(close, &QAbstractButton::clicked);
  clickAt(close);
  EXPECT_EQ(pressed.count(), 0);
  EXPECT_TRUE(route->isVisible());
  route->close();
  delete sheet;
  delete hud;
  test::runDeferredDeletes();
  controller.reset();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The top bar's note of an automatic pause: what stopped the clock, and the
// switch of that kind of stop, which sets what the settings sheet sets.
#include <QAbstractButton>

#include "features/game/game_hud_top.h"
#include "features/game/pause_reason.h"
#include "game/guidance_fixture.h"
#include "game/setting_switches.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

class PauseReasonTest : public test::GuidanceTest {
 protected:
  /// One day at speed 4 with the notice queued for it.
  void stopOn(NoticeKind kind, const std::string& text, NoticeOptions options) {
    controller->clock().setSpeed(4);
    queue(*controller, kind, text, std::move(options));
    clock.advance(280);
  }
};

TEST_F(PauseReasonTest, TheNoteNamesTheStopAndItsSwitchOnlyWhileTheClockStands) {
  struct Case {
    const char* name;
    NoticeKind kind;
    NoticeOptions options;
    QString switchTitle;
  };
  const std::vector<Case> cases = {
      {"offer",
       NoticeKind::diplomacy,
       {.pause = true, .topic = "diplomacy"},
       QStringLiteral("إيقاف مؤقت عند وصول عروض")},
      {"war", NoticeKind::war, {.pause = true}, QStringLiteral("إيقاف مؤقت عند الأحداث العسكرية")},
      {"card", NoticeKind::event, {.pause = true}, QStringLiteral("إيقاف مؤقت عند بطاقات القرار")},
      {"no switch", NoticeKind::success, {.pause = true}, QString()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    open(fixtureState());
    EXPECT_FALSE(pauseReasonView(*controller).shown);
    stopOn(k.kind, "سبب التوقف", k.options);
    const PauseReasonView view = pauseReasonView(*controller);
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.text, QStringLiteral("سبب التوقف"));
    EXPECT_EQ(view.switchTitle, k.switchTitle);
    EXPECT_EQ(view.switchOn, !k.switchTitle.isEmpty());
    controller->clock().setSpeed(1);
    EXPECT_FALSE(pauseReasonView(*controller).shown);
    controller.reset();
  }
}

TEST_F(PauseReasonTest, TheSwitchInTheBarTurnsOffTheSameSettingAsTheSettingsSheet) {
  open(fixtureState());
  auto* hud = new GameTopHud(
      *controller, true, [] {}, page);
  hud->setGeometry(0, 0, page->width(), 200);
  hud->show();
  runFrame();
  ASSERT_NE(hud->pauseReason(), nullptr);
  EXPECT_FALSE(hud->pauseReason()->isVisible());
  QWidget* figures = findByName<QWidget>(hud, QStringLiteral("hud-stats"));
  const int figuresAt = figures->mapTo(hud, QPoint(0, 0)).y();

  stopOn(NoticeKind::diplomacy, "كستريا تقترح اتفاقية تجارة حرة", {.pause = true, .topic = "diplomacy"});
  hud->rebuild();
  runFrame();
  ASSERT_TRUE(hud->pauseReason()->isVisible());
  EXPECT_EQ(figures->mapTo(hud, QPoint(0, 0)).y(), figuresAt) << "the note pushes nothing down";
  EXPECT_EQ(findByName<LineText>(hud, QStringLiteral("hud-pause-text"))->text(),
            QStringLiteral("كستريا تقترح اتفاقية تجارة حرة"));
  auto* toggle = findByName<QAbstractButton>(hud, QStringLiteral("hud-pause-switch"));
  ASSERT_NE(toggle, nullptr);
  toggle->click();
  EXPECT_FALSE(controller->state().settings.pauseOffers);
  hud->rebuild();
  // The tapped switch is only set: it must outlive its own tap.
  EXPECT_EQ(findByName<QAbstractButton>(hud, QStringLiteral("hud-pause-switch")), toggle);
  EXPECT_FALSE(static_cast<SwitchRow*>(toggle)->on());
  for (const SettingSwitch& s : settingSwitches(*controller)) {
    if (s.key == QLatin1String("p")) {
      EXPECT_FALSE(s.on);
    }
  }
  // The next offer no longer stops the clock, and the running clock hides the note.
  controller->clock().setSpeed(4);
  hud->rebuild();
  EXPECT_FALSE(hud->pauseReason()->isVisible());
  delete hud;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

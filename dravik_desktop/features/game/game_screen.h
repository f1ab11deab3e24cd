#pragma once
// The page of a running game: its fixed views, the side drawer, the
// celebrations and the first-run walkthrough. After every change of the
// controller it decides, in one fixed order, the single dialog to come next.

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "features/game/game_screen_dock.h"

namespace dravik {

class AnimationController;
class BreakingBanner;
class CelebrationOverlay;
class Dashboard;
class GameToasts;
class GameTopHud;
class MissionCard;
class PointerHold;
class TimeStrip;
class GameController;
class GameSideMenu;
class TutorialOverlay;

class GameScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kEdgeDragWidth = 28;
  /// The drawer slides in from the start edge over this time.
  static constexpr int kDrawerSlideMs = 250;
  using UtcNow = std::function<QDateTime()>;

  /// `utcNow` tells the kick dialog the time; the system's when empty.
  explicit GameScreen(GameController& controller, UtcNow utcNow = {}, QWidget* parent = nullptr);
  ~GameScreen() override;

  GameController* controller() const { return controller_.data(); }
  bool busy() const { return busy_; }
  bool tutorialShown() const { return tutorial_; }
  /// No full page covers the game page: the live views run their tickers only then.
  bool tickersEnabled() const { return visible_; }
  bool drawerOpen() const;
  void openDrawer();
  void closeDrawer();
  TutorialOverlay* walkthrough() const;
  CelebrationOverlay* celebrations() const { return celebrations_; }

  /// Shows the next dialog the game calls for, if any; nothing while one is open or the walkthrough runs.
  void checkDialogs();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onChange_();
  void rebuild_();
  void queueCheck_();
  void showWalkthrough_();
  void walkthroughDone_();
  void closePage_();
  void applicationState_(Qt::ApplicationState state);
  bool checkCouncilNote_();
  bool checkFall_();
  bool checkOperation_();
  void place_();

  QPointer<GameController> controller_;
  UtcNow utcNow_;
  bool busy_ = false;
  bool tutorial_;
  bool visible_ = true;
  bool stale_ = false;  // the game changed while a page covered this one
  bool leaving_ = false;
  bool fallenShown_ = false;
  bool refugeeShown_ = false;
  bool checkQueued_ = false;

  QWidget* parchment_ = nullptr;
  QWidget* column_;
  GameTopHud* hud_;
  BreakingBanner* banner_;
  Dock* dock_;
  MissionCard* missionCard_;
  GameToasts* toasts_;
  Dashboard* dashboard_;
  PointerHold* hold_;
  QWidget* drawer_;
  GameSideMenu* menu_;
  AnimationController* slide_;
  CelebrationOverlay* celebrations_;
  QPointer<TutorialOverlay> walkthrough_;
  int edgePressX_ = -1;
};

}  // namespace dravik

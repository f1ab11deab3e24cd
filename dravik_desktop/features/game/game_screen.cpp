#include "features/game/game_screen.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/theme/color_mix.h"
#include "core/theme/medieval_look.h"
#include "core/theme/parchment_painter.h"
#include "features/game/dashboard.h"
#include "features/game/game_dialogs.h"
#include "features/game/game_hud.h"
#include "features/game/game_hud_top.h"
#include "features/game/map_screen/map_chrome.h"
#include "features/game/missions.h"
#include "features/game/news_ticker.h"
#include "features/game/pointer_hold.h"
#include "features/game/side_menu.h"
#include "features/tutorial/tutorial_overlay.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "game/online/local_host.h"
#include "game/services/profile_service.h"
#include "game/services/screen_keeper.h"
#include "ui/animation.h"
#include "ui/celebration.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/overlay.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "model/proposals.h"

namespace dravik {
namespace {

/// The scrim and the side menu at the start edge; a tap on the scrim closes it.
class Drawer : public QWidget {
 public:
  explicit Drawer(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("game-drawer")); }

  QWidget* menu = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), argb(0x8A000000));
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (menu && !menu->geometry().contains(event->position().toPoint())) hide();
  }
};

}  // namespace

GameScreen::GameScreen(GameController& controller, UtcNow utcNow, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      utcNow_(utcNow ? std::move(utcNow) : UtcNow([] { return QDateTime::currentDateTimeUtc(); })),
      tutorial_(!controller.profile().tutorialDone()) {
  setObjectName(QStringLiteral("game-screen"));
  const bool medieval = controller.state().era == Era::medieval;

  if (medieval) parchment_ = new ParchmentView(true, this);

  column_ = new QWidget(this);
  column_->setObjectName(QStringLiteral("game-column"));
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(10, 8, 10, 8);
  column->setSpacing(8);

  hud_ = new GameTopHud(
      controller, true, [this] { openDrawer(); }, column_);
  column->addWidget(hud_);
  banner_ = new BreakingBanner(column_);
  banner_->hide();
  column->addWidget(banner_);

  missionCard_ = new MissionCard(controller, column_);
  column->addWidget(missionCard_);
  toasts_ = new GameToasts(controller, false, column_);
  column->addWidget(toasts_);

  dashboard_ = new Dashboard(controller, column_);
  column->addWidget(dashboard_, 1);
  hold_ = new PointerHold(dashboard_);

  dock_ = new Dock(
      controller, [this] { openDrawer(); }, column_);
  column->addWidget(dock_);

  auto* drawer = new Drawer(this);
  drawer_ = drawer;
  menu_ = new GameSideMenu(
      controller, [this] { closeDrawer(); }, drawer_);
  drawer->menu = menu_;
  drawer_->hide();
  slide_ = new AnimationController(kDrawerSlideMs, this);
  slide_->jumpTo(1);
  connect(slide_, &AnimationController::valueChanged, this, [this] { place_(); });

  celebrations_ = new CelebrationOverlay(controller.celebration(), this);

  connect(&controller, &GameController::changed, this, &GameScreen::onChange_);
  connect(&controller.guide().walkthroughReplays(), &CountNotifier::changed, this,
          [this] { showWalkthrough_(); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &GameScreen::applicationState_);
  // A drag from the start edge opens the drawer; taps there still reach the controls.
  qApp->installEventFilter(this);
  ScreenKeeper::current().keepOn(true);
  MedievalLook::gameOpened(medieval);

  if (tutorial_) showWalkthrough_();
  rebuild_();
}

GameScreen::~GameScreen() {
  delete hold_;  // before the column it watches starts to go
  disconnect(qApp, nullptr, this, nullptr);
  if (controller_) {
    controller_->clock().setBackground(false);
    controller_->disconnect(this);
    controller_->guide().walkthroughReplays().disconnect(this);
  }
  // A friends match served from this client goes on, so its display stays awake.
  if (!LocalHost::running()) ScreenKeeper::current().keepOn(false);
  MedievalLook::gameClosed();
}

TutorialOverlay* GameScreen::walkthrough() const {
  return walkthrough_.data();
}

bool GameScreen::drawerOpen() const {
  return drawer_->isVisible();
}

void GameScreen::openDrawer() {
  // The drawer lies under the sheets, and the row it leads to replaces what is open.
  if (Overlay* overlay = Overlay::of(this)) overlay->closeSheets();
  const bool shown = drawer_->isVisible();
  drawer_->show();
  if (!shown) {
    slide_->jumpTo(0);
    slide_->forward();
  }
  place_();
}

void GameScreen::closeDrawer() {
  drawer_->hide();
}

void GameScreen::applicationState_(Qt::ApplicationState state) {
  if (!controller_) return;
  controller_->clock().setBackground(state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended);
}

void GameScreen::onChange_() {
  PageStack* stack = PageStack::of(this);
  visible_ = !stack || stack->top() == this;
  if (visible_)
    rebuild_();
  else
    stale_ = true;
  queueCheck_();
}

void GameScreen::rebuild_() {
  if (!controller_) return;
  stale_ = false;
  // The banner, the notices and the cards may come or go; what the pointer is on stays.
  hold_->note();
  const NewsItem* breaking = BreakingBanner::shownItem(*controller_);
  if (breaking) banner_->setItem(*breaking);
  banner_->setVisible(breaking != nullptr);
  hud_->rebuild();
  missionCard_->rebuild();
  toasts_->rebuild();
  missionCard_->setVisible(!tutorial_ && controller_->guide().current() && !controller_->guide().hidden());
  dashboard_->rebuild();
  dashboard_->ticker()->follow();
  dock_->rebuild();
  menu_->rebuild();
  if (walkthrough_) walkthrough_->rebuild();
  hold_->restore();
}

// The check runs after the frame that shows the change.
void GameScreen::queueCheck_() {
  if (checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        checkQueued_ = false;
        checkDialogs();
      },
      Qt::QueuedConnection);
}

void GameScreen::showWalkthrough_() {
  if (!controller_) return;
  tutorial_ = true;
  if (walkthrough_) {
    walkthrough_->hide();
    walkthrough_->deleteLater();
  }
  walkthrough_ = new TutorialOverlay(
      *controller_, [this] { walkthroughDone_(); }, this);
  walkthrough_->show();
  walkthrough_->raise();
}

void GameScreen::walkthroughDone_() {
  if (!controller_) return;
  controller_->profile().setTutorialDone();
  tutorial_ = false;
  if (walkthrough_) {
    walkthrough_->hide();
    walkthrough_->deleteLater();
  }
  rebuild_();
  checkDialogs();
}

// Leaving the game closes its page and whatever page stands above it.
void GameScreen::closePage_() {
  PageStack* stack = PageStack::of(this);
  if (!stack) return;
  QPointer<GameScreen> self(this);
  // The game's sheets and dialogs go with it, while it still stands for what their closing runs: the
  // ranking left open when the round ended must not stay over the lobby of the next one.
  if (QWidget* w = window()) {
    QList<QPointer<SheetRoute>> sheets;
    for (SheetRoute* sheet : w->findChildren<SheetRoute*>()) sheets << sheet;
    for (const QPointer<SheetRoute>& sheet : sheets)
      if (sheet) sheet->close();
    QList<QPointer<DialogRoute>> dialogs;
    for (DialogRoute* dialog : w->findChildren<DialogRoute*>()) dialogs << dialog;
    for (const QPointer<DialogRoute>& dialog : dialogs)
      if (dialog && !dialog->closed()) dialog->close();
  }
  if (!self) return;
  while (self && stack->top() && stack->depth() > 1) {
    const bool wasThis = stack->top() == this;
    stack->pop();
    if (wasThis) break;
  }
}

void GameScreen::place_() {
  const QRect all = rect();
  if (parchment_) parchment_->setGeometry(all);
  column_->setGeometry(all);
  const bool rtl = isRightToLeft();
  drawer_->setGeometry(all);
  const int menuWidth = std::min(GameSideMenu::kWidth, static_cast<int>(all.width() * 0.85));
  // Still outside by the part of its width the slide has not run yet.
  const int out =
      static_cast<int>(std::lround((1 - easeOutCurve().valueForProgress(slide_->value())) * menuWidth));
  menu_->setGeometry(rtl ? all.width() - menuWidth + out : -out, 0, menuWidth, all.height());
  if (drawer_->isVisible()) drawer_->raise();
  if (walkthrough_) walkthrough_->raise();
}

void GameScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place_();
}

// The system back never closes the game: it opens the drawer (or closes it when open).
bool GameScreen::event(QEvent* event) {
  if (event->type() == QEvent::Show) {
    // Back on top after a page above it closed: a paused world changes no more, so what changed
    // while covered shows now, not at the next day.
    PageStack* stack = PageStack::of(this);
    visible_ = !stack || stack->top() == this;
    if (visible_ && stale_) rebuild_();
    // Sheets end above the dock, so one left open under a closed one does not take its taps, and below the
    // top bar, whose menu button a tall sheet covered.
    if (Overlay* overlay = Overlay::of(this)) {
      overlay->keepClear(dock_);
      overlay->keepClearAbove(hud_);
    }
  }
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Back) {
      if (event->type() == QEvent::KeyPress) drawerOpen() ? closeDrawer() : openDrawer();
      event->accept();
      return true;
    }
  }
  // Escape with nothing above the screen closes the drawer, and on the bare screen does nothing: it is
  // the key that closes what is open, and the game screen is never closed.
  if (event->type() == PageStack::escapeEvent()) {
    if (drawerOpen()) closeDrawer();
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void GameScreen::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::BackButton) {
    drawerOpen() ? closeDrawer() : openDrawer();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

bool GameScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (widget != this && !isAncestorOf(widget)) || drawerOpen())
    return QWidget::eventFilter(watched, event);
  const int x = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition()).toPoint().x();
  const int fromStart = isRightToLeft() ? width() - 1 - x : x;
  if (type == QEvent::MouseButtonPress) {
    edgePressX_ = fromStart < kEdgeDragWidth ? fromStart : -1;
  } else if (type == QEvent::MouseButtonRelease) {
    edgePressX_ = -1;
  } else if (edgePressX_ >= 0 && fromStart - edgePressX_ > 8) {
    edgePressX_ = -1;
    openDrawer();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dravik

#pragma once
// The strip at the top of the game and map screens: the country, the speed or
// the round's clock, the date, six national figures with two warning chips and
// the stock of the key goods; every element opens what explains or fixes it.
// It reads the controller and never changes the world; its page rebuilds it on
// every change.

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "features/game/game_hud_chip.h"
#include "ui/icons.h"

#include "model/enums.h"
#include "model/events_state.h"

class QHBoxLayout;
class QLabel;

namespace dravik {

class AnimationController;
class GameController;
class UiTimer;
class OnlineClock;
class PauseReason;
class TimeStrip;

/// The national figures and the two warning chips, in the bar's order.
std::vector<HudFigure> figureChips(const GameController& controller);
/// The goods the bar follows, in its order.
const std::array<Good, 9>& hudGoods();
/// One chip per followed good that is stocked, made or used.
std::vector<HudFigure> goodChips(const GameController& controller);
/// The advices that are more than a tip.
int pressingAdvice(const GameController& controller);

/// Pause and the four speeds, always laid out left to right.
class SpeedControl : public QWidget {
  Q_OBJECT

 public:
  explicit SpeedControl(GameController& controller, QWidget* parent = nullptr);
  void rebuild();

 private:
  QPointer<GameController> controller_;
};

/// The red banner of a breaking news item; it plays its entrance again only for a different item.
class BreakingBanner : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kEntranceMs = 420;
  /// The refreshes, days or states the banner stays for after its item came.
  static constexpr int kShownRevisions = 6;

  /// The item the game screen's banner shows now, or null. It alone draws that headline meanwhile: the
  /// dashboard's ticker just below leaves it out rather than repeat it in a second red line.
  static const NewsItem* shownItem(const GameController& controller);

  explicit BreakingBanner(QWidget* parent = nullptr);

  void setItem(const NewsItem& item);
  const std::optional<NewsItem>& item() const { return item_; }
  AnimationController& entrance() const { return *entrance_; }
  /// The entrance's scale (0.9 to 1 with a slight overshoot) and opacity (0 to 1) now.
  double scale() const;
  double opacity() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<NewsItem> item_;
  QLabel* title_;
  AnimationController* entrance_;
};

class GameTopHud : public QWidget {
  Q_OBJECT

 public:
  /// `openMenu` opens the game screen's drawer; the menu and advisor buttons stand only on the game screen.
  GameTopHud(GameController& controller, bool onGameScreen, std::function<void()> openMenu = {},
             QWidget* parent = nullptr);

  bool onGameScreen() const { return onGameScreen_; }
  TimeStrip* timeStrip() const { return timeStrip_; }
  PauseReason* pauseReason() const { return pauseReason_; }
  void rebuild();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void menuButtons_(QHBoxLayout* head, QWidget* body, std::function<void()> openMenu);
  QWidget* countryArea_(QWidget* body, bool online);
  void fillRow_(QHBoxLayout* row, QWidget* host, std::map<QString, HudChip*>& chips,
                const std::vector<HudFigure>& figures);

  QPointer<GameController> controller_;
  bool onGameScreen_;
  HudIcon* advisor_ = nullptr;
  QLabel* rank_ = nullptr;
  SpeedControl* speed_ = nullptr;
  PauseReason* pauseReason_ = nullptr;
  OnlineClock* clock_ = nullptr;
  TimeStrip* timeStrip_;
  QWidget* figures_;
  QHBoxLayout* figureRow_;
  QWidget* goods_;
  QHBoxLayout* goodRow_;
  std::map<QString, HudChip*> figureChips_;
  std::map<QString, HudChip*> goodChips_;
};

}  // namespace dravik

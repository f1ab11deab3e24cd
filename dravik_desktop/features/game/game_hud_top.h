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

namespace HudColor {
inline constexpr unsigned int violet = 0xFFA78BFA;
inline constexpr unsigned int teal = 0xFF14B8A6;
}  // namespace HudColor

/// One figure of the bar as it is to be drawn.
struct HudFigure {
  QString name;  // the chip's object name
  Icon icon;
  unsigned int color = 0;
  QString value;
  std::optional<double> change;  // a daily amount of money
  QString explain;               // empty: none
  std::function<void(QWidget* context, GameController& controller)> action;
};

/// The national figures and the two warning chips, in the bar's order.
std::vector<HudFigure> figureChips(const GameController& controller);
/// The goods the bar follows, in its order.
const std::array<Good, 9>& hudGoods();
/// One chip per followed good that is stocked, made or used.
std::vector<HudFigure> goodChips(const GameController& controller);
/// The advices that are more than a tip.
int pressingAdvice(const GameController& controller);

class HudChip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSwapMs = 260;
  /// How much of a new value shows in the first frame of its swap.
  static constexpr double kSwapFirstOpacity = 0.5;
  /// The swap is drawn in this many steps after its first frame, not in every frame: at the top speed a
  /// new value comes to most chips every day, and a frame of each chip at every display frame took a
  /// good part of a core.
  static constexpr int kSwapSteps = 4;
  static constexpr int kExplainMs = 5000;

  explicit HudChip(HudFigure figure, GameController& controller, QWidget* parent = nullptr);
  ~HudChip() override;

  const HudFigure& figure() const { return figure_; }
  /// Takes the new figures; a changed value slides in in place of the old one.
  void setFigure(HudFigure figure);
  /// "+" and the amount from 0 up, the amount alone below.
  static QString changeText(double change);
  /// A text of the chip as it is handed to the painter: each signed figure and percent in a
  /// left-to-right isolate, so its sign stays on its side in the right-to-left bar.
  static QString drawnText(const QString& text);
  /// The step of a swap `t` of the way through, 0 … kSwapSteps.
  static int swapStep(double t);
  AnimationController& swap() const { return *swap_; }
  /// The explanation on screen, or nullptr.
  QLabel* explanation() const { return explain_.data(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void showExplanation_();
  /// `text` drawn once in `font` and `color` at the screen's pixel ratio: a swap paints the chip
  /// every frame, and shaping its texts anew each time was most of what the top bar cost.
  const QPixmap& textImage_(const QString& text, const QFont& font, const QColor& color);

  struct TextImage {
    QString text;
    QString font;
    QRgb color = 0;
    double ratio = 0;
    QPixmap image;
  };
  std::vector<TextImage> texts_;  // the last few: values and changes

  HudFigure figure_;
  QPointer<GameController> controller_;
  AnimationController* swap_;
  int swapStep_ = kSwapSteps;  // the step of the swap last drawn
  std::unique_ptr<UiTimer> hold_;
  std::unique_ptr<UiTimer> explainLife_;
  QPointer<QLabel> explain_;
  bool held_ = false;
};

/// A square button with its icon, a tooltip label and a count badge at the top end corner.
class HudIcon : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kSize = 30;

  HudIcon(Icon icon, unsigned int color, const QString& label, std::function<void()> action, int badge = 0,
           QWidget* parent = nullptr);

  unsigned int color() const { return color_; }
  int badge() const { return badge_; }
  void set(unsigned int color, int badge);
  /// Where the badge is drawn; empty without a badge.
  QRect badgeRect() const;

  QSize sizeHint() const override { return {kSize, kSize}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Icon icon_;
  unsigned int color_;
  int badge_;
};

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

#pragma once
// One figure of the top bar as a chip, and the bar's square icon buttons: a chip slides a new value in
// in place of the old one and explains itself on a long press; a tap opens what its figure names.

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/icons.h"

class QLabel;

namespace dravik {

class AnimationController;
class GameController;
class UiTimer;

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

class HudChip : public QWidget {
  Q_OBJECT

 public:
  /// The height of a row of chips.
  static constexpr int kRowHeight = 34;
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

}  // namespace dravik

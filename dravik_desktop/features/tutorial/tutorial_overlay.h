#pragma once
// The first-run walkthrough: twelve cards over a dimmed screen, each ringing
// one control of the game screen with a pulsing outline and a bobbing arrow.
// It only reports that it is finished; the game screen removes it.

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/icons.h"

class QPainter;
class QRegion;

namespace dravik {

class AnimationController;
class GameController;
class IconView;
class UiTimer;
struct TutorialKey;

struct TutorialOverlayStep {
  Icon icon;
  QString title;
  QString text;
  const TutorialKey* target = nullptr;  // none: a centred card
};

/// The dimmed layer: the whole area but the target's rounded hole, and the pulsing ring.
class Spotlight {
 public:
  static constexpr unsigned int kDim = 0xC0000000;
  static constexpr unsigned int kRing = 0xFFF59E0B;
  static constexpr double kRadius = 14;

  Spotlight(std::optional<QRectF> rect, double pulse) : rect_(rect), pulse_(pulse) {}
  void paint(QPainter& painter, const QSizeF& size) const;

 private:
  std::optional<QRectF> rect_;
  double pulse_;
};

/// Where the card and the arrow stand for a target (none: a centred card).
struct TutorialLayout {
  QRectF card;
  bool upper = false;            // the target lies in the upper half
  std::optional<QPointF> arrow;  // top-left of the arrow before its bob
};
TutorialLayout tutorialLayout(const QSizeF& size, const std::optional<QRectF>& rect, double cardHeight);

class TutorialOverlay : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSteps = 12;
  static constexpr int kPulseMs = 1100;
  static constexpr int kScrollMs = 250;
  static constexpr int kSettleMs = 30;
  /// The arrow bobs by up to this many whole pixels; the ring and the arrow are drawn anew only when
  /// the pulse reaches the next of these steps, a few times a second rather than every frame.
  static constexpr int kPulseSteps = 6;

  /// `onDone` runs on "تخطي" or on "ابدأ" of the last card; the overlay never removes itself.
  TutorialOverlay(GameController& controller, std::function<void()> onDone, QWidget* parent = nullptr);
  ~TutorialOverlay() override;

  /// The cards for the controller's game as it stands now.
  static std::vector<TutorialOverlayStep> stepsFor(const GameController& controller);

  int index() const { return index_; }
  /// The ringed target in the overlay's coordinates, or none.
  const std::optional<QRectF>& target() const { return rect_; }
  QWidget* card() const { return card_; }
  double pulse() const;
  /// The pulse as last drawn: a whole step of kPulseSteps.
  double shownPulse() const { return static_cast<double>(shownStep_) / kPulseSteps; }

  void showStep(int index);
  void locate();
  /// Rebuilds the card from the controller (its country and online flag).
  void rebuild();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void buildCard_();
  void place_();
  void measure_(int generation, QPointer<QWidget> target);
  /// The pulse moved on: the arrow and the ring follow when it reached another step.
  void pulsed_();
  void placeArrow_();
  /// What the ring covers at any point of its pulse, less the target inside it.
  QRegion ringRegion_() const;

  QPointer<GameController> controller_;
  std::function<void()> onDone_;
  int index_ = 0;
  int generation_ = 0;
  std::optional<QRectF> rect_;
  AnimationController* pulse_;
  AnimationController* scroll_;
  std::unique_ptr<UiTimer> settle_;
  QWidget* card_ = nullptr;
  IconView* arrow_;
  std::optional<QPointF> arrowAt_;  // where the arrow stands before its bob
  bool arrowUp_ = false;
  int shownStep_ = 0;
};

}  // namespace dravik

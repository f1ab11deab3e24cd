#pragma once
// A success of the player greeted by a card that springs up over falling
// confetti with a fanfare, then fades. The overlay shows what its notifier
// holds and empties the notifier when the card has gone.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "ui/icons.h"

class QPainter;

namespace dravik {

class AnimationController;

/// Made by its raiser and never changed afterwards; the overlay tells two apart by identity.
struct Celebration {
  QString title;
  QString text;
  Icon icon;
  QColor color;
};
using CelebrationPtr = std::shared_ptr<const Celebration>;

/// Holds the celebration to show, or none; notifies only when it holds another object.
class CelebrationNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  const CelebrationPtr& value() const { return value_; }
  void setValue(CelebrationPtr value);

 Q_SIGNALS:
  void changed();

 private:
  CelebrationPtr value_;
};

struct ConfettiPiece {
  int index = 0;
  QPointF center;
  double angle = 0;  // radians
  QColor color;
};

/// The falling confetti at t (0 … 1) in the celebration's colour. The generator starts anew with
/// the same seed on every paint, so a piece is in the same place whenever t is the same.
class Confetti {
 public:
  static constexpr int kPieces = 90;

  Confetti(double t, QColor color) : t_(t), color_(std::move(color)) {}

  /// The pieces already falling at t, in drawing order.
  std::vector<ConfettiPiece> pieces(const QSizeF& size) const;
  void paint(QPainter& painter, const QSizeF& size) const;

 private:
  double t_;
  QColor color_;
};

/// The opacity of the whole celebration at t: 1 up to 0.82, then fading to 0 at 1.
double celebrationOpacity(double t);

/// One frame of the celebration over `size` at t: the confetti behind, the card in the middle.
void paintCelebration(QPainter& painter, const QSizeF& size, double t, const Celebration& celebration);

class CelebrationOverlay : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRunMs = 2600;

  explicit CelebrationOverlay(CelebrationNotifier& notifier, QWidget* parent = nullptr);
  ~CelebrationOverlay() override;

  /// The celebration on screen, or none.
  const CelebrationPtr& shown() const { return shown_; }
  AnimationController& run() const { return *run_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void notified_();
  void completed_();
  void cover_();

  QPointer<CelebrationNotifier> notifier_;
  CelebrationPtr shown_;
  AnimationController* run_;
};

}  // namespace dravik

#pragma once
// The night scene of a strike report: missiles fly from a launcher on the
// right to a city on the left, the intercepted ones are shot down by
// interceptors rising from the city, and the skyline reddens with every hit.

#include <QSizeF>
#include <QWidget>

class QPainter;

namespace dravik {

class AnimationController;

/// The scene at t (0 … 1) with n missiles drawn, of which the first c are intercepted.
class StrikePainter {
 public:
  static constexpr int kMaxDrawn = 12;

  StrikePainter(double t, int n, int c) : t_(t), n_(n), c_(c) {}
  /// The scene of a strike: at most 12 missiles, the intercepted share of them rounded.
  static StrikePainter forStrike(double t, int launched, int intercepted);

  int drawn() const { return n_; }
  int intercepted() const { return c_; }
  /// The share of the missiles meant to hit that have landed by t, at most 1.
  double hitShare() const;
  void paint(QPainter& painter, const QSizeF& size) const;

 private:
  double t_;
  int n_;
  int c_;
};

class StrikeAnimation : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRunMs = 2600;

  /// The run starts at once and goes once.
  StrikeAnimation(int launched, int intercepted, int height = 150, QWidget* parent = nullptr);

  AnimationController& run() const { return *run_; }
  StrikePainter painter() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int launched_;
  int intercepted_;
  AnimationController* run_;
};

}  // namespace dravik

/*
 * Moves a value towards 0 or 1 with a timer that each frame arms again. The value is worked out
 * from the clock time since the run began, so a late frame skips ahead and the run does not get
 * longer. forward and reverse both go through run_, which ends a run in progress before it starts
 * its own.
 */
#include "ui/animation.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

#include "ui/ui_clock.h"

namespace dravik {

const QEasingCurve& easeOutCurve() {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
  }();
  return curve;
}

AnimationController::AnimationController(int durationMs, QObject* parent)
    : QObject(parent), durationMs_(std::max(0, durationMs)), timer_(UiClock::current().createTimer()) {
  timer_->onTimeout = [this] { frame_(); };
}

AnimationController::~AnimationController() = default;

bool AnimationController::isAnimating() const {
  return timer_->isActive();
}

void AnimationController::forward() {
  run_(1.0);
}
void AnimationController::reverse() {
  run_(0.0);
}

void AnimationController::stop() {
  if (!timer_->isActive()) return;
  timer_->stop();
  Q_EMIT finished(false);
}

void AnimationController::jumpTo(double value) {
  timer_->stop();
  if (value_ == value) return;
  value_ = value;
  Q_EMIT valueChanged(value_);
}

void AnimationController::run_(double target) {
  stop();
  from_ = value_;
  target_ = target;
  startMs_ = UiClock::current().nowMs();
  // Scaled by the distance left, so the speed stays the same: with a duration of 200 ms, a reverse
  // from 0.25 takes 50 ms.
  runMs_ = static_cast<qint64>(std::llround(std::abs(target - value_) * durationMs_));
  if (runMs_ <= 0) {
    if (value_ != target_) {
      value_ = target_;
      Q_EMIT valueChanged(value_);
    }
    Q_EMIT finished(true);
    return;
  }
  timer_->start(static_cast<int>(std::min<qint64>(kFrameMs, runMs_)));
}

void AnimationController::frame_() {
  const qint64 elapsed = UiClock::current().nowMs() - startMs_;
  if (elapsed >= runMs_) {
    value_ = target_;
    Q_EMIT valueChanged(value_);
    Q_EMIT finished(true);
    return;
  }
  value_ = from_ + (target_ - from_) * static_cast<double>(elapsed) / static_cast<double>(runMs_);
  // Armed before valueChanged goes out, so a slot that calls stop or jumpTo finds an active timer
  // and can end the run. The last wait is cut to the time left.
  timer_->start(static_cast<int>(std::min<qint64>(kFrameMs, runMs_ - elapsed)));
  Q_EMIT valueChanged(value_);
}

}  // namespace dravik

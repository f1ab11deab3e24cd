#pragma once
// A value running between 0 and 1 over a fixed time on the UI clock, one
// frame at a time; the last frame lands exactly on the end of the run.

#include <QObject>

#include <memory>

class QEasingCurve;

namespace dravik {

/// The ease-out curve: the cubic timing curve with control points (0, 0) and (0.58, 1).
const QEasingCurve& easeOutCurve();

class UiTimer;

class AnimationController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFrameMs = 16;

  explicit AnimationController(int durationMs, QObject* parent = nullptr);
  ~AnimationController() override;

  int durationMs() const { return durationMs_; }
  double value() const { return value_; }
  bool isAnimating() const;

  /// Runs from the current value up to 1 (a full run takes the duration).
  void forward();
  /// Runs from the current value down to 0.
  void reverse();
  /// Stops a run where it is; the run finishes as cancelled.
  void stop();
  /// Puts the value at `value` at once; a run in progress stops without finishing.
  void jumpTo(double value);

 Q_SIGNALS:
  void valueChanged(double value);
  /// A run ended: `completed` false when it was stopped first.
  void finished(bool completed);

 private:
  void run_(double target);
  void frame_();

  int durationMs_;
  double value_ = 0.0;
  double from_ = 0.0;
  double target_ = 0.0;
  qint64 startMs_ = 0;
  qint64 runMs_ = 0;
  std::unique_ptr<UiTimer> timer_;
};

}  // namespace dravik

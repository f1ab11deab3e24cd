/*
 * Gives callers one current clock, either the installed one or a real clock built on first use,
 * and makes timers that fire once per start.
 */
#include "ui/ui_clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace dravik {
namespace {

class RealTimer final : public UiTimer {
 public:
  RealTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // onTimeout is looked up when the timer fires, so it may be set or replaced after creation; an
    // empty one is skipped.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (onTimeout) onTimeout();
    });
  }
  void start(int ms) override { timer_.start(ms); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

class RealClock final : public UiClock {
 public:
  RealClock() { elapsed_.start(); }
  qint64 nowMs() const override { return elapsed_.elapsed(); }
  std::unique_ptr<UiTimer> createTimer() override { return std::make_unique<RealTimer>(); }

 private:
  QElapsedTimer elapsed_;
};

UiClock* gInstalledClock = nullptr;

}  // namespace

UiClock& UiClock::current() {
  if (gInstalledClock) return *gInstalledClock;
  static RealClock real;
  return real;
}

// Timers already created stay with the clock that made them.
void UiClock::install(UiClock* clock) {
  gInstalledClock = clock;
}

}  // namespace dravik

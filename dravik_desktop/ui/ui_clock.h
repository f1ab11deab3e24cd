#pragma once
// The clock and timers every animation and delayed step of the client runs on.
// The application uses the real one; tests install a manual clock and move
// time by hand, so nothing waits on the wall clock.

#include <QtGlobal>

#include <functional>
#include <memory>

namespace dravik {

/// One timer; destroying it cancels it.
class UiTimer {
 public:
  virtual ~UiTimer() = default;
  /// (Re)starts the timer: `onTimeout` runs once after `ms` milliseconds.
  virtual void start(int ms) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;

  std::function<void()> onTimeout;
};

class UiClock {
 public:
  virtual ~UiClock() = default;
  /// Milliseconds on a monotonic scale; only differences mean anything.
  virtual qint64 nowMs() const = 0;
  virtual std::unique_ptr<UiTimer> createTimer() = 0;

  /// The clock in use: the installed one, else the real clock.
  static UiClock& current();
  /// Installs a clock (nullptr puts the real clock back). The caller keeps ownership.
  static void install(UiClock* clock);
};

}  // namespace dravik

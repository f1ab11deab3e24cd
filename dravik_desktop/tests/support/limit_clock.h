#pragma once
// A clock moved by hand that also tells when its next timer falls due: the
// client's network runs on a thread of its own, so a test waits until the
// client has set the limit it checks.

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

#include "ui/ui_clock.h"

namespace dravik::test {

class LimitClock final : public UiClock {
 public:
  LimitClock() { UiClock::install(this); }
  ~LimitClock() override { UiClock::install(nullptr); }
  qint64 nowMs() const override { return now_; }
  std::unique_ptr<UiTimer> createTimer() override { return std::make_unique<Timer>(*this); }

  /// Milliseconds to the first running timer; -1 when none runs.
  qint64 nextDueIn() const {
    qint64 next = -1;
    for (const Timer* t : timers_)
      if (t->due >= 0 && (next < 0 || t->due < next)) next = t->due;
    return next < 0 ? -1 : next - now_;
  }
  /// Moves time on, firing each timer that falls due (a fired callback may end timers).
  void advance(qint64 ms) {
    now_ += ms;
    for (bool fired = true; fired;) {
      fired = false;
      for (Timer* t : timers_) {
        if (t->due < 0 || t->due > now_) continue;
        t->due = -1;
        std::function<void()> fire = t->onTimeout;
        if (fire) fire();
        fired = true;
        break;
      }
    }
  }

 private:
  struct Timer final : UiTimer {
    explicit Timer(LimitClock& c) : clock(c) { clock.timers_.push_back(this); }
    ~Timer() override { std::erase(clock.timers_, this); }
    void start(int ms) override { due = clock.now_ + ms; }
    void stop() override { due = -1; }
    bool isActive() const override { return due >= 0; }
    LimitClock& clock;
    qint64 due = -1;
  };
  qint64 now_ = 0;
  std::vector<Timer*> timers_;
};

}  // namespace dravik::test

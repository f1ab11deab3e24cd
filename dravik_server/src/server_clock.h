#pragma once
// The round server's source of wall time. The real server reads the system
// clock; tests hand in a clock they move themselves.

#include <chrono>
#include <functional>
#include <memory>

#include "online/utc_time.h"

namespace dravik {

using ServerClock = std::function<UtcTime()>;

/// The system's UTC time to the microsecond.
inline UtcTime systemUtcNow() {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

/// A clock that stands still until it is moved.
class ManualClock {
 public:
  explicit ManualClock(UtcTime start) : now_(std::make_shared<UtcTime>(start)) {}
  UtcTime now() const { return *now_; }
  void advance(std::chrono::microseconds by) { *now_ += by; }
  void set(UtcTime t) { *now_ = t; }
  /// A ServerClock reading this clock; it stays valid after the ManualClock is gone.
  ServerClock clock() const {
    return [now = now_] { return *now; };
  }

 private:
  std::shared_ptr<UtcTime> now_;
};

}  // namespace dravik

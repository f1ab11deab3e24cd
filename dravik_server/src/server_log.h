#pragma once
// The round server's log: English lines on standard output, the newest 400
// kept for the administration page. Safe to call from any thread.

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server_clock.h"

namespace dravik {

class ServerLog {
 public:
  static constexpr std::size_t kKept = 400;

  explicit ServerLog(ServerClock clock, bool toStdout = true);

  /// Writes "[" + UTC ISO-8601 time + "] " + text as one line.
  void operator()(std::string_view text);
  /// The kept lines, oldest first.
  std::vector<std::string> lines() const;

 private:
  ServerClock clock_;
  bool toStdout_;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
};

}  // namespace dravik

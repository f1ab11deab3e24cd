#include "server_log.h"

#include <cstdio>

namespace dravik {

ServerLog::ServerLog(ServerClock clock, bool toStdout) : clock_(std::move(clock)), toStdout_(toStdout) {}

void ServerLog::operator()(std::string_view text) {
  std::string line = "[" + writeUtcTime(clock_()) + "] ";
  line += text;
  std::lock_guard lock(mutex_);
  if (toStdout_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  lines_.push_back(std::move(line));
  while (lines_.size() > kKept) lines_.pop_front();
}

std::vector<std::string> ServerLog::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

}  // namespace dravik

#pragma once
// The secrets the router checks, held as stored hashes, with two guards: a
// secret verified lately is remembered by its HMAC under a key of this process
// for 10 minutes, so a busy page does not hash every call; and an address
// with 10 failed credentials in 15 minutes is refused for a while.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "online/utc_time.h"

namespace dravik {

class WorkerPool;

class Credentials {
 public:
  using Post = std::function<void(std::function<void()>)>;

  /// workers hash; back brings the answer to the caller's strand.
  Credentials(WorkerPool& workers, Post back);

  /// Answers done(matched) on the strand: at once when remembered, else after
  /// hashing on a worker. A stored form that can never match answers false at once.
  void verify(const std::string& presented, const std::string& stored, UtcTime now, std::function<void(bool)> done);

  /// True while the address has had 10 failed credentials in the last 15 minutes.
  bool blocked(const std::string& address, UtcTime now);
  void failed(const std::string& address, UtcTime now);

 private:
  std::string _mark(const std::string& presented, const std::string& stored) const;
  void _prune(UtcTime now);

  WorkerPool& workers_;
  Post back_;
  std::string processKey_;
  std::map<std::string, UtcTime> remembered_;  // HMAC -> until
  std::map<std::string, std::deque<UtcTime>> failures_;
};

}  // namespace dravik

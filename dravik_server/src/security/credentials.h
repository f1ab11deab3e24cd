#pragma once
// The secrets the router checks, held as stored hashes, with three guards: a
// secret verified lately is remembered by its HMAC under a key of this process
// for 10 minutes, so a busy page does not hash every call; an address (an IPv6
// client by its /64) with 10 failed credentials in 15 minutes is refused for a
// while, each try counted before its hash, so a crowd of wrong tries costs no
// more than ten hashes; and only a few hashes wait at once, so wrong tries
// cannot queue up ahead of the right one.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "online/utc_time.h"
#include "security/try_counts.h"

namespace dravik {

class WorkerPool;

enum class KeyCheck { Matched, Wrong, LockedOut, Busy };

class Credentials {
 public:
  using Post = std::function<void(std::function<void()>)>;
  using Answer = std::function<void(KeyCheck, std::size_t)>;
  /// Hashes waiting or running at once; one more is answered Busy.
  static constexpr std::size_t kHashing = 8;

  /// workers hash; back brings the answer to the caller's strand.
  Credentials(WorkerPool& workers, Post back);

  /// Checks the secret an address presents against the stored forms, in
  /// order, and answers done(outcome, index of the first match) on the strand:
  /// at once when remembered, locked out or busy, else after hashing on a
  /// worker. A try is counted as failed before it is hashed and forgiven when
  /// it matches; the same secret tried again while it is hashed waits for
  /// that hash. No usable stored form, or a short secret, fails at once.
  void check(const std::string& address, const std::string& presented, std::vector<std::string> stored, UtcTime now,
             Answer done);

  /// True while the address (an IPv6 one by its /64) has had 10 failed credentials in the last 15 minutes.
  bool blocked(const std::string& address, UtcTime now);
  void failed(const std::string& address, UtcTime now);

 private:
  struct Waiter {
    std::string address;
    UtcTime at;
    Answer done;
  };
  std::string _mark(const std::string& presented, const std::string& stored) const;
  void _prune(UtcTime now);
  void _forgive(const std::string& address, UtcTime at);

  WorkerPool& workers_;
  Post back_;
  std::string processKey_;
  std::map<std::string, UtcTime> remembered_;  // HMAC -> until
  TryCounts failures_;  // by the address's group
  std::map<std::string, std::vector<Waiter>> hashing_;  // HMAC of the try -> its callers, the counted one first
};

}  // namespace dravik

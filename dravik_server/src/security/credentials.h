#pragma once
// The secrets the router checks, held as stored hashes, with three guards: a
// secret matched once, or given in clear to this process, is recognised by its
// HMAC under a key of this process from then on, so a busy page does not hash
// every call and a flood cannot keep it out; a stored form that carries the
// last four characters of its secret (the tail the owner's page shows) is
// hashed only for tries that end in them, so a crowd of wrong tries from any
// number of addresses costs no hash and cannot take the places of a right
// key that has not been matched since the start; an address (an IPv6 client by its
// /64) with 10 failed credentials in 15 minutes is refused for a while, each
// try counted before its hash, so a crowd of wrong tries costs no more than
// ten hashes; and the hashes are shared out by the secret they are checked
// against, a few waiting at once for each, taken in turn: wrong tries against
// one secret cannot queue up ahead of a try of another.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "online/utc_time.h"
#include "round_interfaces.h"
#include "security/try_counts.h"

namespace dravik {

class WorkerPool;

enum class KeyCheck { Matched, Wrong, LockedOut, Busy };

/// A secret as it is kept: its stored form, and the last four characters of
/// the clear secret when they are known (another length counts as unknown).
struct StoredKey {
  std::string form;
  std::string tail;
};

class Credentials {
 public:
  using Answer = std::function<void(KeyCheck, std::size_t)>;
  /// Hashes waiting or running at once against one set of stored forms; one more is answered Busy.
  static constexpr std::size_t kHashing = 8;

  /// workers hash; back brings the answer to the caller's strand.
  Credentials(WorkerPool& workers, StrandWork& back);

  /// Checks the secret an address presents against the stored forms, in
  /// order, and answers done(outcome, index of the first match) on the strand:
  /// at once when remembered, locked out or busy, else after hashing on a
  /// worker. A try is counted as failed before it is hashed and forgiven when
  /// it matches; the same secret tried again while it is hashed waits for
  /// that hash. It is hashed only against the forms whose tail it ends in (or
  /// whose tail is unknown): none such, no usable stored form, or a short
  /// secret, fails at once.
  void check(const std::string& address, const std::string& presented, std::vector<StoredKey> stored,
             UtcTime now, Answer done);

  /// The clear secret of a stored form, which this process was given: it is
  /// recognised from now on without a hash. A short one, an unusable stored
  /// form, or a "clear" secret that is itself a stored form (a hash given in
  /// place of the secret, which must not become a password) is left out.
  void know(const std::string& clear, const std::string& stored);

  /// True while the address (an IPv6 one by its /64) has had 10 failed credentials in the last 15 minutes.
  bool blocked(const std::string& address, UtcTime now);
  void failed(const std::string& address, UtcTime now);

 private:
  struct Waiter {
    std::string address;
    UtcTime at;
    Answer done;
  };
  // One try to hash: the mark its callers wait under, against the stored forms
  // of its set, which are those of the caller's list at `indexes`.
  struct Job {
    std::string key;
    std::string set;
    std::string presented;
    std::vector<std::string> stored;
    std::vector<std::size_t> indexes;
  };
  std::string _mark(const std::string& presented, const std::string& stored) const;
  void _remember(const std::string& mark);
  void _forgive(const std::string& address, UtcTime at);
  // Hands workers the next tries, one set after the other, while fewer run than there are workers.
  void _dispatch();
  void _hashed(const Job& job, std::optional<std::size_t> match, const std::string& mark);

  WorkerPool& workers_;
  StrandWork& back_;
  std::string processKey_;
  std::set<std::string> known_;  // HMACs of the secrets recognised without a hash
  TryCounts failures_;           // by the address's group
  std::map<std::string, std::vector<Waiter>>
      hashing_;  // HMAC of the try -> its callers, the counted one first
  std::map<std::string, std::deque<Job>>
      waiting_;                              // by the set of stored forms a try is hashed against; none empty
  std::map<std::string, std::size_t> load_;  // tries waiting or running by set
  std::size_t running_ = 0;
  std::string turn_;  // the set whose try went to a worker last
};

}  // namespace dravik

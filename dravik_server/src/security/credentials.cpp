#include "security/credentials.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <optional>

#include "net/peer_ranges.h"
#include "net/worker_pool.h"
#include "secure_random.h"
#include "security/secret_hash.h"

namespace dravik {

namespace {

constexpr auto kFailureWindow = std::chrono::minutes(15);
constexpr std::size_t kFailureLimit = 10;
constexpr std::size_t kRememberLimit = 4096;
constexpr std::size_t kTail = 4;

// Whether the try can be the secret of the stored form, judged by the tail alone.
bool _mayMatch(const std::string& presented, const StoredKey& key) {
  if (!isSecretHash(key.form)) return false;
  if (key.tail.size() != kTail) return true;
  return sameText(std::string_view(presented).substr(presented.size() - kTail), key.tail);
}

}  // namespace

Credentials::Credentials(WorkerPool& workers, StrandWork& back)
    : workers_(workers),
      back_(back),
      // A failure ages out when it is 15 minutes old: counted while at most a microsecond less.
      failures_(kFailureLimit, kFailureWindow - std::chrono::microseconds(1)) {
  SecureRandom random;
  processKey_ = random.bytes(32);
}

std::string Credentials::_mark(const std::string& presented, const std::string& stored) const {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const std::string message = stored + '\n' + presented;
  HMAC(EVP_sha256(), processKey_.data(), static_cast<int>(processKey_.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length);
  return std::string(reinterpret_cast<const char*>(out), length);
}

void Credentials::_remember(const std::string& mark) {
  // Only right secrets come here, a handful: the bound is against a leak, not a flood.
  if (known_.size() >= kRememberLimit) known_.clear();
  known_.insert(mark);
}

void Credentials::know(const std::string& clear, const std::string& stored) {
  if (clear.size() >= kShortestSecret && !isSecretHash(clear) && isSecretHash(stored))
    _remember(_mark(clear, stored));
}

void Credentials::check(const std::string& address, const std::string& presented,
                        std::vector<StoredKey> stored, UtcTime now, Answer done) {
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (known_.contains(_mark(presented, stored[i].form))) return done(KeyCheck::Matched, i);
  if (blocked(address, now)) return done(KeyCheck::LockedOut, 0);
  Job job;
  if (presented.size() >= kShortestSecret) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (!_mayMatch(presented, stored[i])) continue;
      job.set += stored[i].form + '\n';
      job.stored.push_back(std::move(stored[i].form));
      job.indexes.push_back(i);
    }
  }
  if (job.stored.empty()) {
    failed(address, now);
    return done(KeyCheck::Wrong, 0);
  }
  job.key = _mark(presented, job.set);
  if (auto it = hashing_.find(job.key); it != hashing_.end()) {
    it->second.push_back({address, now, std::move(done)});
    return;
  }
  // Each set of stored forms has its own few places: a flood of wrong tries
  // against the administration token leaves the owner key's free, and one of
  // tries that end in no known tail takes none at all.
  std::size_t& load = load_[job.set];
  if (load >= kHashing) return done(KeyCheck::Busy, 0);
  ++load;
  failed(address, now);
  hashing_[job.key].push_back({address, now, std::move(done)});
  job.presented = presented;
  waiting_[job.set].push_back(std::move(job));
  _dispatch();
}

void Credentials::_dispatch() {
  const std::size_t workers = std::max<std::size_t>(workers_.size(), 1);
  while (running_ < workers && !waiting_.empty()) {
    // The set after the one served last, in turn.
    auto next = waiting_.upper_bound(turn_);
    if (next == waiting_.end()) next = waiting_.begin();
    turn_ = next->first;
    Job job = std::move(next->second.front());
    next->second.pop_front();
    if (next->second.empty()) waiting_.erase(next);
    ++running_;
    workers_.run([this, job = std::move(job)]() mutable {
      std::optional<std::size_t> match;
      for (std::size_t i = 0; i < job.stored.size() && !match; ++i)
        if (matchesSecret(job.presented, job.stored[i])) match = i;
      const std::string mark = match ? _mark(job.presented, job.stored[*match]) : std::string();
      back_.post([this, job = std::move(job), match, mark] { _hashed(job, match, mark); });
    });
  }
}

void Credentials::_hashed(const Job& job, std::optional<std::size_t> match, const std::string& mark) {
  --running_;
  if (auto load = load_.find(job.set); load != load_.end() && --load->second == 0) load_.erase(load);
  auto found = hashing_.find(job.key);
  if (found != hashing_.end()) {
    std::vector<Waiter> waiters = std::move(found->second);
    hashing_.erase(found);
    if (match) {
      _forgive(waiters.front().address, waiters.front().at);
      _remember(mark);
    } else {
      for (std::size_t i = 1; i < waiters.size(); ++i) failed(waiters[i].address, waiters[i].at);
    }
    const std::size_t index = match ? job.indexes[*match] : 0;
    for (Waiter& w : waiters) w.done(match ? KeyCheck::Matched : KeyCheck::Wrong, index);
  }
  _dispatch();
}

void Credentials::_forgive(const std::string& address, UtcTime at) {
  failures_.forgive(tryKeyOf(address), at);
}

bool Credentials::blocked(const std::string& address, UtcTime now) {
  return failures_.recent(tryKeyOf(address), now) >= kFailureLimit;
}

void Credentials::failed(const std::string& address, UtcTime now) {
  failures_.add(tryKeyOf(address), now);
}

}  // namespace dravik

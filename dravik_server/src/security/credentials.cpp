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

constexpr auto kRemember = std::chrono::minutes(10);
constexpr auto kFailureWindow = std::chrono::minutes(15);
constexpr std::size_t kFailureLimit = 10;
constexpr std::size_t kRememberLimit = 4096;

}  // namespace

Credentials::Credentials(WorkerPool& workers, Post back)
    : workers_(workers),
      back_(std::move(back)),
      failures_(kFailureLimit, std::chrono::duration_cast<std::chrono::seconds>(kFailureWindow)) {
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

void Credentials::_prune(UtcTime now) {
  std::erase_if(remembered_, [&](const auto& entry) { return entry.second <= now; });
}

void Credentials::check(const std::string& address, const std::string& presented, std::vector<std::string> stored,
                        UtcTime now, Answer done) {
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (auto it = remembered_.find(_mark(presented, stored[i])); it != remembered_.end() && it->second > now)
      return done(KeyCheck::Matched, i);
  if (blocked(address, now)) return done(KeyCheck::LockedOut, 0);
  const bool usable = presented.size() >= kShortestSecret &&
                      std::any_of(stored.begin(), stored.end(), [](const std::string& s) { return isSecretHash(s); });
  if (!usable) {
    failed(address, now);
    return done(KeyCheck::Wrong, 0);
  }
  std::string all;
  for (const std::string& s : stored) all += s + '\n';
  const std::string key = _mark(presented, all);
  if (auto it = hashing_.find(key); it != hashing_.end()) {
    it->second.push_back({address, now, std::move(done)});
    return;
  }
  if (hashing_.size() >= kHashing) return done(KeyCheck::Busy, 0);
  failed(address, now);
  hashing_[key].push_back({address, now, std::move(done)});
  workers_.run([this, presented, stored = std::move(stored), key]() mutable {
    std::optional<std::size_t> match;
    for (std::size_t i = 0; i < stored.size() && !match; ++i)
      if (matchesSecret(presented, stored[i])) match = i;
    const std::string mark = match ? _mark(presented, stored[*match]) : std::string();
    back_([this, match, mark, key] {
      auto found = hashing_.find(key);
      if (found == hashing_.end()) return;
      std::vector<Waiter> waiters = std::move(found->second);
      hashing_.erase(found);
      if (match) {
        const UtcTime at = waiters.front().at;
        _forgive(waiters.front().address, at);
        if (remembered_.size() >= kRememberLimit) _prune(at);
        if (remembered_.size() < kRememberLimit) remembered_[mark] = at + kRemember;
      } else {
        for (std::size_t i = 1; i < waiters.size(); ++i) failed(waiters[i].address, waiters[i].at);
      }
      for (Waiter& w : waiters) w.done(match ? KeyCheck::Matched : KeyCheck::Wrong, match.value_or(0));
    });
  });
}

void Credentials::_forgive(const std::string& address, UtcTime at) { failures_.forgive(tryKeyOf(address), at); }

bool Credentials::blocked(const std::string& address, UtcTime now) {
  return failures_.recent(tryKeyOf(address), now) >= kFailureLimit;
}

void Credentials::failed(const std::string& address, UtcTime now) { failures_.add(tryKeyOf(address), now); }

}  // namespace dravik

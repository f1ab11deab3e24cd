#include "security/credentials.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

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

Credentials::Credentials(WorkerPool& workers, Post back) : workers_(workers), back_(std::move(back)) {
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
  for (auto it = failures_.begin(); it != failures_.end();) {
    while (!it->second.empty() && now - it->second.front() >= kFailureWindow) it->second.pop_front();
    it = it->second.empty() ? failures_.erase(it) : std::next(it);
  }
}

void Credentials::verify(const std::string& presented, const std::string& stored, UtcTime now,
                         std::function<void(bool)> done) {
  if (presented.size() < kShortestSecret || !isSecretHash(stored)) {
    done(false);
    return;
  }
  const std::string mark = _mark(presented, stored);
  if (auto it = remembered_.find(mark); it != remembered_.end() && it->second > now) {
    done(true);
    return;
  }
  workers_.run([this, presented, stored, mark, now, done = std::move(done)]() mutable {
    const bool ok = matchesSecret(presented, stored);
    back_([this, ok, mark, now, done = std::move(done)] {
      if (ok) {
        if (remembered_.size() >= kRememberLimit) _prune(now);
        if (remembered_.size() < kRememberLimit) remembered_[mark] = now + kRemember;
      }
      done(ok);
    });
  });
}

bool Credentials::blocked(const std::string& address, UtcTime now) {
  auto it = failures_.find(address);
  if (it == failures_.end()) return false;
  while (!it->second.empty() && now - it->second.front() >= kFailureWindow) it->second.pop_front();
  return it->second.size() >= kFailureLimit;
}

void Credentials::failed(const std::string& address, UtcTime now) {
  if (failures_.size() >= kRememberLimit) _prune(now);
  auto& times = failures_[address];
  times.push_back(now);
  while (times.size() > kFailureLimit) times.pop_front();
}

}  // namespace dravik

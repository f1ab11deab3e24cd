/*
 * Decides whether a request carries a key that opens the administration routes. A request is tried
 * first as an owner-app call and, when that answers Wrong, as a Bearer token; both go through
 * sameKey, which hands the key and the caller's address to the credentials. The outcome comes
 * through the done callback: a request refused by its path or header gets it before the call
 * returns, the others once the credentials answer.
 */
#include "admin_keys.h"

#include <algorithm>
#include <iterator>

#include "net/worker_pool.h"
#include "security/secret_hash.h"

namespace dravik {

namespace {

// The paths the owner's app may call with the owner key.
const std::string_view kOwnerPaths[] = {
    "/admin/bloc-chats",      "/admin/forum-mute",    "/admin/sanctions/pardon",
    "/admin/country-message", "/admin/country-money", "/admin/owner-log",
    "/admin/owner-inbox",     "/admin/owner-read",    "/admin/owner-summary"};

}  // namespace

AdminKeys::AdminKeys(Wiring wiring, std::string& token) : w_(wiring) {
  hashers_ = std::make_unique<WorkerPool>(2);
  credentials_ = std::make_unique<Credentials>(*hashers_, w_.strand);
  // The clear token is hashed here and dropped; only its stored form is kept,
  // and its mark, so the token is recognised from the first call on.
  tokenUsable_ = token.size() >= kShortestSecret || isSecretHash(token);
  tokenHash_ = storedSecret(token);
  credentials_->know(token, tokenHash_);
  // The token is a reference, so this acts on the caller's own string; what reads it has to come
  // first.
  scrub(token);
}

AdminKeys::~AdminKeys() {
  stopHashing();
}

// May run twice, as when the destructor follows an explicit stop. Afterwards both pointers are
// null, so sameKey, credentials() and hashers() must no longer be called.
void AdminKeys::stopHashing() {
  hashers_.reset();
  credentials_.reset();
}

bool AdminKeys::isOwnerPath(std::string_view path) {
  return std::find(std::begin(kOwnerPaths), std::end(kOwnerPaths), path) != std::end(kOwnerPaths);
}

void AdminKeys::setOwnerKeyHash(const std::string& keyOrHash) {
  adminChatKey = keyOrHash.empty() ? std::string() : storedSecret(keyOrHash);
  // The min keeps the subtraction from wrapping below zero: a 3-character key gives 3 - 3 = 0 and
  // is taken whole.
  if (!keyOrHash.empty() && !isSecretHash(keyOrHash))
    adminChatTail = keyOrHash.substr(keyOrHash.size() - std::min<std::size_t>(4, keyOrHash.size()));
}

void AdminKeys::sameKey(const std::string& address, const std::string& presented,
                        std::vector<StoredKey> stored, std::function<void(KeyCheck, std::size_t)> done) {
  credentials_->check(address, presented, std::move(stored), w_.clock(), std::move(done));
}

void AdminKeys::ownerApp(const HttpRequest& request, std::function<void(KeyCheck)> done) {
  const std::string header = request.header("authorization").value_or("");
  if (!isOwnerPath(request.path) || header.rfind("Owner ", 0) != 0 || adminChatKey.empty()) {
    done(KeyCheck::Wrong);
    return;
  }
  sameKey(w_.answers.clientIp(request), header.substr(6), {StoredKey{adminChatKey, adminChatTail}},
          [done = std::move(done)](KeyCheck outcome, std::size_t) { done(outcome); });
}

void AdminKeys::admin(const HttpRequest& request, std::function<void(KeyCheck)> done) {
  const std::string header = request.header("authorization").value_or("");
  const std::string address = w_.answers.clientIp(request);
  ownerApp(request, [this, header, address, done = std::move(done)](KeyCheck owner) {
    // Only Wrong goes on to the token; another outcome is passed on as it stands. A failed "Owner
    // " header also stops here, since it lacks the Bearer prefix.
    if (owner != KeyCheck::Wrong || header.rfind("Bearer ", 0) != 0) {
      done(owner);
      return;
    }
    sameKey(address, header.substr(7), {StoredKey{tokenHash_, {}}},
            [done](KeyCheck outcome, std::size_t) { done(outcome); });
  });
}

}  // namespace dravik

#pragma once
// Who may use the administration routes: the administration token, kept only
// in its stored form; the owner key, which the owner's app presents on its
// nine paths; and the administrators' codes. A presented key is checked by the
// credentials, hashed on their own workers under their lockout, and answered
// on the round's strand.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "http_types.h"
#include "round_interfaces.h"
#include "route_answers.h"
#include "security/credentials.h"
#include "server_clock.h"

#include <boost/json/array.hpp>

namespace dravik {

class WorkerPool;

class AdminKeys {
 public:
  struct Wiring {
    const ServerClock& clock;
    StrandWork& strand;     // where the hashes' answers come back
    RouteAnswers& answers;  // the caller's address behind the proxies
  };
  /// Keeps the token's stored form, and its clear form only in the credentials' memory; the
  /// clear token is scrubbed.
  AdminKeys(Wiring wiring, std::string& token);
  ~AdminKeys();
  AdminKeys(const AdminKeys&) = delete;
  AdminKeys& operator=(const AdminKeys&) = delete;

  /// Answers Matched when the request is an owner-app call with the owner key.
  void ownerApp(const HttpRequest& request, std::function<void(KeyCheck)> done);
  /// Answers Matched when the request may use an administration route.
  void admin(const HttpRequest& request, std::function<void(KeyCheck)> done);
  /// One of the nine paths the owner's app may call with the owner key.
  static bool isOwnerPath(std::string_view path);
  /// The stored form of the administration token (the clear one is not kept).
  const std::string& tokenHash() const { return tokenHash_; }
  /// Long enough, or a stored form: administration calls can pass.
  bool tokenUsable() const { return tokenUsable_; }
  /// Sets the owner key from a clear key or a stored form. A clear key is hashed on the calling
  /// thread: callers on the round's strand hash first.
  void setOwnerKeyHash(const std::string& keyOrHash);
  /// Checks the key an address presents against the stored forms, in order (hashing on a worker,
  /// under the lockout and the bound on waiting hashes).
  void sameKey(const std::string& address, const std::string& presented, std::vector<StoredKey> stored,
               std::function<void(KeyCheck, std::size_t)> done);
  Credentials& credentials() { return *credentials_; }
  WorkerPool& hashers() { return *hashers_; }
  /// Ends the hashing threads first, while what they call back into still stands.
  void stopHashing();

  std::string adminChatKey;   // the owner key's stored form, empty when none
  std::string adminChatTail;  // the owner key's last 4 characters
  json::array adminCodes;     // their "key" in stored form, "tail" the clear key's last 4 characters

 private:
  Wiring w_;
  std::string tokenHash_;
  bool tokenUsable_ = false;
  std::unique_ptr<WorkerPool> hashers_;
  std::unique_ptr<Credentials> credentials_;
};

}  // namespace dravik

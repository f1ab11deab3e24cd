#pragma once
// A push service account made for one test: a fresh RSA key, its service-
// account file, a check of RS256 assertions with the public half, and a local
// stand-in for the token and send endpoints.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "tls_stub.h"

struct evp_pkey_st;

namespace dravik::testing {

struct TestKey {
  TestKey();
  ~TestKey();
  TestKey(const TestKey&) = delete;
  TestKey& operator=(const TestKey&) = delete;
  /// The private key as PKCS #8 PEM.
  std::string pem() const;
  /// The same key with its second prime changed, so p x q is not the modulus.
  std::string brokenPem() const;
  /// Whether the JWT carries a valid RS256 signature of this key; its claims in claims.
  bool verifies(const std::string& jwt, boost::json::object* claims = nullptr) const;

 private:
  ::evp_pkey_st* key_ = nullptr;
};

/// A service-account file's text with the key.
std::string serviceAccountJson(const std::string& pem, const std::string& type = "service_account",
                               const std::string& projectId = "dravik-test");

/// The token and send endpoints on one TLS stand-in: token calls must carry an
/// assertion the key verifies; send calls answer from the device token's
/// "status" prefix ("s404-phone" answers 404), 200 otherwise.
class PushStub {
 public:
  static constexpr const char* kTokenHost = "oauth.push.test";
  static constexpr const char* kSendHost = "fcm.push.test";
  PushStub(const std::filesystem::path& folder, const TestKey& key);
  std::string tokenUrl() const;
  std::string sendHost() const;
  const TestCertificate& certificate() const { return cert_; }
  /// The send calls' bodies, as JSON, in arrival order.
  std::vector<boost::json::object> sends() const;
  int tokenCalls() const { return tokenCalls_.load(); }
  /// Assertions that did not verify, or bad token requests.
  int badAssertions() const { return bad_.load(); }
  std::atomic<int> expiresIn{3599};  // 0: left out of the reply
  std::atomic<bool> refuseToken{false};

 private:
  const TestKey& key_;
  TestCertificate cert_;
  std::atomic<int> tokenCalls_{0};
  std::atomic<int> bad_{0};
  mutable std::mutex mutex_;
  std::vector<boost::json::object> sends_;
  std::unique_ptr<TlsStub> stub_;
};

}  // namespace dravik::testing

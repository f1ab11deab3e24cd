#pragma once
// Phone pushes through Firebase Cloud Messaging (HTTP v1): a service account's
// key signs an RS256 assertion, the token endpoint trades it for an access
// token that is kept until five minutes before its expiry, and each
// notification is one POST to the send endpoint. Calls block the calling
// thread; the server makes them on the outbound client's workers.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "online/utc_time.h"
#include "server_clock.h"

struct evp_pkey_st;

namespace dravik {

class HttpClient;

/// A service-account file or key that cannot be used; the text is Arabic
/// where the owner reads it.
class PushFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where the push service is reached; tests point these at local stand-ins.
struct PushEndpoints {
  std::string tokenUrl = "https://oauth2.googleapis.com/token";
  std::string sendHost = "https://fcm.googleapis.com";
  std::string scope = "https://www.googleapis.com/auth/firebase.messaging";
};

/// The Android channel of an alert topic and its colour.
struct PushChannel {
  std::string id;
  std::string colour;
};
PushChannel pushChannel(std::string_view topic);
std::string channelColour(std::string_view channel);
/// The notification title of an alert.
std::string pushTitle(std::string_view text, std::string_view topic);

class PushSender {
 public:
  struct KeyDeleter {
    void operator()(evp_pkey_st* key) const;
  };
  using Key = std::unique_ptr<evp_pkey_st, KeyDeleter>;

  /// A client from a service-account file's text; throws PushFormatError.
  static std::unique_ptr<PushSender> parse(std::string_view text, const HttpClient& http,
                                           PushEndpoints endpoints = {}, ServerClock clock = systemUtcNow);
  /// None when the file is missing or cannot be used.
  static std::unique_ptr<PushSender> load(const std::filesystem::path& file, const HttpClient& http,
                                          PushEndpoints endpoints = {}, ServerClock clock = systemUtcNow);
  /// Writes the text atomically, readable by the server's user alone.
  static void save(const std::filesystem::path& file, std::string_view text);
  /// The RSA key of a PEM-armoured PKCS #8 key; throws PushFormatError.
  static Key _readKey(std::string_view pem);

  /// Fetches an access token once; a failure is thrown.
  void verify();
  /// One notification to one device: true when accepted, false when the
  /// device is no longer registered; any other outcome throws.
  bool send(const std::string& device, const std::string& body, const std::string& channel,
            const std::string& title);
  /// The cached access token, or a new one.
  std::string _token();
  /// The signed service-account assertion for the instant.
  std::string assertion(UtcTime now) const;

  const std::string& projectId() const { return projectId_; }
  const std::string& clientEmail() const { return clientEmail_; }

 private:
  PushSender(std::string projectId, std::string clientEmail, Key key, const HttpClient& http,
             PushEndpoints endpoints, ServerClock clock);

  std::string projectId_;
  std::string clientEmail_;
  Key key_;
  const HttpClient& http_;
  PushEndpoints endpoints_;
  ServerClock clock_;
  // Several pushes may run on the outbound workers at once.
  std::mutex tokenMutex_;
  std::optional<std::string> token_;
  UtcTime tokenExpiry_{};
};

}  // namespace dravik

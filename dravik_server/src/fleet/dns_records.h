#pragma once
// The fleet's DNS at Cloudflare (v4 API): the zone of the fleet domain, the
// proxied A record of every node and the main machine's own address. Calls
// run on the calling thread and throw DnsError; they are made off the strand.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/json_fwd.h"

namespace dravik {

class HttpClient;

struct DnsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDefaultDnsApi = "https://api.cloudflare.com";

struct Cloudflare {
  std::string token;
  std::string zone;
  std::string domain;  // lower case
  // Where the calls go; set by the fleet when it builds the link.
  HttpClient* http = nullptr;
  std::string api = kDefaultDnsApi;

  static constexpr std::chrono::seconds kConnectLimit{20};
  // A hung provider would hold an installation or the automatic rounds.
  static constexpr std::chrono::seconds kAnswerLimit{30};

  /// One call of "/client/v4" + path; the decoded answer, whose "success" is true.
  json::object _call(const std::string& method, const std::string& path,
                     const json::object* body = nullptr) const;
  /// The zone id of the domain, or the Arabic refusal.
  static std::pair<std::optional<std::string>, std::optional<std::string>> zoneOf(HttpClient& http,
                                                                                  const std::string& api,
                                                                                  const std::string& token,
                                                                                  const std::string& domain);
  /// The content of the name's first A record, or none.
  std::optional<std::string> ipOf(const std::string& name) const;
  /// Makes the name a proxied A record of the address, replacing its first record of any type.
  void pointTo(const std::string& name, const std::string& ip) const;
  /// Deletes every record of the name.
  void remove(const std::string& name) const;
};

/// Whether the text is a DNS name: dot-separated labels of letters, digits
/// and inner hyphens, each 1 to 63 characters, 253 at most in all.
bool validDomain(const std::string& name);

/// The text percent-encoded for a query value.
std::string urlEncoded(const std::string& text);

}  // namespace dravik

#pragma once
// One further server of the fleet, or an extra round beside an existing one.

#include <string>
#include <vector>

#include "model/json_fwd.h"
#include "online/utc_time.h"

namespace dravik {

struct NodeRecord {
  std::string id;  // 6 base-36 characters
  std::string name;
  std::string ip;
  int ssh = 22;
  std::string domain;  // "s" + number + "." + fleet domain; may carry ":port"
  UtcTime at{};
  std::string token;             // the node's administration token, empty until known
  std::string status = "ready";  // "installing", "updating", "ready", "failed"
  std::vector<std::string> log;  // "HH:MM:SS text", oldest first, at most 80
  int port = 8080;
  std::string inst;  // an extra round's instance name, empty for a full server
  std::string mode = "sim";

  static constexpr std::size_t kLogLines = 80;
  static constexpr std::size_t kShownLines = 20;

  bool extra() const { return !inst.empty(); }
  /// Appends "HH:MM:SS text" (UTC), keeping the newest 80 lines.
  void note(UtcTime now, const std::string& text);
  /// "port" only when not 8080, "inst" only when set, "mode" only when not "sim".
  json::object toJson() const;
  /// Throws JsonFormatError on a missing or wrong-typed required key.
  static NodeRecord fromJson(const json::value& v);
  /// The owner's view: the last 20 log lines, the IP's last number, no token.
  json::object publicJson() const;
};

}  // namespace dravik

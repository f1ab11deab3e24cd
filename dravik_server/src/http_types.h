#pragma once
// A request as the router sees it and the reply it gives back, free of the
// network library, so routes can be called and tested without a socket.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravik {

struct HttpRequest {
  std::string method;  // as sent: "GET", "POST", ...
  std::string path;    // the target without its query
  std::string query;   // after "?", empty when none
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string peer;  // the remote address, empty when unknown
  bool webSocketUpgrade = false;

  /// The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
  /// The last one: a proxy that adds a header appends it.
  std::optional<std::string> lastHeader(std::string_view name) const;
};

struct HttpReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  /// When set, the body is this file, streamed from disk (body stays empty).
  std::filesystem::path file;
  /// A HEAD request: the headers alone, with the file's length.
  bool headOnly = false;
  /// The router accepted a WebSocket upgrade; the network layer hands the
  /// socket to a new session instead of writing this reply.
  bool upgrade = false;
  /// The client's address for the session of an upgrade.
  std::string address;

  /// Sets a header, replacing one of the same name.
  void set(std::string name, std::string value);
  std::optional<std::string> header(std::string_view name) const;
};

}  // namespace dravik

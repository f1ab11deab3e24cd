#pragma once
// An opt-in record of every HTTP request the server answered: one line per
// request with its method, target and status, appended to a file. It holds no
// headers and no bodies, so no token or password reaches it. Safe to call from
// any thread.

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "http_types.h"
#include "net/route_table.h"
#include "server_clock.h"

namespace dravik {

class RequestLog {
 public:
  /// Opens the file for appending; throws std::runtime_error when it cannot.
  RequestLog(const std::filesystem::path& file, ServerClock clock);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  /// Writes "[" + UTC ISO-8601 time + "] " + method + " " + target + " " + status.
  void write(std::string_view method, std::string_view target, int status);
  /// The reply callback that writes the request's line as its reply leaves.
  ReplyTo around(const HttpRequest& request, ReplyTo done);

 private:
  ServerClock clock_;
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

}  // namespace dravik

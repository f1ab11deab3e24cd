#pragma once
// Outbound HTTP for the round server (fleet relay, hall of fame, registry):
// each call runs on a worker and gives its result to a callback there. Only
// https leaves the machine; plain http goes to loopback alone. Answers above
// 8 MiB fail, redirects are not followed.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dravik {

class WorkerPool;

struct HttpClientSettings {
  /// A CA bundle that replaces the system's; empty: the system's.
  std::string caFile;
  /// Host names to reach on 127.0.0.1 (same port, or the port after a ":"),
  /// so that local stand-ins with their own certificate can play further
  /// servers in tests.
  std::vector<std::string> loopbackHosts;
};

struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds connectLimit{10000};
  /// From the connection (with TLS) until the answer's head has come.
  std::chrono::milliseconds headLimit{15000};
};

struct HttpResult {
  int status = 0;  // 0 when the call failed
  std::string body;
  std::string failure;  // why the call failed; empty when an answer came
  bool ok() const { return failure.empty(); }
};

inline constexpr std::size_t kAnswerLimit = std::size_t{8} << 20;

class HttpClient {
 public:
  HttpClient(HttpClientSettings settings, int threads = 4);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Runs the call on a worker; done runs there too, exactly once.
  void send(HttpCall call, std::function<void(HttpResult)> done);
  /// Other work on the same workers (several calls one after the other).
  void run(std::function<void()> job);
  /// The same call on the calling thread.
  HttpResult perform(const HttpCall& call) const;

 private:
  HttpClientSettings settings_;
  std::unique_ptr<WorkerPool> workers_;
};

}  // namespace dravik

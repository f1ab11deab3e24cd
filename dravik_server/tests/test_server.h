#pragma once
// The real dravik-server program run as a child on 127.0.0.1, port 0, in a
// folder of its own, with small HTTP and WebSocket clients to talk to it.
// Every wait is bounded.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dravik::testing {

/// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HttpAnswer {
  int status = 0;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> header(std::string_view name) const;
};

/// One request over a fresh connection; status 0 when nothing came back in time.
HttpAnswer httpRequest(int port, std::string_view method, std::string_view target, std::string_view body = {},
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// The same with extra request headers (a "Host" among them replaces the default).
HttpAnswer httpRequest(int port, std::string_view method, std::string_view target, std::string_view body,
                       const std::vector<std::pair<std::string, std::string>>& headers,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// The name and a number: a round holds one player of each name, so fixtures
/// that seat many give each his own.
inline std::string numberedName(std::string_view name, int n) {
  return std::string(name) + " " + std::to_string(n);
}

/// Writes the bytes as they are and reads until the server closes or the time
/// is up; what came back, raw.
std::string rawExchange(int port, std::string_view bytes, std::chrono::milliseconds timeout);

/// A WebSocket client on "/ws".
class WsClient {
 public:
  explicit WsClient(int port, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  ~WsClient();
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;

  bool connected() const;
  bool send(std::string_view text);
  /// The next frame's bytes, or none when the link closed or nothing came in time.
  std::optional<std::string> receive(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  struct Frame {
    std::string data;
    bool binary = false;
  };
  /// The next frame with its kind; the same rules as receive().
  std::optional<Frame> receiveFrame(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  /// Sends the bytes as one binary frame.
  bool sendBinary(std::string_view bytes);
  /// The close code the server sent, once the link has closed.
  std::optional<int> closeCode() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TestServer {
 public:
  /// Starts the program on the data folder with these extra arguments and
  /// waits (up to 90 s) for its start line.
  /// A launcher (an absolute program path and its arguments) runs the program
  /// and its arguments in its place.
  TestServer(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs,
             std::chrono::milliseconds startLimit = std::chrono::seconds(90),
             std::vector<std::string> launcher = {});
  /// Kills a child that is still running.
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  /// False when the program exited or gave no start line in time.
  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  /// Sends SIGTERM and waits (bounded) for the exit; the exit code, or none on a timeout or signal death.
  std::optional<int> terminate(std::chrono::milliseconds limit = std::chrono::seconds(60));
  /// SIGKILL and reap.
  void kill();
  /// Every line the program wrote to standard output so far.
  std::vector<std::string> lines() const;
  /// Waits until a line contains the text; false on the limit.
  bool waitForLine(std::string_view text, std::chrono::milliseconds limit);

 private:
  void _read(int fd);

  pid_t pid_ = -1;
  int port_ = 0;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool ended_ = false;
};

/// The program's default arguments for a test: loopback, any port, the given
/// assets folder, the data folder.
std::vector<std::string> serverArgs(const std::filesystem::path& dataDir, const std::string& assetsDir);

}  // namespace dravik::testing

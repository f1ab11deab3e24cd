/*
 * Runs the server binary as a child process and talks to it over loopback sockets, for tests that
 * need the real program. A reader thread collects the child's output, and the port is taken from
 * the line that announces it; HTTP, raw and WebSocket clients then connect there. The clients
 * start asynchronous operations and run their own io_context for a limited time, so callers see
 * plain blocking calls. The output lines are shared between threads under a mutex, and a condition
 * variable wakes those waiting for one.
 */
#include "test_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <atomic>
#include <cctype>
#include <deque>
#include <random>

namespace dravik::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

TempFolder::TempFolder() {
  static std::atomic<int> serial{0};
  std::random_device seed;
  // The process id separates test programs running side by side, the serial separates folders
  // within one program, and the random number guards against a leftover folder when a process id
  // comes round again.
  path_ = std::filesystem::temp_directory_path() / ("dravik-server-test-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(++serial) + "-" + std::to_string(seed()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The overload with an error code is used because an exception leaving a destructor would end
  // the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::optional<std::string> HttpAnswer::header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    // Header names ignore case. The sizes are compared first because std::equal reads as many
    // characters from name as k has. If a header is repeated, the first one is returned.
    if (k.size() == name.size() && std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return v;
  }
  return std::nullopt;
}

HttpAnswer httpRequest(int port, std::string_view method, std::string_view target, std::string_view body,
                       std::chrono::milliseconds timeout) {
  return httpRequest(port, method, target, body, {}, timeout);
}

// Sends the bytes exactly as given, so requests an HTTP library would not build can be tried. The
// result is whatever arrived before the peer closed or time ran out, and is empty if the
// connection failed.
std::string rawExchange(int port, std::string_view bytes, std::chrono::milliseconds timeout) {
  asio::io_context ioc;
  tcp::socket socket(ioc);
  std::string out;
  std::array<char, 4096> chunk{};
  // Named as a std::function so that the lambda can refer to itself and start the next read. The
  // references it captures stay valid because the handlers run inside run_for below.
  std::function<void()> readMore = [&] {
    socket.async_read_some(asio::buffer(chunk), [&](beast::error_code ec, std::size_t n) {
      out.append(chunk.data(), n);
      if (!ec) readMore();
    });
  };
  socket.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
                       [&](beast::error_code ec) {
                         if (ec) return;
                         asio::async_write(socket, asio::buffer(bytes.data(), bytes.size()),
                                           [&](beast::error_code writeError, std::size_t) {
                                             if (!writeError) readMore();
                                           });
                       });
  // Returns early once the peer closes and no work is left; on a connection kept open it waits the
  // full timeout.
  ioc.run_for(timeout);
  return out;
}

HttpAnswer httpRequest(int port, std::string_view method, std::string_view target, std::string_view body,
                       const std::vector<std::pair<std::string, std::string>>& headers,
                       std::chrono::milliseconds timeout) {
  asio::io_context ioc;
  beast::tcp_stream stream(ioc);
  HttpAnswer answer;
  http::request<http::string_body> request{http::string_to_verb(method), std::string(target), 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  request.body() = std::string(body);
  if (!body.empty()) request.set(http::field::content_type, "application/json");
  // Set after the defaults, so a caller's Host or Content-Type replaces them. prepare_payload
  // follows and works out the length from the final body.
  for (const auto& [name, value] : headers) request.set(name, value);
  request.prepare_payload();
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  // One deadline covers connecting, writing and reading together. If a step fails, the chain of
  // handlers stops and the answer is returned unfilled.
  stream.expires_after(timeout);
  stream.async_connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
      [&](beast::error_code ec) {
        if (ec) return;
        http::async_write(stream, request, [&](beast::error_code writeError, std::size_t) {
          if (writeError) return;
          http::async_read(stream, buffer, response, [&](beast::error_code readError, std::size_t) {
            if (readError) return;
            answer.status = static_cast<int>(response.result_int());
            answer.body = response.body();
            for (const auto& f : response)
              answer.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
          });
        });
      });
  // The extra second lets the stream's own timeout fire and its handler run before the loop stops.
  ioc.run_for(timeout + std::chrono::seconds(1));
  return answer;
}

// ---- WebSocket client ----------------------------------------------------------------------

struct WsClient::Impl {
  asio::io_context ioc;
  // Declared after ioc, because it is built from it and must be destroyed before it.
  websocket::stream<beast::tcp_stream> ws{ioc};
  bool open = false;
  std::optional<int> closeCode;
};

WsClient::WsClient(int port, std::chrono::milliseconds timeout) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  beast::get_lowest_layer(s.ws).expires_after(timeout);
  beast::get_lowest_layer(s.ws).async_connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
      [&](beast::error_code ec) {
        if (ec) return;
        // The deadline was for connecting; left in place it would cut the link during later use.
        // The handshake is still bounded by run_for.
        beast::get_lowest_layer(s.ws).expires_never();
        s.ws.async_handshake("127.0.0.1:" + std::to_string(port), "/ws",
                             [&](beast::error_code handshakeError) { s.open = !handshakeError; });
      });
  s.ioc.run_for(timeout + std::chrono::seconds(1));
  // An io_context that has run out of work stays stopped, and the next run_for would return at
  // once without this.
  s.ioc.restart();
}

WsClient::~WsClient() {
  Impl& s = *impl_;
  // Says goodbye with a closing handshake, but waits two seconds at most for a server that does
  // not answer.
  if (s.open && s.ws.is_open()) {
    s.ws.async_close(websocket::close_code::normal, [](beast::error_code) {});
    s.ioc.run_for(std::chrono::seconds(2));
  }
}

// Tells how the handshake and the latest read went; it does not probe the link.
bool WsClient::connected() const {
  return impl_->open;
}

bool WsClient::send(std::string_view text) {
  Impl& s = *impl_;
  if (!s.open) return false;
  bool ok = false;
  s.ws.text(true);
  // The buffer points at the caller's text without copying it, which works because the loop runs
  // before this function returns. Ten seconds is the upper limit; a finished write returns sooner.
  s.ws.async_write(asio::buffer(text.data(), text.size()),
                   [&](beast::error_code ec, std::size_t) { ok = !ec; });
  s.ioc.run_for(std::chrono::seconds(10));
  s.ioc.restart();
  return ok;
}

std::optional<std::string> WsClient::receive(std::chrono::milliseconds timeout) {
  std::optional<Frame> frame = receiveFrame(timeout);
  if (!frame) return std::nullopt;
  return std::move(frame->data);
}

bool WsClient::sendBinary(std::string_view bytes) {
  Impl& s = *impl_;
  if (!s.open) return false;
  bool ok = false;
  // Text or binary is a lasting setting of the stream, so both send functions choose it before
  // they write.
  s.ws.binary(true);
  s.ws.async_write(asio::buffer(bytes.data(), bytes.size()),
                   [&](beast::error_code ec, std::size_t) { ok = !ec; });
  s.ioc.run_for(std::chrono::seconds(10));
  s.ioc.restart();
  s.ws.text(true);
  return ok;
}

// Waits for one message. An empty result means a closed link, an error or a timeout, and after
// each of these open is false, so later calls return immediately.
std::optional<WsClient::Frame> WsClient::receiveFrame(std::chrono::milliseconds timeout) {
  Impl& s = *impl_;
  if (!s.open) return std::nullopt;
  beast::flat_buffer buffer;
  std::optional<Frame> out;
  bool done = false;
  s.ws.async_read(buffer, [&](beast::error_code ec, std::size_t) {
    done = true;
    if (ec) {
      s.open = false;
      // A link that drops without a close frame has no code to report, and closeCode stays empty.
      if (s.ws.reason().code != 0 || ec == websocket::error::closed)
        s.closeCode = static_cast<int>(s.ws.reason().code);
      return;
    }
    out = Frame{beast::buffers_to_string(buffer.data()), !s.ws.got_text()};
  });
  s.ioc.run_for(timeout);
  if (!done) {
    // Nothing in time: give the read up, so the link can be used again.
    beast::get_lowest_layer(s.ws).socket().cancel();
    // The cancelled read still has to deliver its handler, which refers to buffer, out and done in
    // this call, so the loop runs again before they go away.
    s.ioc.restart();
    s.ioc.run_for(std::chrono::seconds(2));
    s.open = false;
  }
  s.ioc.restart();
  return out;
}

std::optional<int> WsClient::closeCode() const {
  return impl_->closeCode;
}

// ---- the child process ---------------------------------------------------------------------

std::vector<std::string> serverArgs(const std::filesystem::path& dataDir, const std::string& assetsDir) {
  // Port 0 lets the system pick a free port, so servers can run side by side; TestServer learns
  // the number from the output. /dev/null serves as an empty settings file.
  return {"--data-dir", dataDir.string(), "--assets-dir", assetsDir, "--host", "127.0.0.1", "--port",
          "0",          "--env-file",     "/dev/null"};
}

// Returns once the server announces its port, its output ends or startLimit passes. A launcher
// goes in front of the binary and becomes the program to run; since execv does not search PATH, it
// needs a path.
TestServer::TestServer(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs,
                       std::chrono::milliseconds startLimit, std::vector<std::string> launcher) {
  int out[2];
  if (::pipe(out) != 0) return;
  std::vector<std::string> args = std::move(launcher);
  args.push_back(DRAVIK_SERVER_BINARY);
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  (void)dataDir;
  // Built before the fork: the child may only make async-signal-safe calls.
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not change from here on. execv finds
  // the end of the list by the null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid_ < 0) {
    ::close(out[0]);
    return;
  }
  // Started after the fork, and from here on the thread owns the reading end and closes it. The
  // parent has already closed its writing end; otherwise the reader would not see the output end
  // when the child exits.
  reader_ = std::thread([this, fd = out[0]] { _read(fd); });
  const std::string marker = "listening on 127.0.0.1:";
  if (!waitForLine(marker, startLimit)) return;
  for (const auto& line : lines()) {
    if (auto at = line.find(marker); at != std::string::npos)
      port_ = std::stoi(line.substr(at + marker.size()));
  }
}

TestServer::~TestServer() {
  if (pid_ > 0) kill();
  // A std::thread still joinable when destroyed ends the program, so it is joined even if no child
  // is left to kill.
  if (reader_.joinable()) reader_.join();
}

// Turns the stream into lines, whatever the size of the pieces: after "ab\ncd" the line "ab" is
// stored and "cd" waits for its rest. An interrupted read is repeated; the end of output or
// another error stops the loop.
void TestServer::_read(int fd) {
  std::string partial;
  char chunk[4096];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    partial.append(chunk, static_cast<std::size_t>(n));
    std::size_t nl;
    while ((nl = partial.find('\n')) != std::string::npos) {
      std::lock_guard lock(mutex_);
      lines_.push_back(partial.substr(0, nl));
      partial.erase(0, nl + 1);
      changed_.notify_all();
    }
  }
  ::close(fd);
  std::lock_guard lock(mutex_);
  // Keeps a last line that has no newline, often the final words of a process that died.
  if (!partial.empty()) lines_.push_back(partial);
  // Wakes those waiting for a line that can no longer come, so they need not sit out their limit.
  ended_ = true;
  changed_.notify_all();
}

std::vector<std::string> TestServer::lines() const {
  // Returns a copy made under the lock, so the caller can go through it while the reader adds
  // more.
  std::lock_guard lock(mutex_);
  return lines_;
}

bool TestServer::waitForLine(std::string_view text, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Lines already collected count as well. The wait also ends when the output does, so the search
  // is repeated afterwards to tell a match from an ended stream; the lock is still held at that
  // point.
  return changed_.wait_for(lock, limit, [&] {
    for (const auto& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return ended_;
  }) && std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) {
           return l.find(text) != std::string::npos;
         });
}

// Asks the child to stop and returns its exit code. The result is empty if there is no child, if a
// signal ended it, or if it outlived the limit and had to be killed.
std::optional<int> TestServer::terminate(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return std::nullopt;
  ::kill(pid_, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    // Polls without blocking, every 20 ms, so that the limit can be kept.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // The child has been collected and the system may reuse its number, so a later kill() must
      // not signal it. Joining the reader next ensures that lines() holds the last output.
      pid_ = -1;
      if (reader_.joinable()) reader_.join();
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill();
  return std::nullopt;
}

// Can be called again without effect, since pid_ is -1 afterwards. SIGKILL cannot be ignored, so
// the blocking waitpid can collect the child and leave no zombie.
void TestServer::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  if (reader_.joinable()) reader_.join();
}

}  // namespace dravik::testing

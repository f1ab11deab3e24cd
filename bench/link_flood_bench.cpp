// A link that floods the round server with invalid frames, and a player's
// round trip beside it: the real server in this process on world2026, one
// greeted player pinging over loopback while another client writes "{bad"
// frames as fast as its socket takes them and reads nothing, coming back on a
// new connection whenever the server closes it. Reports the ping's round trip
// (p50, p99, max) with the flood and without it, and how many frames the
// flood got written.
#include <benchmark/benchmark.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#include "engine/core/sim.h"
#include "model/json_util.h"
#include "player_record.h"
#include "rules/events.h"
#include "seating.h"
#include "server.h"
#include "support/real_world.h"

namespace {

using namespace dravik;
using namespace std::chrono_literals;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr int kPings = 400;
constexpr auto kFlood = 10s;

// Writes "{bad" frames without reading for kFlood, reconnecting after each close: the frames written.
std::int64_t flood(int port, std::atomic<bool>& stop) {
  const auto end = std::chrono::steady_clock::now() + kFlood;
  std::string one;
  one += static_cast<char>(0x81);
  one += static_cast<char>(0x80 | 4);
  one += std::string(4, '\0') + "{bad";
  std::string burst;
  for (int i = 0; i < 4096; ++i) burst += one;
  std::int64_t frames = 0;
  for (int connection = 0; connection < 100000 && !stop; ++connection) {
    if (std::chrono::steady_clock::now() > end) break;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    timeval wait{0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F020001);  // 127.2.0.1: the flood's own address
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<unsigned short>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string upgrade =
        "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    char chunk[4096];
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
        ::send(fd, upgrade.data(), upgrade.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(upgrade.size()) ||
        ::recv(fd, chunk, sizeof chunk, 0) <= 0) {
      ::close(fd);
      std::this_thread::sleep_for(10ms);
      continue;
    }
    // Until the server stops taking bytes for a while or closes the link.
    for (int stalls = 0; stalls < 5 && !stop;) {
      if (std::chrono::steady_clock::now() > end) stop = true;
      const ssize_t n = ::send(fd, burst.data(), burst.size(), MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        ++stalls;
        continue;
      }
      if (n <= 0) break;
      frames += n / static_cast<ssize_t>(one.size());
    }
    ::close(fd);
  }
  stop = true;
  return frames;
}

void BM_PingBesideAFloodOfInvalidFrames(benchmark::State& st) {
  const bool flooded = st.range(0) != 0;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dravik-flood-bench-" + std::to_string(std::random_device{}()));
  ServerConfig config;
  config.dataDir = folder.string();
  config.assetsDir = DRAVIK_ASSETS_DIR;
  config.host = "127.0.0.1";
  config.port = 0;
  config.maxPlayers = 10;
  auto server = std::make_unique<DravikServer>(config, realAtlas(), std::make_shared<const EventCatalog>(),
                                               ServerClock(systemUtcNow), false);
  server->start();
  auto seated = std::make_shared<std::promise<std::string>>();
  server->post([&, seated] {
    const auto [account, refusal] = server->seating().join("bench-device-1", "لاعب", "");
    seated->set_value(account ? account->token : std::string());
  });
  const std::string token = seated->get_future().get();

  asio::io_context ioc;
  websocket::stream<beast::tcp_stream> ws(ioc);
  ws.read_message_max(std::size_t{64} << 20);
  beast::get_lowest_layer(ws).connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server->port())));
  ws.handshake("127.0.0.1", "/ws");
  ws.text(true);
  ws.write(asio::buffer(
      writeJson(json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 0}})));
  beast::flat_buffer buffer;
  // The greeting's welcome, world and mine.
  for (int i = 0; i < 3; ++i) {
    ws.read(buffer);
    buffer.consume(buffer.size());
  }

  std::atomic<bool> stop{false};
  std::future<std::int64_t> frames;
  if (flooded) frames = std::async(std::launch::async, [&] { return flood(server->port(), stop); });
  std::this_thread::sleep_for(500ms);
  std::vector<double> trips;
  const std::string ping = R"({"op":"ping"})";
  for (auto _ : st) {
    // Through the flood and after it, while the server works off what it took.
    for (int i = 0; i < kPings * 100 && (i < kPings || (flooded && !stop)); ++i) {
      const auto sent = std::chrono::steady_clock::now();
      ws.write(asio::buffer(ping));
      // Broadcasts may come between: the round trip ends at the pong.
      for (int k = 0; k < 100; ++k) {
        ws.read(buffer);
        const bool pong = ws.got_text() && beast::buffers_to_string(buffer.data()) == R"({"op":"pong"})";
        buffer.consume(buffer.size());
        if (pong) break;
      }
      trips.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
      std::this_thread::sleep_for(5ms);
    }
  }
  const std::int64_t written = flooded ? frames.get() : 0;
  beast::error_code ignored;
  ws.close(websocket::close_code::normal, ignored);
  server->stop();
  server.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::sort(trips.begin(), trips.end());
  auto at = [&](double q) {
    return trips[std::min(trips.size() - 1, static_cast<std::size_t>(q * static_cast<double>(trips.size())))];
  };
  st.counters["p50_ms"] = at(0.50);
  st.counters["p99_ms"] = at(0.99);
  st.counters["max_ms"] = trips.back();
  st.counters["flood_frames"] = static_cast<double>(written);
}

BENCHMARK(BM_PingBesideAFloodOfInvalidFrames)
    ->ArgName("flood")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

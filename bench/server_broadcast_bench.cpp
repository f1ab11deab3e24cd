// The round server's broadcast under load: the real server in this process on
// world2026, 1,000 WebSocket sessions on loopback (125 seated accounts with 8
// links each, all taking deltas) held by a child process. After each game day,
// the latency from the flush's start to each session's "mine" frame (p50, p99,
// and p99 without the first day's, the fresh server's one cold flush) and the
// server process's CPU time from the flush's start until the last session has
// its frame.
#include <benchmark/benchmark.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "engine/core/sim.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "rules/events.h"
#include "server.h"
#include "support/real_world.h"

namespace {

using namespace dravik;
using namespace std::chrono_literals;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr int kAccounts = 125;
constexpr int kLinksPerAccount = 8;
constexpr int kSessions = kAccounts * kLinksPerAccount;
constexpr int kDays = 12;
constexpr int kClientThreads = 8;

std::int64_t monoNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ---- the pipe between the two processes --------------------------------------------------------

struct Pipe {
  int read = -1;
  int write = -1;
};

void sendLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

// Lines read whole; bounded by the caller's deadline through poll-free blocking reads.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  std::optional<std::string> next() {
    while (true) {
      if (auto at = buffer_.find('\n'); at != std::string::npos) {
        std::string line = buffer_.substr(0, at);
        buffer_.erase(0, at + 1);
        return line;
      }
      char chunk[65536];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

// ---- the clients, in the child process ---------------------------------------------------------

struct Client : std::enable_shared_from_this<Client> {
  Client(asio::io_context& ioc, std::string token) : ws(ioc), token(std::move(token)) {}
  websocket::stream<beast::tcp_stream> ws;
  std::string token;
  beast::flat_buffer buffer;
  bool greeted = false;
};

int runClients(int fromServer, int toServer) {
  LineReader in(fromServer);
  const auto portLine = in.next();
  if (!portLine) return 1;
  const int port = std::stoi(*portLine);
  std::vector<std::string> tokens;
  for (int i = 0; i < kAccounts; ++i) {
    auto t = in.next();
    if (!t) return 1;
    tokens.push_back(*t);
  }
  // A loop of its own for each reading thread, the links dealt out in turn:
  // a thousand devices do not share one queue and its lock.
  std::vector<std::unique_ptr<asio::io_context>> loops;
  for (int i = 0; i < kClientThreads; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
  std::mutex tally;                      // what the client threads share below
  std::map<std::int64_t, int> received;  // seq to sessions holding its mine
  std::vector<std::tuple<std::int64_t, std::int64_t, std::size_t>> times;  // (seq, ns, bytes) of every mine
  times.reserve(kSessions * (kDays + 4));
  int greeted = 0;
  std::vector<std::shared_ptr<Client>> clients;
  std::function<void(std::shared_ptr<Client>)> readLoop = [&](std::shared_ptr<Client> c) {
    c->ws.async_read(c->buffer, [&, c](beast::error_code ec, std::size_t) {
      if (ec) return;
      const bool text = c->ws.got_text();
      if (text) {
        const std::string_view data(static_cast<const char*>(c->buffer.data().data()), c->buffer.size());
        if (data.starts_with(R"({"op":"mine")")) {
          const auto at = data.find(R"("seq":)");
          const std::int64_t seq = std::strtoll(data.data() + at + 6, nullptr, 10);
          const std::int64_t now = monoNs();
          std::lock_guard lock(tally);
          times.emplace_back(seq, now, data.size());
          if (++received[seq] == kSessions) sendLine(toServer, "got " + std::to_string(seq));
          if (!c->greeted) {
            c->greeted = true;
            if (++greeted == kSessions) sendLine(toServer, "ready");
          }
        }
      }
      c->buffer.consume(c->buffer.size());
      readLoop(c);
    });
  };
  for (int i = 0; i < kSessions; ++i) {
    auto c = std::make_shared<Client>(*loops[static_cast<std::size_t>(i % kClientThreads)],
                                      tokens[static_cast<std::size_t>(i % kAccounts)]);
    clients.push_back(c);
    c->ws.read_message_max(std::size_t{64} << 20);
    // The server takes 64 connections per address: 16 sessions from each of 63 loopback addresses.
    auto& socket = beast::get_lowest_layer(c->ws).socket();
    socket.open(tcp::v4());
    socket.bind(tcp::endpoint(asio::ip::make_address("127.1.0." + std::to_string(i / 16 + 1)), 0));
    beast::get_lowest_layer(c->ws).async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
        [&, c, port](beast::error_code ec) {
          if (ec) return;
          c->ws.async_handshake("127.0.0.1:" + std::to_string(port), "/ws", [&, c](beast::error_code hec) {
            if (hec) return;
            auto hello = std::make_shared<std::string>(writeJson(json::object{
                {"op", "hello"}, {"token", c->token}, {"p", "android"}, {"v", 3}, {"b", 0}, {"dz", 1}}));
            c->ws.text(true);
            c->ws.async_write(asio::buffer(*hello), [&, c, hello](beast::error_code wec, std::size_t) {
              if (!wec) readLoop(c);
            });
          });
        });
  }
  // The server tells the clients to stop; a reader thread watches for it.
  std::thread watcher([&] {
    while (auto line = in.next())
      if (*line == "stop") break;
    for (auto& loop : loops) asio::post(*loop, [&loop] { loop->stop(); });
  });
  // Several threads read the links, so the clients' side does not queue the
  // server's frames behind one another (each link has one operation at a time):
  // as many as the server's busiest send them with.
  std::vector<std::thread> readers;
  for (int i = 1; i < kClientThreads; ++i)
    readers.emplace_back([&loops, i] { loops[static_cast<std::size_t>(i)]->run(); });
  loops[0]->run();
  for (std::thread& t : readers) t.join();
  watcher.join();
  for (const auto& [seq, ns, bytes] : times)
    sendLine(toServer, "t " + std::to_string(seq) + " " + std::to_string(ns) + " " + std::to_string(bytes));
  sendLine(toServer, "end");
  return 0;
}

// ---- the server, in this process ---------------------------------------------------------------

void BM_BroadcastToThousandSessions(benchmark::State& st) {
  int toChild[2];
  int toParent[2];
  if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) {
    st.SkipWithError("no pipe");
    return;
  }
  // The child forks before any thread of this process starts.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(toChild[1]);
    ::close(toParent[0]);
    ::_exit(runClients(toChild[0], toParent[1]));
  }
  ::close(toChild[0]);
  ::close(toParent[1]);
  LineReader fromChild(toParent[0]);

  const auto folder = std::filesystem::temp_directory_path() /
                      ("dravik-broadcast-bench-" + std::to_string(std::random_device{}()));
  auto micros = std::make_shared<std::atomic<std::int64_t>>(
      parseUtcTime("2026-03-01T12:00:00Z")->time_since_epoch().count());
  ServerConfig config;
  config.dataDir = folder.string();
  config.assetsDir = DRAVIK_ASSETS_DIR;
  config.host = "127.0.0.1";
  config.port = 0;
  config.minutesPerDay = 1;
  config.maxPlayers = kAccounts;
  auto server = std::make_unique<DravikServer>(
      config, realAtlas(), std::make_shared<const EventCatalog>(),
      [micros] { return UtcTime(std::chrono::microseconds(micros->load())); }, false);
  struct Flush {
    std::int64_t ns;
    double cpu;
  };
  std::mutex flushMutex;
  std::map<std::int64_t, Flush> flushes;
  server->broadcast().onFlushStart = [&](std::int64_t seq) {
    std::lock_guard lock(flushMutex);
    flushes[seq] = Flush{monoNs(), cpuSeconds()};
  };
  server->start();
  auto onStrand = [&](auto work) {
    using R = decltype(work());
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    auto done = task->get_future();
    server->post([task] { (*task)(); });
    return done.get();
  };
  const std::vector<std::string> tokens = onStrand([&] {
    std::vector<std::string> out;
    for (int i = 0; i < kAccounts; ++i) {
      const auto [account, refusal] =
          server->seating().join("bench-device-" + std::to_string(i), "لاعب " + std::to_string(i), "");
      if (account) out.push_back(account->token);
    }
    return out;
  });
  if (static_cast<int>(tokens.size()) != kAccounts) {
    st.SkipWithError("not every account was seated");
    return;
  }
  sendLine(toChild[1], std::to_string(server->port()));
  for (const auto& t : tokens) sendLine(toChild[1], t);
  std::optional<std::string> greeting;
  while ((greeting = fromChild.next()) && *greeting != "ready") {
  }
  if (!greeting) {
    st.SkipWithError("the clients did not all greet");
    return;
  }
  const auto dayLength = onStrand(
      [&] { return std::chrono::duration_cast<std::chrono::microseconds>(server->round().dayLength()); });

  std::vector<std::pair<std::int64_t, double>> daySeqCpu;  // seq, cpu seconds to the last delivery
  for (auto _ : st) {
    for (int d = 0; d < kDays; ++d) {
      const std::int64_t before = onStrand([&] { return server->broadcast().worldSeq; });
      micros->fetch_add(dayLength.count());
      std::optional<std::string> line;
      std::int64_t seq = 0;
      // The day's flush is the first one after the advance; its delivery line follows.
      while ((line = fromChild.next())) {
        if (!line->starts_with("got ")) continue;
        seq = std::stoll(line->substr(4));
        if (seq > before) break;
      }
      if (!line) {
        st.SkipWithError("the clients stopped answering");
        break;
      }
      const double cpuEnd = cpuSeconds();
      std::lock_guard lock(flushMutex);
      daySeqCpu.emplace_back(seq, cpuEnd - flushes.at(seq).cpu);
    }
  }
  sendLine(toChild[1], "stop");
  std::vector<double> latencies;
  std::vector<double>
      warm;  // without the first day's: its flush fills the caches and memos of a fresh server
  double mineBytes = 0;
  std::set<std::int64_t> measured;
  for (const auto& [seq, cpu] : daySeqCpu) measured.insert(seq);
  while (auto line = fromChild.next()) {
    if (*line == "end") break;
    std::istringstream in(line->substr(2));
    std::int64_t seq = 0, ns = 0;
    std::size_t bytes = 0;
    in >> seq >> ns >> bytes;
    if (!measured.contains(seq)) continue;
    mineBytes += static_cast<double>(bytes);
    std::lock_guard lock(flushMutex);
    latencies.push_back(static_cast<double>(ns - flushes.at(seq).ns) / 1e6);
    if (seq != daySeqCpu.front().first) warm.push_back(latencies.back());
  }
  ::waitpid(child, nullptr, 0);
  server->stop();
  server.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (latencies.empty()) return;
  std::sort(latencies.begin(), latencies.end());
  std::sort(warm.begin(), warm.end());
  auto of = [](const std::vector<double>& v, double q) {
    return v.empty() ? 0.0
                     : v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
  };
  auto at = [&](double q) { return of(latencies, q); };
  std::vector<double> cpus;
  for (const auto& [seq, cpu] : daySeqCpu) cpus.push_back(cpu * 1000);
  std::sort(cpus.begin(), cpus.end());
  st.counters["p50_ms"] = at(0.50);
  st.counters["p99_ms"] = at(0.99);
  st.counters["max_ms"] = latencies.back();
  st.counters["p99_after_first_day_ms"] = of(warm, 0.99);
  st.counters["cpu_ms_median"] = cpus[cpus.size() / 2];
  st.counters["cpu_ms_max"] = cpus.back();
  st.counters["frames"] = static_cast<double>(latencies.size());
  st.counters["mine_kb"] = mineBytes / static_cast<double>(latencies.size()) / 1024;
}

BENCHMARK(BM_BroadcastToThousandSessions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

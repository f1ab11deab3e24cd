#pragma once
// The round server with its network, in this process on 127.0.0.1 and an OS
// port; its wall clock is the test's, moved by hand, and work reaches its
// strand through onStrand.

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "server_fixture.h"
#include "test_server.h"

namespace dravik::testing {

using namespace std::chrono_literals;

class LiveServer {
 public:
  explicit LiveServer(bool realWorld) : micros_(std::make_shared<std::atomic<std::int64_t>>()) {
    micros_->store(fixtureNow().time_since_epoch().count());
    config.dataDir = (folder.path() / "data").string();
    config.assetsDir = realWorld ? std::string(DRAVIK_ASSETS_DIR) : fixtureFolder();
    config.host = "127.0.0.1";
    config.port = 0;
    config.maxPlayers = 20;
    realWorld_ = realWorld;
  }
  ~LiveServer() {
    if (server_) server_->stop();
  }
  void start() {
    auto micros = micros_;
    ServerClock clock = [micros] { return UtcTime(std::chrono::microseconds(micros->load())); };
    server_ = realWorld_
                  ? std::make_unique<DravikServer>(config, world2026Atlas(), world2026Events(), clock, false)
                  : std::make_unique<DravikServer>(config, fixtureServerAtlas(), fixtureServerEvents(), clock,
                                                   false);
    server_->start();
  }
  DravikServer& server() { return *server_; }
  int port() const { return server_->port(); }
  void advance(std::chrono::microseconds by) { micros_->fetch_add(by.count()); }
  /// Runs the work on the round's strand and waits for it (bounded).
  template <class F>
  auto onStrand(F work) -> decltype(work()) {
    using R = decltype(work());
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    std::future<R> done = task->get_future();
    server_->post([task] { (*task)(); });
    if (done.wait_for(30s) != std::future_status::ready)
      throw std::runtime_error("the strand did not answer");
    return done.get();
  }
  /// Seats a new player through join, named "لاعب" and the number of his seat; his token.
  std::string seat(const std::string& device, const std::string& country = "") {
    return onStrand([&] {
      const auto [account, refusal] =
          server_->seating().join(device, numberedName("لاعب", ++seated_), country);
      if (!account) throw std::runtime_error(refusal);
      return account->token;
    });
  }
  /// Waits until no broadcast is pending (bounded: 20 s, for a loaded machine).
  void settle() {
    for (int i = 0; i < 1000; ++i) {
      if (onStrand([&] { return server_->broadcast().idle(); })) return;
      std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("the broadcast did not settle");
  }

  TempFolder folder;
  ServerConfig config;

 private:
  bool realWorld_ = false;
  int seated_ = 0;
  std::shared_ptr<std::atomic<std::int64_t>> micros_;
  std::unique_ptr<DravikServer> server_;
};

}  // namespace dravik::testing

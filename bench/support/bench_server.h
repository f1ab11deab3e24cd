#pragma once
// A round server on world2026 of the real atlas in a folder of its own, its
// clock moved by hand: one-minute game days, so 120 minutes are 120 days due.

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "rules/events.h"
#include "server.h"
#include "support/real_world.h"

namespace dravik {

struct BenchServer {
  /// How the server runs: opened alone (its round and clock only), or started with its network on
  /// 127.0.0.1 at a port the system picks.
  enum class Network { none, loopback };

  explicit BenchServer(Network network = Network::none) : clock(*parseUtcTime("2026-03-01T12:00:00Z")) {
    folder = std::filesystem::temp_directory_path() /
             ("dravik-server-bench-" + std::to_string(std::random_device{}()));
    ServerConfig config;
    config.dataDir = folder.string();
    config.assetsDir = DRAVIK_ASSETS_DIR;
    config.minutesPerDay = 1;
    if (network == Network::loopback) {
      config.host = "127.0.0.1";
      config.port = 0;
    }
    server = std::make_unique<DravikServer>(config, realAtlas(), std::make_shared<const EventCatalog>(),
                                            clock.clock(), false);
    if (network == Network::loopback) {
      server->start();
      started_ = true;
    } else {
      server->open();
    }
  }
  ~BenchServer() {
    if (started_) server->stop();
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;

  ManualClock clock;
  std::filesystem::path folder;
  std::unique_ptr<DravikServer> server;

 private:
  bool started_ = false;
};

}  // namespace dravik

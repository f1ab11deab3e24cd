// The standalone round server: reads its configuration from the command line
// and the environment file, runs one round until SIGTERM or SIGINT, then saves
// and exits 0.

#include <signal.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "data_files.h"
#include "rules/events.h"
#include "security/secret_hash.h"
#include "server.h"
#include "server_config.h"

namespace {

std::filesystem::path _assetFile(const dravik::ServerConfig& config, const char* file, const char* folder) {
  const std::filesystem::path direct = std::filesystem::path(config.assetsDir) / file;
  std::error_code ec;
  if (std::filesystem::exists(direct, ec)) return direct;
  return std::filesystem::path(config.assetsDir) / folder / file;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dravik;
  ServerOptions options;
  try {
    options = parseServerOptions(std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dravik-server: %s\n%s", e.what(), serverUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(serverUsage().c_str(), stdout);
    return 0;
  }
  // The signals are taken by sigwait below, never by a pool thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // The server keeps the token's hash alone; the clear text leaves this process's copies.
  ::unsetenv("DRAVIK_ADMIN_TOKEN");
  try {
    const ServerConfig& config = options.config;
    auto atlas = WorldAtlas::load(readFileBytes(_assetFile(config, "world.json", "geo")));
    auto events = std::make_shared<const EventCatalog>(
        EventCatalog::parse(readFileBytes(_assetFile(config, "events.json", "data"))));
    DravikServer server(config, std::move(atlas), std::move(events));
    scrub(options.config.adminToken);
    server.start();
    int received = 0;
    sigwait(&stopSignals, &received);
    server.log()(std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    server.stop();
    server.log()("stopped");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dravik-server: %s\n", e.what());
    return 1;
  }
}

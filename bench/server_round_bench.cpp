// The round server's heaviest steps on world2026 of the real atlas: one clock
// step that catches up 120 game days (a server back after a long stop), and
// one save of the round (the snapshot on the strand, then gzip and the
// atomic writes on the save worker).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/sim.h"
#include "rules/events.h"
#include "server.h"
#include "support/real_world.h"

namespace {

using namespace dravik;
using namespace std::chrono_literals;

struct BenchServer {
  BenchServer() : clock(*parseUtcTime("2026-03-01T12:00:00Z")) {
    folder = std::filesystem::temp_directory_path() / ("dravik-server-bench-" + std::to_string(std::random_device{}()));
    ServerConfig config;
    config.dataDir = folder.string();
    config.assetsDir = DRAVIK_ASSETS_DIR;
    config.minutesPerDay = 1;
    server = std::make_unique<DravikServer>(config, realAtlas(), std::make_shared<const EventCatalog>(),
                                            clock.clock(), false);
    server->open();
  }
  ~BenchServer() {
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  ManualClock clock;
  std::filesystem::path folder;
  std::unique_ptr<DravikServer> server;
};

void BM_CatchUp120Days(benchmark::State& st) {
  BenchServer b;
  for (auto _ : st) {
    b.clock.advance(120min);  // 120 one-minute days due
    b.server->_advanceClock();
    st.PauseTiming();
    b.server->waitForSaves();
    st.ResumeTiming();
  }
  st.counters["day"] = static_cast<double>(b.server->round().state().day);
}
BENCHMARK(BM_CatchUp120Days)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveRound(benchmark::State& st) {
  BenchServer b;
  for (auto _ : st) {
    b.server->markChanged();
    b.server->_save().wait();
  }
}
BENCHMARK(BM_SaveRound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

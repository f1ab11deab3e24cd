// The round server's heaviest steps on world2026 of the real atlas: one clock
// step that catches up 120 game days (a server back after a long stop), and
// one save of the round (the snapshot on the strand, then gzip and the
// atomic writes on the save worker).
#include <benchmark/benchmark.h>

#include "engine/core/sim.h"
#include "support/bench_server.h"

namespace {

using namespace dravik;
using namespace std::chrono_literals;

void BM_CatchUp120Days(benchmark::State& st) {
  BenchServer b;
  for (auto _ : st) {
    b.clock.advance(120min);  // 120 one-minute days due
    b.server->advanceClock();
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
    b.server->keeper().markChanged();
    b.server->keeper().save().wait();
  }
}
BENCHMARK(BM_SaveRound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

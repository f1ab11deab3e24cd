// One game day of the full-size world: the figure every real-time round has to
// stay well under.
#include <benchmark/benchmark.h>

#include "engine/sim.h"
#include "support/synthetic_world.h"

namespace {

using namespace dravik;

void BM_SimTick(benchmark::State& st) {
  Sim sim(syntheticWorld(), nullptr);
  for (auto _ : st) sim.tick();
  st.counters["day"] = static_cast<double>(sim.state.day);
}
BENCHMARK(BM_SimTick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

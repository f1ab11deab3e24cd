// One game day of the full-size world. A round server may run up to 120 days
// in one 500 ms clock step, so a day must stay well under 4 ms as the systems
// fill in.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/sim.h"
#include "rules/events.h"
#include "support/synthetic_world.h"

namespace {

using namespace dravik;

void BM_SimTick(benchmark::State& st) {
  Sim sim(syntheticWorld(), std::make_shared<const EventCatalog>());
  for (auto _ : st) sim.tick();
  st.counters["day"] = static_cast<double>(sim.state.day);
}
BENCHMARK(BM_SimTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

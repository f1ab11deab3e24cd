// The JSON delta on the real world's state: what the round server pays per
// broadcast (a diff of two whole states) and the client per "wd" (a patch of
// its held state), for the change of one game day.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "online/delta.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

// world2026 of the real atlas on day 30 and on day 31.
struct OneDay {
  json::value before;
  json::value after;
  json::value delta;
};

const OneDay& oneDay() {
  static const OneDay day = [] {
    std::unique_ptr<Sim> sim = realWorld2026(30);
    OneDay d;
    d.before = sim->state.toJson();
    sim->tick();
    d.after = sim->state.toJson();
    d.delta = jsonDiff(d.before, d.after);
    return d;
  }();
  return day;
}

void BM_DeltaDiffOneDay(benchmark::State& st) {
  const OneDay& d = oneDay();
  st.counters["stateBytes"] = static_cast<double>(writeJson(d.after).size());
  st.counters["deltaBytes"] = static_cast<double>(writeJson(d.delta).size());
  for (auto _ : st) benchmark::DoNotOptimize(jsonDiff(d.before, d.after));
}
BENCHMARK(BM_DeltaDiffOneDay)->Unit(benchmark::kMillisecond);

// Two equal states that share nothing: the walk every unchanged broadcast costs.
void BM_DeltaDiffUnchanged(benchmark::State& st) {
  const OneDay& d = oneDay();
  const json::value copy = jsonCopy(d.after);
  for (auto _ : st) benchmark::DoNotOptimize(jsonDiff(d.after, copy));
}
BENCHMARK(BM_DeltaDiffUnchanged)->Unit(benchmark::kMillisecond);

// The patch alone: each run starts from a fresh copy of the held state, made
// with the clock stopped.
void BM_DeltaPatchOneDay(benchmark::State& st) {
  const OneDay& d = oneDay();
  for (auto _ : st) {
    st.PauseTiming();
    json::value held = jsonCopy(d.before);
    st.ResumeTiming();
    jsonPatch(held, d.delta);
    benchmark::DoNotOptimize(held);
    st.PauseTiming();
    held = nullptr;
    st.ResumeTiming();
  }
}
BENCHMARK(BM_DeltaPatchOneDay)->Unit(benchmark::kMillisecond);

// What a patch that copied the whole world first would pay on top.
void BM_DeltaCopyWorld(benchmark::State& st) {
  const OneDay& d = oneDay();
  for (auto _ : st) benchmark::DoNotOptimize(jsonCopy(d.before));
}
BENCHMARK(BM_DeltaCopyWorld)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

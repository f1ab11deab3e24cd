// One game day of the full-size world. A round server may run up to 120 days
// in one 500 ms clock step, so a day must stay well under 4 ms as the systems
// fill in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/world_atlas.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "rules/era.h"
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

// world2026 on the real atlas, warmed up for 30 days so that every system has
// records to work on.
std::unique_ptr<Sim> realWorld() {
  std::ifstream in(DRAVIK_ASSETS_DIR "/geo/world.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ScenarioBuilder builder(WorldAtlas::load(text.str()), std::make_shared<const EventCatalog>());
  auto sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  for (int i = 0; i < 30; ++i) sim->tick();
  return sim;
}

// The kinds of day the tick table tells apart: the weekly and monthly steps
// make those days dearer than the rest.
bool nextDayIsFirstOfMonth(const Sim& sim) {
  return static_cast<unsigned>(dateOfDay(sim.state.era, sim.state.day + 1).day()) == 1;
}
bool nextDayIsPlain(const Sim& sim) {
  return (sim.state.day + 1) % 7 != 0 && !nextDayIsFirstOfMonth(sim);
}

void BM_RealWorldPlainDay(benchmark::State& st) {
  auto sim = realWorld();
  for (auto _ : st) {
    if (!nextDayIsPlain(*sim)) {
      st.PauseTiming();
      while (!nextDayIsPlain(*sim)) sim->tick();
      st.ResumeTiming();
    }
    sim->tick();
  }
  st.counters["day"] = static_cast<double>(sim->state.day);
}
BENCHMARK(BM_RealWorldPlainDay)->Unit(benchmark::kMicrosecond);

void BM_RealWorldFirstOfMonth(benchmark::State& st) {
  auto sim = realWorld();
  for (auto _ : st) {
    st.PauseTiming();
    while (!nextDayIsFirstOfMonth(*sim)) sim->tick();
    st.ResumeTiming();
    sim->tick();
  }
  st.counters["day"] = static_cast<double>(sim->state.day);
}
BENCHMARK(BM_RealWorldFirstOfMonth)->Unit(benchmark::kMicrosecond)->Iterations(12);

}  // namespace

BENCHMARK_MAIN();

// One full build of "world2026" on the real atlas, the wait a player sees
// behind the new-game dialog and a round server at the start of a round.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/events.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

void BM_BuildWorld2026(benchmark::State& st) {
  ScenarioBuilder builder(realAtlas(), std::make_shared<const EventCatalog>());
  std::int64_t seed = 1;
  for (auto _ : st) {
    auto sim = builder.build(Difficulty::normal, "USA", "world2026", seed++);
    benchmark::DoNotOptimize(sim);
  }
}
BENCHMARK(BM_BuildWorld2026)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

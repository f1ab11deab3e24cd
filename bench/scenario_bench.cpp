// One full build of "world2026" on the real atlas, the wait a player sees
// behind the new-game dialog and a round server at the start of a round.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "data/world_atlas.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "rules/events.h"

namespace {

using namespace dravik;

std::shared_ptr<const WorldAtlas> realAtlas() {
  std::ifstream in(DRAVIK_ASSETS_DIR "/geo/world.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return WorldAtlas::load(text.str());
}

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

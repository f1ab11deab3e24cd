// Writing and reading the whole world: the save form is also the body of every
// online state message, written at most every 120 ms.
#include <benchmark/benchmark.h>

#include "model/game_state.h"
#include "model/json_util.h"
#include "support/synthetic_world.h"

namespace {

using namespace dravik;

const GameState& world() {
  static const GameState w = syntheticWorld();
  return w;
}

void BM_StateToJson(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(world().toJson());
}
BENCHMARK(BM_StateToJson)->Unit(benchmark::kMillisecond);

void BM_StateToText(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(writeJson(world().toJson()));
}
BENCHMARK(BM_StateToText)->Unit(benchmark::kMillisecond);

void BM_StateFromJson(benchmark::State& st) {
  const json::value saved = world().toJson();
  for (auto _ : st) benchmark::DoNotOptimize(GameState::fromJson(saved, world().atlas));
}
BENCHMARK(BM_StateFromJson)->Unit(benchmark::kMillisecond);

void BM_StateFromText(benchmark::State& st) {
  const std::string text = writeJson(world().toJson());
  st.counters["bytes"] = static_cast<double>(text.size());
  for (auto _ : st) {
    json::value v = parseJson(text);
    benchmark::DoNotOptimize(GameState::fromJson(v, world().atlas));
  }
}
BENCHMARK(BM_StateFromText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

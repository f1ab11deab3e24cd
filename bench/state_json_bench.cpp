// Writing and reading the whole world: the save form is also the body of every
// online state message, written at most every 120 ms.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <memory>
#include <vector>

#include "data/gzip.h"
#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "rules/events.h"
#include "support/real_world.h"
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

// world2026 of the real atlas after 30 days: what a save or a state message of
// a real round holds.
const Sim& realWorld() {
  static const std::unique_ptr<Sim> sim = realWorld2026(30);
  return *sim;
}

// The world is built before the timed loop: built inside it, the first
// repetition would time the scenario and its 30 days too.
void BM_RealToJson(benchmark::State& st) {
  const GameState& state = realWorld().state;
  for (auto _ : st) benchmark::DoNotOptimize(state.toJson());
}
BENCHMARK(BM_RealToJson)->Unit(benchmark::kMillisecond);

void BM_RealWriteJson(benchmark::State& st) {
  const json::value saved = realWorld().state.toJson();
  for (auto _ : st) benchmark::DoNotOptimize(writeJson(saved));
}
BENCHMARK(BM_RealWriteJson)->Unit(benchmark::kMillisecond);

// The library's own serializer on the same tree: the speed writeJson is held
// to. Its text differs (reals in its own form), so it only serves as a measure.
void BM_RealBoostSerialize(benchmark::State& st) {
  const json::value saved = realWorld().state.toJson();
  for (auto _ : st) benchmark::DoNotOptimize(json::serialize(saved));
}
BENCHMARK(BM_RealBoostSerialize)->Unit(benchmark::kMillisecond);

// The whole write path of a save or a state message: tree and text, the tree
// in the writing thread's scratch memory.
void BM_RealSaveText(benchmark::State& st) {
  const GameState& state = realWorld().state;
  for (auto _ : st) benchmark::DoNotOptimize(state.toText());
}
BENCHMARK(BM_RealSaveText)->Unit(benchmark::kMillisecond);

// The same text through a whole tree, built in memory kept from one save to
// the next and written by writeJson: what toText did before it streamed.
void BM_RealTreeText(benchmark::State& st) {
  const GameState& state = realWorld().state;
  std::vector<unsigned char> buffer(64 << 20);
  for (auto _ : st) {
    json::monotonic_resource memory(buffer.data(), buffer.size());
    JsonArena arena{json::storage_ptr(&memory)};
    benchmark::DoNotOptimize(writeJson(state.toJson()));
  }
}
BENCHMARK(BM_RealTreeText)->Unit(benchmark::kMillisecond);

void BM_RealParseJson(benchmark::State& st) {
  const std::string text = writeJson(realWorld().state.toJson());
  st.counters["bytes"] = static_cast<double>(text.size());
  for (auto _ : st) benchmark::DoNotOptimize(parseJson(text));
}
BENCHMARK(BM_RealParseJson)->Unit(benchmark::kMillisecond);

// The parse alone as fromText runs it: into memory kept from one read to the
// next, its pages already mapped (BM_RealParseJson also pays for fresh pages).
void BM_RealParseReused(benchmark::State& st) {
  const std::string text = writeJson(realWorld().state.toJson());
  std::vector<unsigned char> buffer(64 << 20);
  for (auto _ : st) {
    json::monotonic_resource memory(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(parseJson(text, json::storage_ptr(&memory)));
  }
}
BENCHMARK(BM_RealParseReused)->Unit(benchmark::kMillisecond);

void BM_RealFromJson(benchmark::State& st) {
  const json::value saved = realWorld().state.toJson();
  const auto atlas = realWorld().state.atlas;
  for (auto _ : st) benchmark::DoNotOptimize(GameState::fromJson(saved, atlas));
}
BENCHMARK(BM_RealFromJson)->Unit(benchmark::kMillisecond);

// The whole read path of a state message or a save once unpacked: text to
// world, the tree parsed into and dropped from the reading thread's scratch memory.
void BM_RealReadText(benchmark::State& st) {
  const std::string text = writeJson(realWorld().state.toJson());
  const auto atlas = realWorld().state.atlas;
  for (auto _ : st) benchmark::DoNotOptimize(GameState::fromText(text, atlas));
}
BENCHMARK(BM_RealReadText)->Unit(benchmark::kMillisecond);

void BM_RealGzip(benchmark::State& st) {
  const std::string text = writeJson(realWorld().state.toJson());
  std::size_t packed = 0;
  for (auto _ : st) {
    const std::string gz = gzipCompress(text, 6);
    packed = gz.size();
    benchmark::DoNotOptimize(gz);
  }
  st.counters["bytes"] = static_cast<double>(packed);
}
BENCHMARK(BM_RealGzip)->Unit(benchmark::kMillisecond);

// The other libdeflate levels on the same text, to weigh speed against size
// (the saved forms and state messages use level 6).
void BM_RealGzipLevel(benchmark::State& st) {
  const std::string text = writeJson(realWorld().state.toJson());
  const int level = static_cast<int>(st.range(0));
  std::size_t packed = 0;
  for (auto _ : st) {
    const std::string gz = gzipCompress(text, level);
    packed = gz.size();
    benchmark::DoNotOptimize(gz);
  }
  st.counters["bytes"] = static_cast<double>(packed);
}
BENCHMARK(BM_RealGzipLevel)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

// Level 6 with a new compressor and a new output buffer for every message,
// against BM_RealGzip, whose compressor and buffer stay with the thread.
void BM_RealGzipFresh(benchmark::State& st) {
  const std::string text = writeJson(realWorld().state.toJson());
  for (auto _ : st) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    std::string out(libdeflate_gzip_compress_bound(c, text.size()), '\0');
    out.resize(libdeflate_gzip_compress(c, text.data(), text.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_RealGzipFresh)->Unit(benchmark::kMillisecond);

void BM_RealGunzip(benchmark::State& st) {
  const std::string gz = gzipCompress(writeJson(realWorld().state.toJson()), 6);
  for (auto _ : st) benchmark::DoNotOptimize(gzipDecompress(gz));
}
BENCHMARK(BM_RealGunzip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

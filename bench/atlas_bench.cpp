// Reading the static world runs at every start: the atlas text, then the geometry.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/world_atlas.h"
#include "data/world_geometry.h"

namespace {

// Binary mode keeps the bytes as they are on disk, with no newline translation; a file that cannot
// be opened gives an empty string, with no error raised here.
std::string readAsset(const char* relative) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void BM_WorldAtlasParse(benchmark::State& state) {
  // Read before the loop, so disk time stays out of the measurement.
  const std::string text = readAsset("geo/world.json");
  for (auto _ : state) {
    auto atlas = dravik::WorldAtlas::parse(text);
    benchmark::DoNotOptimize(atlas);
  }
  // Passes times text size is the total parsed, which the library turns into bytes per second: 10
  // passes over 2,000,000 bytes count as 20,000,000.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WorldAtlasParse)->Unit(benchmark::kMillisecond);

void BM_WorldGeometryDecode(benchmark::State& state) {
  const std::string bytes = readAsset("geo/world.bin");
  // Parsed once, untimed, only because decoding takes the atlas's width and height.
  const auto atlas = dravik::WorldAtlas::parse(readAsset("geo/world.json"));
  for (auto _ : state) {
    auto geometry = dravik::WorldGeometry::decode(std::string_view(bytes), atlas.width, atlas.height);
    benchmark::DoNotOptimize(geometry);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WorldGeometryDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

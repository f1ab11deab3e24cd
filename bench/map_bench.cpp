// The map's static geometry on the real assets: building the province paths of
// each level, the whole start-up build, and clicks over the world.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "ui/map/map_geometry.h"

namespace {

using dravik::MapGeometry;
using dravik::WorldAtlas;
using dravik::WorldGeometry;

std::string readAsset(const char* relative) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct RealWorld {
  std::shared_ptr<const WorldAtlas> atlas;
  std::shared_ptr<const WorldGeometry> geometry;
};

const RealWorld& realWorld() {
  static const RealWorld world = [] {
    RealWorld w;
    w.atlas = WorldAtlas::load(readAsset("geo/world.json"));
    w.geometry = std::make_shared<const WorldGeometry>(
        WorldGeometry::decode(std::string_view(readAsset("geo/world.bin")), w.atlas->width, w.atlas->height));
    return w;
  }();
  return world;
}

void BM_MapPaths(benchmark::State& state) {
  const RealWorld& world = realWorld();
  const int level = state.range(0) == 0 ? 0 : static_cast<int>(world.geometry->arcs.size()) - 1;
  for (auto _ : state) {
    auto paths = MapGeometry::buildPaths(*world.atlas, *world.geometry, level);
    benchmark::DoNotOptimize(paths.data());
  }
}
BENCHMARK(BM_MapPaths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MapGeometryInit(benchmark::State& state) {
  const RealWorld& world = realWorld();
  for (auto _ : state) {
    MapGeometry geometry(world.atlas, world.geometry);
    benchmark::DoNotOptimize(geometry.bounds().data());
  }
}
BENCHMARK(BM_MapGeometryInit)->Unit(benchmark::kMillisecond);

void BM_MapHitTest(benchmark::State& state) {
  const RealWorld& world = realWorld();
  const MapGeometry geometry(world.atlas, world.geometry);
  // The same 10,000 points every run, spread over the whole world.
  std::vector<QPointF> points;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24);
  };
  for (int i = 0; i < 10000; ++i) points.emplace_back(next() * world.atlas->width, next() * world.atlas->height);
  for (auto _ : state) {
    int hits = 0;
    for (const QPointF& p : points) hits += geometry.hitTest(p) >= 0;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_MapHitTest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

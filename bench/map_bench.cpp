// The map on the real assets: building the province paths of each level, the
// whole start-up build, clicks over the world, the painter's frames of
// world2026 at 1920 × 1080 (pixel ratio 1 and 2), and the overlay's frames
// alone, over the kept base frame and with the labels it keeps clear of.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fonts.h"
#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "game/game_controller.h"
#include "game/map_layers.h"
#include "game/services/profile_service.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"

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
  for (int i = 0; i < 10000; ++i)
    points.emplace_back(next() * world.atlas->width, next() * world.atlas->height);
  for (auto _ : state) {
    int hits = 0;
    for (const QPointF& p : points) hits += geometry.hitTest(p) >= 0;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_MapHitTest)->Unit(benchmark::kMillisecond);

// world2026 in a game controller, its layer in political mode.
struct RealGame {
  QTemporaryDir dir;
  std::unique_ptr<dravik::ProfileService> profile;
  std::unique_ptr<dravik::GameController> controller;
};

RealGame& realGame() {
  static RealGame game = [] {
    RealGame g;
    const RealWorld& world = realWorld();
    auto assets = std::make_shared<dravik::GameAssets>();
    assets->atlas = world.atlas;
    assets->geometry = world.geometry;
    assets->catalog = std::make_shared<const dravik::EventCatalog>();
    g.profile = std::make_unique<dravik::ProfileService>(
        std::make_unique<QSettings>(g.dir.path() + QStringLiteral("/p.ini"), QSettings::IniFormat));
    dravik::ScenarioBuilder builder(assets->atlas, assets->catalog);
    g.controller = std::make_unique<dravik::GameController>(
        assets, *g.profile, builder.build(dravik::Difficulty::normal, "USA", "world2026", 7));
    return g;
  }();
  return game;
}

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// A painter's frame as a view of 1920 × 1080 logical pixels at the pixel ratio shows it.
struct Frame {
  explicit Frame(double ratio, double zoom)
      : game(realGame()),
        camera(game.controller->map().geometry().atlas().width,
               game.controller->map().geometry().atlas().height),
        layer(dravik::buildLayer(*game.controller)),
        image(static_cast<int>(kViewWidth * ratio), static_cast<int>(kViewHeight * ratio),
              QImage::Format_ARGB32_Premultiplied),
        ratio(ratio) {
    image.setDevicePixelRatio(ratio);
    camera.setViewport(QSizeF(kViewWidth, kViewHeight));
    camera.setTo(QPointF(1060, 300), camera.fitScale() * zoom);  // Europe and the Middle East
  }
  dravik::MapPainter painter(bool moving = false) {
    return dravik::MapPainter(
        game.controller->map().geometry(), camera, layer, cache, [this, moving] { return moving; }, ratio);
  }
  void paint(bool moving) {
    QPainter p(&image);
    painter(moving).paint(p, QSizeF(kViewWidth, kViewHeight));
  }

  RealGame& game;
  dravik::MapCamera camera;
  dravik::MapLayerData layer;
  dravik::BaseLayerCache cache;
  QImage image;
  double ratio;
};

double ratioOf(const benchmark::State& state) {
  return static_cast<double>(state.range(0));
}

void BM_MapBaseRecord(benchmark::State& state) {
  Frame frame(ratioOf(state), 2.2);
  const auto painter = frame.painter();
  const int fine = frame.game.controller->map().geometry().lodCount() - 1;
  for (auto _ : state) {
    auto picture = painter.buildBase(fine, dravik::MapPainter::bucketFor(2.2), -1);
    benchmark::DoNotOptimize(picture->items.data());
  }
}
BENCHMARK(BM_MapBaseRecord)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The picture replayed for the whole view, without a snapshot.
void BM_MapFullRepaint(benchmark::State& state) {
  Frame frame(ratioOf(state), 2.2);
  const int fine = frame.game.controller->map().geometry().lodCount() - 1;
  const auto picture = frame.painter().buildBase(fine, dravik::MapPainter::bucketFor(2.2), -1);
  for (auto _ : state) {
    QPainter p(&frame.image);
    p.translate(frame.camera.offset());
    p.scale(frame.camera.scale(), frame.camera.scale());
    picture->replay(p, frame.camera.visibleWorld());
  }
}
BENCHMARK(BM_MapFullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MapSnapshot(benchmark::State& state) {
  Frame frame(ratioOf(state), 2.2);
  frame.paint(false);
  auto painter = frame.painter();
  for (auto _ : state) {
    painter.takeSnapshot();
    benchmark::DoNotOptimize(frame.cache.snapshot.constBits());
  }
}
BENCHMARK(BM_MapSnapshot)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A frame while dragging: sea, grid, the snapshot moved by a few pixels, the labels.
void BM_MapPanFrame(benchmark::State& state) {
  Frame frame(ratioOf(state), 2.2);
  frame.paint(false);
  int step = 0;
  for (auto _ : state) {
    const double sign = step++ % 2 ? -1 : 1;
    frame.camera.panBy(QPointF(7 * sign, 3 * sign));
    frame.paint(true);
  }
}
BENCHMARK(BM_MapPanFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A frame while pinching: the snapshot stretched by 5 %, and back.
void BM_MapZoomFrame(benchmark::State& state) {
  Frame frame(ratioOf(state), 2.2);
  frame.paint(false);
  const QPointF centre(kViewWidth / 2.0, kViewHeight / 2.0);
  int step = 0;
  for (auto _ : state) {
    frame.camera.zoomAt(centre, step++ % 2 ? 1 / 1.05 : 1.05);
    frame.paint(true);
  }
}
BENCHMARK(BM_MapZoomFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A frame's labels at the zoom the map opens with: 0 lists what would be drawn were there room for
// all, 1 places them so that none covers another, as the painter does.
void BM_MapLabels(benchmark::State& state) {
  Frame frame(2, 2.2);
  frame.paint(false);  // the texts laid out once, as after the map's first frame
  const auto painter = frame.painter();
  for (auto _ : state) {
    auto labels = state.range(0) ? painter.placedLabels() : painter.labelCandidates();
    benchmark::DoNotOptimize(labels.data());
  }
}
BENCHMARK(BM_MapLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The overlay over the player's capital at zoom (argument ÷ 10), its clock a thirtieth of a second
// further each frame.
struct OverlayFrame : Frame {
  explicit OverlayFrame(double zoom) : Frame(1, zoom), overlay(dravik::buildOverlay(*game.controller)) {
    const dravik::GameState& s = game.controller->state();
    const dravik::ProvinceDef& capital = s.atlasRef().provinces.at(static_cast<std::size_t>(
        s.atlasRef().countries.at(static_cast<std::size_t>(s.player)).capitalProvince));
    camera.setTo(QPointF(capital.mapX, capital.mapY), camera.fitScale() * zoom);
  }
  dravik::MapOverlay overlay;
  double t = 0;
  const std::vector<QRectF> noNames;
};

double zoomOf(const benchmark::State& state) {
  return static_cast<double>(state.range(0)) / 10;
}

void BM_MapOverlayFrame(benchmark::State& state) {
  OverlayFrame frame(zoomOf(state));
  for (auto _ : state) {
    QPainter p(&frame.image);
    frame.overlay(p, frame.camera, frame.t += 1.0 / 30, frame.noNames);
  }
}
BENCHMARK(BM_MapOverlayFrame)->Arg(10)->Arg(35)->Unit(benchmark::kMillisecond);

// What the view paints on a tick of the overlay clock: the kept base frame blitted, then the overlay.
void BM_MapAnimatedFrame(benchmark::State& state) {
  OverlayFrame frame(zoomOf(state));
  frame.paint(false);
  const QImage base = frame.image.copy();
  for (auto _ : state) {
    QPainter p(&frame.image);
    p.drawImage(QPointF(0, 0), base);
    frame.overlay(p, frame.camera, frame.t += 1.0 / 30, frame.noNames);
  }
}
BENCHMARK(BM_MapAnimatedFrame)->Arg(10)->Arg(35)->Unit(benchmark::kMillisecond);

// A frame's labels placed and its overlay drawn over the player's capital at the zoom of the strategic
// icons (2.2): 0 draws the overlay blind to the names, 1 hands it the names' boxes to keep clear of.
void BM_MapLabelsAndOverlay(benchmark::State& state) {
  OverlayFrame frame(2.2);
  frame.paint(false);  // the texts laid out once, as after the map's first frame
  const auto painter = frame.painter();
  for (auto _ : state) {
    const std::vector<dravik::MapLabel> labels = painter.placedLabels();
    const std::vector<QRectF> names = state.range(0) ? painter.nameBoxes(labels) : frame.noNames;
    QPainter p(&frame.image);
    frame.overlay(p, frame.camera, frame.t += 1.0 / 30, names);
  }
}
BENCHMARK(BM_MapLabelsAndOverlay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  dravik::registerAppFonts(QStringLiteral(DRAVIK_ASSETS_DIR "/fonts"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

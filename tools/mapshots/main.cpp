// mapshots <folder> [assets]: paints world2026 on the real atlas as the game
// map shows it at rest, every map mode at zoom 1 (the whole world) and zoom 3
// (Europe and the Middle East), and saves each frame as <mode>-z<zoom>.png; then
// the political map over Canada, Russia and the Gulf at zoom 3 (city names) and 4
// (province names too), as political-<place>-z<zoom>.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_fonts.h"
#include "game/game_controller.h"
#include "game/map_layers.h"
#include "game/services/profile_service.h"
#include "ui/map/map_camera.h"
#include "ui/map/world_map_view.h"

#include "shots/real_assets.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/events.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: mapshots <folder> [assets]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString assetsDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(DRAVIK_ASSETS_DIR);
  QDir().mkpath(out);
  dravik::registerAppFonts(assetsDir + QStringLiteral("/fonts"));

  const std::shared_ptr<dravik::GameAssets> assets = dravik::shots::loadModernAssets(assetsDir, "mapshots");
  if (!assets) return 1;
  QTemporaryDir dir;
  dravik::ProfileService profile(
      std::make_unique<QSettings>(dir.path() + QStringLiteral("/p.ini"), QSettings::IniFormat));
  dravik::ScenarioBuilder builder(assets->atlas, assets->catalog);
  dravik::GameController controller(assets, profile,
                                    builder.build(dravik::Difficulty::normal, "USA", "world2026", 7));

  const char* const names[] = {"political", "diplomacy", "alliances", "terrain",
                               "resources", "economy",   "unrest",    "military"};
  const QSize size(1600, 900);
  auto shoot = [&](QPointF centre, double zoom, const QString& file) {
    dravik::MapCamera camera(assets->atlas->width, assets->atlas->height);
    camera.setViewport(QSizeF(size));
    if (zoom != 1.0) camera.focus(centre, zoom);
    dravik::BaseLayerCache cache;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    dravik::MapPainter(controller.map().geometry(), camera, dravik::buildLayer(controller), cache, {}, 1)
        .paint(painter, QSizeF(size));
    painter.end();
    return dravik::shots::saveImage(image, out + QLatin1Char('/') + file, "mapshots");
  };
  for (int m = 0; m < 8; ++m) {
    controller.selection().setMode(static_cast<dravik::MapMode>(m));
    for (double zoom : {1.0, 3.0}) {
      if (!shoot(QPointF(1080, 290), zoom,
                 QStringLiteral("%1-z%2.png").arg(QLatin1String(names[m])).arg(zoom))) {
        return 1;
      }
    }
  }
  // Map points of (lon, lat): x = (lon + 180) / 360 * 2000, y = (90 - lat) / 180 * 1000.
  const struct {
    const char* name;
    QPointF centre;
  } places[] = {{"canada", QPointF(472, 155)}, {"russia", QPointF(1555, 133)}, {"gulf", QPointF(1283, 356)}};
  controller.selection().setMode(dravik::MapMode::political);
  for (const auto& place : places) {
    for (double zoom : {3.0, 4.0}) {
      if (!shoot(place.centre, zoom,
                 QStringLiteral("political-%1-z%2.png").arg(QLatin1String(place.name)).arg(zoom))) {
        return 1;
      }
    }
  }
  return 0;
}

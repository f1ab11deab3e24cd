// The base layer of world2026 on the real atlas, painted offscreen in every map
// mode: wherever a province's map point sits in a patch of one colour that the
// hit test agrees is that province, the colour is the layer's fill. And the
// overlay: an army of the player's marked at its province at both army zooms.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "game/controller_fixture.h"
#include "game/map_layers.h"
#include "game/services/asset_folder.h"
#include "support/overlay_marks.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"

#include "data/world_geometry.h"
#include "engine/core/scenario.h"
#include "model/game_state.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

QByteArray readGeo(const char* name) {
  QFile file(assetFolder() + QStringLiteral("/geo/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

GameAssetsPtr realAssets() {
  static const GameAssetsPtr assets = [] {
    auto a = std::make_shared<GameAssets>();
    const QByteArray atlas = readGeo("world.json");
    a->atlas = WorldAtlas::load(std::string_view(atlas.constData(), static_cast<std::size_t>(atlas.size())));
    const QByteArray bytes = readGeo("world.bin");
    a->geometry = std::make_shared<const WorldGeometry>(
        WorldGeometry::decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                              a->atlas->width, a->atlas->height));
    a->catalog = std::make_shared<const EventCatalog>();
    return std::shared_ptr<const GameAssets>(std::move(a));
  }();
  return assets;
}

class RealMapLayersTest : public ControllerTest {};

TEST_F(RealMapLayersTest, TheBaseStepPaintsEachModesFill) {
  const GameAssetsPtr assets = realAssets();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  GameController controller(assets, profile, builder.build(Difficulty::normal, "USA", "world2026", 7),
                            SaveService(dir.path() + QStringLiteral("/saves")));
  const QSize size(1600, 800);
  MapCamera camera(assets->atlas->width, assets->atlas->height);
  camera.setViewport(QSizeF(size));
  const MapGeometry& geometry = controller.map().geometry();
  const WorldAtlas& atlas = *assets->atlas;
  for (MapMode mode : {MapMode::political, MapMode::diplomacy, MapMode::alliances, MapMode::terrain,
                       MapMode::resources, MapMode::economy, MapMode::unrest, MapMode::military}) {
    SCOPED_TRACE(static_cast<int>(mode));
    controller.selection().setMode(mode);
    const MapLayerData layer = buildLayer(controller);
    BaseLayerCache cache;
    const MapPainter painter(geometry, camera, layer, cache);
    const int lod = MapPainter::levelFor(camera.zoom(), geometry.lodCount());
    const auto picture = painter.buildBase(lod, MapPainter::bucketFor(camera.zoom()), -1);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter p(&image);
      p.translate(camera.offset());
      p.scale(camera.scale(), camera.scale());
      picture->replay(p, camera.visibleWorld());
    }
    int checked = 0;
    for (const ProvinceDef& province : atlas.provinces) {
      const QColor fill = layer.fill(province.index);
      if (fill.alpha() != 255 || layer.hatch(province.index)) continue;  // blended or striped
      const QPointF at = camera.toScreen(QPointF(province.mapX, province.mapY));
      const int x = static_cast<int>(at.x());
      const int y = static_cast<int>(at.y());
      if (x < 2 || y < 2 || x + 2 >= size.width() || y + 2 >= size.height()) continue;
      const QRgb colour = image.pixel(x, y);
      bool uniform = true;
      for (int dy = -2; dy <= 2 && uniform; ++dy)
        for (int dx = -2; dx <= 2 && uniform; ++dx)
          uniform = image.pixel(x + dx, y + dy) == colour &&
                    geometry.hitTest(camera.toWorld(QPointF(x + dx + 0.5, y + dy + 0.5))) == province.index;
      if (!uniform) continue;
      ++checked;
      EXPECT_EQ(colour, fill.rgba()) << province.id;
    }
    // Most provinces are big enough at this size; an empty sample would prove nothing.
    EXPECT_GT(checked, 400);
  }
}

TEST_F(RealMapLayersTest, TheOverlayMarksThePlayersArmyAtItsProvince) {
  const GameAssetsPtr assets = realAssets();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  GameController controller(assets, profile, builder.build(Difficulty::normal, "FRA", "world2026", 7),
                            SaveService(dir.path() + QStringLiteral("/saves")));
  // One army of the player's alone, so no other marker covers it.
  GameState& s = controller.stateForTests();
  const auto own = std::find_if(s.armies.begin(), s.armies.end(), [&](const Army& a) {
    return a.owner == s.player && a.seaTarget < 0 && a.path.empty() && a.soldiers() > 0;
  });
  ASSERT_NE(own, s.armies.end());
  const Army army = *own;
  s.armies = {army};
  const ProvinceDef& home = s.atlasRef().provinces.at(static_cast<std::size_t>(army.province));
  const QSize size(1600, 900);
  MapCamera camera(assets->atlas->width, assets->atlas->height);
  camera.setViewport(QSizeF(size));
  const MapOverlay overlay = buildOverlay(controller);
  for (const double zoom : {1.0, 3.5}) {
    SCOPED_TRACE(zoom);
    camera.setTo(QPointF(home.mapX, home.mapY), camera.fitScale() * zoom);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter p(&image);
      overlay(p, camera, 0, {});
    }
    // Inside the pill centred 6 px left of and 10 px below the province's point, above its label.
    const QPointF inPill = camera.toScreen(QPointF(home.mapX, home.mapY)) + QPointF(-6 + 6, 10 - 7);
    EXPECT_EQ(image.pixelColor(inPill.toPoint()), QColor(0xF5, 0x9E, 0x0B)) << home.id;
  }
}

// Egypt's armies stand in neighbouring provinces of the Nile: at the zooms the map opens with, where a
// province's armies share one badge, each badge that would fall on another's moves a row below or above it.
TEST_F(RealMapLayersTest, TheArmyBadgesAtEgyptStandApart) {
  const GameAssetsPtr assets = realAssets();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  GameController controller(assets, profile, builder.build(Difficulty::normal, "EGY", "world2026", 7),
                            SaveService(dir.path() + QStringLiteral("/saves")));
  const GameState& s = controller.state();
  const ProvinceDef& capital = s.atlasRef().provinces.at(static_cast<std::size_t>(
      s.atlasRef().countries.at(static_cast<std::size_t>(s.player)).capitalProvince));
  const QSize size(1280, 800);
  MapCamera camera(assets->atlas->width, assets->atlas->height);
  camera.setViewport(QSizeF(size));
  const MapOverlay overlay = buildOverlay(controller);
  for (const double zoom : {1.0, 2.2, 2.5, 3.4}) {
    SCOPED_TRACE(zoom);
    camera.setTo(QPointF(capital.mapX, capital.mapY), camera.fitScale() * zoom);
    BadgeRecorder recorder(size);
    {
      QPainter p(&recorder);
      overlay(p, camera, 0, {});
    }
    ASSERT_GE(recorder.badges.size(), 2u);
    for (std::size_t i = 0; i < recorder.badges.size(); ++i)
      for (std::size_t j = i + 1; j < recorder.badges.size(); ++j)
        EXPECT_FALSE(recorder.badges[i].intersects(recorder.badges[j]))
            << recorder.badges[i].x() << ',' << recorder.badges[i].y() << " and " << recorder.badges[j].x()
            << ',' << recorder.badges[j].y();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test

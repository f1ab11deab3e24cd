// The labels of the real world, in both eras, on the selection map and on the
// game's map at the zooms they open with and the ones a player zooms to: no
// drawn name covers another, and on the game's map no icon or army badge of the
// overlay covers a name.
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/map_layers.h"
#include "support/map_label_overlaps.h"
#include "support/overlay_marks.h"
#include "support/real_world_panel_test.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

class MapLabelsRealWorldTest : public RealWorldPanelTest {
 protected:
  struct View {
    const char* where;  // a country of 2026 whose label point the camera centres on
    double zoom;
  };

  // The labels of one frame whose texts meet, one line per pair.
  std::vector<std::string> overlaps(const MapLayerData& layer, QPointF at, double zoom) {
    MapCamera camera(controller->map().geometry().atlas().width, controller->map().geometry().atlas().height);
    camera.setViewport(QSizeF(1280, 800));
    camera.setTo(at, camera.fitScale() * zoom);
    BaseLayerCache cache;
    return labelsMeeting(MapPainter(controller->map().geometry(), camera, layer, cache).placedLabels());
  }

  // The overlay's icons and badges of one frame of the game's map that stand on another, one line per pair.
  // What `check` finds at each crowded view over Europe and the Nile, in the 2026 world and then in 1200.
  std::vector<std::string> overCrowdedViews(
      const std::function<std::vector<std::string>(QPointF, double)>& check) {
    const std::vector<View> views = {{"DEU", 2.2}, {"DEU", 3.0}, {"DEU", 4.5}, {"EGY", 2.2},
                                     {"EGY", 3.0}, {"EGY", 3.6}, {"EGY", 4.5}, {"EGY", 6.0}};
    play("EGY");
    const std::vector<QPointF> points = labelPoints(views);
    EXPECT_EQ(points.size(), views.size());
    std::vector<std::string> found;
    auto walk = [&](const std::string& era) {
      for (std::size_t i = 0; i < std::min(views.size(), points.size()); ++i)
        for (const std::string& o : check(points[i], views[i].zoom))
          found.push_back(era + " " + views[i].where + " " + o);
    };
    walk("2026");
    play("AYY", kMedievalScenario.data());
    EXPECT_TRUE(isMedieval());
    walk("1200");
    return found;
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& o : lines) all += o + '\n';
    return all;
  }

  // One frame of the game's map at 1280x800: the names it placed and the overlay's icons and badges drawn
  // among them.
  struct Frame {
    std::vector<MapLabel> labels;
    std::vector<QRectF> marks;
  };
  Frame frameAt(QPointF at, double zoom) {
    const QSize size(1280, 800);
    MapCamera camera(controller->map().geometry().atlas().width, controller->map().geometry().atlas().height);
    camera.setViewport(QSizeF(size));
    camera.setTo(at, camera.fitScale() * zoom);
    BaseLayerCache cache;
    const MapPainter painter(controller->map().geometry(), camera, buildLayer(*controller), cache);
    Frame frame{.labels = painter.placedLabels()};
    BadgeRecorder recorder(size);
    {
      QPainter p(&recorder);
      buildOverlay (*controller)(p, camera, 0, painter.nameBoxes(frame.labels));
    }
    frame.marks = recorder.marks();
    return frame;
  }

  std::vector<std::string> marksMeetingAt(QPointF at, double zoom) {
    const std::vector<QRectF> marks = frameAt(at, zoom).marks;
    std::vector<std::string> out;
    auto where = [](const QRectF& r) {
      return std::to_string(static_cast<int>(r.width())) + "x" +
             std::to_string(static_cast<int>(r.height())) + " at " +
             std::to_string(static_cast<int>(r.left())) + "," + std::to_string(static_cast<int>(r.top()));
    };
    for (std::size_t i = 0; i < marks.size(); ++i)
      for (std::size_t j = i + 1; j < marks.size(); ++j)
        if (marks[i].intersects(marks[j]))
          out.push_back(std::to_string(zoom) + ": " + where(marks[i]) + " meets " + where(marks[j]));
    return out;
  }

  // The overlay's icons and badges of one frame of the game's map that stand on a drawn name, one line each.
  std::vector<std::string> marksOverNamesAt(QPointF at, double zoom) {
    const Frame frame = frameAt(at, zoom);
    std::vector<std::string> out;
    for (const std::string& o : marksOverNames(frame.marks, drawnNames(frame.labels)))
      out.push_back(std::to_string(zoom) + ": " + o);
    return out;
  }

  // The label points of the views' countries in the atlas of the game now played; one short when one
  // has no country there.
  std::vector<QPointF> labelPoints(const std::vector<View>& views) const {
    const WorldAtlas& atlas = controller->state().atlasRef();
    std::vector<QPointF> out;
    for (const View& v : views) {
      const std::optional<int> c = atlas.indexOf(v.where);
      EXPECT_TRUE(c) << v.where;
      if (!c) continue;
      out.emplace_back(atlas.countries[static_cast<std::size_t>(*c)].labelX,
                       atlas.countries[static_cast<std::size_t>(*c)].labelY);
    }
    return out;
  }

  // Every overlap of both maps over each view, in the era of the game now played.
  std::vector<std::string> overlapsOver(const std::vector<View>& views, const std::vector<QPointF>& points) {
    const MapLayerData selection;  // the selection map labels every country and no strait
    const MapLayerData game = buildLayer(*controller);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < views.size(); ++i)
      for (const auto& [map, layer] : {std::pair{"selection", &selection}, std::pair{"game", &game}})
        for (const std::string& o : overlaps(*layer, points[i], views[i].zoom))
          out.push_back(std::string(map) + " " + views[i].where + " " + std::to_string(views[i].zoom) + ": " +
                        o);
    return out;
  }
};

TEST_F(MapLabelsRealWorldTest, NoDrawnNameCoversAnotherInEitherEra) {
  const std::vector<View> views = {{"DEU", 1.0}, {"DEU", 2.2}, {"DEU", 2.4}, {"SWE", 2.4}, {"DEU", 4.0},
                                   {"SSD", 2.4}, {"ARG", 2.4}, {"EGY", 2.2}, {"EGY", 4.5}, {"IND", 2.2}};
  play("EGY");
  const std::vector<QPointF> points = labelPoints(views);
  ASSERT_EQ(points.size(), views.size());
  std::vector<std::string> found = overlapsOver(views, points);
  play("AYY", kMedievalScenario.data());
  ASSERT_TRUE(isMedieval());
  for (std::string& o : overlapsOver(views, points)) found.push_back("1200 " + o);
  std::string all;
  for (const std::string& o : found) all += o + '\n';
  EXPECT_TRUE(found.empty()) << found.size() << " overlaps:\n" << all;
}

// Over Europe and over the Nile, where the ports, plants and air bases of many countries and the player's
// own armies crowd among the names; the selection map draws no overlay.
TEST_F(MapLabelsRealWorldTest, NoIconOrBadgeCoversADrawnNameInEitherEra) {
  const std::vector<std::string> found =
      overCrowdedViews([this](QPointF at, double zoom) { return marksOverNamesAt(at, zoom); });
  EXPECT_TRUE(found.empty()) << found.size() << " marks over names:\n" << joined(found);
}

// The same views: ports, plants, air bases, the player's bases and straits and the armies' badges each stand
// clear of the others. Two bases of a province shared one place, and a closed strait's mark stood on the
// badges beside it.
TEST_F(MapLabelsRealWorldTest, NoIconOrBadgeCoversAnotherInEitherEra) {
  const std::vector<std::string> found =
      overCrowdedViews([this](QPointF at, double zoom) { return marksMeetingAt(at, zoom); });
  EXPECT_TRUE(found.empty()) << found.size() << " marks meet:\n" << joined(found);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test

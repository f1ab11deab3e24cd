// The map's province paths, rectangles, hit grid and water paths: on a small
// hand-made world of two levels, and on the real assets against their own
// rendering.
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "game/services/asset_folder.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"

namespace dravik {
// Builds MapGeometry from an atlas, whose provinces refer to arcs by number, and from the geometry
// that holds those arcs level by level. The first tests use a fixture small enough to give each
// expected point, cell and hit by hand. The tests on the real assets paint the finest outlines
// with the province index as colour and ask hitTest about the same pixels through the same camera.
// Outlines, rectangles and hits must therefore agree on one rule: the lowest index wins where
// provinces overlap.
inline namespace DRAVIK_UNITY_ID {

// A closed loop around a rectangle, as one arc.
Polyline box(float left, float top, float right, float bottom) {
  // A flat list of x, y pairs. The first corner is repeated at the end, so the arc closes a ring
  // by itself.
  return {left, top, right, top, right, bottom, left, bottom, left, top};
}

// Rings are listed per level, coarse first, and a ring is a list of arc references. A reference n
// of 0 or more walks arc n forwards, a negative one walks arc -n - 1 backwards: -1 is arc 0 and -3
// is arc 2. The shift by one is what lets arc 0 be reversed.
ProvinceDef province(int index, ProvinceRings coarse, ProvinceRings fine) {
  ProvinceDef p;
  p.index = index;
  p.id = "p" + std::to_string(index);
  p.rings = {std::move(coarse), std::move(fine)};
  return p;
}

// A 256 × 128 world (5 × 3 cells). Fine level:
//   0: arc 0 forwards, a box reaching left of x = 0;   1: arc 0 backwards (same outline, never wins)
//   2: the box 64..128 × 0..64 from arc 1 and arc 2 backwards
//   3: box 120..192 × 0..64, overlapping 2 on the right;  4: box 64..128 × 56..128, overlapping 2 below
//   5: box 200..300 × 72..160, reaching past W and H;  6: only a coarse outline
// Arc 4 is a single point.
std::shared_ptr<const WorldAtlas> boxAtlas() {
  auto atlas = std::make_shared<WorldAtlas>();
  atlas->width = 256;
  atlas->height = 128;
  atlas->provinces = {province(0, {}, {{0}}), province(1, {}, {{-1}}), province(2, {}, {{1, -3}}),
                      province(3, {}, {{3}}), province(4, {}, {{5}}),  province(5, {}, {{6}}),
                      province(6, {{0}}, {})};
  return atlas;
}

std::shared_ptr<const WorldGeometry> mapFixtureGeometry() {
  // The outer list of arcs is the level and the position within it is the arc's number, so adding
  // an arc in the middle would shift the references in boxAtlas.
  auto geometry = std::make_shared<WorldGeometry>();
  geometry->arcs = {
      {box(0, 80, 40, 120)},
      {box(-32, 8, 48, 56),
       {64, 0, 128, 0, 128, 64},
       {64, 0, 64, 64, 128, 64},
       box(120, 0, 192, 64),
       {10, 10},
       box(64, 56, 128, 128),
       box(200, 72, 300, 160)},
  };
  // Three corners without a repeat of the first: closing the lake is left to MapGeometry.
  geometry->lakes = {{150, 90, 170, 90, 160, 110}};
  geometry->rivers = {{10, 60, 30, 62, 50, 70}};
  return geometry;
}

std::vector<QPointF> pointsOf(const QPainterPath& path) {
  std::vector<QPointF> points;
  for (int i = 0; i < path.elementCount(); ++i) points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
  return points;
}

TEST(MapGeometryTest, HitTestAtTheEdgesOfTheWorldAndOfRectangles) {
  const MapGeometry geometry(boxAtlas(), mapFixtureGeometry());
  // Cells are 64 units wide. 256 / 64 gives 4 columns, and one more holds points at exactly x =
  // 256; likewise 128 / 64 + 1 = 3 rows.
  ASSERT_EQ(geometry.gridColumns(), 5);
  ASSERT_EQ(geometry.gridRows(), 3);
  // Has to be caught before a cell is looked up, as converting NaN to an integer is undefined.
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    QPointF point;
    int province;
  };
  // An outline's right and bottom edges do not belong to it: at x = 128 province 2, 64..128, is
  // left and 3, 120..192, answers. The world's own far edges do belong to the world, so (256, 128)
  // still hits 5, while 256.001 is outside even though the outline of 5 goes on to 300.
  const Case cases[] = {
      {"inside a box left of x = 0, but outside the world", {-0.001, 30}, -1},
      {"just inside the world", {0.001, 30}, 0},
      {"above the world", {10, -0.001}, -1},
      {"the sea between outlines", {56, 30}, -1},
      {"one box from two arcs", {100, 30}, 2},
      {"overlap on the right: the lower index", {124, 30}, 2},
      {"on the right edge of 2's rectangle", {128, 30}, 3},
      {"overlap below: the lower index", {100, 60}, 2},
      {"on the bottom edge of 2's rectangle", {100, 64}, 4},
      {"x = W, in the last column", {256, 100}, 5},
      {"y = H, in the last row", {230, 128}, 5},
      {"the far corner", {256, 128}, 5},
      {"past W inside an outline", {256.001, 100}, -1},
      {"past H inside an outline", {230, 128.001}, -1},
      {"inside only the coarse outline of 6", {20, 100}, -1},
      {"NaN", {nan, 30}, -1},
      {"NaN in y", {100, nan}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(geometry.hitTest(c.point), c.province);
  }
}

TEST(MapGeometryTest, RectanglesAndGridCells) {
  const MapGeometry geometry(boxAtlas(), mapFixtureGeometry());
  ASSERT_EQ(geometry.bounds().size(), 7u);
  EXPECT_EQ(geometry.bounds()[0], QRectF(QPointF(-32, 8), QPointF(48, 56)));
  EXPECT_EQ(geometry.bounds()[2], QRectF(QPointF(64, 0), QPointF(128, 64)));
  EXPECT_EQ(geometry.bounds()[5], QRectF(QPointF(200, 72), QPointF(300, 160)));
  // Rectangles come from the finest level, so a province with only a coarse outline has none and
  // cannot be hit.
  EXPECT_TRUE(geometry.bounds()[6].isNull());

  // Turns the grid round, from the provinces of each cell to the cells of each province.
  std::vector<std::vector<int>> cellsOf(7);
  for (int r = 0; r < geometry.gridRows(); ++r) {
    for (int c = 0; c < geometry.gridColumns(); ++c) {
      const std::vector<int>& cell = geometry.cell(c, r);
      // Ascending order means that the first match in a cell is also the lowest index.
      EXPECT_TRUE(std::is_sorted(cell.begin(), cell.end()));
      for (int i : cell) cellsOf[static_cast<std::size_t>(i)].push_back(r * 10 + c);
    }
  }
  // Cells as row × 10 + column; rectangles beyond the world are clamped to its cells.
  EXPECT_EQ(cellsOf[0], (std::vector<int>{0}));
  // 64 / 64 = 1 and 128 / 64 = 2 give columns 1 and 2, and 0..64 gives rows 0 and 1. The far edge
  // counts for the cells although it does not for a hit.
  EXPECT_EQ(cellsOf[2], (std::vector<int>{1, 2, 11, 12}));
  EXPECT_EQ(cellsOf[3], (std::vector<int>{1, 2, 3, 11, 12, 13}));
  // Column 200 / 64 = 3 up to 300 / 64 = 4, and row 72 / 64 = 1 up to 160 / 64 = 2, fractions
  // dropped.
  EXPECT_EQ(cellsOf[5], (std::vector<int>{13, 14, 23, 24}));
  EXPECT_TRUE(cellsOf[6].empty());
}

TEST(MapGeometryTest, PathsWalkArcsInTheDirectionOfTheirReference) {
  const MapGeometry geometry(boxAtlas(), mapFixtureGeometry());
  ASSERT_EQ(geometry.lodCount(), 2);
  EXPECT_EQ(geometry.arcCount(0), 1);
  EXPECT_EQ(geometry.arcCount(1), 7);
  // A level that does not exist has no arcs and is not an error.
  EXPECT_EQ(geometry.arcCount(2), 0);
  EXPECT_EQ(geometry.arcCount(-1), 0);

  const std::vector<QPainterPath>& fine = geometry.pathsFor(1);
  ASSERT_EQ(fine.size(), 7u);
  // Rings may run either way, as 0 and 1 show, so a hole must not depend on the direction of its
  // ring.
  for (const QPainterPath& path : fine) EXPECT_EQ(path.fillRule(), Qt::OddEvenFill);
  const std::vector<QPointF> forwards = {{-32, 8}, {48, 8}, {48, 56}, {-32, 56}, {-32, 8}};
  const std::vector<QPointF> backwards = {{-32, 8}, {-32, 56}, {48, 56}, {48, 8}, {-32, 8}};
  EXPECT_EQ(pointsOf(fine[0]), forwards);
  EXPECT_EQ(pointsOf(fine[1]), backwards);
  EXPECT_TRUE(fine[0].elementAt(0).isMoveTo());
  EXPECT_TRUE(fine[0].elementAt(1).isLineTo());
  // Two arcs in one ring, the second backwards (the path keeps their shared corner once).
  const std::vector<QPointF> twoArcs = {{64, 0}, {128, 0}, {128, 64}, {64, 64}, {64, 0}};
  EXPECT_EQ(pointsOf(fine[2]), twoArcs);
  EXPECT_TRUE(fine[6].isEmpty());

  const std::vector<QPainterPath>& coarse = geometry.pathsFor(0);
  ASSERT_EQ(coarse.size(), 7u);
  EXPECT_TRUE(coarse[0].isEmpty());
  EXPECT_EQ(coarse[6].boundingRect(), QRectF(QPointF(0, 80), QPointF(40, 120)));
  // The same object again: the paths are kept and not rebuilt per call.
  EXPECT_EQ(&geometry.pathsFor(0), &coarse);
}

TEST(MapGeometryTest, AddArcAppendsAnOpenSubPath) {
  const MapGeometry geometry(boxAtlas(), mapFixtureGeometry());
  QPainterPath path;
  // A single point draws nothing, so not even a move is added.
  geometry.addArc(path, 1, 4);  // one point
  EXPECT_EQ(path.elementCount(), 0);
  // An unknown arc or level leaves the path as it was.
  geometry.addArc(path, 1, 99);
  geometry.addArc(path, 5, 0);
  EXPECT_EQ(path.elementCount(), 0);
  geometry.addArc(path, 1, 1);
  geometry.addArc(path, 1, 2);
  const std::vector<QPointF> both = {{64, 0}, {128, 0}, {128, 64}, {64, 0}, {64, 64}, {128, 64}};
  // Arc 1 ends at (128, 64) and arc 2 starts at (64, 0). Each begins with its own move, so no line
  // joins them.
  EXPECT_EQ(pointsOf(path), both);
  EXPECT_TRUE(path.elementAt(3).isMoveTo());
}

TEST(MapGeometryTest, LakesAreClosedAndRiversOpen) {
  const MapGeometry geometry(boxAtlas(), mapFixtureGeometry());
  ASSERT_EQ(geometry.lakePaths().size(), 1u);
  ASSERT_EQ(geometry.riverPaths().size(), 1u);
  // The fourth point is the closing line back to the start; the river below keeps its three.
  const std::vector<QPointF> lake = {{150, 90}, {170, 90}, {160, 110}, {150, 90}};
  const std::vector<QPointF> river = {{10, 60}, {30, 62}, {50, 70}};
  EXPECT_EQ(pointsOf(geometry.lakePaths()[0]), lake);
  EXPECT_EQ(pointsOf(geometry.riverPaths()[0]), river);
}

TEST(MapGeometryTest, AssetsWithOneLevelOrNone) {
  auto oneLevel = std::make_shared<WorldGeometry>(*mapFixtureGeometry());
  oneLevel->arcs.erase(oneLevel->arcs.begin());  // the fine arcs become level 0
  auto atlas = std::make_shared<WorldAtlas>(*boxAtlas());
  // The rings must lose their coarse level together with the arcs, or level 0 references would be
  // looked up among the wrong arcs.
  for (ProvinceDef& p : atlas->provinces) p.rings.erase(p.rings.begin());
  const MapGeometry single(atlas, oneLevel);
  EXPECT_EQ(single.lodCount(), 1);
  EXPECT_EQ(&single.pathsFor(0), &single.pathsFor(single.lodCount() - 1));
  EXPECT_EQ(single.pathsFor(0)[2].boundingRect(), QRectF(QPointF(64, 0), QPointF(128, 64)));
  EXPECT_EQ(single.hitTest({100, 30}), 2);

  // The atlas still names arcs on two levels, but there are none to find.
  auto noLevel = std::make_shared<WorldGeometry>();
  const MapGeometry none(boxAtlas(), noLevel);
  EXPECT_EQ(none.lodCount(), 0);
  // Any level still gives one path per province, so callers can index by province without checking
  // the level first.
  for (int lod : {-1, 0, 1}) {
    ASSERT_EQ(none.pathsFor(lod).size(), 7u);
    for (const QPainterPath& path : none.pathsFor(lod)) EXPECT_TRUE(path.isEmpty());
  }
  EXPECT_EQ(none.hitTest({100, 30}), -1);
  EXPECT_EQ(none.hitTest({20, 100}), -1);
}

TEST(MapGeometryTest, OfKeepsOneGeometryForTheLastAtlasObject) {
  const auto geometry = mapFixtureGeometry();
  const auto first = boxAtlas();
  const auto second = boxAtlas();  // equal, but another object
  // The lookup goes by the address of the atlas, not by its contents.
  const auto a = MapGeometry::of(first, geometry);
  EXPECT_EQ(&a->atlas(), first.get());
  EXPECT_EQ(MapGeometry::of(first, geometry), a);
  EXPECT_EQ(MapGeometry::of(first, std::make_shared<WorldGeometry>()), a);  // the geometry is not compared
  const auto b = MapGeometry::of(second, geometry);
  EXPECT_NE(b, a);
  EXPECT_EQ(&b->atlas(), second.get());
  // Only one geometry is kept. Asking for second replaced the one for first, so this builds a new
  // one.
  const auto c = MapGeometry::of(first, geometry);
  // Holding a keeps its address in use, so a new geometry cannot land there and look like the old
  // one.
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(MapGeometry::of(first, geometry), c);
}

// ASSERT_TRUE needs a function returning void, so a file that does not open is recorded as a
// failure and an empty array goes back.
QByteArray readAsset(const QString& name) {
  QFile file(assetFolder() + QStringLiteral("/geo/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

// Loads the assets once for the whole suite. The tests share them through pointers to const, so
// none can change what the next one sees.
class RealMapGeometryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QByteArray text = readAsset(QStringLiteral("world.json"));
    // The view only borrows the bytes of text, which therefore has to outlive the call.
    atlas_ = WorldAtlas::load(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    const QByteArray bytes = readAsset(QStringLiteral("world.bin"));
    // Needs the atlas first, since decoding takes the world's width and height from it.
    geometry_ = std::make_shared<const WorldGeometry>(
        WorldGeometry::decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                              atlas_->width, atlas_->height));
    map_ = std::make_shared<const MapGeometry>(atlas_, geometry_);
  }
  static void TearDownTestSuite() {
    map_.reset();
    geometry_.reset();
    atlas_.reset();
  }

  static std::shared_ptr<const WorldAtlas> atlas_;
  static std::shared_ptr<const WorldGeometry> geometry_;
  static std::shared_ptr<const MapGeometry> map_;
};

std::shared_ptr<const WorldAtlas> RealMapGeometryTest::atlas_;
std::shared_ptr<const WorldGeometry> RealMapGeometryTest::geometry_;
std::shared_ptr<const MapGeometry> RealMapGeometryTest::map_;

TEST_F(RealMapGeometryTest, EveryProvinceHasAFineOutline) {
  // Asserted before the rest, as the counts, the grid and the focus point below are meant for a
  // world of this size. The counts are tied to the asset files and change with them.
  ASSERT_EQ(atlas_->width, 2000);
  ASSERT_EQ(atlas_->height, 1000);
  EXPECT_EQ(atlas_->countries.size(), 201u);
  ASSERT_EQ(atlas_->provinces.size(), 2861u);
  ASSERT_EQ(map_->lodCount(), 2);
  EXPECT_EQ(map_->arcCount(0), 10010);
  EXPECT_EQ(map_->arcCount(1), 12289);
  EXPECT_EQ(map_->lakePaths().size(), 320u);
  EXPECT_EQ(map_->riverPaths().size(), 886u);
  // 2000 / 64 = 31.25 rounds up to 32, plus one; 1000 / 64 = 15.6 rounds up to 16, plus one.
  EXPECT_EQ(map_->gridColumns(), 33);
  EXPECT_EQ(map_->gridRows(), 17);
  const std::vector<QPainterPath>& fine = map_->pathsFor(1);
  ASSERT_EQ(fine.size(), 2861u);
  for (std::size_t i = 0; i < fine.size(); ++i) {
    EXPECT_FALSE(fine[i].isEmpty()) << atlas_->provinces[i].id;
    EXPECT_FALSE(map_->bounds()[i].isEmpty()) << atlas_->provinces[i].id;
  }
  EXPECT_EQ(map_->pathsFor(0).size(), 2861u);
}

// Paints every fine outline in its own colour, the lowest index last so that it
// wins where outlines overlap, as the hit test does.
QImage paintProvinces(const MapGeometry& map, const MapCamera& camera, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // Black stands for the sea: province i gets the colour i + 1, so 0 is never a province.
  image.fill(QColor(0, 0, 0));
  QPainter painter(&image);
  // Blended edge pixels would read as the number of some other province.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  // Translating before scaling gives world × scale + offset, as the camera does. The other way
  // round the offset would be scaled too.
  painter.translate(camera.offset());
  painter.scale(camera.scale(), camera.scale());
  const std::vector<QPainterPath>& paths = map.pathsFor(map.lodCount() - 1);
  // Compares before it decrements, so the unsigned index runs from the last down to 0 and stops
  // without wrapping.
  for (std::size_t i = paths.size(); i-- > 0;)
    painter.fillPath(paths[i], QColor::fromRgb(qRgb(0, 0, 0) | (i + 1)));
  return image;
}

// Whether an outline passes within 1/32 pixel of a screen point. The painter rounds outlines to
// 1/64 pixel, so there a thin sliver of a province may be painted or left out either way.
bool onOutline(const MapGeometry& map, const MapCamera& camera, QPointF screen) {
  constexpr double d = 1.0 / 32;
  const int at = map.hitTest(camera.toWorld(screen));
  // A different answer a short step to either side, above or below means that an outline runs
  // between the two points.
  for (QPointF step : {QPointF(d, 0), QPointF(-d, 0), QPointF(0, d), QPointF(0, -d)}) {
    if (map.hitTest(camera.toWorld(screen + step)) != at) return true;
  }
  return false;
}

// The province of every pixel whose neighbours all share its colour, against hitTest at its centre.
TEST_F(RealMapGeometryTest, HitTestNamesThePaintedProvince) {
  struct View {
    const char* what;
    QSize size;
    // Without a focus the camera keeps its fit, which shows the whole world at 1000 × 500.
    std::optional<QPointF> focus;
    double zoom;
  };
  const View views[] = {
      {"the whole world", {1000, 500}, std::nullopt, 1},
      {"Europe, zoomed in", {400, 300}, QPointF(1060, 230), 8},
  };
  for (const View& view : views) {
    SCOPED_TRACE(view.what);
    MapCamera camera(atlas_->width, atlas_->height);
    camera.setViewport(QSizeF(view.size));
    if (view.focus) camera.focus(*view.focus, view.zoom);
    const QImage image = paintProvinces(*map_, camera, view.size);
    int checked = 0;
    int wrong = 0;
    // One place more than provinces: 0 is the sea and i + 1 is province i, the same shift as in
    // the colours.
    std::vector<bool> seen(atlas_->provinces.size() + 1);
    // Leaves out the outermost pixels, which lack some of the eight neighbours read below.
    for (int y = 1; y + 1 < image.height(); ++y) {
      for (int x = 1; x + 1 < image.width(); ++x) {
        const QRgb colour = image.pixel(x, y);
        bool uniform = true;
        for (int dy = -1; dy <= 1 && uniform; ++dy) {
          for (int dx = -1; dx <= 1 && uniform; ++dx) uniform = image.pixel(x + dx, y + dy) == colour;
        }
        if (!uniform) continue;
        // The mask drops the alpha byte and the subtraction undoes the shift, so black becomes -1,
        // hitTest's answer for no province.
        const int expected = static_cast<int>(colour & 0xFFFFFF) - 1;
        // Pixel x covers x to x + 1, and without antialiasing its centre decides whether it is
        // filled.
        const QPointF centre(x + 0.5, y + 0.5);
        const int hit = map_->hitTest(camera.toWorld(centre));
        ++checked;
        seen[static_cast<std::size_t>(expected + 1)] = true;
        // The outline check costs up to five more hit tests, so it runs only on a mismatch. The
        // order also keeps excused pixels out of wrong, and only the first five are reported while
        // the count goes on.
        if (hit != expected && !onOutline(*map_, camera, centre) && ++wrong <= 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " painted " << expected << ", hit " << hit;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    // Guards against passing with hardly anything compared: over half the pixels must have been
    // uniform, and below, the sea and more than 49 provinces must have come up.
    EXPECT_GT(checked, image.width() * image.height() / 2);
    EXPECT_TRUE(seen[0]) << "the sea";
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 50);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

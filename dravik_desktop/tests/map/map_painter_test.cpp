// The map painter on the fixture world: level and bucket by zoom, what the base
// layer records, when it records again, snapshots at rest and while moving, and
// which labels a frame draws.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "support/fixture_world.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/map_painter.h"

namespace dravik {
// Paints the fixture world off screen through MapPainter and checks the pixels, the recorded draw
// items and the state left in BaseLayerCache. Most tests go through frame(), which builds a new
// painter for each call around the fixture's one camera and one cache, so what a frame leaves in
// the cache decides what the next one reuses. The order of frames inside a test therefore matters.
// Where a test needs an independent result, it moves the cache aside or fills a local one and
// compares images pixel by pixel.
inline namespace DRAVIK_UNITY_ID {

// The province number goes into the blue channel alone, so red and green are the same for all
// provinces. Checks that only need "some province here" mask blue away and compare with fillOf(0).
QRgb fillOf(int province) {
  return qRgb(10, 20, 30 + province);
}

// Each province filled in its own colour, held by its atlas country.
MapLayerData plainLayer(const WorldAtlas& atlas, std::optional<int> selected = std::nullopt) {
  MapLayerData layer;
  layer.version = 1;
  layer.fill = [](int p) { return QColor::fromRgba(fillOf(p)); };
  // The lambda holds the atlas by reference, so the atlas must outlive every copy of the layer. A
  // province whose country code is not found gets -1.
  layer.controller = [&atlas](int p) { return atlas.indexOf(atlas.provinces.at(p).country).value_or(-1); };
  layer.selectedCountry = selected;
  layer.labelFilter = [](int) { return false; };  // no label shadows over the sampled pixels
  return layer;
}

// Draw items carry no name for what they show, so the tests tell kinds of line apart by the exact
// colour, alpha included.
int countStrokes(const MapPicture& picture, QRgb colour) {
  return static_cast<int>(std::count_if(
      picture.items.begin(), picture.items.end(),
      [colour](const MapDrawItem& i) { return i.kind == MapDrawItem::Kind::stroke && i.colour == colour; }));
}

// The pixels where two images of one size differ by more than a shade (a rounding of the blend at
// the edge of a part painted on its own), or all of them when the sizes differ.
int pixelsApart(const QImage& a, const QImage& b) {
  // At least 1 is returned even if one image is empty, so a size mismatch can't pass for equality.
  // Two null images do have equal sizes and give 0, which is why callers first assert that an
  // image exists.
  if (a.size() != b.size()) return std::max(1, a.width() * a.height());
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      // The whole condition adds 0 or 1, so a pixel counts once however many channels differ. A
      // difference of 1 passes and 2 counts.
      n += std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
           std::abs(qBlue(p) - qBlue(q)) > 1 || std::abs(qAlpha(p) - qAlpha(q)) > 1;
    }
  return n;
}

class MapPainterTest : public testing::Test {
 protected:
  MapPainterTest()
      : atlas(sharedFixtureAtlas()),
        geometry(atlas, std::make_shared<const WorldGeometry>(fixtureGeometry())),
        camera(atlas->width, atlas->height) {
    // The view's centre is (200, 100), the point at which many tests sample a pixel.
    camera.setViewport(QSizeF(400, 200));
  }

  // One frame into an image of the camera's viewport (or `size`), as the view paints it.
  QImage frame(const MapLayerData& layer, bool moving = false, double ratio = 1,
               std::optional<QSizeF> size = {}) {
    const QSizeF s = size.value_or(camera.viewport());
    // A painter can't begin on an image without pixels, so a side of 0 becomes 1 here, while
    // paint() below still gets the true size.
    QImage image(std::max(1, int(s.width())), std::max(1, int(s.height())),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; the fill makes unpainted pixels the same in every run,
    // which image comparisons rely on.
    image.fill(Qt::black);
    QPainter painter(&image);
    MapPainter map(
        geometry, camera, layer, cache, [moving] { return moving; }, ratio);
    // With no callback set, deferBackdrop() isn't called and a resting frame draws the backdrop
    // itself.
    if (later) map.deferBackdrop(later);
    map.paint(painter, s);
    return image;
  }

  // Zoom is a multiple of the camera's fit scale, so zoomTo(2.5, …) gives level 1 and bucket 1 by
  // the thresholds tested below.
  void zoomTo(double zoom, QPointF at) { camera.setTo(at, camera.fitScale() * zoom); }

  // Declared first because geometry and camera are initialised from it, and members are built in
  // declaration order.
  std::shared_ptr<const WorldAtlas> atlas;
  MapGeometry geometry;
  MapCamera camera;
  // Outlives the painters that frame() makes. Assigning an empty cache to it is how a test starts
  // again from nothing.
  BaseLayerCache cache;
  std::function<void()> later;  // set: resting frames leave the backdrop to it
};

TEST_F(MapPainterTest, LevelAndBucketFollowTheZoom) {
  struct Case {
    double zoom;
    int level;
    int bucket;
  };
  // The level changes at 2.2 and the bucket at powers of two: 1.99 is still in bucket 0, 2.0 is in
  // bucket 1 and 4 in bucket 2. Below 1 buckets go negative and stop at -4: log2(0.12) is about
  // -3.06, which floors to -4, and 0.01 would give -7 but is held at -4.
  const Case cases[] = {{2.19, 0, 1}, {2.2, 1, 1}, {1.99, 0, 0},  {2.0, 0, 1},
                        {1, 0, 0},    {4, 1, 2},   {0.12, 0, -4}, {0.01, 0, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    EXPECT_EQ(MapPainter::levelFor(c.zoom, 2), c.level);
    EXPECT_EQ(MapPainter::bucketFor(c.zoom), c.bucket);
  }
}

TEST_F(MapPainterTest, RiversAndInnerBordersFromBucketOne) {
  const MapPainter painter(geometry, camera, plainLayer(*atlas), cache);
  // The arguments are level, bucket and selected country, with -1 for no selection. Both pictures
  // use level 0, so any difference between them comes from the bucket.
  const auto zoomedOut = painter.buildBase(0, 0, -1);
  const auto closer = painter.buildBase(0, 1, -1);
  // Without rivers in the fixture the count for the closer picture would pass as 0 == 0.
  ASSERT_FALSE(geometry.riverPaths().empty());
  EXPECT_EQ(countStrokes(*zoomedOut, 0x664FA3D1), 0);
  EXPECT_EQ(countStrokes(*zoomedOut, 0x40FFFFFF), 0);
  EXPECT_EQ(countStrokes(*closer, 0x664FA3D1), static_cast<int>(geometry.riverPaths().size()));
  EXPECT_GT(countStrokes(*closer, 0x40FFFFFF), 0);
  // Borders between countries are stroked arc by arc, dark under light, at every bucket.
  for (const auto& picture : {zoomedOut, closer}) {
    const int dark = countStrokes(*picture, 0xCC0B1220);
    EXPECT_GT(dark, 0);
    EXPECT_EQ(countStrokes(*picture, 0x55E2E8F0), dark);
    EXPECT_GT(countStrokes(*picture, 0x8869B7DB), 0);  // coasts
  }
  // Line widths keep their screen size: one bucket up, half the world units.
  auto widthOf = [](const MapPicture& p, QRgb colour) {
    // Takes the first item of that colour. A missing colour gives 0, which fails the comparison
    // with a positive width below.
    for (const MapDrawItem& i : p.items)
      if (i.colour == colour) return double(i.width);
    return 0.0;
  };
  // The width is set for the geometric middle of the bucket: bucket 0 runs from zoom 1 to 2, so
  // 2.6 px is divided by the scale at zoom √2. Bucket 1 has its middle at 2√2, hence half the
  // width.
  EXPECT_NEAR(widthOf(*zoomedOut, 0xCC0B1220), 2.6 / (camera.fitScale() * std::sqrt(2.0)), 1e-4);
  EXPECT_NEAR(widthOf(*closer, 0xCC0B1220) * 2, widthOf(*zoomedOut, 0xCC0B1220), 1e-4);
}

TEST_F(MapPainterTest, AnotherCountryRecordsAgainTheSameCountryDoesNot) {
  frame(plainLayer(*atlas, 1));
  // Holding the pointer keeps the first picture alive, so its address can't be reused by a later
  // one and pointer equality really means "not recorded again".
  const auto first = cache.picture;
  const int veiled = static_cast<int>(std::count_if(
      first->items.begin(), first->items.end(), [](const MapDrawItem& i) { return i.colour == 0x22FFFFFF; }));
  // The selection is recorded as one veil item for each province of the selected country, which
  // ties the picture to that country.
  EXPECT_EQ(veiled, static_cast<int>(atlas->countries[1].provinces.size()));
  MapLayerData sameCountry = plainLayer(*atlas, 1);
  // Only the province within the country changes, and that is not part of what the picture
  // records.
  sameCountry.selectedProvince = atlas->countries[1].provinces.back();
  frame(sameCountry);
  EXPECT_EQ(cache.picture, first);
  frame(plainLayer(*atlas, 2));
  EXPECT_NE(cache.picture, first);
  EXPECT_EQ(cache.selectedCountry, 2);
  frame(plainLayer(*atlas));
  // No selection is stored as -1, not as an empty optional.
  EXPECT_EQ(cache.selectedCountry, -1);
}

TEST_F(MapPainterTest, ANewSelectionAloneMendsTheImagesItHasWhereTheTwoCountriesLie) {
  // The middle of the fixture's land, so that the selected countries have something to mend inside
  // the view.
  zoomTo(2, QPointF(2200, 555));
  struct Step {
    const char* name;
    std::optional<int> selected;
    int version;
    bool kept;  // the same images, mended; else taken anew
  };
  // The steps are a chain: each starts from the images the step before left. The last changes the
  // selection and the version together, and the version decides, so both images are taken anew.
  const Step steps[] = {
      {"a first selection", 1, 1, true},      {"another country", 2, 1, true},
      {"the same country again", 2, 1, true}, {"nothing selected", std::nullopt, 1, true},
      {"a new version", 3, 2, false},
  };
  frame(plainLayer(*atlas));
  ASSERT_FALSE(cache.snapshot.isNull());
  ASSERT_FALSE(cache.backdrop.isNull());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Painting on a QImage changes the low half of its cache key but not the high half, so the
    // shift tells an image mended in place from a replaced one.
    const qint64 snapshot =
        cache.snapshot.cacheKey() >> 32;  // the image's serial, kept while it is painted on
    const qint64 backdrop = cache.backdrop.cacheKey() >> 32;
    MapLayerData layer = plainLayer(*atlas, step.selected);
    layer.version = step.version;
    const QImage shown = frame(layer);
    EXPECT_EQ(cache.snapshot.cacheKey() >> 32 == snapshot, step.kept);
    EXPECT_EQ(cache.backdrop.cacheKey() >> 32 == backdrop, step.kept);
    // What a new cache draws for the same layer.
    BaseLayerCache mended = std::move(cache);
    // Starting from an empty cache forces the next frame to record and draw everything, which
    // gives the reference for the mended images.
    cache = BaseLayerCache();
    EXPECT_EQ(pixelsApart(frame(layer), shown), 0);
    EXPECT_EQ(pixelsApart(cache.snapshot, mended.snapshot), 0);
    EXPECT_EQ(pixelsApart(cache.backdrop, mended.backdrop), 0);
    // Puts the mended images back, so that the next step mends them again and errors would add up
    // instead of being wiped out by the reference frame.
    cache = std::move(mended);
  }
}

TEST_F(MapPainterTest, ANewSelectionAloneRecordsTheFillsAgainAndSharesTheBorders) {
  // Zoom 1 is drawn at level 0, while 2.4 lies above the 2.2 threshold and is drawn at level 1.
  const std::pair<int, double> views[] = {{1, 1},
                                          {2, 2.4}};  // the view's picture, and the backdrop's beside it
  for (const auto& [selected, zoom] : views) {
    SCOPED_TRACE(zoom);
    cache = BaseLayerCache();
    zoomTo(zoom, QPointF(2200, 555));
    frame(plainLayer(*atlas));
    const auto before = cache.picture;
    const auto coarseBefore = cache.backdropPicture;
    frame(plainLayer(*atlas, selected));
    ASSERT_NE(cache.picture, before);
    // The same arcs object in the old and new picture shows that the borders were carried over and
    // only the fills were recorded again.
    EXPECT_EQ(cache.picture->arcs.get(), before->arcs.get());
    EXPECT_EQ(cache.backdropPicture->arcs.get(), coarseBefore->arcs.get());
    // Item for item what a whole new recording gives.
    const MapPainter painter(geometry, camera, plainLayer(*atlas, selected), cache);
    const auto fresh = painter.buildBase(cache.lod, cache.bucket, selected);
    // Fatal on purpose: the loop below indexes both lists by the length of one.
    ASSERT_EQ(cache.picture->items.size(), fresh->items.size());
    for (std::size_t i = 0; i < fresh->items.size(); ++i) {
      const MapDrawItem& a = cache.picture->items[i];
      const MapDrawItem& b = fresh->items[i];
      // Paths are compared by content, since a fresh recording need not share its path objects
      // with the cached picture.
      ASSERT_TRUE(a.kind == b.kind && a.colour == b.colour && a.bounds == b.bounds && a.width == b.width &&
                  a.round == b.round && *a.path == *b.path)
          << "item " << i;
    }
  }
}

TEST(MapMendParts, EachPlaceAChangedCountryReachesIsAPartOfItsOwn) {
  struct Case {
    const char* name;
    std::vector<QRectF> boxes;
    QPointF origin;
    double factor;
    std::vector<QRect> parts;
  };
  const QRect image(0, 0, 400, 200);
  // A box is moved by the origin, scaled and then grown by 4 px on each side: (10, 10, 20, 10) at
  // factor 2 becomes (20, 20, 40, 20) and then (16, 16, 48, 28). Grown boxes that overlap merge:
  // 10–20 and 22–32 grow to 6–24 and 18–36, giving one part 30 wide. In the case of three, the
  // first two stay apart until the third overlaps both. Parts are clipped to the image, so 386 +
  // 38 ends at 400, leaving 14.
  const Case cases[] = {
      {"one province, grown by the widest stroke",
       {QRectF(10, 10, 20, 10)},
       {0, 0},
       2,
       {QRect(16, 16, 48, 28)}},
      {"the image's origin and scale", {QRectF(110, 60, 5, 5)}, {100, 50}, 2, {QRect(16, 16, 18, 18)}},
      {"a far island stays apart",
       {QRectF(10, 10, 10, 10), QRectF(300, 150, 10, 10)},
       {0, 0},
       1,
       {QRect(6, 6, 18, 18), QRect(296, 146, 18, 18)}},
      {"neighbours become one part",
       {QRectF(10, 10, 10, 10), QRectF(22, 10, 10, 10)},
       {0, 0},
       1,
       {QRect(6, 6, 30, 18)}},
      {"a third between two joins them",
       {QRectF(10, 10, 10, 10), QRectF(34, 10, 10, 10), QRectF(22, 10, 10, 10)},
       {0, 0},
       1,
       {QRect(6, 6, 42, 18)}},
      {"outside the image", {QRectF(500, 10, 10, 10)}, {0, 0}, 1, {}},
      {"across the image's edge", {QRectF(390, 190, 30, 30)}, {0, 0}, 1, {QRect(386, 186, 14, 14)}},
      {"no scale", {QRectF(10, 10, 10, 10)}, {0, 0}, 0, {}},
  };
  // The order in which parts are returned is not checked, so both lists are sorted by left edge
  // and then by top before comparing.
  auto byCorner = [](const QRect& a, const QRect& b) {
    return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QRect> parts = MapPainter::mendParts(c.boxes, c.origin, c.factor, image);
    std::vector<QRect> expected = c.parts;
    std::sort(parts.begin(), parts.end(), byCorner);
    std::sort(expected.begin(), expected.end(), byCorner);
    EXPECT_EQ(parts, expected);
  }
}

TEST_F(MapPainterTest, AZeroSizeViewNeverSnapshots) {
  // Only the painted size is empty; the camera keeps its 400 × 200 viewport. The picture is still
  // recorded, but there is no area to take an image of.
  for (QSizeF size : {QSizeF(0, 200), QSizeF(400, 0)}) {
    frame(plainLayer(*atlas), false, 1, size);
    EXPECT_TRUE(cache.picture);
    EXPECT_TRUE(cache.snapshot.isNull());
  }
}

// The fixture's land spans about x 2020 … 2380, y 430 … 680; ARV-S has its map point at (2137.3, 512.3).
TEST_F(MapPainterTest, AtRestASnapshotCoversHalfAgainTheView) {
  zoomTo(8, QPointF(2137.3333, 512.2571));
  const QImage image = frame(plainLayer(*atlas), false, 2);
  ASSERT_FALSE(cache.snapshot.isNull());
  const QRectF v = camera.visibleWorld();
  // A quarter of the view on each side makes 1.5 times its width and height. At 400 px and ratio 2
  // that is about 1.5 × 400 × 2 = 1200 image pixels across.
  EXPECT_EQ(cache.snapshotRect, v.adjusted(-v.width() / 4, -v.height() / 4, v.width() / 4, v.height() / 4));
  EXPECT_EQ(cache.snapshot.width(), int(std::ceil(cache.snapshotRect.width() * camera.scale() * 2)));
  EXPECT_EQ(cache.snapshotScale, camera.scale());
  // The image shows the province under the view's centre.
  const QPointF centre(200, 100);
  const int province = geometry.hitTest(camera.toWorld(centre));
  // hitTest() is negative over the sea, so this makes sure that the pixel check below compares
  // with a real province's colour.
  ASSERT_GE(province, 0);
  EXPECT_EQ(image.pixel(200, 100), fillOf(province));
}

TEST_F(MapPainterTest, AboveTheLargestSideTheViewIsDrawnFromThePicture) {
  camera.setViewport(QSizeF(3000, 1000));  // 1.5 × 3000 × 2.5 > 8192
  zoomTo(2, QPointF(2150, 500));
  // The snapshot would need 11250 px across. It is left out as a whole rather than taken at a
  // lower resolution, and the pixel below shows that the frame is complete without it.
  const QImage image = frame(plainLayer(*atlas), false, 2.5);
  EXPECT_TRUE(cache.snapshot.isNull());
  const int province = geometry.hitTest(camera.toWorld(QPointF(1500, 500)));
  ASSERT_GE(province, 0);
  EXPECT_EQ(image.pixel(1500, 500), fillOf(province));
  frame(plainLayer(*atlas), false, 1);  // 4500 px: fits
  EXPECT_FALSE(cache.snapshot.isNull());
}

// Keeps each image drawn on it with whether the painter filtered it; draws nothing.
class ImageHints final : public QPaintEngine, public QPaintDevice {
 public:
  // One object serves as both device and engine. AllFeatures tells QPainter that the engine
  // handles everything itself, so images should arrive at drawImage() without being emulated
  // through other calls.
  explicit ImageHints(QSize size) : QPaintEngine(QPaintEngine::AllFeatures), size_(size) {}
  std::vector<std::pair<QSize, bool>> images;  // each image's size, and whether it was drawn filtered

  // QPaintDevice declares this method const yet wants a mutable engine, and here the engine is the
  // device itself.
  QPaintEngine* paintEngine() const override { return const_cast<ImageHints*>(this); }
  // Returning false would make QPainter::begin() fail, and then no drawing call would arrive.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  // The hints are only valid when their dirty flag is set, so smooth_ keeps the last known value
  // through other state changes. drawImage() then records the value in force at that moment.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyHints)
      smooth_ = state.renderHints().testFlag(QPainter::SmoothPixmapTransform);
  }
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
    images.emplace_back(image.size(), smooth_);
  }

 protected:
  // QPainter asks the device for its size and resolution before drawing. Fixed answers stand in
  // for a real surface; anything else goes to the base class.
  int metric(PaintDeviceMetric m) const override {
    if (m == PdmWidth || m == PdmHeight) return m == PdmWidth ? size_.width() : size_.height();
    if (m == PdmDpiX || m == PdmDpiY || m == PdmPhysicalDpiX || m == PdmPhysicalDpiY) return 96;
    return m == PdmDepth ? 32 : QPaintDevice::metric(m);
  }

 private:
  QSize size_;
  bool smooth_ = false;
};

// A stretched snapshot, shown only while the camera moves until the resting frame takes it again, is drawn at
// low quality: each pixel taken from the image as it is, none filtered from its neighbours.
TEST_F(MapPainterTest, AStretchedSnapshotIsDrawnUnfiltered) {
  zoomTo(20, QPointF(2100, 512));
  const MapLayerData layer = plainLayer(*atlas);
  frame(layer);
  ASSERT_FALSE(cache.snapshot.isNull());
  const QSize snapshot = cache.snapshot.size();
  // The camera's scale now differs from the snapshot's, so showing the snapshot means stretching
  // it.
  camera.zoomAt(QPointF(200, 100), 1.3);
  ImageHints device(camera.viewport().toSize());
  {
    // The inner scope ends the painter before the device's recorded images are read.
    QPainter painter(&device);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);  // whatever the caller's painter was set to
    MapPainter map(
        geometry, camera, layer, cache, [] { return true; }, 1);
    map.paint(painter, camera.viewport());
  }
  ASSERT_EQ(cache.snapshot.size(), snapshot) << "the moving frame stretches the resting frame's image";
  // Other images, such as the backdrop or labels, may be drawn in the same frame, so the snapshot
  // is picked out by its size.
  const auto drawn = std::find_if(device.images.begin(), device.images.end(),
                                  [&](const std::pair<QSize, bool>& i) { return i.first == snapshot; });
  ASSERT_NE(drawn, device.images.end());
  EXPECT_FALSE(drawn->second);
}

TEST_F(MapPainterTest, AMovingCameraStretchesTheSnapshotAndRetakesItAtRest) {
  zoomTo(20, QPointF(2100, 512));
  const MapLayerData layer = plainLayer(*atlas);
  frame(layer);
  // The whole key is kept, not just its serial: equality then means that the image was neither
  // replaced nor painted on.
  const qint64 atRest = cache.snapshot.cacheKey();
  ASSERT_FALSE(cache.backdrop.isNull());

  camera.zoomAt(QPointF(200, 100), 1.05);
  frame(layer, true);
  EXPECT_EQ(cache.snapshot.cacheKey(), atRest);
  // At rest the snapshot reaches 100 px past each side of the 400 px view. A pan of 150 px pulls
  // its right edge inside the view, so the pixel at x 395 lies beyond it.
  camera.panBy(QPointF(-150, 0));  // the right 50 px or so leave the snapshot
  const QImage moved = frame(layer, true);
  EXPECT_EQ(cache.snapshot.cacheKey(), atRest);
  // Where the snapshot ends the whole-world backdrop shows, never bare sea.
  const QPointF outside(395, 100);
  // Both conditions are needed for the pixel to prove anything: it must lie outside the snapshot
  // and over land.
  ASSERT_FALSE(cache.snapshotRect.contains(camera.toWorld(outside)));
  ASSERT_GE(geometry.hitTest(camera.toWorld(outside)), 0);
  // Blue is masked out because the stretched backdrop need not show the exact province at this
  // pixel, only land.
  EXPECT_EQ(moved.pixel(395, 100) & 0xFFFFFF00u, fillOf(0) & 0xFFFFFF00u);

  frame(layer);
  EXPECT_NE(cache.snapshot.cacheKey(), atRest);
  EXPECT_EQ(cache.snapshotScale, camera.scale());
}

// A map opened with its camera flown to its place draws its first frame moving, before any image.
TEST_F(MapPainterTest, AFirstMovingFrameDrawsTheAreasAndLaterFramesTheLinesOfASnapshotOfTheView) {
  zoomTo(4, QPointF(2137.3333, 512.2571));
  const MapLayerData layer = plainLayer(*atlas, 1);
  const QImage first = frame(layer, true);
  ASSERT_TRUE(cache.picture);
  // Areas come first in the item list, so this count is also the index of the first line.
  // snapshotNext holds the index of the next item to draw, and both assertions below make sure
  // that there are areas and lines.
  const std::size_t areas = cache.picture->areas();
  ASSERT_GT(areas, 0u);
  ASSERT_LT(areas, cache.picture->items.size());
  // Taken while moving, the snapshot covers the view alone, without the quarter margins of one
  // taken at rest.
  EXPECT_EQ(cache.snapshotRect, camera.visibleWorld());
  ASSERT_TRUE(cache.snapshotNext.has_value());
  EXPECT_EQ(*cache.snapshotNext, areas);
  // The view (at ratio 1), its areas filled; the frame's names lie over it.
  const int province = geometry.hitTest(camera.toWorld(QPointF(200, 100)));
  ASSERT_GE(province, 0);
  EXPECT_EQ(cache.snapshot.pixel(200, 100), fillOf(province));

  // A few lines at a time, the image ends as one drawn in a single go.
  BaseLayerCache whole;
  // Sharing the recorded picture makes both snapshots draw the same items, so only the way they
  // are split into batches differs.
  whole.picture = cache.picture;
  MapPainter(geometry, camera, layer, whole, {}, 1).takeSnapshot(true);
  MapPainter(geometry, camera, layer, whole, {}, 1).drawMoreSnapshot(SIZE_MAX);
  ASSERT_FALSE(whole.snapshotNext.has_value());
  const qint64 serial = cache.snapshot.cacheKey() >> 32;
  int frames = 0;
  // The limit ends the loop if snapshotNext were never cleared; the count below would then fail
  // instead of the test hanging.
  for (; cache.snapshotNext && frames < 10'000; ++frames)
    MapPainter(geometry, camera, layer, cache, {}, 1).drawMoreSnapshot(3);
  // Division rounded up: 7 lines in batches of 3 take (7 + 2) / 3 = 3 calls, and 6 lines take 2.
  // The call that draws the last line must clear snapshotNext itself, without an extra empty call.
  EXPECT_EQ(frames, static_cast<int>((cache.picture->items.size() - areas + 2) / 3));
  EXPECT_EQ(pixelsApart(cache.snapshot, whole.snapshot), 0);

  // The resting frame finds it in place.
  frame(layer);
  // The serial is unchanged, so the batches and the resting frame worked on one image without
  // replacing it.
  EXPECT_EQ(cache.snapshot.cacheKey() >> 32, serial);
  EXPECT_EQ(cache.snapshotRect, camera.visibleWorld());
}

TEST_F(MapPainterTest, ASnapshotStillBeingDrawnIsFinishedAtRestAndDrawnAnewForANewSelection) {
  zoomTo(4, QPointF(2137.3333, 512.2571));
  // Draws a reference from the picture in the fixture's cache at the time of the call, so a frame
  // with the same layer must come first.
  const auto finished = [this](const MapLayerData& layer) {
    BaseLayerCache c;
    c.picture = cache.picture;
    MapPainter(geometry, camera, layer, c, {}, 1).takeSnapshot(true);
    MapPainter(geometry, camera, layer, c, {}, 1).drawMoreSnapshot(SIZE_MAX);
    return c.snapshot;
  };
  frame(plainLayer(*atlas, 1), true);
  ASSERT_TRUE(cache.snapshotNext.has_value());
  const QImage whole = finished(plainLayer(*atlas, 1));
  frame(plainLayer(*atlas, 1));
  EXPECT_FALSE(cache.snapshotNext.has_value());
  EXPECT_EQ(pixelsApart(cache.snapshot, whole), 0);

  // Mended parts would take the lines again in the frames still to come.
  cache = BaseLayerCache();
  frame(plainLayer(*atlas, 1), true);
  ASSERT_TRUE(cache.snapshotNext.has_value());
  frame(plainLayer(*atlas, 2), true);
  // Each moving frame draws a further batch of lines. The assertion after the loop tells a
  // finished snapshot from one that ran into the limit.
  for (int i = 0; cache.snapshotNext && i < 100; ++i) frame(plainLayer(*atlas, 2), true);
  ASSERT_FALSE(cache.snapshotNext.has_value());
  EXPECT_EQ(pixelsApart(cache.snapshot, finished(plainLayer(*atlas, 2))), 0);
}

// Only moving frames show the backdrop: a resting frame may leave it to its owner, which draws it later.
TEST_F(MapPainterTest, ARestingFrameLeavesTheBackdropToItsOwnerWhenAsked) {
  zoomTo(20, QPointF(2100, 512));
  const MapLayerData layer = plainLayer(*atlas, 1);
  int asked = 0;
  // A lambda because the callback is removed in the middle of the test and set again later.
  const auto deferring = [this, &asked] { later = [&asked] { ++asked; }; };
  deferring();
  const QImage shown = frame(layer);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(cache.backdrop.isNull());
  ASSERT_FALSE(cache.snapshot.isNull());
  // What a frame that draws the backdrop itself shows and draws.
  BaseLayerCache deferred = std::move(cache);
  cache = BaseLayerCache();
  // Without the callback the next frame draws its own backdrop, which becomes the reference for
  // the deferred one.
  later = {};
  EXPECT_EQ(pixelsApart(frame(layer), shown), 0);
  const QImage drawn = cache.backdrop;
  // Brings back the cache that still has no backdrop, so that refreshBackdrop() below has work to
  // do.
  cache = std::move(deferred);
  deferring();

  // A layer no frame has drawn yet waits for its frame.
  MapLayerData next = plainLayer(*atlas, 1);
  next.version = 2;
  // The cache was last drawn for version 1, so a painter holding version 2 must leave the backdrop
  // alone until a frame has drawn that version.
  MapPainter(geometry, camera, next, cache, {}, 1).refreshBackdrop();
  EXPECT_TRUE(cache.backdrop.isNull());
  MapPainter(geometry, camera, layer, cache, {}, 1).refreshBackdrop();
  ASSERT_FALSE(cache.backdrop.isNull());
  EXPECT_EQ(pixelsApart(cache.backdrop, drawn), 0);
  // The unchanged full key shows that a second call neither replaces nor repaints a backdrop that
  // is up to date.
  const qint64 backdrop = cache.backdrop.cacheKey();
  MapPainter(geometry, camera, layer, cache, {}, 1).refreshBackdrop();
  EXPECT_EQ(cache.backdrop.cacheKey(), backdrop);
  frame(layer);
  EXPECT_EQ(asked, 1);  // in date: nothing left

  // A gesture begun before it was drawn draws it in its first frame beyond the snapshot.
  cache = BaseLayerCache();
  // The callback is still set, so this resting frame leaves the new cache without a backdrop.
  frame(plainLayer(*atlas));
  ASSERT_TRUE(cache.backdrop.isNull());
  camera.zoomAt(QPointF(200, 100), 1.05);
  camera.panBy(QPointF(-150, 0));
  const QImage moved = frame(plainLayer(*atlas), true);
  EXPECT_FALSE(cache.backdrop.isNull());
  const QPointF outside(395, 100);
  ASSERT_FALSE(cache.snapshotRect.contains(camera.toWorld(outside)));
  ASSERT_GE(geometry.hitTest(camera.toWorld(outside)), 0);
  EXPECT_EQ(moved.pixel(395, 100) & 0xFFFFFF00u, fillOf(0) & 0xFFFFFF00u);
}

TEST_F(MapPainterTest, ANewLevelWaitsForTheCameraToRest) {
  const MapLayerData layer = plainLayer(*atlas);
  frame(layer);
  const auto coarse = cache.picture;
  // Zoom 2.5 is past the 2.2 threshold and between 2 and 4, so it calls for level 1 and bucket 1.
  // The moving frame must go on with the coarse picture all the same.
  zoomTo(2.5, QPointF(2150, 500));
  frame(layer, true);
  EXPECT_EQ(cache.picture, coarse);
  frame(layer);
  EXPECT_NE(cache.picture, coarse);
  EXPECT_EQ(cache.lod, 1);
  EXPECT_EQ(cache.bucket, 1);
}

TEST_F(MapPainterTest, CountryNameSizes) {
  struct Case {
    double extent;
    int characters;
    double zoom;
    std::optional<double> size;
  };
  // An extent of 33 is too small for a name, while 34 gets the smallest size, 8.5, as does a long
  // name over an extent of 100. In between the size follows the extent, 60 / 5.75 being about
  // 10.4. The largest size shrinks with zoom: 24 at zoom 3, 20 at 6.5.
  const Case cases[] = {
      {33, 5, 3, std::nullopt}, {34, 5, 3, 8.5},    {60, 5, 3, 60 / 5.75},
      {500, 20, 3, 24},         {500, 20, 6.5, 20}, {100, 20, 3, 8.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent);
    const auto size = MapPainter::countryFontSize(c.extent, c.characters, c.zoom);
    // Fatal, because the values are only dereferenced when both are known to be present or absent
    // together.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_NEAR(*size, *c.size, 1e-9);
    }
  }
  // Sizes round half away from zero: 8.5 is drawn at 9.
  const QColor white(Qt::white);
  // Addresses are compared, not contents: equal addresses mean that both sizes share one rendered
  // text. 8.5 rounds to 9 and shares it, while 8.4 rounds to 8 and does not.
  EXPECT_EQ(&mapText(QStringLiteral("أرفاند"), white, 8.5), &mapText(QStringLiteral("أرفاند"), white, 9));
  EXPECT_NE(&mapText(QStringLiteral("أرفاند"), white, 8.4), &mapText(QStringLiteral("أرفاند"), white, 9));
  const MapText& t = mapText(QStringLiteral("أرفاند"), white, 12, 800, 2);
  EXPECT_EQ(t.image.devicePixelRatio(), 2);
  EXPECT_GT(t.textSize.width(), 0);
  // The image is measured in device pixels, the text in logical ones. With the origin's margin on
  // both sides, the sum is multiplied by the ratio of 2.
  EXPECT_GE(t.image.width(), int((t.textSize.width() + 2 * t.textOrigin.x()) * 2));
}

TEST_F(MapPainterTest, CitiesByZoomCapitalsNamesAndTheCap) {
  std::vector<CityDef> cities;
  CityDef capital;
  capital.nameAr = "عاصمة";
  capital.x = 2150;
  capital.y = 500;
  capital.pop = 1;
  capital.capital = true;
  cities.push_back(capital);
  // Far more large cities than the cap of 261 lets through, so the expected count tests the cap
  // and not the supply.
  for (int i = 0; i < 300; ++i) {
    CityDef city = capital;
    city.capital = false;
    city.pop = 5'000'000;
    // Steps of 0.01 spread the 300 cities over 3 world units, so they all stay inside the view at
    // every zoom tested.
    city.x += i * 0.01;
    cities.push_back(city);
  }
  auto derived = std::make_shared<const WorldAtlas>(
      WorldAtlas::derived(*atlas, cities, atlas->countries, atlas->provinces));
  const MapGeometry map(derived, std::make_shared<const WorldGeometry>(fixtureGeometry()));
  struct Case {
    double zoom;
    int cities;
    bool capital;
    bool names;
  };
  const Case cases[] = {
      {1.3, 0, false, false}, {2.3, 261, false, false}, {2.5, 261, true, false}, {2.7, 261, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    zoomTo(c.zoom, QPointF(2150, 500));
    // Built inside the loop after the camera has moved, so that the labels are laid out for this
    // case's zoom.
    const MapPainter painter(map, camera, MapLayerData{}, cache);
    int shown = 0;
    bool capitalShown = false;
    bool named = false;
    for (const MapLabel& l : painter.placedLabels()) {
      if (l.kind != MapLabel::Kind::city) continue;
      ++shown;
      // A dot radius of 3.4 is what marks the capital here. It has a population of 1, so at 2.3 it
      // is missing among the large cities, and from 2.5 it takes one of the 261 places.
      capitalShown |= l.dotRadius == 3.4;
      named |= !l.text.isEmpty();
    }
    EXPECT_EQ(shown, c.cities);
    EXPECT_EQ(capitalShown, c.capital);
    EXPECT_EQ(named, c.names);
  }
}

TEST_F(MapPainterTest, LabelsStayInsideTheGrownView) {
  zoomTo(3, QPointF(2150, 500));
  const QRectF v = camera.visibleWorld();
  // The margin is 80 screen pixels, converted to world units because the label points are given in
  // world coordinates.
  const double g = 80 / camera.scale();
  MapLayerData layer = plainLayer(*atlas);
  layer.straitLabels = std::vector<StraitLabel>{
      {QPointF(v.right() + g, v.center().y()), QStringLiteral("على الحافة"), Qt::red},
      {QPointF(v.right() + g * 0.99, v.center().y()), QStringLiteral("داخل"), Qt::red},
      {QPointF(v.left() - g, v.center().y()), QStringLiteral("على اليسار"), Qt::red},
  };
  const MapPainter painter(geometry, camera, layer, cache);
  std::vector<QString> straits;
  for (const MapLabel& l : painter.placedLabels())
    if (l.kind == MapLabel::Kind::strait) straits.push_back(l.text);
  // The grown view includes its left edge but not its right one: the label at exactly right + g is
  // dropped, the one at left - g stays. The labels keep the order of the layer.
  EXPECT_EQ(straits, (std::vector<QString>{QStringLiteral("داخل"), QStringLiteral("على اليسار")}));
  // Below zoom 1.2 no strait is labelled.
  zoomTo(1.1, QPointF(2150, 500));
  const MapPainter far(geometry, camera, layer, cache);
  for (const MapLabel& l : far.placedLabels()) EXPECT_NE(l.kind, MapLabel::Kind::strait);
}

TEST_F(MapPainterTest, CountryLabelsFollowTheFilter) {
  zoomTo(4, QPointF(2150, 500));
  MapLayerData layer = plainLayer(*atlas);
  layer.labelFilter = nullptr;
  // Counts candidates instead of placed labels, so that the result depends on the filter and not
  // on how labels are placed.
  auto countries = [&](const MapLayerData& l) {
    int n = 0;
    for (const MapLabel& label : MapPainter(geometry, camera, l, cache).labelCandidates())
      n += label.kind == MapLabel::Kind::country;
    return n;
  };
  const int all = countries(layer);
  // With more than one country named, taking one away below still leaves others, so a filter that
  // rejected everything would fail.
  EXPECT_GT(all, 1);
  // The filter is asked by country index and returns true to keep the name.
  layer.labelFilter = [](int c) { return c != 1; };
  EXPECT_EQ(countries(layer), all - 1);
}

TEST_F(MapPainterTest, OnlyANewVersionSelectionOrCacheNeedsANewPainter) {
  BaseLayerCache other;
  const MapPainter old(geometry, camera, plainLayer(*atlas, 1), cache);
  MapLayerData moved = plainLayer(*atlas, 1);
  moved.selectedProvince = 3;
  // plainLayer() makes new function objects each time, so this also shows that differing fill and
  // controller functions alone don't ask for a repaint.
  EXPECT_FALSE(MapPainter(geometry, camera, moved, cache).shouldRepaint(old));
  MapLayerData newer = plainLayer(*atlas, 1);
  newer.version = 2;
  EXPECT_TRUE(MapPainter(geometry, camera, newer, cache).shouldRepaint(old));
  EXPECT_TRUE(MapPainter(geometry, camera, plainLayer(*atlas, 2), cache).shouldRepaint(old));
  // The layer is equal in version and selection here; only the identity of the cache differs.
  EXPECT_TRUE(MapPainter(geometry, camera, plainLayer(*atlas, 1), other).shouldRepaint(old));
}

// ARV holds provinces 0-6 around its label point; MIR-1 (23) lies some 250 units east.
TEST_F(MapPainterTest, TheCountryBoxLeavesOverseasPartsOut) {
  std::vector<CountryDef> countries = atlas->countries;
  countries[0].provinces.push_back(23);
  // Leaves country 4 without provinces, so that the same atlas also covers the empty case at the
  // end.
  countries[4].provinces.clear();
  auto derived = std::make_shared<const WorldAtlas>(
      WorldAtlas::derived(*atlas, atlas->cities, countries, atlas->provinces));
  const MapGeometry map(derived, std::make_shared<const WorldGeometry>(fixtureGeometry()));
  const MapPainter painter(map, camera, MapLayerData{}, cache);
  QRectF home;
  // Uniting with a null rectangle gives the other one, so the first province sets the box.
  // Province 23 is left out: though it now belongs to country 0, its box must not stretch the
  // result.
  for (int p = 0; p <= 6; ++p) home = home.united(map.bounds()[p]);
  EXPECT_EQ(painter.countryBounds(0), home);
  const CountryDef& empty = derived->countries[4];
  // With no province to measure, the box falls back to one unit square centred on the label point,
  // so it never has zero size.
  EXPECT_EQ(painter.countryBounds(4), QRectF(empty.labelX - 0.5, empty.labelY - 0.5, 1, 1));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

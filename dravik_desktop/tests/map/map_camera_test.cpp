// The map's pan and zoom on a 2000 × 1000 world: fitting, limits, the 30 % band,
// zoom about the cursor and focus requests made before the view has a size.
#include <QSignalSpy>

#include <algorithm>
#include <limits>

#include "ui/map/map_camera.h"

namespace dravik {
// Takes a MapCamera through sizes, drags, zooms and focus requests and compares its scale, offset
// and limits with worked numbers. The offset is where the world's origin lies on the screen, so a
// screen point is world × scale + offset. The scale limits follow from the viewport, which is why
// most tests set one first. A QSignalSpy counts only what is emitted after it is made, so its
// place among the calls decides what a count means.
inline namespace DRAVIK_UNITY_ID {

constexpr double kWidth = 2000;
constexpr double kHeight = 1000;

// Offsets come out of several products and divisions, so they are compared per axis with a small
// absolute tolerance and not exactly.
void expectNear(QPointF actual, QPointF expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(MapCameraTest, FitsTheWorldToTheView) {
  struct Case {
    QSizeF viewport;
    // The rows agree with the larger of width / 2000 and 92 % of height / 1000: 0.5 over 0.46,
    // then 0.736 over 0.5, then 0.552 over 0.2.
    double fitScale;
    // 95 % of the scale at which the whole world is visible: 1000 / 2000 = 0.5 gives 0.475, and
    // 400 / 2000 = 0.2 gives 0.19.
    double minScale;
    QPointF offset;
  };
  const Case cases[] = {
      {{1000, 500}, 0.5, 0.475, {0, 0}},
      // 736 px tall, 32 px above and below; 1472 px wide, centred.
      {{1000, 800}, 0.736, 0.475, {-236, 32}},
      // Narrower than the world's shape: the width decides.
      {{400, 600}, 0.552, 0.19, {-352, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewport.width());
    MapCamera camera(kWidth, kHeight);
    QSignalSpy changed(&camera, &MapCamera::changed);
    camera.setViewport(c.viewport);
    EXPECT_DOUBLE_EQ(camera.fitScale(), c.fitScale);
    EXPECT_DOUBLE_EQ(camera.scale(), c.fitScale);
    EXPECT_DOUBLE_EQ(camera.zoom(), 1);
    EXPECT_DOUBLE_EQ(camera.minScale(), c.minScale);
    EXPECT_DOUBLE_EQ(camera.maxScale(), 60 * c.fitScale);
    expectNear(camera.offset(), c.offset);
    EXPECT_EQ(changed.count(), 1);
  }
  MapCamera camera(kWidth, kHeight);
  camera.setViewport({1000, 500});
  EXPECT_EQ(camera.visibleWorld(), QRectF(0, 0, 2000, 1000));
  expectNear(camera.toWorld(camera.toScreen({123, 456})), {123, 456});
}

TEST(MapCameraTest, DragsOnlyUntilThirtyPercentOfTheViewIsEmpty) {
  MapCamera camera(kWidth, kHeight);
  camera.setViewport({1000, 800});
  QSignalSpy changed(&camera, &MapCamera::changed);
  camera.panBy({1000, 1000});
  // 30 % of the 1000 px width is 300. The world is 736 px tall in a view of 800, so it stays
  // centred at 32.
  expectNear(camera.offset(), {300, 32});  // too small to drag vertically
  camera.panBy({-5000, -50});
  // The other end of the band: 1000 - 1472 - 300 = -772.
  expectNear(camera.offset(), {-772, 32});
  // Counts from the clamped -772 and not from the -4700 asked for, so a drag back shows at once.
  camera.panBy({100, 0});
  expectNear(camera.offset(), {-672, 32});
  EXPECT_EQ(changed.count(), 3);
}

// Where an offset ends up on one axis: within the 30 % band, or centred when the world is smaller.
double band(double offset, double view, double content) {
  // With content wider than the view the lower limit lies below the upper, as std::clamp requires.
  // A view of 800 and content of 7360 give -6800..240.
  return content > view ? std::clamp(offset, view - content - 0.3 * view, 0.3 * view) : (view - content) / 2;
}

TEST(MapCameraTest, ZoomKeepsThePointUnderTheCursorWithinTheLimits) {
  struct Case {
    const char* what;
    QPointF cursor;
    double factor;
    double scale;
  };
  const Case cases[] = {
      {"inside the limits", {500, 400}, 2, 1.472},
      {"past the maximum", {500, 400}, 1000, 44.16},
      {"below the minimum, centred", {500, 400}, 0.01, 0.475},
      // The world's top edge would leave the view: the clamp holds it 30 % down.
      {"at the top edge", {500, 0}, 10, 7.36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapCamera camera(kWidth, kHeight);
    camera.setViewport({1000, 800});
    // Must be read before the zoom, since toWorld depends on the current scale and offset.
    const QPointF world = camera.toWorld(c.cursor);
    QSignalSpy changed(&camera, &MapCamera::changed);
    camera.zoomAt(c.cursor, c.factor);
    EXPECT_DOUBLE_EQ(camera.scale(), c.scale);
    EXPECT_EQ(changed.count(), 1);
    // The point stays under the cursor as far as the clamp lets it.
    const QPointF free = c.cursor - world * c.scale;
    expectNear(camera.offset(),
               {band(free.x(), 1000, kWidth * c.scale), band(free.y(), 800, kHeight * c.scale)});
  }
  MapCamera camera(kWidth, kHeight);
  camera.setViewport({1000, 800});
  camera.zoomAt({500, 0}, 10);
  // The cursor is 32 px above the world's top edge. Ten times the zoom would make that 320 px, and
  // the clamp allows 0.3 × 800 = 240.
  EXPECT_NEAR(camera.offset().y(), 240, 1e-9);
  EXPECT_NEAR(camera.toScreen(camera.toWorld({500, 0})).x(), 500, 1e-9);
}

TEST(MapCameraTest, ResizingKeepsTheScaleAndOnlyClamps) {
  MapCamera camera(kWidth, kHeight);
  camera.setViewport({1000, 500});
  QSignalSpy changed(&camera, &MapCamera::changed);
  camera.setViewport({1000, 500});
  EXPECT_EQ(changed.count(), 0);

  camera.setViewport({3000, 1500});
  // The offset does move here, but a resize after the first layout is not announced.
  EXPECT_EQ(changed.count(), 0);
  EXPECT_DOUBLE_EQ(camera.scale(), 0.5);  // now below the new minimum
  EXPECT_DOUBLE_EQ(camera.minScale(), 1.425);
  // At 0.5 the world is 1000 × 500, which leaves (3000 - 1000) / 2 and (1500 - 500) / 2.
  expectNear(camera.offset(), {1000, 500});  // centred
  // A factor of 1 still brings the scale within the limits, here from 0.5 up to 1.425, and that
  // counts as a change.
  camera.zoomAt({0, 0}, 1);
  EXPECT_DOUBLE_EQ(camera.scale(), 1.425);
  EXPECT_EQ(changed.count(), 1);
}

TEST(MapCameraTest, AViewWithoutSize) {
  MapCamera camera(kWidth, kHeight);
  // Without a size the limits are fixed values: 95 % and 60 times of 0.2 would be 0.19 and 12, not
  // 0.05 and 40.
  EXPECT_DOUBLE_EQ(camera.fitScale(), 0.2);
  EXPECT_DOUBLE_EQ(camera.zoom(), 1);
  EXPECT_DOUBLE_EQ(camera.minScale(), 0.05);
  EXPECT_DOUBLE_EQ(camera.maxScale(), 40);
  camera.setTo({0, 0}, 0.1);
  // Zoom is the scale relative to fitScale: 0.1 / 0.2.
  EXPECT_DOUBLE_EQ(camera.zoom(), 0.5);

  camera.setViewport({1000, 500});
  camera.zoomAt({500, 250}, 3);
  const QPointF offset = camera.offset();
  QSignalSpy changed(&camera, &MapCamera::changed);
  // One side of zero or less is enough for the viewport to count as 0 × 0. Scale limits and offset
  // stay those of the last real size.
  for (QSizeF none : {QSizeF(0, 500), QSizeF(1000, -1), QSizeF(0, 0)}) {
    camera.setViewport(none);
    EXPECT_EQ(camera.viewport(), QSizeF(0, 0));
    EXPECT_DOUBLE_EQ(camera.minScale(), 0.475);
    EXPECT_DOUBLE_EQ(camera.maxScale(), 30);
    EXPECT_EQ(camera.offset(), offset);
  }
  EXPECT_EQ(changed.count(), 0);
}

TEST(MapCameraTest, FocusBeforeTheFirstLayoutWaitsForIt) {
  MapCamera camera(kWidth, kHeight);
  QSignalSpy changed(&camera, &MapCamera::changed);
  camera.focus({300, 300}, 2);
  camera.focus({600, 400}, 4);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_DOUBLE_EQ(camera.scale(), 0.2);
  EXPECT_EQ(camera.offset(), QPointF(0, 0));

  camera.setViewport({1000, 500});
  EXPECT_DOUBLE_EQ(camera.scale(), 2);  // fitScale 0.5 × 4: only the second focus
  expectNear(camera.toScreen({600, 400}), {500, 250});
  EXPECT_GE(changed.count(), 1);

  // A focus once laid out applies at once.
  changed.clear();
  camera.focus({1000, 500}, 1);
  EXPECT_DOUBLE_EQ(camera.scale(), 0.5);
  expectNear(camera.offset(), {0, 0});
  EXPECT_EQ(changed.count(), 1);
}

TEST(MapCameraTest, AViewBackFromNothingFitsAnewAndAppliesAFocusAskedMeanwhile) {
  MapCamera camera(kWidth, kHeight);
  camera.setViewport({1000, 500});
  camera.zoomAt({100, 100}, 5);
  camera.setViewport({0, 0});
  camera.focus({1400, 300}, 3);
  // Still 0.5 × 5 from the zoom: the focus waits while the view has no size.
  EXPECT_DOUBLE_EQ(camera.scale(), 2.5);

  camera.setViewport({1000, 800});
  EXPECT_DOUBLE_EQ(camera.scale(), 0.736 * 3);
  EXPECT_DOUBLE_EQ(camera.maxScale(), 60 * 0.736);
  expectNear(camera.toScreen({1400, 300}), {500, 400});

  // Without a focus it only fits.
  camera.setViewport({0, 0});
  // The earlier focus was used up by the layout before, otherwise the scale would be 0.5 × 3 =
  // 1.5.
  camera.setViewport({1000, 500});
  EXPECT_DOUBLE_EQ(camera.scale(), 0.5);
  expectNear(camera.offset(), {0, 0});
}

TEST(MapCameraTest, InputThatIsNotANumberChangesNothing) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  MapCamera camera(kWidth, kHeight);
  camera.setViewport({1000, 800});
  const double scale = camera.scale();
  const QPointF offset = camera.offset();
  QSignalSpy changed(&camera, &MapCamera::changed);
  // A NaN has to be refused on entry: comparisons with it are false, so clamping would not remove
  // it.
  camera.zoomAt({500, 400}, nan);
  camera.zoomAt({500, 400}, 0);
  camera.zoomAt({nan, 400}, 2);
  // Refused and not clamped, which would have moved the offset to 300.
  camera.panBy({inf, 0});
  camera.setTo({500, nan}, 1);
  camera.setTo({500, 400}, nan);
  camera.focus({500, 400}, nan);
  EXPECT_EQ(camera.scale(), scale);
  EXPECT_EQ(camera.offset(), offset);
  EXPECT_EQ(changed.count(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The interactive map on the fixture world with a manual clock: drags and their
// glide, wheel and pinch zoom, taps, double taps and long presses, the overlay
// clock, the menu drift and the repaint at rest.
#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "support/fixture_world.h"
#include "support/ui_harness.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

constexpr QSize kView(400, 200);

void mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, at, widget->mapToGlobal(at), changed, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void wheel(QWidget* widget, QPointF at, QPoint angle) {
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

void pinchPad(QWidget* widget, Qt::NativeGestureType type, QPointF at, double value = 0) {
  QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                            widget->mapToGlobal(at), value, QPointF());
  QApplication::sendEvent(widget, &event);
}

class WorldMapViewTest : public testing::Test {
 protected:
  WorldMapViewTest()
      : atlas(sharedFixtureAtlas()),
        geometry(atlas, std::make_shared<const WorldGeometry>(fixtureGeometry())),
        camera(atlas->width, atlas->height) {
    view = std::make_unique<WorldMapView>(geometry, camera, MapLayerData{});
    view->resize(kView);
    view->setOnTap([this](int p) { taps.push_back(p); });
    view->setOnLongPress([this](int p) { holds.push_back(p); });
    view->show();
    // Zoomed in about the middle, so that glides and drags have room before the limits.
    camera.setTo(QPointF(atlas->width / 2.0, atlas->height / 2.0), camera.fitScale() * 4);
  }

  // A province with its own middle under it, brought on screen.
  std::pair<int, QPointF> provinceOnScreen() {
    for (int p = 0; p < static_cast<int>(geometry.bounds().size()); ++p) {
      const QPointF centre = geometry.bounds()[p].center();
      if (geometry.hitTest(centre) != p) continue;
      camera.setTo(centre, camera.scale());
      const QPointF at = camera.toScreen(centre);
      if (geometry.hitTest(centre) == p && QRectF(QPointF(0, 0), QSizeF(kView)).contains(at)) return {p, at};
    }
    ADD_FAILURE() << "no province in view";
    return {-1, {}};
  }

  std::optional<QPointF> seaOnScreen() const {
    for (int x = 0; x < kView.width(); x += 4) {
      for (int y = 0; y < kView.height(); y += 4) {
        if (geometry.hitTest(camera.toWorld(QPointF(x, y))) < 0) return QPointF(x, y);
      }
    }
    return std::nullopt;
  }

  // A left-button drag along x at `speed` px/s, one move a frame for `frames` frames, released without a
  // rest.
  void drag(double speed, int frames = 10, qint64 restMs = 0) {
    QPointF at(200, 100);
    mouse(view.get(), QEvent::MouseButtonPress, at);
    for (int i = 0; i < frames; ++i) {
      clock.advance(16);
      at.rx() += speed * 0.016;
      mouse(view.get(), QEvent::MouseMove, at);
    }
    clock.advance(restMs);
    mouse(view.get(), QEvent::MouseButtonRelease, at);
  }

  void tap(QPointF at) {
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
  }

  test::ManualClock clock;
  std::shared_ptr<const WorldAtlas> atlas;
  MapGeometry geometry;
  MapCamera camera;
  std::unique_ptr<WorldMapView> view;
  std::vector<int> taps;
  std::vector<int> holds;
};

TEST_F(WorldMapViewTest, AReleaseGlidesOnlyAbove120PixelsASecond) {
  struct Case {
    double speed;
    qint64 restMs;
    bool glides;
  };
  for (const Case& c :
       {Case{100, 0, false}, Case{121, 0, true}, Case{-121, 0, true}, Case{1000, 150, false}}) {
    SCOPED_TRACE(testing::Message() << c.speed << " px/s, rest " << c.restMs);
    view->scaleStart({});  // ends any glide of the case before
    drag(c.speed, 10, c.restMs);
    EXPECT_EQ(view->isFlinging(), c.glides);
    EXPECT_EQ(view->isTicking(), c.glides);
    if (!c.glides) continue;
    EXPECT_NEAR(view->flingVelocity().x(), c.speed, 0.5);
  }
}

TEST_F(WorldMapViewTest, AThousandPixelFlingGlidesAboutASecondAndAFifthAnd300Pixels) {
  drag(1000);
  ASSERT_TRUE(view->isFlinging());
  const double from = camera.offset().x();
  qint64 elapsed = 0;
  for (; view->isFlinging() && elapsed < 3000; elapsed += 16) clock.advance(16);
  EXPECT_NEAR(elapsed, 1200, 50);
  EXPECT_GE(camera.offset().x() - from, 300);
  EXPECT_LE(camera.offset().x() - from, 310);
  EXPECT_FALSE(view->isTicking());  // no animate, no drift: the ticker rests after the glide
}

TEST_F(WorldMapViewTest, TheDragFollowsThePointerWithoutZooming) {
  const double scale = camera.scale();
  const QPointF world = camera.toWorld(QPointF(200, 100));
  mouse(view.get(), QEvent::MouseButtonPress, QPointF(200, 100));
  mouse(view.get(), QEvent::MouseMove, QPointF(203, 100));  // under the drag distance: nothing yet
  EXPECT_EQ(camera.toWorld(QPointF(200, 100)), world);
  mouse(view.get(), QEvent::MouseMove, QPointF(240, 130));
  EXPECT_DOUBLE_EQ(camera.scale(), scale);
  const QPointF under = camera.toScreen(world);
  EXPECT_NEAR(under.x(), 240, 1e-6);
  EXPECT_NEAR(under.y(), 130, 1e-6);
  mouse(view.get(), QEvent::MouseButtonRelease, QPointF(240, 130));
  clock.advance(1000);
  EXPECT_TRUE(taps.empty());
}

TEST_F(WorldMapViewTest, OnePointerZoomsOnlyForATouchpadPinch) {
  struct Case {
    double scale;
    int pointers;
    bool zooms;
  };
  for (const Case& c :
       {Case{1.001, 1, false}, Case{0.9992, 1, false}, Case{1.0015, 1, true}, Case{1.0005, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.scale << " with " << c.pointers);
    const double before = camera.scale();
    view->scaleStart(QPointF(200, 100));
    view->scaleUpdate(QPointF(200, 100), c.scale, c.pointers);
    EXPECT_EQ(camera.scale() != before, c.zooms);
    if (c.zooms) {
      EXPECT_NEAR(camera.scale() / before, c.scale, 1e-9);
    }
  }
}

TEST_F(WorldMapViewTest, TheWheelZoomsAboutThePointer) {
  struct Case {
    std::vector<QPoint> notches;
    double factor;
  };
  const std::vector<Case> cases = {
      {{QPoint(0, -120)}, 0.88},  // towards the user: out
      {{QPoint(0, 120)}, 1.14},   // away: in
      {{QPoint(120, 0)}, 1.14},   // horizontal only: in
      {{QPoint(-120, 0)}, 1.14},
      {{QPoint(0, 60)}, 1.0},                  // half a step of a fine wheel waits
      {{QPoint(0, 60), QPoint(0, 60)}, 1.14},  // and two halves are one step
      {{QPoint(0, 0)}, 1.0},                   // a phase event without movement
  };
  const QPointF at(120, 70);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.notches.front().x() << "," << c.notches.front().y() << " x"
                                    << c.notches.size());
    camera.setTo(QPointF(atlas->width / 2.0, atlas->height / 2.0), camera.fitScale() * 4);
    const double before = camera.scale();
    const QPointF world = camera.toWorld(at);
    for (QPoint notch : c.notches) wheel(view.get(), at, notch);
    EXPECT_NEAR(camera.scale() / before, c.factor, 1e-9);
    const QPointF under = camera.toScreen(world);
    EXPECT_NEAR(under.x(), at.x(), 1e-6);
    EXPECT_NEAR(under.y(), at.y(), 1e-6);
    // What is left of a half step must not leak into the next case.
    if (c.factor == 1.0 && !c.notches.front().isNull()) wheel(view.get(), at, QPoint(0, -60));
  }
}

TEST_F(WorldMapViewTest, TwoFingersSpreadingToDoubleDistanceDoubleTheScale) {
  std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
  const double before = camera.scale();
  const QPointF world = camera.toWorld(QPointF(200, 100));
  QTest::touchEvent(view.get(), device.get()).press(0, QPoint(180, 100)).press(1, QPoint(220, 100));
  QTest::touchEvent(view.get(), device.get()).move(0, QPoint(160, 100)).move(1, QPoint(240, 100));
  EXPECT_NEAR(camera.scale() / before, 2, 1e-9);
  QPointF under = camera.toScreen(world);
  EXPECT_NEAR(under.x(), 200, 1e-6);
  EXPECT_NEAR(under.y(), 100, 1e-6);

  // The focus moving by (10, 10) carries the map with it in the same update.
  const QPointF next = camera.toWorld(QPointF(210, 110));
  QTest::touchEvent(view.get(), device.get()).move(0, QPoint(170, 110)).move(1, QPoint(250, 110));
  EXPECT_NEAR(camera.scale() / before, 2, 1e-9);
  under = camera.toScreen(next);
  EXPECT_NEAR(under.x(), 220, 1e-6);
  EXPECT_NEAR(under.y(), 120, 1e-6);

  QTest::touchEvent(view.get(), device.get()).release(0, QPoint(170, 110)).move(1, QPoint(250, 110));
  QTest::touchEvent(view.get(), device.get()).release(1, QPoint(250, 110));
  clock.advance(1000);
  EXPECT_TRUE(taps.empty());  // the pinch's last finger is no tap
}

TEST_F(WorldMapViewTest, ATouchpadPinchZoomsAboutThePointer) {
  const QPointF at(150, 80);
  const QPointF world = camera.toWorld(at);
  const double before = camera.scale();
  pinchPad(view.get(), Qt::BeginNativeGesture, at);
  pinchPad(view.get(), Qt::ZoomNativeGesture, at, 0.0004);  // within the jitter of a drag: held
  EXPECT_EQ(camera.scale(), before);
  pinchPad(view.get(), Qt::ZoomNativeGesture, at, 0.5);
  EXPECT_NEAR(camera.scale() / before, 1.0004 * 1.5, 1e-9);
  pinchPad(view.get(), Qt::ZoomNativeGesture, at, -0.2);
  EXPECT_NEAR(camera.scale() / before, 1.0004 * 1.5 * 0.8, 1e-9);
  const QPointF under = camera.toScreen(world);
  EXPECT_NEAR(under.x(), at.x(), 1e-6);
  EXPECT_NEAR(under.y(), at.y(), 1e-6);
  pinchPad(view.get(), Qt::EndNativeGesture, at);
  EXPECT_FALSE(view->isFlinging());
}

TEST_F(WorldMapViewTest, ANewCameraTakesOverTheListener) {
  MapCamera other(atlas->width, atlas->height);
  view->setCamera(other);
  EXPECT_EQ(other.viewport(), QSizeF(kView));
  clock.advance(1000);
  camera.panBy(QPointF(10, 0));
  EXPECT_FALSE(view->isMoving());
  other.panBy(QPointF(10, 0));
  EXPECT_TRUE(view->isMoving());
  view->setCamera(camera);  // back before `other` goes
}

TEST_F(WorldMapViewTest, TheViewShowsTheBaseUnderTheOverlay) {
  MapLayerData layer;
  layer.version = 1;
  layer.fill = [](int) { return QColor(10, 200, 30); };
  layer.labelFilter = [](int) { return false; };
  view->setLayer(layer);
  const QPointF at = provinceOnScreen().second;
  std::vector<QPointF> drawn;
  view->setOverlay([&drawn](QPainter& painter, const MapCamera&, double, const std::vector<QRectF>&) {
    painter.fillRect(QRectF(0, 0, 10, 10), Qt::magenta);
    drawn.emplace_back();
  });
  const QImage frame = test::render(view.get(), QWidget::RenderFlags());
  EXPECT_EQ(frame.pixelColor(at.toPoint()), QColor(10, 200, 30));
  EXPECT_EQ(frame.pixelColor(5, 5), QColor(Qt::magenta));
  EXPECT_EQ(drawn.size(), 1u);
}

// The overlay keeps its marks off the names under it: it is handed the boxes of the names of the frame it
// is drawn over.
TEST_F(WorldMapViewTest, TheOverlayIsHandedTheNamesOfItsFrame) {
  MapLayerData layer;  // every country named
  layer.version = 1;
  view->setLayer(layer);
  std::vector<QRectF> handed;
  view->setOverlay(
      [&handed](QPainter&, const MapCamera&, double, const std::vector<QRectF>& names) { handed = names; });
  test::render(view.get(), QWidget::RenderFlags());
  EXPECT_FALSE(handed.empty());
  EXPECT_EQ(handed, view->drawnNameBoxes());
}

TEST_F(WorldMapViewTest, AnOverlayTickRedrawsTheOverlayOverTheKeptBase) {
  // The labels are laid out on every base frame and never on an overlay frame alone.
  int labelled = 0;
  MapLayerData layer;
  layer.version = 1;
  layer.labelFilter = [&labelled](int) {
    ++labelled;
    return false;
  };
  view->setLayer(layer);
  std::vector<double> clocks;
  view->setOverlay(
      [&clocks](QPainter&, const MapCamera&, double t, const std::vector<QRectF>&) { clocks.push_back(t); });
  view->setAnimate(true);
  clock.advance(1000);  // past the rest after the fixture's camera move
  test::render(view.get(), QWidget::RenderFlags());
  ASSERT_GT(labelled, 0);
  labelled = 0;
  clock.advance(100);
  test::render(view.get(), QWidget::RenderFlags());
  EXPECT_EQ(labelled, 0);
  ASSERT_EQ(clocks.size(), 2u);
  EXPECT_GT(clocks[1], clocks[0]);

  camera.panBy(QPointF(5, 0));
  test::render(view.get(), QWidget::RenderFlags());
  EXPECT_GT(labelled, 0);
}

TEST_F(WorldMapViewTest, ATapIsReportedOnlyOnceNoSecondTapCanFollow) {
  const auto [province, at] = provinceOnScreen();
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  tap(at);
  clock.advance(interval - 1);
  EXPECT_TRUE(taps.empty());
  clock.advance(1);
  EXPECT_EQ(taps, std::vector<int>{province});
  EXPECT_TRUE(holds.empty());
}

TEST_F(WorldMapViewTest, ATapOnTheSeaReportsNothing) {
  camera.fitWorld();
  const std::optional<QPointF> sea = seaOnScreen();
  ASSERT_TRUE(sea);
  tap(*sea);
  QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, sea->toPoint());
  clock.advance(2000);
  EXPECT_TRUE(taps.empty());
  EXPECT_TRUE(holds.empty());
}

TEST_F(WorldMapViewTest, ADoubleTapZoomsTwiceAtTheSecondPress) {
  const QPointF at = provinceOnScreen().second;
  const double before = camera.scale();
  tap(at);
  clock.advance(100);
  const QPointF second = at + QPointF(5, 0);
  const QPointF world = camera.toWorld(second);
  QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, second.toPoint());
  EXPECT_NEAR(camera.scale() / before, 2, 1e-9);
  const QPointF under = camera.toScreen(world);
  EXPECT_NEAR(under.x(), second.x(), 1e-6);
  EXPECT_NEAR(under.y(), second.y(), 1e-6);
  QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, second.toPoint());
  clock.advance(2000);
  EXPECT_TRUE(taps.empty());
  EXPECT_TRUE(holds.empty());
}

TEST_F(WorldMapViewTest, AHeldPressOrARightClickIsALongPress) {
  const auto [province, at] = provinceOnScreen();
  QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
  clock.advance(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  EXPECT_EQ(holds, std::vector<int>{province});
  QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
  clock.advance(2000);
  EXPECT_TRUE(taps.empty());  // the held press's release is no tap

  QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, at.toPoint());
  EXPECT_EQ(holds, (std::vector<int>{province, province}));
  clock.advance(2000);
  EXPECT_TRUE(taps.empty());
}

TEST_F(WorldMapViewTest, TheOverlayClockStepsAtLeast33MsAndStandsWithoutAnimate) {
  clock.advance(1000);
  EXPECT_EQ(view->overlayClock(), 0);
  EXPECT_FALSE(view->isTicking());
  EXPECT_EQ(clock.pendingTimers(), 0);  // at rest and without animate, nothing waits

  view->setAnimate(true);
  std::set<double> seen;
  for (int ms = 0; ms < 1000; ++ms) {
    clock.advance(1);
    seen.insert(view->overlayClock());
  }
  ASSERT_GT(seen.size(), 15u);
  for (auto it = std::next(seen.begin()); std::next(it) != seen.end(); ++it) {
    EXPECT_GE(*std::next(it) - *it, 0.033);
  }
  EXPECT_NEAR(*seen.rbegin(), 1.0, 0.07);

  view->setAnimate(false);
  clock.advance(100);  // the step under way finishes
  const double stopped = view->overlayClock();
  clock.advance(1000);
  EXPECT_EQ(view->overlayClock(), stopped);
  EXPECT_FALSE(view->isTicking());
}

// Records the region of every paint the view gets.
class PaintRecorder : public QObject {
 public:
  QRegion painted;
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      painted += static_cast<QPaintEvent*>(event)->region();
      ++paints;
    }
    return false;
  }
};

// With only a selection to glow, the clock's steps repaint its box, not the whole map.
TEST_F(WorldMapViewTest, ASelectionAloneRepaintsOnlyItsBoxOnEachStep) {
  const int province = provinceOnScreen().first;
  MapLayerData layer;
  layer.selectedProvince = province;
  view->setLayer(layer);
  clock.advance(1000);  // the move to the province comes to rest
  test::runFrame();
  const QRect box = view->selectionRect();
  ASSERT_FALSE(box.isEmpty());
  ASSERT_NE(box, view->rect());
  struct Case {
    bool onlySelection;
    QRegion expected;
  };
  for (const Case& c : {Case{true, QRegion(box)}, Case{false, QRegion(view->rect())}}) {
    SCOPED_TRACE(c.onlySelection);
    PaintRecorder recorder;
    view->installEventFilter(&recorder);
    view->setAnimate(true, c.onlySelection);
    for (int ms = 0; ms < 600; ms += 10) {
      clock.advance(10);
      test::runFrame();
    }
    view->setAnimate(false);
    clock.advance(100);
    view->removeEventFilter(&recorder);
    EXPECT_GT(recorder.paints, 2);
    EXPECT_EQ(recorder.painted, c.expected);
  }
}

// A glow alone is the map of a paused game with a province selected: it pulses a few steps a second,
// where the clock's 30 steps a second kept the map drawing most of the time nothing happened.
TEST_F(WorldMapViewTest, ASelectionAloneGlowsAFewStepsASecond) {
  MapLayerData layer;
  layer.selectedProvince = provinceOnScreen().first;
  view->setLayer(layer);
  clock.advance(1000);
  test::runFrame();
  struct Case {
    bool onlySelection;
    int least, most;  // paints over a second
  };
  for (const Case& c : {Case{true, 5, 10}, Case{false, 20, 40}}) {
    SCOPED_TRACE(c.onlySelection);
    PaintRecorder recorder;
    view->installEventFilter(&recorder);
    view->setAnimate(true, c.onlySelection);
    for (int ms = 0; ms < 1000; ms += 4) {
      clock.advance(4);
      test::runFrame();
    }
    view->setAnimate(false);
    clock.advance(200);
    view->removeEventFilter(&recorder);
    EXPECT_GE(recorder.paints, c.least);
    EXPECT_LE(recorder.paints, c.most);
  }
}

// A tap is reported only once no second tap can follow, but the player sees at once that it was heard:
// the release marks what lies under the pointer, repainting only there; the report takes the mark away
// for the owner's selection, and a second tap takes it away before it zooms.
TEST_F(WorldMapViewTest, AReleaseMarksItsProvinceAtOnceUntilTheTapIsToldFromADoubleTap) {
  const QColor ground(10, 200, 30);
  const QColor chosen(200, 40, 40);
  const auto countryOf = [](int p) { return p % 3; };
  struct Case {
    const char* what;
    WorldMapView::PressMark mark;
    bool doubleTap;
  };
  for (const Case& c : {Case{"a tap on a province", WorldMapView::PressMark::province, false},
                        Case{"a tap on a country", WorldMapView::PressMark::country, false},
                        Case{"a double tap", WorldMapView::PressMark::country, true}}) {
    SCOPED_TRACE(c.what);
    camera.setTo(QPointF(atlas->width / 2.0, atlas->height / 2.0), camera.fitScale() * 4);
    const auto [province, at] = provinceOnScreen();
    std::optional<int> selected;
    const auto layerWith = [&](int version) {
      MapLayerData layer;
      layer.version = version;
      layer.fill = [&selected, ground, chosen](int p) { return selected == p ? chosen : ground; };
      layer.controller = countryOf;
      layer.labelFilter = [](int) { return false; };
      return layer;
    };
    view->setLayer(layerWith(1));
    // The owner selects what the tap names; the view's own mark must not stay over it.
    view->setOnTap([&](int p) {
      taps.push_back(p);
      selected = p;
      view->setLayer(layerWith(2));
    });
    view->setPressMark(c.mark);
    taps.clear();
    clock.advance(1000);  // the camera comes to rest
    test::runFrame();
    ASSERT_EQ(test::render(view.get(), QWidget::RenderFlags()).pixelColor(at.toPoint()), ground);

    PaintRecorder recorder;
    view->installEventFilter(&recorder);
    tap(at);
    test::runFrame();
    view->removeEventFilter(&recorder);
    EXPECT_TRUE(taps.empty());
    EXPECT_NE(test::render(view.get(), QWidget::RenderFlags()).pixelColor(at.toPoint()), ground);
    EXPECT_TRUE(recorder.painted.contains(at.toPoint()));
    if (c.mark == WorldMapView::PressMark::province) {
      EXPECT_NE(recorder.painted, QRegion(view->rect()));
    }
    std::vector<int> marked;
    for (int p = 0; p < static_cast<int>(geometry.bounds().size()); ++p) {
      if (c.mark == WorldMapView::PressMark::country ? countryOf(p) == countryOf(province) : p == province)
        marked.push_back(p);
    }
    EXPECT_EQ(view->markedProvinces(), marked);
    // The mark names what was tapped, on a tag inside the view that the tap's repaint covers.
    const std::string& name = c.mark == WorldMapView::PressMark::country
                                  ? atlas->countries[static_cast<std::size_t>(countryOf(province))].nameAr
                                  : atlas->provinces[static_cast<std::size_t>(province)].nameAr;
    EXPECT_EQ(view->markName(), QString::fromStdString(name));
    const QRect tag = view->markTag().toAlignedRect();
    EXPECT_FALSE(tag.isEmpty());
    EXPECT_TRUE(view->rect().contains(tag));
    EXPECT_TRUE((QRegion(tag) - recorder.painted).isEmpty());

    if (c.doubleTap) {
      clock.advance(100);
      const QPointF world = camera.toWorld(at);
      tap(at);
      EXPECT_TRUE(view->markedProvinces().empty());
      clock.advance(2000);
      EXPECT_TRUE(taps.empty());
      EXPECT_TRUE(view->markName().isEmpty());
      const QPoint under = camera.toScreen(world).toPoint();
      EXPECT_EQ(test::render(view.get(), QWidget::RenderFlags()).pixelColor(under), ground);
    } else {
      clock.advance(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      EXPECT_EQ(taps, std::vector<int>{province});
      EXPECT_TRUE(view->markedProvinces().empty());
      EXPECT_TRUE(view->markTag().isEmpty());
      EXPECT_EQ(test::render(view.get(), QWidget::RenderFlags()).pixelColor(at.toPoint()), chosen);
    }
    view->setPressMark(WorldMapView::PressMark::province);
  }
}

// Zoomed in on one province of a country, its label point lies off screen: the name still shows, at the edge.
TEST_F(WorldMapViewTest, AMarkedCountryWhoseLabelIsOffScreenIsNamedInsideTheView) {
  MapLayerData layer;
  layer.version = 1;
  layer.controller = [](int p) { return p % 3; };
  layer.labelFilter = [](int) { return false; };
  view->setLayer(layer);
  view->setPressMark(WorldMapView::PressMark::country);
  const QRectF screen(QPointF(0, 0), QSizeF(kView));
  for (int p = 0; p < static_cast<int>(geometry.bounds().size()); ++p) {
    const CountryDef& country = atlas->countries[static_cast<std::size_t>(p % 3)];
    const QPointF centre = geometry.bounds()[static_cast<std::size_t>(p)].center();
    if (geometry.hitTest(centre) != p) continue;
    camera.setTo(centre, camera.fitScale() * 16);
    if (screen.contains(camera.toScreen(QPointF(country.labelX, country.labelY)))) continue;
    SCOPED_TRACE(p);
    clock.advance(1000);
    tap(camera.toScreen(centre));
    EXPECT_EQ(view->markName(), QString::fromStdString(country.nameAr));
    EXPECT_TRUE(view->rect().contains(view->markTag().toAlignedRect()));
    clock.advance(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return;
  }
  FAIL() << "no province whose country's label lies off screen";
}

// A map opened again over the same world and camera, handed the cache of the one before, takes its
// picture and images from there and shows the same; a new version of the world is drawn anew.
TEST_F(WorldMapViewTest, AViewHandedAnotherViewsCacheDrawsFromItUntilTheWorldChanges) {
  QColor colour(10, 200, 30);
  const auto layerWith = [&colour](int version) {
    MapLayerData layer;
    layer.version = version;
    layer.fill = [colour](int) { return colour; };
    layer.labelFilter = [](int) { return false; };
    return layer;
  };
  const QPointF at = provinceOnScreen().second;
  view->setLayer(layerWith(1));
  clock.advance(1000);  // the camera comes to rest
  test::runFrame();
  const QImage first = test::render(view.get(), QWidget::RenderFlags());
  const std::shared_ptr<BaseLayerCache> cache = view->baseCache();
  const auto picture = cache->picture;
  const qint64 snapshot = cache->snapshot.cacheKey();
  ASSERT_TRUE(picture);
  ASSERT_FALSE(cache->snapshot.isNull());
  view.reset();

  auto again = std::make_unique<WorldMapView>(geometry, camera, layerWith(1));
  again->resize(kView);
  again->setCache(cache);
  again->show();
  EXPECT_EQ(test::render(again.get(), QWidget::RenderFlags()), first);
  EXPECT_EQ(cache->picture, picture);
  EXPECT_EQ(cache->snapshot.cacheKey(), snapshot);

  colour = QColor(200, 40, 40);
  again->setLayer(layerWith(2));
  EXPECT_EQ(test::render(again.get(), QWidget::RenderFlags()).pixelColor(at.toPoint()), colour);
  EXPECT_NE(cache->picture, picture);

  // Without one handed, a view draws from a cache of its own.
  again->setCache(nullptr);
  EXPECT_NE(again->baseCache(), cache);
  EXPECT_EQ(test::render(again.get(), QWidget::RenderFlags()).pixelColor(at.toPoint()), colour);
}

TEST_F(WorldMapViewTest, ADriftingMapJumpsBackWithin4PixelsOfTheRightEdge) {
  // The world's right edge 5 px beyond the view's.
  const double scale = camera.fitScale() * 2;
  const double worldWidth = atlas->width * scale;
  camera.setTo(QPointF((kView.width() / 2.0 + worldWidth - kView.width() - 5) / scale, atlas->height / 2.0),
               scale);
  ASSERT_NEAR(camera.offset().x(), kView.width() - worldWidth + 5, 1e-6);
  view->setDrift(true);
  double last = camera.offset().x();
  qint64 elapsed = 0;
  for (; elapsed < 1000 && camera.offset().x() <= last; elapsed += 5) {
    last = camera.offset().x();
    clock.advance(5);
  }
  EXPECT_EQ(camera.offset().x(), 0);
  EXPECT_GE(last, kView.width() - worldWidth + 4);
  EXPECT_NEAR(elapsed, 285, 20);  // the first frame moves nothing, the next, 266 ms on, 2 px at 8 px/s
}

// The drift moves 8 px a second; a frame for every two pixels is all it needs, and none at its rests.
TEST_F(WorldMapViewTest, ADriftAloneRedrawsAboutFourTimesASecond) {
  clock.advance(1000);
  test::runFrame();
  PaintRecorder recorder;
  view->installEventFilter(&recorder);
  view->setDrift(true);
  const double start = camera.offset().x();
  for (int ms = 0; ms < 2000; ms += 5) {
    clock.advance(5);
    test::runFrame();
  }
  view->removeEventFilter(&recorder);
  EXPECT_NEAR(start - camera.offset().x(), 16, 1.5);
  EXPECT_GE(recorder.paints, 6);
  EXPECT_LE(recorder.paints, 9);
  EXPECT_FALSE(view->isMoving());
}

TEST_F(WorldMapViewTest, OneRepaintAtRest180MsAfterTheLastChange) {
  clock.advance(1000);
  const int settled = view->settleCount();
  EXPECT_FALSE(view->isMoving());
  camera.panBy(QPointF(10, 0));
  EXPECT_TRUE(view->isMoving());
  clock.advance(100);
  camera.panBy(QPointF(10, 0));  // restarts the wait
  clock.advance(179);
  EXPECT_EQ(view->settleCount(), settled);
  EXPECT_TRUE(view->isMoving());
  clock.advance(1);
  EXPECT_EQ(view->settleCount(), settled + 1);
  EXPECT_FALSE(view->isMoving());
  clock.advance(1000);
  EXPECT_EQ(view->settleCount(), settled + 1);

  view->hide();  // a hidden view comes to rest without a repaint
  camera.panBy(QPointF(10, 0));
  clock.advance(180);
  EXPECT_FALSE(view->isMoving());
  EXPECT_EQ(view->settleCount(), settled + 1);
}

// A view whose first frame moves (its camera flown as it opens) draws its snapshot's lines in the frames
// after; its resting frame leaves the backdrop for a moment later, while the view is still.
TEST_F(WorldMapViewTest, AnOpeningViewFinishesItsSnapshotOverTheNextFramesAndItsBackdropOnceStill) {
  const std::shared_ptr<BaseLayerCache> cache = view->baseCache();
  ASSERT_TRUE(view->isMoving());
  test::render(view.get(), QWidget::RenderFlags());
  ASSERT_TRUE(cache->snapshotNext.has_value());
  for (int frame = 0; frame < 20 && cache->snapshotNext; ++frame) {
    clock.advance(16);
    test::render(view.get(), QWidget::RenderFlags());
  }
  EXPECT_FALSE(cache->snapshotNext.has_value());
  const qint64 snapshot = cache->snapshot.cacheKey() >> 32;

  clock.advance(180);  // the camera rests
  ASSERT_FALSE(view->isMoving());
  test::render(view.get(), QWidget::RenderFlags());
  EXPECT_EQ(cache->snapshot.cacheKey() >> 32, snapshot);
  EXPECT_TRUE(cache->backdrop.isNull());
  clock.advance(399);
  EXPECT_TRUE(cache->backdrop.isNull());
  clock.advance(1);
  EXPECT_FALSE(cache->backdrop.isNull());

  // Due while the camera moves, it is left to the gesture's frames and the next rest.
  view->setLayer([] {
    MapLayerData layer;
    layer.version = 2;
    return layer;
  }());
  test::render(view.get(), QWidget::RenderFlags());
  EXPECT_EQ(cache->backdropVersion, 0);  // still the first layer's
  camera.panBy(QPointF(1, 0));
  clock.advance(170);
  test::render(view.get(), QWidget::RenderFlags());
  camera.panBy(QPointF(1, 0));
  clock.advance(170);
  camera.panBy(QPointF(1, 0));
  clock.advance(170);
  EXPECT_EQ(cache->backdropVersion, 0);
  clock.advance(180);
  test::render(view.get(), QWidget::RenderFlags());
  clock.advance(400);
  EXPECT_EQ(cache->backdropVersion, 2);
}

TEST_F(WorldMapViewTest, AViewGoneMidSettleLeavesNothingBehind) {
  view->setAnimate(true);
  drag(1000);
  camera.panBy(QPointF(10, 0));
  view.reset();
  EXPECT_EQ(clock.pendingTimers(), 0);
  camera.panBy(QPointF(10, 0));
  clock.advance(2000);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

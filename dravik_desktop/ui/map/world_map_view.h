#pragma once
// The two painters of a world map. `MapPainter` draws the sea, the ocean grid,
// the base layer and the labels; the base layer is recorded once per layer
// version, level of detail, zoom bucket and selected country into a list of draw
// items in world units, and reused as a raster snapshot while the camera moves.
// `OverlayPainter` draws what changes every frame: the glow of the selected
// province and the overlay callback. The map never mirrors; labels are centred.
// `WorldMapView` is the interactive map: wheel, pinch, drag, glide, tap, double
// tap and long press become camera moves and province callbacks, and a frame
// clock animates the overlay, glides after a fling and drifts a menu map
// sideways. The view changes only the camera; the rest is its owner's callbacks.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/map/map_layer.h"

class QNativeGestureEvent;
class QPainter;
class QTouchEvent;

namespace dravik {

class MapCamera;
class MapGeometry;
struct WorldAtlas;
class UiTimer;

/// One recorded draw of the base layer, pointing at a path that outlives the picture's use.
struct MapDrawItem {
  enum class Kind : std::uint8_t { fill, hatch, stroke };
  Kind kind = Kind::fill;
  const QPainterPath* path = nullptr;
  QRectF bounds;       // world units; strokes grown by half their width
  QRgb colour = 0;
  float width = 0;     // strokes: pen width; hatch: stripe width (world units)
  bool round = false;  // round caps and joins
};

/// The recorded base layer: fills without antialiasing (neighbours share their
/// arcs exactly, so plain fills tile without seams), lines with it, stroked arc by
/// arc. Replayed in world units, skipping what lies outside the asked rectangle.
struct MapPicture {
  // The borders and coasts, one path each; shared by the pictures of one layer that differ in their
  // selection alone.
  std::shared_ptr<const std::vector<QPainterPath>> arcs;
  std::vector<MapDrawItem> items;  // in drawing order
  std::size_t provinceFills = 0;   // the leading items, the provinces' fills: all a selection changes
  double hatchStep = 0;            // world units between stripes

  /// Under a painter already in world units: the items from `from` up to `to`.
  void replay(QPainter& painter, const QRectF& world, std::size_t from = 0, std::size_t to = SIZE_MAX) const;
  /// The leading items that are no lines: what a picture shows before its lines are drawn.
  std::size_t areas() const;
};

/// What a view keeps between painters: the picture with its key, the snapshot, and
/// the whole-world backdrop that moving frames show where the snapshot ends.
struct BaseLayerCache {
  std::shared_ptr<const MapPicture> picture;
  int version = -1;
  int lod = -1;
  int bucket = -999;
  int selectedCountry = -2;
  QImage snapshot;
  QRectF snapshotRect;
  double snapshotScale = 0;
  std::optional<std::size_t> snapshotNext;  // a snapshot drawn over several frames: the next item it takes
  QImage backdrop;
  std::shared_ptr<const MapPicture> backdropPicture;  // the coarse picture it was drawn from
  int backdropVersion = -1;
  int backdropSelected = -2;
  QImage sea;  // the gradient for one view size, era and pixel ratio
  bool seaMedieval = false;
  std::vector<QRectF> names;  // the screen boxes of the names last painted, for the overlay to keep clear

  void dropSnapshot();
  void dispose();
};

/// One label of a frame, in screen pixels.
struct MapLabel {
  enum class Kind : std::uint8_t { country, province, city, strait };
  Kind kind = Kind::country;
  int rank = 0;  // who keeps its place when labels meet: capitals, countries, straits, provinces, cities
  QString text;  // empty: a dot only
  QPointF at;    // the text's centre (centred) or the middle of its top edge
  bool topEdge = false;
  double size = 10;
  int weight = 800;
  QColor colour;
  double dotRadius = 0;  // cities
  QPointF dot;
  QColor dotColour;
};

/// A laid-out line of text with its shadow, as an image.
struct MapText {
  QImage image;        // device pixels
  QSizeF textSize;     // logical pixels of the text itself
  QPointF textOrigin;  // where the text's top-left lies in the image, logical pixels
};

class MapPainter {
 public:
  static constexpr int kMaxSnapshotSide = 8192;
  /// The lines a frame adds to a snapshot drawn over several frames.
  static constexpr std::size_t kLinesPerFrame = 4000;

  MapPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer, BaseLayerCache& cache,
              std::function<bool()> moving = {}, double pixelRatio = 2);

  /// One frame in screen pixels.
  void paint(QPainter& painter, QSizeF size);
  /// A resting frame whose backdrop is out of date calls `later` instead of drawing it there; the
  /// owner then calls `refreshBackdrop`. Without one the frame draws it.
  void deferBackdrop(std::function<void()> later) { backdropLater_ = std::move(later); }
  /// Draws the backdrop if it is out of date for the picture this painter's layer recorded.
  void refreshBackdrop();
  bool shouldRepaint(const MapPainter& old) const;

  /// Fine from zoom 2.2, coarse below.
  static int levelFor(double zoom, int lodCount);
  /// floor(log2(zoom)), zooms under 0.1 counted as 0.1.
  static int bucketFor(double zoom);
  /// A country name's size for its on-screen extent e; none below 34 px.
  static std::optional<double> countryFontSize(double extent, int characters, double zoom);

  std::shared_ptr<const MapPicture> buildBase(int lod, int bucket, int selectedCountry) const;
  /// `picture` with another country selected: its fills recorded again, the rest shared.
  std::shared_ptr<const MapPicture> reselect(const MapPicture& picture, int lod, int selectedCountry) const;
  void paintSea(QPainter& painter, QSizeF size) const;
  void paintGrid(QPainter& painter) const;
  bool paintSnapshot(QPainter& painter, QSizeF size);
  /// At rest the view and a quarter of it on each side, drawn whole. `opening`: the view alone, with its
  /// areas only; the lines follow, `kLinesPerFrame` a frame, in `drawMoreSnapshot`.
  void takeSnapshot(bool opening = false);
  /// Adds up to `lines` more of the picture to a snapshot drawn over several frames.
  void drawMoreSnapshot(std::size_t lines);
  /// The snapshot is still being drawn: the view asks for another frame.
  bool snapshotUnfinished() const { return cache_.snapshotNext.has_value(); }
  void takeBackdrop();
  /// The world boxes of the provinces that countries `a` and `b` hold at level `lod`.
  std::vector<QRectF> countriesBoxes(int a, int b, int lod) const;
  /// The parts of `image` that `boxes` reach, where the image shows `origin` at its top left at `factor`
  /// pixels to a world unit: whole pixels grown by the widest stroke, inside the image, those that
  /// meet merged into one. A country's far islands are parts of their own, not one box over the world.
  static std::vector<QRect> mendParts(const std::vector<QRectF>& boxes, QPointF origin, double factor, QRect image);
  /// Paints the parts of `image` that `boxes` reach anew from `picture`.
  static void repaintParts(QImage& image, const MapPicture& picture, QPointF origin, double factor,
                            const std::vector<QRectF>& boxes);
  /// The labels the frame would draw were there room for all, in drawing order.
  std::vector<MapLabel> labelCandidates() const;
  void provinceCandidates(std::vector<MapLabel>& out, const QRectF& shown) const;
  void cityCandidates(std::vector<MapLabel>& out, const QRectF& shown) const;
  /// The frame's labels, placed so that no text covers another: a country's name shrinks, down
  /// to the smallest size, or goes; a city that loses its name keeps its dot.
  std::vector<MapLabel> placedLabels() const;
  /// The screen boxes the labels' names take, as placed: each text with a little room around it.
  std::vector<QRectF> nameBoxes(const std::vector<MapLabel>& labels) const;
  /// Draws the labels and keeps their names' boxes in the cache.
  void paintLabels(QPainter& painter) const;
  QRectF countryBounds(int country) const;

 private:
  bool _moving() const { return moving_ && moving_(); }
  void _paintPicture(QPainter& painter, QSizeF size) const;
  void _addProvinceFills(MapPicture& picture, int lod, int selectedCountry) const;
  bool _backdropStale() const;

  const WorldAtlas& atlas_;
  const MapGeometry& geometry_;
  const MapCamera& camera_;
  MapLayerData layer_;
  BaseLayerCache& cache_;
  std::function<bool()> moving_;
  double pixelRatio_;
  std::function<void()> backdropLater_;
};

/// The cached text: one right-to-left line, its size rounded, with a blurred shadow.
const MapText& mapText(const QString& text, const QColor& colour, double size, int weight = 800,
                     double pixelRatio = 1);

class OverlayPainter {
 public:
  using Overlay = MapOverlay;

  OverlayPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer, Overlay overlay = {},
                  int revision = 0, double clock = 0, std::vector<QRectF> names = {});

  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const OverlayPainter& old) const;
  /// The selected province's pulse, 0.1 … 1.0.
  static double pulse(double seconds);

 private:
  const MapGeometry& geometry_;
  const MapCamera& camera_;
  MapLayerData layer_;
  Overlay overlay_;
  int revision_;
  double clock_;
  std::vector<QRectF> names_;
};

class WorldMapView final : public QWidget {
  Q_OBJECT

 public:
  using ProvinceCallback = std::function<void(int province)>;
  /// What a tap marks at once while the view waits to tell it from a double tap: the province under
  /// the pointer, or every province of the country that holds it.
  enum class PressMark : std::uint8_t { province, country };

  WorldMapView(const MapGeometry& geometry, MapCamera& camera, MapLayerData layer, QWidget* parent = nullptr);
  ~WorldMapView() override;

  void setCamera(MapCamera& camera);
  /// Draws from `cache`, which its owner keeps between views: a map opened again over the same layer
  /// version and camera takes its picture and images from there instead of drawing the world anew.
  /// None: a cache of the view's own.
  void setCache(std::shared_ptr<BaseLayerCache> cache);
  void setLayer(MapLayerData layer);
  void setOverlay(OverlayPainter::Overlay overlay);
  /// The controller's state revision; a change repaints the overlay.
  void setRevision(int revision);
  void setOnTap(ProvinceCallback onTap) { onTap_ = std::move(onTap); }
  void setOnLongPress(ProvinceCallback onLongPress) { onLongPress_ = std::move(onLongPress); }
  void setPressMark(PressMark mark) { pressMark_ = mark; }
  /// Runs the overlay clock; with `onlySelection` nothing but the selection's glow moves, so only
  /// its box is repainted on each step.
  void setAnimate(bool animate, bool onlySelection = false);
  void setDrift(bool drift);

  const MapLayerData& layer() const { return layer_; }
  const OverlayPainter::Overlay& overlay() const { return overlay_; }
  /// The boxes of the names the view drew last, which its overlay keeps clear of.
  const std::vector<QRectF>& drawnNameBoxes() const { return names_; }
  const std::shared_ptr<BaseLayerCache>& baseCache() const { return cache_; }
  const MapGeometry& geometry() const { return geometry_; }
  MapCamera& camera() const { return *camera_; }
  bool animates() const { return animate_; }
  bool animatesOnlySelection() const { return animateSelectionOnly_; }
  /// The selected province's box on screen, where its glow is drawn; empty without one.
  QRect selectionRect() const;
  /// The provinces a tap not yet reported marks; empty once it is reported or turned into a double tap.
  const std::vector<int>& markedProvinces() const { return marked_; }
  /// The name the mark shows (the country's, else the province's) and its tag on screen; both empty
  /// without a mark.
  const QString& markName() const { return markName_; }
  QRectF markTag() const;
  double overlayClock() const { return clock_; }
  int settleCount() const { return settles_; }
  bool isMoving() const { return moving_; }
  bool isFlinging() const { return flinging_; }
  bool isTicking() const { return ticking_; }
  QPointF flingVelocity() const { return velocity_; }

  // The gesture steps every pointer source feeds, in the view's pixels.
  void scaleStart(QPointF focal);
  void scaleUpdate(QPointF focal, double scale, int pointers);
  void scaleEnd(QPointF velocity);
  void onTick(qint64 nowMs);
  void run(bool resume = false);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct Sample {
    qint64 ms;
    QPointF at;
  };
  struct BaseKey {
    double scale = -1;
    QPointF offset;
    QSize size;
    int settles = -1;
    int version = -1;
    std::optional<int> selectedCountry;
    double ratio = 0;
    bool operator==(const BaseKey&) const = default;
  };

  void _onCamera();
  void _press(QPointF at);
  void _move(QPointF at);
  void _release(QPointF at);
  void _touch(QTouchEvent* event);
  void _nativeGesture(QNativeGestureEvent* event);
  void _report(QPointF at, const ProvinceCallback& callback) const;
  void _markPressed(QPointF at);
  void _clearPressed();
  QRegion _pressedRegion() const;
  double _tagRatio() const;
  void _paintPressed(QPainter& painter) const;
  void _sample(QPointF at);
  QPointF _endVelocity() const;
  void _listen();
  double _pixelRatio() const;

  const MapGeometry& geometry_;
  QPointer<MapCamera> camera_;
  MapLayerData layer_;
  OverlayPainter::Overlay overlay_;
  int revision_ = 0;
  ProvinceCallback onTap_;
  ProvinceCallback onLongPress_;
  bool animate_ = false;
  bool drift_ = false;
  bool animateSelectionOnly_ = false;
  bool drifting_ = false;  // the camera change under way is a drift step

  // The frame clock.
  std::unique_ptr<UiTimer> ticker_;
  bool ticking_ = false;
  double clock_ = 0;
  std::optional<qint64> start_;
  std::optional<qint64> last_;
  std::unique_ptr<UiTimer> rearm_;

  // Gestures.
  double lastScale_ = 1;
  QPointF focal_;
  QPointF velocity_;
  bool flinging_ = false;
  bool pressed_ = false;
  bool dragging_ = false;
  bool held_ = false;            // the press became a long press: its release is no tap
  bool swallowRelease_ = false;  // the press was a double tap's second one
  QPointF pressAt_;
  QPointF tapAt_;
  PressMark pressMark_ = PressMark::province;
  std::vector<int> marked_;
  QString markName_;
  QPointF markAt_;  // world units: the label point of what is marked
  std::deque<Sample> samples_;
  std::unique_ptr<UiTimer> tapTimer_;
  std::unique_ptr<UiTimer> holdTimer_;
  int wheelY_ = 0;
  int wheelX_ = 0;
  bool pinching_ = false;
  bool pinched_ = false;  // a pinch ended; the last finger's lift is no tap
  double pinchSpread_ = 0;
  double nativeScale_ = 1;

  // Rest and the base frame.
  std::unique_ptr<UiTimer> settle_;
  std::unique_ptr<UiTimer> backdrop_;  // the backdrop a resting frame left for later
  std::unique_ptr<UiTimer> lines_;     // the next frame of a snapshot drawn over several
  bool moving_ = false;
  int settles_ = 0;
  std::shared_ptr<BaseLayerCache> cache_;
  std::vector<QRectF> names_;  // of this view's base frame: a shared cache holds those of the last view drawn
  QImage base_;
  BaseKey baseKey_;
};

}  // namespace dravik

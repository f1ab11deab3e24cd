#pragma once
// The world map's base painter. `MapPainter` draws the sea, the ocean grid,
// the base layer and the labels; the base layer is recorded once per layer
// version, level of detail, zoom bucket and selected country into a list of draw
// items in world units, and reused as a raster snapshot while the camera moves.
// The map never mirrors; labels are centred.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/map/map_layer.h"

class QPainter;

namespace dravik {

class MapCamera;
class MapGeometry;
struct WorldAtlas;

/// One recorded draw of the base layer, pointing at a path that outlives the picture's use.
struct MapDrawItem {
  enum class Kind : std::uint8_t { fill, hatch, stroke };
  Kind kind = Kind::fill;
  const QPainterPath* path = nullptr;
  QRectF bounds;  // world units; strokes grown by half their width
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
  static std::vector<QRect> mendParts(const std::vector<QRectF>& boxes, QPointF origin, double factor,
                                      QRect image);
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

}  // namespace dravik

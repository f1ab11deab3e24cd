#pragma once
// The two painters of a world map. `_MapPainter` draws the sea, the ocean grid,
// the base layer and the labels; the base layer is recorded once per layer
// version, level of detail, zoom bucket and selected country into a list of draw
// items in world units, and reused as a raster snapshot while the camera moves.
// `_OverlayPainter` draws what changes every frame: the glow of the selected
// province and the overlay callback. The map never mirrors; labels are centred.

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

#include "features/game/map_layers.h"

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
  QRectF bounds;       // world units; strokes grown by half their width
  QRgb colour = 0;
  float width = 0;     // strokes: pen width; hatch: stripe width (world units)
  bool round = false;  // round caps and joins
};

/// The recorded base layer: fills without antialiasing (neighbours share their
/// arcs exactly, so plain fills tile without seams), lines with it, stroked arc by
/// arc. Replayed in world units, skipping what lies outside the asked rectangle.
struct MapPicture {
  std::vector<QPainterPath> arcs;  // the borders and coasts, one path each
  std::vector<MapDrawItem> items;  // in drawing order
  double hatchStep = 0;            // world units between stripes

  /// Under a painter already in world units.
  void replay(QPainter& painter, const QRectF& world) const;
};

/// What a view keeps between painters: the picture with its key, the snapshot, and
/// the whole-world backdrop that moving frames show where the snapshot ends.
struct _BaseLayerCache {
  std::shared_ptr<const MapPicture> picture;
  int version = -1;
  int lod = -1;
  int bucket = -999;
  int selectedCountry = -2;
  QImage snapshot;
  QRectF snapshotRect;
  double snapshotScale = 0;
  QImage backdrop;
  int backdropVersion = -1;
  int backdropSelected = -2;
  QImage sea;  // the gradient for one view size, era and pixel ratio
  bool seaMedieval = false;

  void dropSnapshot();
  void dispose();
};

/// One label of a frame, in screen pixels, before any text work.
struct MapLabel {
  enum class Kind : std::uint8_t { country, province, city, strait };
  Kind kind = Kind::country;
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

class _MapPainter {
 public:
  static constexpr int kMaxSnapshotSide = 8192;

  _MapPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer, _BaseLayerCache& cache,
              std::function<bool()> moving = {}, double pixelRatio = 2);

  /// One frame in screen pixels.
  void paint(QPainter& painter, QSizeF size);
  bool shouldRepaint(const _MapPainter& old) const;

  /// Fine from zoom 2.2, coarse below.
  static int levelFor(double zoom, int lodCount);
  /// floor(log2(zoom)), zooms under 0.1 counted as 0.1.
  static int bucketFor(double zoom);
  /// A country name's size for its on-screen extent e; none below 34 px.
  static std::optional<double> countryFontSize(double extent, int characters, double zoom);

  std::shared_ptr<const MapPicture> _buildBase(int lod, int bucket, int selectedCountry) const;
  void _paintSea(QPainter& painter, QSizeF size) const;
  void _paintGrid(QPainter& painter) const;
  bool _paintSnapshot(QPainter& painter, QSizeF size);
  void _takeSnapshot();
  void _takeBackdrop();
  std::vector<MapLabel> _labels() const;
  void _paintLabels(QPainter& painter) const;
  QRectF _countryBounds(int country) const;

 private:
  bool _moving() const { return moving_ && moving_(); }
  void _paintPicture(QPainter& painter, QSizeF size) const;

  const WorldAtlas& atlas_;
  const MapGeometry& geometry_;
  const MapCamera& camera_;
  MapLayerData layer_;
  _BaseLayerCache& cache_;
  std::function<bool()> moving_;
  double pixelRatio_;
};

/// The cached text: one right-to-left line, its size rounded, with a blurred shadow.
const MapText& _text(const QString& text, const QColor& colour, double size, int weight = 800,
                     double pixelRatio = 1);

class _OverlayPainter {
 public:
  using Overlay = std::function<void(QPainter&, const MapCamera&, double seconds)>;

  _OverlayPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer, Overlay overlay = {},
                  int revision = 0, double clock = 0);

  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const _OverlayPainter& old) const;
  /// The selected province's pulse, 0.1 … 1.0.
  static double pulse(double seconds);

 private:
  const MapGeometry& geometry_;
  const MapCamera& camera_;
  MapLayerData layer_;
  Overlay overlay_;
  int revision_;
  double clock_;
};

}  // namespace dravik

/*
 * Draws a frame in a fixed order: sea image, ocean grid, province layer, labels. The province
 * layer is recorded as a list of draw items and recorded again when its key in the shared cache
 * (layer version, level, zoom bucket, selected country) no longer fits. What reaches the screen is
 * the snapshot or, failing that, a replay of the list. The recording order matters: province
 * fills, then hatching and lakes, then strokes, because a changed selection and the count of areas
 * both cut the list at those places.
 */
#include "ui/map/map_painter.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "core/theme/color_mix.h"
#include "data/world_atlas.h"
#include "rules/era.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/map_painter_parts.h"
#include "ui/palette.h"

namespace dravik {
namespace {

// QRectF::intersects calls a line's zero-height rectangle empty; a stroke still shows.
bool _overlaps(const QRectF& a, const QRectF& b) {
  // Inclusive on all four sides, so boxes that merely touch count as overlapping.
  return a.left() <= b.right() && a.right() >= b.left() && a.top() <= b.bottom() && a.bottom() >= b.top();
}

}  // namespace

// Both tables live as long as the process, but the choice is made on each call: a reference kept
// over a change of era would go on giving the old colours. The values are positional, so their
// order must match the fields of EraColours.
const EraColours& eraColours() {
  static const EraColours modern{0xFF0B2236, 0xFF040B14, 0xFF0A2238, 0x664FA3D1, 0x8869B7DB,
                                 1.0,        0x40FFFFFF, 0xCC0B1220, 0x55E2E8F0, 0xE6F8FAFC,
                                 0xB3E2E8F0, 0xFFF8FAFC, 0xFFF59E0B, 0xCCF1F5F9, 0xFFFDE68A};
  static const EraColours medieval{0xFFA9BFB0, 0xFF8DA697, 0xFFA9BFB0, 0x995B7F8C, 0xCC5A4026,
                                   1.4,        0x405A4026, 0xDD3A2614, 0x55F2E3C2, 0xF03A2614,
                                   0xB35A4026, 0xFF3A2614, 0xFF8E1F1A, 0xFF3A2614, 0xFF8E1F1A};
  return isMedieval() ? medieval : modern;
}

// ---- the recorded base layer ------------------------------------------------------------------

std::size_t MapPicture::areas() const {
  // Relies on buildBase recording every fill and hatch before the first stroke. With no stroke at
  // all the search ends at items.end() and the whole list counts as areas.
  const auto line = std::find_if(items.begin(), items.end(),
                                 [](const MapDrawItem& i) { return i.kind == MapDrawItem::Kind::stroke; });
  return static_cast<std::size_t>(line - items.begin());
}

// The items hold bare pointers: the geometry must still own the province, lake and river paths,
// and this picture its arcs. The outer save and restore give the painter back its hints, pen and
// brush.
void MapPicture::replay(QPainter& painter, const QRectF& world, std::size_t from, std::size_t to) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  bool antialiased = false;
  QRgb pen = 0;
  // No recorded width is negative, so the first stroke is sure to set its pen.
  float penWidth = -1;
  bool penRound = false;
  auto antialias = [&](bool on) {
    if (on == antialiased) return;
    painter.setRenderHint(QPainter::Antialiasing, on);
    antialiased = on;
  };
  // The default end is SIZE_MAX, cut here to the list; a start at or past the end draws nothing.
  to = std::min(to, items.size());
  for (std::size_t i = from; i < to; ++i) {
    const MapDrawItem& item = items[i];
    if (!_overlaps(item.bounds, world)) continue;
    switch (item.kind) {
      case MapDrawItem::Kind::fill:
        antialias(false);
        painter.fillPath(*item.path, QColor::fromRgba(item.colour));
        break;
      case MapDrawItem::Kind::hatch: {
        // Switched on before the save below, so the hint survives the restore and `antialiased`
        // still matches the painter.
        antialias(true);
        painter.save();
        // Within a clip already set: a part painted anew stays inside its rectangle.
        painter.setClipPath(*item.path, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        painter.setPen(QPen(QColor::fromRgba(item.colour), item.width));
        const QRectF& b = item.bounds;
        const double h = b.height();
        // Stripes rise to the right at 45 degrees, each as wide as the box is high, so the first
        // starts one height left of the box. With left 100, right 150, height 20 and step 7, x
        // runs from 80 to 143, and the first stripe ends in the top left corner. The step must be
        // above zero or the loop would not end.
        for (double x = b.left() - h; x < b.right(); x += hatchStep)
          painter.drawLine(QPointF(x, b.bottom()), QPointF(x + h, b.top()));
        painter.restore();
        penWidth = -1;
        break;
      }
      case MapDrawItem::Kind::stroke:
        antialias(true);
        // buildBase records strokes of one style in a row, so one pen serves the whole run.
        if (item.colour != pen || item.width != penWidth || item.round != penRound) {
          QPen p(QColor::fromRgba(item.colour), item.width);
          if (item.round) {
            p.setCapStyle(Qt::RoundCap);
            p.setJoinStyle(Qt::RoundJoin);
          } else {
            p.setCapStyle(Qt::FlatCap);
            p.setJoinStyle(Qt::MiterJoin);
          }
          painter.setPen(p);
          pen = item.colour;
          penWidth = item.width;
          penRound = item.round;
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(*item.path);
        break;
    }
  }
  painter.restore();
}

// Clearing snapshotNext as well makes snapshotUnfinished() false, so no further frame is asked for
// on behalf of an image that is gone. The picture and its key stay.
void BaseLayerCache::dropSnapshot() {
  snapshot = QImage();
  snapshotRect = QRectF();
  snapshotScale = 0;
  snapshotNext.reset();
}

// The key of the picture is left as it was: the null picture alone makes the next paint record
// anew. For the backdrop, -2 differs from every real selection, because -1 already means that no
// country is selected.
void BaseLayerCache::dispose() {
  dropSnapshot();
  sea = QImage();
  picture.reset();
  backdrop = QImage();
  backdropPicture.reset();
  backdropVersion = -1;
  backdropSelected = -2;
}

// ---- the map painter --------------------------------------------------------------------------

MapPainter::MapPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer,
                       BaseLayerCache& cache, std::function<bool()> moving, double pixelRatio)
    : atlas_(geometry.atlas()),
      geometry_(geometry),
      camera_(camera),
      layer_(std::move(layer)),
      cache_(cache),
      moving_(std::move(moving)),
      pixelRatio_(pixelRatio > 0 ? pixelRatio : 2) {}

// The layer's functions cannot be compared, so its version stands for them: new colours or
// controllers show up here only under a new version.
bool MapPainter::shouldRepaint(const MapPainter& old) const {
  return !(old.layer_.version == layer_.version && old.layer_.selectedCountry == layer_.selectedCountry &&
           &old.cache_ == &cache_);
}

int MapPainter::levelFor(double zoom, int lodCount) {
  // The inner max keeps the level at 0 when there are no levels. With three levels, zoom 2.2 gives
  // 2 and zoom 2.1 gives 0.
  return zoom >= 2.2 ? std::max(lodCount - 1, 0) : 0;
}

int MapPainter::bucketFor(double zoom) {
  // Floor, not truncation, keeps zooms below 1 apart: 0.7 has the logarithm -0.51 and falls in
  // bucket -1, while 3 has 1.58 and falls in bucket 1.
  return static_cast<int>(std::floor(std::log2(std::max(zoom, 0.1))));
}

std::optional<double> MapPainter::countryFontSize(double extent, int characters, double zoom) {
  if (extent < 34) return std::nullopt;
  // The divisor estimates the name's width in font sizes, with some room at the ends. Eight
  // characters give 8, so an extent of 120 asks for size 15; an extent of 400 asks for 50 and is
  // cut to 24, or to 20 beyond zoom 6.
  return std::clamp(extent / (0.75 * characters + 2), kSmallestCountrySize, zoom > 6 ? 20.0 : 24.0);
}

void MapPainter::paint(QPainter& painter, QSizeF size) {
  paintSea(painter, size);
  const double zoom = camera_.zoom();
  const int lod = levelFor(zoom, geometry_.lodCount());
  const int bucket = bucketFor(zoom);
  const int selected = layer_.selectedCountry.value_or(-1);
  // A moving frame never draws vectors: a new level or bucket waits for the camera to rest.
  const bool layerChanged = cache_.version != layer_.version || cache_.selectedCountry != selected;
  // While the camera moves, the cached level and bucket keep their old values, so this stays true
  // and the first resting frame records the new picture.
  const bool zoomChanged = cache_.lod != lod || cache_.bucket != bucket;
  if (!cache_.picture || layerChanged || (zoomChanged && !_moving())) {
    // A new selection alone changes the two countries' provinces only: the images are mended there.
    const bool selectionOnly = cache_.picture && !zoomChanged && cache_.version == layer_.version &&
                               !cache_.snapshot.isNull() && !cache_.snapshotNext;
    // Mending needs a finished snapshot of the same version, level and bucket. In all other cases
    // the picture is recorded whole and the snapshot dropped, since it shows the old one.
    cache_.picture =
        selectionOnly ? reselect(*cache_.picture, lod, selected) : buildBase(lod, bucket, selected);
    if (selectionOnly) {
      // cache_.selectedCountry still names the previous country here, so the boxes cover both the
      // one losing its highlight and the one gaining it. The key must therefore be updated after
      // this call.
      repaintParts(cache_.snapshot, *cache_.picture, cache_.snapshotRect.topLeft(),
                   cache_.snapshotScale * clampedPixelRatio(pixelRatio_),
                   countriesBoxes(cache_.selectedCountry, selected, lod));
    } else {
      cache_.dropSnapshot();
    }
    cache_.version = layer_.version;
    cache_.lod = lod;
    cache_.bucket = bucket;
    cache_.selectedCountry = selected;
  }
  painter.save();
  mapTranslateScale(painter, camera_.offset(), camera_.scale());
  paintGrid(painter);
  painter.restore();
  // A false result means that no snapshot served this frame, so the recorded items are drawn
  // directly.
  if (!paintSnapshot(painter, size)) _paintPicture(painter, size);
  paintLabels(painter);
}

// Needs cache_.picture, which paint has set by then. The visible world is grown by four screen
// pixels a side, which is 2 world units at scale 2.
void MapPainter::_paintPicture(QPainter& painter, QSizeF size) const {
  painter.save();
  mapTranslateScale(painter, camera_.offset(), camera_.scale());
  const double s = camera_.scale();
  const QRectF world(camera_.toWorld(QPointF(0, 0)), camera_.toWorld(QPointF(size.width(), size.height())));
  cache_.picture->replay(painter, world.adjusted(-4 / s, -4 / s, 4 / s, 4 / s));
  painter.restore();
}

void MapPainter::paintSea(QPainter& painter, QSizeF size) const {
  // The gradient is the same every frame of a view; painting it anew costs more than the rest of a moving
  // frame.
  const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // Rounded up so that a fractional size leaves no uncovered edge: 100.5 logical pixels at ratio
  // 1.5 take 151.
  const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)),
                     static_cast<int>(std::ceil(size.height() * dpr)));
  if (pixels.isEmpty()) return;
  const bool medieval = isMedieval();
  if (cache_.sea.size() != pixels || cache_.sea.devicePixelRatio() != dpr || cache_.seaMedieval != medieval) {
    const EraColours& era = eraColours();
    QImage sea(pixels, QImage::Format_ARGB32_Premultiplied);
    sea.setDevicePixelRatio(dpr);
    QPainter p(&sea);
    const QPointF centre(size.width() / 2, size.height() / 2);
    // The radius follows the shorter side. In a view of 1920 by 1080 it is 1296, while a corner
    // lies about 1101 from the centre, so the corners stop short of the pure outer colour.
    QRadialGradient gradient(centre, 1.2 * std::min(size.width(), size.height()));
    gradient.setColorAt(0, argb(era.seaInner));
    gradient.setColorAt(1, argb(era.seaOuter));
    // A new QImage starts with undefined pixels, so the gradient has to replace them rather than
    // blend with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(QPointF(0, 0), size), gradient);
    // The painter must let go of the image before it is moved into the cache.
    p.end();
    cache_.sea = std::move(sea);
    cache_.seaMedieval = medieval;
  }
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPointF(0, 0), cache_.sea);
  painter.restore();
}

// Expects a painter already in world units. The atlas needs a width and height above zero, since
// the steps of both loops are fractions of them.
void MapPainter::paintGrid(QPainter& painter) const {
  const double w = atlas_.width;
  const double h = atlas_.height;
  // Only the visible stretch of each line: a stroke across the whole zoomed world costs a frame's budget.
  const QRectF v = camera_.viewport().isEmpty() ? QRectF(0, 0, w, h) : camera_.visibleWorld();
  const double x0 = std::max(0.0, v.left());
  const double x1 = std::min(w, v.right());
  const double y0 = std::max(0.0, v.top());
  const double y1 = std::min(h, v.bottom());
  // One screen pixel wide, as thin rectangles: the raster engine fills those far faster than it strokes
  // lines.
  const double px = 1 / camera_.scale();
  const QColor colour = GamePalette::oceanGrid();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (double x = 0; x <= w; x += w / 24) {
    if (x >= v.left() && x <= v.right() && y0 < y1)
      painter.fillRect(QRectF(x - px / 2, y0, px, y1 - y0), colour);
  }
  for (double y = 0; y <= h; y += h / 12) {
    if (y >= v.top() && y <= v.bottom() && x0 < x1)
      painter.fillRect(QRectF(x0, y - px / 2, x1 - x0, px), colour);
  }
  painter.restore();
}

std::shared_ptr<const MapPicture> MapPainter::buildBase(int lod, int bucket, int selectedCountry) const {
  const EraColours& era = eraColours();
  // The middle of the bucket on a logarithmic scale: bucket 1 spans zooms 2 to 4 and gives 2.83.
  // Widths are fixed for the whole bucket, so a line meant as one pixel shows as 0.71 at zoom 2
  // and nears 1.41 towards 4.
  const double zb = std::pow(2.0, bucket + 0.5);
  const double px = 1 / (camera_.fitScale() * zb);
  auto picture = std::make_shared<MapPicture>();
  picture->hatchStep = 7 * px;
  std::vector<MapDrawItem>& items = picture->items;
  const std::vector<QPainterPath>& paths = geometry_.pathsFor(lod);
  const std::vector<QRectF>& bounds = geometry_.bounds();
  const int n = static_cast<int>(paths.size());

  std::vector<int> controllers(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < n; ++i)
    controllers[static_cast<std::size_t>(i)] = layer_.controller ? layer_.controller(i) : -1;

  // Keeps the address of the path, so the path must belong to the geometry and not be a temporary.
  auto fill = [&](const QPainterPath& path, QRectF box, QRgb colour) {
    items.push_back({MapDrawItem::Kind::fill, &path, box, colour, 0, false});
  };
  // Must come before any other item, because it stores the length of the list as the count of
  // province fills.
  _addProvinceFills(*picture, lod, selectedCountry);
  if (layer_.hatch) {
    for (int i = 0; i < n; ++i) {
      const QPainterPath& path = paths[static_cast<std::size_t>(i)];
      const QRectF& box = bounds[static_cast<std::size_t>(i)];
      if (path.isEmpty() || box.isEmpty() || !layer_.hatch(i)) continue;
      items.push_back(
          {MapDrawItem::Kind::hatch, &path, box, 0x55000000, static_cast<float>(2.2 * px), false});
    }
  }
  for (const QPainterPath& lake : geometry_.lakePaths()) fill(lake, lake.controlPointRect(), era.lake);

  auto stroke = [&](const QPainterPath& path, QRgb colour, double width, bool round) {
    // The box grows by half the pen width, or replay would skip a thick line whose middle lies
    // just outside the view.
    const double g = width / 2;
    items.push_back({MapDrawItem::Kind::stroke, &path, path.controlPointRect().adjusted(-g, -g, g, g), colour,
                     static_cast<float>(width), round});
  };
  // zb takes one value per bucket, 1.41 for bucket 0 and 2.83 for bucket 1, so this test and the
  // 2.4 for inner borders below both first pass at zoom 2.
  if (zb > 1.6) {
    for (const QPainterPath& river : geometry_.riverPaths()) stroke(river, era.river, 1.1 * px, false);
  }

  const int arcs = geometry_.arcCount(lod);
  // Arc j has its two provinces at 2j and 2j + 1, a negative number meaning none. For a level
  // without a table no arc is stroked.
  const std::vector<std::int32_t>* sides = lod >= 0 && lod < static_cast<int>(atlas_.arcSides.size())
                                               ? &atlas_.arcSides[static_cast<std::size_t>(lod)]
                                               : nullptr;
  std::vector<int> coast, inner, border;
  auto arcPaths = std::make_shared<std::vector<QPainterPath>>();
  arcPaths->reserve(static_cast<std::size_t>(arcs));  // the items point into it: no reallocation
  for (int j = 0; j < arcs; ++j) {
    if (!sides || static_cast<std::size_t>(2 * j + 1) >= sides->size()) break;
    const int a = (*sides)[static_cast<std::size_t>(2 * j)];
    const int b = (*sides)[static_cast<std::size_t>(2 * j + 1)];
    if (a < 0) continue;
    std::vector<int>* into = nullptr;
    auto controllerOf = [&](int p) { return p < n ? controllers[static_cast<std::size_t>(p)] : -1; };
    // One side only is a coast. Equal controllers make an inner border, also when nobody holds
    // either side, and that is left out at low zoom.
    if (b < 0)
      into = &coast;
    else if (controllerOf(a) == controllerOf(b))
      into = zb > 2.4 ? &inner : nullptr;
    else
      into = &border;
    if (!into) continue;
    QPainterPath path;
    geometry_.addArc(path, lod, j);
    if (path.isEmpty()) continue;
    // The index is taken before the push and so names the path about to be added. It differs from
    // j once an arc has been skipped.
    into->push_back(static_cast<int>(arcPaths->size()));
    arcPaths->push_back(std::move(path));
  }
  const std::vector<QPainterPath>& arc = *arcPaths;
  for (int k : coast) stroke(arc[static_cast<std::size_t>(k)], era.coast, era.coastWidth * px, false);
  for (int k : inner) stroke(arc[static_cast<std::size_t>(k)], era.inner, 0.6 * px, false);
  // All dark lines go down before any light one, so that where borders meet no dark stroke covers
  // a neighbour's light core.
  for (int k : border) stroke(arc[static_cast<std::size_t>(k)], era.borderDark, 2.6 * px, true);
  for (int k : border) stroke(arc[static_cast<std::size_t>(k)], era.borderLight, 0.7 * px, true);
  // Moving the pointer leaves the vector where it is, so the addresses in the items stay valid for
  // as long as a picture holds the arcs.
  picture->arcs = std::move(arcPaths);
  return picture;
}

void MapPainter::_addProvinceFills(MapPicture& picture, int lod, int selectedCountry) const {
  const std::vector<QPainterPath>& paths = geometry_.pathsFor(lod);
  const int n = static_cast<int>(paths.size());
  for (int i = 0; i < n; ++i) {
    const QPainterPath& path = paths[static_cast<std::size_t>(i)];
    if (path.isEmpty()) continue;
    const QRectF box = path.controlPointRect();
    const QRgb colour = layer_.fill ? layer_.fill(i).rgba() : GamePalette::disputed().rgba();
    picture.items.push_back({MapDrawItem::Kind::fill, &path, box, colour, 0, false});
    // The highlight is a second fill over the first, white at about 13 percent, so the number of
    // leading items varies with the selection.
    if (selectedCountry >= 0 && layer_.controller && layer_.controller(i) == selectedCountry)
      picture.items.push_back({MapDrawItem::Kind::fill, &path, box, 0x22FFFFFF, 0, false});
  }
  picture.provinceFills = picture.items.size();
}

// `lod` must be the level `old` was recorded at, since its hatches and lines are copied as they
// are. If 100 provinces gave 105 leading items and the new country holds 8 of them, the new
// picture starts with 108, followed by the old items from 105 on.
std::shared_ptr<const MapPicture> MapPainter::reselect(const MapPicture& old, int lod,
                                                       int selectedCountry) const {
  auto picture = std::make_shared<MapPicture>();
  picture->arcs = old.arcs;
  picture->hatchStep = old.hatchStep;
  _addProvinceFills(*picture, lod, selectedCountry);
  picture->items.insert(picture->items.end(),
                        old.items.begin() + static_cast<std::ptrdiff_t>(old.provinceFills), old.items.end());
  return picture;
}

QRectF MapPainter::countryBounds(int country) const {
  return geometry_.countryBox(country);
}

}  // namespace dravik

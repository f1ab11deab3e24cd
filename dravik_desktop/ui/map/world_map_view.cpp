#include "ui/map/world_map_view.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <unordered_map>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "data/world_atlas.h"
#include "rules/era.h"
#include "ui/map/label_layout.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/palette.h"

namespace dravik {
namespace {

// The painter's colours of one era.
struct EraColours {
  unsigned int seaInner, seaOuter, lake, river, coast;
  double coastWidth;
  unsigned int inner, borderDark, borderLight, label, provinceLabel, dot, capitalDot, cityName, capitalName;
};

const EraColours& _era() {
  static const EraColours modern{0xFF0B2236, 0xFF040B14, 0xFF0A2238, 0x664FA3D1, 0x8869B7DB, 1.0,
                                 0x40FFFFFF, 0xCC0B1220, 0x55E2E8F0, 0xE6F8FAFC, 0xB3E2E8F0, 0xFFF8FAFC,
                                 0xFFF59E0B, 0xCCF1F5F9, 0xFFFDE68A};
  static const EraColours medieval{0xFFA9BFB0, 0xFF8DA697, 0xFFA9BFB0, 0x995B7F8C, 0xCC5A4026, 1.4,
                                   0x405A4026, 0xDD3A2614, 0x55F2E3C2, 0xF03A2614, 0xB35A4026, 0xFF3A2614,
                                   0xFF8E1F1A, 0xFF3A2614, 0xFF8E1F1A};
  return isMedieval() ? medieval : modern;
}

// Closed-open on both axes, so a point on the right or bottom edge is outside.
bool _inside(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// QRectF::intersects calls a line's zero-height rectangle empty; a stroke still shows.
bool _overlaps(const QRectF& a, const QRectF& b) {
  return a.left() <= b.right() && a.right() >= b.left() && a.top() <= b.bottom() && a.bottom() >= b.top();
}

constexpr double kSmallestCountrySize = 8.5;

double _ratio(double pixelRatio) { return std::clamp(pixelRatio, 1.0, 2.5); }

void _translateScale(QPainter& painter, QPointF offset, double scale) {
  painter.translate(offset);
  painter.scale(scale, scale);
}

// A separable box blur of the alpha channel, run three times: close to a gaussian of `radius`.
void _blurAlpha(QImage& image, int radius) {
  if (radius <= 0) return;
  const int w = image.width();
  const int h = image.height();
  std::vector<int> a(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y * w + x)] = qAlpha(row[x]);
  }
  std::vector<int> tmp(a.size());
  const int r = std::max(1, radius / 2);
  auto pass = [&](std::vector<int>& from, std::vector<int>& to, bool horizontal) {
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
      auto at = [&](int i) -> int& {
        return horizontal ? from[static_cast<std::size_t>(line * w + i)] : from[static_cast<std::size_t>(i * w + line)];
      };
      int sum = 0;
      for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
      for (int i = 0; i < n; ++i) {
        const std::size_t out = horizontal ? static_cast<std::size_t>(line * w + i) : static_cast<std::size_t>(i * w + line);
        to[out] = sum / (2 * r + 1);
        const int add = i + r + 1;
        const int drop = i - r;
        if (add < n) sum += at(add);
        if (drop >= 0) sum -= at(drop);
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(a, tmp, true);
    pass(tmp, a, false);
  }
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, a[static_cast<std::size_t>(y * w + x)]);
  }
}

MapText _shadowed(const QString& text, const QColor& colour, int size, int weight, double ratio) {
  const bool medieval = isMedieval();
  QFont font(QString::fromLatin1(medieval ? kScriptFamily : kBodyFamily));
  font.setPixelSize(size);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();
  const double width = line.naturalTextWidth();
  const double height = line.height();
  const int blur = medieval ? 4 : 3;
  const double pad = blur + 1;
  const QSize pixels(static_cast<int>(std::ceil((width + 2 * pad) * ratio)),
                     static_cast<int>(std::ceil((height + 2 * pad) * ratio)));
  QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // The line is laid out right to left against x = 0; draw it so its ink starts at `pad`.
  const QPointF origin(pad - line.naturalTextRect().left(), pad);
  {
    QPainter p(&image);
    p.scale(ratio, ratio);
    p.setPen(Qt::black);
    line.draw(&p, origin);
  }
  _blurAlpha(image, static_cast<int>(std::lround(blur * ratio)));
  QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(argb(medieval ? 0xDDF2E3C2 : 0xCC000000));
  {
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, image);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.scale(ratio, ratio);
    p.setPen(colour);
    line.draw(&p, origin);
  }
  out.setDevicePixelRatio(ratio);
  return MapText{std::move(out), QSizeF(width, height), QPointF(pad, pad)};
}

// The sizes a label may take, largest first: a country's name may shrink to the smallest size.
std::vector<double> _labelSizes(const MapLabel& label) {
  if (label.kind != MapLabel::Kind::country) return {label.size};
  std::vector<double> out{label.size};
  for (double f : {0.8, 0.65}) {
    const double size = std::max(label.size * f, kSmallestCountrySize);
    if (std::lround(size) < std::lround(out.back())) out.push_back(size);
  }
  return out;
}

// The text's box on screen for its size, with a little room around so neighbours do not touch.
QRectF _labelBox(const MapLabel& label, QSizeF text) {
  const double top = label.topEdge ? label.at.y() : label.at.y() - text.height() / 2;
  return QRectF(label.at.x() - text.width() / 2, top, text.width(), text.height()).adjusted(-2, -1, 2, 1);
}

void _drawText(QPainter& painter, const MapLabel& label, double ratio) {
  const MapText& t = _text(label.text, label.colour, label.size, label.weight, ratio);
  const double left = label.at.x() - t.textSize.width() / 2;
  const double top = label.topEdge ? label.at.y() : label.at.y() - t.textSize.height() / 2;
  painter.drawImage(QPointF(left - t.textOrigin.x(), top - t.textOrigin.y()), t.image);
}

}  // namespace

// ---- the recorded base layer ------------------------------------------------------------------

std::size_t MapPicture::areas() const {
  const auto line = std::find_if(items.begin(), items.end(),
                                 [](const MapDrawItem& i) { return i.kind == MapDrawItem::Kind::stroke; });
  return static_cast<std::size_t>(line - items.begin());
}

void MapPicture::replay(QPainter& painter, const QRectF& world, std::size_t from, std::size_t to) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  bool antialiased = false;
  QRgb pen = 0;
  float penWidth = -1;
  bool penRound = false;
  auto antialias = [&](bool on) {
    if (on == antialiased) return;
    painter.setRenderHint(QPainter::Antialiasing, on);
    antialiased = on;
  };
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
        antialias(true);
        painter.save();
        // Within a clip already set: a part painted anew stays inside its rectangle.
        painter.setClipPath(*item.path, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        painter.setPen(QPen(QColor::fromRgba(item.colour), item.width));
        const QRectF& b = item.bounds;
        const double h = b.height();
        for (double x = b.left() - h; x < b.right(); x += hatchStep)
          painter.drawLine(QPointF(x, b.bottom()), QPointF(x + h, b.top()));
        painter.restore();
        penWidth = -1;
        break;
      }
      case MapDrawItem::Kind::stroke:
        antialias(true);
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

void _BaseLayerCache::dropSnapshot() {
  snapshot = QImage();
  snapshotRect = QRectF();
  snapshotScale = 0;
  snapshotNext.reset();
}

void _BaseLayerCache::dispose() {
  dropSnapshot();
  sea = QImage();
  picture.reset();
  backdrop = QImage();
  backdropPicture.reset();
  backdropVersion = -1;
  backdropSelected = -2;
}

// ---- the map painter --------------------------------------------------------------------------

_MapPainter::_MapPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer,
                         _BaseLayerCache& cache, std::function<bool()> moving, double pixelRatio)
    : atlas_(geometry.atlas()),
      geometry_(geometry),
      camera_(camera),
      layer_(std::move(layer)),
      cache_(cache),
      moving_(std::move(moving)),
      pixelRatio_(pixelRatio > 0 ? pixelRatio : 2) {}

bool _MapPainter::shouldRepaint(const _MapPainter& old) const {
  return !(old.layer_.version == layer_.version && old.layer_.selectedCountry == layer_.selectedCountry &&
           &old.cache_ == &cache_);
}

int _MapPainter::levelFor(double zoom, int lodCount) { return zoom >= 2.2 ? std::max(lodCount - 1, 0) : 0; }

int _MapPainter::bucketFor(double zoom) { return static_cast<int>(std::floor(std::log2(std::max(zoom, 0.1)))); }

std::optional<double> _MapPainter::countryFontSize(double extent, int characters, double zoom) {
  if (extent < 34) return std::nullopt;
  return std::clamp(extent / (0.75 * characters + 2), kSmallestCountrySize, zoom > 6 ? 20.0 : 24.0);
}

void _MapPainter::paint(QPainter& painter, QSizeF size) {
  _paintSea(painter, size);
  const double zoom = camera_.zoom();
  const int lod = levelFor(zoom, geometry_.lodCount());
  const int bucket = bucketFor(zoom);
  const int selected = layer_.selectedCountry.value_or(-1);
  // A moving frame never draws vectors: a new level or bucket waits for the camera to rest.
  const bool layerChanged = cache_.version != layer_.version || cache_.selectedCountry != selected;
  const bool zoomChanged = cache_.lod != lod || cache_.bucket != bucket;
  if (!cache_.picture || layerChanged || (zoomChanged && !_moving())) {
    // A new selection alone changes the two countries' provinces only: the images are mended there.
    const bool selectionOnly = cache_.picture && !zoomChanged && cache_.version == layer_.version &&
                               !cache_.snapshot.isNull() && !cache_.snapshotNext;
    cache_.picture = selectionOnly ? _reselect(*cache_.picture, lod, selected) : _buildBase(lod, bucket, selected);
    if (selectionOnly) {
      _repaintParts(cache_.snapshot, *cache_.picture, cache_.snapshotRect.topLeft(),
                    cache_.snapshotScale * _ratio(pixelRatio_), _countriesBoxes(cache_.selectedCountry, selected, lod));
    } else {
      cache_.dropSnapshot();
    }
    cache_.version = layer_.version;
    cache_.lod = lod;
    cache_.bucket = bucket;
    cache_.selectedCountry = selected;
  }
  painter.save();
  _translateScale(painter, camera_.offset(), camera_.scale());
  _paintGrid(painter);
  painter.restore();
  if (!_paintSnapshot(painter, size)) _paintPicture(painter, size);
  _paintLabels(painter);
}

void _MapPainter::_paintPicture(QPainter& painter, QSizeF size) const {
  painter.save();
  _translateScale(painter, camera_.offset(), camera_.scale());
  const double s = camera_.scale();
  const QRectF world(camera_.toWorld(QPointF(0, 0)), camera_.toWorld(QPointF(size.width(), size.height())));
  cache_.picture->replay(painter, world.adjusted(-4 / s, -4 / s, 4 / s, 4 / s));
  painter.restore();
}

void _MapPainter::_paintSea(QPainter& painter, QSizeF size) const {
  // The gradient is the same every frame of a view; painting it anew costs more than the rest of a moving frame.
  const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)), static_cast<int>(std::ceil(size.height() * dpr)));
  if (pixels.isEmpty()) return;
  const bool medieval = isMedieval();
  if (cache_.sea.size() != pixels || cache_.sea.devicePixelRatio() != dpr || cache_.seaMedieval != medieval) {
    const EraColours& era = _era();
    QImage sea(pixels, QImage::Format_ARGB32_Premultiplied);
    sea.setDevicePixelRatio(dpr);
    QPainter p(&sea);
    const QPointF centre(size.width() / 2, size.height() / 2);
    QRadialGradient gradient(centre, 1.2 * std::min(size.width(), size.height()));
    gradient.setColorAt(0, argb(era.seaInner));
    gradient.setColorAt(1, argb(era.seaOuter));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(QPointF(0, 0), size), gradient);
    p.end();
    cache_.sea = std::move(sea);
    cache_.seaMedieval = medieval;
  }
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPointF(0, 0), cache_.sea);
  painter.restore();
}

void _MapPainter::_paintGrid(QPainter& painter) const {
  const double w = atlas_.width;
  const double h = atlas_.height;
  // Only the visible stretch of each line: a stroke across the whole zoomed world costs a frame's budget.
  const QRectF v = camera_.viewport().isEmpty() ? QRectF(0, 0, w, h) : camera_.visibleWorld();
  const double x0 = std::max(0.0, v.left());
  const double x1 = std::min(w, v.right());
  const double y0 = std::max(0.0, v.top());
  const double y1 = std::min(h, v.bottom());
  // One screen pixel wide, as thin rectangles: the raster engine fills those far faster than it strokes lines.
  const double px = 1 / camera_.scale();
  const QColor colour = GamePalette::oceanGrid();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (double x = 0; x <= w; x += w / 24) {
    if (x >= v.left() && x <= v.right() && y0 < y1) painter.fillRect(QRectF(x - px / 2, y0, px, y1 - y0), colour);
  }
  for (double y = 0; y <= h; y += h / 12) {
    if (y >= v.top() && y <= v.bottom() && x0 < x1) painter.fillRect(QRectF(x0, y - px / 2, x1 - x0, px), colour);
  }
  painter.restore();
}

std::shared_ptr<const MapPicture> _MapPainter::_buildBase(int lod, int bucket, int selectedCountry) const {
  const EraColours& era = _era();
  const double zb = std::pow(2.0, bucket + 0.5);
  const double px = 1 / (camera_.fitScale() * zb);
  auto picture = std::make_shared<MapPicture>();
  picture->hatchStep = 7 * px;
  std::vector<MapDrawItem>& items = picture->items;
  const std::vector<QPainterPath>& paths = geometry_.pathsFor(lod);
  const std::vector<QRectF>& bounds = geometry_.bounds();
  const int n = static_cast<int>(paths.size());

  std::vector<int> controllers(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < n; ++i) controllers[static_cast<std::size_t>(i)] = layer_.controller ? layer_.controller(i) : -1;

  auto fill = [&](const QPainterPath& path, QRectF box, QRgb colour) {
    items.push_back({MapDrawItem::Kind::fill, &path, box, colour, 0, false});
  };
  _addProvinceFills(*picture, lod, selectedCountry);
  if (layer_.hatch) {
    for (int i = 0; i < n; ++i) {
      const QPainterPath& path = paths[static_cast<std::size_t>(i)];
      const QRectF& box = bounds[static_cast<std::size_t>(i)];
      if (path.isEmpty() || box.isEmpty() || !layer_.hatch(i)) continue;
      items.push_back({MapDrawItem::Kind::hatch, &path, box, 0x55000000, static_cast<float>(2.2 * px), false});
    }
  }
  for (const QPainterPath& lake : geometry_.lakePaths()) fill(lake, lake.controlPointRect(), era.lake);

  auto stroke = [&](const QPainterPath& path, QRgb colour, double width, bool round) {
    const double g = width / 2;
    items.push_back({MapDrawItem::Kind::stroke, &path, path.controlPointRect().adjusted(-g, -g, g, g), colour,
                     static_cast<float>(width), round});
  };
  if (zb > 1.6) {
    for (const QPainterPath& river : geometry_.riverPaths()) stroke(river, era.river, 1.1 * px, false);
  }

  const int arcs = geometry_.arcCount(lod);
  const std::vector<std::int32_t>* sides =
      lod >= 0 && lod < static_cast<int>(atlas_.arcSides.size()) ? &atlas_.arcSides[static_cast<std::size_t>(lod)]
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
    into->push_back(static_cast<int>(arcPaths->size()));
    arcPaths->push_back(std::move(path));
  }
  const std::vector<QPainterPath>& arc = *arcPaths;
  for (int k : coast) stroke(arc[static_cast<std::size_t>(k)], era.coast, era.coastWidth * px, false);
  for (int k : inner) stroke(arc[static_cast<std::size_t>(k)], era.inner, 0.6 * px, false);
  for (int k : border) stroke(arc[static_cast<std::size_t>(k)], era.borderDark, 2.6 * px, true);
  for (int k : border) stroke(arc[static_cast<std::size_t>(k)], era.borderLight, 0.7 * px, true);
  picture->arcs = std::move(arcPaths);
  return picture;
}

void _MapPainter::_addProvinceFills(MapPicture& picture, int lod, int selectedCountry) const {
  const std::vector<QPainterPath>& paths = geometry_.pathsFor(lod);
  const int n = static_cast<int>(paths.size());
  for (int i = 0; i < n; ++i) {
    const QPainterPath& path = paths[static_cast<std::size_t>(i)];
    if (path.isEmpty()) continue;
    const QRectF box = path.controlPointRect();
    const QRgb colour = layer_.fill ? layer_.fill(i).rgba() : GamePalette::disputed().rgba();
    picture.items.push_back({MapDrawItem::Kind::fill, &path, box, colour, 0, false});
    if (selectedCountry >= 0 && layer_.controller && layer_.controller(i) == selectedCountry)
      picture.items.push_back({MapDrawItem::Kind::fill, &path, box, 0x22FFFFFF, 0, false});
  }
  picture.provinceFills = picture.items.size();
}

std::shared_ptr<const MapPicture> _MapPainter::_reselect(const MapPicture& old, int lod, int selectedCountry) const {
  auto picture = std::make_shared<MapPicture>();
  picture->arcs = old.arcs;
  picture->hatchStep = old.hatchStep;
  _addProvinceFills(*picture, lod, selectedCountry);
  picture->items.insert(picture->items.end(), old.items.begin() + static_cast<std::ptrdiff_t>(old.provinceFills),
                        old.items.end());
  return picture;
}

bool _MapPainter::_paintSnapshot(QPainter& painter, QSizeF size) {
  if (size.width() <= 0 || size.height() <= 0) return false;
  const double scale = camera_.scale();
  const QRectF visible = camera_.visibleWorld();
  auto covers = [&] {
    const QRectF& r = cache_.snapshotRect;
    return !cache_.snapshot.isNull() && r.left() <= visible.left() && r.top() <= visible.top() &&
           r.right() >= visible.right() && r.bottom() >= visible.bottom();
  };
  auto sameScale = [&] { return cache_.snapshotScale > 0 && std::abs(scale / cache_.snapshotScale - 1) < 0.01; };
  const bool moving = _moving();
  if (moving) {
    // A moving frame draws images only: the backdrop wherever the stretched snapshot ends. With no
    // snapshot yet (a map just opened, its camera flown to its place) it takes one of the view, its
    // areas first and its lines over the next frames, which the resting frame finds in place.
    if (cache_.snapshot.isNull())
      _takeSnapshot(true);
    else if (cache_.snapshotNext)
      _drawMoreSnapshot(kLinesPerFrame);
    if (!covers()) {
      // A gesture begun before a resting frame's backdrop was drawn needs it now.
      if (cache_.backdrop.isNull()) _takeBackdrop();
      if (cache_.backdrop.isNull()) return false;
      painter.drawImage(QRectF(camera_.toScreen(QPointF(0, 0)), camera_.toScreen(QPointF(atlas_.width, atlas_.height))),
                        cache_.backdrop);
    }
  } else {
    // Only moving frames show the backdrop: drawing it can wait until this frame is on screen.
    if (_backdropStale()) {
      if (backdropLater_)
        backdropLater_();
      else
        _takeBackdrop();
    }
    if (cache_.snapshotNext) _drawMoreSnapshot(SIZE_MAX);
    if (!covers() || !sameScale()) _takeSnapshot();
    // An image that cannot be taken (too large) leaves the view to the picture.
    if (!covers() || !sameScale()) return false;
  }
  if (cache_.snapshot.isNull()) return true;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !sameScale());
  const QRectF& r = cache_.snapshotRect;
  painter.drawImage(QRectF(camera_.toScreen(r.topLeft()), camera_.toScreen(r.bottomRight())), cache_.snapshot);
  painter.restore();
  return true;
}

void _MapPainter::_takeSnapshot(bool opening) {
  const double r = _ratio(pixelRatio_);
  const double scale = camera_.scale();
  const QRectF v = camera_.visibleWorld();
  const QRectF grown =
      opening ? v : v.adjusted(-v.width() / 4, -v.height() / 4, v.width() / 4, v.height() / 4);
  const double w = std::ceil(grown.width() * scale * r);
  const double h = std::ceil(grown.height() * scale * r);
  if (!(w > 0 && h > 0) || w > kMaxSnapshotSide || h > kMaxSnapshotSide) return;
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  cache_.snapshot = std::move(image);
  cache_.snapshotRect = grown;
  cache_.snapshotScale = scale;
  cache_.snapshotNext = 0;
  // An opening image shows its areas at once; its lines, some seven times their cost, wait for later frames.
  _drawMoreSnapshot(opening ? 0 : SIZE_MAX);
}

void _MapPainter::_drawMoreSnapshot(std::size_t lines) {
  if (!cache_.snapshotNext) return;
  const MapPicture& picture = *cache_.picture;
  const std::size_t from = *cache_.snapshotNext;
  const std::size_t to = std::max(from, picture.areas()) + std::min(lines, picture.items.size());
  {
    // In the picture's order, each item once: the image ends as one drawn in a single go.
    QPainter p(&cache_.snapshot);
    const double factor = cache_.snapshotScale * _ratio(pixelRatio_);
    p.scale(factor, factor);
    p.translate(-cache_.snapshotRect.topLeft());
    picture.replay(p, cache_.snapshotRect, from, to);
  }
  if (to >= picture.items.size())
    cache_.snapshotNext.reset();
  else
    cache_.snapshotNext = to;
}

bool _MapPainter::_backdropStale() const {
  return cache_.backdropVersion != cache_.version || cache_.backdropSelected != cache_.selectedCountry;
}

void _MapPainter::_refreshBackdrop() {
  // A layer no frame has drawn yet: its frame records the picture first, then asks again.
  if (!cache_.picture || cache_.version != layer_.version ||
      cache_.selectedCountry != layer_.selectedCountry.value_or(-1))
    return;
  if (_backdropStale()) _takeBackdrop();
}

void _MapPainter::_takeBackdrop() {
  // The whole world at the fitted scale from the coarse level, for moving frames only.
  const double r = _ratio(pixelRatio_);
  const double scale = std::min(camera_.fitScale() * r, kMaxSnapshotSide / std::max(atlas_.width, 1.0));
  const int w = static_cast<int>(std::ceil(atlas_.width * scale));
  const int h = static_cast<int>(std::ceil(atlas_.height * scale));
  const bool selectionOnly = cache_.backdropVersion == cache_.version && cache_.backdrop.size() == QSize(w, h);
  const int was = cache_.backdropSelected;
  cache_.backdropVersion = cache_.version;
  cache_.backdropSelected = cache_.selectedCountry;
  if (w <= 0 || h <= 0) return;
  // The coarse picture is kept with the backdrop: a new selection records its fills again only.
  std::shared_ptr<const MapPicture>& coarse = cache_.backdropPicture;
  if (cache_.lod == 0 && cache_.bucket == 0)
    coarse = cache_.picture;
  else if (selectionOnly && coarse)
    coarse = _reselect(*coarse, 0, cache_.selectedCountry);
  else
    coarse = _buildBase(0, 0, cache_.selectedCountry);
  if (selectionOnly) {
    _repaintParts(cache_.backdrop, *coarse, QPointF(0, 0), scale, _countriesBoxes(was, cache_.selectedCountry, 0));
    return;
  }
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.scale(scale, scale);
    coarse->replay(p, QRectF(0, 0, atlas_.width, atlas_.height));
  }
  cache_.backdrop = std::move(image);
}

std::vector<QRectF> _MapPainter::_countriesBoxes(int a, int b, int lod) const {
  if (!layer_.controller || (a < 0 && b < 0)) return {};
  // The outlines of the level drawn: a coarse one may reach past the fine outline's box.
  const std::vector<QPainterPath>& paths = geometry_.pathsFor(lod);
  std::vector<QRectF> out;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const int c = layer_.controller(static_cast<int>(i));
    if (c >= 0 && (c == a || c == b) && !paths[i].isEmpty()) out.push_back(paths[i].controlPointRect());
  }
  return out;
}

std::vector<QRect> _MapPainter::_mendParts(const std::vector<QRectF>& boxes, QPointF origin, double factor,
                                           QRect image) {
  std::vector<QRect> parts;
  if (factor <= 0) return parts;
  for (const QRectF& box : boxes) {
    // Whole pixels, grown by the widest stroke.
    const QRectF pixels((box.topLeft() - origin) * factor, box.size() * factor);
    QRect part = pixels.toAlignedRect().adjusted(-4, -4, 4, 4).intersected(image);
    if (part.isEmpty()) continue;
    // A part that meets others takes them in, until it meets none: parts never overlap.
    for (bool merged = true; merged;) {
      merged = false;
      for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (!it->intersects(part)) continue;
        part = part.united(*it);
        parts.erase(it);
        merged = true;
        break;
      }
    }
    parts.push_back(part);
  }
  return parts;
}

void _MapPainter::_repaintParts(QImage& image, const MapPicture& picture, QPointF origin, double factor,
                                const std::vector<QRectF>& boxes) {
  if (image.isNull()) return;
  for (const QRect& part : _mendParts(boxes, origin, factor, image.rect())) {
    // What is cleared is painted again by every item that reaches it, in the picture's order, so the
    // part matches a whole new image. Drawn on an image of its own, whole pixels apart from the big
    // one: a clip would blend the edges of the shapes a shade apart from an image drawn whole.
    QImage piece(part.size(), QImage::Format_ARGB32_Premultiplied);
    piece.fill(Qt::transparent);
    {
      QPainter p(&piece);
      p.translate(-QPointF(part.topLeft()));
      p.scale(factor, factor);
      p.translate(-origin);
      const QRectF reach(origin + QPointF(part.topLeft()) / factor, QSizeF(part.size()) / factor);
      // Items from well around it: a mitred corner reaches past its stroke's box.
      const double m = 16 / factor;
      picture.replay(p, reach.adjusted(-m, -m, m, m));
    }
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(part.topLeft(), piece);
  }
}

std::vector<MapLabel> _MapPainter::_candidates() const {
  const EraColours& era = _era();
  const bool medieval = isMedieval();
  const double scale = camera_.scale();
  const double z = camera_.zoom();
  const QRectF v = camera_.visibleWorld();
  const double g = 80 / scale;
  const QRectF shown = v.adjusted(-g, -g, g, g);
  std::vector<MapLabel> out;

  for (const CountryDef& c : atlas_.countries) {
    if (layer_.labelFilter && !layer_.labelFilter(c.index)) continue;
    const QPointF anchor(c.labelX, c.labelY);
    if (!_inside(shown, anchor)) continue;
    const QRectF box = _countryBounds(c.index);
    const QString name = QString::fromStdString(c.nameAr);
    const auto size = countryFontSize(std::min(box.width(), 2.2 * box.height()) * scale,
                                      static_cast<int>(name.size()), z);
    if (!size) continue;
    MapLabel label;
    label.kind = MapLabel::Kind::country;
    label.rank = 1;
    label.text = name;
    label.at = camera_.toScreen(anchor);
    label.size = *size;
    label.weight = 800;
    label.colour = layer_.labelColour ? layer_.labelColour(c.index) : argb(era.label);
    out.push_back(std::move(label));
  }
  if (z > 3.2) {
    const std::vector<QRectF>& bounds = geometry_.bounds();
    for (const ProvinceDef& p : atlas_.provinces) {
      const QPointF anchor(p.mapX, p.mapY);
      if (!_inside(shown, anchor)) continue;
      if (static_cast<std::size_t>(p.index) >= bounds.size() ||
          bounds[static_cast<std::size_t>(p.index)].width() * scale < 70)
        continue;
      MapLabel label;
      label.kind = MapLabel::Kind::province;
      label.rank = 3;
      label.text = QString::fromStdString(p.nameAr);
      label.at = camera_.toScreen(anchor) + QPointF(0, 14);
      label.size = 10.5;
      label.weight = 600;
      label.colour = argb(era.provinceLabel);
      out.push_back(std::move(label));
    }
  }
  if (z > 1.4) {
    const double threshold = medieval ? (z > 8 ? 10'000 : z > 4 ? 40'000 : 120'000)
                                      : (z > 8 ? 300'000 : z > 4 ? 1'200'000 : 4'000'000);
    int drawn = 0;
    for (const CityDef& city : atlas_.cities) {
      if (!(city.pop >= threshold || (city.capital && z > 2.4))) continue;
      const QPointF at(city.x, city.y);
      if (!_inside(shown, at)) continue;
      MapLabel label;
      label.kind = MapLabel::Kind::city;
      label.rank = city.capital ? 0 : 4;
      label.dot = camera_.toScreen(at);
      label.dotRadius = city.capital ? 3.4 : 2.2;
      label.dotColour = argb(city.capital ? era.capitalDot : era.dot);
      if (z > 2.6) {
        label.text = QString::fromStdString(city.nameAr);
        label.at = label.dot + QPointF(0, 4);
        label.topEdge = true;
        label.size = city.capital ? 11.5 : 10;
        label.weight = 700;
        label.colour = argb(city.capital ? era.capitalName : era.cityName);
      }
      out.push_back(std::move(label));
      if (++drawn > 260) break;
    }
  }
  if (layer_.straitLabels && z > 1.2) {
    for (const StraitLabel& s : *layer_.straitLabels) {
      if (!_inside(shown, s.point)) continue;
      MapLabel label;
      label.kind = MapLabel::Kind::strait;
      label.rank = 2;
      label.text = s.text;
      label.at = camera_.toScreen(s.point) + QPointF(0, 6);
      label.topEdge = true;
      label.size = 10;
      label.weight = 700;
      label.colour = s.colour;
      out.push_back(std::move(label));
    }
  }
  return out;
}

std::vector<MapLabel> _MapPainter::_labels() const {
  std::vector<MapLabel> out = _candidates();
  const double ratio = _ratio(pixelRatio_);
  std::vector<LabelCandidate> candidates;
  candidates.reserve(out.size());
  for (const MapLabel& label : out) {
    LabelCandidate c{.rank = label.rank, .places = {}};
    if (!label.text.isEmpty()) {
      const QSizeF full = _text(label.text, label.colour, label.size, label.weight, ratio).textSize;
      for (double size : _labelSizes(label)) c.places.push_back(_labelBox(label, full * (size / label.size)));
    }
    candidates.push_back(std::move(c));
  }
  const std::vector<int> placed = placeLabels(candidates);
  for (std::size_t i = 0; i < out.size(); ++i) {
    MapLabel& label = out[i];
    if (label.text.isEmpty()) continue;
    if (placed[i] >= 0)
      label.size = _labelSizes(label)[static_cast<std::size_t>(placed[i])];
    else
      label.text.clear();
  }
  std::erase_if(out, [](const MapLabel& l) { return l.text.isEmpty() && l.dotRadius <= 0; });
  return out;
}

std::vector<QRectF> _MapPainter::_nameBoxes(const std::vector<MapLabel>& labels) const {
  const double ratio = _ratio(pixelRatio_);
  std::vector<QRectF> out;
  for (const MapLabel& label : labels) {
    if (label.text.isEmpty()) continue;
    const MapText& text = _text(label.text, label.colour, label.size, label.weight, ratio);
    out.push_back(_labelBox(label, text.textSize));
  }
  return out;
}

void _MapPainter::_paintLabels(QPainter& painter) const {
  const double ratio = _ratio(pixelRatio_);
  const std::vector<MapLabel> labels = _labels();
  cache_.names = _nameBoxes(labels);
  painter.save();
  for (const MapLabel& label : labels) {
    if (label.dotRadius > 0) {
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(Qt::NoPen);
      painter.setBrush(label.dotColour);
      painter.drawEllipse(label.dot, label.dotRadius, label.dotRadius);
    }
    if (!label.text.isEmpty()) _drawText(painter, label, ratio);
  }
  painter.restore();
}

QRectF _MapPainter::_countryBounds(int country) const { return geometry_.countryBox(country); }

const MapText& _text(const QString& text, const QColor& colour, double size, int weight, double pixelRatio) {
  static std::unordered_map<QString, MapText> cache;
  const int rounded = static_cast<int>(std::lround(size));
  const QString key = text + QLatin1Char('|') + QString::number(rounded) + QLatin1Char('|') +
                      QString::number(colour.rgba()) + QLatin1Char('|') + QString::number(weight) + QLatin1Char('|') +
                      (isMedieval() ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('|') +
                      QString::number(pixelRatio);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() > 900) cache.clear();
  return cache.emplace(key, _shadowed(text, colour, rounded, weight, pixelRatio)).first->second;
}

// ---- the overlay painter ----------------------------------------------------------------------

_OverlayPainter::_OverlayPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer,
                                 Overlay overlay, int revision, double clock, std::vector<QRectF> names)
    : geometry_(geometry),
      camera_(camera),
      layer_(std::move(layer)),
      overlay_(std::move(overlay)),
      revision_(revision),
      clock_(clock),
      names_(std::move(names)) {}

double _OverlayPainter::pulse(double seconds) { return 0.45 * std::sin(4 * seconds) + 0.55; }

void _OverlayPainter::paint(QPainter& painter, QSizeF) const {
  const int province = layer_.selectedProvince.value_or(-1);
  if (province >= 0) {
    const int lod = _MapPainter::levelFor(camera_.zoom(), geometry_.lodCount());
    const std::vector<QPainterPath>& paths = geometry_.pathsFor(lod);
    if (static_cast<std::size_t>(province) < paths.size()) {
      const double p = pulse(clock_);
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing, true);
      _translateScale(painter, camera_.offset(), camera_.scale());
      QColor veil(255, 255, 255);
      veil.setAlphaF(static_cast<float>(0.1 + 0.08 * p));
      painter.fillPath(paths[static_cast<std::size_t>(province)], veil);
      QColor gold(255, 215, 120);
      gold.setAlphaF(static_cast<float>(0.7 + 0.3 * p));
      painter.strokePath(paths[static_cast<std::size_t>(province)], QPen(gold, 2.2 / camera_.scale()));
      painter.restore();
    }
  }
  if (overlay_) overlay_(painter, camera_, clock_, names_);
}

bool _OverlayPainter::shouldRepaint(const _OverlayPainter& old) const {
  if (old.layer_.selectedProvince != layer_.selectedProvince || old.revision_ != revision_) return true;
  // Callbacks cannot be compared: any callback may draw something new.
  return static_cast<bool>(overlay_) || static_cast<bool>(old.overlay_);
}

}  // namespace dravik

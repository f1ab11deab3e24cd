// The map's quick frames: the snapshot drawn while the view opens or moves, the backdrop behind it, and
// the parts of an image mended after a selection changes.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/map_painter.h"
#include "ui/map/map_painter_parts.h"

namespace dravik {

bool MapPainter::paintSnapshot(QPainter& painter, QSizeF size) {
  if (size.width() <= 0 || size.height() <= 0) return false;
  const double scale = camera_.scale();
  const QRectF visible = camera_.visibleWorld();
  auto covers = [&] {
    const QRectF& r = cache_.snapshotRect;
    return !cache_.snapshot.isNull() && r.left() <= visible.left() && r.top() <= visible.top() &&
           r.right() >= visible.right() && r.bottom() >= visible.bottom();
  };
  auto sameScale = [&] {
    return cache_.snapshotScale > 0 && std::abs(scale / cache_.snapshotScale - 1) < 0.01;
  };
  const bool moving = _moving();
  if (moving) {
    // A moving frame draws images only: the backdrop wherever the stretched snapshot ends. With no
    // snapshot yet (a map just opened, its camera flown to its place) it takes one of the view, its
    // areas first and its lines over the next frames, which the resting frame finds in place.
    if (cache_.snapshot.isNull())
      takeSnapshot(true);
    else if (cache_.snapshotNext)
      drawMoreSnapshot(kLinesPerFrame);
    if (!covers()) {
      // A gesture begun before a resting frame's backdrop was drawn needs it now.
      if (cache_.backdrop.isNull()) takeBackdrop();
      if (cache_.backdrop.isNull()) return false;
      painter.drawImage(
          QRectF(camera_.toScreen(QPointF(0, 0)), camera_.toScreen(QPointF(atlas_.width, atlas_.height))),
          cache_.backdrop);
    }
  } else {
    // Only moving frames show the backdrop: drawing it can wait until this frame is on screen.
    if (_backdropStale()) {
      if (backdropLater_)
        backdropLater_();
      else
        takeBackdrop();
    }
    if (cache_.snapshotNext) drawMoreSnapshot(SIZE_MAX);
    if (!covers() || !sameScale()) takeSnapshot();
    // An image that cannot be taken (too large) leaves the view to the picture.
    if (!covers() || !sameScale()) return false;
  }
  if (cache_.snapshot.isNull()) return true;
  painter.save();
  // Stretched only while the camera moves, until the resting frame takes it again at the new scale: drawn
  // at low quality, each pixel straight from the image.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRectF& r = cache_.snapshotRect;
  painter.drawImage(QRectF(camera_.toScreen(r.topLeft()), camera_.toScreen(r.bottomRight())),
                    cache_.snapshot);
  painter.restore();
  return true;
}

void MapPainter::takeSnapshot(bool opening) {
  const double r = clampedPixelRatio(pixelRatio_);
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
  drawMoreSnapshot(opening ? 0 : SIZE_MAX);
}

void MapPainter::drawMoreSnapshot(std::size_t lines) {
  if (!cache_.snapshotNext) return;
  const MapPicture& picture = *cache_.picture;
  const std::size_t from = *cache_.snapshotNext;
  const std::size_t to = std::max(from, picture.areas()) + std::min(lines, picture.items.size());
  {
    // In the picture's order, each item once: the image ends as one drawn in a single go.
    QPainter p(&cache_.snapshot);
    const double factor = cache_.snapshotScale * clampedPixelRatio(pixelRatio_);
    p.scale(factor, factor);
    p.translate(-cache_.snapshotRect.topLeft());
    picture.replay(p, cache_.snapshotRect, from, to);
  }
  if (to >= picture.items.size())
    cache_.snapshotNext.reset();
  else
    cache_.snapshotNext = to;
}

bool MapPainter::_backdropStale() const {
  return cache_.backdropVersion != cache_.version || cache_.backdropSelected != cache_.selectedCountry;
}

void MapPainter::refreshBackdrop() {
  // A layer no frame has drawn yet: its frame records the picture first, then asks again.
  if (!cache_.picture || cache_.version != layer_.version ||
      cache_.selectedCountry != layer_.selectedCountry.value_or(-1))
    return;
  if (_backdropStale()) takeBackdrop();
}

void MapPainter::takeBackdrop() {
  // The whole world at the fitted scale from the coarse level, for moving frames only.
  const double r = clampedPixelRatio(pixelRatio_);
  const double scale = std::min(camera_.fitScale() * r, kMaxSnapshotSide / std::max(atlas_.width, 1.0));
  const int w = static_cast<int>(std::ceil(atlas_.width * scale));
  const int h = static_cast<int>(std::ceil(atlas_.height * scale));
  const bool selectionOnly =
      cache_.backdropVersion == cache_.version && cache_.backdrop.size() == QSize(w, h);
  const int was = cache_.backdropSelected;
  cache_.backdropVersion = cache_.version;
  cache_.backdropSelected = cache_.selectedCountry;
  if (w <= 0 || h <= 0) return;
  // The coarse picture is kept with the backdrop: a new selection records its fills again only.
  std::shared_ptr<const MapPicture>& coarse = cache_.backdropPicture;
  if (cache_.lod == 0 && cache_.bucket == 0)
    coarse = cache_.picture;
  else if (selectionOnly && coarse)
    coarse = reselect(*coarse, 0, cache_.selectedCountry);
  else
    coarse = buildBase(0, 0, cache_.selectedCountry);
  if (selectionOnly) {
    repaintParts(cache_.backdrop, *coarse, QPointF(0, 0), scale,
                 countriesBoxes(was, cache_.selectedCountry, 0));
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

std::vector<QRectF> MapPainter::countriesBoxes(int a, int b, int lod) const {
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

std::vector<QRect> MapPainter::mendParts(const std::vector<QRectF>& boxes, QPointF origin, double factor,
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

void MapPainter::repaintParts(QImage& image, const MapPicture& picture, QPointF origin, double factor,
                              const std::vector<QRectF>& boxes) {
  if (image.isNull()) return;
  for (const QRect& part : mendParts(boxes, origin, factor, image.rect())) {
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
}  // namespace dravik

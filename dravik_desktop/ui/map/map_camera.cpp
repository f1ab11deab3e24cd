#include "ui/map/map_camera.h"

#include <algorithm>
#include <cmath>

namespace dravik {

namespace {

bool finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The world may be dragged until an empty band of 30 % of the view shows beside
// its edge; a world smaller than the view is centred and stays put.
double clampAxis(double offset, double view, double content) {
  if (content > view) return std::clamp(offset, view - content - 0.3 * view, 0.3 * view);
  return (view - content) / 2;
}

}  // namespace

MapCamera::MapCamera(double worldWidth, double worldHeight, QObject* parent)
    : QObject(parent), worldWidth_(worldWidth), worldHeight_(worldHeight) {}

double MapCamera::fitScale() const {
  if (viewport_.width() <= 0) return 0.2;
  return std::max(viewport_.width() / worldWidth_, 0.92 * (viewport_.height() / worldHeight_));
}

QRectF MapCamera::visibleWorld() const {
  return QRectF(toWorld(QPointF(0, 0)), toWorld(QPointF(viewport_.width(), viewport_.height())));
}

void MapCamera::setViewport(QSizeF size) {
  // A view that is not laid out (or minimised) has no size; its limits and offset
  // stay, since fitting against an empty view would set a minimum scale of 0.
  if (!(size.width() > 0 && size.height() > 0)) size = QSizeF(0, 0);
  if (size == viewport_) return;
  const bool firstLayout = viewport_.isNull();
  viewport_ = size;
  if (viewport_.isNull()) return;

  minScale_ = 0.95 * std::min(viewport_.width() / worldWidth_, viewport_.height() / worldHeight_);
  maxScale_ = 60 * fitScale();
  if (firstLayout || !fitted_) {
    fitWorld();
    fitted_ = true;
    if (pendingFocus_) {
      const Focus focus = *pendingFocus_;
      pendingFocus_.reset();
      setTo(focus.world, fitScale() * focus.zoom);
    }
    return;
  }
  // The scale stays, even outside the new limits: the next zoom brings it back inside.
  _clamp();
}

void MapCamera::fitWorld() {
  scale_ = fitScale();
  offset_ = QPointF((viewport_.width() - worldWidth_ * scale_) / 2,
                    (viewport_.height() - worldHeight_ * scale_) / 2);
  _clamp();
  Q_EMIT changed();
}

void MapCamera::zoomAt(QPointF screen, double factor) {
  if (!finite(screen) || !std::isfinite(factor) || factor <= 0) return;
  const QPointF world = toWorld(screen);
  scale_ = std::clamp(scale_ * factor, minScale_, maxScale_);
  offset_ = screen - world * scale_;
  _clamp();
  Q_EMIT changed();
}

void MapCamera::panBy(QPointF delta) {
  if (!finite(delta)) return;
  offset_ += delta;
  _clamp();
  Q_EMIT changed();
}

void MapCamera::setTo(QPointF world, double scale) {
  if (!finite(world) || !std::isfinite(scale)) return;
  scale_ = std::clamp(scale, minScale_, maxScale_);
  offset_ = QPointF(viewport_.width() / 2, viewport_.height() / 2) - world * scale_;
  _clamp();
  Q_EMIT changed();
}

void MapCamera::focus(QPointF world, double zoom) {
  if (viewport_.isNull()) {
    pendingFocus_ = Focus{zoom, world};
    return;
  }
  setTo(world, fitScale() * zoom);
}

void MapCamera::_clamp() {
  offset_.setX(clampAxis(offset_.x(), viewport_.width(), worldWidth_ * scale_));
  offset_.setY(clampAxis(offset_.y(), viewport_.height(), worldHeight_ * scale_));
}

}  // namespace dravik

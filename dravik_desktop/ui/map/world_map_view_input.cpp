// The interactive map's gestures: pinch, drag, fling, tap, double tap and long press, the wheel, touch
// and the platform's gestures, and the mark a tap leaves.
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"
#include "ui/map/world_map_view_parts.h"
#include "ui/ui_clock.h"

namespace dravik {
namespace {

constexpr double kFlingFrom = 120;  // pixels per second
constexpr qint64 kVelocityWindowMs = 100;
constexpr int kWheelStep = 120;
// The name tag of a tap's mark.
constexpr double kTagTextSize = 14;
constexpr QPointF kTagPadding(11, 4);

}  // namespace

void WorldMapView::scaleStart(QPointF focal) {
  flinging_ = false;
  lastScale_ = 1;
  focal_ = focal;
}

void WorldMapView::scaleUpdate(QPointF focal, double scale, int pointers) {
  if (!camera_) return;
  // One pointer zooms only for a touchpad pinch, never for a drag whose scale jitters.
  if (pointers > 1 || std::abs(scale - 1) > 0.001) {
    camera_->zoomAt(focal, scale / lastScale_);
    lastScale_ = scale;
  }
  camera_->panBy(focal - focal_);
  focal_ = focal;
}

void WorldMapView::scaleEnd(QPointF velocity) {
  velocity_ = velocity;
  flinging_ = mapPointLength(velocity) > kFlingFrom;
  run(false);
}

void WorldMapView::_sample(QPointF at) {
  const qint64 now = UiClock::current().nowMs();
  samples_.push_back({now, at});
  while (!samples_.empty() && samples_.front().ms < now - kVelocityWindowMs) samples_.pop_front();
}

// Over the last 100 ms; a pointer that rested longer than that lets go at 0.
QPointF WorldMapView::_endVelocity() const {
  if (samples_.size() < 2) return {};
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  if (last.ms <= first.ms) return {};
  return (last.at - first.at) / ((last.ms - first.ms) / 1000.0);
}

void WorldMapView::_press(QPointF at) {
  holdTimer_->stop();
  if (tapTimer_->isActive()) {
    // The second press of a double tap zooms at once; its release is no tap.
    tapTimer_->stop();
    _clearPressed();
    focal_ = at;
    swallowRelease_ = true;
    if (camera_) camera_->zoomAt(at, 2);
    return;
  }
  pressed_ = true;
  dragging_ = false;
  held_ = false;
  pressAt_ = at;
  samples_.clear();
  _sample(at);
  holdTimer_->start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void WorldMapView::_move(QPointF at) {
  if (!pressed_) return;
  _sample(at);
  if (!dragging_) {
    if (mapPointLength(at - pressAt_) < QGuiApplication::styleHints()->startDragDistance()) return;
    dragging_ = true;
    holdTimer_->stop();
    scaleStart(pressAt_);
  }
  scaleUpdate(at, 1, 1);
}

void WorldMapView::_release(QPointF at) {
  holdTimer_->stop();
  if (swallowRelease_) {
    swallowRelease_ = false;
    return;
  }
  if (!pressed_) return;
  pressed_ = false;
  if (dragging_) {
    _sample(at);
    scaleEnd(_endVelocity());
    return;
  }
  if (held_) return;
  // Reported once no second tap can follow; marked at once, so the player sees the tap was heard.
  tapAt_ = at;
  _markPressed(at);
  tapTimer_->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void WorldMapView::_markPressed(QPointF at) {
  _clearPressed();
  if (!camera_) return;
  const int province = geometry_.hitTest(camera_->toWorld(at));
  if (province < 0) return;
  const int country =
      pressMark_ == PressMark::country && layer_.controller ? layer_.controller(province) : -1;
  const WorldAtlas& atlas = geometry_.atlas();
  if (country < 0) {
    marked_.push_back(province);
    const ProvinceDef& p = atlas.provinces[static_cast<std::size_t>(province)];
    markName_ = QString::fromStdString(p.nameAr);
    markAt_ = QPointF(p.mapX, p.mapY);
  } else {
    const int count = static_cast<int>(geometry_.bounds().size());
    for (int p = 0; p < count; ++p)
      if (layer_.controller(p) == country) marked_.push_back(p);
    if (static_cast<std::size_t>(country) < atlas.countries.size()) {
      const CountryDef& c = atlas.countries[static_cast<std::size_t>(country)];
      markName_ = QString::fromStdString(c.nameAr);
      markAt_ = QPointF(c.labelX, c.labelY);
    }
  }
  // Only where the mark lies: the base frame is kept and blitted under it.
  update(_pressedRegion());
}

void WorldMapView::_clearPressed() {
  if (marked_.empty()) return;
  update(_pressedRegion());
  marked_.clear();
  markName_.clear();
}

QRectF WorldMapView::markTag() const {
  if (markName_.isEmpty() || !camera_) return {};
  const MapText& text = mapText(markName_, Qt::white, kTagTextSize, 800, _tagRatio());
  const QSizeF size = text.textSize + QSizeF(2 * kTagPadding.x(), 2 * kTagPadding.y());
  QRectF box(camera_->toScreen(markAt_) - QPointF(size.width() / 2, size.height() / 2), size);
  // A label point off screen (a country reaching past the edge) still shows its name, at the nearest edge.
  const QRectF room = QRectF(rect()).adjusted(4, 4, -4, -4);
  if (room.width() >= box.width() && room.height() >= box.height()) {
    box.moveLeft(std::clamp(box.left(), room.left(), room.right() - box.width()));
    box.moveTop(std::clamp(box.top(), room.top(), room.bottom() - box.height()));
  }
  return box;
}

double WorldMapView::_tagRatio() const {
  return std::clamp(devicePixelRatioF(), 1.0, 2.5);
}

QRegion WorldMapView::_pressedRegion() const {
  QRegion region;
  if (!camera_) return region;
  // The outlines of the level drawn, which may reach past the fine ones.
  const std::vector<QPainterPath>& paths =
      geometry_.pathsFor(MapPainter::levelFor(camera_->zoom(), geometry_.lodCount()));
  for (int p : marked_) {
    if (static_cast<std::size_t>(p) >= paths.size() || paths[static_cast<std::size_t>(p)].isEmpty()) continue;
    const QRectF world = paths[static_cast<std::size_t>(p)].controlPointRect();
    const QRectF screen(camera_->toScreen(world.topLeft()), camera_->toScreen(world.bottomRight()));
    // The outline's stroke reaches a little past it.
    region += screen.normalized().adjusted(-3, -3, 3, 3).toAlignedRect() & rect();
  }
  if (const QRectF tag = markTag(); !tag.isEmpty())
    region += tag.toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
  return region;
}

void WorldMapView::_paintPressed(QPainter& painter) const {
  if (marked_.empty() || !camera_) return;
  const std::vector<QPainterPath>& paths =
      geometry_.pathsFor(MapPainter::levelFor(camera_->zoom(), geometry_.lodCount()));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(camera_->offset());
  painter.scale(camera_->scale(), camera_->scale());
  // Light enough that the names under it stay readable; outlined in the selection's gold, so that even
  // a small country stands out at once, before the selection itself arrives.
  const QColor veil(255, 255, 255, 72);
  const QPen outline(QColor(255, 215, 120, 235), 2.2 / camera_->scale());
  for (int p : marked_) {
    if (static_cast<std::size_t>(p) >= paths.size()) continue;
    painter.fillPath(paths[static_cast<std::size_t>(p)], veil);
    painter.strokePath(paths[static_cast<std::size_t>(p)], outline);
  }
  painter.restore();

  // The name of what was tapped, on a dark tag over its own label.
  const QRectF tag = markTag();
  if (tag.isEmpty()) return;
  const MapText& text = mapText(markName_, Qt::white, kTagTextSize, 800, _tagRatio());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(255, 215, 120), 1.5));
  painter.setBrush(QColor(11, 18, 32, 240));
  painter.drawRoundedRect(tag, tag.height() / 2, tag.height() / 2);
  painter.drawImage(tag.topLeft() + kTagPadding - text.textOrigin, text.image);
  painter.restore();
}

void WorldMapView::_report(QPointF at, const ProvinceCallback& callback) const {
  if (!callback || !camera_) return;
  const int province = geometry_.hitTest(camera_->toWorld(at));
  if (province >= 0) callback(province);
}

void WorldMapView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton) {
    _report(event->position(), onLongPress_);
  } else if (event->button() == Qt::LeftButton) {
    _press(event->position());
  }
}

void WorldMapView::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (event->buttons() & Qt::LeftButton) _move(event->position());
}

void WorldMapView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) _release(event->position());
}

// The press handler tells a double tap by the clock; Qt's own double click would count the press twice.
void WorldMapView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void WorldMapView::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!camera_) return;
  const QPoint delta = event->angleDelta();
  if (delta.isNull()) return;  // a phase event without movement
  const QPointF at = event->position();
  // Qt's positive y is the wheel turned away from the user: zoom in. Fine wheels add up to a step.
  wheelY_ += delta.y();
  for (; wheelY_ >= kWheelStep; wheelY_ -= kWheelStep) camera_->zoomAt(at, 1.14);
  for (; wheelY_ <= -kWheelStep; wheelY_ += kWheelStep) camera_->zoomAt(at, 0.88);
  if (delta.y() != 0) return;
  wheelX_ += std::abs(delta.x());
  for (; wheelX_ >= kWheelStep; wheelX_ -= kWheelStep) camera_->zoomAt(at, 1.14);
}

bool WorldMapView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      _touch(static_cast<QTouchEvent*>(event));
      return true;
    case QEvent::NativeGesture:
      _nativeGesture(static_cast<QNativeGestureEvent*>(event));
      return true;
    default:
      return QWidget::event(event);
  }
}

void WorldMapView::_touch(QTouchEvent* event) {
  event->accept();
  std::vector<QPointF> down;
  for (const QEventPoint& p : event->points()) {
    if (p.state() != QEventPoint::Released) down.push_back(p.position());
  }
  const bool over = event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;
  if (down.size() >= 2 && !over) {
    const QPointF focal = (down[0] + down[1]) / 2;
    const double spread = std::max(mapPointLength(down[0] - down[1]), 1.0);
    if (!pinching_) {
      // A second finger turns the drag into a pinch; the first finger's tap and hold are off.
      holdTimer_->stop();
      pressed_ = false;
      pinching_ = true;
      pinched_ = true;
      pinchSpread_ = spread;
      samples_.clear();
      scaleStart(focal);
    }
    _sample(focal);
    scaleUpdate(focal, spread / pinchSpread_, static_cast<int>(down.size()));
    return;
  }
  if (pinching_) {
    pinching_ = false;
    scaleEnd(_endVelocity());
  }
  if (pinched_) {
    if (down.empty() || over) pinched_ = false;
    return;
  }
  if (event->points().isEmpty()) return;
  const QEventPoint& p = event->points().front();
  if (event->type() == QEvent::TouchCancel) {
    pressed_ = false;
    holdTimer_->stop();
  } else if (p.state() == QEventPoint::Pressed) {
    _press(p.position());
  } else if (p.state() == QEventPoint::Released) {
    _release(p.position());
  } else {
    _move(p.position());
  }
}

void WorldMapView::_nativeGesture(QNativeGestureEvent* event) {
  event->accept();
  switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
      nativeScale_ = 1;
      scaleStart(event->position());
      break;
    case Qt::ZoomNativeGesture:
      nativeScale_ *= 1 + event->value();
      scaleUpdate(event->position(), nativeScale_, 1);
      break;
    case Qt::EndNativeGesture:
      scaleEnd({});
      break;
    default:
      break;
  }
}

}  // namespace dravik

// The interactive map: its parts, the frame clock, glide, drift and rest, and the frame it paints.
#include "ui/map/world_map_view.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view_parts.h"
#include "ui/ui_clock.h"

namespace dravik {
namespace {

constexpr int kFrameMs = 16;
constexpr double kClockStep = 0.033;  // the overlay clock's least step, about 30 a second
// When only a selected province glows: a slow pulse that eight steps a second draw smoothly enough,
// and a paused map with a selection otherwise never rested.
constexpr double kSelectionClockStep = 0.125;
constexpr double kGlideLeft = 0.04;  // the share of a glide's speed left after one second
constexpr double kGlideStop = 20;    // pixels per second
constexpr double kDriftSpeed = 8;    // pixels per second, to the left
constexpr int kSettleMs = 180;
// After the map has shown its resting frame and run the first frames of whatever opened it.
constexpr int kBackdropMs = 400;
constexpr int kRearmMs = 25;
constexpr int kSelectionRearmMs = 100;
// A drift alone moves two pixels in this time: at the menu's slow pace closer frames look no smoother
// and each redraws the whole window under the menu.
constexpr int kDriftRearmMs = 250;

}  // namespace

WorldMapView::WorldMapView(const MapGeometry& geometry, MapCamera& camera, MapLayerData layer,
                           QWidget* parent)
    : QWidget(parent),
      geometry_(geometry),
      camera_(&camera),
      layer_(std::move(layer)),
      rearm_(UiClock::current().createTimer()),
      tapTimer_(UiClock::current().createTimer()),
      holdTimer_(UiClock::current().createTimer()),
      settle_(UiClock::current().createTimer()),
      backdrop_(UiClock::current().createTimer()),
      lines_(UiClock::current().createTimer()),
      cache_(std::make_shared<BaseLayerCache>()) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  rearm_->onTimeout = [this] { run(true); };
  tapTimer_->onTimeout = [this] {
    _clearPressed();
    _report(tapAt_, onTap_);
  };
  holdTimer_->onTimeout = [this] {
    held_ = true;
    _report(pressAt_, onLongPress_);
  };
  settle_->onTimeout = [this] {
    moving_ = false;
    if (!isVisible()) return;
    ++settles_;
    update();
  };
  backdrop_->onTimeout = [this] {
    // A gesture under way takes it in its own frames if it needs it; the next resting frame asks again.
    if (!camera_ || moving_ || !isVisible()) return;
    MapPainter(geometry_, *camera_, layer_, *cache_, {}, _pixelRatio()).refreshBackdrop();
  };
  lines_->onTimeout = [this] { update(); };
  _listen();
}

// The timers are members: destroying them cancels them, so nothing fires into a dead view.
WorldMapView::~WorldMapView() {
  if (camera_) disconnect(camera_.data(), nullptr, this, nullptr);
}

void WorldMapView::_listen() {
  if (camera_) connect(camera_.data(), &MapCamera::changed, this, &WorldMapView::_onCamera);
}

void WorldMapView::setCamera(MapCamera& camera) {
  if (camera_ != &camera) {
    if (camera_) disconnect(camera_.data(), nullptr, this, nullptr);
    camera_ = &camera;
    _listen();
    camera.setViewport(size());
    update();
  }
  run(true);
}

void WorldMapView::setCache(std::shared_ptr<BaseLayerCache> cache) {
  cache_ = cache ? std::move(cache) : std::make_shared<BaseLayerCache>();
  base_ = QImage();
  update();
}

void WorldMapView::setLayer(MapLayerData layer) {
  layer_ = std::move(layer);
  update();
}

void WorldMapView::setOverlay(OverlayPainter::Overlay overlay) {
  overlay_ = std::move(overlay);
  update();
}

void WorldMapView::setRevision(int revision) {
  if (revision_ == revision) return;
  revision_ = revision;
  update();
}

void WorldMapView::setAnimate(bool animate, bool onlySelection) {
  animate_ = animate;
  animateSelectionOnly_ = animate && onlySelection;
  run(true);
}

void WorldMapView::setDrift(bool drift) {
  drift_ = drift;
  run(true);
}

void WorldMapView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!ticker_) {
    ticker_ = UiClock::current().createTimer();
    ticker_->onTimeout = [this] {
      onTick(UiClock::current().nowMs());
      if (ticking_) ticker_->start(kFrameMs);
    };
  }
  run(true);
}

void WorldMapView::run(bool resume) {
  if (!isVisible() || !ticker_ || ticking_) return;
  // A new glide starts with dt = 0 rather than jumping by the pause before it.
  if (!resume) last_.reset();
  if (!flinging_ && !animate_ && !drift_) return;
  ticking_ = true;
  ticker_->start(kFrameMs);
}

void WorldMapView::onTick(qint64 nowMs) {
  if (!start_) start_ = nowMs;
  const double dt = last_ ? (nowMs - *last_) / 1000.0 : 0.0;
  last_ = nowMs;

  const double t = (nowMs - *start_) / 1000.0;
  const bool due = t - clock_ >= (animateSelectionOnly_ ? kSelectionClockStep : kClockStep);
  if (animate_ && due) {
    clock_ = t;
    if (animateSelectionOnly_)
      update(selectionRect());
    else
      update();
  }

  if (flinging_ && camera_) {
    // The step moves by the decay's exact distance over dt, so the glide is as long at any frame rate.
    const double left = std::pow(kGlideLeft, dt);
    camera_->panBy(velocity_ * ((1 - left) / -std::log(kGlideLeft)));
    velocity_ *= left;
    if (mapPointLength(velocity_) < kGlideStop) flinging_ = false;
  }

  if (drift_ && camera_) {
    drifting_ = !moving_;
    camera_->panBy(QPointF(-kDriftSpeed * dt, 0));
    const QPointF offset = camera_->offset();
    if (offset.x() < camera_->viewport().width() - camera_->worldSize().width() * camera_->scale() + 4) {
      camera_->jumpTo(QPointF(0, offset.y()));
      update();
    }
    drifting_ = false;
  }

  if (flinging_ || (animate_ && !due)) return;
  // Between clock steps and drift frames the ticker rests; the re-arm timer wakes it.
  ticking_ = false;
  ticker_->stop();
  rearm_->stop();
  if (animate_ || drift_)
    rearm_->start(animate_ ? (animateSelectionOnly_ ? kSelectionRearmMs : kRearmMs) : kDriftRearmMs);
}

QRect WorldMapView::selectionRect() const {
  const int province = layer_.selectedProvince.value_or(-1);
  if (!camera_ || province < 0 || static_cast<std::size_t>(province) >= geometry_.bounds().size()) return {};
  const QRectF world = geometry_.bounds()[static_cast<std::size_t>(province)];
  // The glow's stroke reaches a little past the outline.
  const QRectF screen(camera_->toScreen(world.topLeft()), camera_->toScreen(world.bottomRight()));
  return screen.normalized().adjusted(-4, -4, 4, 4).toAlignedRect() & rect();
}

void WorldMapView::_onCamera() {
  // A drift step is drawn as at rest: the snapshot covers it, and a second frame at its rest would
  // redraw the whole window again for nothing.
  if (!drifting_) {
    moving_ = true;
    settle_->start(kSettleMs);
  }
  update();
}

void WorldMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (camera_) camera_->setViewport(size());
}

double WorldMapView::_pixelRatio() const {
  return devicePixelRatioF() > 0 ? devicePixelRatioF() : 2;
}

void WorldMapView::paintEvent(QPaintEvent*) {
  if (!camera_) return;
  const double ratio = _pixelRatio();
  const BaseKey key{camera_->scale(), camera_->offset(),      size(), settles_,
                    layer_.version,   layer_.selectedCountry, ratio};
  // The base frame is kept until the camera, the rest count or the layer changes; overlay frames only blit
  // it.
  if (base_.isNull() || !(key == baseKey_)) {
    base_ = QImage((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)),
                   QImage::Format_ARGB32_Premultiplied);
    base_.setDevicePixelRatio(ratio);
    base_.fill(Qt::black);
    QPainter painter(&base_);
    MapPainter map(
        geometry_, *camera_, layer_, *cache_, [this] { return moving_; }, ratio);
    map.deferBackdrop([this] { backdrop_->start(kBackdropMs); });
    map.paint(painter, size());
    names_ = cache_->names;
    baseKey_ = key;
    if (map.snapshotUnfinished()) {
      // More of its lines next frame, over this base frame drawn again.
      baseKey_ = BaseKey{};
      lines_->start(kFrameMs);
    }
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), base_);
  OverlayPainter(geometry_, *camera_, layer_, overlay_, revision_, clock_, names_).paint(painter, size());
  _paintPressed(painter);
}

}  // namespace dravik

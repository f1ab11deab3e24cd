#pragma once
// The pan and zoom of one map: a uniform scale and a screen offset from world
// units to view pixels (screen = world × scale + offset), with limits that
// follow the view's size. The world never mirrors: x grows to the right in
// every layout direction.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace dravik {

class MapCamera final : public QObject {
  Q_OBJECT

 public:
  MapCamera(double worldWidth, double worldHeight, QObject* parent = nullptr);

  double scale() const { return scale_; }
  QPointF offset() const { return offset_; }
  QSizeF viewport() const { return viewport_; }
  double minScale() const { return minScale_; }
  double maxScale() const { return maxScale_; }
  QSizeF worldSize() const { return {worldWidth_, worldHeight_}; }

  /// The scale at which the world fills the view's width, or 92 % of its height if that is larger.
  double fitScale() const;
  /// Scale relative to fitScale: 1 shows the whole world.
  double zoom() const { return scale_ / fitScale(); }
  QPointF toScreen(QPointF world) const { return world * scale_ + offset_; }
  QPointF toWorld(QPointF screen) const { return (screen - offset_) / scale_; }
  QRectF visibleWorld() const;

  /// Called on every layout. The first real size (also after the view went back to
  /// nothing) fits the world and applies a focus asked for before it; later sizes only
  /// keep the world in view. A width or height of 0 or less means no view yet.
  void setViewport(QSizeF size);
  void fitWorld();
  void zoomAt(QPointF screen, double factor);
  void panBy(QPointF delta);
  /// Puts the world point in the middle of the view at the scale, held within the limits.
  void setTo(QPointF world, double scale);
  /// setTo at fitScale × zoom; before the first layout it is remembered instead (the
  /// last request wins) and applied once the view has a size.
  void focus(QPointF world, double zoom);
  /// Moves the world without limits or notification: a drifting map wrapping around.
  void jumpTo(QPointF offset) { offset_ = offset; }

 Q_SIGNALS:
  void changed();

 private:
  struct Focus {
    double zoom;
    QPointF world;
  };

  void _clamp();

  double worldWidth_;
  double worldHeight_;
  double scale_ = 0.2;
  QPointF offset_{0, 0};
  QSizeF viewport_{0, 0};
  double minScale_ = 0.05;
  double maxScale_ = 40;
  bool fitted_ = false;
  std::optional<Focus> pendingFocus_;
};

}  // namespace dravik

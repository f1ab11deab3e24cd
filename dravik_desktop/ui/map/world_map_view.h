#pragma once
// `WorldMapView` is the interactive map: wheel, pinch, drag, glide, tap, double
// tap and long press become camera moves and province callbacks, and a frame
// clock animates the overlay, glides after a fling and drifts a menu map
// sideways. The view changes only the camera; the rest is its owner's callbacks.
// It draws through the painters of map_painter.h and overlay_painter.h.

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
#include "ui/map/map_painter.h"
#include "ui/map/overlay_painter.h"

class QNativeGestureEvent;
class QPainter;
class QTouchEvent;

namespace dravik {

class MapCamera;
class MapGeometry;
struct WorldAtlas;
class UiTimer;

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

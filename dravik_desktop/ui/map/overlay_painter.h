#pragma once
// The world map's overlay painter: what changes every frame, the glow of the
// selected province and the overlay callback.

#include <QRectF>
#include <QSizeF>

#include <vector>

#include "ui/map/map_layer.h"

class QPainter;

namespace dravik {

class MapCamera;
class MapGeometry;

class OverlayPainter {
 public:
  using Overlay = MapOverlay;

  OverlayPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer,
                 Overlay overlay = {}, int revision = 0, double clock = 0, std::vector<QRectF> names = {});

  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const OverlayPainter& old) const;
  /// The selected province's pulse, 0.1 … 1.0.
  static double pulse(double seconds);

 private:
  const MapGeometry& geometry_;
  const MapCamera& camera_;
  MapLayerData layer_;
  Overlay overlay_;
  int revision_;
  double clock_;
  std::vector<QRectF> names_;
};

}  // namespace dravik

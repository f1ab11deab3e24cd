/*
 * Draws one frame of the layer above the map: a pulsing veil and outline on the selected province,
 * then the caller's callback. The clock given at construction is used for both. Geometry and
 * camera are held by reference, so they must outlive the painter.
 */
#include "ui/map/overlay_painter.h"

#include <QPainter>

#include <cmath>

#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/map_painter.h"
#include "ui/map/map_painter_parts.h"

namespace dravik {

OverlayPainter::OverlayPainter(const MapGeometry& geometry, const MapCamera& camera, MapLayerData layer,
                               Overlay overlay, int revision, double clock, std::vector<QRectF> names)
    : geometry_(geometry),
      camera_(camera),
      layer_(std::move(layer)),
      overlay_(std::move(overlay)),
      revision_(revision),
      clock_(clock),
      names_(std::move(names)) {}

double OverlayPainter::pulse(double seconds) {
  // One full swing takes 2π/4, about 1.57 seconds; at 0 seconds the value is 0.55.
  return 0.45 * std::sin(4 * seconds) + 0.55;
}

void OverlayPainter::paint(QPainter& painter, QSizeF) const {
  const int province = layer_.selectedProvince.value_or(-1);
  if (province >= 0) {
    const int lod = MapPainter::levelFor(camera_.zoom(), geometry_.lodCount());
    const std::vector<QPainterPath>& paths = geometry_.pathsFor(lod);
    if (static_cast<std::size_t>(province) < paths.size()) {
      const double p = pulse(clock_);
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing, true);
      mapTranslateScale(painter, camera_.offset(), camera_.scale());
      QColor veil(255, 255, 255);
      veil.setAlphaF(static_cast<float>(0.1 + 0.08 * p));
      painter.fillPath(paths[static_cast<std::size_t>(province)], veil);
      QColor gold(255, 215, 120);
      gold.setAlphaF(static_cast<float>(0.7 + 0.3 * p));
      // The painter is scaled, so dividing by the scale keeps the outline 2.2 view units wide: at
      // scale 4 the pen is 0.55 world units.
      painter.strokePath(paths[static_cast<std::size_t>(province)], QPen(gold, 2.2 / camera_.scale()));
      painter.restore();
    }
  }
  // Runs after the restore, so the callback gets the painter without the map's translation and
  // scale.
  if (overlay_) overlay_(painter, camera_, clock_, names_);
}

bool OverlayPainter::shouldRepaint(const OverlayPainter& old) const {
  if (old.layer_.selectedProvince != layer_.selectedProvince || old.revision_ != revision_) return true;
  // Callbacks cannot be compared: any callback may draw something new.
  return static_cast<bool>(overlay_) || static_cast<bool>(old.overlay_);
}

}  // namespace dravik

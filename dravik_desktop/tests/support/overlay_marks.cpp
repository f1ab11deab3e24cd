#include "support/overlay_marks.h"

#include <QPainterPath>

#include <cmath>

namespace dravik::test {

void BadgeRecorder::updateState(const QPaintEngineState& state) {
  if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush().color();
}

void BadgeRecorder::drawPath(const QPainterPath& path) {
  const QRectF box = path.boundingRect();
  if ((brush_ == QColor(0xF5, 0x9E, 0x0B) || brush_ == QColor(0xEF, 0x44, 0x44)) &&
      std::abs(box.height() - 20) < 0.5)
    badges.push_back(box);
}

int BadgeRecorder::metric(PaintDeviceMetric m) const {
  if (m == PdmWidth || m == PdmHeight) return m == PdmWidth ? size_.width() : size_.height();
  if (m == PdmDpiX || m == PdmDpiY || m == PdmPhysicalDpiX || m == PdmPhysicalDpiY) return 96;
  return m == PdmDepth ? 32 : QPaintDevice::metric(m);  // a pixel ratio of 1
}

}  // namespace dravik::test

#include "support/overlay_marks.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "support/map_label_overlaps.h"
#include "ui/map/map_camera.h"
#include "ui/map/world_map_view.h"

namespace dravik::test {

void BadgeRecorder::updateState(const QPaintEngineState& state) {
  if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush().color();
}

void BadgeRecorder::drawPath(const QPainterPath& path) {
  const QRectF box = path.boundingRect();
  if ((brush_ == QColor(0xF5, 0x9E, 0x0B) || brush_ == QColor(0xEF, 0x44, 0x44)) &&
      std::abs(box.height() - 20) < 0.5)
    badges.push_back(box);
  if (brush_ == QColor::fromRgba(0xE60B1220) && std::abs(box.width() - box.height()) < 0.5)
    eventDiscs.push_back(box);
}

std::vector<QRectF> BadgeRecorder::marks() const {
  std::vector<QRectF> out = badges;
  for (const QRectF& image : images) {
    const auto holds = [&](const QRectF& under) { return under.contains(image.center()); };
    if (std::none_of(badges.begin(), badges.end(), holds) &&
        std::none_of(eventDiscs.begin(), eventDiscs.end(), holds))
      out.push_back(image);
  }
  return out;
}

int BadgeRecorder::metric(PaintDeviceMetric m) const {
  if (m == PdmWidth || m == PdmHeight) return m == PdmWidth ? size_.width() : size_.height();
  if (m == PdmDpiX || m == PdmDpiY || m == PdmPhysicalDpiX || m == PdmPhysicalDpiY) return 96;
  return m == PdmDepth ? 32 : QPaintDevice::metric(m);  // a pixel ratio of 1
}

std::vector<std::string> marksOverNames(const std::vector<QRectF>& marks,
                                        const std::vector<std::pair<QString, QRectF>>& names) {
  std::vector<std::string> out;
  for (const QRectF& mark : marks)
    for (const auto& [text, box] : names)
      if (mark.intersects(box))
        out.push_back("mark " + std::to_string(std::lround(mark.width())) + "x" +
                      std::to_string(std::lround(mark.height())) + " at " +
                      std::to_string(std::lround(mark.x())) + "," + std::to_string(std::lround(mark.y())) +
                      " over " + text.toStdString());
  return out;
}

std::vector<std::string> marksOverNames(const WorldMapView& view) {
  if (!view.overlay()) return {};
  BaseLayerCache cache;
  const MapPainter painter(view.geometry(), view.camera(), view.layer(), cache);
  const std::vector<MapLabel> labels = painter.placedLabels();
  BadgeRecorder recorder(view.size());
  {
    QPainter p(&recorder);
    view.overlay()(p, view.camera(), view.overlayClock(), view.drawnNameBoxes());
  }
  return marksOverNames(recorder.marks(), drawnNames(labels));
}

}  // namespace dravik::test

#include "support/map_label_overlaps.h"

#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"

namespace dravik::test {

std::vector<std::pair<QString, QRectF>> drawnNames(const std::vector<MapLabel>& labels) {
  std::vector<std::pair<QString, QRectF>> drawn;
  for (const MapLabel& l : labels) {
    if (l.text.isEmpty()) continue;
    const QSizeF size = mapText(l.text, l.colour, l.size, l.weight).textSize;
    const double top = l.topEdge ? l.at.y() : l.at.y() - size.height() / 2;
    drawn.emplace_back(l.text, QRectF(l.at.x() - size.width() / 2, top, size.width(), size.height()));
  }
  return drawn;
}

std::vector<std::string> labelsMeeting(const std::vector<MapLabel>& labels) {
  const std::vector<std::pair<QString, QRectF>> drawn = drawnNames(labels);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    for (std::size_t j = i + 1; j < drawn.size(); ++j)
      if (drawn[i].second.intersects(drawn[j].second))
        out.push_back(drawn[i].first.toStdString() + " / " + drawn[j].first.toStdString());
  return out;
}

std::vector<std::string> labelsMeeting(const WorldMapView& view) {
  BaseLayerCache cache;
  return labelsMeeting(MapPainter(view.geometry(), view.camera(), view.layer(), cache).placedLabels());
}

}  // namespace dravik::test

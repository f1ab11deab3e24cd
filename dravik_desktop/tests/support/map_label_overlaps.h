#pragma once
// Which of a map frame's drawn names cover another, measured as the painter
// lays their texts out.

#include <QRectF>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace dravik {
struct MapLabel;
class WorldMapView;
}  // namespace dravik

namespace dravik::test {

/// Each drawn name with the box its text takes on screen.
std::vector<std::pair<QString, QRectF>> drawnNames(const std::vector<MapLabel>& labels);
/// Each pair of labels whose texts meet, as "one / other".
std::vector<std::string> labelsMeeting(const std::vector<MapLabel>& labels);
/// The same for the frame `view` shows now.
std::vector<std::string> labelsMeeting(const WorldMapView& view);

}  // namespace dravik::test

#pragma once
// What the map painter's files share: an era's colours, the clamped pixel ratio, the smallest
// country name and the step from world units to the view's pixels.

#include <QPainter>
#include <QPointF>

#include <algorithm>

namespace dravik {

// The painter's colours of one era.
struct EraColours {
  unsigned int seaInner, seaOuter, lake, river, coast;
  double coastWidth;
  unsigned int inner, borderDark, borderLight, label, provinceLabel, dot, capitalDot, cityName, capitalName;
};

const EraColours& eraColours();

constexpr double kSmallestCountrySize = 8.5;

inline double clampedPixelRatio(double pixelRatio) {
  return std::clamp(pixelRatio, 1.0, 2.5);
}

inline void mapTranslateScale(QPainter& painter, QPointF offset, double scale) {
  painter.translate(offset);
  painter.scale(scale, scale);
}

}  // namespace dravik

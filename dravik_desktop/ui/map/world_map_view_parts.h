#pragma once
// What the map painter's files share: an era's colours, the clamped pixel ratio and the smallest
// country name.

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

inline double clampedPixelRatio(double pixelRatio) { return std::clamp(pixelRatio, 1.0, 2.5); }

}  // namespace dravik

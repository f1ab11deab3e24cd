/*
 * Turns a map colour number and an id hash into a repeatable colour, by way of a hue in degrees
 * and clamped HSL shares.
 */
#include "core/theme/strategic_palette.h"

#include <algorithm>
#include <cmath>

#include "core/theme/medieval_look.h"

namespace dravik {

QColor hslColor(double hueDegrees, double saturation, double lightness) {
  // The second fmod brings negative angles into range: -30 becomes 330, and 390 becomes 30.
  const double hue = std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0);
  return QColor::fromHslF(static_cast<float>(hue / 360.0),
                          static_cast<float>(std::clamp(saturation, 0.0, 1.0)),
                          static_cast<float>(std::clamp(lightness, 0.0, 1.0)))
      .toRgb();
}

double countryHue(int mapColor, std::uint32_t hash) {
  return std::fmod(mapColor * 27.7 + hash % 23, 360.0);
}

QColor MedievalLook::realm(int mapColor, std::uint32_t hash) {
  // The hash moves saturation between 0.30 and 0.38 and lightness between 0.58 and 0.64, so realms
  // of one hue can still differ a little.
  return hslColor(countryHue(mapColor, hash), (hash % 9) / 100.0 + 0.30, (hash % 7) / 100.0 + 0.58);
}

}  // namespace dravik

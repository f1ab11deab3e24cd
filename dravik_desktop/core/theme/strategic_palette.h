#pragma once
// The colour rule of countries and realms on the map, shared by both eras:
// the hue comes from the atlas map colour, nudged by the hash of the id.

#include <QColor>

#include <cstdint>

namespace dravik {

/// Full opacity; hue in degrees, saturation and lightness 0 … 1.
QColor hslColor(double hueDegrees, double saturation, double lightness);

/// The hue (0 … 360) of a country with this map colour and id hash.
double countryHue(int mapColor, std::uint32_t hash);

}  // namespace dravik

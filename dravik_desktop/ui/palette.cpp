#include "ui/palette.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/theme/color_mix.h"
#include "core/theme/medieval_look.h"
#include "core/theme/strategic_palette.h"
#include "data/world_atlas.h"
#include "model/rng.h"
#include "rules/era.h"

namespace dravik {
namespace {

QColor _ofEra(unsigned int modern, unsigned int medieval) {
  return argb(isMedieval() ? medieval : modern);
}

double _finite(double x) {
  return std::isfinite(x) ? x : 0.0;
}

// Two halves of a three-colour ramp over 0 … 1.
QColor _ramp(double x, unsigned int low, unsigned int middle, unsigned int high) {
  x = std::clamp(_finite(x), 0.0, 1.0);
  if (x < 0.5) return mixColor(argb(low), argb(middle), 2 * x);
  return mixColor(argb(middle), argb(high), 2 * (x - 0.5));
}

QColor _modernCountry(const CountryDef& c) {
  const std::uint32_t h = stableHash(c.id);
  const double saturation = (stableHash(c.id + "s") % 18) / 100.0 + 0.36;
  const double lightness = (stableHash(c.id + "l") % 14) / 100.0 + 0.38;
  return hslColor(countryHue(c.mapColor, h), saturation, lightness);
}

}  // namespace

QColor GamePalette::panel() {
  return _ofEra(0xF0101826, 0xF03A2716);
}
QColor GamePalette::border() {
  return _ofEra(0xFF26344A, 0xFF8C6A33);
}
QColor GamePalette::oceanGrid() {
  return _ofEra(0x1438BDF8, 0x186B5034);
}
QColor GamePalette::oceanDeep() {
  return _ofEra(0xFF040B14, 0xFF8DA697);
}
QColor GamePalette::disputed() {
  return _ofEra(0xFF5B6472, 0xFFB8A57E);
}

QColor GamePalette::country(const CountryDef& country) {
  // Filled on demand and kept for the life of the process; the map asks per province and frame.
  static std::unordered_map<int, QColor> modern;
  static std::unordered_map<int, QColor> medieval;
  const bool old = isMedieval();
  auto& cache = old ? medieval : modern;
  if (auto it = cache.find(country.index); it != cache.end()) return it->second;
  const QColor colour =
      old ? MedievalLook::realm(country.mapColor, stableHash(country.id)) : _modernCountry(country);
  cache.emplace(country.index, colour);
  return colour;
}

QColor GamePalette::relation(double value) {
  const double v = _finite(value);
  if (v >= 0) return mixColor(argb(0xFF4B5563), argb(0xFF16A34A), std::min(1.0, v / 100));
  return mixColor(argb(0xFF4B5563), argb(0xFFDC2626), std::min(1.0, -v / 100));
}

QColor GamePalette::heat(double x) {
  return _ramp(x, 0xFF1E3A8A, 0xFFEAB308, 0xFFDC2626);
}
QColor GamePalette::prosperity(double x) {
  return _ramp(x, 0xFF1F2937, 0xFF0F766E, 0xFF4ADE80);
}

}  // namespace dravik

#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace dravik {

/// `a` moved by the share `t` (0 … 1) toward `b`, channel by channel, alpha included.
inline QColor mixColor(const QColor& a, const QColor& b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

/// An ARGB number as a colour.
inline QColor argb(unsigned int value) {
  return QColor::fromRgba(value);
}

/// `colour` at `opacity` (clamped to 0 … 1).
inline QColor withOpacity(QColor colour, double opacity) {
  colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return colour;
}

/// An ARGB number as a colour at `alpha` (clamped to 0 … 1). Named apart from `withOpacity`
/// so that a Qt::GlobalColor never converts to a number here.
inline QColor withAlpha(unsigned int color, double alpha) {
  return withOpacity(argb(color), alpha);
}

}  // namespace dravik

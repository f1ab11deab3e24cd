#pragma once

#include <QColor>

#include <cmath>

namespace dravik {

/// `a` moved by the share `t` (0 … 1) toward `b`, channel by channel, alpha included.
inline QColor mixColor(const QColor& a, const QColor& b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

/// An ARGB number as a colour.
inline QColor argb(unsigned int value) { return QColor::fromRgba(value); }

}  // namespace dravik

#pragma once
// What the map view's files share: a pointer move's length.

#include <QPointF>

#include <cmath>

namespace dravik {

inline double mapPointLength(QPointF p) {
  return std::hypot(p.x(), p.y());
}

}  // namespace dravik

#pragma once
// What the kit's widget files share.

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "core/theme/color_mix.h"

namespace dravik {

/// `c`, or the kit colour `fallback` when `c` is not set.
inline QColor kitColorOr(const QColor& c, unsigned int fallback) {
  return c.isValid() ? c : argb(fallback);
}

/// A light overlay while a tappable box is held down.
inline void kitPaintPressed(QPainter& painter, const QRectF& box, double radius) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 20));
  painter.drawRoundedRect(box, radius, radius);
}

}  // namespace dravik

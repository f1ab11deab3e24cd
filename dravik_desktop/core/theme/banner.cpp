/*
 * Draws a hanging cloth banner under a gold rod and wraps that drawing in a fixed-size widget. The
 * painter works from the origin in the size it is given, so the widget's paint event shifts the
 * origin first and then passes its own fractional size.
 */
#include "core/theme/banner.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"

namespace dravik {

void BannerPainter::paint(QPainter& painter, const QSizeF& size) const {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0 || h <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(argb(Kit::gold));
  // The rod runs one unit past each side and ends at 0.08 of the height. The cloth starts at 0.06
  // and is drawn later, so it covers the rod's lower edge.
  painter.drawRect(QRectF(QPointF(-1, 0), QPointF(w + 1, 0.08 * h)));
  const QPolygonF cloth(
      {QPointF(0, 0.06 * h), QPointF(w, 0.06 * h), QPointF(w, h), QPointF(w / 2, 0.78 * h), QPointF(0, h)});
  painter.setBrush(color_);
  painter.setPen(QPen(argb(Kit::gold), 1.2));
  painter.drawPolygon(cloth);
  painter.restore();
}

Banner1200::Banner1200(QColor color, double width, double height, QWidget* parent)
    : QWidget(parent), color_(color), width_(width), height_(height) {
  setFixedSize(sizeHint());
}

QSize Banner1200::sizeHint() const {
  // Rounded up so that a fractional banner is not cut: a width of 30.5 gets a box of 31.
  return {static_cast<int>(std::ceil(width_)), static_cast<int>(std::ceil(height_))};
}

void Banner1200::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The banner's own size, centred in the (whole-pixel) box.
  painter.translate((width() - width_) / 2, (height() - height_) / 2);
  BannerPainter(color_).paint(painter, {width_, height_});
}

}  // namespace dravik

/*
 * Paints a seal as three layers, a shadow, a wavy disc and an inner ring, all scaled from half the
 * shorter side; the widget centres it and draws the icon on top.
 */
#include "ui/wax_seal.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/theme/color_mix.h"

namespace dravik {

void SealPainter::paint(QPainter& painter, const QSizeF& size) const {
  const double r = std::min(size.width(), size.height()) / 2;
  if (r <= 0) return;
  const QPointF centre(size.width() / 2, size.height() / 2);

  QPainterPath rim;
  // Four steps make one of the 14 waves: the radius runs 0.93 r, r, 0.93 r, 0.86 r and round
  // again. Step 56 lands on the starting point and closes the rim.
  for (int i = 0; i <= 56; ++i) {
    const double a = 2 * std::numbers::pi * i / 56;
    const double radius = r * (0.93 + 0.07 * std::sin(14 * a));
    const QPointF p = centre + radius * QPointF(std::cos(a), std::sin(a));
    if (i == 0)
      rim.moveTo(p);
    else
      rim.lineTo(p);
  }

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(argb(0x55000000));
  // Drawn first, so the disc covers all but the part that shows below it.
  painter.drawEllipse(centre + QPointF(0, 0.08 * r), 0.94 * r, 0.94 * r);

  QRadialGradient body(centre, r);
  body.setColorAt(0.0, mixColor(color_, Qt::white, 0.18));
  body.setColorAt(0.6, color_);
  body.setColorAt(1.0, mixColor(color_, Qt::black, 0.35));
  painter.setBrush(body);
  painter.drawPath(rim);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(mixColor(color_, Qt::black, 0.30), 0.06 * r));
  painter.drawEllipse(centre, 0.72 * r, 0.72 * r);
  painter.restore();
}

WaxSeal::WaxSeal(Icon icon, double size, QColor color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(color) {
  // Rounded up so a fractional size still fits: 40.5 gives a 41 px widget, and paintEvent centres
  // the seal with 0.25 px on each side.
  const int side = static_cast<int>(std::ceil(size));
  setFixedSize(side, side);
}

void WaxSeal::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF box((width() - size_) / 2, (height() - size_) / 2, size_, size_);
  painter.translate(box.topLeft());
  SealPainter(color_).paint(painter, box.size());
  paintIcon(painter, QRectF(QPointF(0, 0), box.size()), icon_, kIconShare * size_, argb(0xFFF2E3C2));
}

}  // namespace dravik

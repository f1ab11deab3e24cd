/*
 * Paints a parchment background: a radial gradient, then thin fibre lines, then large faint blots.
 * Fibres and blots are placed as fractions of the size, so they spread with it, while their own
 * lengths and radii do not scale. The view holds one painter value and swaps it when the darkness
 * changes.
 */
#include "core/theme/parchment_painter.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/theme/color_mix.h"
#include "model/rng.h"

namespace dravik {

void ParchmentPainter::paint(QPainter& painter, const QSizeF& size) const {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0 || h <= 0) return;
  const QColor c1 = argb(dark_ ? 0xFF3A2918 : 0xFFEBDCB9);
  const QColor c2 = argb(dark_ ? 0xFF1E140A : 0xFFB79A63);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The radius follows the shorter side. A box of 400 by 200 gets 190: plain c1 up to 76 from the
  // centre, and plain c2 beyond 190.
  QRadialGradient wash(QPointF(w / 2, h / 2), 0.95 * std::min(w, h));
  wash.setColorAt(0.4, c1);
  wash.setColorAt(0.82, mixColor(c1, c2, 0.35));
  wash.setColorAt(1.0, c2);
  painter.fillRect(QRectF(0, 0, w, h), wash);

  // Fibres and blots draw from this one sequence, so adding, dropping or reordering a nextDouble
  // call shifts everything drawn after it.
  GameRng rng(1200);
  QColor fibre = dark_ ? QColor(0, 0, 0) : argb(0xFF7A5A2E);
  fibre.setAlphaF(0.06f);
  painter.setPen(QPen(fibre, 0.6));
  for (int i = 0; i < 160; ++i) {
    const double x = rng.nextDouble() * w;
    const double y = rng.nextDouble() * h;
    const double length = 6 + 22 * rng.nextDouble();
    const double angle = std::numbers::pi * rng.nextDouble();
    painter.drawLine(QPointF(x, y), QPointF(x + length * std::cos(angle), y + length * std::sin(angle)));
  }

  QColor blot = dark_ ? QColor(0, 0, 0) : argb(0xFF8B6A3A);
  blot.setAlphaF(0.05f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(blot);
  for (int i = 0; i < 7; ++i) {
    const double x = rng.nextDouble() * w;
    const double y = rng.nextDouble() * h;
    const double radius = 20 + 60 * rng.nextDouble();
    painter.drawEllipse(QPointF(x, y), radius, radius);
  }
  painter.restore();
}

ParchmentView::ParchmentView(bool dark, QWidget* parent) : QWidget(parent), painter_(dark) {}

void ParchmentView::setDark(bool dark) {
  const ParchmentPainter next(dark);
  // Compared before the assignment; afterwards both painters would be equal and no update would be
  // asked for.
  const bool repaint = next.shouldRepaint(painter_);
  painter_ = next;
  if (repaint) update();
}

void ParchmentView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter_.paint(painter, size());
}

}  // namespace dravik

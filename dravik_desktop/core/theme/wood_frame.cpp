/*
 * Lays one child inside a widget that paints a wooden border, a parchment field and a gold line,
 * with a drop shadow under the whole. The layout margin and the paint event share the wood's
 * width, so the child stays on the parchment.
 */
#include "core/theme/wood_frame.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/theme/color_mix.h"
#include "core/theme/parchment_painter.h"

namespace dravik {
namespace {
constexpr int kWoodPadding = 4;
}

WoodFrame::WoodFrame(QWidget* child, int padding, int radius, QWidget* parent)
    : QWidget(parent), child_(child), radius_(radius) {
  auto* layout = new QVBoxLayout(this);
  // The default padding of 12 gives a margin of 16: 4 of wood, then 12 of parchment.
  const int m = kWoodPadding + padding;
  layout->setContentsMargins(m, m, m, m);
  layout->addWidget(child_);

  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(argb(0x88000000));
  shadow->setOffset(0, 3);
  shadow->setBlurRadius(6);
  setGraphicsEffect(shadow);
}

void WoodFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF outer(rect());
  QLinearGradient wood(outer.topLeft(), outer.bottomRight());
  wood.setColorAt(0.0, argb(0xFF7A4E28));
  wood.setColorAt(0.5, argb(0xFF4E2F15));
  wood.setColorAt(1.0, argb(0xFF7A4E28));
  painter.setPen(Qt::NoPen);
  painter.setBrush(wood);
  painter.drawRoundedRect(outer, radius_, radius_);

  const QRectF inner = outer.adjusted(kWoodPadding, kWoodPadding, -kWoodPadding, -kWoodPadding);
  painter.save();
  QPainterPath clip;
  clip.addRoundedRect(inner, 8, 8);
  // The parchment painter fills a plain rectangle from the origin, and its fibres may run past the
  // edge, so the rounded clip and the shift are set here. The restore drops both before the gold
  // line is drawn, which the clip would otherwise cut.
  painter.setClipPath(clip);
  painter.translate(inner.topLeft());
  ParchmentPainter(false).paint(painter, inner.size());
  painter.restore();

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(argb(0xFFD4A84B), 1.2));
  painter.drawRoundedRect(inner, 9, 9);
}

}  // namespace dravik

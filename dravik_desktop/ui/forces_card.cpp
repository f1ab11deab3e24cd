/*
 * Paints the rounded, translucent card behind a forces panel; the call without a frame colour
 * passes a faint grey to the other.
 */
#include "ui/forces_card.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/widgets.h"

namespace dravik {

void paintForcesCard(QWidget* card, const QColor& frame, double frameWidth) {
  QPainter p(card);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(frame, frameWidth));
  p.setBrush(withOpacity(eraCardColor(), 0.6));
  // The inset puts a frame one pixel wide wholly inside the widget.
  p.drawRoundedRect(QRectF(card->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void paintForcesCard(QWidget* card) {
  paintForcesCard(card, withOpacity(argb(Kit::grey), 0.18));
}

}  // namespace dravik

/*
 * Paints the era's card behind a widget or behind one row of a list, and builds a card with a
 * title over its value. The list row has no widget of its own, so its hover colour comes from the
 * style option's state.
 */
#include "ui/era_card.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/widgets.h"

namespace dravik {

void EraCard::paintEvent(QPaintEvent*) {
  paintEraCard(this);
}

TitledValueCard::TitledValueCard(const TitledValueOptions& options, QWidget* parent) : EraCard(parent) {
  auto* column = new QVBoxLayout(this);
  if (options.small)
    column->setContentsMargins(8, 6, 8, 6);
  else
    column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(2);
  column->addWidget(options.small ? plainLabel(options.title, 10.5, 500, argb(Kit::grey), this)
                                  : plainLabel(options.title, 11.5, 600, argb(Kit::grey), this));
  // Kept so that valueLabel can hand it out; the card is its parent and deletes it.
  value_ = options.small ? plainLabel(options.value, 13, 800, options.color, this)
                         : plainLabel(options.value, 15, 800, options.color, this);
  column->addWidget(value_);
}

void paintEraCardRow(QPainter& painter, const QStyleOptionViewItem& option, const QRect& box) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush((option.state & QStyle::State_MouseOver) ? eraCardColor().lighter(115) : eraCardColor());
  // The half-pixel inset keeps the antialiased edge inside the box.
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace dravik

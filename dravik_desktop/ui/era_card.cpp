#include "ui/era_card.h"

#include <QHBoxLayout>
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

void BorderedEraCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(border_, 1));
  painter.setBrush(eraCardColor());
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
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
  value_ = options.small ? plainLabel(options.value, 13, 800, options.color, this)
                         : plainLabel(options.value, 15, 800, options.color, this);
  column->addWidget(value_);
}

void paintEraCardRow(QPainter& painter, const QStyleOptionViewItem& option, const QRect& box) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush((option.state & QStyle::State_MouseOver) ? eraCardColor().lighter(115) : eraCardColor());
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

QWidget* figureRow(FigureRowOptions options, QWidget* parent) {
  QWidget* card = nullptr;
  if (options.onTap) {
    auto* button = new EraCardButton(std::move(options.onTap), parent);
    button->setText(options.title);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    card = button;
  } else {
    card = new EraCard(parent);
  }
  card->setObjectName(options.name);
  auto* across = new QHBoxLayout(card);
  across->setContentsMargins(12, 8, 12, 8);
  across->setSpacing(10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(options.title, 13.5, 800, Qt::white, card));
  texts->addWidget(new LineText(options.sub, kitFont(12, 500), argb(Kit::grey), card));
  across->addLayout(texts, 1);
  QLabel* figure = plainLabel(options.figure, options.figureSize, options.figureWeight, options.color, card);
  figure->setObjectName(options.figureName);
  across->addWidget(figure);
  return card;
}

}  // namespace dravik

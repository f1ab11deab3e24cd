/*
 * Builds the shared head of a formation card inside a widget the caller supplies, then hands back
 * the column layout so that the caller can append its own rows below.
 */
#include "features/navy_air/formation_card_top.h"

#include <QBoxLayout>
#include <QLabel>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {

QVBoxLayout* formationCardTop(QWidget* card, const FormationCardTop& top) {
  card->setObjectName(top.key);
  // Becomes the card's own layout, so the card must not have a layout yet.
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed(top.icon), 22, argb(top.color), card));
  // Stretch 1 gives the title the spare width, so the figure stays at the row's end.
  head->addWidget(wrappedLabel(top.title, 14.5, 800, 0xFFFFFFFF, top.key + QStringLiteral("-title"), card),
                  1);
  QLabel* figure = plainLabel(top.figure, 13, 800, argb(top.color), card);
  figure->setObjectName(top.key + top.figureSuffix);
  head->addWidget(figure);
  column->addLayout(head);
  if (!top.detail.isEmpty())
    column->addWidget(wrappedLabel(top.detail, 12, 500, Kit::grey, top.key + top.detailSuffix, card));
  return column;
}

}  // namespace dravik

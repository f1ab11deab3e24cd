/*
 * Lays out one project card inside a widget the caller supplies: a row with the icon, the two
 * texts and the cancel button, then the progress bar. The figure and the rush button are added
 * only when the parts carry them. Nothing is stored afterwards, so a changed project needs a newly
 * filled card.
 */
#include "features/economy/project_card.h"

#include <QAbstractButton>
#include <QBoxLayout>

#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/rush.h"
#include "ui/icons.h"
#include "ui/tinted_icon_button.h"
#include "ui/widgets.h"

namespace dravik {

void fillProjectCard(QWidget* card, GameController& controller, const ProjectCardParts& parts,
                     std::function<void()> cancel) {
  card->setObjectName(parts.prefix + parts.key);
  // The layout is installed on the card itself, so the card must arrive without one: Qt refuses a
  // second layout on a widget.
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(8);
  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  top->addWidget(new IconView(buildingIcon(parts.type), 24, argb(Kit::amber), card));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* name = new LineText(parts.title, kitFont(14, 800), Qt::white, card);
  name->setObjectName(parts.prefix + QStringLiteral("title-") + parts.key);
  texts->addWidget(name);
  texts->addWidget(new LineText(parts.line, kitFont(12, 500), argb(Kit::grey), card));
  top->addLayout(texts, 1);
  if (!parts.percent.isEmpty()) top->addWidget(plainLabel(parts.percent, 14, 800, argb(Kit::amber), card));
  IconButton* stop = tintedIconButton("close", parts.cancelTip, argb(Kit::grey), card);
  stop->setObjectName(parts.prefix + QStringLiteral("cancel-") + parts.key);
  // The card is the connection's context, so the callback goes away with the card.
  QObject::connect(stop, &QAbstractButton::clicked, card, std::move(cancel));
  top->addWidget(stop);
  inside->addLayout(top);
  auto* bar = new MeterBar(parts.progress, argb(Kit::amber), 7, card);
  bar->setObjectName(parts.prefix + QStringLiteral("bar-") + parts.key);
  inside->addWidget(bar);
  // Without a key no rush button is made and the bar closes the card.
  if (parts.rushKey) {
    auto* rush = new RushButton(controller, *parts.rushKey, card);
    rush->setObjectName(parts.prefix + QStringLiteral("rush-") + parts.key);
    inside->addWidget(rush, 0, Qt::AlignLeading);
  }
}

}  // namespace dravik

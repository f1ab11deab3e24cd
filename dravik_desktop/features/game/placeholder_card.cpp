/*
 * Builds a named glass panel around a grey label and, when a tutorial target is given, attaches
 * the panel to it.
 */
#include "features/game/placeholder_card.h"

#include "features/tutorial/tutorial_targets.h"
#include "ui/widgets.h"

namespace dravik {

QWidget* placeholder(const QString& name, const QString& text, QWidget* parent, const TutorialKey* target) {
  auto* box = new GlassPanel(plainLabel(text, 12, 600, QColor::fromRgba(Kit::grey)),
                             {.padding = 10, .radius = 12}, parent);
  box->setObjectName(name);
  if (target) TutorialTargets::attach(box, *target);
  return box;
}

}  // namespace dravik

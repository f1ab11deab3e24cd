#pragma once
// What the economy sheet's tabs share: the names of budget lines, buildings and goods for object
// names, the bordered card, the place a command's answer goes and the divider.

#include <QFrame>
#include <QWidget>

#include <utility>

#include "core/qt_text.h"
#include "features/economy/economy_sheet.h"
#include "ui/era_card.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "model/enum_table.h"

namespace dravik {

inline QString economyName(BudgetLine line) {
  return qtext(toName(line));
}

inline QString economyName(BuildingType type) {
  return qtext(toName(type));
}

inline QString economyName(Good good) {
  return qtext(toName(good));
}

/// The answer of a command goes to the sheet: the page that sent it is rebuilt away meanwhile.
inline QWidget* economyAnswerPlace(QWidget* from) {
  if (SheetRoute* sheet = SheetRoute::of(from)) return sheet;
  return from->window();
}

inline QFrame* economyDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setProperty("divider", true);
  return line;
}

}  // namespace dravik

/*
 * Tries the sheet first, then the window; a null view without a sheet gives null.
 */
#include "ui/answer_context.h"

#include <QWidget>

#include "ui/game_sheet.h"

namespace dravik {

QWidget* answerContext(QWidget* view) {
  if (SheetRoute* sheet = SheetRoute::of(view)) return sheet;
  return view ? view->window() : nullptr;
}

}  // namespace dravik

/*
 * Appends a row with a cancel button that closes the route with no value and a confirming button
 * built from the caller's options.
 */
#include "ui/dialog_actions.h"

#include <QHBoxLayout>

#include <utility>

#include "ui/dialog_route.h"

namespace dravik {

PrimaryButton* addDialogActions(DialogRoute* route, DialogActions actions) {
  QWidget* box = route->box();
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  auto* cancel = new GhostButton(
      {.label = actions.cancelLabel, .action = [route] { route->close(); }, .compact = true}, box);
  cancel->setObjectName(actions.cancelName);
  actions.confirm.compact = true;
  // Nothing here ties this button to the route, so the caller's action has to close it.
  auto* confirm = new PrimaryButton(actions.confirm, box);
  confirm->setObjectName(actions.confirmName);
  row->addWidget(cancel);
  row->addWidget(confirm);
  route->content()->addLayout(row);
  return confirm;
}

}  // namespace dravik

#include "ui/dialog_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

#include "ui/dialog_route.h"

namespace dravik {

QVBoxLayout* dialogColumn(QWidget* dialog, const QString& title, const QString& titleName) {
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  QLabel* label = plainLabel(title, 17, 900, Qt::white, dialog);
  label->setObjectName(titleName);
  column->addWidget(label);
  return column;
}

PrimaryButton* addDialogActions(DialogRoute* route, DialogActions actions) {
  QWidget* box = route->box();
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  auto* cancel = new GhostButton(
      {.label = actions.cancelLabel, .action = [route] { route->close(); }, .compact = true}, box);
  cancel->setObjectName(actions.cancelName);
  actions.confirm.compact = true;
  auto* confirm = new PrimaryButton(actions.confirm, box);
  confirm->setObjectName(actions.confirmName);
  row->addWidget(cancel);
  row->addWidget(confirm);
  route->content()->addLayout(row);
  return confirm;
}

}  // namespace dravik

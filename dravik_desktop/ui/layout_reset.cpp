#include "ui/layout_reset.h"

#include <QLayout>
#include <QWidget>

namespace dravik {

void clearLayout(QLayout* layout, QWidget* keep) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget(); w && w != keep) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    if (QLayout* inner = item->layout()) clearLayout(inner, keep);
    delete item;
  }
}

}  // namespace dravik

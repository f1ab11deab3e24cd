#include "ui/overlay.h"

#include <QWidget>

namespace dravik {

Overlay::Overlay(QWidget* host) : QObject(host), host_(host) { setObjectName(QStringLiteral("overlay")); }

Overlay* Overlay::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* overlay = w->findChild<Overlay*>(QString(), Qt::FindDirectChildrenOnly)) return overlay;
  }
  // The program's window frames the root view that holds the overlay: a caller's window, as the
  // Navigator passes it, sits above that view, not inside it.
  return context ? context->window()->findChild<Overlay*>() : nullptr;
}

void Overlay::insert(QWidget* entry) {
  entry->setParent(host_);
  entry->show();
  entry->raise();
}

bool Overlay::contains(const QWidget* entry) const { return entry && entry->parentWidget() == host_; }

}  // namespace dravik

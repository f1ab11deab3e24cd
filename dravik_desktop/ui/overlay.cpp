#include "ui/overlay.h"

#include <QEvent>
#include <QPoint>
#include <QWidget>

#include <algorithm>

#include "ui/game_sheet.h"

namespace dravik {

Overlay::Overlay(QWidget* host) : QObject(host), host_(host) {
  setObjectName(QStringLiteral("overlay"));
}

Overlay* Overlay::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* overlay = w->findChild<Overlay*>(QString(), Qt::FindDirectChildrenOnly)) return overlay;
  }
  // The program's window frames the root view that holds the overlay: a caller's window, as the
  // Navigator passes it, sits above that view, not inside it.
  return context ? context->window()->findChild<Overlay*>() : nullptr;
}

void Overlay::insert(QWidget* entry) {
  // A move restyles the whole entry; one made in place stays.
  if (entry->parentWidget() != host_) entry->setParent(host_);
  entry->show();
  entry->raise();
}

bool Overlay::contains(const QWidget* entry) const {
  return entry && entry->parentWidget() == host_;
}

void Overlay::watch_(QPointer<QWidget>& slot, QWidget* bar) {
  if (slot == bar) return;
  if (slot) slot->removeEventFilter(this);
  slot = bar;
  if (slot) slot->installEventFilter(this);
  Q_EMIT sheetAreaChanged();
}

void Overlay::keepClear(QWidget* foot) {
  watch_(foot_, foot);
}

void Overlay::keepClearAbove(QWidget* head) {
  watch_(head_, head);
}

QRect Overlay::sheetArea() const {
  auto shown = [this](const QPointer<QWidget>& bar) {
    return bar && bar->isVisible() && host_->isAncestorOf(bar);
  };
  int top = 0;
  int bottom = host_->height();
  if (shown(head_)) top = std::max(0, head_->mapTo(host_, QPoint(0, head_->height())).y());
  if (shown(foot_)) bottom = std::max(0, foot_->mapTo(host_, QPoint(0, 0)).y());
  return {0, top, host_->width(), std::max(0, bottom - top)};
}

void Overlay::closeSheets() {
  // A copy: each close hides its sheet and deletes it later, and a completion may open another.
  const QObjectList entries = host_->children();
  for (QObject* entry : entries) {
    auto* sheet = qobject_cast<SheetRoute*>(entry);
    if (sheet && sheet->isVisible()) sheet->close();
  }
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == foot_ || watched == head_) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
        Q_EMIT sheetAreaChanged();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace dravik

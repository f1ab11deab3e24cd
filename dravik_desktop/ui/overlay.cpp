#include "ui/overlay.h"

#include <QEvent>
#include <QPoint>
#include <QWidget>

#include <algorithm>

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
  // A move restyles the whole entry; one made in place stays.
  if (entry->parentWidget() != host_) entry->setParent(host_);
  entry->show();
  entry->raise();
}

bool Overlay::contains(const QWidget* entry) const { return entry && entry->parentWidget() == host_; }

void Overlay::keepClear(QWidget* foot) {
  if (foot_ == foot) return;
  if (foot_) foot_->removeEventFilter(this);
  foot_ = foot;
  if (foot_) foot_->installEventFilter(this);
  Q_EMIT sheetAreaChanged();
}

QRect Overlay::sheetArea() const {
  if (!foot_ || !foot_->isVisible() || !host_->isAncestorOf(foot_)) return host_->rect();
  return {0, 0, host_->width(), std::max(0, foot_->mapTo(host_, QPoint(0, 0)).y())};
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == foot_) {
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

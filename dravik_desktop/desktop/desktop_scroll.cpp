#include "desktop/desktop_scroll.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace dravik {
namespace {

// Watches the application for scroll areas being polished.
class Installer : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      if (auto* area = qobject_cast<QAbstractScrollArea*>(watched)) DesktopScrollBehavior::apply(area);
    }
    return false;
  }
};

// A text that can be edited keeps the mouse drag for selecting.
bool _editableText(QAbstractScrollArea* area) {
  if (auto* edit = qobject_cast<QTextEdit*>(area)) return !edit->isReadOnly();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(area)) return !edit->isReadOnly();
  return false;
}

}  // namespace

void DesktopScrollBehavior::install() {
  static Installer* installer = [] {
    auto* i = new Installer(qApp);
    qApp->installEventFilter(i);
    return i;
  }();
  (void)installer;
}

void DesktopScrollBehavior::apply(QAbstractScrollArea* area) {
  if (!area || _editableText(area) || area->viewport()->findChild<DesktopScrollBehavior*>()) return;
  if (auto* view = qobject_cast<QAbstractItemView*>(area)) {
    // A drag moves the content by pixels, not by whole rows.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  }
  auto* behavior = new DesktopScrollBehavior(area->viewport());
  behavior->watched_ = area;
  behavior->area_ = area;
  area->viewport()->installEventFilter(behavior);
}

bool DesktopScrollBehavior::eventFilter(QObject*, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  if (!watched_) return false;
  switch (type) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) return false;
      pressPos_ = e->position().toPoint();
      startValues_ = {area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value()};
      dragging_ = false;
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!(e->buttons() & Qt::LeftButton)) return false;
      const QPoint delta = e->position().toPoint() - pressPos_;
      if (!dragging_ && delta.manhattanLength() < QApplication::startDragDistance()) return false;
      dragging_ = true;
      // Content follows the pointer; in right-to-left the horizontal bar runs the other way.
      const int dx = area_->isRightToLeft() ? delta.x() : -delta.x();
      area_->horizontalScrollBar()->setValue(startValues_.x() + dx);
      area_->verticalScrollBar()->setValue(startValues_.y() - delta.y());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const bool wasDragging = dragging_;
      dragging_ = false;
      // A drag is not a click on what lies under its end.
      return wasDragging;
    }
    default:
      return false;
  }
}

}  // namespace dravik

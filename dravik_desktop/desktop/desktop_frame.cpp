#include "desktop/desktop_frame.h"

#include <QEvent>
#include <QVBoxLayout>

namespace dravik {

DesktopFrame::DesktopFrame(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(child_);
  setWindowTitle(child_->windowTitle());
  resize(1280, 800);
}

void DesktopFrame::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // The window remembers its last focused control across a deactivation; that one keeps the focus.
  const QWidget* focused = focusWidget();
  if (focused != child_ && !child_->isAncestorOf(focused)) child_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace dravik

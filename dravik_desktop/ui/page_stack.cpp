#include "ui/page_stack.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedLayout>

#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/overlay.h"

namespace dravik {

PageStack::PageStack(QWidget* parent) : QWidget(parent), layout_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("page-stack"));
  layout_->setContentsMargins(0, 0, 0, 0);
  // Escape reaches the top of the window wherever the focus is, or when nothing has it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &PageStack::escape_);
}

PageStack* PageStack::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* stack = qobject_cast<PageStack*>(w)) return stack;
  }
  return nullptr;
}

QEvent::Type PageStack::escapeEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

int PageStack::depth() const {
  return layout_->count();
}
QWidget* PageStack::top() const {
  return depth() ? layout_->widget(depth() - 1) : nullptr;
}
QWidget* PageStack::root() const {
  return depth() ? layout_->widget(0) : nullptr;
}

void PageStack::push(QWidget* page) {
  const int index = layout_->addWidget(page);
  layout_->setCurrentIndex(index);
  Q_EMIT topChanged(page);
}

bool PageStack::pop() {
  if (depth() <= 1) return false;
  close_(top());
  layout_->setCurrentIndex(depth() - 1);
  Q_EMIT topChanged(top());
  return true;
}

void PageStack::pushAndRemoveUntilRoot(QWidget* page) {
  while (depth() > 1) close_(top());
  push(page);
}

void PageStack::close_(QWidget* page) {
  layout_->removeWidget(page);
  page->hide();
  page->deleteLater();
}

void PageStack::escape_() {
  // The sheet or dialog above the pages first: it decides, so a card that must be answered stays.
  if (Overlay* overlay = Overlay::of(this)) {
    const QObjectList& entries = overlay->host()->children();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      auto* entry = qobject_cast<QWidget*>(*it);
      if (!entry || !entry->isVisible()) continue;
      if (auto* sheet = qobject_cast<SheetRoute*>(entry)) {
        sheet->close();
        return;
      }
      if (auto* dialog = qobject_cast<DialogRoute*>(entry)) {
        if (dialog->dismissible()) dialog->close();
        return;
      }
    }
  }
  // Otherwise the top page takes it as its system back, unless it answers Escape itself: the game screen's
  // back opens its side menu, which a key meant to close things must not do.
  if (QWidget* page = top()) {
    // Not a key event: one sent into the window would reach this very shortcut again.
    QEvent escape(escapeEvent());
    escape.ignore();
    QCoreApplication::sendEvent(page, &escape);
    if (escape.isAccepted()) return;
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &back);
  }
}

void PageStack::systemBack_() {
  if (!pop()) Q_EMIT backRefused();
}

// The system back: the key of that name and the mouse's back button close the top page.
bool PageStack::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Back) {
      if (event->type() == QEvent::KeyPress) systemBack_();
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void PageStack::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::BackButton) {
    systemBack_();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace dravik

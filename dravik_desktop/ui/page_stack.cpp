#include "ui/page_stack.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedLayout>

namespace dravik {

PageStack::PageStack(QWidget* parent) : QWidget(parent), layout_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("page-stack"));
  layout_->setContentsMargins(0, 0, 0, 0);
}

PageStack* PageStack::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* stack = qobject_cast<PageStack*>(w)) return stack;
  }
  return nullptr;
}

int PageStack::depth() const { return layout_->count(); }
QWidget* PageStack::top() const { return depth() ? layout_->widget(depth() - 1) : nullptr; }
QWidget* PageStack::root() const { return depth() ? layout_->widget(0) : nullptr; }

void PageStack::push(QWidget* page) {
  const int index = layout_->addWidget(page);
  layout_->setCurrentIndex(index);
  emit topChanged(page);
}

bool PageStack::pop() {
  if (depth() <= 1) return false;
  close_(top());
  layout_->setCurrentIndex(depth() - 1);
  emit topChanged(top());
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

void PageStack::systemBack_() {
  if (!pop()) emit backRefused();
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

#include "features/online/online_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "features/online/online_mode.h"
#include "ui/icons.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

namespace dravik {

OnlinePage::OnlinePage(const QString& name, const QString& title, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  bar_ = new QWidget(this);
  auto* barRow = new QHBoxLayout(bar_);
  barRow->setContentsMargins(8, 8, 16, 8);
  auto* back = new IconButton(iconNamed("arrow_forward"), 24, bar_);
  back->setObjectName(name + QStringLiteral("-back"));
  connect(back, &QAbstractButton::clicked, this, [this] {
    if (PageStack* stack = PageStack::of(this)) stack->pop();
  });
  barRow->addWidget(back);
  title_ = plainLabel(title, 19, 800, Qt::white, bar_);
  title_->setObjectName(name + QStringLiteral("-title"));
  barRow->addWidget(title_, 1);
  page->addWidget(bar_);

  scroll_ = new QScrollArea(this);
  makeClearScroll(scroll_);
  body_ = new QWidget;
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(16, 8, 16, 24);
  column_->setSpacing(12);
  scroll_->setWidget(body_);
  scroll_->setWidgetResizable(true);
  page->addWidget(scroll_, 1);
}

void OnlinePage::setTitle(const QString& title) {
  title_->setText(title);
}

void OnlinePage::setBarAction(QWidget* action) {
  action->setParent(bar_);
  static_cast<QHBoxLayout*>(bar_->layout())->addWidget(action);
}

QVBoxLayout* OnlinePage::clearColumn() {
  while (QLayoutItem* item = column_->takeAt(0)) {
    // Out of the tree at once, deleted later: the press that asked for the rebuild may be one of them.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    delete item;
  }
  return column_;
}

void OnlinePage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), onlineBackground());
}

void replacePage(QWidget* old, QWidget* page) {
  PageStack* stack = PageStack::of(old);
  if (!stack) {
    delete page;
    return;
  }
  if (stack->top() == old) stack->pop();
  stack->push(page);
}

}  // namespace dravik

/*
 * Builds a tabbed sheet's parts in steps the caller completes. sidewaysTabBar makes the bar, the
 * caller puts tabs in its row, and addSidewaysTabBar then closes it. addEmptyPages makes the slots
 * that replacePage fills by index.
 */
#include "ui/tab_frame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dravik {

SidewaysTabBar sidewaysTabBar(QWidget* owner, const QString& name) {
  auto* scroll = new QScrollArea(owner);
  scroll->setObjectName(name);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
  scroll->viewport()->setAutoFillBackground(false);
  // Has no parent until addSidewaysTabBar gives it to the scroll area, which then owns it.
  auto* bar = new QWidget;
  bar->setAutoFillBackground(false);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(10, 0, 10, 0);
  row->setSpacing(2);
  return {scroll, bar, row};
}

void addSidewaysTabBar(const SidewaysTabBar& tabs, QVBoxLayout* column) {
  tabs.row->addStretch(1);
  tabs.scroll->setWidget(tabs.bar);
  // Read from the finished row, so tabs added afterwards do not count.
  tabs.scroll->setFixedHeight(tabs.bar->sizeHint().height() + 6);
  column->addWidget(tabs.scroll);
}

void addEmptyPages(QStackedWidget* stack, int count) {
  for (int i = 0; i < count; ++i) {
    auto* page = new QWidget;
    auto* holder = new QVBoxLayout(page);
    holder->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(page);
  }
}

void replacePage(QStackedWidget* stack, int index, QWidget*& page,
                 const std::function<QWidget*(QWidget*)>& make) {
  QWidget* slot = stack->widget(index);
  if (page) {
    // Hidden at once, since deleteLater keeps the old content alive until control returns to the
    // event loop.
    page->hide();
    page->deleteLater();
  }
  page = make(slot);
  slot->layout()->addWidget(page);
}

}  // namespace dravik

#include "features/country/live_page.h"

#include <QBoxLayout>
#include <QScrollBar>
#include <QStackedLayout>

#include <utility>

#include "ui/later.h"
#include "ui/widgets.h"

namespace dravik {

LivePage::LivePage(QWidget* parent) : QScrollArea(parent), stage_(new QWidget(this)) {
  makeClearScroll(this);
  stack_ = new QStackedLayout(stage_);
  setWidget(stage_);
}

void LivePage::setPage(QWidget* page) {
  const int at = verticalScrollBar()->value();
  QWidget* old = page_;
  page_ = page;
  stack_->addWidget(page);
  stack_->setCurrentWidget(page);
  if (old) {
    stack_->removeWidget(old);
    old->hide();
    // It stays in the tree until the event loop deletes it: without names, a look-up by name in the
    // same pass finds only the page on show.
    for (QObject* child : old->findChildren<QObject*>()) child->setObjectName(QString());
    old->setObjectName(QString());
    old->deleteLater();
  }
  // The stage's new height counts now, not after the next layout pass, so the old position holds.
  setWidgetResizable(true);
  verticalScrollBar()->setValue(at);
}

void LivePage::setPage(QWidget* page, std::function<void()> fillBelow) {
  if (page_) {
    fillBelow();
    setPage(page);
    return;
  }
  setPage(page);
  afterFirstPaint(page, [this, page, fill = std::move(fillBelow)] {
    if (page == page_) fill();
  });
}

QWidget* livePageColumn(const QString& name, QVBoxLayout*& column, QWidget* place) {
  auto* body = new QWidget(place);
  body->setObjectName(name);
  column = new QVBoxLayout(body);
  column->setContentsMargins(14, 8, 14, 14);
  column->setSpacing(10);
  return body;
}

}  // namespace dravik

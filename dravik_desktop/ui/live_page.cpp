#include "ui/live_page.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QCursor>
#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>
#include <utility>

#include "ui/later.h"
#include "ui/widgets.h"

namespace dravik {

LivePage::LivePage(QWidget* parent) : QScrollArea(parent), stage_(new QWidget(this)) {
  makeClearScroll(this);
  stack_ = new QStackedLayout(stage_);
  setWidget(stage_);
}

std::optional<LivePage::Pointed> LivePage::pointed_() const {
  if (!page_ || !isVisible()) return std::nullopt;
  const QPoint pointer = QCursor::pos();
  if (!viewport()->rect().contains(viewport()->mapFromGlobal(pointer))) return std::nullopt;
  // The innermost named control there: a row's button rather than the row.
  const QWidget* inner = nullptr;
  for (const QWidget* w : page_->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || !w->isVisible()) continue;
    if (!w->rect().contains(w->mapFromGlobal(pointer))) continue;
    if (!inner || inner->isAncestorOf(w)) inner = w;
  }
  if (!inner) return std::nullopt;
  const QWidget* holder = page_;
  QString within;
  for (const QWidget* up = inner; up && up != page_; up = up->parentWidget()) {
    if (up->objectName().isEmpty() || page_->findChildren<QWidget*>(up->objectName()).size() != 1) continue;
    holder = up;
    within = up->objectName();
    break;
  }
  const QList<QWidget*> named = holder == inner ? QList<QWidget*>{const_cast<QWidget*>(inner)}
                                                : holder->findChildren<QWidget*>(inner->objectName());
  return Pointed{.within = within,
                 .name = inner->objectName(),
                 .ordinal = named.indexOf(const_cast<QWidget*>(inner)),
                 .top = inner->mapToGlobal(QPoint(0, 0)).y()};
}

void LivePage::keep_(const Pointed& pointed) {
  QWidget* holder = pointed.within.isEmpty() ? page_.data() : page_->findChild<QWidget*>(pointed.within);
  if (!holder) return;
  const QList<QWidget*> named = holder->objectName() == pointed.name && holder != page_
                                    ? QList<QWidget*>{holder}
                                    : holder->findChildren<QWidget*>(pointed.name);
  if (pointed.ordinal < 0 || pointed.ordinal >= named.size()) return;
  QWidget* control = named.at(pointed.ordinal);
  QBoxLayout* column = qobject_cast<QBoxLayout*>(page_->layout());
  // The new page stands at its final height and its rows at their places now, not at the next pass.
  auto settle = [this] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    stack_->invalidate();
    stack_->activate();
    setWidgetResizable(true);
    if (page_->layout()) page_->layout()->activate();
  };
  settle();
  if (!control->isVisible()) return;
  QScrollBar* bar = verticalScrollBar();
  const int wanted = bar->value() + control->mapToGlobal(QPoint(0, 0)).y() - pointed.top;
  if (column && wanted < 0) {
    QMargins margins = column->contentsMargins();
    margins.setTop(margins.top() - wanted);
    column->setContentsMargins(margins);
    settle();
  }
  // The foot grows until the scroll reaches far enough: a page shorter than the view first fills it.
  for (int turn = 0; column && turn < 3 && wanted > bar->maximum(); ++turn) {
    const int tall =
        page_->hasHeightForWidth() ? page_->heightForWidth(page_->width()) : page_->sizeHint().height();
    QMargins margins = column->contentsMargins();
    margins.setBottom(margins.bottom() + wanted - bar->maximum() + std::max(0, viewport()->height() - tall));
    column->setContentsMargins(margins);
    settle();
  }
  bar->setValue(std::clamp(wanted < 0 ? 0 : wanted, bar->minimum(), bar->maximum()));
}

void LivePage::setPage(QWidget* page) {
  const int at = verticalScrollBar()->value();
  const std::optional<Pointed> pointed = pointed_();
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
  if (pointed) keep_(*pointed);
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

/*
 * Swaps whole pages inside a scroll area without moving what the reader is looking at. Each swap
 * notes the scroll value and the named card under the pointer, puts the new page on show, restores
 * the value, and then corrects it by the distance that card has moved. Cards are matched between
 * pages by object name, so a card without a name cannot be held in place.
 */
#include "features/country/live_page.h"

#include <QBoxLayout>
#include <QCursor>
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

// Gives nothing when the pointer is outside the viewport, in a gap between cards or over an
// unnamed one; the plain scroll value then has to do.
std::optional<LivePage::Held> LivePage::heldCard_() const {
  if (!page_ || !page_->layout() || !isVisible()) return std::nullopt;
  const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
  if (!viewport()->rect().contains(pointer)) return std::nullopt;
  QLayout* column = page_->layout();
  for (int i = 0; i < column->count(); ++i) {
    QWidget* card = column->itemAt(i)->widget();
    if (!card || !card->isVisible() || card->objectName().isEmpty()) continue;
    const int top = card->mapTo(viewport(), QPoint(0, 0)).y();
    if (pointer.y() >= top && pointer.y() < top + card->height()) return Held{card->objectName(), top};
  }
  return std::nullopt;
}

void LivePage::keep_(const Held& held) {
  if (!page_ || !page_->layout()) return;
  auto* card = page_->findChild<QWidget*>(held.name, Qt::FindDirectChildrenOnly);
  if (!card) return;
  // Both layouts are run now, outer one first, as the card's position in the new page is not
  // settled before that.
  stack_->activate();
  page_->layout()->activate();
  QScrollBar* bar = verticalScrollBar();
  // Scrolls by the card's shift: noted at 120 and now at 180 with the bar at 200, the bar goes to
  // 260 and the card is back at 120.
  bar->setValue(bar->value() + card->mapTo(viewport(), QPoint(0, 0)).y() - held.top);
}

void LivePage::setPage(QWidget* page) {
  // Position and card must be read before the pages change, while the old page still has its
  // geometry.
  const int at = verticalScrollBar()->value();
  const std::optional<Held> held = heldCard_();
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
  if (held) keep_(*held);
}

void LivePage::setPage(QWidget* page, std::function<void()> fillBelow) {
  if (page_) {
    fillBelow();
    setPage(page);
    return;
  }
  setPage(page);
  afterFirstPaint(page, [this, page, fill = std::move(fillBelow)] {
    // Another page may have taken over before the first paint, and its lower part was filled by
    // its own call.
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

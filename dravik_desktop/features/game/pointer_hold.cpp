#include "features/game/pointer_hold.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace dravik {

PointerHold::PointerHold(QScrollArea* column) : QObject(column), column_(column) {
  column->viewport()->installEventFilter(this);
}

std::vector<QWidget*> PointerHold::cards_() const {
  std::vector<QWidget*> out;
  QWidget* cards = column_ ? column_->widget() : nullptr;
  if (!cards || !cards->layout()) return out;
  for (int i = 0; i < cards->layout()->count(); ++i)
    if (QWidget* card = cards->layout()->itemAt(i)->widget(); card && card->isVisible()) out.push_back(card);
  return out;
}

std::optional<PointerHold::Held> PointerHold::cardAt_(int globalY) const {
  const std::vector<QWidget*> cards = cards_();
  for (auto card = cards.begin(); card != cards.end(); ++card) {
    const int top = (*card)->mapToGlobal(QPoint(0, 0)).y();
    // Over a gap between cards, the next one down is the one that must not move.
    if (globalY >= top + (*card)->height()) continue;
    const QString name = (*card)->objectName();
    const auto ordinal =
        std::count_if(cards.begin(), card, [&](QWidget* w) { return w->objectName() == name; });
    return Held{.name = name, .ordinal = static_cast<int>(ordinal), .top = top};
  }
  return std::nullopt;
}

QWidget* PointerHold::find_(const Held& held) const {
  int ordinal = 0;
  for (QWidget* card : cards_())
    if (card->objectName() == held.name && ordinal++ == held.ordinal) return card;
  return nullptr;
}

void PointerHold::note() {
  held_.reset();
  if (!column_) return;
  QWidget* view = column_->viewport();
  const QPoint pointer = QCursor::pos();
  const bool over = column_->isVisible() && view->rect().contains(view->mapFromGlobal(pointer));
  if (over) held_ = cardAt_(pointer.y());
  // The room made for the last change is measured again from nothing.
  pad_(0, 0);
}

void PointerHold::restore() {
  if (!column_ || !held_) return;
  flush_();
  QWidget* card = find_(*held_);
  if (!card) return;
  QScrollBar* bar = column_->verticalScrollBar();
  const int wanted = bar->value() + card->mapToGlobal(QPoint(0, 0)).y() - held_->top;
  if (wanted < 0) {
    pad_(-wanted, 0);
    bar->setValue(0);
    return;
  }
  // The foot grows until the scroll reaches far enough; a few turns, as the column may wrap anew.
  int foot = 0;
  for (int turn = 0; turn < 3 && wanted > bar->maximum(); ++turn) {
    foot += wanted - bar->maximum();
    pad_(0, foot);
  }
  bar->setValue(wanted);
}

bool PointerHold::eventFilter(QObject* watched, QEvent* event) {
  if (column_ && watched == column_->viewport() && event->type() == QEvent::Leave) pad_(0, 0);
  return QObject::eventFilter(watched, event);
}

void PointerHold::pad_(int top, int bottom) {
  QWidget* cards = column_ ? column_->widget() : nullptr;
  if (padded_ && padded_ != cards) padded_ = nullptr;  // a new column came without the room
  if (!cards || !cards->layout()) return;
  if (!padded_) {
    if (top == 0 && bottom == 0) return;
    padded_ = cards;
    base_ = cards->layout()->contentsMargins();
  }
  cards->layout()->setContentsMargins(base_ + QMargins(0, top, 0, bottom));
  if (top == 0 && bottom == 0) padded_ = nullptr;
  flush_();
}

// The rows are shown and the layouts settled now rather than at the next turn of the event
// loop (a widget added to a shown layout shows only then), so the frame that shows the change
// shows the card where it was.
void PointerHold::flush_() {
  if (QWidget* around = column_->parentWidget()) {
    for (QWidget* w : around->findChildren<QWidget*>()) {
      QLayout* holder = w->parentWidget()->layout();
      if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
          w->parentWidget()->isVisible() && holder && holder->indexOf(w) >= 0)
        w->show();
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // A layout settled just now asks its parent's anew, and that request waits for the next turn:
  // a column of notices that only shrinks would reach the layouts that place the column too late.
  // Those are settled here, outermost first.
  std::vector<QLayout*> placing;
  for (QWidget* w = column_->parentWidget(); w; w = w->parentWidget())
    if (w->layout()) placing.push_back(w->layout());
  for (auto layout = placing.rbegin(); layout != placing.rend(); ++layout) (*layout)->activate();
  if (QWidget* cards = column_->widget())
    if (cards->layout()) cards->layout()->activate();
  QEvent request(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(column_, &request);
}

}  // namespace dravik

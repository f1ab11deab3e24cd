/*
 * Sets up a bare scrolling list view whose size hints let a layout stretch it far or shrink it to
 * one row.
 */
#include "ui/card_list.h"

namespace dravik {

CardList::CardList(int rowHeight, QWidget* parent) : QListView(parent), rowHeight_(rowHeight) {
  // The view may measure one row and reuse the result, so the delegate must give every row the
  // same height.
  setUniformItemSizes(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::NoSelection);
  setMouseTracking(true);
  setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
  viewport()->setAutoFillBackground(false);
}

QSize CardList::sizeHint() const {
  return {QListView::sizeHint().width(), 4000};
}

QSize CardList::minimumSizeHint() const {
  return {80, rowHeight_};
}

}  // namespace dravik

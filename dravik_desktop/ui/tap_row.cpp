/*
 * Runs the row's action on a left release inside its bounds, if there is one, and leaves the press
 * to QWidget.
 */
#include "ui/tap_row.h"

#include <QMouseEvent>

#include <utility>

namespace dravik {

TapRow::TapRow(std::function<void()> tap, QWidget* parent) : QWidget(parent), tap_(std::move(tap)) {
  setCursor(Qt::PointingHandCursor);
}

void TapRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && tap_) tap_();
}

}  // namespace dravik

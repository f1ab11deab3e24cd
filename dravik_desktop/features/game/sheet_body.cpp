/*
 * Builds a frameless scroll area that scrolls only vertically, and hands its inner column back
 * through the reference.
 */
#include "features/game/sheet_body.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace dravik {

QScrollArea* scrollingColumn(QVBoxLayout*& column, int padding, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  // The inner widget follows the viewport's width, so the column needs no sideways scroll.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(
      QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto* inner = new QWidget;
  column = new QVBoxLayout(inner);
  column->setContentsMargins(padding, padding, padding, padding);
  column->setSpacing(10);
  // From here the scroll area owns the inner widget.
  scroll->setWidget(inner);
  return scroll;
}

}  // namespace dravik

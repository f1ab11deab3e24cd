#pragma once
// A small round icon button in one accent colour, named for screen readers by its tooltip.

#include <QPalette>

#include "ui/icons.h"

namespace dravik {

inline IconButton* tintedIconButton(const char* icon, const QString& tip, const QColor& color,
                                    QWidget* parent) {
  auto* button = new IconButton(iconNamed(icon), 20, parent);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, color);
  button->setPalette(palette);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace dravik

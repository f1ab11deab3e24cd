#pragma once
// The round sheets redraw their body whole: the old column goes and a fresh
// scrolling one takes its place.

#include <QLayout>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/sheet_body.h"

namespace dravik {

/// Retires `content` (hidden and out of the layout at once, deleted later) and puts a new scrolling
/// column named `name` in its place at the end of `owner`'s layout; returns the column to fill. The
/// sheet around follows the new column's height by itself.
inline QVBoxLayout* freshSheetColumn(QWidget*& content, QWidget* owner, const QString& name) {
  if (content) {
    content->hide();
    content->setParent(nullptr);
    content->deleteLater();
  }
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, owner);
  scroll->setObjectName(name);
  column->setSpacing(10);
  content = scroll;
  owner->layout()->addWidget(scroll);
  return column;
}

}  // namespace dravik

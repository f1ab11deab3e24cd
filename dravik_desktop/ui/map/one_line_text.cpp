/*
 * Lays out one line; the returned QTextLine only points into the caller's layout, so that layout
 * must outlive it.
 */
#include "ui/map/one_line_text.h"

#include <QTextOption>

namespace dravik {

QTextLine layOutOneLine(QTextLayout& layout) {
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();
  return line;
}

}  // namespace dravik

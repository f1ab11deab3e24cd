#include "ui/spaced_text.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dravik {

SpacedText::SpacedText(QString text, QFont font, QColor color, double lineHeight, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), font_(std::move(font)), color_(color), lineHeight_(lineHeight) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

double SpacedText::linePitch() const {
  const double size = font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF() * logicalDpiY() / 72.0;
  return size * lineHeight_;
}

void SpacedText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

int SpacedText::lineCount(int width) const { return layOut_(width, nullptr); }

int SpacedText::heightForWidth(int width) const {
  return static_cast<int>(std::ceil(layOut_(width, nullptr) * linePitch()));
}

QSize SpacedText::sizeHint() const {
  const int w = std::max(1, static_cast<int>(std::ceil(QFontMetricsF(font_).horizontalAdvance(text_))));
  return {std::min(w, 400), heightForWidth(std::min(w, 400))};
}

QSize SpacedText::minimumSizeHint() const { return {40, static_cast<int>(std::ceil(linePitch()))}; }

int SpacedText::layOut_(int width, QPainter* painter) const {
  if (text_.isEmpty() || width <= 0) return 0;
  QTextLayout layout(text_, font_);
  QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment_));
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double pitch = linePitch();
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Each line sits in the middle of its pitch, as a line height does.
    line.setPosition(QPointF(0, lines * pitch + (pitch - line.height()) / 2));
    ++lines;
  }
  layout.endLayout();
  if (painter) {
    painter->setPen(color_);
    layout.draw(painter, QPointF(0, 0));
  }
  return lines;
}

void SpacedText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  layOut_(width(), &painter);
}

}  // namespace dravik

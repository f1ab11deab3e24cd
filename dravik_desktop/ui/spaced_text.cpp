/*
 * Measures and paints through one routine, layOut_, so lineCount, heightForWidth and paintEvent
 * break the text in the same places at the same width. Inside the layout all lengths are kScale
 * times the widget's pixels, and they are divided back on the way out. No layout is kept between
 * calls.
 */
#include "ui/spaced_text.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/kit_text.h"
#include "ui/widgets.h"

namespace dravik {

SpacedText::SpacedText(QString text, double pixelSize, int weight, QColor color, double lineHeight,
                       QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      pixelSize_(pixelSize),
      font_(kitFont(pixelSize * kScale, weight)),
      color_(color),
      lineHeight_(lineHeight) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

double SpacedText::naturalWidth() const {
  return QFontMetricsF(font_).horizontalAdvance(text_) / kScale;
}

void SpacedText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

int SpacedText::lineCount(int width) const {
  return layOut_(width, nullptr);
}

// Rounded up so the last line is not cut: at 12.5 pixels and a line height of 1.5 the pitch is
// 18.75, and three lines take 56.25, so 57.
int SpacedText::heightForWidth(int width) const {
  return static_cast<int>(std::ceil(layOut_(width, nullptr) * linePitch()));
}

QSize SpacedText::sizeHint() const {
  // A long text asks for 400 pixels and the height it wraps to there, not for one endless line.
  const int w = std::clamp(static_cast<int>(std::ceil(naturalWidth())), 1, 400);
  return {w, heightForWidth(w)};
}

QSize SpacedText::minimumSizeHint() const {
  return {40, static_cast<int>(std::ceil(linePitch()))};
}

int SpacedText::layOut_(int width, QPainter* painter) const {
  // Zero lines also means a height of 0 and nothing drawn.
  if (text_.isEmpty() || width <= 0) return 0;
  QTextLayout layout(isolatedNumbers(text_), font_);
  // Leading alignment becomes the right edge in a right-to-left layout.
  QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment_));
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double pitch = linePitch() * kScale;
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(static_cast<double>(width) * kScale);
    // Each line sits in the middle of its pitch, as a line height does.
    line.setPosition(QPointF(0, lines * pitch + (pitch - line.height()) / 2));
    ++lines;
  }
  layout.endLayout();
  if (painter) {
    painter->save();
    painter->scale(1.0 / kScale, 1.0 / kScale);
    painter->setPen(color_);
    layout.draw(painter, QPointF(0, 0));
    painter->restore();
  }
  return lines;
}

void SpacedText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  layOut_(width(), &painter);
}

}  // namespace dravik

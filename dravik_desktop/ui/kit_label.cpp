#include "ui/kit_label.h"

#include "ui/kit_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace dravik {
namespace {

/// An English line (an attribution) read left to right, its full stop at its end.
bool _latinOnly(const QString& text) {
  bool latin = false;
  for (QChar c : text) {
    if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) return false;
    latin = latin || (c.unicode() < 0x80 && c.isLetter());
  }
  return latin;
}

}  // namespace

KitLabel::KitLabel(const QString& text, double pixelSize, double lineHeight, QWidget* parent)
    : QLabel(text, parent), pixelSize_(pixelSize), lineHeight_(lineHeight) {
  setTextFormat(Qt::PlainText);
}

double KitLabel::pixelSize() const {
  const QFont f = font();
  const int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
  return px == static_cast<int>(std::lround(pixelSize_)) ? pixelSize_ : px;
}

double KitLabel::linePitch() const {
  if (lineHeight_ > 0) return pixelSize() * lineHeight_;
  return QFontMetricsF(scaledFont_()).lineSpacing() / kScale;
}

bool KitLabel::drawnByToolkit_() const {
  // Links need rich text, which the toolkit draws anyway; a label's default allows them.
  constexpr Qt::TextInteractionFlags kActive = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
  return textFormat() != Qt::PlainText || textInteractionFlags().testAnyFlags(kActive) ||
         !pixmap().isNull() || movie() != nullptr;
}

QFont KitLabel::scaledFont_() const {
  QFont f = font();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize() * kScale))));
  if (f.letterSpacingType() == QFont::AbsoluteSpacing && f.letterSpacing() != 0)
    f.setLetterSpacing(QFont::AbsoluteSpacing, f.letterSpacing() * kScale);
  return f;
}

QString KitLabel::drawnText() const {
  return isolatedNumbers(text());
}

double KitLabel::layOut_(QTextLayout& layout, double width, int* lines) const {
  QString shown = drawnText();
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  layout.setText(shown);
  layout.setFont(scaledFont_());
  // Absolute: the alignment is already the visual one, the layout must not mirror it again.
  QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask) |
                     Qt::AlignAbsolute);
  option.setTextDirection(_latinOnly(shown) ? Qt::LeftToRight : layoutDirection());
  option.setWrapMode(wordWrap() && width >= 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
  layout.setTextOption(option);
  const double pitch = linePitch() * kScale;
  const double room = width >= 0 ? width * kScale : 1e7;
  double widest = 0;
  int n = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room);
    // Baselines a pitch apart below the first line's own ascent.
    const double baseline = n == 0 ? line.ascent() : layout.lineAt(0).ascent() + n * pitch;
    line.setPosition(QPointF(0, baseline - line.ascent()));
    widest = std::max(widest, line.naturalTextWidth());
    ++n;
  }
  layout.endLayout();
  if (lines) *lines = n;
  return widest / kScale;
}

const KitLabel::Laid& KitLabel::laidOut_(double width) const {
  const QString shown = text();
  const QFont f = font();
  const int align = static_cast<int>(alignment());
  const Qt::LayoutDirection direction = layoutDirection();
  const bool wrap = wordWrap();
  for (const Laid& kept : laid_)
    if (kept.layout && kept.width == width && kept.wrap == wrap && kept.align == align &&
        kept.direction == direction && kept.text == shown && kept.font == f)
      return kept;
  Laid& laid = laid_[nextLaid_];
  nextLaid_ = (nextLaid_ + 1) % laid_.size();
  laid = Laid{shown, f, align, direction, wrap, width, 0, 0, 0, std::make_shared<QTextLayout>()};
  laid.widest = layOut_(*laid.layout, width, &laid.lines);
  // The layout's own lines tell the height: a line in a fallback font may stand taller.
  laid.height = blockHeight_(laid.lines);
  if (laid.lines > 0) {
    const QTextLine last = laid.layout->lineAt(laid.lines - 1);
    laid.height = std::max(laid.height, (last.position().y() + last.height()) / kScale);
  }
  return laid;
}

int KitLabel::lineCount(int width) const {
  return laidOut_(wordWrap() ? width : -1).lines;
}

double KitLabel::blockHeight_(int lines) const {
  const QFontMetricsF fm(scaledFont_());
  return (fm.ascent() + fm.descent()) / kScale + std::max(0, lines - 1) * linePitch();
}

QSize KitLabel::sizeFor_(double width) const {
  const QMargins m = contentsMargins();
  const int extraW = m.left() + m.right() + 2 * margin();
  const int extraH = m.top() + m.bottom() + 2 * margin();
  const Laid& laid = laidOut_(width < 0 ? -1 : std::max(0.0, width - extraW));
  return {static_cast<int>(std::ceil(laid.widest)) + extraW,
          static_cast<int>(std::ceil(laid.height)) + extraH};
}

QSize KitLabel::sizeHint() const {
  if (drawnByToolkit_()) return QLabel::sizeHint();
  ensurePolished();
  if (!wordWrap()) return sizeFor_(-1);
  // As the toolkit's label does: a paragraph first tries a width of 80 average letters, then
  // narrower ones while it stays short.
  const QFontMetricsF fm(font());
  const double spacing = fm.lineSpacing();
  double w = std::min(fm.averageCharWidth() * 80, static_cast<double>(maximumWidth()));
  QSize size = sizeFor_(w);
  if (size.height() < 4 * spacing && size.width() > w / 2) size = sizeFor_(w / 2);
  if (size.height() < 2 * spacing && size.width() > w / 4) size = sizeFor_(w / 4);
  return size;
}

QSize KitLabel::minimumSizeHint() const {
  if (drawnByToolkit_()) return QLabel::minimumSizeHint();
  ensurePolished();
  const QSize whole = sizeFor_(-1);
  if (!wordWrap()) return whole;
  // The widest word, one line high.
  return {sizeFor_(0).width(), whole.height()};
}

int KitLabel::heightForWidth(int width) const {
  if (drawnByToolkit_()) return QLabel::heightForWidth(width);
  return sizeFor_(wordWrap() ? width : -1).height();
}

void KitLabel::paintEvent(QPaintEvent* event) {
  if (drawnByToolkit_()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const Laid& laid = laidOut_(box.width());
  const double height = laid.height;
  double top = box.top();
  const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
  if (vertical & Qt::AlignBottom)
    top = box.bottom() + 1 - height;
  else if (!(vertical & Qt::AlignTop))
    top = box.top() + (box.height() - height) / 2;
  painter.translate(box.left(), top);
  painter.scale(1.0 / kScale, 1.0 / kScale);
  painter.setPen(palette().color(foregroundRole()));
  laid.layout->draw(&painter, QPointF(0, 0));
}

}  // namespace dravik

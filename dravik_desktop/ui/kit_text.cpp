#include "ui/kit_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kFractionScale = 4;

bool _whole(double size) {
  return std::abs(size - std::round(size)) < 1e-6;
}

QFont _atSize(QFont font, double size, int scale) {
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * scale))));
  if (scale != 1 && font.letterSpacingType() == QFont::AbsoluteSpacing && font.letterSpacing() != 0)
    font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
  return font;
}

double _sizeOf(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

}  // namespace

QString ownWords(const QString& text) {
  return text.isEmpty() ? text : QChar(0x2068) + text + QChar(0x2069);
}

QString isolatedNumbers(const QString& text) {
  // A sign counts only where no letter, digit or point stands before it: "2020-2026" is a range.
  static const QRegularExpression number(QStringLiteral(
      "(?<![\\w.,\\x{2066}])[+\\-\\x{2212}][\\d\\x{0660}-\\x{0669}][\\d\\x{0660}-\\x{0669}.,]*%?"
      "|(?<![\\w.,+\\-\\x{2212}\\x{2066}])[\\d\\x{0660}-\\x{0669}][\\d\\x{0660}-\\x{0669}.,]*%"));
  if (!text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('+')) &&
      !text.contains(QLatin1Char('-')) && !text.contains(QChar(0x2212)))
    return text;
  QString out;
  qsizetype from = 0;
  for (auto it = number.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(text).mid(from, m.capturedStart() - from);
    out += QChar(0x2066) + m.captured() + QChar(0x2069);
    from = m.capturedEnd();
  }
  if (from == 0) return text;
  out += QStringView(text).mid(from);
  return out;
}

KitText::KitText(double pixelSize, int weight) : KitText(kitFont(pixelSize, weight), pixelSize) {}

KitText::KitText(const QFont& font, double pixelSize)
    : pixelSize_(pixelSize > 0 ? pixelSize : _sizeOf(font)),
      scale_(_whole(pixelSize_) ? 1 : kFractionScale),
      font_(_atSize(font, pixelSize_, scale_)),
      metrics_(font_) {}

int KitText::wholeAdvance(const QString& text) const {
  if (scale_ == 1) return QFontMetrics(font_).horizontalAdvance(text);
  return static_cast<int>(std::ceil(advance(text)));
}

int KitText::wholeHeight() const {
  if (scale_ == 1) return QFontMetrics(font_).height();
  return static_cast<int>(std::ceil(height()));
}

int KitText::wholeLineSpacing() const {
  if (scale_ == 1) return QFontMetrics(font_).lineSpacing();
  return static_cast<int>(std::ceil(metrics_.lineSpacing() / scale_));
}

QString KitText::elided(const QString& text, double width, Qt::TextElideMode mode) const {
  if (scale_ == 1) return QFontMetrics(font_).elidedText(text, mode, static_cast<int>(width));
  return metrics_.elidedText(text, mode, width * scale_);
}

template <class Draw>
void KitText::drawScaled_(QPainter& painter, const QRectF& box, Draw&& draw) const {
  painter.save();
  painter.setFont(font_);
  if (scale_ == 1) {
    draw(box);
  } else {
    painter.translate(box.topLeft());
    painter.scale(1.0 / scale_, 1.0 / scale_);
    draw(QRectF(0, 0, box.width() * scale_, box.height() * scale_));
  }
  painter.restore();
}

void KitText::draw(QPainter& painter, const QRectF& box, const QString& text,
                   const QTextOption& option) const {
  drawScaled_(painter, box, [&](const QRectF& r) { painter.drawText(r, isolatedNumbers(text), option); });
}

void KitText::draw(QPainter& painter, const QRectF& box, int flags, const QString& text) const {
  drawScaled_(painter, box, [&](const QRectF& r) { painter.drawText(r, flags, isolatedNumbers(text)); });
}

}  // namespace dravik

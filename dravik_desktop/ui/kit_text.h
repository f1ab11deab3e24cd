#pragma once
// Painted text at the kit's sizes. A font is asked for at whole pixels only,
// so a size such as 12.5 pixels is laid out four times as large and drawn
// scaled down; a whole size is drawn as it is, pixel for pixel the same as a
// plain font.

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QTextOption>

class QPainter;

namespace dravik {

// A signed number or a percent inside a right-to-left line is reordered by
// the bidirectional algorithm ("-2" shows as "2-", "+25%" as "25%+"). The
// kit's text drawing puts each one in a left-to-right isolate, so the texts
// the panels build stay as they are and still read the same in every label:
// `text` with every signed number and every percent between U+2066 and U+2069.
QString isolatedNumbers(const QString& text);

// A player's words inside our right-to-left line, in a first-strong isolate (U+2068…U+2069): a Latin
// "hello?" keeps its "?" at its own end instead of at the line's far end.
QString ownWords(const QString& text);

class KitText {
 public:
  /// The kit's body font at `pixelSize` and `weight`.
  KitText(double pixelSize, int weight);
  /// `font` (any family) at its own size, or at `pixelSize` when one is given.
  explicit KitText(const QFont& font, double pixelSize = 0);

  double pixelSize() const { return pixelSize_; }
  /// The font the text is laid out in: the size times `scale()`.
  const QFont& layoutFont() const { return font_; }
  int scale() const { return scale_; }

  double advance(const QString& text) const { return metrics_.horizontalAdvance(text) / scale_; }
  double ascent() const { return metrics_.ascent() / scale_; }
  /// The height of one line.
  double height() const { return metrics_.height() / scale_; }
  /// Pixels from one line's top to the next, whole (at a whole size the toolkit's own).
  int wholeLineSpacing() const;
  /// The advance and line height in whole pixels, as a layout asks for them (at a whole size the
  /// toolkit's own rounding).
  int wholeAdvance(const QString& text) const;
  int wholeHeight() const;
  /// `text` cut with an ellipsis to fit `width`.
  QString elided(const QString& text, double width, Qt::TextElideMode mode = Qt::ElideRight) const;

  void draw(QPainter& painter, const QRectF& box, const QString& text, const QTextOption& option) const;
  /// As QPainter::drawText with alignment flags.
  void draw(QPainter& painter, const QRectF& box, int flags, const QString& text) const;

 private:
  /// Runs `draw` with the painter set up to lay out at the scale; it gets the box in layout pixels.
  template <class Draw>
  void drawScaled_(QPainter& painter, const QRectF& box, Draw&& draw) const;

  double pixelSize_;
  int scale_;
  QFont font_;
  QFontMetricsF metrics_;
};

}  // namespace dravik

#pragma once
// The label the kit's text helpers make. It is a QLabel in every respect a
// caller sees (text, alignment, wrapping, plain text), but draws its text
// itself, for two things the toolkit cannot do: a size such as 12.5 pixels (a
// font is asked for at whole pixels only, so the text is laid out four times
// as large and drawn scaled down), and the body text's line height, the
// distance of one line's baseline from the next as a multiple of the size.
// The first line keeps the font's full ascent above it and the last its full
// descent below, so marks above the letters and tails below them are never cut.

#include <QLabel>
#include <QString>

class QTextLayout;

namespace dravik {

class KitLabel : public QLabel {
  Q_OBJECT

 public:
  /// `lineHeight` is a multiple of `pixelSize`; 0 keeps the font's own line spacing.
  KitLabel(const QString& text, double pixelSize, double lineHeight, QWidget* parent = nullptr);

  /// The size the text is drawn at: the one asked for while the font still holds it rounded,
  /// else the size a later font gave.
  double pixelSize() const;
  double lineHeight() const { return lineHeight_; }
  /// Pixels from one baseline to the next.
  double linePitch() const;
  /// The lines the text takes in `width` pixels of text (the whole text when not wrapping).
  int lineCount(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kScale = 4;

  /// Whether the label is one the toolkit draws better: rich text, selectable text, a picture.
  bool drawnByToolkit_() const;
  QFont scaledFont_() const;
  /// Lays the text out `width` pixels wide (negative: unbounded); returns the widest line in pixels.
  double layOut_(QTextLayout& layout, double width, int* lines) const;
  /// The height of `lines` lines, in pixels.
  double blockHeight_(int lines) const;
  QSize sizeFor_(double width) const;

  double pixelSize_;
  double lineHeight_;
};

}  // namespace dravik

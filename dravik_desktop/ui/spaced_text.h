#pragma once
// Plain text wrapped at the width with a line height of its own (the 1200
// start screen's feature text: 12.5 pixels, lines 1.5 of that apart). A font
// is asked for at whole pixels only, so the text is laid out four times as
// large and drawn scaled down: a size such as 12.5 keeps its half pixel.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace dravik {

class SpacedText : public QWidget {
  Q_OBJECT

 public:
  /// `lineHeight` is a multiple of `pixelSize`.
  SpacedText(QString text, double pixelSize, int weight, QColor color, double lineHeight,
             QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  double pixelSize() const { return pixelSize_; }
  double lineHeight() const { return lineHeight_; }
  /// Pixels from one line's top to the next.
  double linePitch() const { return pixelSize_ * lineHeight_; }
  /// The width of the text on one line.
  double naturalWidth() const;
  void setAlignment(Qt::Alignment alignment);
  /// How many lines the text takes at `width`.
  int lineCount(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kScale = 4;

  /// Lays the text out at `width`; with a painter, draws it too. Returns the lines.
  int layOut_(int width, QPainter* painter) const;

  QString text_;
  double pixelSize_;
  QFont font_;  // at kScale times the size
  QColor color_;
  double lineHeight_;
  Qt::Alignment alignment_ = Qt::AlignLeading;
};

}  // namespace dravik

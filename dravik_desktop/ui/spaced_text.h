#pragma once
// Plain text wrapped at the width with a line height of its own (the theme's
// body text is 1.45 of its size, the 1200 start screen's feature text 1.5):
// a label keeps the font's own line spacing.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace dravik {

class SpacedText : public QWidget {
  Q_OBJECT

 public:
  /// `lineHeight` is a multiple of the font's pixel size.
  SpacedText(QString text, QFont font, QColor color, double lineHeight, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  double lineHeight() const { return lineHeight_; }
  /// Pixels from one line's top to the next.
  double linePitch() const;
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
  /// Lays the text out at `width`; with a painter, draws it too. Returns the lines.
  int layOut_(int width, QPainter* painter) const;

  QString text_;
  QFont font_;
  QColor color_;
  double lineHeight_;
  Qt::Alignment alignment_ = Qt::AlignLeading;
};

}  // namespace dravik

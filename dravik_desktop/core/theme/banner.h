#pragma once
// The hanging banner that stands for a realm's flag in the 1200 era.

#include <QColor>
#include <QWidget>

class QPainter;

namespace dravik {

class BannerPainter {
 public:
  explicit BannerPainter(QColor color) : color_(color) {}
  /// A gold rod across the top and the cloth under it, cut into a swallowtail.
  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const BannerPainter& previous) const { return previous.color_ != color_; }

 private:
  QColor color_;
};

class Banner1200 : public QWidget {
  Q_OBJECT

 public:
  Banner1200(QColor color, double width, double height, QWidget* parent = nullptr);
  QColor color() const { return color_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  double width_;
  double height_;
};

}  // namespace dravik

#pragma once
// The wax seal of the 1200 look: a wavy-rimmed disc with the icon on it.

#include <QColor>
#include <QWidget>

#include "ui/icons.h"

class QPainter;

namespace dravik {

class SealPainter {
 public:
  explicit SealPainter(QColor color) : color_(color) {}
  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const SealPainter& previous) const { return previous.color_ != color_; }

 private:
  QColor color_;
};

class WaxSeal : public QWidget {
  Q_OBJECT

 public:
  /// The share of the seal's size the icon is drawn at.
  static constexpr double kIconShare = 0.48;

  WaxSeal(Icon icon, double size, QColor color, QWidget* parent = nullptr);
  Icon icon() const { return icon_; }
  QColor color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Icon icon_;
  double size_;
  QColor color_;
};

}  // namespace dravik

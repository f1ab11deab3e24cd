#pragma once
// The parchment of the 1200 look: a radial wash with fibres and blots drawn
// from a fixed seed, so every paint of one size gives the same pixels.

#include <QSizeF>
#include <QWidget>

class QPainter;

namespace dravik {

class ParchmentPainter {
 public:
  explicit ParchmentPainter(bool dark) : dark_(dark) {}

  bool dark() const { return dark_; }
  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const ParchmentPainter& previous) const { return previous.dark_ != dark_; }

 private:
  bool dark_;
};

/// A view that paints the parchment behind its children.
class ParchmentView : public QWidget {
  Q_OBJECT

 public:
  explicit ParchmentView(bool dark, QWidget* parent = nullptr);
  void setDark(bool dark);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ParchmentPainter painter_;
};

}  // namespace dravik

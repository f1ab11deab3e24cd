#pragma once
// The wooden frame of the 1200 look: wood, a gold line, then light parchment
// behind the child.

#include <QWidget>

namespace dravik {

class WoodFrame : public QWidget {
  Q_OBJECT

 public:
  /// Takes ownership of `child`; `padding` is the parchment around it.
  explicit WoodFrame(QWidget* child, int padding = 12, int radius = 12, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
  int radius_;
};

}  // namespace dravik

#pragma once
// The program's one window: it shows its child, the root view, and adds
// nothing around it.

#include <QWidget>

namespace dravik {

class DesktopFrame : public QWidget {
  Q_OBJECT

 public:
  /// Takes ownership of `child`; the window's title is the child's.
  explicit DesktopFrame(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 private:
  QWidget* child_;
};

}  // namespace dravik

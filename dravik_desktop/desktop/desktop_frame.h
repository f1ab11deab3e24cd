#pragma once
// The program's one window: it shows its child, the root view, filling it,
// and adds nothing around it. Whenever the window becomes active the root
// view has the keyboard focus, unless one of its own controls already has it.

#include <QWidget>

namespace dravik {

class DesktopFrame : public QWidget {
  Q_OBJECT

 public:
  /// Takes ownership of `child`; the window's title is the child's.
  explicit DesktopFrame(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QWidget* child_;
};

}  // namespace dravik

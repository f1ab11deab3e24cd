#pragma once
// A row of a panel that is one big button: its tap runs when the left button is
// pressed and released inside it, and it shows the hand while the pointer is over it.

#include <QWidget>

#include <functional>

namespace dravik {

class TapRow : public QWidget {
 public:
  /// `tap` may be empty: the row then does nothing when tapped.
  explicit TapRow(std::function<void()> tap, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> tap_;
};

}  // namespace dravik

#pragma once
// Children in rows from the start edge, a gap apart, wrapping at the width.

#include <QWidget>

namespace dravik {

class ChipWrap : public QWidget {
  Q_OBJECT

 public:
  explicit ChipWrap(int gap = 6, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place_(width, false); }
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int place_(int width, bool apply) const;

  int gap_;
};

}  // namespace dravik

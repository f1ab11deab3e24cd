#pragma once
// A list whose rows a delegate paints as cards: it lies on the sheet without a
// frame or background of its own, selects nothing, and follows the pointer so
// a row can light up under it.

#include <QListView>

namespace dravik {

class CardList : public QListView {
 public:
  /// `rowHeight`: a row with its gap, the least the list shrinks to.
  explicit CardList(int rowHeight, QWidget* parent = nullptr);

  /// More than any window: the sheet around it fills to its cap however few rows there are, and the
  /// list scrolls its own.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  int rowHeight_;
};

}  // namespace dravik

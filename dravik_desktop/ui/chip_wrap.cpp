/*
 * One pass in place_ serves both uses: without apply it only measures the height for a width, with
 * apply it also moves the children, so the two agree.
 */
#include "ui/chip_wrap.h"

#include <algorithm>

namespace dravik {

ChipWrap::ChipWrap(int gap, QWidget* parent) : QWidget(parent), gap_(gap) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QSize ChipWrap::sizeHint() const {
  return {200, place_(200, false)};
}

void ChipWrap::resizeEvent(QResizeEvent*) {
  place_(width(), true);
}

int ChipWrap::place_(int width, bool apply) const {
  int x = 0, y = 0, rowHeight = 0;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (QWidget* chip : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QSize size = chip->sizeHint().boundedTo(QSize(width, 1000));
    // The first chip of a row never wraps. At width 200 and gap 6, chips of 90 start at 0 and 96;
    // the third would start at 192, so it opens a new row.
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += rowHeight + gap_;
      rowHeight = 0;
    }
    // x counts from the start edge, so right to left it is mirrored: at width 200 a chip of 90 at
    // x = 0 lands at 110.
    if (apply) chip->setGeometry(rtl ? width - x - size.width() : x, y, size.width(), size.height());
    x += size.width() + gap_;
    rowHeight = std::max(rowHeight, size.height());
  }
  return y + rowHeight;
}

}  // namespace dravik

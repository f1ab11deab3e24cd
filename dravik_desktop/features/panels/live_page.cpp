/*
 * Replaces the scrolled page, saving the scroll value first and restoring it last.
 */
#include "features/panels/live_page.h"

#include <QScrollBar>

#include "ui/widgets.h"

namespace dravik {

LivePage::LivePage(QWidget* parent) : QScrollArea(parent) { makeClearScroll(this); }

void LivePage::setPage(QWidget* page) {
  const int at = verticalScrollBar()->value();
  if (QWidget* old = takeWidget()) {
    old->hide();
    // The old page's own button may still be handling the click that led here.
    old->deleteLater();
  }
  setWidget(page);
  verticalScrollBar()->setValue(at);
}

}  // namespace dravik

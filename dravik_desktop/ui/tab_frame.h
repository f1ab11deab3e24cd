#pragma once
// The frame of a tabbed sheet: a row of tabs that scrolls sideways when it does
// not fit, over a stack of pages that takes the sheet's height.

#include <QStackedWidget>
#include <QString>

#include <functional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace dravik {

/// Pages stacked to fill the sheet, however little the current one holds.
class TallPageStack : public QStackedWidget {
 public:
  using QStackedWidget::QStackedWidget;
  QSize sizeHint() const override { return {QStackedWidget::sizeHint().width(), 4000}; }
  QSize minimumSizeHint() const override { return {80, 120}; }
};

struct SidewaysTabBar {
  QScrollArea* scroll;
  QWidget* bar;
  QHBoxLayout* row;  // the tabs go here
};

/// The bar's scroll area (named `name`, a child of `owner`), the bar and its row.
SidewaysTabBar sidewaysTabBar(QWidget* owner, const QString& name);
/// After the tabs: ends the row, sizes the scroll area to the bar and adds it to `column`.
void addSidewaysTabBar(const SidewaysTabBar& tabs, QVBoxLayout* column);
/// `count` empty pages, each holding an edge-to-edge column for what is drawn on it.
void addEmptyPages(QStackedWidget* stack, int count);
/// Draws page `index` anew: `page`, what it holds, goes and `make(slot)` takes its place.
void replacePage(QStackedWidget* stack, int index, QWidget*& page,
                 const std::function<QWidget*(QWidget* slot)>& make);

}  // namespace dravik

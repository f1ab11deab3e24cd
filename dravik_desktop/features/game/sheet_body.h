#pragma once
// The scrolling body that the guidance sheets share: a transparent scroll
// area around a column with the given padding.

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace dravik {

/// `column` receives the layout to fill; the area is parented to `parent`.
QScrollArea* scrollingColumn(QVBoxLayout*& column, int padding, QWidget* parent = nullptr);

}  // namespace dravik

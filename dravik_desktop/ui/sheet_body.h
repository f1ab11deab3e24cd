#pragma once
// The scrolling body that the guidance sheets share: a transparent scroll
// area around a column with the given padding.

class QLineEdit;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace dravik {

/// `column` receives the layout to fill; the area is parented to `parent`.
QScrollArea* scrollingColumn(QVBoxLayout*& column, int padding, QWidget* parent = nullptr);

/// A sheet's scrolled body (padding 14, rows `spacing` apart) opened by its intro in grey, named
/// `introName`; `scroll` receives the area, parented to `owner`. The column's widget is the body.
QVBoxLayout* introColumn(QWidget* owner, QScrollArea*& scroll, int spacing, const QString& intro,
                         const QString& introName);

/// Adds a search sheet's field to `column`: a rounded box in the era's card
/// colour with the search icon; the box and the field carry the given names.
QLineEdit* addSearchBox(QVBoxLayout* column, QWidget* body, const QString& boxName, const QString& fieldName,
                        const QString& placeholder);

}  // namespace dravik

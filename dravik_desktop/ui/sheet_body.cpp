#include "ui/sheet_body.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>

#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {

QScrollArea* scrollingColumn(QVBoxLayout*& column, int padding, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  makeClearScroll(scroll);
  auto* inner = new QWidget;
  column = new QVBoxLayout(inner);
  column->setContentsMargins(padding, padding, padding, padding);
  column->setSpacing(10);
  scroll->setWidget(inner);
  return scroll;
}

QVBoxLayout* introColumn(QWidget* owner, QScrollArea*& scroll, int spacing, const QString& intro,
                         const QString& introName) {
  QVBoxLayout* column = nullptr;
  scroll = scrollingColumn(column, 14, owner);
  column->setSpacing(spacing);
  column->addWidget(wrappedLabel(intro, 12.5, 500, Kit::grey, introName, column->parentWidget()));
  return column;
}

QLineEdit* addSearchBox(QVBoxLayout* column, QWidget* body, const QString& boxName, const QString& fieldName,
                        const QString& placeholder) {
  auto* box = new QFrame(body);
  box->setObjectName(boxName);
  box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: none; border-radius: 14px; }")
                         .arg(boxName, eraCardColor().name()));
  auto* boxRow = new QHBoxLayout(box);
  boxRow->setContentsMargins(12, 4, 12, 4);
  boxRow->addWidget(new IconView(iconNamed("search"), 20, QColor::fromRgba(Kit::grey), box));
  auto* field = new QLineEdit(box);
  field->setObjectName(fieldName);
  field->setPlaceholderText(placeholder);
  field->setFont(kitFont(14, 600));
  field->setFrame(false);
  field->setStyleSheet(QStringLiteral("background: transparent; border: none; color: white;"));
  boxRow->addWidget(field, 1);
  column->addWidget(box);
  return field;
}

}  // namespace dravik

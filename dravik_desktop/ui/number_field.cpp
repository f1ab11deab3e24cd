#include "ui/number_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/widgets.h"

namespace dravik {

QLineEdit* numberField(const NumberFieldOptions& options, QWidget* parent) {
  auto* field = new QLineEdit(options.text, parent);
  field->setObjectName(options.objectName);
  field->setFont(kitFont(15, 700));
  field->setInputMethodHints(options.whole ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
  return field;
}

QLineEdit* addCountField(QVBoxLayout* column, const QString& caption, const QString& unit,
                         const NumberFieldOptions& options, QWidget* parent) {
  column->addWidget(plainLabel(caption, 12.5, 700, argb(Kit::grey), parent));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  QLineEdit* field = numberField(options, parent);
  field->setLayoutDirection(Qt::LeftToRight);
  field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(field, 1);
  row->addWidget(plainLabel(unit, 13, 700, argb(Kit::grey), parent));
  column->addLayout(row);
  return field;
}

}  // namespace dravik

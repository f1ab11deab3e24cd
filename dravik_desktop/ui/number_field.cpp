#include "ui/number_field.h"

#include <QLineEdit>

#include "ui/widgets.h"

namespace dravik {

QLineEdit* numberField(const NumberFieldOptions& options, QWidget* parent) {
  auto* field = new QLineEdit(options.text, parent);
  field->setObjectName(options.objectName);
  field->setFont(kitFont(15, 700));
  field->setInputMethodHints(options.whole ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
  return field;
}

}  // namespace dravik

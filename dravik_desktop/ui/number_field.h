#pragma once
// The field an amount is typed into: the kit's figure type, and a keyboard of
// digits where the platform offers one. `readNumber` reads what was typed.

#include <QString>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace dravik {

struct NumberFieldOptions {
  QString text;
  QString objectName;
  /// Whole numbers only: the keyboard offers digits without a decimal point.
  bool whole = false;
};

QLineEdit* numberField(const NumberFieldOptions& options, QWidget* parent);
/// A grey caption over the field with its unit after it, added to `column`; the digits run left to right.
QLineEdit* addCountField(QVBoxLayout* column, const QString& caption, const QString& unit,
                         const NumberFieldOptions& options, QWidget* parent);

}  // namespace dravik

#pragma once
// The chips beside an amount that say what it counts in: millions, billions or
// trillions. One is chosen at a time; the amount typed is multiplied by it.

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

class QBoxLayout;
class QWidget;

namespace dravik {

class ChoiceChip;

struct MoneyUnit {
  QString label;
  double millions = 1;
};

/// Adds a chip per unit to `row`, named `namePrefix` and its millions ("…-1000"); the one whose
/// millions is `*chosen` starts chosen, and a tap makes its unit `*chosen` and only it chosen.
std::vector<ChoiceChip*> addMoneyUnitChips(QBoxLayout* row, const std::vector<MoneyUnit>& units,
                                           std::shared_ptr<double> chosen, const QString& namePrefix,
                                           const QColor& color, QWidget* parent);

}  // namespace dravik

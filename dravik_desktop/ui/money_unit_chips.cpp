/*
 * Builds a row of mutually exclusive unit chips whose taps write the chosen multiplier into a
 * value shared with the caller and then refresh every chip.
 */
#include "ui/money_unit_chips.h"

#include <QBoxLayout>

#include <cstddef>
#include <utility>

#include "ui/toggle_rows.h"

namespace dravik {

std::vector<ChoiceChip*> addMoneyUnitChips(QBoxLayout* row, const std::vector<MoneyUnit>& units,
                                           std::shared_ptr<double> chosen, const QString& namePrefix,
                                           const QColor& color, QWidget* parent) {
  // Shared because each tap handler is made before the later chips exist; by the time one runs,
  // the list is full.
  auto chips = std::make_shared<std::vector<ChoiceChip*>>();
  for (const MoneyUnit& u : units) {
    const double millions = u.millions;
    auto* chip = new ChoiceChip({.label = u.label,
                                 .selected = millions == *chosen,
                                 .onTap =
                                     [chosen, chips, units, millions] {
                                       *chosen = millions;
                                       // Chip i belongs to units[i], so both lists must keep the
                                       // same order.
                                       for (std::size_t i = 0; i < chips->size(); ++i)
                                         (*chips)[i]->setSelected(units[i].millions == millions);
                                     },
                                 .color = color},
                                parent);
    // The cast drops fractions: 1000.0 gives the suffix 1000, 0.5 gives 0.
    chip->setObjectName(namePrefix + QString::number(static_cast<qint64>(millions)));
    chips->push_back(chip);
    row->addWidget(chip);
  }
  return *chips;
}

}  // namespace dravik

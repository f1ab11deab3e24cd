#pragma once
// The shared dialog in which the player says how many units of each offered
// type take part in an action. The caller offers the types and the most of
// each; the dialog only collects the choice, checks nothing beyond those
// maxima and sends no command.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/icons.h"
#include "ui/navigator.h"

namespace dravik {

/// One type's block as drawn.
struct UnitPickRow {
  UnitType type{};
  QString name;  // the unit's Arabic singular
  std::int64_t value = 0;
  std::int64_t maximum = 0;
  bool minusEnabled = false;
  bool plusEnabled = false;
  int sliderSteps = 0;  // 0: no slider
  QString countTitle;   // of the count dialog
};

struct UnitPickView {
  std::vector<UnitPickRow> rows;  // in the offer's order
  bool confirmEnabled = false;
};

/// The dialog for the offer and the choice so far (a type missing from `choice` stands at 0).
UnitPickView unitPickView(const UnitCounts& available, const UnitCounts& choice);
/// The types chosen above 0 with their counts, in the offer's order.
UnitCounts unitPickResult(const UnitCounts& available, const UnitCounts& choice);

/// Opens the dialog; `done` gets the chosen counts on the confirm button, none on "إلغاء", a tap
/// outside or Escape, and at once when `context` has no window to open it on.
void pickUnits(QWidget* context, const UnitCounts& available, const QString& confirmLabel,
               const QString& hint, const QString& title,
               std::function<void(std::optional<UnitCounts>)> done);

void registerUnitCountPicker(Navigator& navigator);

}  // namespace dravik

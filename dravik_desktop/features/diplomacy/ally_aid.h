#pragma once
// Military aid to an ally: equipment and troops from the depot, one shipment
// at a time within the engine's limits of value and shipments per window.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

class QWidget;

namespace dravik {

class GameController;

/// What the dialog starts from, read once when it opens.
struct AllyAidSetup {
  std::vector<int> partners;
  UnitCounts stock;                // the depot's non-space units above 0, in catalogue order
  int ally = -1;                   // the preset one when it is a partner, else the first partner
  std::optional<QString> refusal;  // no partner or an empty depot: the toast, and no dialog
};
AllyAidSetup allyAidSetup(const GameController& controller, std::optional<std::int64_t> ally);

struct AllyAidView {
  double value = 0;
  double cap = 0;
  int left = 0;  // shipments left to this ally in the window
  bool over = false;
  QString rules;
  QString valueLine;
  unsigned int valueColor = 0;
  bool sendEnabled = false;
};
AllyAidView allyAidView(const GameController& controller, int ally, const UnitCounts& chosen);

/// The chosen counts above 0, as the command carries them.
UnitCounts allyAidShipment(const UnitCounts& chosen);

/// Opens the aid dialog, or toasts why it cannot; `done` once it is over.
void showAllyAid(QWidget* context, GameController& controller, std::optional<std::int64_t> ally,
                 std::function<void()> done = {});

void registerAllyAid(Navigator& navigator);

}  // namespace dravik

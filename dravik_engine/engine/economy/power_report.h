#pragma once
// A country's electricity sheet: supply and demand of the day, each plant with
// what limits it, and the consuming building types. Built on demand with the
// rules of the daily power step; nothing is stored.

#include <optional>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;

/// One generating building.
struct PowerPlant {
  int province = -1;
  BuildingType building = BuildingType::gasPlant;
  /// After occupation, inputs, sun or wind and the grid.
  double output = 0;
  /// The input with the lowest satisfaction, none when every input is at 0.999 or more.
  std::optional<Good> limitedBy;
  double inputShare = 1;
  bool occupied = false;
};

/// The buildings of one type that use electricity.
struct PowerConsumer {
  BuildingType building = BuildingType::gasPlant;
  int count = 0;
  double use = 0;
};

/// The plants of one type together.
struct PowerPlantGroup {
  BuildingType building = BuildingType::gasPlant;
  int count = 0;
  double output = 0;
};

struct PowerReport {
  double supply = 0;
  double demand = 0;
  std::vector<PowerPlant> plants;  // largest output first
  double civil = 0;
  std::vector<PowerConsumer> consumers;  // largest use first
  double gridFactor = 1;
  /// The small-economy raise of supply to demand is in effect.
  bool smallExempt = false;

  /// The report from the stocks as they stand now; an empty one for an index that names no country.
  static PowerReport of(const Sim& sim, int country);
  /// One entry per plant type, largest total output first.
  std::vector<PowerPlantGroup> byType() const;
};

}  // namespace dravik

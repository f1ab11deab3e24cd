#pragma once
// Orders to armies: marches, stances, gathering and border guard.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;
struct Army;

// The orders one army takes from the "armyOrder" command, by value name.
#define DRAVIK_ARMY_ORDER_VALUES(X) X(home) X(hold) X(defend) X(attack) X(balanced)
DRAVIK_ENUM(ArmyOrder, DRAVIK_ARMY_ORDER_VALUES)

class ArmyCommand {
 public:
  explicit ArmyCommand(Sim& sim);

  std::optional<int> capitalOf(int country) const;
  std::vector<Army*> commandable(int country);
  /// (armies that set out, armies without a route).
  std::pair<int, int> gather(int country, int province);
  /// (moves made, border provinces covered, border provinces in all).
  std::tuple<int, int, int> guardBorders(int country);
  std::optional<std::string> order(Army& army, ArmyOrder order);
  std::optional<std::string> sendAid(int country, int receiver, const UnitMap& units);
  std::optional<std::string> sendTo(Army& army, int province);

 private:
  Sim& sim_;
};

}  // namespace dravik

#pragma once
// Orders to one army or to all of a country's armies, and military aid to allies.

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

/// A border province and how threatened it is.
struct BorderThreat {
  int province;
  double threat;
};

class ArmyCommand {
 public:
  explicit ArmyCommand(Sim& sim);

  // ---- orders (army_command.cpp)
  std::optional<int> capitalOf(int country) const;
  /// Not at sea, not in a joint operation, not retreating, not an air-defence site; in list order.
  std::vector<Army*> commandable(int country);
  std::vector<const Army*> commandable(int country) const;
  std::optional<std::string> order(Army& army, ArmyOrder order);
  /// Starts the best workable deployment, the land one first; halts the army when it is there already.
  std::optional<std::string> sendTo(Army& army, int province);
  /// (armies that set out, armies without a route).
  std::pair<int, int> gather(int country, int province);

  // ---- borders (army_borders.cpp)
  /// The country's border provinces, most threatened first.
  std::vector<BorderThreat> borders(int country) const;
  /// (moves made, border provinces covered, border provinces in all).
  std::tuple<int, int, int> guardBorders(int country);

  // ---- military aid (army_aid.cpp)
  std::vector<int> aidPartners(int country) const;
  double aidCap(int country) const;
  static double aidValue(const UnitMap& units);
  int aidSent(int sender, int receiver) const;
  static std::string _aidKey(int sender, int receiver);
  std::optional<std::string> sendAid(int country, int receiver, const UnitMap& units);
  /// Why the receiver may not take these units: ships without a coast, or an arms embargo
  /// (one the council holds as a sanction measure lets them through, as a reported breach).
  std::optional<std::string> armsBlocker(int receiver, const UnitMap& units) const;

 private:
  Sim& sim_;
};

}  // namespace dravik

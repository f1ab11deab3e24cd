#pragma once
// Provisions of armies in the field.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/enum_table.h"
#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

class Sim;
struct Army;

using GoodMap = OrderedMap<Good, double>;

#define DRAVIK_SUPPLY_ROUTE_VALUES(X) X(land) X(sea) X(air)
DRAVIK_ENUM(SupplyRoute, DRAVIK_SUPPLY_ROUTE_VALUES)

class SupplySystem {
 public:
  explicit SupplySystem(Sim& sim);

  void daily();
  /// Days one full load of army provisions lasts.
  int period() const;
  /// Outside its own land, at sea and away from its country's bases: it eats what it carries.
  bool abroad(const Army& army) const;
  /// Days of provisions left; a full period while they are not counted.
  double left(const Army& army) const;
  /// Fuel, food and munitions for that many days; amounts below 0.01 are left out.
  GoodMap needFor(const Army& army, double days) const;
  /// The country's armies abroad at least half a day short of a full load, in list order.
  std::vector<Army*> hungry(int country);
  std::vector<const Army*> hungry(int country) const;
  SupplyRoute route(const Army& army) const;
  /// Millions for carrying the goods; nothing by land.
  double transportCost(const GoodMap& goods, SupplyRoute route) const;
  /// Sends a convoy that fills the army's provisions.
  std::optional<std::string> resupply(Army& army);
  /// (convoys sent, why some could not be sent).
  std::pair<int, std::optional<std::string>> resupplyAll(int country);
  /// Switches automatic supply on every army of the country; the number switched.
  int autoSupplyAll(int country, bool on);

  void _collapse(Army& army);

 private:
  bool _hungry(const Army& army, int country) const;

  Sim& sim_;
};

}  // namespace dravik

#pragma once
// Arms production, training, upkeep, movement and the armies themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/map_types.h"

namespace dravik {

class Sim;
struct AirWing;
struct Army;

// The same alias in every header that names a bill of goods.
using GoodMap = OrderedMap<Good, double>;

class MilitarySystem {
 public:
  explicit MilitarySystem(Sim& sim);

  void _receive(int country, UnitType type, std::int64_t count);
  double armyPower(const Army& army) const;
  /// The country's military strength; steady leaves out the day's passing factors.
  double nationalPower(int country, bool steady = false) const;
  /// Without approved, a human-played seller must be asked first.
  std::optional<std::string> buyArms(int buyer, int seller, UnitType type, std::int64_t count,
                                     bool approved = false);
  std::optional<std::string> buyMarketArms(int country, UnitType type, std::int64_t count);
  /// Returns the refund in millions and the refusal, if any.
  std::pair<double, std::optional<std::string>> cancelTraining(int country, int batchIndex);
  /// The new army, already in the world's list.
  Army& createArmy(int country, int province, const UnitMap& units,
                   std::optional<std::string> name = std::nullopt);
  void dailyMovement();
  void dailyProduction();
  /// The world build's warm-up passes false: nothing is taken from treasuries.
  void dailyUpkeep(bool fromTreasury = true);
  /// The units that went back to the depot.
  UnitMap disbandArmy(Army& army);
  OrderedMap<BuildingType, double> factoryCapacity(int country) const;
  void mergeArmies(Army& army, Army& other);
  std::optional<std::string> moveArmy(Army& army, int province);
  std::optional<std::string> orderUnits(int country, UnitType type, std::int64_t count);
  void reinforceArmy(Army& army, const UnitMap& units);
  std::optional<std::string> rename(Army& army, std::string_view name);
  std::optional<std::string> requestArms(int buyer, int seller, UnitType type, std::int64_t count);
  GoodMap sortieSupplies(const AirWing& wing) const;
  /// The new army, or null when there is nothing to split.
  Army* splitArmy(Army& army);
  std::optional<std::string> trainSoldiers(int country, std::int64_t soldiers);
  std::optional<std::string> transportArmy(Army& army, int province);
  double unitCost(int country, UnitType type) const;
  void updateSupply();

 private:
  Sim& sim_;
};

}  // namespace dravik

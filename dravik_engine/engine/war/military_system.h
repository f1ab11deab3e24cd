#pragma once
// Arms production, training, upkeep, movement and the armies themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/modifier_rows.h"
#include "model/map_types.h"

namespace dravik {

class Sim;
struct AirWing;
struct Army;
struct CountryState;

// The same alias in every header that names a bill of goods.
using GoodMap = OrderedMap<Good, double>;

/// Why no army may go to land scarred by a nuclear strike.
inline constexpr char kGreyLandText[] =
    "أرض رمادية ضُربت بالسلاح النووي: لا يمكن العيش فيها أو احتلالها أو البناء عليها";

class MilitarySystem {
 public:
  explicit MilitarySystem(Sim& sim);

  // ---- strength (military_power.cpp)
  /// The one measure of forces that battles, threats and the computer opponents compare.
  static double powerOf(const UnitMap& units);
  double armyPower(const Army& army) const;
  /// The country's military strength; steady leaves out the day's readiness.
  /// The forces are summed once per day; a change to them made here drops that sum.
  double nationalPower(int country, bool steady = false) const;
  /// Depot, armies, air wings and fleets; aircraft on a fleet's decks are not counted.
  std::int64_t totalUnits(int country, UnitType type) const;
  /// totalUnits of the type for every country, by index, from one walk of the forces.
  std::vector<std::int64_t> totalUnitsOfEach(UnitType type) const;
  /// (balance 0..1, the names of the branches the army lacks).
  std::pair<double, std::vector<std::string>> armsBalance(const Army& army) const;
  /// Drops the day's sums of forces; for whoever changes units outside this system.
  void invalidatePower() const {
    ++forceGeneration_;
    forceSinglesLeft_ = kForceSingles;
  }

  // ---- armies (military_armies.cpp)
  /// The new army, already in the world's list; requests beyond the depot are cut to it.
  Army& createArmy(int country, int province, const UnitMap& units,
                   std::optional<std::string> name = std::nullopt);
  std::string freshName(int country) const;
  void reinforceArmy(Army& army, const UnitMap& units);
  /// The new army, or null when there is nothing to split.
  Army* splitArmy(Army& army);
  /// Folds other into army when they share owner and province. References to
  /// armies later in the list than other move down by one.
  void mergeArmies(Army& army, Army& other);
  /// The units that went back to the depot; infantry goes home.
  UnitMap disbandArmy(Army& army);
  std::optional<std::string> rename(Army& army, std::string_view name);
  void destroyArmy(Army& army, std::string_view reason);
  /// Brings home every army of the country standing where it may no longer be.
  void repatriate(int country);
  /// Digits grouped by three with ",".
  static std::string _fmt(std::int64_t n);

  // ---- movement (military_movement.cpp, military_sea_lift.cpp)
  /// Days the army needs to enter the province, 1 to 12.
  double legDays(const Army& army, int province) const;
  /// The part of legDays that depends on the army alone; with _legDaysWith it
  /// prices many steps of one army without reading its owner's modifiers each time.
  double _legFactor(const Army& army) const;
  double _legDaysWith(double factor, int province) const;
  /// The provinces from the first step to the target; empty when already there, none when unreachable.
  std::optional<std::vector<int>> findPath(const Army& army, int target) const;
  /// What moveArmy would refuse, or else the path it would set; changes nothing.
  std::optional<std::string> marchCheck(const Army& army, int province, std::vector<int>& path) const;
  /// Sets the army marching along a path that marchCheck gave: moveArmy once nothing refuses.
  void startMarch(Army& army, std::vector<int> path);
  std::optional<std::string> moveArmy(Army& army, int province);
  /// Soldiers the country's ships carry in one trip, wherever the fleets are.
  std::int64_t seaLift(int country, bool assault = false) const;
  /// Trips needed, 1 to 6; 0 when six are not enough.
  int convoyTrips(const Army& army, bool assault) const;
  std::optional<std::string> seaCheck(const Army& army, int province,
                                      std::optional<int> from = std::nullopt) const;
  /// What transportArmy would refuse; changes nothing.
  std::optional<std::string> voyageCheck(const Army& army, int province) const;
  /// Sets the army sailing to a province that voyageCheck allows: transportArmy once nothing refuses.
  void startVoyage(Army& army, int province);
  std::optional<std::string> transportArmy(Army& army, int province);
  void dailyMovement();
  void _landUnderFire(Army& army);
  void _recover(Army& army);

  // ---- arms trade (military_system.cpp, military_arms_sellers.cpp, military_arms_market.cpp)
  /// Without approved, a human-played seller must be asked first.
  std::optional<std::string> buyArms(int buyer, int seller, UnitType type, std::int64_t count,
                                     bool approved = false);
  /// Files a purchase proposal to a human-played seller; nothing is paid yet.
  std::optional<std::string> requestArms(int buyer, int seller, UnitType type, std::int64_t count);
  /// The countries able and willing to sell the type to the country, best relation first.
  std::vector<int> armsSellers(int country, UnitType type, bool computersOnly = false) const;
  /// The countries that would deal in arms with the country at all, whatever the type, in
  /// the order armsSellers gives: best relation first, equal relations in atlas order.
  std::vector<int> armsDealers(int country, bool computersOnly = false) const;
  /// Puts the countries in the order armsDealers gives: best relation with the
  /// country first, equal relations by index.
  void sortDealers(int country, std::vector<int>& dealers) const;
  /// The same order again after only the dealer's relation with the country changed:
  /// the others stay as they were sorted, and the dealer takes its new place.
  void resortDealer(int country, std::vector<int>& dealers, int dealer) const;
  /// Whether the dealer can make the type now and has the factory for it.
  bool canSellArms(int dealer, UnitType type) const;
  /// The price factor of arms bought from another country; -1 for a side not known.
  double armsMarkup(int buyer, int seller) const;
  double armsPrice(UnitType type, std::int64_t count, int buyer = -1, int seller = -1) const;
  /// Why the deal cannot be made now, or none.
  std::optional<std::string> armsDealBlocker(int buyer, int seller, UnitType type, std::int64_t count) const;
  /// The unit types the world market sells now, in enumeration order.
  std::vector<UnitType> marketArmsNow() const;
  /// Whether the type is on the market's standing list, sold without an owner's addition.
  static bool marketStandard(UnitType type);
  double marketMarkupFor(int country) const;
  /// The market price; a buyer of -1 pays the plain markup.
  double marketArmsPrice(UnitType type, std::int64_t count, int buyer) const;
  /// Money the country may still spend on the market today.
  double marketArmsRoom(int country) const;
  std::optional<std::string> buyMarketArms(int country, UnitType type, std::int64_t count);
  /// Whole millions with digits grouped by three.
  static std::string _millions(double amount);

  // ---- upkeep and supply (military_upkeep.cpp, military_supply.cpp)
  /// The world build's warm-up passes false: nothing is taken from treasuries.
  void dailyUpkeep(bool fromTreasury = true);
  void updateSupply();
  GoodMap sortieSupplies(const AirWing& wing) const;
  /// The count actually taken out of the depot.
  std::int64_t expend(int country, UnitType type, std::int64_t count);

  // ---- production and training (military_production.cpp, military_training.cpp)
  void dailyProduction();
  OrderedMap<BuildingType, double> factoryCapacity(int country) const;
  /// One line of factoryCapacity(country), 0 where the country has none.
  double factoryCapacity(int country, BuildingType factory) const;
  /// While the returned hold lives, each country's factories are walked once and
  /// only the factor of its treasury, power and laws is applied again: for a caller
  /// asking many capacities while no building, base or law changes.
  class FactoryHold {
   public:
    ~FactoryHold() {
      if (owner_) system_.heldFactories_.reset();
    }
    FactoryHold(const FactoryHold&) = delete;
    FactoryHold& operator=(const FactoryHold&) = delete;

   private:
    friend class MilitarySystem;
    FactoryHold(const MilitarySystem& system, bool owner) : system_(system), owner_(owner) {}
    const MilitarySystem& system_;
    bool owner_;  // an inner hold leaves the outer one's walks in place
  };
  [[nodiscard]] FactoryHold holdFactories() const;
  static double budgetFactor(const CountryState& country);
  bool canProduce(const CountryState& country, UnitType type) const;
  std::optional<std::string> facilityBlocker(int country, UnitType type) const;
  std::int64_t bestLevel(int country, BuildingType type) const;
  /// Why an order of machines (not soldiers) would be refused, checked before anything is asked or changed.
  std::optional<std::string> orderBlocker(int country, UnitType type, std::int64_t count) const;
  std::optional<std::string> orderUnits(int country, UnitType type, std::int64_t count);
  std::optional<std::string> trainSoldiers(int country, std::int64_t soldiers);
  /// The days a batch of soldiers the country starts today takes.
  double trainingDays(int country) const;
  /// Returns the refund in millions and the refusal, if any.
  std::pair<double, std::optional<std::string>> cancelTraining(int country, int batchIndex);
  static std::string unitBranchName(UnitType type);
  static std::string _branchName(std::string_view branch);
  double soldiersInService(int country) const;
  double manpowerCap(const CountryState& country) const;
  bool manpowerByMoney(int country) const;
  double unitCost(int country, UnitType type) const;
  /// Puts new units in an air wing, a fleet or the depot.
  void _receive(int country, UnitType type, std::int64_t count);
  /// A wing of the country whose base has room, made at a free air base when needed; null when none.
  AirWing* _wingWithRoom(int country);
  std::int64_t aircraftAt(int province) const;
  double airBaseCapacity(int province) const;

 private:
  void _runProduction(CountryState& country);
  void _expendablesToDepot();
  /// The unit sum of one country's forces, before readiness and quality.
  double _forceSum(int country) const;
  void _sumAllForces() const;

  Sim& sim_;
  ModifierRows upkeepMods_{"militaryCost"};
  // The day's force sums by country, each valid while its stamp is the current
  // generation. After a change, a few countries asked for are summed alone;
  // past that the whole world is summed again in one pass.
  static constexpr int kForceSingles = 8;
  mutable std::vector<double> forceSums_;
  mutable std::vector<std::uint64_t> forceStamps_;
  mutable std::uint64_t forceGeneration_ = 1;
  mutable int forceSinglesLeft_ = 0;
  mutable std::int64_t powerDay_ = -1;
  // The factory points walked under a FactoryHold, by country, before the factor.
  OrderedMap<BuildingType, double> _factoryPoints(int country) const;
  mutable std::optional<std::vector<std::pair<int, OrderedMap<BuildingType, double>>>> heldFactories_;
};

}  // namespace dravik

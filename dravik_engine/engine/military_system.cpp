#include "engine/military_system.h"

#include "engine/unfinished.h"

namespace dravik {

MilitarySystem::MilitarySystem(Sim& sim) : sim_(sim) {}

void MilitarySystem::_receive([[maybe_unused]] int country, [[maybe_unused]] UnitType type,
                              [[maybe_unused]] std::int64_t count) {
  // not yet: deliver new units to an air wing, a fleet or the depot at once
}

double MilitarySystem::armyPower([[maybe_unused]] const Army& army) const {
  // not yet: the army's effective strength
  return 0;
}

double MilitarySystem::nationalPower([[maybe_unused]] int country, [[maybe_unused]] bool steady) const {
  // not yet: the strength of the country's forces, their readiness and its industry
  return 0;
}

std::optional<std::string> MilitarySystem::buyArms([[maybe_unused]] int buyer, [[maybe_unused]] int seller,
                                                   [[maybe_unused]] UnitType type,
                                                   [[maybe_unused]] std::int64_t count,
                                                   [[maybe_unused]] bool approved) {
  // not yet: buy from another country: pay, book the delivery, raise the relation
  return notAvailableYet();
}

std::optional<std::string> MilitarySystem::buyMarketArms([[maybe_unused]] int country,
                                                         [[maybe_unused]] UnitType type,
                                                         [[maybe_unused]] std::int64_t count) {
  // not yet: buy on the world arms market within the daily limit
  return notAvailableYet();
}

std::pair<double, std::optional<std::string>> MilitarySystem::cancelTraining(
    [[maybe_unused]] int country, [[maybe_unused]] int batchIndex) {
  // not yet: remove the batch and pay back 75% of its cost
  return {0.0, notAvailableYet()};
}

Army& MilitarySystem::createArmy([[maybe_unused]] int country, [[maybe_unused]] int province,
                                 [[maybe_unused]] const UnitMap& units,
                                 [[maybe_unused]] std::optional<std::string> name) {
  // not yet: make the army from the depot's units and add it to the world
  unfinishedRecord("MilitarySystem::createArmy");
}

void MilitarySystem::dailyMovement() {
  // not yet: move armies along their paths, by sea and by air, and resolve arrivals
}

void MilitarySystem::dailyProduction() {
  // not yet: one day of arms production, training and arms deliveries
}

UnitMap MilitarySystem::disbandArmy([[maybe_unused]] Army& army) {
  // not yet: return the units to the depot and remove the army
  unfinishedRecord("MilitarySystem::disbandArmy");
}

OrderedMap<BuildingType, double> MilitarySystem::factoryCapacity([[maybe_unused]] int country) const {
  // not yet: the daily production capacity per factory type
  return {};
}

void MilitarySystem::mergeArmies([[maybe_unused]] Army& army, [[maybe_unused]] Army& other) {
  // not yet: merge other into army when they share owner and province
}

std::optional<std::string> MilitarySystem::moveArmy([[maybe_unused]] Army& army,
                                                    [[maybe_unused]] int province) {
  // not yet: set a land march along the shortest path
  return notAvailableYet();
}

std::optional<std::string> MilitarySystem::orderUnits([[maybe_unused]] int country,
                                                      [[maybe_unused]] UnitType type,
                                                      [[maybe_unused]] std::int64_t count) {
  // not yet: queue production of the units on the country's line
  return notAvailableYet();
}

void MilitarySystem::reinforceArmy([[maybe_unused]] Army& army, [[maybe_unused]] const UnitMap& units) {
  // not yet: move as many of the units as the depot holds into the army
}

std::optional<std::string> MilitarySystem::rename([[maybe_unused]] Army& army,
                                                  [[maybe_unused]] std::string_view name) {
  // not yet: check 2 to 30 characters and uniqueness among the owner's armies, then rename
  return notAvailableYet();
}

std::optional<std::string> MilitarySystem::requestArms([[maybe_unused]] int buyer,
                                                       [[maybe_unused]] int seller,
                                                       [[maybe_unused]] UnitType type,
                                                       [[maybe_unused]] std::int64_t count) {
  // not yet: send the human seller a purchase proposal
  return notAvailableYet();
}

GoodMap MilitarySystem::sortieSupplies([[maybe_unused]] const AirWing& wing) const {
  // not yet: the goods one sortie of the wing needs
  return {};
}

Army* MilitarySystem::splitArmy([[maybe_unused]] Army& army) {
  // not yet: move half of every unit type into a new army
  return nullptr;
}

std::optional<std::string> MilitarySystem::trainSoldiers([[maybe_unused]] int country,
                                                         [[maybe_unused]] std::int64_t soldiers) {
  // not yet: start a training batch when manpower and treasury allow
  return notAvailableYet();
}

std::optional<std::string> MilitarySystem::transportArmy([[maybe_unused]] Army& army,
                                                         [[maybe_unused]] int province) {
  // not yet: ship the army to a coastal province
  return notAvailableYet();
}

double MilitarySystem::unitCost([[maybe_unused]] int country, [[maybe_unused]] UnitType type) const {
  // not yet: the unit's base cost times the country's military cost modifiers
  return 0;
}

void MilitarySystem::updateSupply() {
  // not yet: recompute every army's supply from the network and the stocks
}

}  // namespace dravik

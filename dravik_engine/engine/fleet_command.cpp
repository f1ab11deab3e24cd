#include "engine/fleet_command.h"

#include <cmath>

#include "engine/unfinished.h"

namespace dravik {

FleetCommand::FleetCommand(Sim& sim) : sim_(sim) {}

void FleetCommand::daily() {
  // not yet: sailing fleets count down and arrive; fleet clashes every second day
}

std::optional<std::string> FleetCommand::attack([[maybe_unused]] int country,
                                                [[maybe_unused]] std::int64_t fleetId,
                                                [[maybe_unused]] std::int64_t enemyFleetId) {
  // not yet: attack an enemy fleet
  return notAvailableYet();
}

std::string FleetCommand::daysText([[maybe_unused]] double days) const {
  // not yet: days offline; minutes, hours or days of real time online, in Arabic
  return std::to_string(std::llround(days));
}

std::optional<std::string> FleetCommand::disembark([[maybe_unused]] int country,
                                                   [[maybe_unused]] std::int64_t fleetId) {
  // not yet: land the embarked aircraft
  return notAvailableYet();
}

std::optional<std::string> FleetCommand::embark([[maybe_unused]] int country,
                                                [[maybe_unused]] std::int64_t fleetId,
                                                [[maybe_unused]] const UnitMap& aircraft) {
  // not yet: take aircraft aboard
  return notAvailableYet();
}

std::optional<std::string> FleetCommand::merge([[maybe_unused]] int country,
                                               [[maybe_unused]] std::int64_t fleetId,
                                               [[maybe_unused]] std::int64_t otherFleetId) {
  // not yet: merge two fleets
  return notAvailableYet();
}

std::optional<std::string> FleetCommand::sail([[maybe_unused]] int country,
                                              [[maybe_unused]] std::int64_t fleetId,
                                              [[maybe_unused]] int province) {
  // not yet: sail to a province
  return notAvailableYet();
}

std::pair<std::optional<std::int64_t>, std::optional<std::string>> FleetCommand::split(
    [[maybe_unused]] int country, [[maybe_unused]] std::int64_t fleetId,
    [[maybe_unused]] const UnitMap& ships) {
  // not yet: move the ships into a new fleet
  return {std::nullopt, notAvailableYet()};
}

std::optional<std::string> FleetCommand::transfer([[maybe_unused]] int country,
                                                  [[maybe_unused]] std::int64_t fleetId,
                                                  [[maybe_unused]] std::int64_t otherFleetId,
                                                  [[maybe_unused]] const UnitMap& ships) {
  // not yet: move ships between two fleets
  return notAvailableYet();
}

}  // namespace dravik

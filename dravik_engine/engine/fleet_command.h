#pragma once
// Orders to fleets: sailing, attacks, merging, splitting, embarking.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/map_types.h"

namespace dravik {

class Sim;

class FleetCommand {
 public:
  explicit FleetCommand(Sim& sim);

  void daily();
  std::optional<std::string> attack(int country, std::int64_t fleetId, std::int64_t enemyFleetId);
  std::string daysText(double days) const;
  std::optional<std::string> disembark(int country, std::int64_t fleetId);
  std::optional<std::string> embark(int country, std::int64_t fleetId, const UnitMap& aircraft);
  std::optional<std::string> merge(int country, std::int64_t fleetId, std::int64_t otherFleetId);
  std::optional<std::string> sail(int country, std::int64_t fleetId, int province);
  /// (new fleet id, refusal).
  std::pair<std::optional<std::int64_t>, std::optional<std::string>> split(int country, std::int64_t fleetId,
                                                                           const UnitMap& ships);
  std::optional<std::string> transfer(int country, std::int64_t fleetId, std::int64_t otherFleetId,
                                      const UnitMap& ships);

 private:
  Sim& sim_;
};

}  // namespace dravik

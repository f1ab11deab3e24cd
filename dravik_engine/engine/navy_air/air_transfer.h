#pragma once
// Ferry flights of aircraft between the places they can stand: the country's
// airfields at home and abroad, the airfields of countries that host its air
// force, and the carriers of its fleets. A flight is an air wing in the air
// until its arrival day.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;

/// One place aircraft may fly to; made fresh for each question, never saved.
struct AirDestination {
  std::optional<int> province;        // the airfield; none for a fleet
  std::optional<std::int64_t> fleet;  // the fleet; none for an airfield
  std::string label;
  double km = 0;
  int days = 0;
  double room = 0;  // free room in load units
};

class AirTransfer {
 public:
  explicit AirTransfer(Sim& sim);

  /// Lands every flight whose arrival day has come.
  void daily();
  /// Whole days of a ferry flight over the distance.
  static int flightDays(double km);
  /// The places that can take `need` load units flying from the province, nearest first.
  std::vector<AirDestination> destinations(int country, int fromProvince, double need) const;
  std::optional<std::string> send(int country, const UnitMap& aircraft, std::optional<std::int64_t> fromWing,
                                  std::optional<int> toAirfield,
                                  std::optional<std::int64_t> fromFleet = std::nullopt,
                                  std::optional<std::int64_t> toFleet = std::nullopt);

 private:
  /// The airfields the country may fly to: its own, then those of its hosts, without repeats.
  std::vector<int> _airfields(int country) const;

  Sim& sim_;
};

}  // namespace dravik

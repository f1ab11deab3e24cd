#pragma once
// Ferry flights of aircraft between airfields and carriers.

#include <cstdint>
#include <optional>
#include <string>

#include "model/map_types.h"

namespace dravik {

class Sim;

class AirTransfer {
 public:
  explicit AirTransfer(Sim& sim);

  void daily();
  /// Whole days of a ferry flight over the distance.
  static int flightDays(double km);
  std::optional<std::string> send(int country, const UnitMap& aircraft, std::optional<std::int64_t> fromWing,
                                  std::optional<int> toAirfield,
                                  std::optional<std::int64_t> fromFleet = std::nullopt,
                                  std::optional<std::int64_t> toFleet = std::nullopt);

 private:
  Sim& sim_;
};

}  // namespace dravik

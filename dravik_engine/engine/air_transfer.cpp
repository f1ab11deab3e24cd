#include "engine/air_transfer.h"

#include <cmath>

#include "engine/unfinished.h"

namespace dravik {

AirTransfer::AirTransfer(Sim& sim) : sim_(sim) {}

void AirTransfer::daily() {
  // not yet: land aircraft in flight at their airfield or carriers
}

int AirTransfer::flightDays(double km) {
  return static_cast<int>(std::ceil(km / 1500)) + 1;
}

std::optional<std::string> AirTransfer::send([[maybe_unused]] int country,
                                             [[maybe_unused]] const UnitMap& aircraft,
                                             [[maybe_unused]] std::optional<std::int64_t> fromWing,
                                             [[maybe_unused]] std::optional<int> toAirfield,
                                             [[maybe_unused]] std::optional<std::int64_t> fromFleet,
                                             [[maybe_unused]] std::optional<std::int64_t> toFleet) {
  // not yet: send the aircraft on a ferry flight
  return notAvailableYet();
}

}  // namespace dravik

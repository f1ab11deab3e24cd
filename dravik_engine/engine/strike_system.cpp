#include "engine/strike_system.h"

#include "engine/unfinished.h"

namespace dravik {

StrikeSystem::StrikeSystem(Sim& sim) : sim_(sim) {}

void StrikeSystem::dailyAirMissions() {
  // not yet: the day's strikes of air wings on strike missions
}

StrikeResult StrikeSystem::launch([[maybe_unused]] int country, [[maybe_unused]] int province,
                                  [[maybe_unused]] const UnitMap& weapons,
                                  [[maybe_unused]] StrikeTarget target,
                                  [[maybe_unused]] std::string_view placeAr,
                                  [[maybe_unused]] std::optional<std::int64_t> fromBase,
                                  [[maybe_unused]] std::optional<std::int64_t> fromFleet) {
  // not yet: fire the weapons, resolve interception and report
  return {0, 0, kNotAvailableYet};
}

}  // namespace dravik

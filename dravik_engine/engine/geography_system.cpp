#include "engine/geography_system.h"

#include "engine/unfinished.h"

namespace dravik {

GeographySystem::GeographySystem(Sim& sim) : sim_(sim) {}

void GeographySystem::daily() {
  // not yet: advance arms-industry programmes, report coasts gained or lost, send coastless fleets to port
}

bool GeographySystem::hasCoast([[maybe_unused]] int country) const {
  // not yet: true when the country owns a coastal province
  return false;
}

std::optional<std::string> GeographySystem::navyBlocker([[maybe_unused]] int country) const {
  // not yet: why a landlocked country without a port abroad cannot use a navy
  return notAvailableYet();
}

std::optional<std::string> GeographySystem::startProgram([[maybe_unused]] int country) {
  // not yet: start the national arms-industry programme
  return notAvailableYet();
}

std::optional<std::string> GeographySystem::unitBlocker([[maybe_unused]] int country,
                                                        [[maybe_unused]] UnitType type) const {
  // not yet: the navy refusal for units of the sea domain, nothing otherwise
  return notAvailableYet();
}

}  // namespace dravik

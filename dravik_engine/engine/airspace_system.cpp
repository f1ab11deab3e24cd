#include "engine/airspace_system.h"

#include "engine/unfinished.h"

namespace dravik {

AirspaceSystem::AirspaceSystem(Sim& sim) : sim_(sim) {}

void AirspaceSystem::daily() {
  // not yet: end air-hosting agreements whose parties are gone or at war
}

std::optional<std::string> AirspaceSystem::end([[maybe_unused]] int country, [[maybe_unused]] int other) {
  // not yet: end an air-hosting agreement
  return notAvailableYet();
}

void AirspaceSystem::grant([[maybe_unused]] int host, [[maybe_unused]] int guest) {
  // not yet: check the air measure, record the agreement and tell the guest
}

std::pair<std::optional<std::string>, std::string> AirspaceSystem::request([[maybe_unused]] int country,
                                                                           [[maybe_unused]] int host) {
  // not yet: ask a host for its airfields
  return {notAvailableYet(), std::string()};
}

}  // namespace dravik

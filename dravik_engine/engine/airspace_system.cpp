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

void AirspaceSystem::evacuateLost() {
  // not yet: fly wings out of airfields their owners lost, or disband them
}

std::int64_t AirspaceSystem::transit([[maybe_unused]] AirWing& wing, [[maybe_unused]] int targetProvince) {
  // not yet: losses to the air defences of the countries crossed on the way
  return 0;
}

}  // namespace dravik

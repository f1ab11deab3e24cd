#include "engine/inflation_system.h"

#include "engine/unfinished.h"

namespace dravik {

InflationSystem::InflationSystem(Sim& sim) : sim_(sim) {
  // not yet: the inflation tools
}

std::optional<std::string> InflationSystem::priceControls([[maybe_unused]] int country) {
  // not yet: freeze prices for 24 real hours
  return notAvailableYet();
}

std::optional<std::string> InflationSystem::absorb([[maybe_unused]] int country) {
  // not yet: absorb money to lower inflation by one point
  return notAvailableYet();
}

}  // namespace dravik

// Economy buildings and power plants of the modern build.

#include "engine/scenario.h"

namespace dravik {

void ScenarioBuilder::_buildEconomy([[maybe_unused]] int country) {
  // not yet: mines by deposit, refineries, industry by country tables, farms, resorts, infrastructure
}

void ScenarioBuilder::_buildPower([[maybe_unused]] Sim& sim, [[maybe_unused]] int country) {
  // not yet: power plants sized to the country's electricity demand
}

}  // namespace dravik

// Market calibration and the warm-up of the modern build.

#include "engine/scenario.h"

namespace dravik {

void ScenarioBuilder::_calibrateMarket([[maybe_unused]] Sim& sim) {
  // not yet: stocks, outside balances and prices set from the world's supply and demand
}

void ScenarioBuilder::_warmUp([[maybe_unused]] Sim& sim) {
  // not yet: economy days run and the world returned to day 0
}

}  // namespace dravik

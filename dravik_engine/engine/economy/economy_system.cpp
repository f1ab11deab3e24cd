/*
 * Builds the economy's modifier rows and starts every price factor at 1.
 */
#include "engine/economy/economy_system.h"

namespace dravik {

EconomySystem::EconomySystem(Sim& sim)
    : sim_(sim), dailyMods_(dailyModNames()), monthlyMods_(monthlyModNames()) {
  priceFactor_.fill(1.0);
}

}  // namespace dravik

#include "engine/economy_system.h"

namespace dravik {

EconomySystem::EconomySystem(Sim& sim) : sim_(sim) {
  priceFactor_.fill(1.0);
}

void EconomySystem::weekly() {
  // not yet: recompute trade efficiency and repair damaged buildings
}

void EconomySystem::monthly() {
  // not yet: the monthly growth, inflation, unemployment and population step
}

}  // namespace dravik

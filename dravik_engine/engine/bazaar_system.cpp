#include "engine/bazaar_system.h"

namespace dravik {

BazaarSystem::BazaarSystem(Sim& sim) : sim_(sim) {}

void BazaarSystem::daily() {
  // not yet: expire old offers of the states' market
}

}  // namespace dravik

#include "engine/supply_system.h"

namespace dravik {

SupplySystem::SupplySystem(Sim& sim) : sim_(sim) {}

void SupplySystem::daily() {
  // not yet: draw the armies' provisions and resupply the ones that can be reached
}

}  // namespace dravik

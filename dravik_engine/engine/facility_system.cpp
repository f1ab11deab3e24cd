#include "engine/facility_system.h"

namespace dravik {

FacilitySystem::FacilitySystem(Sim& sim) : sim_(sim) {}

void FacilitySystem::ensureCaps() {
  // not yet: give every country its capacity figures for the day
}

}  // namespace dravik

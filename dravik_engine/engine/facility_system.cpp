#include "engine/facility_system.h"

#include "engine/unfinished.h"

namespace dravik {

FacilitySystem::FacilitySystem(Sim& sim) : sim_(sim) {}

void FacilitySystem::ensureCaps() {
  // not yet: give every country its capacity figures for the day
}

std::optional<std::string> FacilitySystem::start([[maybe_unused]] int country,
                                                 [[maybe_unused]] BuildingCategory category) {
  // not yet: start a capacity expansion of the category
  return notAvailableYet();
}

void FacilitySystem::cancel([[maybe_unused]] int country,
                            [[maybe_unused]] std::optional<BuildingCategory> category) {
  // not yet: stop the running expansion; progress is lost
}

}  // namespace dravik

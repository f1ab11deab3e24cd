#include "engine/facility_system.h"

#include "engine/unfinished.h"
#include <algorithm>

#include "data/world_atlas.h"
#include "engine/sim.h"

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

int FacilitySystem::smallBonus(int country) const {
  const auto& countries = sim_.atlas().countries;
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return 0;
  const auto home = static_cast<int>(
      std::min<std::size_t>(countries[static_cast<std::size_t>(country)].provinces.size(), 10));
  return 10 - home;
}

}  // namespace dravik

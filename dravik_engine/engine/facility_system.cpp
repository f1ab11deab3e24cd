#include "engine/facility_system.h"

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/sim.h"

namespace dravik {

FacilitySystem::FacilitySystem(Sim& sim) : sim_(sim) {}

void FacilitySystem::ensureCaps() {
  // not yet: give every country its capacity figures for the day
}

int FacilitySystem::smallBonus(int country) const {
  const auto& countries = sim_.atlas().countries;
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return 0;
  const auto home = static_cast<int>(
      std::min<std::size_t>(countries[static_cast<std::size_t>(country)].provinces.size(), 10));
  return 10 - home;
}

}  // namespace dravik

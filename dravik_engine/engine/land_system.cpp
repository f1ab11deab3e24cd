#include "engine/land_system.h"

namespace dravik {

LandSystem::LandSystem(Sim& sim) : sim_(sim) {}

void LandSystem::daily() {
  // not yet: close auctions, end reservations and seller truces, and list foreclosed land
}

void LandSystem::seize([[maybe_unused]] int province) {
  // not yet: take a pledged province for the World Bank and offer it back to its former owner
}

bool LandSystem::sellerBlocked([[maybe_unused]] int country, [[maybe_unused]] int province) const {
  // not yet: true while the country's truce as seller protects the province it sold
  return false;
}

}  // namespace dravik

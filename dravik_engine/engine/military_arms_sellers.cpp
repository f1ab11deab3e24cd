// Who sells arms to whom, and at what markup.
#include "engine/military_system.h"
#include "engine/sim.h"

namespace dravik {

std::vector<int> MilitarySystem::armsSellers([[maybe_unused]] int country, [[maybe_unused]] UnitType type,
                                             [[maybe_unused]] bool computersOnly) const {
  // not yet: the countries that make the type and would sell it, best first
  return {};
}

double MilitarySystem::armsMarkup(int buyer, int seller) const {
  const GameState& s = sim_.state;
  // Online, a human buying from a country nobody plays pays the steep price.
  if (s.settings.online && s.isHuman(buyer) && !s.isPlayer(seller)) return 3;
  return 1.25;
}

}  // namespace dravik

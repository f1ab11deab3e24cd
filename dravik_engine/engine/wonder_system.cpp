#include "engine/wonder_system.h"

namespace dravik {

WonderSystem::WonderSystem(Sim& sim) : sim_(sim) {}

void WonderSystem::daily() {
  // not yet: advance the wonder projects and hand finished wonders to their builders
}

ModifierMap WonderSystem::modifiersOf([[maybe_unused]] int country) const {
  // not yet: sum the modifier maps of the wonders the country owns
  return {};
}

}  // namespace dravik

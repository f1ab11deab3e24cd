#include "engine/wonder_system.h"

namespace dravik {

WonderSystem::WonderSystem(Sim& sim) : sim_(sim) {}

void WonderSystem::daily() {
  // not yet: advance the wonder projects and hand finished wonders to their builders
}

}  // namespace dravik

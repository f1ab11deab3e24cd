#include "engine/honour_system.h"

namespace dravik {

HonourSystem::HonourSystem(Sim& sim) : sim_(sim) {}

void HonourSystem::daily() {
  // not yet: online: recompute the honours once per real day
}

}  // namespace dravik

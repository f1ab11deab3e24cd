#include "engine/ally_support_system.h"

namespace dravik {

AllySupportSystem::AllySupportSystem(Sim& sim) : sim_(sim) {}

void AllySupportSystem::daily() {
  // not yet: online: send idle ally-guard armies of absent players to allies at war
}

}  // namespace dravik

#include "engine/world_event_system.h"

namespace dravik {

WorldEventSystem::WorldEventSystem(Sim& sim) : sim_(sim) {}

void WorldEventSystem::daily() {
  // not yet: online with humans present: world events and treasure deadlines
}

}  // namespace dravik

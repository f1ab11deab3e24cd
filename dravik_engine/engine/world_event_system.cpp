#include "engine/world_event_system.h"

namespace dravik {

WorldEventSystem::WorldEventSystem(Sim& sim) : sim_(sim) {}

void WorldEventSystem::daily() {
  // not yet: online with humans present: world events and treasure deadlines
}

void WorldEventSystem::onCapture([[maybe_unused]] int province, [[maybe_unused]] int country) {
  // not yet: a human player taking the online treasure province wins it
}

}  // namespace dravik

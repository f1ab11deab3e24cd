#include "engine/event_system.h"

namespace dravik {

EventSystem::EventSystem(Sim& sim) : sim_(sim) {}

void EventSystem::daily() {
  // not yet: fire due chained events and draw random ones
}

void EventSystem::choose([[maybe_unused]] const PendingEvent& pending, [[maybe_unused]] int choice) {
  // not yet: remove the pending event and apply the choice
}

}  // namespace dravik

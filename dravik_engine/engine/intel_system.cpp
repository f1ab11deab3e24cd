#include "engine/intel_system.h"

#include "engine/unfinished.h"

namespace dravik {

IntelSystem::IntelSystem(Sim& sim) : sim_(sim) {}

void IntelSystem::daily() {
  // not yet: knowledge drift, expiry of effects and finished operations
}

std::optional<std::string> IntelSystem::launch([[maybe_unused]] int country, [[maybe_unused]] int target,
                                               [[maybe_unused]] IntelOpType type) {
  // not yet: start an intelligence operation
  return notAvailableYet();
}

}  // namespace dravik

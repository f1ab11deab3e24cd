#include "engine/press_system.h"

#include "engine/unfinished.h"

namespace dravik {

PressSystem::PressSystem(Sim& sim) : sim_(sim) {}

std::optional<std::string> PressSystem::publish([[maybe_unused]] int country,
                                                [[maybe_unused]] std::string_view text) {
  // not yet: publish a statement
  return notAvailableYet();
}

}  // namespace dravik

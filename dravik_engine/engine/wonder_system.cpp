#include "engine/wonder_system.h"

#include "engine/unfinished.h"
#include "model/enum_table.h"

namespace dravik {

WonderSystem::WonderSystem(Sim& sim) : sim_(sim) {}

void WonderSystem::daily() {
  // not yet: advance the wonder projects and hand finished wonders to their builders
}

ModifierMap WonderSystem::modifiersOf([[maybe_unused]] int country) const {
  // not yet: sum the modifier maps of the wonders the country owns
  return {};
}

std::optional<std::string> WonderSystem::start([[maybe_unused]] int country,
                                               [[maybe_unused]] WonderType wonder) {
  // not yet: start a wonder project
  return notAvailableYet();
}

std::optional<std::string> WonderSystem::cancel([[maybe_unused]] int country) {
  // not yet: give up the country's project for half its cost back
  return notAvailableYet();
}

std::string WonderSystem::wonderName(WonderType wonder) {
  // not yet: the Arabic name from the wonder catalogue
  return std::string(toName(wonder));
}

}  // namespace dravik

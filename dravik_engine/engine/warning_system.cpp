#include "engine/warning_system.h"

namespace dravik {

WarningSystem::WarningSystem(Sim& sim) : sim_(sim) {}

void WarningSystem::daily() {
  // not yet: warn human countries of air strikes, marches and landings, each once
}

}  // namespace dravik

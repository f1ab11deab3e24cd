#include "engine/debt_system.h"

namespace dravik {

DebtSystem::DebtSystem(Sim& sim) : sim_(sim) {}

void DebtSystem::daily() {
  // not yet: collect instalments of loans between countries and count missed ones
}

void DebtSystem::enforce([[maybe_unused]] Resolution& resolution) {
  // not yet: carry out the remedy of a passed debt-recovery resolution
}

}  // namespace dravik

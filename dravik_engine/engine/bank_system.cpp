#include "engine/bank_system.h"

namespace dravik {

BankSystem::BankSystem(Sim& sim) : sim_(sim) {}

void BankSystem::daily() {
  // not yet: collect instalments, count missed ones and punish defaulters
}

bool BankSystem::inDefault([[maybe_unused]] int country) const {
  // not yet: true while the country is behind on its bank instalments
  return false;
}

}  // namespace dravik

#include "engine/futures_system.h"

namespace dravik {

FuturesSystem::FuturesSystem(Sim& sim) : sim_(sim) {}

void FuturesSystem::daily() {
  // not yet: settle the futures contracts that fall due
}

}  // namespace dravik

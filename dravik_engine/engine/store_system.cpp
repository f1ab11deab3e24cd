#include "engine/store_system.h"

namespace dravik {

StoreSystem::StoreSystem(Sim& sim) : sim_(sim) {
  // not yet: the store items and the rush requests
}

}  // namespace dravik

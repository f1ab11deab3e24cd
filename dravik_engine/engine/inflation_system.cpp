#include "engine/inflation_system.h"

namespace dravik {

InflationSystem::InflationSystem(Sim& sim) : sim_(sim) {
  // not yet: the inflation tools
}

}  // namespace dravik

#include "engine/mission_system.h"

namespace dravik {

MissionSystem::MissionSystem(Sim& sim) : sim_(sim) {
  // not yet: the missions
}

}  // namespace dravik

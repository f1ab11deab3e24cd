#include "engine/mission_system.h"

namespace dravik {

MissionSystem::MissionSystem(Sim& sim) : sim_(sim) {
  // not yet: the missions
}


std::vector<std::string> MissionSystem::currentDaily() const {
  // not yet: today's daily missions of the round
  return {};
}

std::vector<std::string> MissionSystem::current() const {
  // not yet: this week's missions of the round
  return {};
}

}  // namespace dravik

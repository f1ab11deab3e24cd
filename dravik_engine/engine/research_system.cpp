#include "engine/research_system.h"

namespace dravik {

ResearchSystem::ResearchSystem(Sim& sim) : sim_(sim) {}

void ResearchSystem::daily() {
  // not yet: add the day's research points to every running slot and reach new levels
}

}  // namespace dravik

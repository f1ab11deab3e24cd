// The war, peace and intelligence decisions of a computer country.
#include "engine/ai/ai_system.h"
#include "engine/sim.h"

namespace dravik {

void AiSystem::_war(int) {
  // not yet: war targets, casus belli, preparation and declarations
}

void AiSystem::_peace(int) {
  // not yet: peace offers and acceptance by war score
}

void AiSystem::_intel(int) {
  // not yet: spy missions against rivals
}

}  // namespace dravik

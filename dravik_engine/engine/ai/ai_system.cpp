#include "engine/ai/ai_system.h"

namespace dravik {

AiSystem::AiSystem(Sim& sim) : sim_(sim) {}

void AiSystem::daily() {
  // not yet: automatic defence, vice presidents and ministers, plans and army orders of computer countries
}

}  // namespace dravik

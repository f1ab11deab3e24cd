#include "engine/combat_system.h"

namespace dravik {

CombatSystem::CombatSystem(Sim& sim) : sim_(sim) {}

void CombatSystem::dailyBattles() {
  // not yet: one battle day in every province where enemies meet
}

void CombatSystem::dailyOccupation() {
  // not yet: daily occupation and sieges
}

}  // namespace dravik

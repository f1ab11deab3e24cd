#include "engine/combat_system.h"

#include "model/forces.h"

namespace dravik {

CombatSystem::CombatSystem(Sim& sim) : sim_(sim) {}

void CombatSystem::dailyBattles() {
  fought_.clear();
  // not yet: one battle day in every province where enemies meet
}

void CombatSystem::dailyOccupation() {
  // not yet: daily occupation and sieges
}

bool CombatSystem::inBattle(const Army& army) const { return fought_.contains(army.id); }

}  // namespace dravik

#pragma once
// Land battles, occupation and sieges.

namespace dravik {

class Sim;

class CombatSystem {
 public:
  explicit CombatSystem(Sim& sim);

  void dailyBattles();
  void dailyOccupation();

 private:
  Sim& sim_;
};

}  // namespace dravik

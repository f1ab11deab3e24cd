#pragma once
// Land battles, occupation and sieges.

#include <cstdint>
#include <set>

namespace dravik {

class Sim;
struct Army;

class CombatSystem {
 public:
  explicit CombatSystem(Sim& sim);

  void dailyBattles();
  void dailyOccupation();
  /// True when the army fought in the latest battle step: before the day's
  /// battles run, that is the day before.
  bool inBattle(const Army& army) const;

 private:
  Sim& sim_;
  std::set<std::int64_t> fought_;  // army ids of the latest battle step
};

}  // namespace dravik

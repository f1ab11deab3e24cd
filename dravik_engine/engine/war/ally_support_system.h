#pragma once
// Ally guards of absent players sent to allies' fronts.

#include <optional>
#include <utility>
#include <vector>

namespace dravik {

class Sim;
struct Army;
struct War;

class AllySupportSystem {
 public:
  explicit AllySupportSystem(Sim& sim);

  /// Online only: sends each away country's idle ally guards to the nearest front of an ally that defends.
  void daily();
  /// The country's ally guards that can leave now, in army order.
  std::vector<Army*> standing(int country);
  /// (ally, war) for every ally that defends in a war the country does not attack in.
  std::vector<std::pair<int, War*>> callsFor(int country);
  /// The ally's province nearest the army that faces the enemy, else its capital while it holds it.
  std::optional<int> front(int ally, const War& war, const Army& army) const;

 private:
  bool _send(int country, Army& army, int ally, War& war, int province);

  Sim& sim_;
};

}  // namespace dravik

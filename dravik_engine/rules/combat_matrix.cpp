/*
 * Gives the factor with which one combat class strikes another, read from one of two fixed tables.
 * combatMatrix picks the table by the current era on every call, and combatFactor reads a single
 * cell of it, so each lookup follows the era with no choice of table stored here. Cells are
 * directional: modern infantry firing on armor gets 0.3, while armor firing on infantry gets 1.5.
 */
#include "rules/units.h"

#include "rules/era.h"

namespace dravik {

namespace {
using C = CombatClass;
}  // namespace

// The outer key is the class that fires and the inner key the class that is hit; swapping them
// still compiles but reads a different cell. Both tables are built on the first call and live
// until the program ends, so the returned reference stays valid, but one kept across a change of
// era still points at the earlier era's table.
const CombatMatrix& combatMatrix() {
  // clang-format off
  static const CombatMatrix modern{
      {C::infantry, {{C::infantry, 1.0}, {C::armor, 0.3}, {C::artillery, 0.6}, {C::helicopter, 0.2}, {C::aircraft, 0.0}, {C::drone, 0.1}, {C::airDefense, 0.5}, {C::ship, 0.0}}},
      {C::armor, {{C::infantry, 1.5}, {C::armor, 1.0}, {C::artillery, 1.3}, {C::helicopter, 0.2}, {C::aircraft, 0.0}, {C::drone, 0.1}, {C::airDefense, 1.2}, {C::ship, 0.0}}},
      {C::artillery, {{C::infantry, 1.4}, {C::armor, 0.7}, {C::artillery, 1.0}, {C::helicopter, 0.0}, {C::aircraft, 0.0}, {C::drone, 0.0}, {C::airDefense, 0.9}, {C::ship, 0.2}}},
      {C::helicopter, {{C::infantry, 1.2}, {C::armor, 1.8}, {C::artillery, 1.2}, {C::helicopter, 0.5}, {C::aircraft, 0.1}, {C::drone, 0.3}, {C::airDefense, 0.3}, {C::ship, 0.6}}},
      {C::aircraft, {{C::infantry, 0.8}, {C::armor, 1.0}, {C::artillery, 1.2}, {C::helicopter, 1.5}, {C::aircraft, 1.0}, {C::drone, 1.2}, {C::airDefense, 0.6}, {C::ship, 1.0}}},
      {C::drone, {{C::infantry, 0.9}, {C::armor, 1.4}, {C::artillery, 1.4}, {C::helicopter, 0.1}, {C::aircraft, 0.0}, {C::drone, 0.2}, {C::airDefense, 0.7}, {C::ship, 0.5}}},
      {C::airDefense, {{C::infantry, 0.0}, {C::armor, 0.0}, {C::artillery, 0.0}, {C::helicopter, 1.8}, {C::aircraft, 1.5}, {C::drone, 1.6}, {C::airDefense, 0.0}, {C::ship, 0.0}}},
      {C::ship, {{C::infantry, 0.6}, {C::armor, 0.5}, {C::artillery, 0.6}, {C::helicopter, 0.8}, {C::aircraft, 0.9}, {C::drone, 0.9}, {C::airDefense, 0.6}, {C::ship, 1.0}}},
  };
  // No aircraft, helicopters, drones or air defence in 1200: their rows are empty.
  static const CombatMatrix medieval{
      {C::infantry, {{C::infantry, 1.0}, {C::armor, 0.8}, {C::artillery, 1.1}, {C::helicopter, 0.0}, {C::aircraft, 0.0}, {C::drone, 0.0}, {C::airDefense, 0.0}, {C::ship, 0.0}}},
      {C::armor, {{C::infantry, 1.4}, {C::armor, 1.0}, {C::artillery, 1.7}, {C::helicopter, 0.0}, {C::aircraft, 0.0}, {C::drone, 0.0}, {C::airDefense, 0.0}, {C::ship, 0.0}}},
      {C::artillery, {{C::infantry, 1.3}, {C::armor, 0.9}, {C::artillery, 0.8}, {C::helicopter, 0.0}, {C::aircraft, 0.0}, {C::drone, 0.0}, {C::airDefense, 0.0}, {C::ship, 0.3}}},
      {C::helicopter, {}},
      {C::aircraft, {}},
      {C::drone, {}},
      {C::airDefense, {}},
      {C::ship, {{C::infantry, 0.4}, {C::armor, 0.3}, {C::artillery, 0.4}, {C::helicopter, 0.0}, {C::aircraft, 0.0}, {C::drone, 0.0}, {C::airDefense, 0.0}, {C::ship, 1.0}}},
  };
  // clang-format on
  return isMedieval() ? medieval : modern;
}

double combatFactor(CombatClass firing, CombatClass target) {
  const CombatRow* row = combatMatrix().get(firing);
  // An absent row and an absent cell both read as 0.0. In the medieval table the helicopter row
  // exists but is empty, so valueOr falls back to 0.0 for each target.
  return row ? row->valueOr(target, 0.0) : 0.0;
}

}  // namespace dravik

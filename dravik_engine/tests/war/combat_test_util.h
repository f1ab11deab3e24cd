#pragma once
// Fixture worlds for the land-combat tests: armies and wars placed by hand,
// the battle and occupation steps run one at a time.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/war/combat_system.h"
#include "support/fixture_ids.h"
#include "war/movement_test_util.h"

namespace dravik::test {

struct CombatWorld : MoveWorld {
  explicit CombatWorld(GameState state = fixtureState()) : MoveWorld(std::move(state)) {
    // No traits or laws in these fights: the rules' own figures alone.
    for (CountryState& c : sim.state.countries) {
      c.stock[enumIndex(Good::munitions)] = 1000;
      c.modifiers.clear();
    }
  }

  CombatSystem& combat() { return sim.combat(); }
  War& warOf(std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders) {
    War w;
    w.id = static_cast<std::int64_t>(sim.state.wars.size()) + 1;
    w.attackers = std::move(attackers);
    w.defenders = std::move(defenders);
    sim.state.wars.push_back(std::move(w));
    return sim.state.wars.back();
  }
  void battleDays(int n) {
    for (int i = 0; i < n; ++i) {
      sim.index.rebuild();
      combat().dailyBattles();
      ++sim.state.day;
    }
  }
  void occupationDays(int n) {
    for (int i = 0; i < n; ++i) {
      sim.index.rebuild();
      combat().dailyOccupation();
      ++sim.state.day;
    }
  }
  /// A side of the given countries fielding the given armies.
  CombatSystem::_Side side(std::vector<std::int64_t> countries, const std::vector<std::int64_t>& armies) {
    CombatSystem::_Side out;
    out.countries = std::move(countries);
    for (const std::int64_t id : armies) out.armies.push_back({id, army(id).owner});
    return out;
  }
  std::vector<std::string> noticesTo(int country) const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices)
      if (n.country == country) out.push_back(n.text);
    return out;
  }
};

}  // namespace dravik::test

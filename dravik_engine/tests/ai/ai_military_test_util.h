#pragma once
// A fixture world for the computer military planner: armies, wars, treaties and
// buildings set by hand, and the world's generator steered for the next draw.

#include <gtest/gtest.h>

#include <string>

#include "engine/ai/ai_military.h"
#include "engine/ai/ai_system.h"
#include "war/movement_test_util.h"

namespace dravik::test {

struct AiMilitaryWorld : MoveWorld {
  explicit AiMilitaryWorld(GameState state = fixtureState()) : MoveWorld(std::move(state)) {
    sim.index.rebuild();
  }

  AiMilitary& planner() { return sim.ai().military(); }
  void occupy(int province, int occupier) {
    this->province(province).occupier = occupier;
    sim.index.rebuild();
  }
  void build(int province, BuildingType type, std::int64_t level = 1, double condition = 1) {
    this->province(province).buildings.push_back(
        BuildingInstance{.type = type, .level = level, .condition = condition});
    sim.index.rebuild();
  }
  /// Steers the generator so that its next real draw is below the chance, or not.
  void nextDraw(bool below, double chance) {
    for (std::uint64_t seed = 1;; ++seed) {
      GameRng probe(seed);
      if ((probe.nextDouble() < chance) == below) {
        sim.state.rng = GameRng(seed);
        return;
      }
    }
  }
  /// Where the army is heading: the end of its path, else where it stands.
  int destination(std::int64_t id) {
    const Army& a = army(id);
    return a.path.empty() ? a.province : a.path.back();
  }
};

}  // namespace dravik::test

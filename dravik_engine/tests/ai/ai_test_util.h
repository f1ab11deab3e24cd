#pragma once
// The fixture world for the computer planners' tests: forces set by hand and
// the world's generator steered so that a whole sequence of draws falls where
// a test needs it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ai/ai_system.h"
#include "support/draw_count.h"
#include "war/war_test_util.h"

namespace dravik::test {

struct AiWorld : WarWorld {
  AiSystem& ai() { return sim.ai(); }

  /// Seeds the generator with the first seed whose draws, taken by `script` in
  /// the order the code under test takes them, all fall as the script wants.
  void steer(const std::function<bool(GameRng&)>& script) {
    for (std::uint64_t seed = 1; seed < 5'000'000; ++seed) {
      GameRng probe(seed);
      if (script(probe)) {
        sim.state.rng = GameRng(seed);
        return;
      }
    }
    FAIL() << "no seed fits the draws";
  }
  /// Land forces in the depot; national power is cached per day, so tests set
  /// forces before anything reads it on the day they run.
  void arm(int c, std::int64_t infantry) { country(c).depot[UnitType::infantry] = infantry; }
  void relate(int a, int b, double r) { sim.state.setRelation(a, b, r); }
  std::vector<const Proposal*> proposalsTo(int to) const {
    std::vector<const Proposal*> out;
    for (const Proposal& p : sim.state.proposals)
      if (p.to == to) out.push_back(&p);
    return out;
  }
};

}  // namespace dravik::test

#pragma once
// A generated world of realistic size (about 250 countries and 4,500
// provinces with armies, wars, treaties and news) for benchmarks and
// whole-world tests; the same arguments always give the same world.

#include "model/game_state.h"

namespace dravik {

struct SyntheticWorldSize {
  int countries = 250;
  int provincesPerCountry = 18;
  int armiesPerCountry = 2;
  int wars = 30;
  int treaties = 600;
  int news = 250;
};

GameState syntheticWorld(const SyntheticWorldSize& size = {}, std::uint64_t seed = 2026);

}  // namespace dravik

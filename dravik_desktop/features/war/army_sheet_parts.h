#pragma once
// What the army sheet's files share: who holds a province.

#include <cstddef>

#include "model/game_state.h"
#include "model/province_state.h"

namespace dravik {

inline int provinceController(const GameState& state, int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= state.provinces.size()) return -1;
  return state.provinces[static_cast<std::size_t>(p)].controller();
}

}  // namespace dravik

#pragma once
// Names from the world's atlas, as the panels show them.

#include <QString>

#include <cstddef>

#include "model/game_state.h"

namespace dravik::test {

inline QString provinceName(const GameState& s, int p) {
  return QString::fromStdString(s.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}

}  // namespace dravik::test

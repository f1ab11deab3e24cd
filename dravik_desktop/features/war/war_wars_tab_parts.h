#pragma once
// What the wars tab's files share: a province's name, or the nobody's name for none.

#include <QString>

#include <cstddef>

#include "core/qt_text.h"

#include "data/world_atlas.h"
#include "model/game_state.h"

namespace dravik {

inline QString warProvinceName(const GameState& state, int province) {
  const auto& provinces = state.atlasRef().provinces;
  if (province < 0 || static_cast<std::size_t>(province) >= provinces.size()) return qtext(state.nameOf(-1));
  return qtext(provinces[static_cast<std::size_t>(province)].nameAr);
}

}  // namespace dravik

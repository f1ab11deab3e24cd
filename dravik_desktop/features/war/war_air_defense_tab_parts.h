#pragma once
// What the air defence tab's files share: a province's name and a weapon's.

#include <QString>

#include <cstddef>

#include "core/qt_text.h"

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {

inline bool adValid(const GameState& state, int p) {
  return p >= 0 && static_cast<std::size_t>(p) < state.provinces.size();
}

inline QString adPlace(const GameState& state, int p) {
  return adValid(state, p) ? qtext(state.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr)
                           : qtext(state.nameOf(-1));
}

inline QString adName(UnitType type) {
  return qtext(unitDef(type).name);
}

}  // namespace dravik

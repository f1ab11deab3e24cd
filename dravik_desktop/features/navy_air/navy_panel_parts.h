#pragma once
// What the navy tab's files share: place and unit names, whole numbers, counts without the empties, and
// a fleet found by its id.

#include <QString>

#include <cmath>
#include <stdexcept>

#include "core/qt_text.h"

#include "data/world_atlas.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {

inline QString navyProvinceName(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.atlasRef().provinces.size())
    return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

inline QString navyWhole(double x) {
  return QString::number(static_cast<long long>(std::llround(x)));
}

inline QString navyUnitName(UnitType type) {
  try {
    return qtext(unitDef(type).name);
  } catch (const std::out_of_range&) {
    return qtext(toName(type));
  }
}

inline UnitMap navyPositive(const UnitMap& counts) {
  UnitMap out;
  for (const auto& [type, count] : counts)
    if (count > 0) out.insertOrAssign(type, count);
  return out;
}

inline const Fleet* findNavyFleet(const GameState& state, std::int64_t id) {
  for (const Fleet& f : state.fleets)
    if (f.id == id) return &f;
  return nullptr;
}

}  // namespace dravik

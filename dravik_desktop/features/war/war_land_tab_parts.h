#pragma once
// What the land tab's files share: whether a province number is the world's, and a wrapped line.

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>

#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {

inline bool landProvinceValid(const GameState& state, std::int64_t p) {
  return p >= 0 && static_cast<std::size_t>(p) < state.provinces.size();
}

inline QWidget* landLine(const QString& text, double size, int weight, unsigned int color,
                         const QString& name, QWidget* parent) {
  return wrappedLabel(text, size, weight, color, name, parent);
}

}  // namespace dravik

#pragma once
// The one place that turns where a step, a goal or an advice points into the
// panel that opens for it.

#include <QString>

#include <optional>

#include "ui/navigator.h"

class QWidget;

namespace dravik {

class GameController;

void openFocus(QWidget* context, GameController& controller, MissionFocus focus,
               std::optional<QString> buildCategory = std::nullopt,
               std::optional<QString> adviceId = std::nullopt);

}  // namespace dravik

#pragma once
// The icons the map's overlay marks operations, bases and strategic buildings with;
// the glyph and label caches are in map_layers.h.

#include "model/enums.h"
#include "ui/icons.h"

namespace dravik {

Icon phaseIcon(OpPhase phase);
Icon baseIcon(BaseKind kind);
Icon strategicIcon(BuildingType type);

}  // namespace dravik

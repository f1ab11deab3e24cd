#pragma once
// Named modifiers ("gdpGrowth" 0.003, "stability" 4) as the catalogues give
// them. Insertion-ordered so a row lists its modifiers as the table does.

#include <string>

#include "model/ordered_map.h"

namespace dravik {

using ModifierMap = OrderedMap<std::string, double>;

}  // namespace dravik

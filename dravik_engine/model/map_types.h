#pragma once
// The map types of the saved forms, for headers that hold them without
// needing the JSON layer.

#include <cstdint>

#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

using IntIntMap = OrderedMap<std::int64_t, std::int64_t>;
using IntDoubleMap = OrderedMap<std::int64_t, double>;
using UnitMap = OrderedMap<UnitType, std::int64_t>;

}  // namespace dravik

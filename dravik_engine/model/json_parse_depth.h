#pragma once
// Parsing JSON that comes from outside with a nesting bound of its own choice.

#include <cstddef>
#include <string_view>

#include "model/json_fwd.h"

namespace dravik {

/// parseJson into the given memory, refusing text that nests deeper than maxDepth.
json::value parseJson(std::string_view text, json::storage_ptr storage, std::size_t maxDepth);

}  // namespace dravik

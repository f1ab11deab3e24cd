#pragma once
// Small things the war system's files share.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dravik {

/// The land a fallen country's leader flees to, as the notices name it.
inline constexpr char kRefugeLand[] = "دولة اللجوء السياسي";

inline bool onSide(const std::vector<std::int64_t>& side, std::int64_t country) {
  return std::find(side.begin(), side.end(), country) != side.end();
}

}  // namespace dravik

#pragma once
// The Arabic names of the council's resolution types and sanction measures.

#include <array>
#include <string>
#include <string_view>

#include "model/enums.h"

namespace dravik {

/// The six sanction measure keys, in their display order.
inline constexpr std::array<std::string_view, 6> kSanctionMeasures = {"trade",  "arms",      "finance",
                                                                      "energy", "diplomacy", "air"};

bool isSanctionMeasure(std::string_view key);
/// The measure's Arabic name; an unknown key shows as itself.
std::string measureName(std::string_view key);
std::string resolutionTypeName(ResolutionType type);

}  // namespace dravik

#pragma once
// The constitutional reform: a country changes its form of government, paid in
// influence and stability. The construction rules' "reform" command calls it.

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

class Sim;

inline constexpr double kReformInfluence = 120;
inline constexpr double kReformMinStability = 45;

/// Nothing when the reform was made, else the Arabic refusal; a refused reform changes nothing.
std::optional<std::string> reformGovernment(Sim& sim, int country, std::string_view governmentId);

}  // namespace dravik

#pragma once
// What the planner's files share: how far a force the plan cannot use is faded.

namespace dravik {

inline constexpr double kDimmed = 0.45;

}  // namespace dravik

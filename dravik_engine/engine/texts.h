#pragma once
// Small pieces of the engine's Arabic texts shared by several systems.

#include <string>
#include <string_view>
#include <vector>

namespace dravik {

/// The parts in order with `separator` between them ("، " or " و").
std::string joinTexts(const std::vector<std::string>& parts, std::string_view separator);

/// "1235": the nearest whole number, halves away from zero; "0" for a non-finite value.
std::string wholeNumber(double x);

/// "12.3": one decimal, as printf's "%.1f" gives it.
std::string oneDecimal(double x);

}  // namespace dravik

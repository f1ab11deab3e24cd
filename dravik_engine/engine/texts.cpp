#include "engine/texts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "model/json_util.h"

namespace dravik {

std::string joinTexts(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string wholeNumber(double x) {
  const double whole = roundHalfAway(x);  // a non-finite amount reads 0
  if (std::fabs(whole) < 9e18) return std::to_string(static_cast<std::int64_t>(whole));
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return text;
}

std::string oneDecimal(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

}  // namespace dravik

#pragma once
// A figure as a refusal shows it: a handful of significant digits, so a value
// of 1e308 reads "1e+308" and not as three hundred digits.

#include <cstdio>
#include <string>

namespace dravik {

inline std::string readableNumber(double v) {
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.6g", v);
  return shown;
}

}  // namespace dravik

// The number words of the owner's Arabic texts.

#include "owner_words.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace dravik {

namespace {

// A number as the owner typed it: whole without decimals, else with the given decimals.
std::string _figure(double x, int decimals) {
  if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9e15)
    return std::to_string(static_cast<std::int64_t>(x));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

}  // namespace

std::string moneyAr(double millions) {
  const double size = std::fabs(millions);
  if (size >= 1'000'000) return _figure(millions / 1'000'000, 2) + " تريليون دولار";
  if (size >= 1000) return _figure(millions / 1000, 2) + " مليار دولار";
  return _figure(millions, 2) + " مليون دولار";
}

std::string hoursAr(double hours) {
  if (hours == 1) return "ساعة";
  if (hours == 2) return "ساعتين";
  return _figure(hours, 1) + " ساعة";
}

std::string daysAr(double days) {
  if (!std::isfinite(days) || days != std::trunc(days) || std::fabs(days) >= 9e15) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", days);
    return std::string(text) + " يوم";
  }
  const auto n = static_cast<std::int64_t>(days);
  if (n == 1) return "يوم";
  if (n == 2) return "يومين";
  return std::to_string(n) + (n > 10 ? " يوماً" : " أيام");
}

}  // namespace dravik

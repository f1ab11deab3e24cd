#include "engine/season/real_time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/texts.h"
#include "model/settings.h"
#include "model/state_ranges.h"

namespace dravik::realtime {

namespace {

// Rounds up, ignoring the last bits of noise a division leaves (10 / 3 × 3 is
// 10, not a hair above it), and keeps an absurdly slow setting within a day count.
int ceilDays(double x) {
  if (!(x > 0)) return 0;
  const double whole = std::ceil(x - 1e-9);
  return static_cast<int>(std::min(whole, static_cast<double>(kMaxSavedDay)));
}

}  // namespace

bool on(const GameSettings& settings) {
  return settings.minutesPerDay > 0;
}

int realDay(const GameSettings& settings) {
  if (!on(settings)) return 30;
  return std::max(1, ceilDays(1440 / settings.minutesPerDay));
}

int realHours(const GameSettings& settings, int hours) {
  if (!on(settings)) return hours;
  return std::max(1, ceilDays(hours * 60.0 / settings.minutesPerDay));
}

int truceDays(const GameSettings& settings) {
  if (!on(settings)) return 3;
  return ceilDays(180 / settings.minutesPerDay);
}

int seasonDays(const GameSettings& settings, double hours) {
  if (on(settings)) return ceilDays(hours * 60 / settings.minutesPerDay);
  return static_cast<int>(std::clamp(hours, 0.0, static_cast<double>(kMaxSavedDay)) / 24) + 1;
}

int nuclearDays(const GameSettings& settings, int hours, int fallbackDays) {
  if (!on(settings)) return fallbackDays;
  return ceilDays(hours * 60.0 / settings.minutesPerDay);
}

int illicitDays(const GameSettings& settings) {
  return nuclearDays(settings, 360, 15);
}

std::string timeLeftText(const GameSettings& settings, int days) {
  const int minutes = ceilDays(days * settings.realMinutesPerDay());
  // Read after "بعد": one and two are written as words ("ساعة واحدة", "ساعتين").
  if (minutes < 60) return countedText(minutes, nouns::minute, CountCase::after);
  return countedText(ceilDays(minutes / 60.0), nouns::hour, CountCase::after);
}

}  // namespace dravik::realtime

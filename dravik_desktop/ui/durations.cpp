/*
 * Writes a span of game days as Arabic text, in game days when no real clock applies and otherwise
 * in real time. The formatters multiply the days by the real minutes of one game day, and the
 * product goes through boundedMinutes before it is rounded or cast to an integer. Nothing is kept
 * between calls.
 */
#include "ui/durations.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ui/format.h"

#include "model/settings.h"
#include "ui/counted.h"

namespace dravik::durations {
namespace {

// Far beyond any round, and well inside what a count of microseconds holds.
constexpr double kMostMinutes = 1e11;

// The negated test catches NaN too, since NaN fails any comparison; infinity comes down to
// kMostMinutes.
double boundedMinutes(double minutes) {
  if (!(minutes > 0)) return 0;
  return std::min(minutes, kMostMinutes);
}

QString realText(double minutes) {
  // At most 1e11 × 6e7 = 6e18 microseconds, under the 9.22e18 a 64-bit count holds. The cast drops
  // fractions, so callers round first.
  const auto us = static_cast<std::int64_t>(boundedMinutes(minutes)) * std::int64_t{60'000'000};
  return remainingText(std::chrono::microseconds(us));
}

}  // namespace

double realMinutesPerDay(const GameSettings& settings) {
  return settings.realMinutesPerDay();
}

bool realTime(const GameSettings& settings) {
  return settings.online && realMinutesPerDay(settings) > 0;
}

QString playTime(const GameSettings& settings, double days) {
  if (!realTime(settings)) return Fmt::days(days);
  // Rounding up keeps a wait of 0.1 minutes from reading as zero.
  return realText(std::ceil(boundedMinutes(days * realMinutesPerDay(settings))));
}

QString span(const GameSettings& settings, double days) {
  // Tested first, because boundedMinutes would turn an infinite span into a finite one.
  if (!std::isfinite(days)) return QStringLiteral("متوقف");
  if (!realTime(settings)) return Fmt::days(days);
  return realText(std::round(boundedMinutes(days * realMinutesPerDay(settings))));
}

QString provisionsTime(const GameSettings& settings, double days) {
  const QString game = Fmt::days(days);
  if (!realTime(settings)) return game;
  const double hours = boundedMinutes(days * realMinutesPerDay(settings)) / 60;
  // The decimal is chosen before rounding: 9.96 hours read "10.0".
  QString real;
  if (hours >= 10)
    real = counted(std::llround(hours), nouns::hour, CountCase::after);
  else if (hours >= 1)
    real = QString::number(hours, 'f', 1) + QStringLiteral(" ساعة");
  else
    real = counted(std::llround(hours * 60), nouns::minute, CountCase::after);
  return game + QStringLiteral(" (≈ ") + real + QStringLiteral(" حقيقية)");
}

QString durationLeft(const GameSettings& settings, double days) {
  if (!realTime(settings))
    return days == std::floor(days) ? counted(static_cast<long long>(days), nouns::day, CountCase::after)
                                    : QString::number(days) + QStringLiteral(" يوماً");
  // Hours are rounded before the unit is chosen: 47.5 becomes 48 and reads as 2 days. Leftover
  // hours are then dropped, so 71 also reads as 2.
  const auto hours =
      static_cast<std::int64_t>(std::round(boundedMinutes(days * realMinutesPerDay(settings)) / 60));
  if (hours < 48) return counted(hours, nouns::hour, CountCase::after);
  return counted(hours / 24, nouns::day, CountCase::after);
}

QString flightTime(const GameSettings& settings, double days) {
  if (!realTime(settings)) return Fmt::days(days);
  return counted(std::llround(std::ceil(boundedMinutes(days * realMinutesPerDay(settings)))), nouns::minute,
                 CountCase::after);
}

}  // namespace dravik::durations

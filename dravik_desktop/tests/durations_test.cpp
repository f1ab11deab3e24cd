// The duration texts of the panels, offline and on a round's real clock.
#include <cmath>
#include <functional>
#include <limits>

#include "ui/durations.h"

#include "model/settings.h"

namespace dravik {
// Keeps short helper names such as round and check in a scope of their own, while code in dravik
// still reaches them unqualified.
inline namespace DRAVIK_UNITY_ID {

// Inside dravik an unqualified round is this builder, not the rounding function of <cmath>.
GameSettings round(double mpd, double pace = 1, bool online = true) {
  GameSettings s;
  s.online = online;
  s.minutesPerDay = mpd;
  s.pace = pace;
  return s;
}

struct Case {
  const char* what;
  GameSettings settings;
  double days;
  const char* text;
};

// EXPECT lets the rows after a failing one still run, and the trace names the row that failed.
void check(const std::function<QString(const GameSettings&, double)>& format,
           const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(format(c.settings, c.days), QString::fromUtf8(c.text));
  }
}

// With no online mark and zero minutes per day there is no real clock, so the formatters answer in
// game time.
const GameSettings kSinglePlayer = round(0, 1, false);

TEST(DurationsTest, PlayTimeRoundsTheRealMinutesUp) {
  // Real minutes are days * minutesPerDay / pace, taken up to a whole minute: 2.51 * 12 = 30.12
  // shows 31. A missing online mark or zero minutes per day falls back to game days.
  check(durations::playTime, {
                                 {"single player", kSinglePlayer, 10, "10 أيام"},
                                 {"3 real minutes a day", round(3), 10, "30 دقيقة"},
                                 {"6 real minutes a day", round(6), 10, "ساعة واحدة"},
                                 {"pace 2 halves the time", round(6, 2), 10, "30 دقيقة"},
                                 {"no minutes per day online", round(0), 10, "10 أيام"},
                                 {"nothing left online", round(6), 0, "0 ثانية"},
                                 {"half days in single player", kSinglePlayer, 2.5, "3 أيام"},
                                 {"a part of a minute counts whole", round(12), 2.51, "31 دقيقة"},
                                 {"a clock without the online mark", round(6, 1, false), 10, "10 أيام"},
                             });
}

TEST(DurationsTest, WonderSpansStopWhenEndlessAndRoundToTheMinute) {
  const double inf = std::numeric_limits<double>::infinity();
  // A finite span is cut down instead: 2.54 * 10 = 25.4 minutes shows 25. Infinity and NaN share
  // one text.
  check(durations::span, {
                             {"endless", round(10), inf, "متوقف"},
                             {"endless offline", kSinglePlayer, inf, "متوقف"},
                             {"not a number", round(10), std::nan(""), "متوقف"},
                             {"offline", kSinglePlayer, 300, "10 أشهر"},
                             {"576 days at 10 minutes", round(10), 576, "4 أيام"},
                             {"pace 2", round(10, 2), 576, "يومين"},
                             {"rounded down to the minute", round(10), 2.54, "25 دقيقة"},
                         });
}

TEST(DurationsTest, ProvisionsGiveTheirRealHoursBesideTheGameTime) {
  // The hours before rounding decide on the decimal: 298.8 * 2 = 597.6 minutes is 9.96 hours,
  // under ten, so it prints 10.0, while 300 * 2 = 600 minutes prints a bare 10.
  check(durations::provisionsTime,
        {
            {"offline", kSinglePlayer, 360, "12 شهراً"},
            {"6 hours", round(1), 360, "12 شهراً (≈ 6.0 ساعة حقيقية)"},
            {"9.96 hours keep a decimal", round(2), 298.8, "10 أشهر (≈ 10.0 ساعة حقيقية)"},
            {"12 hours have none", round(2), 360, "12 شهراً (≈ 12 ساعة حقيقية)"},
            {"ten whole hours are counted", round(2), 300, "10 أشهر (≈ 10 ساعات حقيقية)"},
            {"under an hour in minutes", round(1), 30, "30 يوماً (≈ 30 دقيقة حقيقية)"},
        });
}

TEST(DurationsTest, InstitutionTimesAreHoursUpTo48ThenDays) {
  // Exactly 48 hours already reads as days: 288 * 10 = 2880 minutes. At 120 minutes a day, 30 days
  // are 60 hours and the half day is dropped.
  check(durations::durationLeft, {
                                     {"offline", kSinglePlayer, 30, "30 يوماً"},
                                     {"30 days at 10 minutes", round(10), 30, "5 ساعات"},
                                     {"30 days at 120 minutes", round(120), 30, "يومين"},
                                     {"just under 48 hours", round(10), 282, "47 ساعة"},
                                     {"48 hours", round(10), 288, "يومين"},
                                     {"a span already past", round(10), -6, "0 ساعة"},
                                 });
}

TEST(DurationsTest, FlightTimesAreWholeRealMinutes) {
  // Pace divides before the rounding up: 0.5 * 30 / 2 = 7.5 minutes shows 8.
  check(durations::flightTime, {
                                   {"offline", kSinglePlayer, 3, "3 أيام"},
                                   {"0.4 days at 30 minutes", round(30), 0.4, "12 دقيقة"},
                                   {"rounded up", round(30), 0.41, "13 دقيقة"},
                                   {"pace 2", round(30, 2), 0.5, "8 دقائق"},
                               });
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Real minutes of an online round as game days: each rule rounds and falls
// back in its own way, so each is checked on its own row.
#include <gtest/gtest.h>

#include <string>

#include "engine/season/real_time.h"
#include "model/settings.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

GameSettings round(double minutesPerDay, double pace = 1) {
  GameSettings s;
  s.minutesPerDay = minutesPerDay;
  s.pace = pace;
  return s;
}

TEST(RealTime, DayCountsAtTheRoundsMinutesPerDay) {
  struct Case {
    double mpd;
    int realDay, twoHours, truce, season24, illicit;
  };
  const Case cases[] = {
      {0, 30, 2, 3, 2, 15},          // no real time: the offline fallbacks
      {10, 144, 12, 18, 144, 2160},  // the common round
      {7, 206, 18, 26, 206, 3086},   // 205.7, 17.1, 25.7: always up
      {3, 480, 40, 60, 480, 7200},   // exact divisions stay exact
      {2000, 1, 1, 1, 1, 11},        // a day longer than a real day still counts 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mpd);
    const GameSettings s = round(c.mpd);
    EXPECT_EQ(realtime::on(s), c.mpd > 0);
    EXPECT_EQ(realtime::realDay(s), c.realDay);
    EXPECT_EQ(realtime::realHours(s, 2), c.twoHours);
    EXPECT_EQ(realtime::truceDays(s), c.truce);
    EXPECT_EQ(realtime::seasonDays(s, 24), c.season24);
    EXPECT_EQ(realtime::illicitDays(s), c.illicit);
  }
}

TEST(RealTime, OfflineSeasonDaysAreWholeDaysPlusOne) {
  const GameSettings offline;
  EXPECT_EQ(realtime::seasonDays(offline, 1), 1);
  EXPECT_EQ(realtime::seasonDays(offline, 23.9), 1);
  EXPECT_EQ(realtime::seasonDays(offline, 48), 3);
  EXPECT_EQ(realtime::nuclearDays(offline, 72, 9), 9);
}

TEST(RealTime, TimeLeftUsesThePacedMinutes) {
  EXPECT_EQ(realtime::timeLeftText(round(10), 5), "50 دقيقة");
  EXPECT_EQ(realtime::timeLeftText(round(10), 6), "ساعة واحدة");
  EXPECT_EQ(realtime::timeLeftText(round(10), 7), "ساعتين");  // 70 minutes, hours rounded up
  EXPECT_EQ(realtime::timeLeftText(round(10, 2), 7), "35 دقيقة");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

/*
 * Checks how a scenario id selects an era, and how the era sets the calendar's first day and the
 * currency word. The current era is a setting of each thread, read by isMedieval(), currencyWord()
 * and eraEpoch(), whereas dateOfDay() takes its era as an argument.
 */
#include <gtest/gtest.h>

#include <thread>

#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono;

TEST(Era, ScenarioIds) {
  // Only the exact id medieval1200 gives the medieval era. Unknown ids and a different case fall
  // back to modern.
  const std::pair<const char*, Era> cases[] = {
      {"medieval1200", Era::medieval}, {"world2026", Era::modern},
      {"random_world", Era::modern},   {"", Era::modern},
      {"Medieval1200", Era::modern},
  };
  for (const auto& [id, era] : cases) EXPECT_EQ(eraOfScenario(id), era) << id;
}

TEST(Era, CurrentEraDrivesEpochAndMoneyWord) {
  ScopedEra scope(Era::medieval);
  EXPECT_TRUE(isMedieval());
  EXPECT_EQ(currencyWord(), "دينار");
  EXPECT_EQ(eraEpoch(), sys_days{year{1200} / January / 1});
  // The era can be changed while a ScopedEra is alive, and the readers follow at once.
  setCurrentEra(Era::modern);
  EXPECT_FALSE(isMedieval());
  EXPECT_EQ(currencyWord(), "$");
  EXPECT_EQ(eraEpoch(), sys_days{year{2026} / January / 1});
}

TEST(Era, Calendar) {
  struct Case {
    Era era;
    std::int64_t day;
    year_month_day date;
  };
  // Day 0 is the epoch itself. 2026 has 365 days, so day 365 is the next New Year; in 1200 the
  // extra day makes it 366.
  const Case cases[] = {
      {Era::modern, 0, year{2026} / January / 1},      {Era::modern, 31, year{2026} / February / 1},
      {Era::modern, 365, year{2027} / January / 1},    {Era::medieval, 0, year{1200} / January / 1},
      {Era::medieval, 59, year{1200} / February / 29},  // 1200 is a leap year
      {Era::medieval, 366, year{1201} / January / 1},
  };
  for (const Case& c : cases) EXPECT_EQ(dateOfDay(c.era, c.day), c.date) << c.day;
}

TEST(Era, EachThreadKeepsItsOwn) {
  ScopedEra scope(Era::medieval);
  // Starts as medieval so that the later check passes only if the worker really stored its own
  // value.
  Era seenByWorker = Era::medieval;
  std::thread worker([&] {
    seenByWorker = currentEra();  // a new thread starts modern
    setCurrentEra(Era::modern);
  });
  // The join must come before the reads below; it makes the worker's write to seenByWorker visible
  // here.
  worker.join();
  EXPECT_EQ(seenByWorker, Era::modern);
  // The worker set its era to modern, and this thread must not notice.
  EXPECT_EQ(currentEra(), Era::medieval);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Online missions on the fixture world: mission weeks and days at the round's
// pace, the seeded choice that every side makes alike, and progress against a
// baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/season/mission_system.h"
#include "engine/season/season_system.h"
#include "model/rng.h"
#include "model/season_record.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Sets the pace, the day and the world seed on a fresh simulation and asks its mission system what
// follows from them. The minutes per game day fix the length of mission weeks and days, the season
// start turns the current day into an index, and seed and index together choose the rows from two
// fixed tables. Progress is then a measure of the country now against a baseline taken earlier.
// Because the choice is recomputed on each call, the tests insist that repeated calls agree and
// that the world's own generator is left untouched.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

std::vector<std::string> idsOf(const std::vector<MissionDef>& rows) {
  std::vector<std::string> out;
  for (const MissionDef& m : rows) out.push_back(m.id);
  return out;
}

// Row order matters as much as content, because the seeded choice shuffles these tables: moving a
// row would change the missions drawn for a given seed. The gold sums catch a changed reward in
// rows that are not compared in full.
TEST(MissionSystem, TheTables) {
  const std::vector<MissionDef>& weekly = MissionSystem::weeklyTable();
  const std::vector<MissionDef>& daily = MissionSystem::dailyTable();
  EXPECT_EQ(idsOf(weekly), (std::vector<std::string>{"battles", "treaties", "growth", "build", "research",
                                                     "land", "ops", "council", "happy"}));
  EXPECT_EQ(idsOf(daily), (std::vector<std::string>{"battles", "build", "research", "treaties", "land"}));
  EXPECT_EQ(weekly[2], (MissionDef{"growth", "ارفع اقتصادك 5%", "ابنِ منشآت تنتج وتصدّر، وحافظ على الاستقرار",
                                   5, 60, "trending_up"}));
  EXPECT_EQ(daily[4], (MissionDef{"land", "اكسب إقليماً", "بالحرب أو من سوق الأراضي", 1, 20, "flag"}));
  double weeklyGold = 0, dailyGold = 0;
  for (const MissionDef& m : weekly) weeklyGold += static_cast<double>(m.gold);
  for (const MissionDef& m : daily) dailyGold += static_cast<double>(m.gold);
  EXPECT_EQ(weeklyGold, 480);
  EXPECT_EQ(dailyGold, 70);
}

TEST(MissionSystem, WeeksAndDaysFollowTheRoundsPace) {
  struct Case {
    double mpd;
    std::int64_t week, day;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A real week is 10080 minutes and a real day 1440, divided by the pace and rounded up: at 2000
  // minutes a day 5.04 becomes 6 and 0.72 becomes 1. Zero, negative and NaN paces fall back to 7
  // and 1, and a tiny pace is capped so the quotient cannot overflow.
  const Case cases[] = {{10, 1008, 144}, {1440, 7, 1}, {2000, 6, 1}, {60, 168, 24},
                        {0, 7, 1},       {-5, 7, 1},   {nan, 7, 1},  {1e-12, 3'650'000, 3'650'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mpd);
    Sim sim(fixtureState(), nullptr);
    sim.state.settings.minutesPerDay = c.mpd;
    EXPECT_EQ(sim.missions().weekDays(), c.week);
    EXPECT_EQ(sim.missions().dayDays(), c.day);
  }
}

TEST(MissionSystem, IndexesAndDaysLeftCountFromTheSeasonStart) {
  struct Case {
    const char* name;
    std::optional<double> start;
    std::int64_t day;
    std::int64_t week, dayIndex, daysLeft, dailyDaysLeft;
  };
  // At 60 minutes a game day: weeks of 168 days, mission days of 24.
  const Case cases[] = {
      {"no season start: counted from day 0", std::nullopt, 0, 0, 0, 168, 24},
      {"the first day of the season", 100, 100, 0, 0, 168, 24},
      {"a fraction of the start is dropped", 100.9, 100, 0, 0, 168, 24},
      {"the last day of the first mission day", 100, 123, 0, 0, 145, 1},
      {"the first day of the second", 100, 124, 0, 1, 144, 24},
      {"the last day of the first week", 100, 267, 0, 6, 1, 1},
      {"the first day of the second week", 100, 268, 1, 7, 168, 24},
      {"ten weeks in", 100, 100 + 168 * 10 + 5, 10, 70, 163, 19},
      {"before the season start", 100, 40, 0, 0, 60, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(fixtureState(), nullptr);
    sim.state.settings.minutesPerDay = 60;
    // Without a start the key is left out altogether, so the fallback for a missing entry is
    // tested and not a stored 0.
    if (c.start) sim.state.stats.insertOrAssign("seasonStart", *c.start);
    sim.state.day = c.day;
    const MissionSystem& m = sim.missions();
    EXPECT_EQ(m.week(), c.week);
    EXPECT_EQ(m.dayIndex(), c.dayIndex);
    EXPECT_EQ(m.daysLeft(), c.daysLeft);
    EXPECT_EQ(m.dailyDaysLeft(), c.dailyDaysLeft);
  }
}

TEST(MissionSystem, TheChoiceDependsOnTheSeedAndTheIndexAlone) {
  // The extreme values make the seed arithmetic exceed the signed range, where signed overflow
  // would be undefined behaviour in C++.
  const std::int64_t seeds[] = {42,
                                0,
                                -1,
                                std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::int64_t>::max() - 30};
  const std::set<std::string> weeklyIds = {"battles", "treaties", "growth",  "build", "research",
                                           "land",    "ops",      "council", "happy"};
  for (const std::int64_t seed : seeds) {
    SCOPED_TRACE(seed);
    Sim sim(fixtureState("world2026", seed), nullptr);
    GameState& s = sim.state;
    s.settings.minutesPerDay = 1440;  // weeks of 7 days, mission days of 1
    // Remembered before any question is asked. A draw from the world's generator would shift each
    // later random result of the simulation.
    const std::uint64_t rng = s.rng.state;
    std::vector<std::vector<std::string>> weeks, days;
    for (std::int64_t day = 0; day < 21; ++day) {
      s.day = day;
      const std::vector<MissionDef> week = sim.missions().current();
      const std::vector<MissionDef> today = sim.missions().currentDaily();
      ASSERT_EQ(week.size(), 3u);
      ASSERT_EQ(today.size(), 2u);
      // Asked again, the same rows; rows of their own tables, none twice.
      EXPECT_EQ(sim.missions().current(), week);
      EXPECT_EQ(sim.missions().currentDaily(), today);
      const std::vector<std::string> ids = idsOf(week);
      EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
      // Two missions are drawn a day, so comparing this one pair is enough to rule out repeats.
      EXPECT_NE(today[0].id, today[1].id);
      for (const MissionDef& m : week) EXPECT_TRUE(weeklyIds.contains(m.id)) << m.id;
      for (const MissionDef& m : today)
        EXPECT_NE(std::find(MissionSystem::dailyTable().begin(), MissionSystem::dailyTable().end(), m),
                  MissionSystem::dailyTable().end());
      // Day 0 starts a week, so the list is filled before the other branch first looks at its last
      // entry.
      if (day % 7 == 0) {
        weeks.push_back(ids);
      } else {
        EXPECT_EQ(ids, weeks.back()) << "a week keeps its missions";
      }
      days.push_back(idsOf(today));
    }
    // Three weeks and 21 days are drawn afresh: not all alike.
    EXPECT_FALSE(weeks[0] == weeks[1] && weeks[1] == weeks[2]);
    // Neighbouring draws may happen to be equal, so only a run of 21 identical days counts as a
    // failure.
    EXPECT_NE(std::count(days.begin(), days.end(), days[0]), 21);
    // The world's generator is never drawn from.
    EXPECT_EQ(s.rng.state, rng);
  }
}

TEST(MissionSystem, TheSeedsWrapAsUnsignedNumbers) {
  // The seeds are world seed x 31 + week and world seed x 57 + day x 7919, wrapping.
  const std::int64_t seed = std::numeric_limits<std::int64_t>::max() - 2;
  Sim sim(fixtureState("world2026", seed), nullptr);
  sim.state.settings.minutesPerDay = 1440;
  // Day 23 lies in week 3, counted from 0, and at one game day per real day it is also mission day
  // 23. These are the two indexes used in the seeds below.
  sim.state.day = 3 * 7 + 2;
  // An independent copy of the shuffle: from the last row down to the second, each is swapped with
  // a drawn row at or before it. The direction and the number of draws are part of the result, so
  // another correct shuffle would still choose other missions.
  const auto shuffled = [](std::vector<MissionDef> rows, std::uint64_t by) {
    GameRng rng(by);
    for (std::size_t n = rows.size(); n >= 2; --n)
      std::swap(rows[static_cast<std::size_t>(rng.nextInt(static_cast<std::int64_t>(n)))], rows[n - 1]);
    return rows;
  };
  const std::uint64_t u = static_cast<std::uint64_t>(seed);
  std::vector<MissionDef> week = shuffled(MissionSystem::weeklyTable(), u * 31 + 3);
  // The mission rows are the first ones of the shuffled table, three for the week and two for the
  // day.
  week.resize(3);
  std::vector<MissionDef> day = shuffled(MissionSystem::dailyTable(), u * 57 + 23 * 7919);
  day.resize(2);
  EXPECT_EQ(sim.missions().current(), week);
  EXPECT_EQ(sim.missions().currentDaily(), day);
}

TEST(MissionSystem, CountersAndProgress) {
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  constexpr int kMe = country::arvand;
  s.settings.online = true;
  s.settings.minutesPerDay = 10;
  s.countries[kMe].gdp = 2'100;
  s.countries[kMe].tech = {};
  s.countries[kMe].tech.insertOrAssign(TechBranch::space, 3);
  s.countries[kMe].tech.insertOrAssign(TechBranch::economy, 2);
  // One foreign province is gained and one of the country's own is lost, so the land count must
  // follow who holds a province and not who owns it.
  s.provinces[province::balEast].occupier = kMe;
  s.provinces[province::arvSteppe].occupier = country::baltora;
  // The occupiers were set directly on the state, so the index has to be rebuilt before it is
  // asked what the country controls.
  sim.index.rebuild();
  const double provinces = static_cast<double>(sim.index.controlled(kMe).size());
  const double levels = sim.season().facilityLevels(kMe);

  // Without a season record the record's counters are 0.
  for (const char* id : {"battles", "treaties", "ops", "council", "happy", "dragons"})
    EXPECT_EQ(sim.missions().measure(kMe, id), 0) << id;
  SeasonRecord record;
  record.country = kMe;
  record.battlesWon = 4;
  record.treatiesSigned = 2;
  record.operationsWon = 1;
  record.resolutionsPassed = 3;
  record.goodDays = 500;
  s.seasonRecords.insertOrAssign(kMe, record);

  // An id that is not in the table, such as "dragons", gets a bare row with a target of 1, which
  // lets progress be asked for unknown missions too.
  const auto row = [](const char* id) {
    for (const MissionDef& m : MissionSystem::weeklyTable())
      if (m.id == id) return m;
    return MissionDef{id, "", "", 1, 0, ""};
  };
  struct Case {
    const char* id;
    double measured, baseline, progress;
  };
  // Most rows are the measure minus the baseline, held at 0 when that is negative. Growth is a
  // percentage, (2100 - 2000) / 2000 = 5%, and gives 0 when the baseline is zero or below, where a
  // percentage has no meaning. Research adds up the branch levels, 3 + 2. An unknown id measures
  // 0, so against -4 it shows 4.
  const Case cases[] = {
      {"battles", 4, 1, 3},
      {"treaties", 2, 0, 2},
      {"growth", 2'100, 2'000, 5},
      {"growth", 2'100, 0, 0},
      {"growth", 2'100, -10, 0},
      {"build", levels, levels - 5, 5},
      {"research", 5, 3, 2},
      {"land", provinces, provinces + 1, 0},  // a province lost since the baseline
      {"ops", 1, 0, 1},
      {"council", 3, 3, 0},
      {"happy", 500, 68, 3},  // 432 good days are 3 real days of 144
      {"dragons", 0, -4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.baseline));
    EXPECT_EQ(sim.missions().measure(kMe, c.id), c.measured);
    EXPECT_NEAR(sim.missions().progress(kMe, row(c.id), c.baseline), c.progress, 1e-9);
  }
  // Without real time good days are real days.
  s.settings.minutesPerDay = 0;
  // The same formula with a divisor of 1: 500 - 497 = 3.
  EXPECT_EQ(sim.missions().progress(kMe, row("happy"), 497), 3);
  // A country outside the world counts nothing.
  EXPECT_EQ(sim.missions().measure(-1, "growth"), 0);
  EXPECT_EQ(sim.missions().measure(country::count, "land"), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Start protection of an online round: the days a country has left, the
// country with the most left, and the Arabic text of what is left.
#include <gtest/gtest.h>

#include "engine/season_system.h"
#include "engine/sim.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;

struct ProtectionWorld {
  Sim sim{fixtureState(), nullptr};
  ProtectionWorld() {
    sim.state.day = 100;
    sim.state.settings.online = true;
    sim.state.settings.protectDays = 30;
  }
  // Stores the record and returns a reference to the stored copy, so a test's later edits reach
  // the simulation.
  SeasonRecord& enrol(int country, int joinDay) {
    SeasonRecord record;
    record.country = country;
    record.joinDay = joinDay;
    sim.state.seasonRecords.insertOrAssign(country, record);
    return *sim.state.seasonRecords.get(country);
  }
  SeasonSystem& season() { return sim.season(); }
};

TEST(StartProtection, DaysLeft) {
  struct Case {
    const char* name;
    void (*setUp)(ProtectionWorld&, SeasonRecord&);
    std::int64_t left;
  };
  // The country joined on day 80 with 30 days, so on day 100 it has 80 + 30 − 100 = 10 left; 30
  // extra days make it 40. Protection of everyone until day 150 leaves 50, which outweighs the
  // country's own 10. Switching protection off, waiving it or dropping it gives 0.
  const Case cases[] = {
      {"own days from the join day", [](ProtectionWorld&, SeasonRecord&) {}, 10},
      {"a late joiner's extra days", [](ProtectionWorld&, SeasonRecord& r) { r.extraProtectDays = 30; }, 40},
      {"ended", [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.day = 130; }, 0},
      {"never below 0", [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.day = 500; }, 0},
      {"extra days need the round's protection",
       [](ProtectionWorld& w, SeasonRecord& r) {
         // Without the round's own days the 30 extra ones are ignored; counted, they would leave
         // 10.
         w.sim.state.settings.protectDays = 0;
         r.extraProtectDays = 30;
       },
       0},
      {"everyone protected until a day", [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.settings.protectAllUntil = 150; },
       50},
      {"protection off", [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.settings.protectionOff = true; }, 0},
      {"waived", [](ProtectionWorld&, SeasonRecord& r) { r.waived = true; }, 0},
      {"dropped for good", [](ProtectionWorld&, SeasonRecord& r) { r.droppedForGood = true; }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProtectionWorld w;
    SeasonRecord& record = w.enrol(c::arvand, 80);
    k.setUp(w, record);
    EXPECT_EQ(w.season().protectionLeft(c::arvand), k.left);
  }
  ProtectionWorld w;
  EXPECT_EQ(w.season().protectionLeft(c::arvand), 0) << "no season record";
  EXPECT_EQ(w.season().protectionText(c::arvand), "0 يوماً في اللعبة");
}

TEST(StartProtection, TheCountryWithTheMostLeftAndTiesToTheEarlierJoiner) {
  ProtectionWorld w;
  EXPECT_EQ(w.season().lastProtected(), std::nullopt);
  w.enrol(c::baltora, 90);
  w.enrol(c::arvand, 95);
  w.enrol(c::kestria, 95);
  // Arvand and kestria both have 95 + 30 − 100 = 25 days left against baltora's 20; the tie goes
  // to arvand, enrolled first.
  EXPECT_EQ(w.season().lastProtected(), c::arvand);
  w.sim.state.seasonRecords.get(c::arvand)->waived = true;
  EXPECT_EQ(w.season().lastProtected(), c::kestria);
  // All three protections have run out by day 125.
  w.sim.state.day = 200;
  EXPECT_EQ(w.season().lastProtected(), std::nullopt);
}

TEST(StartProtection, TextInRealHoursAndMinutesOrGameDays) {
  struct Case {
    double minutesPerDay, pace;
    std::int64_t daysLeft;
    const char* text;
  };
  // Real time left is days times minutes per day over pace: 10 × 10 / 2 = 50 minutes. Whole hours
  // drop the minutes part, and with no minutes per day or no days left the text falls back to game
  // days.
  const Case cases[] = {
      {0, 1, 10, "10 يوماً في اللعبة"},
      {10, 1, 3, "30 دقيقة"},
      {10, 1, 6, "1 ساعة"},
      {10, 1, 10, "1 ساعة و40 دقيقة"},
      {10, 2, 10, "50 دقيقة"},
      {7, 3, 1, "3 دقيقة"},  // 2.33 minutes, rounded up
      {10, 1, 0, "0 يوماً في اللعبة"},
  };
  for (const Case& k : cases) {
    ProtectionWorld w;
    w.sim.state.settings.minutesPerDay = k.minutesPerDay;
    w.sim.state.settings.pace = k.pace;
    // The join day that leaves daysLeft: 10 gives day 80, and 80 + 30 − 100 = 10.
    w.enrol(c::arvand, static_cast<int>(k.daysLeft) + 70);
    EXPECT_EQ(w.season().protectionText(c::arvand), k.text) << k.minutesPerDay << " " << k.daysLeft;
  }
}

}  // namespace
}  // namespace dravik

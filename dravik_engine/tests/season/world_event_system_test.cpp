// World events of online rounds: the schedule in real time, the draw that
// never repeats the last event, the events' effects and the treasure hunt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/season/world_event_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

struct OnlineWorld {
  Sim sim{fixtureState(), nullptr};
  OnlineWorld() {
    GameState& s = sim.state;
    s.day = 50;
    s.settings.online = true;
    // With 0 minutes a day, 24 real hours count as one game day and 48 as two, so an event 48
    // hours after day 50 falls on day 52.
    s.settings.minutesPerDay = 0;
    s.humans = {c::arvand};
    s.players = {c::arvand};
    s.market.shocks.clear();
    sim.index.rebuild();
  }
  WorldEventSystem& events() { return sim.worldEvents(); }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  /// Runs the daily step on each day from today through `last`.
  void runUntil(std::int64_t last) {
    for (; sim.state.day <= last; ++sim.state.day) events().daily();
    // The loop stops with the day at last + 1. Stepping back leaves the world on the last day that
    // ran: runUntil(60) from day 50 makes 11 calls and ends on day 60.
    sim.state.day = last;
  }
  // Lists the days on which daily() ran an event, told by a changed news count or last event
  // number. Unlike runUntil, it leaves the day at last + 1.
  std::vector<std::int64_t> eventDays(std::int64_t last) {
    std::vector<std::int64_t> days;
    for (; sim.state.day <= last; ++sim.state.day) {
      const double before = sim.state.stats.valueOr("worldEventLast", -1);
      const std::size_t news = sim.state.news.size();
      events().daily();
      if (sim.state.news.size() != news || sim.state.stats.valueOr("worldEventLast", -1) != before)
        days.push_back(sim.state.day);
    }
    return days;
  }
};

/// A seed whose first draw of nextInt(7) is `event`.
GameRng rngDrawing(int event) {
  // Tries seeds upwards from 1, so the same event gives the same seed in each run. An event
  // outside 0 to 6 would never be drawn and the search would not end.
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng probe(seed);
    // A fresh generator is returned because the probe has already spent the draw being looked for.
    if (probe.nextInt(7) == event) return GameRng(seed);
  }
}

TEST(WorldEvents, RealDaysOfHours) {
  struct Case {
    double minutes, hours;
    int days;
  };
  // Days are the real minutes over the minutes per day, rounded up: 24 hours at 1000 minutes are
  // 1440 / 1000 = 1.44, so 2 days. With 0 minutes a game day counts as 24 hours, and 1 hour still
  // gives a full day.
  const Case cases[] = {{60, 24, 24}, {60, 48, 48},  {0, 24, 1},   {0, 48, 2},
                        {0, 1, 1},    {1440, 24, 1}, {1000, 24, 2}};
  for (const Case& k : cases) {
    OnlineWorld w;
    w.sim.state.settings.minutesPerDay = k.minutes;
    EXPECT_EQ(w.events()._days(k.hours), k.days) << k.minutes << " " << k.hours;
  }
}

TEST(WorldEvents, Schedule) {
  struct Case {
    double minutes;
    std::vector<std::int64_t> days;  // the days an event fires, from day 50
  };
  // The step on day 50 runs no event but sets the first date, 24 real hours on; later events are
  // 48 hours apart. At 60 minutes a day that is 50 + 24 = 74, then 122 and 170; at 0 it is 51,
  // then every second day.
  const Case cases[] = {{60, {74, 122, 170}}, {0, {51, 53, 55, 57}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.minutes);
    OnlineWorld w;
    w.sim.state.settings.minutesPerDay = k.minutes;
    EXPECT_EQ(w.eventDays(k.days.back()), k.days);
  }
}

TEST(WorldEvents, NothingOfflineOrWithNobodyPresent) {
  OnlineWorld offline;
  offline.sim.state.settings.online = false;
  offline.runUntil(100);
  EXPECT_FALSE(offline.sim.state.stats.contains("worldEventNext"));

  // A running hunt past its deadline is frozen too while nobody is present.
  OnlineWorld away;
  // Only humans is emptied while arvand stays in players, so it is the humans list that decides
  // whether events and hunts move on.
  away.sim.state.humans.clear();
  away.sim.state.stats.insertOrAssign("treasureProv", p::kesMarsh);
  away.sim.state.stats.insertOrAssign("treasureUntil", 40);
  away.runUntil(60);
  EXPECT_TRUE(away.sim.state.stats.contains("treasureUntil"));
  EXPECT_FALSE(away.sim.state.stats.contains("worldEventNext"));
}

TEST(WorldEvents, TheLastEventIsNeverDrawnAgain) {
  struct Case {
    int last, drawn, runs;
  };
  // A draw equal to the last event moves on to the next number, wrapping after 6: last 5 and drawn
  // 5 runs 6, last 6 and drawn 6 runs 0. A differing draw runs as it is.
  const Case cases[] = {{5, 5, 6}, {6, 6, 0}, {2, 3, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.last);
    OnlineWorld w;
    w.sim.state.stats.insertOrAssign("worldEventNext", 50);
    w.sim.state.stats.insertOrAssign("worldEventLast", k.last);
    // The chosen generator works only while the event draw is the first draw daily() makes.
    w.sim.state.rng = rngDrawing(k.drawn);
    w.events().daily();
    EXPECT_EQ(w.sim.state.stat("worldEventLast"), k.runs);
    EXPECT_EQ(w.sim.state.stat("worldEventNext"), 52);
  }
}

TEST(WorldEvents, PriceEventsAndAnnouncements) {
  OnlineWorld w;
  w.events()._run(0);
  ASSERT_EQ(w.sim.state.market.shocks.size(), 3u);
  EXPECT_EQ(w.sim.state.market.shocks[0], (PriceShock{Good::oil, 70, 51}));
  EXPECT_EQ(w.sim.state.news.front().titleAr, "🌍 حدث عالمي: أزمة نفط");
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].country, c::arvand);
  EXPECT_TRUE(w.sim.notices[0].alert);
  EXPECT_EQ(w.sim.notices[0].topic, "world");
  EXPECT_TRUE(w.sim.notices[0].text.starts_with("🌍 حدث عالمي: أزمة نفط. أسعار النفط"));

  // Read after event 0 so that only the change made by event 3 is measured, here on a country
  // nobody plays.
  const double before = w.country(c::baltora).approval;
  w.events()._run(3);
  EXPECT_EQ(w.sim.state.market.shocks.back(), (PriceShock{Good::cement, -35, 51}));
  EXPECT_EQ(w.country(c::baltora).approval, before - 2);

  const double influence = w.country(c::sundar).influence;
  w.events()._run(5);
  EXPECT_EQ(w.country(c::sundar).influence, influence + 25);
}

TEST(WorldEvents, PandemicSparesCountriesWithHospitals) {
  OnlineWorld w;
  // Five levels of hospital in Baltora: approval −2 and stability −1; none elsewhere: −7 and −4.
  w.sim.state.provinces[p::balCapital].buildings.push_back(BuildingInstance{BuildingType::hospital, 5, 1});
  // The hospital was put into the province directly, so effects the economy worked out earlier
  // must be dropped or the pandemic could miss it.
  w.sim.economy().invalidateEffects();
  w.country(c::baltora).approval = w.country(c::sundar).approval = 50;
  w.country(c::baltora).stability = w.country(c::sundar).stability = 50;
  // Low enough to meet the floor: 3 − 7 would be −4, and approval stops at 0.
  w.country(c::kestria).approval = 3;
  w.events()._run(1);
  EXPECT_EQ(w.country(c::baltora).approval, 48);
  EXPECT_EQ(w.country(c::baltora).stability, 49);
  EXPECT_EQ(w.country(c::sundar).approval, 43);
  EXPECT_EQ(w.country(c::sundar).stability, 46);
  EXPECT_EQ(w.country(c::kestria).approval, 0);
  EXPECT_EQ(w.sim.state.market.shocks.back(), (PriceShock{Good::medicine, 80, 51}));
}

TEST(WorldEvents, DiscoverySetsARichDeposit) {
  OnlineWorld w;
  w.events()._run(2);
  const NewsItem& news = w.sim.state.news.front();
  ASSERT_TRUE(news.province);
  const ProvinceState& found = w.sim.state.provinces[static_cast<std::size_t>(*news.province)];
  const bool rich =
      std::any_of(found.deposits.begin(), found.deposits.end(), [](const auto& d) { return d.second == 4; });
  EXPECT_TRUE(rich);
  EXPECT_EQ(news.countries, (std::vector<std::int64_t>{found.owner}));
  EXPECT_TRUE(news.titleAr.starts_with("🌍 حدث عالمي: اكتشاف ضخم لـ"));
  ASSERT_EQ(w.sim.notices.size(), 1u);
  // Both sides are truth values: the line about our own land must be there when arvand owns the
  // province and missing when it does not.
  EXPECT_EQ(w.sim.notices[0].text.ends_with(": إنه على أرضنا! ابنِ منجماً قبل أن يطمع فيه أحد"),
            found.owner == c::arvand);
}

TEST(TreasureHunt, MarksAProvinceNextToThePlayers) {
  OnlineWorld w;
  w.events()._run(6);
  const int t = w.events().treasureProvince();
  ASSERT_GE(t, 0);
  EXPECT_EQ(w.sim.state.stat("treasureUntil"), 51);
  const ProvinceState& marked = w.sim.state.provinces[static_cast<std::size_t>(t)];
  EXPECT_NE(marked.controller(), c::arvand);
  EXPECT_FALSE(w.sim.atlas().provinces[static_cast<std::size_t>(t)].capital);
  const auto& neighbours = w.sim.atlas().provinces[static_cast<std::size_t>(t)].neighbors;
  EXPECT_TRUE(std::any_of(neighbours.begin(), neighbours.end(), [&](int n) {
    return w.sim.state.provinces[static_cast<std::size_t>(n)].controller() == c::arvand;
  }));
}

TEST(TreasureHunt, FallsBackToADiscovery) {
  // Every neighbour of the player's land is a capital or scarred, or the player holds nothing.
  OnlineWorld w;
  w.sim.state.humans = {c::mirel};
  w.sim.state.players = {c::mirel};
  // With all its provinces handed to baltora, mirel borders nothing, so no province can be marked.
  for (ProvinceState& prov : w.sim.state.provinces)
    if (prov.owner == c::mirel) prov.owner = c::baltora;
  w.sim.index.rebuild();
  w.events()._run(6);
  EXPECT_EQ(w.events().treasureProvince(), -1);
  EXPECT_TRUE(w.sim.state.news.front().titleAr.starts_with("🌍 حدث عالمي: اكتشاف ضخم لـ"));
}

TEST(TreasureHunt, Capture) {
  struct Case {
    const char* name;
    std::int64_t day;
    int taker;
    bool record;
    bool won;
  };
  // The deadline day itself still counts: 60 wins and 61 does not. A computer country taking the
  // province wins nothing, and the prize money does not depend on having a season record.
  const Case cases[] = {
      {"on the deadline day", 60, c::arvand, true, true},
      {"the day after", 61, c::arvand, true, false},
      {"by a computer country", 55, c::baltora, true, false},
      {"a player without a round record", 55, c::arvand, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OnlineWorld w;
    w.sim.state.stats.insertOrAssign("treasureProv", p::kesMarsh);
    w.sim.state.stats.insertOrAssign("treasureUntil", 60);
    if (k.record) {
      SeasonRecord r;
      r.country = c::arvand;
      w.sim.state.seasonRecords.insertOrAssign(c::arvand, r);
    }
    w.sim.state.day = k.day;
    const double treasury = w.country(k.taker).treasury;
    w.events().onCapture(p::kesMarsh, k.taker);
    // Treasuries count in millions: 100000 here is the 100 billion of the notice.
    EXPECT_EQ(w.country(k.taker).treasury, treasury + (k.won ? 100000 : 0));
    // A capture that does not win leaves the hunt marked, even past its deadline; ending it is
    // left to the daily step.
    EXPECT_EQ(w.sim.state.stats.contains("treasureProv"), !k.won);
    if (k.record) {
      EXPECT_EQ(w.sim.state.seasonRecords.get(c::arvand)->treasures, k.won ? 1 : 0);
    }
    if (k.won) {
      ASSERT_EQ(w.sim.notices.size(), 1u);
      EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::success);
      EXPECT_TRUE(w.sim.notices[0].text.ends_with(": +100 مليار و150 نقطة"));
    }
  }
}

TEST(TreasureHunt, DeadlinePassesWithAnnouncement) {
  OnlineWorld w;
  w.sim.state.stats.insertOrAssign("treasureProv", p::kesMarsh);
  w.sim.state.stats.insertOrAssign("treasureUntil", 49);
  // Puts the next event far off, so that no event's news lands in front of the hunt's closing item
  // on the same day.
  w.sim.state.stats.insertOrAssign("worldEventNext", 90);
  w.events().daily();
  EXPECT_FALSE(w.sim.state.stats.contains("treasureProv"));
  EXPECT_FALSE(w.sim.state.stats.contains("treasureUntil"));
  const std::string name = w.sim.atlas().provinces[p::kesMarsh].nameAr;
  EXPECT_EQ(w.sim.state.news.front().titleAr, "🌍 انتهت مهلة كنز " + name + ": لم يأخذه أحد");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

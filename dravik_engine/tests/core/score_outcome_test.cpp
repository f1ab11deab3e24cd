// The end of a single-player game on the fixture world: the yearly victory
// checks in their order, the daily end check, and the ranking the sheets read.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Drives the score system directly on the small fixture world, calling its yearly, daily and
// monthly steps without ticking. The outcome tests start from a world in which no ending is due,
// change just what one case needs, run a single check and compare the outcome and the statistics.
// The ranking tests set the economies or relations, run the monthly scoring and read the order,
// ranks and parts that it leaves. The last test compares the rounding of relations with the
// general rounding function, bit for bit.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

// Arvand played; nothing wins yet: second place, a smaller economy than
// Baltora's, no bloc, no research, 22.6 % of the land.
struct EndWorld {
  // The tables are in country index order. Ranks are first given as index + 1, then Arvand and
  // Baltora trade places, so each rank is still held once. Start rank 5 is outside the top three
  // and start GDP rank 2 leaves the economic victory open; cases override these to move a
  // threshold. Day 365 is 1 January 2027.
  EndWorld() : sim(fixtureState(), nullptr) {
    GameState& s = sim.state;
    s.player = c::arvand;
    const double gdp[] = {100, 200, 50, 60, 10};
    const double people[] = {35.5, 30, 14.5, 15, 5};  // 100 in all
    for (CountryState& country : s.countries) {
      country.gdp = gdp[country.index];
      country.population = people[country.index];
      country.rank = country.index + 1;
    }
    player().rank = 2;
    at(c::baltora).rank = 1;
    s.stats.insertOrAssign("startRank", 5);
    s.stats.insertOrAssign("startGdpRank", 2);
    s.day = 365;
  }
  CountryState& at(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  CountryState& player() { return at(c::arvand); }
  // Only the occupier changes, not the owner: that is enough for the land share of the conquest,
  // which goes by control. The index is rebuilt because the province was written directly.
  void occupy(int province) {
    sim.state.provinces[static_cast<std::size_t>(province)].occupier = c::arvand;
    sim.index.rebuild();
  }
  // Arvand leads whatever the list holds, so callers must name it among the members for its people
  // to count.
  void leadBloc(std::vector<std::int64_t> members) {
    Bloc b;
    b.id = "b1";
    b.name = "حلف الشمال";
    b.members = std::move(members);
    b.leader = c::arvand;
    sim.state.blocs.push_back(std::move(b));
  }
  // Raises the first branches in enumeration order to level 5: research(9) sets the positions 0 to
  // 8. A number above the count of branches simply sets them all.
  void research(int branches) {
    int n = 0;
    for (const TechBranch branch : allValues<TechBranch>())
      if (n++ < branches) player().tech.insertOrAssign(branch, 5);
  }
  Sim sim;
};

// A std::string rather than a literal, so that the expected texts can be joined with +.
const std::string kArvand = "أرفاند";

struct Won {
  // Also the end of the statistic's key, which is "victory_" followed by this title.
  std::string title;  // without "النصر: "
  std::string body;
};

TEST(ScoreYearly, TheFirstConditionThatHoldsWins) {
  struct Case {
    const char* name;
    std::function<void(EndWorld&)> setup;
    // Empty when the year must pass without a victory.
    std::optional<Won> won;
  };
  const std::string topThree = "تصدّرت " + kArvand + " مؤشر القوة الوطنية ";
  const Case cases[] = {
      {"nothing holds", [](EndWorld&) {}, std::nullopt},
      {"eighth first place of a top-three start",
       [](EndWorld& w) {
         // A start in the top three needs eight first places in a row. The check counts the
         // current year first, so 7 becomes 8 and wins.
         w.sim.state.stats.insertOrAssign("startRank", 3);
         w.player().rank = 1;
         w.sim.state.outcome.topYears = 7;
       },
       Won{"القوة العظمى", topThree + "8 سنوات متتالية."}},
      {"seventh first place of a top-three start",
       [](EndWorld& w) {
         // 6 becomes 7, one year short of the eight.
         w.sim.state.stats.insertOrAssign("startRank", 3);
         w.player().rank = 1;
         w.sim.state.outcome.topYears = 6;
       },
       std::nullopt},
      {"third first place of a fourth-place start",
       [](EndWorld& w) {
         // Starting fourth or lower, three years are enough: 2 becomes 3.
         w.sim.state.stats.insertOrAssign("startRank", 4);
         w.player().rank = 1;
         w.sim.state.outcome.topYears = 2;
       },
       Won{"القوة العظمى", topThree + "3 سنوات متتالية."}},
      {"third first place with no start rank",
       [](EndWorld& w) {
         // A missing start rank is treated like a start outside the top three, so three years
         // suffice.
         w.sim.state.stats.erase("startRank");
         w.player().rank = 1;
         w.sim.state.outcome.topYears = 2;
       },
       Won{"القوة العظمى", topThree + "3 سنوات متتالية."}},
      {"a second place ends the streak", [](EndWorld& w) { w.sim.state.outcome.topYears = 9; }, std::nullopt},
      {"the largest economy after a second start", [](EndWorld& w) { w.player().gdp = 300; },
       Won{"الهيمنة الاقتصادية", "أصبح اقتصاد " + kArvand + " الأكبر في العالم."}},
      {"the largest economy from the start",
       [](EndWorld& w) {
         w.player().gdp = 300;
         // A country that began with the largest economy gains nothing by keeping it.
         w.sim.state.stats.insertOrAssign("startGdpRank", 1);
       },
       std::nullopt},
      {"the largest economy with no start GDP rank",
       [](EndWorld& w) {
         w.player().gdp = 300;
         // With no start GDP rank the condition does not hold either, just as if the country had
         // started first.
         w.sim.state.stats.erase("startGdpRank");
       },
       std::nullopt},
      {"an economy as large as an earlier country's",
       [](EndWorld& w) {
         // Kestria ties with Baltora at 200. The tie goes to the country with the lower index, so
         // Kestria does not count as the largest.
         w.sim.state.player = c::kestria;
         w.at(c::kestria).gdp = 200;
       },
       std::nullopt},
      {"the largest economy of the living",
       [](EndWorld& w) {
         // 150 is below Baltora's 200, but a dead country is left out of the comparison, and the
         // next largest has 60.
         w.player().gdp = 150;
         w.at(c::baltora).alive = false;
       },
       Won{"الهيمنة الاقتصادية", "أصبح اقتصاد " + kArvand + " الأكبر في العالم."}},
      {"a bloc of 40.5 % of the people and a permanent seat",
       [](EndWorld& w) {
         // 35.5 + 5 = 40.5 of 100 people, which the text rounds to 41. The share alone is not
         // enough: Arvand must also sit on the council, by a permanent seat here and an elected
         // one in the next case.
         w.leadBloc({c::arvand, c::mirel});
         w.sim.state.council.permanent = {c::baltora, c::arvand};
       },
       Won{"قيادة العالم", "يقود حلف الشمال بزعامتك 41% من سكان العالم."}},
      {"a bloc of 40.5 % of the people and an elected seat",
       [](EndWorld& w) {
         w.leadBloc({c::arvand, c::mirel});
         w.sim.state.council.elected.insertOrAssign(c::arvand, 700);
       },
       Won{"قيادة العالم", "يقود حلف الشمال بزعامتك 41% من سكان العالم."}},
      {"a bloc of 40.5 % of the people and no seat",
       [](EndWorld& w) {
         w.leadBloc({c::arvand, c::mirel});
       },
       std::nullopt},
      {"a bloc of 39.5 % of the people and a seat",
       [](EndWorld& w) {
         // The world total falls with it, to 99, so the bloc holds 39.5 / 99, about 39.9 %. That
         // would round to 40 and still does not win: the unrounded share is what counts.
         w.player().population = 34.5;
         w.leadBloc({c::arvand, c::mirel});
         w.sim.state.council.permanent = {c::arvand};
       },
       std::nullopt},
      {"ten branches at level 5", [](EndWorld& w) { w.research(10); },
       Won{"التفوق العلمي", "وصلت " + kArvand + " إلى قمة التقنية في 10 فروع."}},
      {"ten branches at level 5 and 31 % of the land",
       [](EndWorld& w) {
         // Science and conquest both hold here, and science is the one reported because it is
         // checked first.
         w.research(10);
         w.occupy(p::frontier);
         w.occupy(p::mirel);
       },
       Won{"التفوق العلمي", "وصلت " + kArvand + " إلى قمة التقنية في 10 فروع."}},
      {"nine branches at level 5 and 31 % of the land",
       [](EndWorld& w) {
         // One branch short, so the check passes on to the land. Arvand's 22.6 % grows to 28.9 %
         // with the frontier and to about 31 % with Mirel's province.
         w.research(9);
         w.occupy(p::frontier);
         w.occupy(p::mirel);
       },
       Won{"الفتح", "تسيطر " + kArvand + " على 31% من يابسة العالم."}},
      {"28.9 % of the land", [](EndWorld& w) { w.occupy(p::frontier); }, std::nullopt},
      {"a streak and the largest economy",
       [](EndWorld& w) {
         // Both the streak (2 becomes 3) and the economy (300 against 200) hold; the streak is
         // checked first.
         w.player().rank = 1;
         w.sim.state.outcome.topYears = 2;
         w.player().gdp = 300;
       },
       Won{"القوة العظمى", topThree + "3 سنوات متتالية."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new world for each case, so no streak, bloc or statistic carries over.
    EndWorld w;
    k.setup(w);
    w.sim.score().yearly();
    const GameState& s = w.sim.state;
    if (!k.won) {
      EXPECT_EQ(s.outcome.status, "playing");
      EXPECT_FALSE(s.outcome.title.has_value());
      // A year without a victory must leave no victory statistic under any title, not just under
      // the expected one.
      for (const auto& [key, value] : s.stats) EXPECT_FALSE(key.starts_with("victory_")) << key;
      continue;
    }
    EXPECT_EQ(s.outcome.status, "victory");
    EXPECT_EQ(s.outcome.title, "النصر: " + k.won->title);
    EXPECT_EQ(s.outcome.body, k.won->body);
    EXPECT_EQ(s.outcome.day, 365);
    EXPECT_EQ(s.stats.valueOr("victory_" + k.won->title, 0), 1);
    // Exactly one victory is recorded, even where a later condition holds as well.
    int victories = 0;
    for (const auto& [key, value] : s.stats) victories += key.starts_with("victory_");
    EXPECT_EQ(victories, 1);
  }
}

TEST(ScoreYearly, TheStreakCountsFirstPlacesAndAYearNotFirstResetsIt) {
  struct Case {
    std::int64_t rank;
    std::int64_t before;
    std::int64_t after;
  };
  for (const Case& k : {Case{1, 0, 1}, Case{1, 5, 6}, Case{2, 5, 0}, Case{7, 0, 0}}) {
    EndWorld w;
    // A start in first place needs eight years, so the longest streak here, 5 becoming 6, is
    // counted without ending the game.
    w.sim.state.stats.insertOrAssign("startRank", 1);
    w.player().rank = k.rank;
    w.sim.state.outcome.topYears = k.before;
    w.sim.score().yearly();
    EXPECT_EQ(w.sim.state.outcome.topYears, k.after) << k.rank << " " << k.before;
    EXPECT_EQ(w.sim.state.outcome.status, "playing");
  }
}

TEST(ScoreYearly, NothingIsCheckedOnlineOrAfterTheVictoryWasAcknowledged) {
  const std::function<void(GameState&)> cases[] = {
      [](GameState& s) { s.settings.online = true; },
      [](GameState& s) { s.stats.insertOrAssign("victoryAck", 1); },
      [](GameState& s) { s.outcome.status = "coup"; },
  };
  for (const auto& setup : cases) {
    EndWorld w;
    // Economy and streak would both win if the check ran, so an unchanged outcome shows that it
    // was skipped.
    w.player().gdp = 300;  // the economic hegemony holds
    w.player().rank = 1;
    w.sim.state.outcome.topYears = 4;
    // Applied last, so the case has the final word over the state prepared above.
    setup(w.sim.state);
    const Outcome before = w.sim.state.outcome;
    w.sim.score().yearly();
    // The whole outcome is compared, the streak included: it stays at 4 although Arvand is first.
    EXPECT_EQ(w.sim.state.outcome, before);
    EXPECT_FALSE(w.sim.state.stats.contains("victory_الهيمنة الاقتصادية"));
  }
}

// Days of the campaign's last day and the day after, from 1 January 2026.
std::int64_t dayOf(std::chrono::year_month_day date) {
  // Calendar arithmetic takes in the leap days: 1 January 2041 is 15 * 365 + 4 = 5479.
  return (std::chrono::sys_days(date) - std::chrono::sys_days(std::chrono::year(2026) / 1 / 1)).count();
}

TEST(ScoreOutcome, TheDailyEndCheck) {
  using namespace std::chrono;
  // Day 5478, the last one on which the campaign is still played.
  const std::int64_t lastDay = dayOf(year(2040) / 12 / 31);
  struct Case {
    const char* name;
    std::function<void(EndWorld&)> setup;
    const char* status;
    // Without a title, the outcome must have no day either.
    std::optional<std::string> title;
    std::optional<std::string> body;
  };
  const Case cases[] = {
      {"a country with land plays on", [](EndWorld&) {}, "playing", std::nullopt, std::nullopt},
      {"no province owned",
       [](EndWorld& w) {
         // Ownership is moved without the index, which must be rebuilt before the check so that
         // both agree.
         for (ProvinceState& pr : w.sim.state.provinces)
           if (pr.owner == c::arvand) pr.owner = c::baltora;
         w.sim.index.rebuild();
       },
       "defeat", "الهزيمة", "سقطت " + kArvand + " ولم تعد تسيطر على أي أرض."},
      {"every province occupied but still owned",
       [](EndWorld& w) {
         // Defeat goes by ownership: a country whose provinces are all occupied plays on. The
         // conquest victory, in contrast, goes by control.
         for (ProvinceState& pr : w.sim.state.provinces)
           if (pr.owner == c::arvand) pr.occupier = c::baltora;
         w.sim.index.rebuild();
       },
       "playing", std::nullopt, std::nullopt},
      {"dead with land", [](EndWorld& w) { w.player().alive = false; }, "defeat", "الهزيمة",
       "سقطت " + kArvand + " ولم تعد تسيطر على أي أرض."},
      {"the daily challenge on day 1094",
       [](EndWorld& w) {
         w.sim.state.stats.insertOrAssign("daily", 20261216);
         // The last day of the challenge; it ends from day 1095 on.
         w.sim.state.day = 1094;
       },
       "playing", std::nullopt, std::nullopt},
      {"the daily challenge on day 1095, a half rounded up",
       [](EndWorld& w) {
         // The presence of the statistic marks a daily challenge, not its value: 0 works as well
         // as any other number.
         w.sim.state.stats.insertOrAssign("daily", 0);
         w.sim.state.day = 1095;
         w.player().score = 402.5;
         w.player().rank = 17;
       },
       "ended", "انتهى تحدي اليوم", "حققت " + kArvand + " مؤشر قوة 403 والمركز 17 عالمياً بعد ثلاث سنوات."},
      {"the daily challenge in first place",
       [](EndWorld& w) {
         w.sim.state.stats.insertOrAssign("daily", 1);
         // Past day 1095 the end is still due, so a game that is already beyond that day ends at
         // its next check.
         w.sim.state.day = 1200;
         w.player().score = 402.49;
         // First place brings no victory in the daily challenge: the status is "ended" for every
         // rank. The score of 402.49 rounds down to 402.
         w.player().rank = 1;
       },
       "ended", "انتهى تحدي اليوم", "حققت " + kArvand + " مؤشر قوة 402 والمركز 1 عالمياً بعد ثلاث سنوات."},
      {"no daily challenge on day 1095", [](EndWorld& w) { w.sim.state.day = 1095; }, "playing", std::nullopt,
       std::nullopt},
      {"31 December 2040", [=](EndWorld& w) { w.sim.state.day = lastDay; }, "playing", std::nullopt,
       std::nullopt},
      {"1 January 2041 in first place",
       [=](EndWorld& w) {
         w.sim.state.day = lastDay + 1;
         w.player().rank = 1;
         // The half rounds up, so the text says 812.
         w.player().score = 811.5;
       },
       "victory", "النصر في نهاية الحملة", "أنهت " + kArvand + " الحملة في المركز 1 عالمياً بمؤشر قوة 812."},
      {"1 January 2041 in second place",
       [=](EndWorld& w) {
         w.sim.state.day = lastDay + 1;
         // The rank stays at the 2 given by EndWorld, which makes this an end and not a victory.
         w.player().score = 640.2;
       },
       "ended", "نهاية الحملة", "أنهت " + kArvand + " الحملة في المركز 2 عالمياً بمؤشر قوة 640."},
      {"defeat comes before the end of the campaign",
       [=](EndWorld& w) {
         // Three endings are due at once: defeat, the daily challenge and the end of the campaign.
         // Defeat is checked first.
         w.sim.state.day = lastDay + 1;
         w.sim.state.stats.insertOrAssign("daily", 1);
         w.player().alive = false;
       },
       "defeat", "الهزيمة", "سقطت " + kArvand + " ولم تعد تسيطر على أي أرض."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EndWorld w;
    k.setup(w);
    // Read after the setup, which may move the day, and before the check, whose outcome must carry
    // this day.
    const std::int64_t today = w.sim.state.day;
    w.sim.score().checkOutcome();
    const Outcome& o = w.sim.state.outcome;
    EXPECT_EQ(o.status, k.status);
    EXPECT_EQ(o.title, k.title);
    EXPECT_EQ(o.body, k.body);
    EXPECT_EQ(o.day, k.title ? std::optional<std::int64_t>(today) : std::nullopt);
  }
}

TEST(ScoreOutcome, NothingChangesOnlineOrOnceTheGameIsOver) {
  const std::function<void(GameState&)> cases[] = {
      [](GameState& s) { s.settings.online = true; },
      [](GameState& s) {
        s.outcome.status = "victory";
        s.outcome.title = "النصر: الفتح";
        s.outcome.day = 30;
      },
      [](GameState& s) { s.outcome.status = "electionLost"; },
  };
  for (const auto& setup : cases) {
    EndWorld w;
    // Dead, in a daily challenge and past its last day: two endings are due, so only the online
    // setting or the finished status can hold the check back.
    w.player().alive = false;
    w.sim.state.stats.insertOrAssign("daily", 1);
    w.sim.state.day = 2000;
    setup(w.sim.state);
    // Taken after the setup, so an earlier ending must keep its own title and day, such as day 30
    // for the conquest, and not be replaced by the defeat.
    const Outcome before = w.sim.state.outcome;
    w.sim.score().checkOutcome();
    EXPECT_EQ(w.sim.state.outcome, before);
  }
}

TEST(ScoreRanking, TheLivingByRankTheDeadAbsentWithTheirLastRank) {
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  const double gdp[] = {500, 2000, 40, 70, 5};  // Baltora ahead of nuclear Arvand
  for (CountryState& country : s.countries) country.gdp = gdp[country.index];
  // The monthly step computes scores and ranks; ranking() then lists the country indices from
  // first to last.
  sim.score().monthly();
  EXPECT_EQ(sim.score().ranking(),
            (std::vector<int>{c::baltora, c::arvand, c::sundar, c::kestria, c::mirel}));

  // Sundar stands third before it falls, ahead of Kestria with a GDP of 70 against 40.
  const std::int64_t sundarRank = s.countries[c::sundar].rank;
  s.countries[c::sundar].alive = false;
  sim.score().monthly();
  EXPECT_EQ(sim.score().ranking(), (std::vector<int>{c::baltora, c::arvand, c::kestria, c::mirel}));
  // The dead country keeps rank 3 while Kestria moves up to rank 3 as well. Ranks are unique among
  // the living only, so code that looks a country up by rank must skip the dead.
  EXPECT_EQ(s.countries[c::sundar].rank, sundarRank);
  EXPECT_EQ(s.countries[c::sundar].score, 0);
  // The living close the gap: Mirel goes from fifth to fourth.
  EXPECT_EQ(s.countries[c::mirel].rank, 4);
}

TEST(ScoreRanking, EqualScoresKeepTheirPreviousOrder) {
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  for (CountryState& country : s.countries) country.gdp = 100;
  s.countries[c::arvand].gdp = 400;  // Arvand's nuclear power alone sets it apart
  sim.score().monthly();
  // The first run: equal scores in index order.
  EXPECT_EQ(sim.score().ranking(),
            (std::vector<int>{c::arvand, c::baltora, c::kestria, c::sundar, c::mirel}));

  // Lifts Mirel above the other three but not above Arvand, whose GDP is 400.
  s.countries[c::mirel].gdp = 200;
  sim.score().monthly();
  EXPECT_EQ(sim.score().ranking(),
            (std::vector<int>{c::arvand, c::mirel, c::baltora, c::kestria, c::sundar}));
  // Ties are settled by the previous place, not by index: by index Mirel would drop back to last.
  s.countries[c::mirel].gdp = 100;
  sim.score().monthly();
  // Mirel is level with the others again and keeps the place it held.
  EXPECT_EQ(sim.score().ranking(),
            (std::vector<int>{c::arvand, c::mirel, c::baltora, c::kestria, c::sundar}));
}

// The diplomacy part reads how the other living countries regard the country,
// each regard to one decimal as a save keeps it; the country's own regard of
// them counts for them.
TEST(ScoreRanking, DiplomacyIsTheRegardOfTheOtherLivingCountriesToOneDecimal) {
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  const std::size_t n = s.countries.size();
  for (CountryState& country : s.countries) country.reputation = 0;  // no pacts, blocs or seats either
  // Relations are one flat table with a row for each country that regards and a column for the one
  // regarded. The two directions are separate entries, so setting one leaves the other as it was.
  const auto regard = [&](int from, int to, float value) {
    s.relations[static_cast<std::size_t>(from) * n + static_cast<std::size_t>(to)] = value;
  };
  regard(c::baltora, c::arvand, 40.04f);  // reads 40
  regard(c::kestria, c::arvand, -9.96f);  // reads -10
  regard(c::sundar, c::arvand, 100);      // fallen: left out
  // Counts for Baltora and not for Arvand, so a mix-up of rows and columns would change both
  // results.
  regard(c::arvand, c::baltora, 100);
  s.countries[c::sundar].alive = false;
  sim.score().monthly();

  // (mean + 100) / 2 among the four living, scaled to the largest, Baltora's.
  const double arvand = (30.0 / 3 + 100) / 2, baltora = (100.0 / 3 + 100) / 2, others = 50;
  const auto& parts = sim.score().breakdowns;
  EXPECT_EQ(parts.at(c::baltora).diplomacy, 1000);
  EXPECT_DOUBLE_EQ(parts.at(c::arvand).diplomacy, 1000 * arvand / baltora);
  EXPECT_DOUBLE_EQ(parts.at(c::kestria).diplomacy, 1000 * others / baltora);
  EXPECT_DOUBLE_EQ(parts.at(c::mirel).diplomacy, 1000 * others / baltora);
}

// The opinions' rounding of a relation is roundTo(x, 1) to the bit (the sign of a zero
// too), at halves, at the edges of its quick way and past them, and over a sweep of floats.
TEST(Opinions, ARelationRoundsToTheTenthAsTheSaveKeepsIt) {
  const float inf = std::numeric_limits<float>::infinity();
  const float table[] = {0.0f,    -0.0f,    0.05f,
                         -0.05f,  0.15f,    0.25f,
                         -0.25f,  0.95f,    40.04f,
                         -9.96f,  99.95f,   -99.95f,
                         100,     1e-30f,   -1e-30f,
                         1e-45f,  3e-8f,    -3e-8f,
                         4.5e-8f, 1.07e8f,  -1.07e8f,
                         1.08e8f, -1.08e8f, 3e38f,
                         inf,     -inf,     std::numeric_limits<float>::quiet_NaN()};
  // Bits are compared because == would take -0.0 for 0.0 and would never find a NaN equal to
  // itself.
  const auto same = [](float x) {
    const double got = ScoreSystem::relationTenths(x), want = roundTo(x, 1);
    return std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want);
  };
  for (const float x : table)
    EXPECT_TRUE(same(x)) << x << ": " << ScoreSystem::relationTenths(x) << " against " << roundTo(x, 1);
  // Every 4099th bit pattern, both signs: halves, tiny values and the big ones alike.
  int wrong = 0;
  // 0x7f800000 is the bit pattern of positive infinity, so the loop covers finite values only,
  // about half a million of each sign; infinities and NaN are in the table above. The step cannot
  // wrap the counter, as the limit lies far below the top of 32 bits.
  for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 4099) {
    wrong += !same(std::bit_cast<float>(bits));
    // Setting the top bit gives the same magnitude with a minus sign.
    wrong += !same(std::bit_cast<float>(bits | 0x80000000u));
  }
  // Mismatches are counted and reported once, so a broken rounding does not print a line for each
  // value.
  EXPECT_EQ(wrong, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

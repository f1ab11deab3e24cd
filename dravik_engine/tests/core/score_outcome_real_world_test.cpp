// The end of single-player games on the real atlas, each reached through
// Sim::tick from a made state; a world that has ended stands still.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "rules/era.h"
#include "support/scenario_test_util.h"

namespace dravik {
// Builds worlds on the real atlas, forces them to the brink of an ending and checks the outcome
// that the next tick records. The tests write owners, statistics or the day straight into the
// state, rebuild the province index where owners changed, and then let a tick cross the deciding
// day. Numbers in the expected texts are read from the state after that tick, since the real data
// decides them. Once an ending has been checked, the world is ticked on to show that it is frozen.
inline namespace DRAVIK_UNITY_ID {

std::unique_ptr<Sim> modernWorld(std::string_view player) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  return builder.build(Difficulty::normal, player, "world2026", 2026);
}

// The lookup result is dereferenced unchecked, so the id must exist in the atlas of this world.
int countryOf(const Sim& sim, std::string_view id) {
  return *sim.atlas().indexOf(id);
}

// Day 0 is 1 January 2026, so 31 December 2026 is day 364 and 1 January 2027 is day 365.
std::int64_t dayOfDate(std::chrono::year_month_day date) {
  return (std::chrono::sys_days(date) - std::chrono::sys_days(std::chrono::year(2026) / 1 / 1)).count();
}

// Every province the player owns goes to the owner of a neighbouring province.
void handOverEveryProvince(Sim& sim) {
  GameState& s = sim.state;
  // A copy, so the list stays whole while the owners change and the index is rebuilt below.
  const std::vector<int> owned = sim.index.owned(s.player);
  int heir = -1;
  // The first neighbour with a foreign owner settles the heir; unowned neighbours (-1) are passed
  // over, and later finds are ignored because heir is no longer negative.
  for (const int p : owned)
    for (const int n : sim.atlas().provinces[static_cast<std::size_t>(p)].neighbors)
      if (const int owner = s.provinces[static_cast<std::size_t>(n)].owner;
          heir < 0 && owner >= 0 && owner != s.player)
        heir = owner;
  // A fatal assertion only leaves this helper, so callers must test HasFatalFailure() before they
  // tick.
  ASSERT_GE(heir, 0);
  for (const int p : owned) {
    s.provinces[static_cast<std::size_t>(p)].owner = heir;
    s.provinces[static_cast<std::size_t>(p)].occupier = -1;
  }
  sim.index.invalidateBorders();
  sim.index.rebuild();
}

// A fraction from 0 to 1, weighted by area and counted by controller rather than owner. It reads
// the provinces directly, so it is right even before the index is rebuilt.
double landShare(const Sim& sim) {
  double all = 0, held = 0;
  for (const ProvinceDef& p : sim.atlas().provinces) {
    all += p.area;
    if (sim.state.provinces[static_cast<std::size_t>(p.index)].controller() == sim.state.player)
      held += p.area;
  }
  return held / all;
}

// Thirty more days leave the day counter and every byte of the world as they were.
void expectStandsStill(Sim& sim) {
  const std::int64_t day = sim.state.day;
  const std::string text = sim.state.toText();
  for (int i = 0; i < 30; ++i) sim.tick();
  EXPECT_EQ(sim.state.day, day);
  EXPECT_EQ(sim.state.toText(), text);
}

// Halves round away from zero, so 30.5 becomes "31".
std::string whole(double x) {
  return std::to_string(std::llround(x));
}

TEST(ScoreOutcomeRealWorld, Egypt2026WithoutLandIsDefeated) {
  auto sim = modernWorld("EGY");
  handOverEveryProvince(*sim);
  if (HasFatalFailure()) return;
  sim->tick();
  const Outcome& o = sim->state.outcome;
  EXPECT_EQ(o.status, "defeat");
  EXPECT_EQ(o.title, "الهزيمة");
  EXPECT_EQ(o.body, "سقطت مصر ولم تعد تسيطر على أي أرض.");
  // The world starts on day 0 and the tick advances the day before the end check, hence day 1.
  EXPECT_EQ(o.day, 1);
  expectStandsStill(*sim);
}

TEST(ScoreOutcomeRealWorld, France1200WithoutLandIsDefeated) {
  // Declared before the builder and the world, so the medieval era is in force while they are
  // built and ticked, and ends after they are destroyed.
  ScopedEra era(Era::medieval);
  ScenarioBuilder builder(realMedievalAtlas(), nullptr);
  auto sim = builder.build(Difficulty::normal, "FRA", "medieval1200", 1200);
  ASSERT_EQ(sim->state.player, countryOf(*sim, "FRA"));
  handOverEveryProvince(*sim);
  if (HasFatalFailure()) return;
  sim->tick();
  const Outcome& o = sim->state.outcome;
  EXPECT_EQ(o.status, "defeat");
  EXPECT_EQ(o.title, "الهزيمة");
  EXPECT_EQ(o.body, "سقطت " + sim->state.nameOf(sim->state.player) + " ولم تعد تسيطر على أي أرض.");
  expectStandsStill(*sim);
}

// Egypt is handed the largest provinces of the countries outside the twenty
// largest economies until it holds 30 % of the land, then the year turns.
TEST(ScoreOutcomeRealWorld, ThirtyPercentOfTheLandOnTheFirstOfJanuaryIsAConquest) {
  auto sim = modernWorld("EGY");
  GameState& s = sim->state;
  std::vector<int> byGdp;
  for (const CountryState& c : s.countries) byGdp.push_back(c.index);
  // Stable, so countries with equal GDP stay in index order and the choice of twenty is
  // repeatable.
  std::stable_sort(byGdp.begin(), byGdp.end(), [&](int a, int b) {
    return s.countries[static_cast<std::size_t>(a)].gdp > s.countries[static_cast<std::size_t>(b)].gdp;
  });
  // Needs at least twenty countries: with fewer, resize would pad the list with index 0.
  byGdp.resize(20);
  std::vector<int> offered;
  for (const ProvinceState& p : s.provinces)
    if (p.owner != s.player && std::find(byGdp.begin(), byGdp.end(), p.owner) == byGdp.end())
      offered.push_back(p.index);
  std::stable_sort(offered.begin(), offered.end(), [&](int a, int b) {
    return sim->atlas().provinces[static_cast<std::size_t>(a)].area >
           sim->atlas().provinces[static_cast<std::size_t>(b)].area;
  });
  for (const int p : offered) {
    // Stops half a point above the 30 % needed. If the offered provinces run out first, the
    // assertion after the rebuild catches it.
    if (landShare(*sim) >= 0.305) break;
    s.provinces[static_cast<std::size_t>(p)].owner = s.player;
    s.provinces[static_cast<std::size_t>(p)].occupier = -1;
  }
  sim->index.invalidateBorders();
  sim->index.rebuild();
  ASSERT_GE(landShare(*sim), 0.3);
  // One tick from day 364 lands on 1 January, when the yearly check runs.
  s.day = dayOfDate(std::chrono::year(2026) / 12 / 31);

  sim->tick();
  const Outcome& o = s.outcome;
  ASSERT_EQ(o.status, "victory") << o.title.value_or("");
  EXPECT_EQ(o.title, "النصر: الفتح");
  // The share is measured again after the tick, as the text reports the land held on that day.
  EXPECT_EQ(o.body, "تسيطر مصر على " + whole(100 * landShare(*sim)) + "% من يابسة العالم.");
  EXPECT_EQ(o.day, dayOfDate(std::chrono::year(2027) / 1 / 1));
  EXPECT_EQ(s.stats.valueOr("victory_الفتح", 0), 1);
  expectStandsStill(*sim);

  // Playing on: the days run again and no yearly victory follows.
  s.outcome.status = "playing";
  // The playing status lets days run again, while this mark switches off the yearly check. Without
  // it the land still held would win again on the next 1 January.
  s.stats.insertOrAssign("victoryAck", 1);
  const std::int64_t resumed = s.day;
  sim->tick();
  EXPECT_EQ(s.day, resumed + 1);
  s.day = dayOfDate(std::chrono::year(2027) / 12 / 31);
  sim->tick();
  EXPECT_EQ(s.outcome.status, "playing");
  // Shows that the land condition still held, so it was the acknowledgement that kept the victory
  // away.
  ASSERT_GE(landShare(*sim), 0.3);

  // The campaign's end still comes.
  s.day = dayOfDate(std::chrono::year(2040) / 12 / 31);
  sim->tick();
  const CountryState& egypt = s.countries[static_cast<std::size_t>(s.player)];
  // Egypt's rank after fourteen skipped years is not fixed here, so the expected ending follows
  // from it.
  EXPECT_EQ(s.outcome.status, egypt.rank == 1 ? "victory" : "ended");
  EXPECT_EQ(s.outcome.title, egypt.rank == 1 ? "النصر في نهاية الحملة" : "نهاية الحملة");
  EXPECT_EQ(s.outcome.day, dayOfDate(std::chrono::year(2041) / 1 / 1));
  expectStandsStill(*sim);
}

TEST(ScoreOutcomeRealWorld, TheDailyChallengeEndsOnDay1095) {
  auto sim = modernWorld("EGY");
  GameState& s = sim->state;
  s.stats.insertOrAssign("daily", 20261216);
  // The first tick reaches day 1094, one short of the end; the second reaches 1095, which is 3 *
  // 365.
  s.day = 1093;
  sim->tick();
  EXPECT_EQ(s.outcome.status, "playing");
  sim->tick();
  const CountryState& egypt = s.countries[static_cast<std::size_t>(s.player)];
  EXPECT_EQ(s.outcome.status, "ended");
  EXPECT_EQ(s.outcome.title, "انتهى تحدي اليوم");
  EXPECT_EQ(s.outcome.body, "حققت مصر مؤشر قوة " + whole(egypt.score) + " والمركز " +
                                std::to_string(egypt.rank) + " عالمياً بعد ثلاث سنوات.");
  EXPECT_EQ(s.outcome.day, 1095);
  expectStandsStill(*sim);
}

TEST(ScoreOutcomeRealWorld, TheCampaignEndsOnTheFirstOfJanuary2041) {
  // The strongest country of the new world, and a weaker one.
  const auto top = [] {
    auto probe = modernWorld("USA");
    const std::vector<int> ranking = probe->score().ranking();
    return probe->atlas().countries[static_cast<std::size_t>(ranking.front())].id;
  }();
  struct Case {
    std::string player;
    bool first;
  };
  // Each case needs its own world, because one that has ended no longer moves.
  for (const Case& k : {Case{top, true}, Case{"EGY", false}}) {
    SCOPED_TRACE(k.player);
    auto sim = modernWorld(k.player);
    GameState& s = sim->state;
    s.day = dayOfDate(std::chrono::year(2040) / 12 / 31);
    sim->tick();
    const CountryState& player = s.countries[static_cast<std::size_t>(s.player)];
    // The tick may itself change the ranks, so the premise of the case is checked before the texts
    // that depend on it.
    ASSERT_EQ(player.rank == 1, k.first) << player.rank;
    EXPECT_EQ(s.outcome.status, k.first ? "victory" : "ended");
    EXPECT_EQ(s.outcome.title, k.first ? "النصر في نهاية الحملة" : "نهاية الحملة");
    EXPECT_EQ(s.outcome.body, "أنهت " + s.nameOf(s.player) + " الحملة في المركز " +
                                  std::to_string(player.rank) + " عالمياً بمؤشر قوة " + whole(player.score) +
                                  ".");
    EXPECT_EQ(s.outcome.day, dayOfDate(std::chrono::year(2041) / 1 / 1));
    expectStandsStill(*sim);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

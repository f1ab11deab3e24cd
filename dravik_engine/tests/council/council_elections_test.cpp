// The yearly seat election of single player: regional quotas filled from the
// best campaigners, a draw for each computer country, the player's seat close
// to the best score; and the campaign score itself.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "council/council_test_util.h"
#include "support/draw_count.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::CouncilHall;

/// A generator whose next draws win a seat (below 0.75) or lose it, in turn.
GameRng drawsThat(std::initializer_list<bool> wins) {
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng probe(seed);
    bool fits = true;
    for (bool win : wins) fits = fits && (probe.nextDouble() < 0.75) == win;
    if (fits) return GameRng(seed);
  }
}

void campaign(GameState& s, int country, double bonus) {
  s.stats.insertOrAssign("campaign_" + std::to_string(country), bonus);
}

std::vector<std::pair<std::int64_t, std::int64_t>> seats(const GameState& s) {
  return {s.council.elected.begin(), s.council.elected.end()};
}

TEST(CouncilElection, EachRegionFillsItsOpenSeatsFromItsBestCampaigners) {
  CouncilHall h({"Europe", "Africa", "Africa", "Africa", "Asia", "Africa", "Africa", "North America",
                 "South America", "Seven seas (open ocean)", "Antarctica", "Europe", "Asia", "Oceania",
                 "Europe"});
  GameState& s = h.sim.state;
  s.player = 0;
  s.council.permanent = {0};
  s.council.elected.insertOrAssign(11, 100);  // ends today: it stands again
  s.council.elected.insertOrAssign(12, 500);  // keeps one of Asia's two seats
  h.country(6).alive = false;
  const std::pair<int, double> bonuses[] = {{1, 5}, {2, 4},  {3, 3},  {5, 2}, {6, 10}, {4, 1},  {7, 2},
                                            {8, 1}, {14, 2}, {11, 1}, {9, 2}, {13, 1}, {10, 50}};
  for (const auto& [country, bonus] : bonuses) campaign(s, country, bonus);
  // Africa's best loses its draw; every other draw wins.
  s.rng = drawsThat({false, true, true, true, true, true, true, true, true, true});
  const GameRng before = s.rng;

  h.council()._election();
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
      {12, 500}, {2, 830}, {3, 830}, {5, 830}, {4, 830}, {7, 830}, {8, 830}, {14, 830}, {11, 830}, {9, 830}};
  EXPECT_EQ(seats(s), expected);
  EXPECT_EQ(drawsBetween(before, s.rng), 10u);
  EXPECT_EQ(s.council.nextElection, 465);
}

TEST(CouncilElection, ThePlayerNeedsEightyFivePercentOfTheBestScore) {
  const auto hall = [] {
    auto h = std::make_unique<CouncilHall>(std::vector<std::string>{
        "Antarctica", "Antarctica", "Antarctica", "Antarctica", "Antarctica", "Oceania", "Oceania"});
    h->sim.state.player = 6;
    h->sim.state.council.permanent = {0};
    campaign(h->sim.state, 5, 10);
    return h;
  };
  // The smallest bonus that brings the player to 0.85 of the best score.
  auto probe = hall();
  const double bar = 0.85 * probe->council().campaignScore(5);
  const auto scoreWith = [&](double bonus) {
    campaign(probe->sim.state, 6, bonus);
    return probe->council().campaignScore(6);
  };
  double exact = bar - scoreWith(0);
  while (scoreWith(exact) < bar) exact = std::nextafter(exact, std::numeric_limits<double>::infinity());
  while (scoreWith(std::nextafter(exact, 0.0)) >= bar) exact = std::nextafter(exact, 0.0);

  struct Case {
    const char* name;
    double bonus;
    bool wins;
  };
  const Case cases[] = {{"exactly at the bar", exact, true},
                        {"just below it", std::nextafter(exact, 0.0), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = hall();
    GameState& s = h->sim.state;
    campaign(s, 6, c.bonus);
    s.rng = drawsThat({false});  // the best computer candidate loses its draw
    const GameRng before = s.rng;
    h->council()._election();
    EXPECT_EQ(drawsBetween(before, s.rng), 1u);
    EXPECT_EQ(s.council.nextElection, 465);
    if (!c.wins) {
      EXPECT_TRUE(s.council.elected.empty());  // the seat waits a year
      EXPECT_EQ(s.stat("councilSeats"), 0);
      continue;
    }
    EXPECT_EQ(seats(s), (std::vector<std::pair<std::int64_t, std::int64_t>>{{6, 830}}));
    EXPECT_EQ(s.news.front().titleAr, s.nameOf(6) + " تفوز بمقعد في مجلس الأمن العالمي");
    EXPECT_EQ(s.news.front().importance, 2);
    EXPECT_EQ(s.news.front().countries, (std::vector<std::int64_t>{6}));
    ASSERT_FALSE(h->sim.notices.empty());
    EXPECT_EQ(h->sim.notices.back().text, "فزنا بمقعد في مجلس الأمن العالمي لعامين");
    EXPECT_EQ(h->sim.notices.back().kind, NoticeKind::success);
    EXPECT_TRUE(h->sim.notices.back().pause);
    EXPECT_EQ(s.stat("councilSeats"), 1);
  }

  // The best campaigner of all takes its seat without a draw.
  auto h = hall();
  campaign(h->sim.state, 6, 20);
  const GameRng before = h->sim.state.rng;
  h->council()._election();
  EXPECT_EQ(seats(h->sim.state), (std::vector<std::pair<std::int64_t, std::int64_t>>{{6, 830}}));
  EXPECT_EQ(drawsBetween(before, h->sim.state.rng), 0u);
}

TEST(CouncilElection, CampaignScoreWeighsWealthOpinionNameAndCampaigns) {
  CouncilHall h({"Europe", "Europe", "Europe", "Europe", "Europe"});
  GameState& s = h.sim.state;
  CountryState& c = h.country(2);
  c.gdp = 10'000;
  c.reputation = 50;
  c.prestige = 20;
  for (int other : {0, 1, 3, 4}) s.setRelation(2, other, 10);
  campaign(s, 2, 8);
  // 100 × 0.02 + 10 × 0.3 + 50 × 0.2 + 20 × 0.2 + 8
  EXPECT_DOUBLE_EQ(h.council().campaignScore(2), 27);
  c.gdp = 0.25;
  c.reputation = 0;
  c.prestige = 0;
  s.stats.erase("campaign_2");
  for (int other : {0, 1, 3, 4}) s.setRelation(2, other, 0);
  EXPECT_DOUBLE_EQ(h.council().campaignScore(2), 0.02);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

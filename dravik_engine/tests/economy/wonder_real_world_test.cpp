// The wonder race on world2026 of the real atlas: the monthly draw of the
// single-player tick brings a computer country into the race in the first year.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/wonder_catalogue.h"
#include "engine/economy/wonder_system.h"
#include "rules/era.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(WonderRealWorld, AComputerCountryStartsAWonderInTheFirstYear) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const int year = s.year();

  // Only the ticks that fall on the first of a month draw; the days between are skipped.
  std::int64_t next = s.day + 1;
  while (s.wonders.projects.empty()) {
    while (static_cast<unsigned>(dateOfDay(s.era, next).day()) != 1) ++next;
    if (static_cast<int>(dateOfDay(s.era, next).year()) != year) break;
    s.day = next - 1;
    sim->tick();
    ASSERT_EQ(s.day, next);
    ++next;
  }
  ASSERT_EQ(s.wonders.projects.size(), 1u) << "no computer country started a wonder in " << year;
  const WonderProject& p = s.wonders.projects.front();
  EXPECT_FALSE(s.isHuman(p.c)) << s.nameOf(p.c);
  EXPECT_EQ(p.pd, wonderDef(p.w).cost);
  EXPECT_EQ(p.sd, s.day);
  EXPECT_EQ(p.n, wonderDef(p.w).days);
  EXPECT_GT(p.p, 0);  // the day of the start already counts
  const std::string title = s.nameOf(p.c) + " تبدأ بناء «" + wonderDef(p.w).name + "»";
  EXPECT_TRUE(
      std::any_of(s.news.begin(), s.news.end(), [&](const NewsItem& n) { return n.titleAr == title; }));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The navy of world2026 on the real atlas: a war at sea in the Taiwan strait
// run through the daily tick, with a closed strait, its tolls, a blockade, a
// voyage and the clashes of even days.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(NavalRealWorld, AWarInTheTaiwanStraitThroughTheDailyTick) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int china = atlas.indexOf("CHN").value();
  const int taiwan = atlas.indexOf("TWN").value();
  const int korea = atlas.indexOf("KOR").value();
  // The war is scripted here; the computers watch.
  holdComputers(s);
  War war;
  war.id = s.newId();
  war.attackers = {china};
  war.defenders = {taiwan};
  war.startDay = s.day;
  s.wars.push_back(war);

  NavalSystem& naval = sim->naval();
  double closing = 0;
  std::vector<std::int64_t> taiwanese;
  for (Fleet& f : s.fleets) {
    if (f.units.empty()) continue;
    if (f.owner == china) {
      f.mission = FleetMission::closeStrait;
      f.targetStrait = "taiwan";
      closing += naval.fleetPower(f);
    } else if (f.owner == taiwan) {
      f.mission = FleetMission::blockade;
      f.targetCountry = china;
      taiwanese.push_back(f.id);
    }
  }
  ASSERT_GT(closing * 2.5, 5);
  ASSERT_FALSE(taiwanese.empty());

  // A Taiwanese fleet sails for the Chinese shore of the strait, blockading on the way.
  const auto strait = std::find_if(atlas.straits.begin(), atlas.straits.end(),
                                   [](const StraitDef& d) { return d.id == "taiwan"; });
  ASSERT_NE(strait, atlas.straits.end());
  const int shore = strait->provinces.front();
  const std::int64_t sailer = taiwanese.front();
  const auto byId = [&s](std::int64_t id) {
    return std::find_if(s.fleets.begin(), s.fleets.end(), [id](const Fleet& f) { return f.id == id; });
  };
  const int from = byId(sailer)->base;
  ASSERT_EQ(sim->navy().sail(taiwan, sailer, shore), std::nullopt);
  const double voyage = byId(sailer)->sailDays;
  EXPECT_NEAR(voyage, atlas.distanceKm(from, shore) / 700 + 1, 1e-9);
  byId(sailer)->mission = FleetMission::blockade;
  byId(sailer)->targetCountry = china;

  double chinaTolls = 0;
  for (int day = 0; day < 24; ++day) {
    sim->tick();
    if (day == 0) {
      ASSERT_EQ(s.straits.valueOr("taiwan", -1), china);
      // Closed to all until China speaks; then trade passes at a 20 % toll.
      EXPECT_EQ(naval.straitRule("taiwan", korea), -1);
      ASSERT_EQ(naval.setStraitRule(china, "taiwan", std::nullopt, 20), std::nullopt);
    }
    chinaTolls += s.countries[static_cast<std::size_t>(china)].ledger.valueOr("straitTolls", 0);
    EXPECT_LE(s.countries[static_cast<std::size_t>(korea)].ledger.valueOr("straitTolls", 0), 0);
    const double level = naval.blockadeLevel(china);
    EXPECT_TRUE(level > 0 && level < 0.85) << level;
  }
  EXPECT_EQ(s.straits.valueOr("taiwan", -1), china);
  EXPECT_EQ(naval.straitRule("taiwan", korea), 20);
  EXPECT_GT(chinaTolls, 0);
  const auto arrived = byId(sailer);
  if (arrived != s.fleets.end() && voyage < 24) {
    EXPECT_EQ(arrived->sailTo, -1);
    EXPECT_EQ(arrived->base, shore);
  }
  EXPECT_TRUE(std::any_of(s.news.begin(), s.news.end(),
                          [](const NewsItem& n) { return n.titleAr == "عاجل: الصين تغلق مضيق تايوان"; }));
  EXPECT_TRUE(std::any_of(s.news.begin(), s.news.end(),
                          [](const NewsItem& n) { return n.titleAr.starts_with("معركة بحرية عند "); }));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

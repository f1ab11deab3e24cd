// Construction progress: how fast projects move, what a finished one puts
// into its province and who hears of it, and damage to a province's buildings.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "support/command_test_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// The constant and aliases below have the same names as in the command tests, so they are kept
// inside the macro-named namespace here too.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using B = BuildingType;

constexpr int kMe = country::arvand;  // the player's country

// The world is declared last in the class, yet members are built before the constructor's body
// runs, so the loop there finds it ready. Tests that make their own Sim do not get these neutral
// settings.
class Construction : public ::testing::Test {
 protected:
  // A new country's budget lines are all 0; at the neutral infrastructure share work moves a day a day.
  Construction() {
    for (CountryState& c : sim.state.countries) {
      // Modifiers would add to the speed, so they go for all countries and only the budget share
      // is left to count.
      c.modifiers.clear();
      c.budget.insertOrAssign(BudgetLine::infrastructure, 0.025);
    }
  }

  CountryState& nation(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ProvinceState& land(int p) { return sim.state.provinces[static_cast<std::size_t>(p)]; }
  EconomySystem& economy() { return sim.economy(); }

  Sim sim{fixtureState(), nullptr};
};

// The expected figures without modifiers fit 0.85 + 6 × share: 0 gives 0.85, 0.025 gives 1 and
// 0.275 gives 2.5, where the cap begins. A recent battle in wartime multiplies the result by 0.4,
// so a capped site still moves 2.5 × 0.4 = 1.
TEST(ConstructionSpeed, ADayOfWork) {
  struct Case {
    const char* name;
    // Empty means the budget has no such line, which is not the same as a line of 0: the first
    // moves 1 day, the second 0.85.
    std::optional<double> infrastructure;  // budget share
    double constructionSpeed, factoryBuildSpeed;
    BuildingType type;
    bool atWar;
    // Empty leaves the province's last battle as the fixture has it. The slowdown covers ages up
    // to 29 days and ends at 30.
    std::optional<int> battleDaysAgo;
    // Days of work taken off in a single day, read as the drop from 100.
    double progress;
  };
  const Case cases[] = {
      {"no infrastructure line counts 0.025", std::nullopt, 0, 0, B::farm, false, std::nullopt, 1},
      {"a share of 0.275 reaches the cap", 0.275, 0, 0, B::farm, false, std::nullopt, 2.5},
      {"more stays at the cap", 0.5, 0, 0, B::farm, false, std::nullopt, 2.5},
      {"no share at all", 0, 0, 0, B::farm, false, std::nullopt, 0.85},
      {"never below 0.4", 0, -3, 0, B::farm, false, std::nullopt, 0.4},
      {"modifiers add", 0.025, 0.2, 0, B::farm, false, std::nullopt, 1.2},
      {"factories build faster", 0.025, 0, 0.5, B::steelMill, false, std::nullopt, 1.5},
      {"arms factories too", 0.025, 0, 0.5, B::munitionsFactory, false, std::nullopt, 1.5},
      {"and food processing", 0.025, 0, 0.5, B::foodProcessing, false, std::nullopt, 1.5},
      {"other farms do not", 0.025, 0, 0.5, B::farm, false, std::nullopt, 1},
      {"at war, a battle 10 days ago", 0.025, 0, 0, B::farm, true, 10, 0.4},
      {"at war, a battle 29 days ago", 0.025, 0, 0, B::farm, true, 29, 0.4},
      {"at war, a battle 30 days ago", 0.025, 0, 0, B::farm, true, 30, 1},
      {"at war, a quiet province", 0.025, 0, 0, B::farm, true, std::nullopt, 1},
      {"at peace, a battle yesterday", 0.025, 0, 0, B::farm, false, 1, 1},
      {"the slowdown on top of the cap", 0.275, 0, 0, B::farm, true, 0, 1},
  };
  for (const Case& c : cases) {
    Sim sim{fixtureState(), nullptr};
    GameState& s = sim.state;
    // Far enough on that a battle 30 days ago still falls on a positive day.
    s.day = 100;
    CountryState& me = s.countries[kMe];
    me.modifiers = {{"constructionSpeed", c.constructionSpeed}, {"factoryBuildSpeed", c.factoryBuildSpeed}};
    if (c.infrastructure) {
      me.budget.insertOrAssign(BudgetLine::infrastructure, *c.infrastructure);
    } else {
      // The line is removed altogether, so the default share is what gets used.
      me.budget.erase(BudgetLine::infrastructure);
    }
    if (c.atWar) startWar(s, country::kestria, kMe);
    if (c.battleDaysAgo) s.provinces[province::arvNorth].lastCombat = s.day - *c.battleDaysAgo;
    // With 100 days to go and at most 2.5 done, no case finishes its project, and the entry is
    // still there to be read.
    me.construction.push_back(
        {.province = province::arvNorth, .type = c.type, .days = 100, .totalDays = 100});
    // Runs the construction step alone, so nothing else in a day's tick can move the figures.
    sim.economy().dailyConstruction();
    EXPECT_NEAR(me.construction.at(0).days, 100 - c.progress, 1e-12) << c.name;
  }
}

TEST_F(Construction, AnOccupiedSiteWaitsUntilItIsHeldAgain) {
  GameState& s = sim.state;
  // Two sites with equal work left, of which only the first gets occupied. The second shows that
  // the rest of the country's building goes on.
  nation(kMe).construction = {{.province = province::arvNorth, .type = B::farm, .days = 5, .totalDays = 10},
                              {.province = province::arvCape, .type = B::farm, .days = 5, .totalDays = 10}};
  land(province::arvNorth).occupier = country::baltora;
  economy().dailyConstruction();
  EXPECT_EQ(nation(kMe).construction[0].days, 5);
  EXPECT_EQ(nation(kMe).construction[1].days, 4);
  // -1 stands for no occupier, which gives the site back to its owner.
  land(province::arvNorth).occupier = -1;
  ++s.day;
  economy().dailyConstruction();
  // Work resumes from where it stood: 5 becomes 4, and the lost day is not made up.
  EXPECT_EQ(nation(kMe).construction[0].days, 4);
}

TEST_F(Construction, AFinishedProjectBecomesABuilding) {
  GameState& s = sim.state;
  CountryState& me = nation(kMe);
  me.gdp = 1000;
  // Half a day is left and a day's work is 1, so the project finishes with work to spare.
  const ConstructionProject farm{
      .province = province::arvCapital, .type = B::farm, .days = 0.5, .totalDays = 60, .cost = 200};
  const ConstructionProject later{
      .province = province::arvCapital, .type = B::farm, .days = 30, .totalDays = 60, .cost = 200};
  // The two finished projects stand side by side behind an unfinished one. Removing entries while
  // walking the list could skip the second, and this order would show it.
  me.construction = {later, farm, farm};
  // Exactly one day left also finishes, so reaching 0 is enough.
  nation(country::baltora).construction = {
      {.province = province::balCapital, .type = B::farm, .days = 1, .totalDays = 60, .cost = 200}};
  economy().dailyConstruction();

  // Only the unfinished farm remains, one day shorter and otherwise unchanged.
  EXPECT_EQ(
      me.construction,
      std::vector<ConstructionProject>{(ConstructionProject{
          .province = province::arvCapital, .type = B::farm, .days = 29, .totalDays = 60, .cost = 200})});
  EXPECT_EQ(land(province::arvCapital).buildings,
            (std::vector<BuildingInstance>{{B::farm, 1, 1}, {B::farm, 1, 1}}));
  // A farm adds 0.35 of its cost to the GDP: 70 for each one, so 1000 becomes 1140.
  EXPECT_DOUBLE_EQ(me.gdp, 1000 + 2 * 0.35 * 200);
  // The province keeps the same 140 as its own share of what was built.
  EXPECT_DOUBLE_EQ(land(province::arvCapital).builtGdp, 2 * 0.35 * 200);
  // Three farms were finished in all, but the one in Baltora is left out of this count.
  EXPECT_EQ(s.stats.at("built"), 2);
  EXPECT_EQ(land(province::balCapital).buildings.size(), 1u);
  EXPECT_TRUE(s.news.empty());
  // Only the human country hears of it.
  ASSERT_EQ(sim.notices.size(), 2u);
  SimNotice expected(NoticeKind::construction, "اكتمل بناء مشروع زراعي في بارسان",
                     {.province = province::arvCapital, .alert = true, .topic = "build"});
  // The country is not among the constructor's arguments, so it is set afterwards, before the
  // whole notice is compared.
  expected.country = kMe;
  EXPECT_EQ(sim.notices[0], expected);
}

// completeBuilding is given a level, not a building. For a level above 1 it looks for a building
// of that type standing one level below and raises it. If there is none, a new building goes up at
// the paid level.
TEST_F(Construction, CompletingALevel) {
  struct Case {
    const char* name;
    BuildingType type;
    std::vector<BuildingInstance> before;
    std::int64_t level;
    // The list in its expected order. An upgraded building stays in its place and returns to
    // condition 1, as 2 at 0.4 becomes 3 at 1, while the second candidate is left alone.
    std::vector<BuildingInstance> after;
    std::string notice;
  };
  const Case cases[] = {
      {"a new building", B::quarry, {}, 1, {{B::quarry, 1, 1}}, "اكتمل بناء محجر في بارسان"},
      {"the first building one level below goes up",
       B::quarry,
       {{B::farm, 1, 1}, {B::quarry, 3, 0.5}, {B::quarry, 2, 0.4}, {B::quarry, 2, 0.3}},
       3,
       {{B::farm, 1, 1}, {B::quarry, 3, 0.5}, {B::quarry, 3, 1}, {B::quarry, 2, 0.3}},
       "اكتملت ترقية محجر إلى المستوى 3 في بارسان"},
      {"a lower level torn down meanwhile: the paid level stands anew",
       B::quarry,
       {{B::quarry, 1, 0.5}},
       3,
       {{B::quarry, 1, 0.5}, {B::quarry, 3, 1}},
       "اكتملت ترقية محجر إلى المستوى 3 في بارسان"},
  };
  for (const Case& c : cases) {
    // A separate world for each case, since every completion adds to GDP, buildings and notices.
    Sim fresh{fixtureState(), nullptr};
    ProvinceState& city = fresh.state.provinces[province::arvCapital];
    city.buildings = c.before;
    CountryState& me = fresh.state.countries[kMe];
    me.gdp = 1000;
    // The cost of this level alone, not of all levels up to it, which is also what the GDP gain is
    // measured against.
    const double cost = buildingDef(c.type).costAtLevel(static_cast<int>(c.level));
    fresh.economy().completeBuilding(kMe, province::arvCapital, c.type, c.level, cost);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(city.buildings, c.after);
    // A quarry adds 0.3 of the cost where a farm adds 0.35, so the share belongs to the type.
    EXPECT_DOUBLE_EQ(me.gdp, 1000 + 0.3 * cost);
    EXPECT_DOUBLE_EQ(city.builtGdp, 0.3 * cost);
    ASSERT_EQ(fresh.notices.size(), 1u);
    EXPECT_EQ(fresh.notices[0].text, c.notice);
  }
}

// Finished works can change more than GDP: highways and the railway add a level of infrastructure,
// the stadium 1 prestige and the smart city 15, and each kind leaves the other figure as it was.
TEST_F(Construction, RoadsRaiseInfrastructureAndMonumentsPrestige) {
  struct Case {
    BuildingType type;
    std::int64_t infrastructure;
    std::int64_t infrastructureAfter;
    double prestigeAfter;
  };
  const Case cases[] = {
      {B::highways, 1, 2, 0},
      {B::railway, 7, 8, 0},  // never above 8
      {B::stadium, 1, 1, 1},
      {B::smartCity, 3, 3, 15},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    ProvinceState& city = fresh.state.provinces[province::arvCapital];
    city.infrastructure = c.infrastructure;
    fresh.economy().completeBuilding(kMe, province::arvCapital, c.type, 1, buildingDef(c.type).cost);
    EXPECT_EQ(city.infrastructure, c.infrastructureAfter) << toName(c.type);
    EXPECT_EQ(fresh.state.countries[kMe].prestige, c.prestigeAfter) << toName(c.type);
  }
}

TEST_F(Construction, CostlyCompletionsAreWorldNews) {
  struct Case {
    // -1 stands for no country. The news is still written, with the name for neutral land.
    int country;
    double cost;
    // Empty when no news is expected. The limit is 8000 and includes 8000 itself.
    std::optional<std::string> title;
  };
  const Case cases[] = {
      {kMe, 7999.99, std::nullopt},
      {kMe, 8000, "أرفاند تفتتح مصنع طائرات في بارسان"},
      {country::baltora, 12'000, "بالتورا تفتتح مصنع طائرات في بارسان"},
      {-1, 8000, "أرض محايدة تفتتح مصنع طائرات في بارسان"},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    // The cost is handed in directly, so one building type can be tried on both sides of the
    // limit.
    fresh.economy().completeBuilding(c.country, province::arvCapital, B::aircraftFactory, 1, c.cost);
    SCOPED_TRACE(c.cost);
    // The notice depends on the country and not on the cost: the player gets one even when the
    // project is too cheap for world news.
    EXPECT_EQ(fresh.notices.size(), c.country == kMe ? 1u : 0u);
    if (!c.title) {
      EXPECT_TRUE(fresh.state.news.empty());
      continue;
    }
    ASSERT_EQ(fresh.state.news.size(), 1u);
    EXPECT_EQ(fresh.state.news[0],
              NewsItem(0, NewsKind::economy, *c.title,
                       {.countries = {c.country}, .importance = 2, .province = province::arvCapital}));
  }
}

// Condition falls by fraction × (1 − hardening), never below 0, and the loss is half the
// building's yield times the condition lost. With level 2 bunkers a hit of 0.5 becomes 0.5 × 0.4 =
// 0.2, leaving 0.8 and costing 160 × 0.5 × 0.2 = 16.
TEST_F(Construction, DamageIsSoftenedByHardeningAndTheGdpKeepsAFifth) {
  struct Case {
    const char* name;
    std::vector<BuildingInstance> buildings;
    double fraction;
    double gdp;
    std::vector<double> conditions;
    // The returned loss and the GDP are expected separately because the floor limits only the GDP.
    // The level 5 field loses about 524, yet a GDP of 100 stops at 20.
    double loss, gdpAfter;
  };
  // An oil field's level 1 cost 800 and yields 0.2 of it: a full loss takes half of 160.
  const Case cases[] = {
      {"half of a whole oil field", {{B::oilField, 1, 1}}, 0.5, 10'000, {0.5}, 40, 9960},
      {"a worn building loses only what it had", {{B::oilField, 1, 0.3}}, 0.5, 10'000, {0}, 24, 9976},
      {"level 2 is worth more", {{B::oilField, 2, 1}}, 0.5, 10'000, {0.5}, 64, 9936},
      {"bunkers of level 2 harden by 0.6",
       {{B::oilField, 1, 1}, {B::bunkers, 2, 1}},
       0.5,
       10'000,
       {0.8, 0.8},
       16,  // bunkers add nothing to GDP
       9984},
      {"hardening stops at 0.6",
       {{B::oilField, 1, 1}, {B::bunkers, 2, 1}, {B::bunkers, 2, 1}},
       1,
       10'000,
       {0.6, 0.6, 0.6},
       32,
       9968},
      {"the GDP keeps a fifth",
       {{B::oilField, 5, 1}},
       1,
       100,
       {0},
       800 * 1.6 * 1.6 * 1.6 * 1.6 * 0.2 * 0.5,
       20},
      {"nothing standing", {}, 1, 10'000, {}, 0, 10'000},
      {"no fraction", {{B::oilField, 1, 1}}, 0, 10'000, {1}, 0, 10'000},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    ProvinceState& north = fresh.state.provinces[province::arvNorth];
    north.buildings = c.buildings;
    fresh.state.countries[kMe].gdp = c.gdp;
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(fresh.economy().damageProvince(province::arvNorth, c.fraction), c.loss, 1e-9);
    // A building worn down to condition 0 stays in the list, so the count never changes.
    ASSERT_EQ(north.buildings.size(), c.conditions.size());
    for (std::size_t i = 0; i < c.conditions.size(); ++i)
      EXPECT_NEAR(north.buildings[i].condition, c.conditions[i], 1e-12) << i;
    EXPECT_NEAR(fresh.state.countries[kMe].gdp, c.gdpAfter, 1e-9);
  }
}

TEST_F(Construction, DamageToNoMansLandFallsOnItsOccupier) {
  land(province::frontier).buildings = {{B::oilField, 1, 1}};
  nation(country::baltora).gdp = 1000;
  // 160 × 0.5 × 0.5 = 40 is returned and the building does wear, although there is no country to
  // charge.
  EXPECT_NEAR(economy().damageProvince(province::frontier, 0.5), 40, 1e-9);  // nobody holds it: nothing falls
  land(province::frontier).occupier = country::baltora;
  // The first hit left the condition at 0.5, so this one takes the rest and the loss is 40 again.
  EXPECT_NEAR(economy().damageProvince(province::frontier, 0.5), 40, 1e-9);
  // Only the second hit is charged; had both been, the GDP would stand at 920.
  EXPECT_NEAR(nation(country::baltora).gdp, 960, 1e-9);
  // An index one past the last province is answered with 0.
  EXPECT_EQ(economy().damageProvince(province::count, 0.5), 0);
}

// Goes the whole way from an order through the daily tick to the notice, where the tests above
// call the construction step or completeBuilding directly.
TEST(ConstructionThroughTheTick, ABuildOrderEndsInANotice) {
  test::CommandWorld w;
  GameState& s = w.sim.state;
  CountryState& me = w.country(kMe);
  // Tech, prices and money are set before the order is given, so that the order can be accepted.
  for (TechBranch b : allValues<TechBranch>()) me.tech.insertOrAssign(b, 5);
  for (Good g : allValues<Good>()) s.market.prices[enumIndex(g)] = goodDef(g).price;
  me.treasury = 1000;
  me.gdp = 1000;
  me.budget.insertOrAssign(BudgetLine::infrastructure, 0.025);
  s.settings.buildSpeed = 22.5;  // the quarry's 45 days become 2

  ASSERT_EQ(w.run(kMe, GameCommand::build(province::arvCapital, B::quarry)),
            CommandResult::done("بدأ البناء"));
  ASSERT_EQ(me.construction.size(), 1u);
  // 45 / 22.5 = 2: the build speed shortens the project when it is ordered, not the work done each
  // day.
  EXPECT_EQ(me.construction[0].days, 2);
  w.sim.tick();
  // One of the two days is still to go, so the project remains and nobody has been told.
  EXPECT_EQ(me.construction.size(), 1u);
  EXPECT_TRUE(w.sim.notices.empty());
  w.sim.tick();
  EXPECT_TRUE(me.construction.empty());
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::construction);
  EXPECT_EQ(w.sim.notices[0].text, "اكتمل بناء محجر في بارسان");
  EXPECT_EQ(s.provinces[province::arvCapital].buildings, (std::vector<BuildingInstance>{{B::quarry, 1, 1}}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

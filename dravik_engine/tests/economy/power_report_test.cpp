// The electricity sheet: plants with what limits them, consumers, the grid
// factor and the small-economy exemption.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/power_report.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

// Each test gets its own Sim, since gtest builds the fixture anew per test. Goods start at their
// defined price and modifiers empty, so a factor in an expected value comes from the test itself.
// Tests place buildings, stock and occupation straight into the state and then ask for a report.
class Power : public ::testing::Test {
 protected:
  Power() {
    for (Good g : allValues<Good>()) sim.state.market.prices[enumIndex(g)] = goodDef(g).price;
    for (CountryState& c : sim.state.countries) c.modifiers.clear();
  }

  CountryState& arvand() { return sim.state.countries[country::arvand]; }
  // The building is written past the game's own commands, so the economy must be told to drop its
  // stored effects. Condition runs from 0, broken down, to 1, intact.
  void build(int p, BuildingType type, std::int64_t level = 1, double condition = 1) {
    sim.state.provinces[static_cast<std::size_t>(p)].buildings.push_back({type, level, condition});
    sim.economy().invalidateEffects();
  }
  PowerReport report() { return PowerReport::of(sim, country::arvand); }

  Sim sim{fixtureState(), nullptr};
};

// The demands are 90, 129.99, 130 and 90. The first two go exempt and 130 does not, so the edge is
// tested from both sides. The last case has the small demand of the first, but its plant's 1,000
// covers the 90 and leaves nothing to exempt.
TEST_F(Power, SmallEconomiesWithoutEnoughPlantsAreExempt) {
  struct Case {
    double gdp;
    bool plant;
    bool exempt;
  };
  // One million people of income class 2 and the GDP: demand 80 + gdp / 100; a coal plant gives 1,000.
  for (const Case& c : {Case{1000, false, true}, Case{4999, false, true}, Case{5000, false, false},
                        Case{1000, true, false}}) {
    // A new world for each case, because the day's production and the added plant would carry
    // over. The fixture's constructor cleaned only its own sim, hence the modifiers are cleared
    // again here.
    Sim fresh{fixtureState(), nullptr};
    for (CountryState& other : fresh.state.countries) other.modifiers.clear();
    CountryState& a = fresh.state.countries[country::arvand];
    a.population = 1'000'000;
    a.gdp = c.gdp;
    a.stock[enumIndex(Good::coal)] = 100;
    if (c.plant)
      fresh.state.provinces[province::arvNorth].buildings.push_back({BuildingType::coalPlant, 1, 1});
    // The day must run before the report: it sets the country's powerSupply, which the report's
    // supply has to match exactly.
    fresh.economy().dailyProduction();
    const PowerReport r = PowerReport::of(fresh, country::arvand);
    SCOPED_TRACE("gdp " + std::to_string(c.gdp) + (c.plant ? " with a plant" : ""));
    EXPECT_EQ(r.plants.empty(), !c.plant);
    EXPECT_DOUBLE_EQ(r.demand, 80 + c.gdp / 100);
    // No consuming building stands here, so civil demand is the whole demand.
    EXPECT_DOUBLE_EQ(r.civil, 80 + c.gdp / 100);
    EXPECT_EQ(r.supply, a.powerSupply);
    EXPECT_EQ(r.smallExempt, c.exempt);
  }
}

// An input counts as short only below a share of 0.999. With 7.992 coal the share is 7.992 / 8 =
// 0.999 and no good is named; with 7.99 it is 0.99875 and coal is. The share and the output stay
// exact either way: 7.996 coal names nothing, yet gives 999.5.
TEST_F(Power, APlantShowsItsScarcestInputOnlyWhenItReallyIsShort) {
  struct Case {
    double coal;
    std::optional<Good> limitedBy;
    double share;
  };
  // A coal plant burns 8 a day at full output.
  for (const Case& c :
       {Case{100, std::nullopt, 1}, Case{7.996, std::nullopt, 0.9995}, Case{7.992, std::nullopt, 0.999},
        Case{7.99, Good::coal, 0.99875}, Case{4, Good::coal, 0.5}, Case{0, Good::coal, 0}}) {
    arvand().stock[enumIndex(Good::coal)] = c.coal;
    // The cases share one sim, so the plant is built just once; a second one would fail the size
    // check below.
    if (sim.state.provinces[province::arvNorth].buildings.empty())
      build(province::arvNorth, BuildingType::coalPlant);
    const PowerReport r = report();
    ASSERT_EQ(r.plants.size(), 1u);
    EXPECT_EQ(r.plants[0].limitedBy, c.limitedBy) << c.coal;
    EXPECT_NEAR(r.plants[0].inputShare, c.share, 1e-12) << c.coal;
    EXPECT_NEAR(r.plants[0].output, 1000 * c.share, 1e-9) << c.coal;
  }
}

// The plants come by output, largest first, not in building order: coal 2,280, gas 513, solar
// about 494.
TEST_F(Power, PlantsCarryOccupationSiteAndGrid) {
  build(province::arvNorth, BuildingType::coalPlant, 2);
  build(province::arvSteppe, BuildingType::solarFarm, 1);
  build(province::arvCapital, BuildingType::powerGrid, 1);
  build(province::kesCapital, BuildingType::gasPlant, 1);
  // Occupation moves the plant to the occupier's sheet: Arvand lists it as occupied, and Kestria's
  // own report at the end is empty.
  sim.state.provinces[province::kesCapital].occupier = country::arvand;
  arvand().stock[enumIndex(Good::coal)] = 100;
  arvand().stock[enumIndex(Good::gas)] = 100;
  arvand().modifiers["powerOutput"] = 0.1;
  const PowerReport r = report();
  // The modifier's 0.1 and the grid's 0.04 are added, 1 + 0.1 + 0.04; multiplied they would give
  // 1.144.
  EXPECT_NEAR(r.gridFactor, 1.14, 1e-12);
  // Four buildings but three plants: the power grid raises the factor and is not listed itself.
  ASSERT_EQ(r.plants.size(), 3u);
  EXPECT_EQ(r.plants[0].building, BuildingType::coalPlant);
  EXPECT_NEAR(r.plants[0].output, 2000 * 1.14, 1e-9);
  EXPECT_EQ(r.plants[1].building, BuildingType::gasPlant);
  EXPECT_TRUE(r.plants[1].occupied);
  EXPECT_EQ(r.plants[1].province, province::kesCapital);
  EXPECT_NEAR(r.plants[1].output, 450 * 1.14, 1e-9);
  EXPECT_EQ(r.plants[2].building, BuildingType::solarFarm);
  EXPECT_FALSE(r.plants[2].occupied);
  EXPECT_NEAR(r.plants[2].output, 500 * (1.4 - 43.9831 / 60 + 0.2) * 1.14, 1e-9);
  EXPECT_TRUE(PowerReport::of(sim, country::kestria).plants.empty());
}

// A group counts buildings, not levels: coal plants of level 1 and 2 make a count of 2 and an
// output of 1,000 + 2,000. The single plants stay separate, so the wind farm's 1,584 stands
// between the two coal plants in the list but after their sum in the groups.
TEST_F(Power, PlantsOfOneTypeAreCountedTogether) {
  build(province::arvNorth, BuildingType::coalPlant, 1);
  build(province::arvWest, BuildingType::windFarm, 3);  // coastal plains: 1,200 x 1.32
  build(province::arvCapital, BuildingType::coalPlant, 2);
  arvand().stock[enumIndex(Good::coal)] = 100;
  const PowerReport r = report();
  const std::vector<PowerPlantGroup> groups = r.byType();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].building, BuildingType::coalPlant);
  EXPECT_EQ(groups[0].count, 2);
  EXPECT_NEAR(groups[0].output, 3000, 1e-9);
  EXPECT_EQ(groups[1].building, BuildingType::windFarm);
  EXPECT_EQ(groups[1].count, 1);
  EXPECT_NEAR(groups[1].output, 1200 * 1.32, 1e-9);
  ASSERT_EQ(r.plants.size(), 3u);
  EXPECT_EQ(r.plants[0].province, province::arvCapital);
  EXPECT_EQ(r.plants[1].building, BuildingType::windFarm);
}

// Steel sums to 200 + 400 = 600 with a count of 2. The broken mill adds neither use nor count, and
// Kestria's cement plant stays out of Arvand's sheet. Cement is built first, so the order checked
// is that of use.
TEST_F(Power, ConsumersByTypeLargestUseFirst) {
  build(province::arvWest, BuildingType::cementPlant, 1);      // 100
  build(province::arvNorth, BuildingType::steelMill, 1);       // 200
  build(province::arvCapital, BuildingType::steelMill, 2);     // 400
  build(province::arvCapital, BuildingType::steelMill, 3, 0);  // broken down: not counted
  build(province::arvSteppe, BuildingType::oilField, 1, 0.5);  // 10
  build(province::kesCapital, BuildingType::cementPlant, 5);   // Kestria's
  const PowerReport r = report();
  ASSERT_EQ(r.consumers.size(), 3u);
  EXPECT_EQ(r.consumers[0].building, BuildingType::steelMill);
  EXPECT_EQ(r.consumers[0].count, 2);
  EXPECT_NEAR(r.consumers[0].use, 600, 1e-9);
  EXPECT_EQ(r.consumers[1].building, BuildingType::cementPlant);
  EXPECT_EQ(r.consumers[1].count, 1);
  EXPECT_NEAR(r.consumers[1].use, 100, 1e-9);
  EXPECT_EQ(r.consumers[2].building, BuildingType::oilField);
  EXPECT_NEAR(r.consumers[2].use, 10, 1e-9);
}

TEST_F(Power, NoCountryGivesAnEmptyReportAndTheDeadHaveNoCivilDemand) {
  // One index below the first country and one past the last: both must give an empty report
  // instead of reading outside the country list.
  for (int c : {-1, country::count}) {
    const PowerReport r = PowerReport::of(sim, c);
    EXPECT_TRUE(r.plants.empty());
    EXPECT_TRUE(r.consumers.empty());
    EXPECT_EQ(r.demand, 0);
    EXPECT_FALSE(r.smallExempt);
  }
  arvand().population = 1'000'000;
  // The million people remain in the state, so the zero comes from the country being dead and not
  // from an empty population.
  arvand().alive = false;
  EXPECT_EQ(report().civil, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

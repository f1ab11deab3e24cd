// The day's sums of building effects by country, and how they follow the buildings.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// plainSums is a free function, so it too stays inside the macro-named namespace.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

// Prices at base and no country modifiers, so each case sets only what it tests.
void plainSums(Sim& sim) {
  for (Good g : allValues<Good>()) sim.state.market.prices[enumIndex(g)] = goodDef(g).price;
  for (CountryState& c : sim.state.countries) c.modifiers.clear();
}

// Each test begins with base prices and no modifiers, and build() places buildings directly,
// without orders, cost or building time.
class BuildingEffects : public ::testing::Test {
 protected:
  BuildingEffects() { plainSums(sim); }

  ProvinceState& land(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  void build(int p, BuildingType type, std::int64_t level = 1, double condition = 1) {
    land(p).buildings.push_back({type, level, condition});
    // Drops the kept sums so that the next read makes them afresh from the provinces.
    sim.economy().invalidateEffects();
  }

  Sim sim{fixtureState(), nullptr};
};

TEST_F(BuildingEffects, AreSummedForTheControllerAndFollowTheirBuildings) {
  // The figures fit 0.04 × level × condition, so level 2 at half condition gives 0.04, as much as
  // a whole level 1.
  build(province::arvCapital, BuildingType::powerGrid, 2, 0.5);
  build(province::kesMarsh, BuildingType::powerGrid, 1, 1);
  // Set after the last build() but before any read, so the first sums already count the marsh for
  // its occupier.
  land(province::kesMarsh).occupier = country::arvand;
  EconomySystem& economy = sim.economy();
  EXPECT_NEAR(economy.countryEffect(country::arvand, "gridEfficiency"), 0.08, 1e-12);
  // The owner gets nothing from a province that another country holds.
  EXPECT_EQ(economy.countryEffect(country::kestria, "gridEfficiency"), 0);
  // A country index past the end and an effect no building has both read as 0 instead of failing.
  EXPECT_EQ(economy.countryEffect(country::count, "gridEfficiency"), 0);
  EXPECT_EQ(economy.countryEffect(country::arvand, "noBuildingHasThis"), 0);

  // A building put up counts at once; a province changing hands, from the next day.
  land(province::arvWest).buildings.push_back({BuildingType::powerGrid, 1, 1});
  EXPECT_NEAR(economy.countryEffect(country::arvand, "gridEfficiency"), 0.12, 1e-12);
  economy.invalidateEffects();
  EXPECT_NEAR(economy.countryEffect(country::arvand, "gridEfficiency"), 0.12, 1e-12);
  // A new controller is not noticed that way, so the day is moved on to have the sums made again.
  land(province::kesMarsh).occupier = -1;
  ++sim.state.day;
  // The capital and the west are left with 0.04 each, and the marsh's 0.04 has gone to Kestria.
  EXPECT_NEAR(economy.countryEffect(country::arvand, "gridEfficiency"), 0.08, 1e-12);
  EXPECT_NEAR(economy.countryEffect(country::kestria, "gridEfficiency"), 0.04, 1e-12);
}

// The day's building sums are kept between reads. Each way the buildings change
// must show in the next read, the same day, as a sum made afresh from the provinces,
// in the country they changed and in every other (a province that changes hands
// takes its sums from one country to the other).
TEST(EconomyKeptFigures, EffectSumsFollowEveryWayBuildingsChange) {
  constexpr int kMe = country::arvand;
  struct Case {
    const char* what;
    std::function<void(Sim&)> change;
  };
  // Returns a reference into the live list, so it must not be used once the building has been
  // pulled down.
  const auto grid = [](Sim& sim, int p) -> const BuildingInstance& {
    return sim.state.provinces[static_cast<std::size_t>(p)].buildings.front();
  };
  const Case cases[] = {
      {"an order pulls a building down",
       [&](Sim& sim) { sim.build().demolish(kMe, province::arvWest, grid(sim, province::arvWest)); }},
      {"a day finishes a project",
       [](Sim& sim) {
         // The west already has a level 1 grid, so finishing level 2 raises that one instead of
         // adding another.
         sim.state.countries[kMe].construction.push_back(ConstructionProject{.province = province::arvWest,
                                                                             .type = BuildingType::powerGrid,
                                                                             .level = 2,
                                                                             .days = 1,
                                                                             .totalDays = 1});
         // A day's work can be less than 1, so one tick may not be enough. The limit of 30 ends
         // the loop if the project never finishes.
         for (int d = 0; d < 30 && !sim.state.countries[kMe].construction.empty(); ++d) sim.tick();
       }},
      {"a war damages a province", [](Sim& sim) { sim.economy().damageProvince(province::arvCapital, 0.4); }},
      {"a season day mends",
       [](Sim& sim) {
         // Mending depends on this stat, which is set to three days ahead so that the rebuild
         // still applies today.
         sim.state.stats[SeasonSystem::rebuildKey(kMe)] = static_cast<double>(sim.state.day + 3);
         sim.season().dailyRebuild();
       }},
      {"a building put up by hand",
       [](Sim& sim) {
         sim.state.provinces[province::arvNorth].buildings.push_back({BuildingType::powerGrid, 3, 1});
       }},
      {"a building mended by hand",
       [](Sim& sim) { sim.state.provinces[province::arvCapital].buildings.edit().front().condition = 1; }},
      {"a save loaded over the world",
       [](Sim& sim) {
         // The new world has the same day as the old one, so kept sums that went by the day alone
         // would survive the load.
         GameState other = sim.state;
         giveStartGdp(other);
         other.provinces[province::arvNorth].buildings.push_back({BuildingType::powerGrid, 2, 1});
         other.provinces[province::kesMarsh].occupier = -1;
         // Replaces the whole state beneath an economy system that stays in place and still holds
         // sums from the old buildings.
         sim.state = GameState::fromJson(parseJson(writeJson(other.toJson())), sim.state.atlas);
       }},
      {"a province freed from occupation",
       [](Sim& sim) {
         sim.state.provinces[province::kesMarsh].occupier = -1;
         // Needed because a change of occupier leaves the buildings untouched, and without it the
         // sums would change hands only the next day.
         sim.economy().invalidateEffects();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sim sim{fixtureState(), nullptr};
    plainSums(sim);
    sim.state.provinces[province::arvCapital].buildings.push_back({BuildingType::powerGrid, 2, 0.5});
    sim.state.provinces[province::arvWest].buildings.push_back({BuildingType::powerGrid, 1, 1});
    sim.state.provinces[province::kesMarsh].buildings.push_back({BuildingType::powerGrid, 1, 1});
    sim.state.provinces[province::kesMarsh].occupier = kMe;
    sim.economy().invalidateEffects();
    // This read matters beyond its value: it fills the kept sums, and without it there would be
    // nothing stale to find afterwards.
    const double before = sim.economy().countryEffect(kMe, "gridEfficiency");
    c.change(sim);
    for (int country = 0; country < sim.state.n(); ++country) {
      double fresh = 0;
      for (const ProvinceState& p : sim.state.provinces)
        if (p.controller() == country) fresh += p.effect("gridEfficiency");
      if (country == kMe) {
        // If a change left our sum as it was, a stale figure would pass unseen, so each case must
        // really move it.
        EXPECT_NE(fresh, before) << "the change moves the sum";
      }
      EXPECT_DOUBLE_EQ(sim.economy().countryEffect(country, "gridEfficiency"), fresh)
          << "country " << country;
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

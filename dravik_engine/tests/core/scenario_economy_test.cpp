/*
 * Checks the steps by which a ScenarioBuilder furnishes a world: economy buildings, power plants,
 * market calibration and warm-up, then a year of daily ticks. Most single-step tests start from
 * EconomyWorld, which edits copies of the fixture atlas records before the builder sees them and
 * stops after the country set-up, so a test can call one step by itself. The results are read back
 * from the builder's own state or from a Sim made from a copy of it. The closing tests run the
 * whole build on the real atlases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using B = BuildingType;

/// A fixture world after the country set-up, whose atlas records may be edited.
struct EconomyWorld {
  // The edits go into the atlas before the builder receives it, because the country set-up already
  // reads from that atlas. A test that wants another GDP has to set it afterwards, in the state.
  explicit EconomyWorld(const std::function<void(std::vector<CountryDef>&)>& editCountries = {},
                        const std::function<void(std::vector<ProvinceDef>&)>& editProvinces = {})
      : builder(atlasOf(editCountries, editProvinces), nullptr) {
    builder._newWorld(Difficulty::normal, "ARV", "world2026", 7);
    for (int c = 0; c < fc::count; ++c) builder._initCountry(c);
  }
  // Static because it runs in the initializer of builder, before the object is complete. It edits
  // copies, so the fixture atlas stays the same for other tests.
  static std::shared_ptr<const WorldAtlas> atlasOf(const std::function<void(std::vector<CountryDef>&)>& ec,
                                                   const std::function<void(std::vector<ProvinceDef>&)>& ep) {
    std::vector<CountryDef> countries = fixtureAtlas().countries;
    std::vector<ProvinceDef> provinces = fixtureAtlas().provinces;
    // A default argument leaves the function empty, and calling an empty std::function throws, so
    // it is tested first.
    if (ec) ec(countries);
    if (ep) ep(provinces);
    return fixtureAtlasWith(std::move(countries), std::move(provinces));
  }
  GameState& s() { return builder.state(); }
  // Adds up levels, not buildings: two refineries of levels 2 and 3 count as 5. The provinces come
  // from the atlas record of the country, not from an owner in the state.
  std::int64_t levelsOf(int c, BuildingType type) {
    std::int64_t n = 0;
    for (int p : builder.atlas->countries[static_cast<std::size_t>(c)].provinces)
      for (const BuildingInstance& b : s().provinces[static_cast<std::size_t>(p)].buildings)
        if (b.type == type) n += b.level;
    return n;
  }
  ScenarioBuilder builder;
};

// ---- economy buildings --------------------------------------------------------------------------

TEST(ScenarioEconomy, RefineriesNeedTechOrOil) {
  struct Case {
    int oil;
    int tech;
    double factor;  // 0: none
  };
  // Oil of 2 or more gives 1.25 whatever the tech, as the last row shows with both high. Without
  // that much oil, tech 2 still gives 0.8, and with oil 1 and tech 1 there is no refinery.
  const Case cases[] = {{1, 1, 0}, {2, 1, 1.25}, {0, 2, 0.8}, {3, 4, 1.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "oil " << c.oil << " tech " << c.tech);
    EconomyWorld world([&](std::vector<CountryDef>& countries) {
      countries[fc::kestria].resources.insertOrAssign("oil", c.oil);
      countries[fc::kestria].tech = c.tech;
    });
    world.s().countries[fc::kestria].gdp = 1e9;  // everything affordable
    // With a civil fuel demand of 760 and factor 1.25 this is 1.25 * 760 / 190 = 5 levels. Factor
    // 0 makes the expected count 0.
    const double wanted = c.factor * world.builder._civil(fc::kestria, Good::fuel) / 190;
    world.builder._buildEconomy(fc::kestria);
    EXPECT_EQ(world.levelsOf(fc::kestria, B::refinery), static_cast<std::int64_t>(roundHalfAway(wanted)));
  }
}

TEST(ScenarioEconomy, LandlockedHasNoPortAndNuclearShareWaitsInTheLedger) {
  // The fixture country takes the id FRA, so what the builder does for that id, the resorts and
  // the nuclear share, falls on a small known country.
  EconomyWorld world([](std::vector<CountryDef>& countries) { countries[fc::kestria].id = "FRA"; },
                     [](std::vector<ProvinceDef>& provinces) {
                       for (ProvinceDef& p : provinces) p.coastal = false;
                     });
  world.s().countries[fc::kestria].gdp = 1e9;
  world.builder._buildEconomy(fc::kestria);
  EXPECT_EQ(world.levelsOf(fc::kestria, B::port), 0);
  EXPECT_EQ(world.levelsOf(fc::kestria, B::megaPort), 0);
  EXPECT_GT(world.levelsOf(fc::kestria, B::resort), 0);  // France's four resorts
  // The fallback 0 makes a missing entry fail the comparison.
  EXPECT_DOUBLE_EQ(world.s().countries[fc::kestria].ledger.valueOr("nuclearShare", 0), 0.65);
}

TEST(ScenarioEconomy, ACountryWithoutProvincesGetsNothing) {
  EconomyWorld world([](std::vector<CountryDef>& countries) { countries[fc::mirel].provinces.clear(); });
  // Comparing the whole saved text catches a change in any saved field, not just in buildings.
  const std::string before = writeJson(world.s().toJson());
  world.builder._buildEconomy(fc::mirel);
  EXPECT_EQ(writeJson(world.s().toJson()), before);
}

// ---- power plants -------------------------------------------------------------------------------

struct PowerCase {
  const char* name;
  // True keeps the rivers the atlas already has and adds none; false removes them from every
  // province.
  bool rivers;
  bool deserts;
  bool fossilFree;
  std::int64_t dams;  // -1: any
  bool thermal;
};

TEST(ScenarioPower, RenewablesByGeographyThenThermalForTheRest) {
  // The second row expects thermal plants even though the country's oil, gas and coal are all set
  // to 0.
  const PowerCase cases[] = {
      {"no rivers, no dam", false, false, false, 0, true},
      {"fossil-free without deserts", true, false, true, -1, true},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyWorld world(
        [&](std::vector<CountryDef>& countries) {
          if (c.fossilFree)
            for (const char* key : {"oil", "gas", "coal"})
              countries[fc::arvand].resources.insertOrAssign(key, 0);
          countries[fc::arvand].tech = 3;
        },
        [&](std::vector<ProvinceDef>& provinces) {
          for (ProvinceDef& p : provinces) {
            p.river = c.rivers && p.river;
            if (!c.deserts && p.terrain == Terrain::desert) {
              p.terrain = Terrain::plains;
            }
          }
        });
    world.s().countries[fc::arvand].gdp = 1e9;
    world.builder._buildEconomy(fc::arvand);
    // The copy is taken after _buildEconomy, so it holds the buildings placed by that step.
    Sim sim(GameState(world.s()), nullptr);
    // The builder measures against its own world; the copy only lends the demand.
    world.builder._buildPower(sim, fc::arvand);
    if (c.dams >= 0) {
      EXPECT_EQ(world.levelsOf(fc::arvand, B::hydroDam), c.dams);
    }
    // The three fuels are summed because the case fixes whether thermal plants exist, not which
    // fuel they burn.
    const std::int64_t thermal = world.levelsOf(fc::arvand, B::gasPlant) +
                                 world.levelsOf(fc::arvand, B::coalPlant) +
                                 world.levelsOf(fc::arvand, B::oilPlant);
    EXPECT_EQ(thermal > 0, c.thermal);
    EXPECT_FALSE(world.s().countries[fc::arvand].ledger.contains("nuclearShare"));
  }
}

// ---- market calibration and warm-up --------------------------------------------------------------

TEST(ScenarioMarket, WithoutProductionCivilDemandIsScaledToTheFloor) {
  EconomyWorld world;
  Sim sim(GameState(world.s()), nullptr);  // no buildings: nothing is produced
  world.builder._calibrateMarket(sim);
  for (Good good : allValues<Good>()) {
    SCOPED_TRACE(toName(good));
    const std::size_t g = enumIndex(good);
    EXPECT_DOUBLE_EQ(sim.state.market.prices[g], goodDef(good).price);
    // A null result means the good has no civilian demand, and its scale is then expected to stay
    // 1.0.
    const bool civil = EconomySystem::civilianDemand().get(good) != nullptr;
    for (const CountryState& c : sim.state.countries) {
      EXPECT_DOUBLE_EQ(c.demandScale[g], civil ? 0.25 : 1.0);
      // Stock is thirty times the scaled demand: a civil demand of 8 at scale 0.25 gives 8 * 0.25
      // * 30 = 60.
      EXPECT_NEAR(c.stock[g], world.builder._civil(c.index, good) * c.demandScale[g] * 30, 1e-9);
    }
    EXPECT_LE(sim.state.market.outsideBalance[g], 0);  // the outside sells what the world lacks
  }
}

TEST(ScenarioMarket, WarmUpRestoresMoneyAndRestartsPricesAtDayZero) {
  for (const char* scenario : {"world2026", "energy_crisis"}) {
    SCOPED_TRACE(scenario);
    ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
    auto sim = builder.build(Difficulty::normal, "ARV", scenario, 9);
    GameState& s = sim->state;
    std::vector<std::array<double, 3>> money;
    // Noted before the warm-up and compared exactly afterwards, so the money must be put back and
    // not merely come close. Position in this list has to match the country index.
    for (const CountryState& c : s.countries) money.push_back({c.treasury, c.debt, c.gdp});
    // The day and the tax entry are planted so that the reset shows; a world already at day 0 with
    // empty ledgers would prove nothing.
    s.day = 40;
    s.countries[fc::arvand].ledger.insertOrAssign("taxes", 5.0);
    builder._warmUp(*sim);
    EXPECT_EQ(s.day, 0);
    for (const CountryState& c : s.countries) {
      EXPECT_EQ(c.treasury, money[c.index][0]);
      EXPECT_EQ(c.debt, money[c.index][1]);
      EXPECT_EQ(c.gdp, money[c.index][2]);
      EXPECT_TRUE(c.ledger.empty());
      const double social = c.budget.valueOr(BudgetLine::social, 0);
      EXPECT_GE(social, 0.015);  // the politics step of day 0 keeps the minimum
      EXPECT_LE(social, 0.2);
    }
    for (Good good : allValues<Good>()) {
      const std::size_t g = enumIndex(good);
      EXPECT_EQ(s.market.prices[g], goodDef(good).price);
      // Asserted, not just expected, because the first history entry is read below.
      ASSERT_EQ(s.market.history[g].size(), 1u);
    }
    // In the energy crisis only the history entry for oil carries the factor: a base price of 100
    // would be recorded as 190 while the current price is back at 100.
    const double oilEntry = s.market.history[enumIndex(Good::oil)][0];
    EXPECT_DOUBLE_EQ(oilEntry,
                     goodDef(Good::oil).price * (std::string(scenario) == "energy_crisis" ? 1.9 : 1.0));
  }
}

// ---- the real atlas -----------------------------------------------------------------------------

void expectSoundYear(Sim& sim, const std::shared_ptr<const WorldAtlas>& atlas, int days) {
  for (int d = 0; d < days; ++d) sim.tick();
  for (const CountryState& c : sim.state.countries) {
    // Finite values are checked before saving, since JSON has no number for NaN or infinity.
    ASSERT_TRUE(std::isfinite(c.treasury)) << c.index;
    ASSERT_TRUE(std::isfinite(c.gdp)) << c.index;
    for (double x : c.stock) ASSERT_TRUE(std::isfinite(x)) << c.index;
  }
  const std::string saved = writeJson(sim.state.toJson());
  // Saving, loading and saving again must give the same text. A field that is never written to the
  // save would not be noticed here.
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), atlas).toJson()), saved);
}

// A year of play for every scenario, one test each so they run side by side.
class ScenarioYear : public testing::TestWithParam<const char*> {};

TEST_P(ScenarioYear, BuiltWorldStaysSoundForAYear) {
  const std::string scenario = GetParam();
  const bool medieval = scenario == "medieval1200";
  // The medieval scenario needs its own atlas, and it is built with an empty player id because USA
  // belongs to the modern one.
  const std::shared_ptr<const WorldAtlas> atlas = medieval ? realMedievalAtlas() : realWorldAtlas();
  ScenarioBuilder builder(atlas, nullptr);
  // The built Sim is a temporary that lives until the end of this statement, so the reference
  // stays valid for all 365 days.
  expectSoundYear(*builder.build(Difficulty::normal, medieval ? "" : "USA", scenario, 2026), atlas, 365);
}

INSTANTIATE_TEST_SUITE_P(RealAtlas, ScenarioYear,
                         testing::Values("world2026", "energy_crisis", "arms_race", "recession", "multipolar",
                                         "random_world", "medieval1200"));

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The daily production step: the power grid, buildings at work and the
// population's demand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

// Prices at base and no country modifiers, so each case sets only what it tests.
void plainEconomy(Sim& sim) {
  for (Good g : allValues<Good>()) sim.state.market.prices[enumIndex(g)] = goodDef(g).price;
  for (CountryState& c : sim.state.countries) c.modifiers.clear();
}

class Production : public ::testing::Test {
 protected:
  Production() { plainEconomy(sim); }

  CountryState& nation(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ProvinceState& land(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  // Adds the building straight to the province, past any construction project, and then has the
  // economy drop the effects it keeps.
  void build(int p, BuildingType type, std::int64_t level = 1, double condition = 1) {
    land(p).buildings.push_back({type, level, condition});
    sim.economy().invalidateEffects();
  }
  // One production step only. Unlike tick(), it leaves out the rest of the day, so the figures can
  // be worked out by hand.
  void run() { sim.economy().dailyProduction(); }

  Sim sim{fixtureState(), nullptr};
};

TEST_F(Production, MinesYieldByTheirDepositAndNothingWithoutOne) {
  struct Case {
    std::optional<std::int64_t> deposit;
    std::int64_t level;
    double coal;
  };
  // The deposit sets the yield of one mine level: 12, 20, 34 and 50 for deposits 1 to 4. A deposit
  // of 9 counts as 4. The mine's level multiplies it, 2 x 34 = 68, but even five levels bring
  // nothing without a deposit.
  for (const Case& c : {Case{std::nullopt, 5, 0}, Case{0, 5, 0}, Case{1, 1, 12}, Case{2, 1, 20},
                        Case{3, 1, 34}, Case{4, 1, 50}, Case{9, 1, 50}, Case{3, 2, 68}}) {
    Sim fresh{fixtureState(), nullptr};
    plainEconomy(fresh);
    ProvinceState& p = fresh.state.provinces[province::arvNorth];
    // A missing entry and an entry of 0 are separate cases, and both must yield nothing.
    if (c.deposit) p.deposits.insertOrAssign("coal", *c.deposit);
    p.buildings.push_back({BuildingType::coalMine, c.level, 1});
    fresh.economy().dailyProduction();
    EXPECT_NEAR(fresh.state.countries[country::arvand].produced[enumIndex(Good::coal)], c.coal, 1e-9)
        << "deposit " << c.deposit.value_or(-1) << ", level " << c.level;
  }
}

TEST_F(Production, TheMiningBonusSkipsFossilFuelsAndTheRawBonusDoesNot) {
  struct Case {
    BuildingType mine;
    const char* deposit;
    Good good;
    double mining, allRaw, expected;
  };
  // At deposit 2 an iron mine gives 25 and a coal mine 20. The two bonuses multiply and are not
  // summed: 25 x 1.5 x 1.2 = 45, where a sum would give 42.5. A bonus of -3 would make the factor
  // -2; it stops at 0, so production is never negative here.
  for (const Case& c : {Case{BuildingType::ironMine, "iron", Good::iron, 0.5, 0, 37.5},
                        Case{BuildingType::coalMine, "coal", Good::coal, 0.5, 0, 20},
                        Case{BuildingType::coalMine, "coal", Good::coal, 0, 0.2, 24},
                        Case{BuildingType::ironMine, "iron", Good::iron, 0.5, 0.2, 45},
                        Case{BuildingType::ironMine, "iron", Good::iron, -3, 0, 0}}) {
    Sim fresh{fixtureState(), nullptr};
    plainEconomy(fresh);
    fresh.state.provinces[province::arvHighland].deposits.insertOrAssign(c.deposit, 2);
    fresh.state.provinces[province::arvHighland].buildings.push_back({c.mine, 1, 1});
    CountryState& arvand = fresh.state.countries[country::arvand];
    arvand.modifiers["miningOutput"] = c.mining;
    arvand.modifiers["allRawOutput"] = c.allRaw;
    fresh.economy().dailyProduction();
    EXPECT_NEAR(arvand.produced[enumIndex(c.good)], c.expected, 1e-9) << toName(c.mine) << " " << c.mining;
  }
}

TEST_F(Production, OccupiedLandRunsAtFortyFivePercentButNeedsInFull) {
  struct Case {
    bool occupied;
    double supply, steel, coalBurnt;
  };
  // The plant and the mill each ask 8 coal, 16 together, and the mill 16 iron. On occupied land
  // this demand is still reported in full, while output and the coal really burnt fall to 45 %:
  // 1000 to 450, 10 to 4.5 and 16 to 7.2.
  for (const Case& c : {Case{false, 1000, 10, 16}, Case{true, 450, 4.5, 7.2}}) {
    Sim fresh{fixtureState(), nullptr};
    plainEconomy(fresh);
    // Kestria runs both buildings, in its own capital or in an Arvand province it holds.
    ProvinceState& site = fresh.state.provinces[c.occupied ? province::arvSteppe : province::kesCapital];
    // The owner stays Arvand. Output, demand and use go to the occupier, and the owner gets no
    // power from the plant.
    if (c.occupied) site.occupier = country::kestria;
    site.buildings.push_back({BuildingType::coalPlant, 1, 1});
    site.buildings.push_back({BuildingType::steelMill, 1, 1});
    CountryState& kestria = fresh.state.countries[country::kestria];
    kestria.gdp = 10000;
    kestria.stock[enumIndex(Good::coal)] = 100;
    kestria.stock[enumIndex(Good::iron)] = 100;
    fresh.economy().dailyProduction();
    SCOPED_TRACE(c.occupied ? "occupied" : "own land");
    EXPECT_DOUBLE_EQ(kestria.powerSupply, c.supply);
    // 100 is a hundredth of the GDP, for the people, and 200 is what the steel mill asks. Even the
    // 450 from occupied land covers this, so a lack of power does not blur the 45 %.
    EXPECT_DOUBLE_EQ(kestria.powerDemand, 100 + 200);
    EXPECT_DOUBLE_EQ(kestria.industryDemand[enumIndex(Good::coal)], 16);
    EXPECT_DOUBLE_EQ(kestria.industryDemand[enumIndex(Good::iron)], 16);
    EXPECT_DOUBLE_EQ(kestria.produced[enumIndex(Good::steel)], c.steel);
    EXPECT_DOUBLE_EQ(kestria.consumed[enumIndex(Good::coal)], c.coalBurnt);
    EXPECT_DOUBLE_EQ(fresh.state.countries[country::arvand].powerSupply, 0);
  }
}

TEST(RenewableSiteFactor, SunByLatitudeAndDesertWindByCoastAndOpenLand) {
  struct Case {
    BuildingType plant;
    double lat;
    Terrain terrain;
    bool coastal;
    double renewable, factor;
  };
  // Sun gives 1.4 less a sixtieth for each degree from the equator, never under 0.5; desert adds
  // 0.2 after that floor, and 1.5 is the cap. At 60 degrees desert gives 0.5 + 0.2 = 0.7, and at
  // the equator 1.6 is cut to 1.5. South counts like north. Wind gives 1.2 on the coast and 0.9
  // inland, times 1.1 on plains and tundra. The renewable bonus multiplies the result, which stops
  // at 0, and does nothing for a coal plant.
  const Case cases[] = {
      {BuildingType::solarFarm, 0, Terrain::desert, false, 0, 1.5},
      {BuildingType::solarFarm, 0, Terrain::plains, false, 0, 1.4},
      {BuildingType::solarFarm, 30, Terrain::plains, false, 0, 0.9},
      {BuildingType::solarFarm, 60, Terrain::plains, false, 0, 0.5},
      {BuildingType::solarFarm, 60, Terrain::desert, false, 0, 0.7},
      {BuildingType::solarFarm, -85, Terrain::desert, false, 0, 0.7},
      {BuildingType::solarFarm, 60, Terrain::plains, false, 0.5, 0.75},
      {BuildingType::solarFarm, 0, Terrain::plains, false, -3, 0},
      {BuildingType::windFarm, 50, Terrain::plains, true, 0, 1.32},
      {BuildingType::windFarm, 50, Terrain::tundra, true, 0, 1.32},
      {BuildingType::windFarm, 50, Terrain::plains, false, 0, 0.99},
      {BuildingType::windFarm, 50, Terrain::mountains, false, 0, 0.9},
      {BuildingType::windFarm, 50, Terrain::hills, true, 0.5, 1.8},
      {BuildingType::coalPlant, 0, Terrain::desert, true, 0.5, 1},
  };
  for (const Case& c : cases) {
    // A bare ProvinceDef is enough, as renewableSiteFactor() is static and gets the site and the
    // bonus as arguments. No Sim is needed.
    ProvinceDef site;
    site.lat = c.lat;
    site.terrain = c.terrain;
    site.coastal = c.coastal;
    EXPECT_NEAR(EconomySystem::renewableSiteFactor(buildingDef(c.plant), site, c.renewable), c.factor, 1e-12)
        << toName(c.plant) << " at " << c.lat << " on " << toName(c.terrain);
  }
}

TEST_F(Production, SolarSupplyFollowsTheProvinceAndTheGrid) {
  build(province::arvSteppe, BuildingType::solarFarm, 2);  // desert at 43.98 degrees
  build(province::arvCapital, BuildingType::powerGrid, 1);
  nation(country::arvand).gdp = 10000;
  nation(country::arvand).modifiers["powerOutput"] = 0.06;
  run();
  // The site factor is about 0.867. Two levels of 500 give 1000, and the last factor of 1.1 covers
  // the powerOutput modifier and the powerGrid together, which makes about 954.
  const double sun = 1.4 - 43.9831 / 60 + 0.2;
  EXPECT_NEAR(nation(country::arvand).powerSupply, 1000 * sun * 1.1, 1e-9);
  // Supply is far above the demand of 100, yet the ratio stops at 1: spare power gives no bonus.
  EXPECT_NEAR(nation(country::arvand).powerRatio, 1, 1e-12);
}

TEST_F(Production, SmallEconomiesGetTheirDemandWithoutPlants) {
  struct Case {
    double gdp;
    bool plant;
    double supply, ratio, cement;
  };
  // demand: gdp / 100 for the people (no inhabitants) plus 100 for the cement plant
  for (const Case& c :
       {Case{0, false, 100, 1, 60}, Case{4999, false, 149.99, 1, 60}, Case{5000, false, 0, 0, 18},
        Case{5000, true, 1000, 1, 60}, Case{4999, true, 1000, 1, 60}}) {
    // Below a GDP of 5000 a country without plants gets exactly what it asks: at 4999 that is
    // 49.99 + 100 = 149.99. From 5000 on it gets nothing, and the cement plant falls to 0.3 x 60 =
    // 18. With a plant the real output of 1000 counts, even under the limit.
    Sim fresh{fixtureState(), nullptr};
    plainEconomy(fresh);
    CountryState& arvand = fresh.state.countries[country::arvand];
    arvand.gdp = c.gdp;
    // Coal for the plant, so that its supply is not cut by a missing input. The cement plant
    // itself needs none.
    arvand.stock[enumIndex(Good::coal)] = 50;
    fresh.state.provinces[province::arvWest].buildings.push_back({BuildingType::cementPlant, 1, 1});
    if (c.plant)
      fresh.state.provinces[province::arvNorth].buildings.push_back({BuildingType::coalPlant, 1, 1});
    fresh.economy().dailyProduction();
    SCOPED_TRACE("gdp " + std::to_string(c.gdp) + (c.plant ? " with a plant" : ""));
    EXPECT_NEAR(arvand.powerSupply, c.supply, 1e-9);
    EXPECT_NEAR(arvand.powerRatio, c.ratio, 1e-12);
    // Electricity users run at 0.7 x ratio + 0.3.
    EXPECT_NEAR(arvand.produced[enumIndex(Good::cement)], c.cement, 1e-9);
  }
}

TEST_F(Production, PriceFactorsFollowTheStoredPriceWithinTheirBand) {
  struct Case {
    double ratio, factor;
  };
  // The factor is 0.55 + 0.45 x the price over its base, held between 0.6 and 1.2. A ratio of 0.3
  // gives 0.685, a ratio of 0 would give 0.55 and is raised to 0.6, and 13 / 9 is the ratio at
  // which 1.2 is just reached.
  for (const Case& c : {Case{0, 0.6}, Case{0.3, 0.685}, Case{1, 1}, Case{13.0 / 9, 1.2}, Case{4, 1.2}}) {
    sim.state.market.prices[enumIndex(Good::steel)] = c.ratio * goodDef(Good::steel).price;
    sim.state.market.shocks = {{Good::steel, 50, 999}};  // shocks leave the factor alone
    // The same Sim runs for all the ratios, so each day must work out the factor from the current
    // price and not keep the one before.
    run();
    EXPECT_NEAR(sim.economy().priceFactor()[enumIndex(Good::steel)], c.factor, 1e-12) << c.ratio;
  }
}

TEST_F(Production, DearOutputsRunTwentyPercentAboveTheInputLimitedRate) {
  struct Case {
    double priceRatio, iron, steel;
  };
  // A steel mill: 16 iron and 8 coal make 10 steel; cement plants need no input.
  for (const Case& c : {Case{1, 16, 10}, Case{13.0 / 9, 16, 12}, Case{4, 8, 6}, Case{0.3, 16, 6.85}}) {
    Sim fresh{fixtureState(), nullptr};
    plainEconomy(fresh);
    fresh.state.market.prices[enumIndex(Good::steel)] = c.priceRatio * goodDef(Good::steel).price;
    fresh.state.provinces[province::arvWest].buildings.push_back({BuildingType::steelMill, 1, 1});
    CountryState& arvand = fresh.state.countries[country::arvand];
    arvand.stock[enumIndex(Good::iron)] = c.iron;
    // Coal is plentiful, so iron alone is the limiting input.
    arvand.stock[enumIndex(Good::coal)] = 100;
    fresh.economy().dailyProduction();
    EXPECT_NEAR(arvand.produced[enumIndex(Good::steel)], c.steel, 1e-9) << c.priceRatio;
    // Coal use follows the steel really made and not the mill's nominal need: 12 steel take 9.6
    // coal, 6 steel take 4.8.
    EXPECT_NEAR(arvand.consumed[enumIndex(Good::coal)], 8 * c.steel / 10, 1e-9) << c.priceRatio;
  }
}

// The walk meets one country's mills, another's, then the first's again: each runs on
// the inputs of the land that holds it, whatever ran before it.
TEST_F(Production, EachCountrysMillsRunOnItsOwnInputs) {
  // The mills are placed so that Kestria's may not inherit anything from Arvand's: a full input
  // share carried over from the first mill would give Kestria 10 steel instead of 5.
  for (const int p : {province::arvWest, province::kesCapital, province::sunWest})
    land(p).buildings.push_back({BuildingType::steelMill, 1, 1});
  // Sundar's land held by Arvand gives Arvand its second mill, which must draw on Arvand's stocks
  // and not on the owner's.
  land(province::sunWest).occupier = country::arvand;
  // A mill asks 16 iron and 8 coal for 10 steel: Arvand holds all its two mills ask, Kestria half.
  nation(country::arvand).stock[enumIndex(Good::iron)] = 32;
  // Half of the 16 iron one mill asks. Coal is ample for both countries, so only the iron makes
  // the difference.
  nation(country::kestria).stock[enumIndex(Good::iron)] = 8;
  for (const int c : {country::arvand, country::kestria}) nation(c).stock[enumIndex(Good::coal)] = 100;
  sim.economy().invalidateEffects();
  run();
  // Arvand's second mill stands on occupied land and runs at 45 %.
  EXPECT_NEAR(nation(country::arvand).produced[enumIndex(Good::steel)], 10 + 4.5, 1e-9);
  EXPECT_NEAR(nation(country::kestria).produced[enumIndex(Good::steel)], 5, 1e-9);
  // All 8 iron are used up and no more, although the mill asked for 16.
  EXPECT_NEAR(nation(country::kestria).consumed[enumIndex(Good::iron)], 8, 1e-9);
}

TEST_F(Production, FarmsRunWithoutFertilizerAndYieldByLand) {
  struct Case {
    int province;
    double fertilizer;
    double dryFarming, farmOutput;
    double food, fertilizerUsed;
  };
  // A farm gives 6 food times its land factor and wants 0.3 fertilizer. Without any it runs at 75
  // %, and the last quarter comes in step with the share it gets: half the fertilizer gives 0.875.
  // In the first row that is 6 x 1.2 x 0.75 = 5.4. A farmOutput of -4 stops the food at 0, but the
  // farm still uses its fertilizer.
  const Case cases[] = {
      {province::arvWest, 0, 0, 0, 6 * 1.2 * 0.75, 0},         // plains
      {province::arvWest, 0.15, 0, 0, 6 * 1.2 * 0.875, 0.15},  // half the fertilizer
      {province::arvWest, 5, 0, 0, 6 * 1.2, 0.3},
      {province::kesMarsh, 5, 0, 0, 6 * 1.4 * 1.35, 0.3},  // wetlands on a river
      {province::arvSteppe, 5, 1, 0, 6 * 0.25 * 2, 0.3},   // desert with dry farming
      {province::arvWest, 5, 1, 0.5, 6 * 1.2 * 1.5, 0.3},  // dry farming only helps deserts
      {province::arvWest, 5, 0, -4, 0, 0.3},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    plainEconomy(fresh);
    ProvinceState& p = fresh.state.provinces[static_cast<std::size_t>(c.province)];
    p.buildings.push_back({BuildingType::farm, 1, 1});
    // The province is not occupied in these cases, so its owner is also the one who supplies the
    // fertilizer and gets the food.
    CountryState& holder = fresh.state.countries[static_cast<std::size_t>(p.owner)];
    holder.stock[enumIndex(Good::fertilizer)] = c.fertilizer;
    holder.modifiers["dryFarming"] = c.dryFarming;
    holder.modifiers["farmOutput"] = c.farmOutput;
    fresh.economy().dailyProduction();
    SCOPED_TRACE("province " + std::to_string(c.province) + ", fertilizer " + std::to_string(c.fertilizer));
    EXPECT_NEAR(holder.produced[enumIndex(Good::food)], c.food, 1e-9);
    EXPECT_NEAR(holder.consumed[enumIndex(Good::fertilizer)], c.fertilizerUsed, 1e-12);
  }
}

TEST_F(Production, IrrigationAndBuildingBonusesRaiseTheirGoods) {
  // Two farms, but irrigation beside only one of them, so a bonus that spread to the whole country
  // would show in the total.
  build(province::arvWest, BuildingType::farm);
  build(province::arvWest, BuildingType::irrigation);  // irrigation 0.4, for this province only
  build(province::arvCapital, BuildingType::farm);
  build(province::arvCapital, BuildingType::cementPlant);
  build(province::arvNorth, BuildingType::quarry, 2);       // cement +30 % across the country
  build(province::arvNorth, BuildingType::foodProcessing);  // food +10 % across the country
  // Enough for both farms, which want 0.3 each, so fertilizer does not lower the yield.
  nation(country::arvand).stock[enumIndex(Good::fertilizer)] = 1;
  nation(country::arvand).modifiers["foodOutput"] = 0.5;
  run();
  // These are 10.08 and 2.43. The country's modifier and the bonus from the foodProcessing
  // building multiply, 1.5 x 1.1 = 1.65, and are not added to 1.6: the total is about 20.64.
  const double irrigated = 6 * 1.2 * 1.4, urban = 6 * 0.3 * 1.35;
  EXPECT_NEAR(nation(country::arvand).produced[enumIndex(Good::food)], (irrigated + urban) * 1.5 * 1.1, 1e-9);
  // The quarry's two levels make the 30 %, so each level brings 15 %.
  EXPECT_NEAR(nation(country::arvand).produced[enumIndex(Good::cement)], 60 * 1.3, 1e-9);
}

TEST_F(Production, ThePopulationIsServedFromTheStocksThenTheArmy) {
  struct Case {
    double food, fuel, military;
    double foodShortage, foodLeft, fuelShortage, fuelLeft;
  };
  // 2 million people and a GDP of 10,000: food 1.6, fuel 4 a day.
  for (const Case& c :
       {Case{10, 10, 0, 0, 8.4, 0, 6}, Case{0.8, 2, 0, 0.5, 0, 0.5, 0}, Case{0, 0, 0, 1, 0, 1, 0},
        Case{-3, 5, 3, 1, 0, 0, 0}, Case{5, 10, 3, 0, 3.4, 0, 3}}) {
    // In the fourth case food starts at -3, which counts as an empty stock and ends at 0. Its 5
    // fuel serve the people's 4 first and leave 1 for an army that wants 3. The people therefore
    // have no shortage, and what the army lacks is not counted as one. In the last case 10 - 4 - 3
    // leaves 3.
    Sim fresh{fixtureState(), nullptr};
    plainEconomy(fresh);
    CountryState& arvand = fresh.state.countries[country::arvand];
    arvand.population = 2'000'000;
    arvand.gdp = 10000;
    arvand.stock[enumIndex(Good::food)] = c.food;
    arvand.stock[enumIndex(Good::fuel)] = c.fuel;
    arvand.militaryFuel = c.military;
    fresh.economy().dailyProduction();
    SCOPED_TRACE("food " + std::to_string(c.food) + ", fuel " + std::to_string(c.fuel));
    // Demand is what the people ask, so it stays the same when the stocks cannot meet it. The
    // shortage is the share left unserved, from 0 to 1.
    EXPECT_NEAR(arvand.civilDemand[enumIndex(Good::food)], 1.6, 1e-12);
    EXPECT_NEAR(arvand.civilDemand[enumIndex(Good::fuel)], 4, 1e-12);
    EXPECT_NEAR(arvand.shortage[enumIndex(Good::food)], c.foodShortage, 1e-12);
    EXPECT_NEAR(arvand.stock[enumIndex(Good::food)], c.foodLeft, 1e-12);
    EXPECT_NEAR(arvand.shortage[enumIndex(Good::fuel)], c.fuelShortage, 1e-12);
    EXPECT_NEAR(arvand.stock[enumIndex(Good::fuel)], c.fuelLeft, 1e-12);
    // Oil has no civil demand, so its shortage has to be 0 even when there is none in stock.
    EXPECT_EQ(arvand.shortage[enumIndex(Good::oil)], 0);
    for (double s : arvand.stock) EXPECT_GE(s, 0);
  }
}

TEST_F(Production, DemandScalesPerGoodAndFollowsTheTable) {
  CountryState& arvand = nation(country::arvand);
  arvand.population = 3'000'000;
  arvand.gdp = 50'000;
  arvand.demandScale[enumIndex(Good::medicine)] = 2;
  // Demand has a part for each million people and a part for each 1000 of GDP, and demandScale
  // multiplies it. Medicine comes to 0.25 x 3 x 2 = 1.5 and cement to 0.15 + 4 = 4.15.
  EXPECT_NEAR(sim.economy().civilDemand(country::arvand, Good::medicine), 0.25 * 3 * 2, 1e-12);
  EXPECT_NEAR(sim.economy().civilDemand(country::arvand, Good::cement), 0.05 * 3 + 0.08 * 50, 1e-12);
  EXPECT_EQ(sim.economy().civilDemand(country::arvand, Good::oil), 0);
  // Indexes on either side of the valid range, -1 and count, must answer 0 and not read outside
  // the list of countries.
  EXPECT_EQ(sim.economy().civilDemand(-1, Good::food), 0);
  EXPECT_EQ(sim.economy().civilDemand(country::count, Good::food), 0);
  EXPECT_EQ(EconomySystem::civilianDemand().size(), 11u);
}

TEST_F(Production, CivilElectricityByPeopleAndGdp) {
  struct Case {
    double energyDemand, expected;
  };
  // Arvand is of income class 2: 80 per million.
  for (const Case& c : {Case{0, 260}, Case{0.5, 390}, Case{-2, 0}}) {
    CountryState& arvand = nation(country::arvand);
    arvand.population = 2'000'000;
    arvand.gdp = 10000;
    arvand.modifiers["energyDemand"] = c.energyDemand;
    EXPECT_NEAR(sim.economy().powerDemandCivil(country::arvand), c.expected, 1e-12) << c.energyDemand;
  }
  EXPECT_EQ(sim.economy().powerDemandCivil(-1), 0);
}

TEST_F(Production, TheDayStartsFreshAndDeadCountriesDemandNothing) {
  CountryState& kestria = nation(country::kestria);
  kestria.alive = false;
  kestria.population = 1'000'000;
  kestria.stock[enumIndex(Good::food)] = 10;
  // Leftovers from the day before, put into the dead country as well. The day has to clear them
  // for all, or yesterday's figures would be counted again.
  for (CountryState& c : sim.state.countries) {
    c.ledger.insertOrAssign("exports", 5);
    c.produced[enumIndex(Good::oil)] = 7;
    c.powerSupply = 3;
  }
  run();
  for (const CountryState& c : sim.state.countries) {
    EXPECT_TRUE(c.ledger.empty());
    EXPECT_EQ(c.produced[enumIndex(Good::oil)], 0);
    EXPECT_EQ(c.powerSupply, c.powerDemand);  // no plants anywhere, small economies
  }
  EXPECT_EQ(kestria.powerDemand, 0);
  // A living country with a million people would have eaten 0.8 of this food.
  EXPECT_EQ(kestria.stock[enumIndex(Good::food)], 10);
}

TEST(MedievalProduction, NoElectricityAndNoFuelDemand) {
  // The era holds for the whole program: the static civilianDemand() has 6 entries here and 11 in
  // the modern test. This object is declared first and so destroyed last, after the Sim, and keeps
  // the medieval era from reaching later tests.
  ScopedEra restore(currentEra());
  Sim sim(fixtureState("medieval1200"), nullptr);
  CountryState& first = sim.state.countries[0];
  first.population = 2'000'000;
  first.gdp = 10000;
  sim.economy().dailyProduction();
  EXPECT_EQ(first.powerDemand, 0);
  // Nothing is asked and nothing supplied, and the ratio is then 1 and not 0 / 0, so no building
  // is slowed for want of power.
  EXPECT_EQ(first.powerRatio, 1);
  EXPECT_EQ(first.civilDemand[enumIndex(Good::fuel)], 0);
  // Two million people ask 0.1 and the GDP of 10000 another 0.1, which makes 0.2 timber a day.
  EXPECT_NEAR(first.civilDemand[enumIndex(Good::timber)], 0.05 * 2 + 0.01 * 10, 1e-12);
  EXPECT_NEAR(first.civilDemand[enumIndex(Good::medicine)], 0.04 * 2, 1e-12);
  EXPECT_EQ(EconomySystem::civilianDemand().size(), 6u);
}

// ---- figures kept from one day to the next ---------------------------------------------------

// The economy keeps each country's modifiers and the day's building sums between
// its steps and its days. Whatever changes between two days, and however it is
// written, the next day must come out as in a Sim that kept nothing.
TEST(EconomyKeptFigures, AChangeBetweenDaysComesOutAsInAFreshSim) {
  // The captured values are copied into the returned function, which is called long after setMod()
  // has ended. The name is a string literal, so its pointer stays valid.
  const auto setMod = [](const char* name, double value) {
    return [=](GameState& s) { s.countries[country::arvand].modifiers[name] = value; };
  };
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
  };
  const std::vector<Case> cases{
      {"farm output", setMod("farmOutput", 0.5)},
      {"a good's own output", setMod("steelOutput", 0.3)},
      {"industry output", setMod("industryOutput", 0.4)},
      {"raw output", setMod("allRawOutput", 0.5)},
      {"renewable output", setMod("renewableOutput", 0.5)},
      {"power output", setMod("powerOutput", -0.5)},
      {"energy demand", setMod("energyDemand", 2)},
      {"import cost", setMod("importCost", 0.5)},
      {"tax rate", setMod("taxRate", 0.3)},
      {"tourism", setMod("tourism", 1)},
      {"subsidies", setMod("subsidySpend", 0.05)},
      {"debt interest", setMod("debtInterest", 1)},
      {"construction speed", setMod("constructionSpeed", 0.5)},
      {"the table replaced",
       [](GameState& s) {
         // Swaps the whole table for a new one, where the cases above write a single entry. The
         // value also differs from the 0.1 that played() sets, so figures kept from the old table
         // would show.
         s.countries[country::arvand].modifiers = {{"farmOutput", -0.5}};
       }},
      {"the table copied from another country",
       [](GameState& s) { s.countries[country::arvand].modifiers = s.countries[country::sundar].modifiers; }},
      {"a building raised",
       [](GameState& s) { s.provinces[province::arvNorth].buildings.edit().back().level += 2; }},
      {"a building damaged",
       [](GameState& s) { s.provinces[province::arvNorth].buildings.edit().front().condition = 0.3; }},
      {"a province occupied",
       [](GameState& s) { s.provinces[province::arvNorth].occupier = country::baltora; }},
      {"a province given to another country",
       [](GameState& s) { s.provinces[province::arvNorth].owner = country::baltora; }},
      {"the world put back as it stood with a building more",
       [](GameState& s) {
         // The change comes in by assigning a whole state and not by editing the province in
         // place. The kept figures have to notice that too.
         GameState other = s;
         other.provinces[province::arvNorth].buildings.push_back({BuildingType::coalPlant, 1, 1});
         s = other;
       }},
      {"a building torn down", [](GameState& s) { s.provinces[province::arvNorth].buildings.pop_back(); }},
      {"a building added elsewhere",
       [](GameState& s) {
         s.provinces[province::arvWest].buildings.push_back({BuildingType::powerGrid, 2, 1});
       }},
      {"every building gone", [](GameState& s) { s.provinces[province::arvNorth].buildings.clear(); }},
      // Neither takes a new stamp in the province whose figures move.
      {"a richer deposit found under the mine",
       [](GameState& s) { s.provinces[province::arvNorth].deposits.insertOrAssign("iron", 4); }},
      {"the buildings moved to another province, the same list",
       [](GameState& s) {
         // A reference, so that clear() empties the real list. The copies are made first, since
         // nothing could be copied from an emptied list.
         auto& north = s.provinces[province::arvNorth].buildings;
         for (const BuildingInstance& b : north) s.provinces[province::arvWest].buildings.push_back(b);
         north.clear();
       }},
  };
  // Arvand with an economy, farms, a plant, a mine and a mill and a project, played for a few days.
  const auto played = [] {
    // Built anew for each case, so that one change never meets the leftovers of another.
    auto sim = std::make_unique<Sim>(fixtureState(), nullptr);
    CountryState& arvand = sim->state.countries[country::arvand];
    arvand.modifiers = {{"farmOutput", 0.1}};
    // Above the limit of 5000, so power has to come from the country's own plant and the power
    // modifiers have something to act on.
    arvand.gdp = 20'000;
    arvand.treasury = 500;
    // Without a debt the case that changes debtInterest would make no difference to the day.
    arvand.debt = 0.5 * arvand.gdp;
    arvand.stock.fill(50);
    sim->state.market.outsideBalance.fill(-1000);  // the outside world sells what Arvand lacks
    ProvinceState& north = sim->state.provinces[province::arvNorth];
    north.deposits.insertOrAssign("iron", 2);
    // The order counts: the powerGrid goes in last, and it is the building that the cases with
    // back() and pop_back() raise or tear down.
    for (BuildingType type : {BuildingType::farm, BuildingType::solarFarm, BuildingType::ironMine,
                              BuildingType::steelMill, BuildingType::powerGrid})
      north.buildings.push_back({type, 1, 1});
    // Work lasting 50 days is still going on after the few days played, so a change in
    // construction speed has a project to act on.
    arvand.construction.push_back(ConstructionProject{
        .province = province::arvCapital, .type = BuildingType::farm, .days = 50, .totalDays = 50});
    sim->economy().invalidateEffects();
    // These days fill the figures the economy keeps. Without them there would be nothing outdated
    // to find after the change.
    for (int d = 0; d < 3; ++d) sim->tick();
    return sim;
  };
  // The whole saved state is compared as text, so a difference in any saved figure counts and not
  // just those of Arvand.
  const auto saved = [](const Sim& sim) { return writeJson(sim.state.toJson()); };
  // A Sim made from a state recounts every modifier table; the tables are put back as they were.
  const auto fresh = [](const GameState& state) {
    auto sim = std::make_unique<Sim>(state, nullptr);
    // The constructor's recount would also overwrite tables that were set by hand, as in played(),
    // and the copies would then differ from the Sim that was played before any change is made.
    for (std::size_t i = 0; i < state.countries.size(); ++i)
      sim->state.countries[i].modifiers = state.countries[i].modifiers;
    return sim;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sim = played();
    // Both copies are taken before the change, so all three Sims start from the same day. The
    // clean one gets the change but has no kept figures, and the untouched one never gets it.
    const auto clean = fresh(sim->state);
    const auto untouched = fresh(sim->state);
    c.change(sim->state);
    c.change(clean->state);
    sim->tick();
    clean->tick();
    untouched->tick();
    // The played Sim has to reach the same day as the clean one. A figure kept by mistake from
    // before the change would make the two texts differ.
    EXPECT_EQ(saved(*sim), saved(*clean));
    // This guards the comparison above: a change with no effect on the day would let it pass
    // without testing anything.
    EXPECT_NE(saved(*untouched), saved(*clean)) << "the change shows in the day";
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

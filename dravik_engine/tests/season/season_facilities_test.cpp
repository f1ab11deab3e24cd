// The levelled buildings of a season start on the fixture world: placing
// levels of a type, the province ranking, the farmland rating and the
// modern and medieval plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

struct FacilityWorld {
  Sim sim;
  explicit FacilityWorld(const std::string& scenario = "world2026") : sim(fixtureState(scenario), nullptr) {
    sim.index.rebuild();
  }
  ProvinceState& province(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  SeasonSystem& season() { return sim.season(); }
  std::int64_t level(int province, BuildingType type) {
    const BuildingInstance* b = this->province(province).find(type);
    return b ? b->level : 0;
  }
  /// Levels of the type over the country's provinces.
  std::int64_t total(int country, BuildingType type) {
    std::int64_t n = 0;
    for (const int i : sim.index.owned(country)) n += level(i, type);
    return n;
  }
  void give(int province, int country, double population) {
    this->province(province).owner = country;
    this->province(province).population = population;
    sim.index.rebuild();
  }
};

// ---- placing levels ----------------------------------------------------------------------------

TEST(SeasonFacilities, PutStopsAtTheMaximumAndFillGoesPast) {
  ASSERT_EQ(buildingDef(BuildingType::railway).maxLevel, 2);
  FacilityWorld w;
  w.province(p::arvWest).buildings.clear();
  EXPECT_EQ(w.season()._put({p::arvWest}, BuildingType::railway, 3), 2);
  EXPECT_EQ(w.level(p::arvWest, BuildingType::railway), 2);
  EXPECT_EQ(w.province(p::arvWest).buildings.back().condition, 1);

  FacilityWorld filled;
  filled.province(p::arvWest).buildings.clear();
  filled.season()._fill({p::arvWest}, BuildingType::railway, 3);
  EXPECT_EQ(filled.level(p::arvWest, BuildingType::railway), 3);

  // The second province takes what the first cannot, before anything goes past the maximum.
  FacilityWorld two;
  two.province(p::arvWest).buildings.clear();
  two.province(p::arvNorth).buildings.clear();
  two.season()._fill({p::arvWest, p::arvNorth}, BuildingType::railway, 5);
  EXPECT_EQ(two.level(p::arvWest, BuildingType::railway), 3);
  EXPECT_EQ(two.level(p::arvNorth, BuildingType::railway), 2);
}

TEST(SeasonFacilities, PutRaisesTheSlotsOfAFullProvince) {
  FacilityWorld w;
  ProvinceState& west = w.province(p::arvWest);
  west.slots = 6;
  west.buildings.clear();
  for (const BuildingType t : {BuildingType::farm, BuildingType::livestock, BuildingType::hospital,
                               BuildingType::university, BuildingType::housing, BuildingType::quarry})
    west.buildings.push_back(BuildingInstance{.type = t, .level = 1, .condition = 1});
  EXPECT_EQ(w.season()._put({p::arvWest}, BuildingType::airport, 1), 1);
  EXPECT_EQ(west.slots, 7);
  EXPECT_EQ(west.buildings.size(), 7u);
  EXPECT_EQ(west.buildings.back().type, BuildingType::airport);
  // Raising an existing building needs no slot.
  EXPECT_EQ(w.season()._put({p::arvWest}, BuildingType::farm, 2), 2);
  EXPECT_EQ(west.slots, 7);
}

TEST(SeasonFacilities, SiteRulesSkipProvinces) {
  ASSERT_TRUE(buildingDef(BuildingType::ironMine).deposit.has_value());
  FacilityWorld w;
  for (const int i : {p::arvWest, p::arvHighland}) w.province(i).buildings.clear();
  // No iron anywhere: nothing placed, and the fill finds no mine to raise.
  EXPECT_EQ(w.season()._put({p::arvWest, p::arvHighland}, BuildingType::ironMine, 2), 0);
  w.season()._fill({p::arvWest, p::arvHighland}, BuildingType::ironMine, 2);
  EXPECT_EQ(w.level(p::arvWest, BuildingType::ironMine) + w.level(p::arvHighland, BuildingType::ironMine), 0);
  // Below 1 of the deposit counts as none.
  w.province(p::arvWest).deposits.insertOrAssign(*buildingDef(BuildingType::ironMine).deposit, 0);
  w.province(p::arvHighland).deposits.insertOrAssign(*buildingDef(BuildingType::ironMine).deposit, 1);
  EXPECT_EQ(w.season()._put({p::arvWest, p::arvHighland}, BuildingType::ironMine, 1), 1);
  EXPECT_EQ(w.level(p::arvHighland, BuildingType::ironMine), 1);
  // A port needs a coast: the inland highland is passed over.
  ASSERT_TRUE(buildingDef(BuildingType::port).coastal);
  EXPECT_EQ(w.season()._put({p::arvHighland, p::arvWest}, BuildingType::port, 1), 1);
  EXPECT_EQ(w.level(p::arvHighland, BuildingType::port), 0);
  EXPECT_EQ(w.level(p::arvWest, BuildingType::port), 1);
}

// ---- ranking and farmland ----------------------------------------------------------------------

TEST(SeasonFacilities, RankedPutsTheCapitalFirstThenThePopulous) {
  FacilityWorld w;
  // Baltora's capital made smaller than two of its provinces.
  w.province(p::balCapital).population = 1000;
  const std::vector<int> ranked = w.season()._ranked(c::baltora);
  ASSERT_EQ(ranked.size(), 10u);
  EXPECT_EQ(ranked[0], p::balCapital);
  EXPECT_EQ(ranked[1], p::balCentral);  // 2.5 million
  EXPECT_EQ(ranked[2], p::balValley);   // 1.6 million
  // Equal populations go by province index.
  w.province(p::balHills).population = 5e6;
  w.province(p::balNorth).population = 5e6;
  EXPECT_EQ(w.season()._ranked(c::baltora)[1], p::balNorth);
  EXPECT_EQ(w.season()._ranked(c::baltora)[2], p::balHills);
  // The capital lost: the most populous leads.
  w.give(p::balCapital, c::arvand, 9e6);
  EXPECT_EQ(w.season()._ranked(c::baltora)[0], p::balNorth);
  EXPECT_EQ(w.season()._ranked(c::arvand)[0], p::arvCapital) << "another's capital is no capital";
}

TEST(SeasonFacilities, FarmlandByTerrainAndRiver) {
  FacilityWorld w;
  struct Case {
    int province;
    double rating;
  };
  // One province of each terrain; the river ones gain 35%.
  const Case cases[] = {
      {p::arvWest, 1.2},             // plains
      {p::balSouth, 0.25},           // desert
      {p::frontier, 0.4},            // mountains
      {p::arvHighland, 0.4 * 1.35},  // mountains with a river
      {p::arvNorth, 0.8},            // hills
      {p::arvForest, 0.8},           // forest
      {p::balJungle, 0.7},           // jungle
      {p::arvCape, 0.1},             // tundra
      {p::balDelta, 1.4},            // wetlands
      {p::kesMarsh, 1.4 * 1.35},     // wetlands with a river
      {p::arvCapital, 0.3 * 1.35},   // urban with a river
      {p::sunSouth, 1.2 * 1.35},     // plains with a river
  };
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(w.season().farmOut(k.province), k.rating) << k.province;
}

TEST(SeasonFacilities, FarmsPreferWetlandsAndRiverPlains) {
  FacilityWorld w;
  // Baltora gains Sundar's river plains as its sixth province.
  w.give(p::sunSouth, c::baltora, 800000);
  const std::vector<int> ranked = w.season()._ranked(c::baltora);
  ASSERT_EQ(std::find(ranked.begin(), ranked.end(), p::sunSouth) - ranked.begin(), 5);
  w.season()._standardFacilities(c::baltora);
  // The first farm (river plains 1.62) takes the irrigation; farms fill it, then the delta (1.4),
  // then the dry plains of the capital (1.2).
  EXPECT_EQ(w.level(p::sunSouth, BuildingType::irrigation), 1);
  EXPECT_EQ(w.level(p::sunSouth, BuildingType::farm), 5);
  EXPECT_EQ(w.level(p::balDelta, BuildingType::farm), 3);
  EXPECT_EQ(w.level(p::balCapital, BuildingType::farm), 0);
  EXPECT_EQ(w.total(c::baltora, BuildingType::farm), 8);
}

// ---- the plans ---------------------------------------------------------------------------------

TEST(SeasonFacilities, TheModernPlanReplacesTheOldBuildings) {
  FacilityWorld w;
  CountryState& arvand = w.sim.state.countries[c::arvand];
  w.province(p::arvSteppe)
      .buildings.push_back(BuildingInstance{.type = BuildingType::nuclearPlant, .level = 2});
  arvand.construction.push_back(ConstructionProject{});
  w.season()._standardFacilities(c::arvand);
  EXPECT_EQ(w.total(c::arvand, BuildingType::nuclearPlant), 0);
  EXPECT_TRUE(arvand.construction.empty());
  EXPECT_TRUE(arvand.production.empty());
  struct Row {
    BuildingType type;
    std::int64_t levels;
  };
  const Row rows[] = {
      {BuildingType::farm, 8},           {BuildingType::livestock, 5},   {BuildingType::irrigation, 1},
      {BuildingType::foodProcessing, 1}, {BuildingType::granary, 1},     {BuildingType::fishingPort, 2},
      {BuildingType::gasPlant, 8},       {BuildingType::powerGrid, 1},   {BuildingType::quarry, 1},
      {BuildingType::refinery, 1},       {BuildingType::cementPlant, 1}, {BuildingType::pharmaFactory, 1},
      {BuildingType::textileFactory, 2}, {BuildingType::hospital, 4},    {BuildingType::university, 3},
      {BuildingType::housing, 3},        {BuildingType::airport, 1},     {BuildingType::highways, 1},
      {BuildingType::port, 1},           {BuildingType::railway, 0}};
  for (const Row& r : rows) EXPECT_EQ(w.total(c::arvand, r.type), r.levels) << toName(r.type);
  // The fixture's provinces hold no deposits: the survey stands in for the mines.
  EXPECT_EQ(w.level(p::arvCapital, BuildingType::geologicalSurvey), 3);
  EXPECT_EQ(w.level(p::arvCapital, BuildingType::port), 1);
  EXPECT_EQ(w.season().facilityLevels(c::arvand),
            8 + 5 + 1 + 1 + 1 + 2 + 8 + 1 + 3 + 1 + 1 + 1 + 1 + 2 + 4 + 3 + 3 + 1 + 1 + 1);
}

TEST(SeasonFacilities, MinesGoOnTheRichestDeposits) {
  FacilityWorld w;
  w.province(p::arvForest).deposits = {{"timber", 3}, {"iron", 2}};
  w.province(p::arvHighland).deposits = {{"iron", 3}};
  w.province(p::arvNorth).deposits = {{"coal", 1}};
  w.season()._standardFacilities(c::arvand);
  // Amount 3 first, in ranked order (the forest ranks above the highland): two levels of
  // logging, then one of iron; nothing is left for the survey.
  EXPECT_EQ(w.level(p::arvForest, BuildingType::loggingCamp), 2);
  EXPECT_EQ(w.level(p::arvHighland, BuildingType::ironMine), 1);
  EXPECT_EQ(w.level(p::arvForest, BuildingType::ironMine), 0);
  EXPECT_EQ(w.total(c::arvand, BuildingType::coalMine), 0);
  EXPECT_EQ(w.total(c::arvand, BuildingType::geologicalSurvey), 0);
}

TEST(SeasonFacilities, ALandlockedModernCountry) {
  FacilityWorld w;
  w.season()._standardFacilities(c::kestria);
  EXPECT_EQ(w.total(c::kestria, BuildingType::livestock), 7);
  EXPECT_EQ(w.total(c::kestria, BuildingType::fishingPort), 0);
  EXPECT_EQ(w.total(c::kestria, BuildingType::port), 0);
  EXPECT_EQ(w.level(p::kesCapital, BuildingType::railway), 1);
  // The marsh on its river is the better farmland.
  EXPECT_EQ(w.level(p::kesMarsh, BuildingType::irrigation), 1);
}

TEST(SeasonFacilities, TheMedievalPlan) {
  ScopedEra era(Era::medieval);
  FacilityWorld w("medieval1200");
  const int varen = fixture::kingdom::varen;
  w.season()._medievalFacilities(varen);
  const int first = w.season()._ranked(varen).front();
  EXPECT_EQ(first, p::arvCapital);
  // No deposits: a logging camp of 3 levels on woods set to at least 1.
  EXPECT_EQ(w.level(first, BuildingType::loggingCamp), 3);
  EXPECT_GE(w.province(first).deposits.valueOr("timber", 0), 1);
  EXPECT_EQ(w.total(varen, BuildingType::farm), 6);
  EXPECT_EQ(w.total(varen, BuildingType::livestock), 3);
  EXPECT_EQ(w.level(first, BuildingType::quarry), 2);
  EXPECT_EQ(w.total(varen, BuildingType::steelMill), 2);
  EXPECT_EQ(w.level(first, BuildingType::resort), 2);
  EXPECT_EQ(w.level(first, BuildingType::university), 2);
  EXPECT_EQ(w.total(varen, BuildingType::port), 1);
  EXPECT_EQ(w.total(varen, BuildingType::gasPlant), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

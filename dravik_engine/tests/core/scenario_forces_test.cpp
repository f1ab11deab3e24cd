#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/scenario.h"
#include "rules/buildings.h"
#include "rules/units.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using U = UnitType;
using B = BuildingType;

/// A builder holding a fresh fixture world (no set-up run) whose atlas records may be edited.
struct StepWorld {
  explicit StepWorld(const std::function<void(std::vector<CountryDef>&)>& edit = {},
                     std::vector<ProvinceDef> provinces = fixtureAtlas().provinces)
      : builder(atlasOf(edit, std::move(provinces)), nullptr) {
    builder._newWorld(Difficulty::normal, "ARV", "world2026", 7);
  }
  static std::shared_ptr<const WorldAtlas> atlasOf(const std::function<void(std::vector<CountryDef>&)>& edit,
                                                   std::vector<ProvinceDef> provinces) {
    std::vector<CountryDef> countries = fixtureAtlas().countries;
    if (edit) edit(countries);
    return fixtureAtlasWith(std::move(countries), std::move(provinces));
  }
  GameState& s() { return builder.state(); }
  CountryState& country(int c) { return s().countries[static_cast<std::size_t>(c)]; }
  std::vector<const Army*> armiesOf(int c) {
    std::vector<const Army*> out;
    for (const Army& a : s().armies)
      if (a.owner == c) out.push_back(&a);
    return out;
  }
  std::int64_t inArmies(int c, UnitType type) {
    std::int64_t n = 0;
    for (const Army* a : armiesOf(c)) n += a->count(type);
    return n;
  }
  std::int64_t levels(int province, BuildingType type) {
    std::int64_t n = 0;
    for (const BuildingInstance& b : s().provinces[static_cast<std::size_t>(province)].buildings)
      if (b.type == type) n += b.level;
    return n;
  }
  std::int64_t levelsOf(int c, BuildingType type) {
    std::int64_t n = 0;
    for (int p : builder.atlas->countries[static_cast<std::size_t>(c)].provinces) n += levels(p, type);
    return n;
  }

  ScenarioBuilder builder;
};

// ---- the placement rule ---------------------------------------------------------------------------

TEST(ScenarioPlace, AffordabilityLeavesOutDearTypesButNotFood) {
  struct Case {
    BuildingType type;
    double gdp;
    std::int64_t placed;
  };
  const double steel = buildingDef(B::steelMill).cost;
  const Case cases[] = {
      {B::steelMill, steel / 0.35, 1},      // exactly 35 % of GDP is affordable
      {B::steelMill, steel / 0.35 - 1, 0},  // just above it is not
      {B::farm, 1, 1},                      // food is always placed
      {B::livestock, 1, 1},
      {B::fishingPort, 1, 1},  // Sundar's capital is coastal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toName(c.type));
    StepWorld world;
    world.country(fc::sundar).gdp = c.gdp;
    EXPECT_EQ(world.builder._place({fp::sunWest}, c.type, 1), c.placed);
  }
}

TEST(ScenarioPlace, LevelsUpToTheMaximumThenNewBuildingsOrNothing) {
  struct Case {
    BuildingType type;
    std::int64_t count;
    std::int64_t placed;
    std::vector<std::int64_t> buildings;  // levels of the type's buildings, in order
  };
  const Case cases[] = {
      {B::steelMill, 7, 7, {5, 2}},     // maximum 5, then a second mill
      {B::trainingCamp, 5, 5, {3, 2}},  // maximum 3
      {B::highways, 5, 3, {3}},         // maximum 3 and one per province
      {B::oilField, 2, 0, {}},          // no oil at the capital
      {B::shipyard, 1, 0, {}},          // Kestria's capital is inland
      {B::steelMill, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toName(c.type));
    StepWorld world;
    world.country(fc::kestria).gdp = 1e9;
    ProvinceState& capital = world.s().provinces[fp::kesCapital];
    EXPECT_EQ(world.builder._place({fp::kesCapital}, c.type, c.count), c.placed);
    std::vector<std::int64_t> levels;
    for (const BuildingInstance& b : capital.buildings)
      if (b.type == c.type) levels.push_back(b.level);
    EXPECT_EQ(levels, c.buildings);
  }
}

TEST(ScenarioPlace, FullSlotsGrowAndCandidatesTakeTurns) {
  StepWorld world;
  world.country(fc::kestria).gdp = 1e9;
  ProvinceState& capital = world.s().provinces[fp::kesCapital];
  capital.slots = 0;
  EXPECT_EQ(world.builder._place({fp::kesCapital}, B::hospital, 1), 1);
  EXPECT_EQ(capital.slots, 1);
  EXPECT_EQ(world.builder._place({fp::kesCapital, fp::kesMarsh}, B::university, 3), 3);
  EXPECT_EQ(world.levels(fp::kesCapital, B::university), 2);
  EXPECT_EQ(world.levels(fp::kesMarsh, B::university), 1);
}

TEST(ScenarioPlace, ProvincesByPopulationAndFarming) {
  StepWorld world;
  EXPECT_EQ(world.builder._byPopulation(fc::sundar),
            (std::vector<int>{fp::sunWest, fp::sunSouth, fp::sunIsland}));
  world.s().provinces[fp::sunIsland].population = 1e9;
  EXPECT_EQ(world.builder._byPopulation(fc::sundar).front(), fp::sunIsland);
  EXPECT_DOUBLE_EQ(world.builder._farmOut(fp::kesMarsh), 1.4 * 1.35);  // wetlands on a river
  EXPECT_DOUBLE_EQ(world.builder._farmOut(fp::arvSteppe), 0.25);
  EXPECT_DOUBLE_EQ(world.builder._farmOut(fp::arvCapital), 0.3 * 1.35);
}

// ---- deployment -----------------------------------------------------------------------------------

TEST(ScenarioDeploy, ArmyCountFromManpowerAndGdp) {
  struct Case {
    std::int64_t manpower;
    double gdp;
    std::size_t armies;
  };
  const Case cases[] = {
      {30'000, 36'000, 2}, {30'000, 35'999, 1}, {22'499, 1e9, 1}, {22'500, 1e9, 2}, {10'000'000, 1e12, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.manpower) + " at " + std::to_string(c.gdp));
    StepWorld world;
    world.country(fc::baltora).gdp = c.gdp;
    world.builder._deploy(fc::baltora, {{U::tankGen3, 3}, {U::engineers, 1}}, c.manpower);
    const auto armies = world.armiesOf(fc::baltora);
    ASSERT_EQ(armies.size(), c.armies);
    EXPECT_EQ(armies[0]->name, "الجيش الأول");
    if (c.armies == 2) {
      // One unit goes to the first army, three split 2 and 1.
      EXPECT_EQ(armies[0]->count(U::engineers), 1);
      EXPECT_EQ(armies[1]->count(U::engineers), 0);
      EXPECT_EQ(armies[0]->count(U::tankGen3), 2);
      EXPECT_EQ(armies[1]->count(U::tankGen3), 1);
    }
    const std::int64_t depot = world.country(fc::baltora).depotCount(U::infantry);
    EXPECT_EQ(depot, static_cast<std::int64_t>(std::round(0.15 * static_cast<double>(c.manpower))));
    EXPECT_EQ(world.inArmies(fc::baltora, U::infantry) + depot, c.manpower);
    for (const Army* a : armies) {
      EXPECT_DOUBLE_EQ(a->experience, 0.1);
      EXPECT_DOUBLE_EQ(a->organization, 1);
      EXPECT_DOUBLE_EQ(a->morale, 0.8);
    }
  }
}

TEST(ScenarioDeploy, NoManpowerStillGivesOneArmyOnlyWithOtherLandUnits) {
  StepWorld world;
  world.builder._deploy(fc::baltora, {{U::apc, 4}}, 0);
  ASSERT_EQ(world.armiesOf(fc::baltora).size(), 1u);
  EXPECT_EQ(world.armiesOf(fc::baltora)[0]->units, (UnitMap{{U::apc, 4}}));
  EXPECT_EQ(world.country(fc::baltora).depotCount(U::infantry), 0);

  world.builder._deploy(fc::kestria, {{U::fighterGen4, 3}}, 0);
  EXPECT_TRUE(world.armiesOf(fc::kestria).empty());
  EXPECT_EQ(world.s().airWings.size(), 1u);
}

TEST(ScenarioDeploy, HalfOfTheLongRangeSystemsStayInTheDepot) {
  StepWorld world;
  world.country(fc::baltora).gdp = 1e9;
  world.builder._deploy(fc::baltora,
                        {{U::longRangeAirDefense, 5},
                         {U::missileDefense, 1},
                         {U::interceptor, 220},
                         {U::spySatellite, 2},
                         {U::loiteringMunition, 30}},
                        20'000);
  const CountryState& bal = world.country(fc::baltora);
  EXPECT_EQ(bal.depotCount(U::longRangeAirDefense), 2);
  EXPECT_EQ(world.inArmies(fc::baltora, U::longRangeAirDefense), 3);
  EXPECT_EQ(bal.depotCount(U::missileDefense), 0);
  EXPECT_EQ(world.inArmies(fc::baltora, U::missileDefense), 1);
  EXPECT_EQ(bal.depotCount(U::interceptor), 220);
  EXPECT_EQ(bal.depotCount(U::spySatellite), 2);
  EXPECT_EQ(bal.depotCount(U::loiteringMunition), 30);
  EXPECT_TRUE(world.s().airWings.empty());  // a loitering munition is no wing
  EXPECT_EQ(world.levels(fp::balCapital, B::airDefenseSite), 1);
  EXPECT_EQ(world.levels(fp::balCapital, B::radar), 1);  // Baltora's tech is 5
}

TEST(ScenarioDeploy, NoFleetWithoutACoast) {
  // Sundar with no coastal province: it keeps its record unmarked but loses its ships.
  std::vector<ProvinceDef> inland = fixtureAtlas().provinces;
  for (int p : {fp::sunWest, fp::sunSouth, fp::sunIsland}) inland[p].coastal = false;
  struct Case {
    const char* name;
    std::vector<ProvinceDef> provinces;
    std::size_t fleets;
  };
  const Case cases[] = {{"coastal", fixtureAtlas().provinces, 1}, {"no coastal province", inland, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepWorld world({}, c.provinces);
    world.country(fc::sundar).gdp = 1e9;
    world.builder._deploy(fc::sundar, {{U::patrolBoat, 10}, {U::frigate, 2}}, 5'000);
    ASSERT_EQ(world.s().fleets.size(), c.fleets);
    EXPECT_EQ(world.country(fc::sundar).depotCount(U::patrolBoat), 0);
    if (c.fleets) {
      EXPECT_EQ(world.s().fleets[0].units, (UnitMap{{U::patrolBoat, 10}, {U::frigate, 2}}));
      EXPECT_EQ(world.s().fleets[0].base, fp::sunWest);
      EXPECT_EQ(world.levels(fp::sunWest, B::navalBase), 1);
    }
  }
}

TEST(ScenarioDeploy, AirWingsAndFleetsSpreadOverBases) {
  StepWorld world;
  world.country(fc::baltora).gdp = 1e9;
  // 250 aircraft: three bases of two levels; 70 ships: three ports of two levels.
  world.builder._deploy(fc::baltora,
                        {{U::fighterGen4, 250}, {U::reconDrone, 100}, {U::patrolBoat, 61}, {U::corvette, 9}},
                        1'000);
  const GameState& s = world.s();
  ASSERT_EQ(s.airWings.size(), 3u);
  EXPECT_EQ(s.airWings[0].base, fp::balCapital);
  EXPECT_EQ(s.airWings[0].count(U::fighterGen4), 84);
  EXPECT_EQ(s.airWings[2].count(U::fighterGen4), 83);
  EXPECT_EQ(s.airWings[0].count(U::reconDrone), 34);
  EXPECT_EQ(world.levels(fp::balCapital, B::airBase), 2);
  ASSERT_EQ(s.fleets.size(), 3u);
  EXPECT_EQ(world.levels(s.fleets[0].base, B::navalBase), 2);
  std::int64_t ships = 0;
  for (const Fleet& f : s.fleets) ships += f.total();
  EXPECT_EQ(ships, 70);
}

TEST(ScenarioDeploy, IntelligenceHeadquartersByIncomeClass) {
  const std::int64_t byClass[] = {3, 3, 3, 1, 0};
  for (int income = 1; income <= 5; ++income) {
    StepWorld world([income](std::vector<CountryDef>& c) { c[fc::baltora].income = income; });
    world.country(fc::baltora).gdp = 1e9;
    world.builder._deploy(fc::baltora, {}, 1'000);
    EXPECT_EQ(world.levels(fp::balCapital, B::intelHq), byClass[income - 1]) << "class " << income;
    EXPECT_EQ(world.levels(fp::balCapital, B::armyBase), 1);
    EXPECT_EQ(world.levels(fp::balCapital, B::trainingCamp), 1);
  }
}

TEST(ScenarioDeploy, ArmyPositionsStartAtTheCapitalAndRepeat) {
  StepWorld world;
  // Baltora's border provinces by population: Hill Country (900,000 at the Kestria and
  // frontier border), Old Woods, then Tundra March.
  EXPECT_EQ(world.builder._armyPositions(fc::baltora, 4, fp::balCapital),
            (std::vector<int>{fp::balCapital, fp::balHills, fp::balWoods, fp::balNorth}));
  EXPECT_EQ(world.builder._armyPositions(fc::mirel, 3, fp::mirel), (std::vector<int>{fp::mirel}));
  world.country(fc::mirel).gdp = 1e9;
  world.builder._deploy(fc::mirel, {{U::apc, 3}}, 45'000);
  const auto armies = world.armiesOf(fc::mirel);
  ASSERT_EQ(armies.size(), 3u);
  for (const Army* a : armies) EXPECT_EQ(a->province, fp::mirel);
  EXPECT_EQ(armies[2]->name, "الجيش الثالث");
}

TEST(ScenarioDeploy, ArmyNames) {
  EXPECT_EQ(ScenarioBuilder::_armyName(0), "الجيش الأول");
  EXPECT_EQ(ScenarioBuilder::_armyName(3), "الفيلق الرابع");
  EXPECT_EQ(ScenarioBuilder::_armyName(7), "الفرقة الثامنة");
  EXPECT_EQ(ScenarioBuilder::_armyName(13), "الفرقة 14");
  EXPECT_EQ(ScenarioBuilder::_armyName(14), "الفرقة 15");
}

TEST(ScenarioDeploy, NothingForACountryWithoutProvinces) {
  StepWorld world([](std::vector<CountryDef>& c) { c[fc::mirel].provinces.clear(); });
  world.builder._deploy(fc::mirel, {{U::apc, 3}, {U::spySatellite, 1}}, 10'000);
  EXPECT_TRUE(world.s().armies.empty());
  EXPECT_TRUE(world.country(fc::mirel).depot.empty());
}

// ---- the force list -------------------------------------------------------------------------------

TEST(ScenarioMilitary, LandlockedCountriesBuyNoShips) {
  StepWorld world;
  world.builder._initCountry(fc::kestria);
  world.builder._buildMilitary(fc::kestria);
  const GameState& s = world.s();
  EXPECT_TRUE(s.fleets.empty());
  const CountryState& kes = world.country(fc::kestria);
  for (UnitType type : seaUnitTypes()) EXPECT_EQ(kes.depotCount(type), 0) << toName(type);
  EXPECT_EQ(kes.depotCount(U::antiShipMissile), 0);
  EXPECT_FALSE(world.armiesOf(fc::kestria).empty());
}

TEST(ScenarioMilitary, InterceptorsFollowTheAirDefenceAndLieInTheDepot) {
  for (int c = 0; c < fc::count; ++c) {
    SCOPED_TRACE(fixtureAtlas().countries[c].id);
    StepWorld world;
    world.builder._initCountry(c);
    world.builder._buildMilitary(c);
    const CountryState& country = world.country(c);
    const std::int64_t longRange =
        country.depotCount(U::longRangeAirDefense) + world.inArmies(c, U::longRangeAirDefense);
    const std::int64_t shortRange = world.inArmies(c, U::shortRangeAirDefense);
    EXPECT_EQ(country.depotCount(U::interceptor), 40 * longRange + 4 * shortRange);
    EXPECT_EQ(world.inArmies(c, U::interceptor), 0);
    // Manpower is people x participation / 100, 15 % of it in the depot.
    const double manpower =
        std::round(country.population * fixtureAtlas().countries[c].milParticipation / 100);
    EXPECT_EQ(country.depotCount(U::infantry) + world.inArmies(c, U::infantry),
              static_cast<std::int64_t>(manpower));
  }
}

TEST(ScenarioMilitary, FixedArsenalsReplaceWhatTheBudgetBought) {
  StepWorld world([](std::vector<CountryDef>& c) { c[fc::arvand].id = "USA"; });
  world.builder._initCountry(fc::arvand);
  world.builder._buildMilitary(fc::arvand);
  const CountryState& usa = world.country(fc::arvand);
  std::int64_t carriers = 0, bombers = 0;
  for (const Fleet& f : world.s().fleets) carriers += f.count(U::carrier);
  for (const AirWing& w : world.s().airWings) bombers += w.count(U::bomber);
  EXPECT_EQ(carriers, 11);
  EXPECT_EQ(bombers, 140);
  EXPECT_EQ(usa.depotCount(U::hypersonicMissile), 40);
  EXPECT_EQ(usa.depotCount(U::abmInterceptor), 24 * 8);
  EXPECT_EQ(usa.depotCount(U::spySatellite), 20);
  EXPECT_EQ(usa.depotCount(U::navSatellite), 8);
  EXPECT_EQ(world.levelsOf(fc::arvand, B::missileSilo), 1);
}

// ---- military industry ----------------------------------------------------------------------------

TEST(ScenarioMilitaryIndustry, FactoriesByArmsIndustry) {
  struct Case {
    const char* id;
    int arms;
    int tech;
    double gdp;
    std::vector<std::pair<BuildingType, std::int64_t>> levels;
  };
  const Case cases[] = {
      {"ARV", 0, 5, 20'001, {{B::munitionsFactory, 1}, {B::droneFactory, 0}}},
      {"ARV", 0, 5, 20'000, {{B::munitionsFactory, 0}}},
      {"USA", 0, 5, 1e9, {{B::munitionsFactory, 1}}},  // not doubled
      {"ARV", 1, 1, 1e9, {{B::munitionsFactory, 2}, {B::armorFactory, 0}, {B::droneFactory, 1}}},
      {"ARV",
       2,
       3,
       1e9,
       {{B::munitionsFactory, 3}, {B::missileFactory, 1}, {B::shipyard, 1}, {B::spaceCenter, 0}}},
      {"USA",
       3,
       4,
       1e9,
       {{B::munitionsFactory, 12},
        {B::armorFactory, 8},
        {B::aircraftFactory, 6},
        {B::shipyard, 6},
        {B::spaceCenter, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " arms " + std::to_string(c.arms));
    StepWorld world([&c](std::vector<CountryDef>& countries) {
      countries[fc::arvand].id = c.id;
      countries[fc::arvand].armsIndustry = c.arms;
      countries[fc::arvand].tech = c.tech;
    });
    world.country(fc::arvand).gdp = c.gdp;
    world.builder._buildMilitaryIndustry(fc::arvand);
    for (const auto& [type, levels] : c.levels)
      EXPECT_EQ(world.levelsOf(fc::arvand, type), levels) << toName(type);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

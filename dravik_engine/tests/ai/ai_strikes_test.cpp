// The computer at war beyond its armies: missile salvos and their targets,
// blockades by its fleets, and the missions of its air wings.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "ai/ai_military_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;
using B = BuildingType;

// Mirel, an island 560 km from the Baltoran jungle and more than 1400 km from all of Arvand.
struct IslandWorld : test::AiMilitaryWorld {
  IslandWorld() {
    war(c::mirel, c::arvand);
    war(c::mirel, c::baltora);
  }
  std::vector<int> enemies() { return planner()._enemies(c::mirel); }
  CountryState& me() { return country(c::mirel); }
};

TEST(AiStrikes, SalvoIsAFifthOfEachStockAboveSix) {
  struct Case {
    UnitMap depot;
    UnitMap salvo;
  };
  const Case cases[] = {
      {{{U::cruiseMissile, 6}}, {}},
      {{{U::cruiseMissile, 7}}, {{U::cruiseMissile, 2}}},
      {{{U::cruiseMissile, 10}}, {{U::cruiseMissile, 2}}},
      {{{U::cruiseMissile, 11}}, {{U::cruiseMissile, 3}}},
      {{{U::hypersonicMissile, 100},
        {U::shortRangeBallistic, 6},
        {U::mediumRangeBallistic, 30},
        {U::cruiseMissile, 7}},
       {{U::cruiseMissile, 2}, {U::mediumRangeBallistic, 6}, {U::hypersonicMissile, 20}}},
      {{{U::antiShipMissile, 50}, {U::icbm, 50}}, {}},
  };
  for (const Case& k : cases) {
    IslandWorld w;
    w.me().depot = k.depot;
    EXPECT_EQ(w.planner()._salvo(c::mirel), k.salvo);
  }
}

TEST(AiStrikes, TargetIsTheRichestEnemyProvinceInReach) {
  struct Case {
    const char* name;
    std::function<void(IslandWorld&)> setUp;
    std::optional<int> target;
  };
  const Case cases[] = {
      {"nothing built, nothing to hit", [](IslandWorld&) {}, std::nullopt},
      {"beyond 1400 km", [](IslandWorld& w) { w.build(p::arvCapital, B::refinery, 5); }, std::nullopt},
      {"the richest within reach",
       [](IslandWorld& w) {
         w.build(p::arvCapital, B::refinery, 5);
         w.build(p::balEast, B::refinery, 1);
         w.build(p::balJungle, B::refinery, 1);
         w.build(p::balJungle, B::refinery, 1);
       },
       p::balJungle},
      {"a level is worth 1.6 times the one below",
       [](IslandWorld& w) {
         w.build(p::balEast, B::refinery, 2);
         w.build(p::balJungle, B::refinery, 1);
       },
       p::balEast},
      {"damage lowers the worth",
       [](IslandWorld& w) {
         w.build(p::balEast, B::refinery, 2, 0.5);
         w.build(p::balJungle, B::refinery, 1);
       },
       p::balJungle},
      {"ties go to the first found",
       [](IslandWorld& w) {
         w.build(p::balJungle, B::refinery, 1);
         w.build(p::balEast, B::refinery, 1);
       },
       p::balEast},
      {"enemy land another holds is not the enemy's",
       [](IslandWorld& w) {
         w.build(p::balJungle, B::refinery, 1);
         w.build(p::balEast, B::refinery, 3);
         w.occupy(p::balEast, c::sundar);
       },
       p::balJungle},
      {"reach counts from occupied land too",
       [](IslandWorld& w) {
         w.build(p::balJungle, B::refinery, 1);
         w.build(p::arvCapital, B::refinery, 3);
         w.occupy(p::balNorth, c::mirel);
       },
       p::arvCapital},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    IslandWorld w;
    k.setUp(w);
    EXPECT_EQ(w.planner()._strikeTarget(c::mirel, w.enemies()), k.target);
  }
}

TEST(AiStrikes, FiredOnEverySixthDayOfControl) {
  struct Case {
    std::int64_t day;
    std::int64_t left;
  };
  for (const Case k : {Case{6, 8}, Case{4, 10}, Case{12, 8}}) {
    SCOPED_TRACE(k.day);
    IslandWorld w;
    w.s().day = k.day;
    w.add(1, c::mirel, p::mirel, {{U::infantry, 1'000}});
    w.build(p::balJungle, B::refinery, 1);
    w.me().depot.insertOrAssign(U::cruiseMissile, 10);
    w.planner().controlArmies(c::mirel);
    EXPECT_EQ(w.me().depotCount(U::cruiseMissile), k.left);
  }
}

// ---- fleets -------------------------------------------------------------------------------------

TEST(AiFleets, BlockadeTheFirstClearlyWeakerEnemy) {
  const UnitMap strong{{U::destroyer, 6}, {U::frigate, 6}};
  struct Case {
    const char* name;
    std::function<void(IslandWorld&)> setUp;
    std::vector<std::pair<FleetMission, std::optional<int>>> missions;  // of fleets 1 and 2
  };
  const Case cases[] = {
      {"all fleets on the first that qualifies",
       [&](IslandWorld& w) {
         w.s().wars.clear();
         w.war(c::mirel, c::kestria);  // landlocked, no fleets
         w.war(c::mirel, c::arvand);
         w.war(c::mirel, c::baltora);
         w.s().fleets.emplace_back(60, c::arvand, p::arvWest, FleetMission::patrol,
                                   UnitMap{{U::carrier, 4}, {U::destroyer, 30}});
       },
       {{FleetMission::blockade, c::baltora}, {FleetMission::blockade, c::baltora}}},
      {"no enemy weak enough: an old blockade of a former enemy ends",
       [&](IslandWorld& w) {
         w.s().fleets.emplace_back(60, c::arvand, p::arvWest, FleetMission::patrol,
                                   UnitMap{{U::carrier, 4}, {U::destroyer, 30}});
         w.s().fleets.emplace_back(61, c::baltora, p::balEast, FleetMission::patrol,
                                   UnitMap{{U::carrier, 4}, {U::destroyer, 30}});
         w.s().fleets[0].mission = FleetMission::blockade;
         w.s().fleets[0].targetCountry = c::sundar;
         w.s().fleets[1].mission = FleetMission::blockade;
         w.s().fleets[1].targetCountry = c::arvand;
       },
       {{FleetMission::patrol, std::nullopt}, {FleetMission::blockade, c::arvand}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    IslandWorld w;
    w.s().fleets.emplace_back(1, c::mirel, p::mirel, FleetMission::patrol, strong);
    w.s().fleets.emplace_back(2, c::mirel, p::mirel, FleetMission::port, strong);
    k.setUp(w);
    w.planner()._fleets(c::mirel, w.enemies());
    for (std::size_t i = 0; i < k.missions.size(); ++i) {
      EXPECT_EQ(w.s().fleets[i].mission, k.missions[i].first) << i;
      EXPECT_EQ(w.s().fleets[i].targetCountry, k.missions[i].second) << i;
    }
  }
}

// ---- air wings ----------------------------------------------------------------------------------

TEST(AiAirMissions, BombersStrikeTheNearestEnemyBuildings) {
  struct Case {
    const char* name;
    UnitMap aircraft;
    AirMission mission;
    bool draw;  // the 30 % draw succeeds
    bool inReach;
    AirMission after;
    std::optional<int> target;
  };
  const UnitMap seven{{U::bomber, 4}, {U::groundAttack, 3}};
  const UnitMap six{{U::bomber, 4}, {U::groundAttack, 2}, {U::fighterGen5, 20}};
  const Case cases[] = {
      {"more than six strike the nearest", seven, AirMission::idle, true, true, AirMission::strike,
       p::balJungle},
      {"the draw fails: an idle wing supports", seven, AirMission::idle, false, true, AirMission::support,
       std::nullopt},
      {"six never strike", six, AirMission::idle, true, true, AirMission::support, std::nullopt},
      {"a striking wing keeps its mission", seven, AirMission::strike, false, true, AirMission::strike,
       p::arvCape},
      {"a busy wing keeps its mission", six, AirMission::defend, true, true, AirMission::defend,
       std::nullopt},
      {"nothing within 1100 km", seven, AirMission::idle, true, false, AirMission::idle, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    IslandWorld w;
    w.build(p::arvCapital, B::refinery, 1);
    if (k.inReach) {
      w.build(p::balEast, B::refinery, 1);
      w.build(p::balJungle, B::refinery, 1);
    }
    AirWing& wing = w.s().airWings.emplace_back(1, c::mirel, p::mirel, k.mission, k.aircraft);
    if (k.mission == AirMission::strike) wing.target = p::arvCape;
    w.nextDraw(k.draw, 0.3);
    w.planner()._airMissions(c::mirel, w.enemies());
    EXPECT_EQ(w.s().airWings.front().mission, k.after);
    EXPECT_EQ(w.s().airWings.front().target, k.target);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

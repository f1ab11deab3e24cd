// The daily air raids of wings on strike missions: only every third day,
// sorties by readiness and range, losses to the defender's air defence (never
// negative), the target kind chosen, the host told, and readiness recovering.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/texts.h"
#include "engine/navy_air/strike_system.h"
#include "support/command_test_util.h"
#include "support/draw_count.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;
constexpr int kTarget = province::balNorth;

// A war between the two countries on day 3, which is a raid day. Tests add wings and defences,
// then call missions() once for one day's run.
struct MissionWorld : CommandWorld {
  MissionWorld() {
    startWar(7, kMe, kEnemy);
    sim.state.day = 3;
    // The state was edited directly, not through commands, so the index has to be rebuilt to match
    // it.
    sim.index.rebuild();
  }
  AirWing& wing(UnitMap units, double readiness = 1, int base = province::arvCape) {
    // The wing is placed straight into the state with its mission and target, so no command checks
    // its range or takes supplies for it.
    AirWing& w =
        sim.state.airWings.emplace_back(sim.state.newId(), kMe, base, AirMission::strike, std::move(units));
    w.target = kTarget;
    w.readiness = readiness;
    return w;
  }
  void defend(std::int64_t batteries) {
    // The army id is fixed at 90, so call this once per world. It puts the batteries in the target
    // province itself.
    sim.state.armies.emplace_back(90, kEnemy, "دفاع", kTarget,
                                  UnitMap{{UnitType::longRangeAirDefense, batteries}});
    sim.index.rebuild();
  }
  void missions() { sim.strikes().dailyAirMissions(); }
};

TEST(AirMissions, RaidsOnlyOnEveryThirdDay) {
  for (int day : {1, 2, 3, 4, 5, 6, 9}) {
    SCOPED_TRACE(day);
    MissionWorld w;
    w.sim.state.day = day;
    w.wing({{UnitType::bomber, 10}}, 0.5);
    w.missions();
    const bool raidDay = day % 3 == 0;
    EXPECT_EQ(w.sim.state.strikeReports.size(), raidDay ? 1u : 0u);
    // Readiness recovers on raid days only, after the raid's wear.
    EXPECT_DOUBLE_EQ(w.sim.state.airWings[0].readiness, raidDay ? 0.46 : 0.5);
  }
}

TEST(AirMissions, SortiesFollowReadinessAndRange) {
  struct Case {
    const char* name;
    UnitMap units;
    double readiness;
    std::int64_t sorties;  // 0: no raid at all
  };
  // The counts fit half the aircraft times readiness, rounded down: 10 fresh bombers fly 5, at
  // readiness 0.3 the result 1.5 becomes 1, and a single bomber gives 0.5 and so no raid.
  const Case cases[] = {
      {"fresh bombers", {{UnitType::bomber, 10}}, 1, 5},
      {"worn bombers", {{UnitType::bomber, 10}}, 0.3, 1},
      {"transports fly no sorties", {{UnitType::transportAircraft, 10}}, 1, 0},
      {"expendable munitions fly no sorties", {{UnitType::loiteringMunition, 10}}, 1, 0},
      {"too few to fly", {{UnitType::bomber, 1}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MissionWorld w;
    w.wing(c.units, c.readiness);
    w.missions();
    if (c.sorties == 0) {
      EXPECT_TRUE(w.sim.state.strikeReports.empty());
      // A wing that flies no sortie on a raid day has no wear but still recovers 0.01, capped at
      // 1.
      EXPECT_DOUBLE_EQ(w.sim.state.airWings[0].readiness, std::min(1.0, c.readiness + 0.01));
      continue;
    }
    ASSERT_EQ(w.sim.state.strikeReports.size(), 1u);
    const StrikeReport& r = w.sim.state.strikeReports[0];
    EXPECT_EQ(r.launched, c.sorties);
    EXPECT_EQ(r.intercepted, 0);  // no air defence: nothing lost
    EXPECT_EQ(r.from, province::arvCape);
    // The province has no buildings here, so the report ends by saying that there are no
    // facilities of this kind. The sortie phrase is built by countedText because the Arabic noun
    // changes with the number.
    EXPECT_EQ(r.text, "غارة جوية على " + w.sim.strikes().placeName(kTarget) + ": " +
                          countedText(c.sorties, nouns::sortie) +
                          "، خسارة 0 طائرة — لا توجد منشآت من هذا النوع");
  }
}

TEST(AirMissions, OutOfRangeAircraftFlyNoSortieButCanBeLost) {
  MissionWorld w;
  // Ground-attack aircraft reach 900 km on a campaign; bombers 12,000.
  const double km = w.sim.atlas().distanceKm(province::arvWest, kTarget);
  // The test rests on this distance: if the map put the base within 900 km, the ground-attack
  // aircraft would fly too and the sortie count below would change.
  ASSERT_GT(km, 900);
  w.wing({{UnitType::bomber, 4}, {UnitType::groundAttack, 50}}, 1, province::arvWest);
  w.defend(100);  // R = 2640: a loss rate near 0.08
  // A copy of the generator, not a reference, so that the draws made during the raid can be
  // counted afterwards.
  const GameRng before = w.sim.state.rng;
  w.missions();
  ASSERT_EQ(w.sim.state.strikeReports.size(), 1u);
  // The 4 bombers give 2 sorties; the 50 ground-attack aircraft are out of range and add none.
  EXPECT_EQ(w.sim.state.strikeReports[0].launched, 2);
  EXPECT_EQ(drawsBetween(before, w.sim.state.rng), 2u);  // one draw per strike type, flown or not
  // 50 x 0.079 is 3.95, whose whole part is 3, so at most 47 may remain. The random draw can only
  // add to that loss, hence a bound and not an exact count.
  EXPECT_LE(w.sim.state.airWings[0].count(UnitType::groundAttack),
            50 - 3);  // floor(50 x 0.079) lost at least
}

TEST(AirMissions, ManyStealthFightersNeverAddAircraft) {
  MissionWorld w;
  // Many stealth fighters beside two bombers push the loss rate down. If it went below zero,
  // aircraft would be added, so the counts must stay at exactly 40 and 2.
  w.wing({{UnitType::bomber, 2}, {UnitType::fighterGen5, 40}});
  w.defend(100);
  w.missions();
  ASSERT_EQ(w.sim.state.strikeReports.size(), 1u);
  EXPECT_EQ(w.sim.state.strikeReports[0].intercepted, 0);
  EXPECT_EQ(w.sim.state.airWings[0].count(UnitType::fighterGen5), 40);
  EXPECT_EQ(w.sim.state.airWings[0].count(UnitType::bomber), 2);
}

TEST(AirMissions, TheTargetKindFollowsTheDefences) {
  struct Case {
    const char* name;
    std::int64_t batteries;  // long-range batteries in the province: R = 26.4 each
    std::vector<BuildingType> buildings;
    BuildingType hit;  // the building that must have been damaged
  };
  const Case cases[] = {
      {"strong defences are hit first",
       1,
       {BuildingType::radar, BuildingType::missileSilo},
       BuildingType::radar},
      {"without air defence, military sites",
       0,
       {BuildingType::radar, BuildingType::missileSilo},
       BuildingType::missileSilo},
      {"else industry", 0, {BuildingType::chipFab}, BuildingType::chipFab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MissionWorld w;
    for (BuildingType b : c.buildings)
      w.sim.state.provinces[kTarget].buildings.push_back(BuildingInstance{b, 1, 1});
    // One battery, with R = 26.4, is already enough to turn the raid on the air defences. Without
    // any, the raid looks for military sites and then for industry.
    if (c.batteries > 0) w.defend(c.batteries);
    w.wing({{UnitType::bomber, 40}});
    w.missions();
    // Buildings start at condition 1, so any drop proves a hit. The lookup counts on the damaged
    // building still standing in the province.
    EXPECT_LT(w.sim.state.provinces[kTarget].find(c.hit)->condition, 1);
  }
}

TEST(AirMissions, PeaceSendsTheWingBackToSupport) {
  MissionWorld w;
  w.wing({{UnitType::bomber, 10}});
  // The wing keeps its strike order when the war ends; the daily run is what notices the peace,
  // clears the target and sends it back to support.
  w.sim.state.wars.clear();
  w.missions();
  EXPECT_EQ(w.sim.state.airWings[0].mission, AirMission::support);
  EXPECT_EQ(w.sim.state.airWings[0].target, std::nullopt);
  EXPECT_TRUE(w.sim.state.strikeReports.empty());
}

TEST(AirMissions, AHostAbroadIsToldAndPaysWithTheDefender) {
  MissionWorld w;
  const int host = country::kestria;
  w.sim.state.settings.online = true;
  // The host is a human player in an online game, so that there is somebody to receive the notice.
  w.sim.state.humans = {host};
  w.sim.state.setRelation(kEnemy, host, 10);
  w.sim.state.airHosts.push_back(AirHost{country::arvand, host, 0});
  w.wing({{UnitType::bomber, 1}}, 1, province::kesCapital);  // too few to fly a sortie
  w.missions();
  // Relations between the defender and the host fall from 10 to 8, although the single bomber flew
  // no sortie: launching from the host's airfield is enough.
  EXPECT_DOUBLE_EQ(w.sim.state.relation(kEnemy, host), 8);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text,
            "طائرات أرفاند انطلقت من مطاراتنا لضرب " + w.sim.strikes().placeName(kTarget));
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::info);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

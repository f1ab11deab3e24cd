// What damage does to a province by target kind: buildings walked most
// expensive first with hardening, enemy armies, batteries, aircraft at a hit air
// base, and which buildings belong to each kind.
#include <gtest/gtest.h>

#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "support/command_test_util.h"

namespace dravik {
// Drives the damage step directly: each test builds a fresh world already at war, puts buildings,
// armies or wings into an enemy province, and sends in a plain damage number with no salvo before
// it. The step answers with an Arabic report line and changes the world, and the tests check both.
// The damage is mostly chosen by working back from the cost and power formulas, so the expected
// losses can be checked by hand. The last test covers how targets are matched to a kind and
// counted.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;
constexpr int kTarget = province::balCapital;  // the enemy's capital

struct EffectsWorld : CommandWorld {
  EffectsWorld() {
    startWar(7, kMe, kEnemy);
    sim.index.rebuild();
  }
  ProvinceState& target() { return sim.state.provinces[kTarget]; }
  void build(BuildingType type, std::int64_t level = 1, double condition = 1) {
    target().buildings.push_back(BuildingInstance{type, level, condition});
  }
  // The type must have been built first: the result of find is dereferenced as it comes.
  double condition(BuildingType type) { return target().find(type)->condition; }
  // Puts the army in the target province and rebuilds the index, which a direct change to the army
  // list does not update. The returned reference lasts only until the next army is added, as the
  // vector may then move its elements.
  Army& army(std::int64_t id, int owner, UnitMap units) {
    Army& a = sim.state.armies.emplace_back(id, owner, "جيش", kTarget, std::move(units));
    sim.index.rebuild();
    return a;
  }
  // Skips the launch, so stock, range and interception play no part and the damage reaches the
  // province exactly as given.
  std::string hit(StrikeTarget kind, double damage) {
    return sim.strikes()._applyStrike(kMe, kEnemy, kTarget, kind, damage);
  }
};

// A building loses damage / d of its condition, with d = 1 + cost / 1000, and what is left over
// goes on to the next dearest. With 5 damage the railway uses up 3 and the highways 1.5 of the
// remaining 2, so both fall to 0. Hardening weakens the damage: 1 x (1 - 0.6) / 3 = 0.13.
TEST(StrikeEffects, BuildingsAreWalkedMostExpensiveFirst) {
  struct Case {
    const char* name;
    std::vector<BuildingInstance> buildings;
    double damage;
    std::string text;
    std::vector<double> conditions;  // of the buildings, in the order given
  };
  using B = BuildingType;
  const Case cases[] = {
      // Railway 2000 (d = 3) before highways 500 (d = 1.5).
      {"a little damage stays in the dearest",
       {{B::highways, 1, 1}, {B::railway, 1, 1}},
       1,
       "سكة حديد -33%",
       {1, 1 - 1.0 / 3}},
      {"damage spills over",
       {{B::highways, 1, 1}, {B::railway, 1, 1}},
       5,
       "سكة حديد -100%، طرق سريعة -100%",
       {0, 0}},
      // Bunkers at level 3 give 0.9 hardening, counted as 0.6.
      {"hardening is capped", {{B::railway, 1, 1}, {B::bunkers, 3, 1}}, 1, "سكة حديد -13%", {1 - 0.4 / 3, 1}},
      {"three lines at most",
       {{B::highways, 1, 1}, {B::railway, 1, 1}, {B::port, 1, 1}, {B::airport, 1, 1}},
       100,
       "مطار دولي -100%، ميناء تجاري -100%، سكة حديد -100%",
       {0, 0, 0, 0}},
      {"ruins take nothing more", {{B::railway, 1, 0}}, 10, "أضرار طفيفة", {0}},
      {"nothing of the kind", {{B::bunkers, 1, 1}}, 10, "لا توجد منشآت من هذا النوع", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectsWorld w;
    w.target().buildings = c.buildings;
    // The bunkers are no infrastructure, so they keep their condition of 1 while still hardening
    // the railway.
    EXPECT_EQ(w.hit(StrikeTarget::infrastructure, c.damage), c.text);
    // Compared by position, so the walk by price must leave the stored order alone. With four
    // buildings the highways are ruined too, though the report stops at three.
    for (std::size_t i = 0; i < c.conditions.size(); ++i)
      EXPECT_NEAR(w.target().buildings[i].condition, c.conditions[i], 1e-12) << i;
  }
}

// Zero and negative damage give the same "no targets hit" line for each kind tried, not the "none
// of this kind" answers, even though neither a battery nor a radar stands here.
TEST(StrikeEffects, NoDamageChangesNothing) {
  EffectsWorld w;
  w.build(BuildingType::railway);
  w.army(90, kEnemy, {{UnitType::infantry, 100}});
  const std::string before = w.saved();
  for (StrikeTarget kind : {StrikeTarget::infrastructure, StrikeTarget::army, StrikeTarget::airDefense}) {
    EXPECT_EQ(w.hit(kind, 0), "لم تُصب أي أهداف");
    EXPECT_EQ(w.hit(kind, -3), "لم تُصب أي أهداف");
  }
  EXPECT_EQ(w.saved(), before);
}

TEST(StrikeEffects, ArmiesAtWarTakeTheFullDamageEach) {
  EffectsWorld w;
  w.army(90, kEnemy, {{UnitType::infantry, 100}});  // power below 10 counts as 10: the 0.25 cap
  const UnitMap tanks{{UnitType::tankGen4, 20}, {UnitType::infantry, 40}};
  w.army(91, kEnemy, tanks);
  w.army(92, country::kestria, {{UnitType::infantry, 100}});  // not at war with us
  const double power = MilitarySystem::powerOf(tanks);
  ASSERT_GT(power, 20);  // so the cap holds for the small army too
  const double share = 0.16;

  // Solves share = damage x 0.6 / power for the damage, so the tank army loses 0.16. The small
  // army's power counts as 10, which gives it more than 0.16 x 20 / 10 = 0.32, cut to 0.25.
  const std::string text = w.hit(StrikeTarget::army, share * power / 0.6);
  const std::vector<Army>& armies = w.sim.state.armies;
  EXPECT_EQ(armies[0].count(UnitType::infantry), 75);
  EXPECT_DOUBLE_EQ(armies[0].organization, 0.75);
  EXPECT_EQ(armies[1].count(UnitType::tankGen4), 17);  // floor(20 x 0.16)
  EXPECT_EQ(armies[1].count(UnitType::infantry), 34);
  EXPECT_NEAR(armies[1].organization, 0.84, 1e-12);
  EXPECT_EQ(armies[2].count(UnitType::infantry), 100);
  // 25 infantry from the first army, 3 tanks and 6 infantry from the second.
  EXPECT_EQ(text, "تدمير 34 قطعة ومعدات");
  EXPECT_TRUE(w.target().buildings.empty());

  // With only a neutral army present the answer is that there are no armies, a different line from
  // the one for zero damage.
  EffectsWorld calm;
  calm.army(92, country::kestria, {{UnitType::infantry, 100}});
  EXPECT_EQ(calm.hit(StrikeTarget::army, 50), "لم توجد جيوش");
}

// Losses round up in each stack, so even slight damage costs a battery wherever one is hit. Other
// units of the same army are left alone.
TEST(StrikeEffects, AirDefenceStrikesDestroyBatteriesThenBuildings) {
  EffectsWorld w;
  w.army(90, kEnemy, {{UnitType::longRangeAirDefense, 3}, {UnitType::infantry, 5}});
  w.army(91, country::kestria, {{UnitType::longRangeAirDefense, 3}});
  w.sim.state.countries[kEnemy].depot.insertOrAssign(UnitType::shortRangeAirDefense, 10);
  // x = 200: b = 0.3; 3 batteries lose ceil(0.9) = 1, the capital's depot of 10 loses ceil(1.5) = 2.
  EXPECT_EQ(w.hit(StrikeTarget::airDefense, 200), "تدمير 3 بطارية دفاع جوي");
  EXPECT_EQ(w.sim.state.armies[0].count(UnitType::longRangeAirDefense), 2);
  EXPECT_EQ(w.sim.state.armies[0].count(UnitType::infantry), 5);
  EXPECT_EQ(w.sim.state.armies[1].count(UnitType::longRangeAirDefense), 3);
  EXPECT_EQ(w.sim.state.countries[kEnemy].depotCount(UnitType::shortRangeAirDefense), 8);

  // With buildings the battery line comes first, then the two dearest buildings.
  w.build(BuildingType::radar);
  w.build(BuildingType::airDefenseSite);
  // Damage of 1 still takes one battery from the army and one from the depot, hence 2. Matching
  // stops at the dash, so the test fixes the order of the lines but not the percentages.
  const std::string text = w.hit(StrikeTarget::airDefense, 1);
  EXPECT_TRUE(text.starts_with("تدمير 2 بطارية دفاع جوي، رادار إنذار مبكر -")) << text;
}

// The share of condition the base loses, here 1.75 / 3.5 = 0.5, sets what its wings lose: a fifth
// of it in aircraft, rounded down, and half of it in readiness.
TEST(StrikeEffects, AHitAirBaseGroundsItsAircraft) {
  EffectsWorld w;
  w.build(BuildingType::airBase);  // 2500: d = 3.5
  w.sim.state.airWings.emplace_back(40, kEnemy, kTarget, AirMission::defend,
                                    UnitMap{{UnitType::fighterGen4, 20}});
  w.sim.state.airWings.emplace_back(41, kMe, kTarget, AirMission::support, UnitMap{{UnitType::bomber, 9}});
  // Low enough to reach the floor: 0.3 - 0.25 = 0.05 is raised to 0.2. Scaling by 0.75 would give
  // 0.225, so this wing also shows that readiness is subtracted.
  w.sim.state.airWings.back().readiness = 0.3;
  w.sim.state.airWings.emplace_back(42, kEnemy, province::balNorth, AirMission::defend,
                                    UnitMap{{UnitType::bomber, 9}});

  EXPECT_EQ(w.hit(StrikeTarget::airBase, 3.5 * 0.5), "قاعدة جوية -50%");
  EXPECT_DOUBLE_EQ(w.condition(BuildingType::airBase), 0.5);
  const std::vector<AirWing>& wings = w.sim.state.airWings;
  EXPECT_EQ(wings[0].count(UnitType::fighterGen4), 18);  // floor(20 x 0.5 x 0.2) = 2 lost
  EXPECT_DOUBLE_EQ(wings[0].readiness, 0.75);
  EXPECT_EQ(wings[1].count(UnitType::bomber), 9);  // every owner's wing is hit, floor(0.9) = 0
  EXPECT_DOUBLE_EQ(wings[1].readiness, 0.2);       // not below 0.2
  EXPECT_EQ(wings[2].count(UnitType::bomber), 9);  // based elsewhere
}

// Kinds overlap: an air base counts as airBase and as military, while an oil field is energy but
// not industry.
TEST(StrikeEffects, KindsOfBuildingsAndTargetCounts) {
  struct Case {
    BuildingType type;
    StrikeTarget kind;
    bool matches;
  };
  using B = BuildingType;
  using K = StrikeTarget;
  for (const Case& c : {Case{B::oilField, K::energy, true}, Case{B::oilField, K::industry, false},
                        Case{B::gasPlant, K::energy, true}, Case{B::foodProcessing, K::industry, true},
                        Case{B::airBase, K::airBase, true}, Case{B::airBase, K::military, true},
                        Case{B::radar, K::airDefense, true}, Case{B::airDefenseSite, K::airDefense, true},
                        Case{B::missileSilo, K::airDefense, false}, Case{B::railway, K::infrastructure, true},
                        Case{B::railway, K::army, false}}) {
    EXPECT_EQ(StrikeSystem::_matches(c.type, c.kind), c.matches)
        << enumText(c.type) << " " << enumText(c.kind);
  }

  EffectsWorld w;
  w.army(90, kEnemy, {{UnitType::infantry, 5}});
  w.army(91, country::kestria, {{UnitType::manpadsInfantry, 1}});
  w.build(BuildingType::radar);
  w.build(BuildingType::railway);
  EXPECT_EQ(w.sim.strikes().targetsOfKind(kTarget, K::army), 2);  // of any owner
  // The radar and the Kestrian army with its manpadsInfantry. Counting ignores who is at war,
  // whereas the damage step spares armies of a country at peace with the attacker.
  EXPECT_EQ(w.sim.strikes().targetsOfKind(kTarget, K::airDefense), 2);
  EXPECT_EQ(w.sim.strikes().targetsOfKind(kTarget, K::military), 1);
  EXPECT_EQ(w.sim.strikes().targetsOfKind(kTarget, K::energy), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

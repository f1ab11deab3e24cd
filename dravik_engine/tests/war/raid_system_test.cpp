// Special-forces raids: the checks in their order, the chance, the regiments
// lost on success and failure, the five-day rest, and what each kind of raid
// does when it succeeds.
#include <gtest/gtest.h>

#include <functional>

#include "data/world_atlas.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "engine/war/raid_system.h"
#include "support/command_test_util.h"

namespace dravik {
// Sends one army of special forces on raids against an enemy province and checks the refusals, the
// odds, the price and the effects. RaidWorld sets up the war, the raiders and an enemy with the
// lowest counter-intelligence, and its raid() fixes the next random draw before calling the raid
// system, so a test chooses success or failure. The day of an army's last raid is kept in the
// game's stats under its id, and the rest period is worked out from it. The order and failure
// tests go through the command layer, the others call the system directly.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;
constexpr int kTarget = province::balNorth;
constexpr std::int64_t kArmy = 101;

struct RaidWorld : CommandWorld {
  // Day 10 is the base for the rest and expiry dates below. The number of regiments is open
  // because losses and the minimum of six depend on it.
  RaidWorld(std::int64_t regiments = 12) {
    startWar(7, kMe, kEnemy);
    sim.state.day = 10;
    // Counter-intelligence power 1: no security budget, no buildings.
    sim.state.countries[kEnemy].budget.insertOrAssign(BudgetLine::security, 0);
    sim.state.armies.emplace_back(kArmy, kMe, "القوات الخاصة", province::arvCape,
                                  UnitMap{{UnitType::specialForces, regiments}});
    sim.index.rebuild();
  }
  // Looks the army up again at each call, so no reference is held while a test adds armies to the
  // state.
  Army& army() { return *sim.index.armyById(kArmy); }
  /// Sets the world's generator so that its next draw is below 0.1 (hit) or at least 0.9 (miss).
  void nextDraw(bool low) {
    for (std::uint64_t seed = 1;; ++seed) {
      GameRng probe(seed);
      const double d = probe.nextDouble();
      // The chance of a raid is kept between 0.1 and 0.9, so a draw below 0.1 succeeds and one of
      // 0.9 or more fails whatever the forces on either side. Narrower limits for the chance would
      // need no change here; wider ones would.
      if (low ? d < 0.1 : d >= 0.9) {
        sim.state.rng = GameRng(seed);
        return;
      }
    }
  }
  std::pair<bool, std::string> raid(RaidKind kind, bool succeed, int target = kTarget) {
    // Must come directly before the raid, as any draw in between would use up the chosen number.
    nextDraw(succeed);
    return sim.raids().raid(army(), target, kind);
  }
};

// The rows follow the order of the checks. The resting row sets the last raid to day 6: with five
// days of rest the army is free on day 11, one day after the world's day 10.
TEST(Raids, ChecksInTheirOrderChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(RaidWorld&)> setUp;
    int target;
    std::string text;
  };
  const Case cases[] = {
      {"at peace", [](RaidWorld&) {}, province::kesCapital, "يجب أن تكون في حرب مع صاحب الهدف"},
      {"nobody holds it", [](RaidWorld&) {}, province::frontier, "يجب أن تكون في حرب مع صاحب الهدف"},
      {"five regiments", [](RaidWorld& w) { w.army().units.insertOrAssign(UnitType::specialForces, 5); },
       kTarget, "يحتاج الجيش 6 أفواج قوات خاصة على الأقل"},
      {"at sea", [](RaidWorld& w) { w.army().seaTarget = province::arvWest; }, kTarget, "الجيش في الطريق"},
      {"too far", [](RaidWorld&) {}, province::balSouth, "الهدف أبعد من 900 كم عن الجيش"},
      {"resting", [](RaidWorld& w) { w.sim.state.stats.insertOrAssign("raid_101", 6); }, kTarget,
       "القوات الخاصة تستعد: متاحة بعد 1 أيام"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaidWorld w;
    c.setUp(w);
    // Concerns the distance row alone: it makes sure that the map really puts this target beyond
    // the limit.
    ASSERT_TRUE(c.target != province::balSouth ||
                w.sim.atlas().distanceKm(province::arvCape, c.target) > 900);
    w.expectRefused(kMe, GameCommand::raid(kArmy, c.target, RaidKind::sabotage), c.text);
  }
}

// A raid on day 10 blocks the army through day 14, when 10 + 5 - 14 leaves one day, and day 15 is
// free again. Exactly six regiments pass the check.
TEST(Raids, RestLastsFiveDaysAndSixRegimentsAreEnough) {
  RaidWorld w(6);
  EXPECT_EQ(w.sim.raids().canRaid(w.army(), kTarget), std::nullopt);
  w.sim.state.stats.insertOrAssign("raid_101", 10);
  w.sim.state.day = 14;
  EXPECT_EQ(w.sim.raids().canRaid(w.army(), kTarget), "القوات الخاصة تستعد: متاحة بعد 1 أيام");
  w.sim.state.day = 15;
  EXPECT_EQ(w.sim.raids().canRaid(w.army(), kTarget), std::nullopt);
}

TEST(Raids, ChanceGrowsWithCommandosAndFallsWithDefenders) {
  RaidWorld w;
  RaidSystem& raids = w.sim.raids();
  // 48/74, about 0.65. The 48 stands above and below the line, so the result nears one but cannot
  // reach it.
  EXPECT_NEAR(raids.chance(w.army(), kTarget), 48.0 / (20 + 6 + 48), 1e-12);
  const UnitMap guard{{UnitType::tankGen4, 30}};
  w.sim.state.armies.emplace_back(90, kEnemy, "حامية", kTarget, guard);
  w.sim.index.rebuild();
  // Asks the game for the garrison's power, so the test does not depend on the tank's figures.
  const double p = MilitarySystem::powerOf(guard);
  EXPECT_NEAR(raids.chance(w.army(), kTarget), 48 / (0.02 * p + 20 + 6 + 48), 1e-12);
  // Raises the defence until the formula falls far below 0.1, so the floor shows. The huge number
  // of raiders that follows does the same for the ceiling, with this garrison still in place.
  w.sim.state.armies.back().units.insertOrAssign(UnitType::tankGen4, 1'000'000);
  EXPECT_DOUBLE_EQ(raids.chance(w.army(), kTarget), 0.1);
  w.army().units.insertOrAssign(UnitType::specialForces, 1'000'000'000);
  EXPECT_DOUBLE_EQ(raids.chance(w.army(), kTarget), 0.9);
  EXPECT_DOUBLE_EQ(raids.chance(w.army(), province::frontier), 0.1);
}

// A success costs 8 percent of the regiments and a failure 30 percent, rounded to the nearest
// whole and at least one. For 25 regiments a success costs exactly 2, which leaves 23.
TEST(Raids, RegimentsLostOnSuccessAndFailure) {
  struct Case {
    std::int64_t regiments;
    bool succeed;
    std::int64_t left;
  };
  // 6 x 0.08 = 0.48 is raised to 1; 6 x 0.3 = 1.8 rounds to 2; 25 x 0.3 = 7.5 rounds to 8.
  for (const Case& c : {Case{6, true, 5}, Case{6, false, 4}, Case{25, false, 17}, Case{25, true, 23}}) {
    SCOPED_TRACE(std::to_string(c.regiments) + (c.succeed ? " hit" : " miss"));
    RaidWorld w(c.regiments);
    const auto [succeeded, text] = w.raid(RaidKind::command, c.succeed);
    EXPECT_EQ(succeeded, c.succeed);
    EXPECT_EQ(w.army().count(UnitType::specialForces), c.left);
    // The raid day is noted after a failure as well, so both outcomes start the rest.
    EXPECT_EQ(w.sim.state.stat("raid_101"), 10);
    if (!c.succeed) {
      EXPECT_EQ(text, "فشلت الغارة على " + w.sim.strikes().placeName(kTarget) + " وخسرنا " +
                          std::to_string(c.regiments - c.left) + " فوج قوات خاصة");
    }
  }
}

// A refused order and a lost raid are different things: the command reports success because the
// raid took place, and only its message tells of the defeat.
TEST(Raids, AFailureInTheFieldIsStillAnOrderObeyed) {
  RaidWorld w(6);
  w.nextDraw(false);
  const CommandResult result = w.run(kMe, GameCommand::raid(kArmy, kTarget, RaidKind::sabotage));
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.msg.value_or("").starts_with("فشلت")) << *result.msg;
  // Four regiments left: no raid until reinforced.
  EXPECT_EQ(w.sim.raids().canRaid(w.army(), kTarget), "يحتاج الجيش 6 أفواج قوات خاصة على الأقل");
}

// Each block has a world of its own and a raid that is sure to succeed. The blocks also place
// something the raid must leave alone, where there is such a thing: a wing or army in another
// province, or a building of another sort.
TEST(Raids, WhatEachKindOfRaidDoes) {
  {
    RaidWorld w;
    const std::string name = w.sim.strikes().placeName(kTarget);
    w.sim.state.provinces[kTarget].buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 0.8});
    w.sim.state.airWings.emplace_back(40, kEnemy, kTarget, AirMission::defend,
                                      UnitMap{{UnitType::fighterGen4, 10}, {UnitType::bomber, 1}});
    w.sim.state.airWings.emplace_back(41, kEnemy, province::balSouth, AirMission::defend,
                                      UnitMap{{UnitType::bomber, 5}});
    const double relation = w.sim.state.relation(kMe, kEnemy);
    const auto [ok, text] = w.raid(RaidKind::airBase, true);
    EXPECT_TRUE(ok);
    // Each aircraft type loses 15 percent, rounded up, so even a single bomber is lost: 2 of 10
    // fighters and 1 of 1 bomber.
    EXPECT_EQ(text, "نجحت الغارة على " + name + ": دمرنا 3 طائرات على الأرض");  // ceil(1.5) + 1
    EXPECT_NEAR(w.sim.state.provinces[kTarget].buildings[0].condition, 0.3, 1e-12);
    EXPECT_EQ(w.sim.state.airWings[1].count(UnitType::bomber), 5);
    EXPECT_DOUBLE_EQ(w.sim.state.relation(kMe, kEnemy), relation - 5);
  }
  {
    RaidWorld w;
    const auto [ok, text] = w.raid(RaidKind::airDefense, true);
    EXPECT_TRUE(text.ends_with(": تعطل الدفاع الجوي المعادي 15 يوماً")) << text;
    const CountryState& enemy = w.sim.state.countries[kEnemy];
    ASSERT_EQ(enemy.tempModifiers.size(), 1u);
    // Fifteen days from day 10 gives 25.
    EXPECT_EQ(enemy.tempModifiers[0], (TempModifier{"interception", -0.3, 25, "تعطيل الرادارات بغارة"}));
    EXPECT_DOUBLE_EQ(enemy.mod("interception"), -0.3);
  }
  {
    RaidWorld w;
    w.sim.state.armies.emplace_back(90, kEnemy, "قريب", kTarget, UnitMap{{UnitType::infantry, 5}});
    w.sim.state.armies.back().organization = 0.3;
    w.sim.state.armies.emplace_back(91, kEnemy, "بعيد", province::balSouth, UnitMap{{UnitType::infantry, 5}});
    w.raid(RaidKind::command, true);
    // Index 0 holds the raiders, 1 the garrison at the target and 2 the distant army, which keeps
    // its full organization.
    EXPECT_DOUBLE_EQ(w.sim.state.armies[1].organization, 0.1);
    EXPECT_NEAR(w.sim.state.armies[1].morale, 0.65, 1e-12);
    EXPECT_DOUBLE_EQ(w.sim.state.armies[2].organization, 1);
  }
  {
    RaidWorld w;
    const std::string name = w.sim.strikes().placeName(kTarget);
    auto& buildings = w.sim.state.provinces[kTarget].buildings;
    buildings = {{BuildingType::gasPlant, 1, 1},
                 {BuildingType::oilField, 1, 0},
                 {BuildingType::railway, 1, 0.5},
                 {BuildingType::chipFab, 1, 1}};
    const auto [ok, text] = w.raid(RaidKind::sabotage, true);
    // The oil field already stood at zero but is counted all the same, which makes three with the
    // gas plant and the railway.
    EXPECT_EQ(text, "نجحت الغارة على " + name + ": دمرنا 3 منشآت طاقة وبنية تحتية");
    // A hit takes 0.6 off the condition and stops at zero, so the railway at 0.5 ends at 0 and not
    // below.
    EXPECT_NEAR(buildings[0].condition, 0.4, 1e-12);
    EXPECT_EQ(buildings[1].condition, 0);
    EXPECT_EQ(buildings[2].condition, 0);
    EXPECT_EQ(buildings[3].condition, 1);
  }
  {
    RaidWorld w;
    const std::string name = w.sim.strikes().placeName(kTarget);
    const double relation = w.sim.state.relation(kMe, kEnemy);
    // Finding nothing to destroy is still a success, and relations fall by the same 5 points.
    EXPECT_EQ(w.raid(RaidKind::sabotage, true).second, "نجحت الغارة لكن لم نجد منشآت طاقة في " + name);
    EXPECT_DOUBLE_EQ(w.sim.state.relation(kMe, kEnemy), relation - 5);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// One battle day: who fights on which side, the air wings and loitering
// munitions that join, the multipliers and the defence bonus, losses and the
// wear of organisation.
#include <gtest/gtest.h>

#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "rules/units.h"
#include "support/draw_count.h"
#include "support/fixture_state.h"
#include "war/combat_test_util.h"
#include "war/military_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using namespace fixture;
using test::CombatWorld;

const UnitMap kArvandForce{
    {UnitType::infantry, 20000}, {UnitType::tankGen3, 40}, {UnitType::selfPropelledGun, 20}};
const UnitMap kBaltoraForce{
    {UnitType::infantry, 30000}, {UnitType::tankGen4, 60}, {UnitType::selfPropelledGun, 30}};

/// Baltora invades the Arvand steppe; the battle is fought to its end.
std::string foughtOut(CombatWorld& w) {
  w.warOf({country::baltora}, {country::arvand});
  w.add(1, country::arvand, province::arvSteppe, kArvandForce);
  w.add(2, country::baltora, province::arvSteppe, kBaltoraForce);
  for (int day = 0; day < 120 && (day == 0 || !w.s().battles.empty()); ++day) w.battleDays(1);
  return w.saved();
}

TEST(CombatBattles, ASeededBattleIsFoughtTheSameWayOnEveryRun) {
  CombatWorld first;
  CombatWorld second;
  const std::string saved = foughtOut(first);
  EXPECT_EQ(foughtOut(second), saved);

  const GameState& s = first.s();
  EXPECT_TRUE(s.battles.empty());
  ASSERT_EQ(s.battleLog.size(), 1u);  // Arvand is the player
  const BattleRecord& r = s.battleLog.front();
  EXPECT_EQ(r.attacker, country::baltora);
  EXPECT_EQ(r.defender, country::arvand);
  EXPECT_EQ(r.province, province::arvSteppe);
  EXPECT_GT(r.days, 1);
  EXPECT_EQ(r.day, s.day - 1);
  EXPECT_GT(r.attackerCasualties + r.defenderCasualties, 0);
  EXPECT_EQ(r.attackerForces.valueOr(UnitType::tankGen4, 0), 60);
  EXPECT_EQ(r.defenderForces.valueOr(UnitType::infantry, 0), 20000);
  const War& war = s.wars.front();
  EXPECT_EQ(war.attackerWins + war.defenderWins, 1);
  EXPECT_EQ(war.attackerWins == 1 ? country::baltora : country::arvand, r.winner);
  EXPECT_EQ(war.armyBattles.valueOr(country::arvand, 0), r.days);

  const std::vector<std::string> told = first.noticesTo(country::arvand);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), "اندلعت معركة في السهوب بين بالتورا وأرفاند");
  const std::string report = "انتصار " + s.nameOf(r.winner) + " في معركة السهوب — خسائر الطرفين: " +
                             countedText(r.attackerCasualties + r.defenderCasualties, nouns::soldier);
  EXPECT_NE(std::find(told.begin(), told.end(), report), told.end());
  // The loser left: destroyed, surrendered or retreating to a neighbour.
  for (const Army& a : s.armies) {
    if (a.owner != r.winner) {
      EXPECT_TRUE(a.retreating && a.path.size() == 1u);
    }
  }
}

TEST(CombatBattles, WhoFightsAndOnWhichSide) {
  struct Case {
    const char* name;
    bool ceasefire;  // the only war stands under a running ceasefire
    bool laterWar;   // a second war, out of ceasefire, follows the ceasefired one
    int province;    // where the armies stand
    bool fights;
    int battleAttacker;
  };
  const Case cases[] = {
      {"at war", false, false, province::arvSteppe, true, country::baltora},
      {"under a ceasefire", true, false, province::arvSteppe, false, -1},
      {"the later war supplies the sides", true, true, province::arvSteppe, true, country::baltora},
      // Kestria lets both in: the second army of the first pair defends.
      {"on a third country's land", false, false, province::kesMarsh, true, country::arvand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    War& first = w.warOf({country::baltora}, {country::arvand});
    if (c.ceasefire) first.ceasefireUntil = w.s().day;
    if (c.laterWar) w.warOf({country::baltora}, {country::arvand});
    w.add(1, country::arvand, c.province, kArvandForce);
    w.add(3, country::kestria, c.province, {{UnitType::infantry, 500}});
    w.add(2, country::baltora, c.province, kBaltoraForce);
    w.battleDays(1);
    const GameState& s = w.s();
    EXPECT_EQ(s.battles.size(), c.fights ? 1u : 0u);
    EXPECT_EQ(w.combat().inBattle(w.army(1)), c.fights);
    EXPECT_EQ(w.combat().inBattle(w.army(2)), c.fights);
    EXPECT_FALSE(w.combat().inBattle(w.army(3)));
    EXPECT_EQ(w.army(3).organization, 1.0);
    // Who fought holds still until the next battle step, in a saved and loaded world too.
    GameState kept = s;
    giveStartGdp(kept);
    CombatWorld loaded(GameState::fromJson(kept.toJson(), s.atlas));
    EXPECT_EQ(loaded.combat().inBattle(loaded.army(1)), c.fights);
    EXPECT_FALSE(loaded.combat().inBattle(loaded.army(3)));
    if (!c.fights) continue;
    EXPECT_EQ(s.battles.front().attacker, c.battleAttacker);
    EXPECT_TRUE(s.wars.front().armyBattles.empty() == c.laterWar);
    EXPECT_EQ(s.wars.back().armyBattles.valueOr(country::arvand, 0), 1);
  }
}

TEST(CombatBattles, AirWingsJoinWithinReachAndUpToThreeBattlesADay) {
  // The steppe on the equator; two Arvand airfields east of it, at 1800 and 1800.1 km.
  const double kmPerDegree = 12742.0 / 2 * std::numbers::pi / 180;
  const auto lonAt = [&](double km) {
    double lon = km / kmPerDegree;
    while (haversineKm(0, 0, lon, 0) > km) lon = std::nextafter(lon, 0.0);
    return lon;
  };
  auto atlas = test::fixtureAtlasEdited([&](std::vector<ProvinceDef>& p) {
    p[province::arvSteppe].lon = p[province::arvSteppe].lat = 0;
    p[province::arvNorth].lon = lonAt(1800);
    p[province::arvCape].lon = lonAt(1800.1);
    p[province::arvNorth].lat = p[province::arvCape].lat = 0;
  });
  ASSERT_LE(haversineKm(0, 0, atlas->provinces[province::arvNorth].lon, 0), 1800);
  ASSERT_GT(haversineKm(0, 0, atlas->provinces[province::arvCape].lon, 0), 1800);
  CombatWorld w(test::worldOn(atlas));
  w.s().airWings.emplace_back(10, country::arvand, province::arvNorth, AirMission::support,
                              UnitMap{{UnitType::fighterGen4, 10}});
  w.s().airWings.emplace_back(11, country::arvand, province::arvCape, AirMission::support,
                              UnitMap{{UnitType::fighterGen45, 10}});
  w.s().airWings.emplace_back(12, country::arvand, province::arvNorth, AirMission::strike,
                              UnitMap{{UnitType::bomber, 10}});
  // On the defend mission only aircraft with an air attack join.
  w.s().airWings.emplace_back(13, country::arvand, province::arvNorth, AirMission::defend,
                              UnitMap{{UnitType::groundAttack, 10}, {UnitType::awacs, 2}});
  w.s().airWings[3].readiness = 0.5;
  CombatSystem::_Side side = w.side({country::arvand}, {});
  w.combat()._gatherAir(province::arvSteppe, side);
  ASSERT_EQ(side.air.size(), 2u);
  EXPECT_NEAR(side.air.valueOr(UnitType::fighterGen4, 0), 6, 1e-12);
  EXPECT_NEAR(side.air.valueOr(UnitType::groundAttack, 0), 3, 1e-12);
}

TEST(CombatBattles, AWingFliesTheFirstThreeBattlesOfTheDayInIndexOrder) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand});
  w.s().airWings.emplace_back(10, country::arvand, province::arvCapital, AirMission::superiority,
                              UnitMap{{UnitType::fighterGen4, 10}});
  // Provinces in the order of their first army in the list, not by number.
  const int order[] = {province::arvSteppe, province::arvNorth, province::arvForest, province::arvHighland};
  std::int64_t id = 1;
  for (const int p : order) {
    w.add(id++, country::baltora, p, {{UnitType::infantry, 5000}, {UnitType::tankGen3, 10}});
    w.add(id++, country::arvand, p, {{UnitType::infantry, 5000}});
  }
  w.battleDays(1);
  ASSERT_EQ(w.s().battles.size(), 4u);
  const std::int64_t expected[] = {6, 3, 1, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.s().battles[static_cast<std::size_t>(i)].province, order[i]);
    EXPECT_EQ(w.s().battles[static_cast<std::size_t>(i)].defenderForces.valueOr(UnitType::fighterGen4, 0),
              expected[i]);
  }
}

TEST(CombatBattles, LoiteringMunitionsFiredFromTheDepot) {
  struct Case {
    std::int64_t depot;
    std::int64_t fired;
  };
  for (const Case c : {Case{100, 23}, Case{10, 10}, Case{1000, 50}, Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.depot);
    CombatWorld w;
    w.add(1, country::arvand, province::arvSteppe, {{UnitType::infantry, 100}});
    w.country(country::arvand).depot.insertOrAssign(UnitType::loiteringMunition, c.depot);
    w.country(country::kestria).depot.insertOrAssign(UnitType::loiteringMunition, 100);
    // Kestria is on the side but has no army in the battle: it fires nothing.
    CombatSystem::_Side side = w.side({country::arvand, country::kestria}, {1});
    EXPECT_EQ(w.combat()._launchLoitering(side), c.fired);
    EXPECT_EQ(w.country(country::arvand).depotCount(UnitType::loiteringMunition), c.depot - c.fired);
    EXPECT_EQ(w.country(country::kestria).depotCount(UnitType::loiteringMunition), 100);
  }
}

TEST(CombatBattles, LossesAreCappedAndCountedInSoldiersAndMoney) {
  CombatWorld w;
  War& war = w.warOf({country::baltora}, {country::arvand});
  // Rates of 1/16 make the losses whole: 1 special-forces regiment, 2 carriers, 1 fighter.
  w.add(1, country::arvand, province::arvSteppe, {{UnitType::specialForces, 16}, {UnitType::apc, 32}});
  w.s().airWings.emplace_back(10, country::arvand, province::arvCapital, AirMission::support,
                              UnitMap{{UnitType::fighterGen4, 40}});
  CombatSystem::_Side side = w.side({country::arvand}, {1});
  side.air.insertOrAssign(UnitType::fighterGen4, 32);
  w.combat()._measure(side);
  ClassValues fire{};
  fire[enumIndex(CombatClass::infantry)] = side.strength[enumIndex(CombatClass::infantry)] / 16;
  fire[enumIndex(CombatClass::armor)] = side.strength[enumIndex(CombatClass::armor)] / 16;
  fire[enumIndex(CombatClass::aircraft)] = side.strength[enumIndex(CombatClass::aircraft)] / 16;
  UnitMap lost;
  const auto [value, soldiers] = w.combat()._applyDamage(side, fire, war, lost);
  EXPECT_EQ(soldiers, 166 + 2);  // 500 men / 3, kept whole; 2 x 3 men / 3; aircraft carry none
  EXPECT_EQ(lost, (UnitMap{{UnitType::specialForces, 1}, {UnitType::apc, 2}, {UnitType::fighterGen4, 1}}));
  EXPECT_DOUBLE_EQ(value, unitDef(UnitType::specialForces).cost + 2 * unitDef(UnitType::apc).cost +
                              unitDef(UnitType::fighterGen4).cost);
  EXPECT_EQ(w.army(1).units, (UnitMap{{UnitType::specialForces, 15}, {UnitType::apc, 30}}));
  EXPECT_EQ(w.s().airWings.front().count(UnitType::fighterGen4), 39);
  EXPECT_EQ(war.losses.valueOr(country::arvand, 0), 168);
  EXPECT_GT(w.country(country::arvand).exhaustion, 0);
  EXPECT_EQ(war.armyBattles.valueOr(country::arvand, 0), 1);

  // Whatever the fire, a class loses at most 8 % a day: 100 tanks lose 8, 10 lose 0 or 1 by one draw.
  for (const auto& [tanks, most] : {std::pair<std::int64_t, std::int64_t>{100, 8}, {10, 1}}) {
    CombatWorld t;
    War& tw = t.warOf({country::baltora}, {country::arvand});
    t.add(1, country::arvand, province::arvSteppe, {{UnitType::tankGen3, tanks}});
    CombatSystem::_Side tanksSide = t.side({country::arvand}, {1});
    t.combat()._measure(tanksSide);
    ClassValues heavy{};
    heavy[enumIndex(CombatClass::armor)] = 1e9;
    const GameRng before = t.s().rng;
    UnitMap tankLost;
    t.combat()._applyDamage(tanksSide, heavy, tw, tankLost);
    EXPECT_EQ(drawsBetween(before, t.s().rng), 1u);
    const std::int64_t loss = tankLost.valueOr(UnitType::tankGen3, 0);
    EXPECT_TRUE(tanks == 100 ? loss == most : loss <= most) << loss;
  }
}

TEST(CombatBattles, OrganisationWearsEvenWithoutEnemyFire) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand});
  w.add(1, country::arvand, province::arvSteppe, {{UnitType::logistics, 100}});
  w.add(2, country::baltora, province::arvSteppe, {{UnitType::logistics, 100}});
  w.battleDays(1);
  EXPECT_DOUBLE_EQ(w.army(1).organization, 1 - 0.012);
  EXPECT_DOUBLE_EQ(w.army(2).organization, 1 - 0.015);
  for (const std::int64_t id : {1, 2}) {
    EXPECT_DOUBLE_EQ(w.army(id).morale, 0.8 - 0.004);
    EXPECT_DOUBLE_EQ(w.army(id).experience, 0.006);
  }
  EXPECT_EQ(w.s().provinces[province::arvSteppe].lastCombat, 0);
  EXPECT_NEAR(w.s().battles.front().balance, -0.003, 1e-12);
}

TEST(CombatBattles, TheFirstArmysOwnerWeighsTheSideButEveryOwnerUsesMunitions) {
  CombatWorld w;
  w.add(1, country::arvand, province::arvSteppe,
        {{UnitType::infantry, 1000}, {UnitType::selfPropelledGun, 50}});
  w.add(2, country::kestria, province::arvSteppe, {{UnitType::selfPropelledGun, 100}});
  CombatSystem::_Side side = w.side({country::arvand, country::kestria}, {1, 2});
  CombatSystem& combat = w.combat();
  const double base = combat._sideMultiplier(side, false, province::arvSteppe);
  EXPECT_GT(base, 0);

  w.country(country::kestria).readiness = 10;
  w.country(country::kestria).stock[enumIndex(Good::munitions)] = 0;
  EXPECT_DOUBLE_EQ(combat._sideMultiplier(side, false, province::arvSteppe), base);
  w.country(country::arvand).stock[enumIndex(Good::munitions)] = 0.9;
  EXPECT_DOUBLE_EQ(combat._sideMultiplier(side, false, province::arvSteppe), base * 0.75);

  w.country(country::kestria).stock[enumIndex(Good::munitions)] = 1.5;
  combat._consumeMunitions(side);
  EXPECT_DOUBLE_EQ(w.country(country::kestria).stock[enumIndex(Good::munitions)], 0);  // used 2, not below 0
  EXPECT_DOUBLE_EQ(w.country(country::kestria).consumed[enumIndex(Good::munitions)], 2);
  EXPECT_DOUBLE_EQ(w.country(country::arvand).stock[enumIndex(Good::munitions)], 0);
  EXPECT_DOUBLE_EQ(w.country(country::arvand).consumed[enumIndex(Good::munitions)],
                   1000 * 0.00005 + 50 * 0.02);
}

// The fire of one side by the numbers: 0.03 x M, the combat matrix, the air
// share, drone interception capped at 0.85 and loitering munitions at 4 times.
// The target is 60 of armour and 40 of artillery strength (total 100).
TEST(CombatBattles, FirepowerByTheNumbers) {
  using U = UnitType;
  struct Case {
    const char* name;
    UnitMap army;                      // the firing army on the ground
    OrderedMap<UnitType, double> air;  // weighted aircraft lent to it
    double airPower;
    std::int64_t loitering;
    double multiplier;
    double airShare;
    double landCombat, droneCombat;  // the firing country's modifiers
    double targetAirDefense, targetAntiDrone, targetAntiDroneMod;
    double armor, artillery;  // fire on each class
  };
  // clang-format off
  const Case cases[] = {
      // 1 attack x 100 x armour 1.0 x 0.6 x 0.03 = 1.8; x artillery 1.3 x 0.4 x 0.03 = 1.56.
      {"tanks", {{U::tankGen3, 100}}, {}, 0, 0, 1, 0.5, 0, 0, 0, 0, 0, 1.8, 1.56},
      {"twice the multiplier, land combat +10 %", {{U::tankGen3, 100}}, {}, 0, 0, 2, 0.5, 0.1, 0, 0, 0, 0,
       3.96, 3.432},
      // Aircraft fire at 1.5 x 10 with the matrix 1.0 / 1.2, times the air share + 0.5.
      {"fighters at an air share of 0.7", {{U::logistics, 1}}, {{U::fighterGen4, 10}}, 30, 0, 1, 0.7, 0, 0, 0, 0,
       0, 0.324, 0.2592},
      // 1 / (1 + 60 / (30 + 30)) halves them.
      {"fighters against air defence 60", {{U::logistics, 1}}, {{U::fighterGen4, 10}}, 30, 0, 1, 0.7, 0, 0, 60, 0,
       0, 0.162, 0.1296},
      // Anti-drone 40: 40 / (40 + 40) = 0.5 of the drones are stopped.
      {"drones half intercepted", {{U::logistics, 1}}, {{U::combatDrone, 10}}, 0, 0, 1, 0.7, 0, 0, 0, 40, 0,
       0.18144, 0.12096},
      // 40 x 2 / 80 = 1, held at 0.85.
      {"interception held at 0.85", {{U::logistics, 1}}, {{U::combatDrone, 10}}, 0, 0, 1, 0.7, 0, 0, 0, 40, 1,
       0.054432, 0.036288},
      // 0.08 x 100 x 1.4 x (1 - 0.5) x 4, the air share left out.
      {"loitering munitions", {{U::logistics, 1}}, {}, 0, 100, 1, 0.7, 0, 0, 0, 40, 0, 0.4032, 0.2688},
      // Drones in an army are not intercepted and take the drone factor.
      {"drones on the ground", {{U::combatDrone, 10}}, {}, 0, 0, 1, 0.5, 0, 0.5, 0, 40, 0, 0.4536, 0.3024},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.add(1, country::arvand, province::arvSteppe, c.army);
    w.add(2, country::baltora, province::arvSteppe, {{U::tankGen3, 1}});
    w.country(country::arvand).modifiers = {{"landCombat", c.landCombat}, {"droneCombat", c.droneCombat}};
    w.country(country::baltora).modifiers = {{"antiDrone", c.targetAntiDroneMod}};
    CombatSystem::_Side side = w.side({country::arvand}, {1});
    side.air = c.air;
    side.airPower = c.airPower;
    side.loitering = c.loitering;
    CombatSystem::_Side target = w.side({country::baltora}, {2});
    target.strength[enumIndex(CombatClass::armor)] = 60;
    target.strength[enumIndex(CombatClass::artillery)] = 40;
    target.total = 100;
    target.airDefense = c.targetAirDefense;
    target.antiDrone = c.targetAntiDrone;
    const ClassValues fire = w.combat()._firepower(side, target, c.multiplier, c.airShare);
    for (std::size_t k = 0; k < fire.size(); ++k) {
      const auto cls = static_cast<CombatClass>(k);
      const double expected = cls == CombatClass::armor       ? c.armor
                              : cls == CombatClass::artillery ? c.artillery
                                                              : 0;
      EXPECT_NEAR(fire[k], expected, 1e-12) << k;
    }
  }
  // A target of no strength takes no fire.
  CombatWorld w;
  w.add(1, country::arvand, province::arvSteppe, {{U::tankGen3, 100}});
  const ClassValues none =
      w.combat()._firepower(w.side({country::arvand}, {1}), CombatSystem::_Side{}, 1, 0.5);
  for (const double f : none) EXPECT_EQ(f, 0);
}

// The side multiplier is the product of eleven factors. One army of 100
// tanks (power 140, one branch of four: arms balance 0.25) at morale 0.5,
// supply 0.5, organisation 0.6, experience 0.5 and the attack stance; its
// country at readiness 80 with unit quality +10 %, desert combat +20 % and
// five communications satellites (three count).
TEST(CombatBattles, SideMultiplierByTheNumbers) {
  // morale 0.8 x supply 0.7 x organisation 0.8 x experience 1.15 x readiness 0.9 x quality 1.1
  // x satellites 1.15 x arms balance 0.95
  const double common = 0.8 * 0.7 * 0.8 * 1.15 * 0.9 * 1.1 * 1.15 * 0.95;
  struct Case {
    const char* name;
    int province;
    bool defending;
    double munitions;
    double multiplier;
  };
  const Case cases[] = {
      {"attacking in the desert", province::arvSteppe, false, 1000, common * 1.2 * 1.15},
      {"defending in the attack stance", province::arvSteppe, true, 1000, common * 1.2 * 0.9},
      {"attacking on the plains", province::kesCapital, false, 1000, common * 1.15},
      {"without munitions", province::arvSteppe, false, 0.5, common * 1.2 * 1.15 * 0.75},
  };
  const auto ready = [](CombatWorld& w, std::int64_t id, double morale, double supply, double org, double xp,
                        ArmyStance stance) {
    Army& a = w.army(id);
    a.morale = morale;
    a.supply = supply;
    a.organization = org;
    a.experience = xp;
    a.stance = stance;
  };
  const auto equip = [](CombatWorld& w, double munitions) {
    CountryState& c = w.country(country::arvand);
    c.readiness = 80;
    c.modifiers = {{"unitQuality", 0.1}, {"desertCombat", 0.2}};
    c.depot.insertOrAssign(UnitType::commsSatellite, 5);
    c.stock[enumIndex(Good::munitions)] = munitions;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.add(1, country::arvand, c.province, {{UnitType::tankGen3, 100}});
    ready(w, 1, 0.5, 0.5, 0.6, 0.5, ArmyStance::attack);
    equip(w, c.munitions);
    EXPECT_NEAR(w.combat()._sideMultiplier(w.side({country::arvand}, {1}), c.defending, c.province),
                c.multiplier, 1e-12);
  }

  // A second army of 50 tanks (power 70) weighs a third: morale, supply and
  // organisation 1, no experience, the defend stance (0.85 attacking).
  CombatWorld w;
  w.add(1, country::arvand, province::kesCapital, {{UnitType::tankGen3, 100}});
  w.add(2, country::kestria, province::kesCapital, {{UnitType::tankGen3, 50}});
  ready(w, 1, 0.5, 0.5, 0.6, 0.5, ArmyStance::attack);
  ready(w, 2, 1, 1, 1, 0, ArmyStance::defend);
  equip(w, 1000);
  // morale 0.6 + 0.4 x 2/3, supply 0.4 + 0.6 x 2/3, organisation 0.5 + 0.5 x 11/15, experience 1 + 0.3 x 1/3,
  // stance (1.15 x 2 + 0.85) / 3 = 1.05
  const double weighted = (13.0 / 15) * 0.8 * (13.0 / 15) * 1.1 * 0.9 * 1.1 * 1.15 * 0.95 * 1.05;
  EXPECT_NEAR(w.combat()._sideMultiplier(w.side({country::arvand, country::kestria}, {1, 2}), false,
                                         province::kesCapital),
              weighted, 1e-12);
}

TEST(CombatBattles, DefenceBonusOfGroundFortsAndRivers) {
  struct Case {
    const char* name;
    int province;
    std::int64_t forts;  // fortification levels (0.15 each)
    bool engineers;      // the attackers bring engineers
    double fortBreak;    // an attacking operation's share
    double bonus;
  };
  const Case cases[] = {
      {"plains", province::kesCapital, 0, false, 0, 0},
      {"mountains over a river", province::arvHighland, 0, false, 0, 0.4 + 0.15},
      {"engineers bridge the river", province::arvHighland, 0, true, 0, 0.4},
      {"never above 0.8", province::arvCapital, 5, false, 0, 0.8},
      {"forts broken down fully", province::arvCapital, 5, false, 1, 0},
      {"forts held at 0.75", province::kesCapital, 10, false, 0, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    if (c.forts > 0) w.province(c.province).buildings.push_back({BuildingType::fortifications, c.forts, 1});
    w.add(1, country::kestria, c.province, {{UnitType::infantry, 100}});
    UnitMap attacking{{UnitType::infantry, 100}};
    if (c.engineers) attacking.insertOrAssign(UnitType::engineers, 1);
    w.add(2, country::baltora, c.province, attacking);
    if (c.fortBreak > 0) {
      MilitaryOperation op(50, country::baltora, country::kestria, c.province, Doctrine{}, "عملية", 0, {2},
                           {}, {}, {});
      op.fortBreak = c.fortBreak;
      w.s().militaryOps.push_back(op);
    }
    const CombatSystem::_Side defenders = w.side({country::kestria}, {1});
    const CombatSystem::_Side attackers = w.side({country::baltora}, {2});
    EXPECT_NEAR(w.combat()._defenseBonus(c.province, defenders, attackers), c.bonus, 1e-12);
  }
}

TEST(CombatBattles, ABattleNobodyFoughtForThreeDaysIsForgotten) {
  CombatWorld w;
  w.s().day = 10;
  w.s().battles.emplace_back(country::baltora, country::arvand, province::arvSteppe, 2);
  w.s().battles.back().lastDay = 7;
  w.s().battles.emplace_back(country::baltora, country::arvand, province::arvNorth, 2);
  w.s().battles.back().lastDay = 8;
  w.battleDays(1);
  ASSERT_EQ(w.s().battles.size(), 1u);
  EXPECT_EQ(w.s().battles.front().province, province::arvNorth);
  EXPECT_TRUE(w.s().battleLog.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

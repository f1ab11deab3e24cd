// The daily naval step: blockade levels, blockade clashes on even days, the
// loss exchange every naval fight shares, the clash report, and the voyages
// and encounters of fleets at sea.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/navy_air/fleet_command.h"
#include "navy_air/naval_test_util.h"

namespace dravik {
// Builds a small NavalWorld per case, places fleets and wars by hand, sets the day, runs one daily
// step or one loss exchange, and reads ship counts, depots, news and notices back from the state.
// Blockade levels, clashes and reports go through naval().daily(), voyages and encounters through
// sim.navy().daily(), and the loss arithmetic is called directly as exchange(). The day must be
// set before the step, since its parity decides whether fleets fight. Ship counts are mostly
// chosen so that the expected loss is a whole number, which keeps the results independent of the
// random draws.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::NavalWorld;
using U = UnitType;

constexpr double kFrigate = 5.4;

// Places a fleet by its fighting power instead of its ship counts, so expected levels can be
// written as plain fractions. The returned fleet belongs to the world, so changes made through it
// count in the next daily step.
Fleet& withPower(NavalWorld& w, std::int64_t id, int owner, int base, double power,
                 FleetMission mission = FleetMission::patrol, std::optional<int> target = std::nullopt) {
  Fleet& f = test::fleetOfPower(w, id, owner, base, power, mission);
  f.targetCountry = target;
  return f;
}

TEST(NavalDaily, BlockadeLevels) {
  struct Case {
    const char* name;
    int target;
    // A plain function pointer, so the lambdas in the table cannot capture; they reach everything
    // through the world and the global names. It runs after fleet 1 is placed, which lets a case
    // alter that fleet.
    void (*setUp)(NavalWorld&);
    double level;
  };
  const Case cases[] = {
      {"10 against nothing", c::baltora, [](NavalWorld&) {}, 10.0 / 11 * 0.85},
      {"however strong, never 0.85", c::baltora, [](NavalWorld& w) { w.fleet(1).readiness *= 1e9; },
       1e10 / (1e10 + 1) * 0.85},
      {"the target's own fleets, coast and breakers", c::baltora,
       [](NavalWorld& w) {
         // The level is 0.85 * blockaders / (blockaders + defenders + 1). Here 4 + 3 + 2 stand
         // against 10, giving 10 / 20 * 0.85 = 0.425. The breaker's 2 counts although this setup
         // declares no war between its owner and the blockader; a clash, by contrast, needs that
         // hostility.
         withPower(w, 2, c::baltora, p::balNorth, 4);
         w.country(c::baltora).depot[U::antiShipMissile] = 20;  // coast 3
         withPower(w, 3, c::sundar, p::sunWest, 2, FleetMission::breakBlockade, c::baltora);
         withPower(w, 4, c::mirel, p::mirel, 50, FleetMission::breakBlockade, c::kestria);  // elsewhere
       },
       10.0 / (4 + 3 + 2 + 10 + 1) * 0.85},
      {"two blockaders add up wherever they lie", c::baltora,
       [](NavalWorld& w) { withPower(w, 2, c::arvand, p::sunIsland, 9, FleetMission::blockade, c::baltora); },
       19.0 / 20 * 0.85},
      {"a landlocked country is skipped", c::kestria, [](NavalWorld& w) { w.war(c::arvand, c::kestria); }, 0},
  };
  for (const Case& k : cases) {
    NavalWorld w;
    w.war(c::arvand, c::baltora);
    withPower(w, 1, c::arvand, p::arvCape, 10, FleetMission::blockade, k.target);
    k.setUp(w);
    w.day(3);  // odd: no clash
    w.naval().daily();
    EXPECT_NEAR(w.naval().blockadeLevel(k.target), k.level, 1e-12) << k.name;
    EXPECT_LT(w.naval().blockadeLevel(k.target), 0.85) << k.name;
  }
}

// A blockade needs a war between owner and target. One daily call both leaves the level at 0 and
// resets the fleet to patrol without a target.
TEST(NavalDaily, ABlockadeWithoutAWarEndsTheSameDay) {
  NavalWorld w;
  withPower(w, 1, c::arvand, p::arvCape, 10, FleetMission::blockade, c::baltora);
  w.naval().daily();
  EXPECT_EQ(w.naval().blockadeLevel(c::baltora), 0);
  EXPECT_EQ(w.fleet(1).mission, FleetMission::patrol);
  EXPECT_EQ(w.fleet(1).targetCountry, std::nullopt);
}

TEST(NavalDaily, BlockadeClashesOnEvenDays) {
  struct Case {
    const char* name;
    std::int64_t day;
    std::int64_t missiles;
    std::int64_t frigatesLeft;
    std::int64_t missilesLeft;
  };
  // 50 frigates (270) against a coast of 1500: the blockaders lose the most, 6 %.
  const Case cases[] = {
      {"even day", 4, 10'000, 47, 9'996},
      {"odd day: no fight", 5, 10'000, 50, 10'000},
      {"a coast of 3 missiles fires them all", 4, 3, 50, 0},
  };
  for (const Case& k : cases) {
    NavalWorld w;
    w.war(c::arvand, c::baltora);
    w.add(1, c::arvand, p::arvCape, {{U::frigate, 50}}, FleetMission::blockade).targetCountry = c::baltora;
    w.country(c::baltora).depot[U::antiShipMissile] = k.missiles;
    // Only the parity of the day separates the first two cases. On the even day the ratio 1500 /
    // 270 would give about 11 %, so the 6 % cap applies and 50 frigates lose 3.
    w.day(k.day);
    w.naval().daily();
    EXPECT_EQ(w.fleet(1).count(U::frigate), k.frigatesLeft) << k.name;
    EXPECT_EQ(w.country(c::baltora).depotCount(U::antiShipMissile), k.missilesLeft) << k.name;
  }
}

TEST(NavalDaily, ABlockadeClashIsReportedOncePerPlaceInSevenDays) {
  NavalWorld w;
  w.war(c::arvand, c::baltora);
  w.add(1, c::arvand, p::arvCape, {{U::frigate, 50}}, FleetMission::blockade).targetCountry = c::baltora;
  w.country(c::baltora).depot[U::antiShipMissile] = 10'000;
  w.day(4);
  w.naval().daily();
  // Against coastal defence alone the defenders' names are empty.
  const std::string title = "معركة بحرية عند حصار بالتورا بين أرفاند و";
  ASSERT_FALSE(w.s().news.empty());
  EXPECT_EQ(w.s().news.front().titleAr, title);
  EXPECT_EQ(w.s().news.front().importance, 2);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text,
            "اشتباك بحري عند حصار بالتورا: أرفاند ضد . تابع خسائر أساطيلك في القوات المسلحة");
  EXPECT_TRUE(w.sim.notices[0].alert);

  // Counts reports by exact title, so other news cannot disturb the result.
  const auto reports = [&w, &title] {
    return std::count_if(w.s().news.begin(), w.s().news.end(),
                         [&](const NewsItem& n) { return n.titleAr == title; });
  };
  // Both are even days on which the fleets clash, but they lie 2 and 6 days after the report of
  // day 4, so no second one appears. Day 12 is 8 days after it and reports again.
  for (std::int64_t d : {6, 10}) {
    w.day(d);
    w.naval().daily();
  }
  EXPECT_EQ(reports(), 1);
  EXPECT_LT(w.fleet(1).count(U::frigate), 47);  // the fighting went on
  w.day(12);
  w.naval().daily();
  EXPECT_EQ(reports(), 2);
}

TEST(NavalDaily, OnlyBreakersHostileToABlockaderDefend) {
  struct Case {
    const char* name;
    bool hostileBreaker;
    std::int64_t left;
  };
  // Baltora has no fleets and no coast: without a hostile breaker nobody defends it.
  const Case cases[] = {
      {"a breaker at peace with the blockader", false, 100},
      {"a breaker at war with the blockader", true, 94},
  };
  for (const Case& k : cases) {
    NavalWorld w;
    w.war(c::arvand, c::baltora);
    // This war is the only difference between the cases. With it the 1000 destroyers push the loss
    // to the 6 % cap, 6 of 100 frigates.
    if (k.hostileBreaker) w.war(c::sundar, c::arvand);
    w.add(1, c::arvand, p::arvCape, {{U::frigate, 100}}, FleetMission::blockade).targetCountry = c::baltora;
    w.add(2, c::sundar, p::sunWest, {{U::destroyer, 1000}}, FleetMission::breakBlockade).targetCountry =
        c::baltora;
    w.day(2);
    w.naval().daily();
    EXPECT_EQ(w.fleet(1).count(U::frigate), k.left) << k.name;
  }
}

// The share lost is 0.02 * enemy / max(own, 1), at most 0.06. For 150 against 100 that is 3 %. For
// 2 against 0.01 the floor makes it 2 / 1 * 0.02 = 4 %; without the floor the cap would apply and
// 94 ships would remain.
TEST(NavalDaily, TheLossExchange) {
  struct Case {
    const char* name;
    std::int64_t ships;
    double enemy;
    double own;
    std::int64_t left;
  };
  const Case cases[] = {
      {"an overwhelming enemy takes 6 %", 100, 1e12, 1, 94},
      {"2 % of the power ratio", 100, 150, 100, 97},
      {"an own power below 1 counts as 1", 100, 2, 0.01, 96},
      {"no enemy power, no losses", 100, 0, 1, 100},
  };
  for (const Case& k : cases) {
    NavalWorld w;
    Fleet& a = w.add(1, c::arvand, p::arvCape, {{U::frigate, 1}});
    Fleet& b = w.add(2, c::baltora, p::balNorth, {{U::frigate, k.ships}});
    // The powers are passed in, not derived from the fleets: the third argument is the first
    // side's power, the fourth the second side's. Side B is measured, so the first side's power is
    // its enemy.
    w.naval().exchange({&a}, {&b}, k.enemy, k.own);
    EXPECT_EQ(w.fleet(2).count(U::frigate), k.left) << k.name;
  }
}

TEST(NavalDaily, EachSideTakesTheFireOfTheOthersStartingPower) {
  NavalWorld w;
  Fleet& a = w.add(1, c::arvand, p::arvCape, {{U::frigate, 100}});
  Fleet& b = w.add(2, c::baltora, p::balNorth, {{U::frigate, 100}});
  // B takes A's overwhelming fire first; A then takes B's fire at B's power from the start, 0.
  w.naval().exchange({&a}, {&b}, 1e12, 0);
  EXPECT_EQ(w.fleet(2).count(U::frigate), 94);
  EXPECT_EQ(w.fleet(1).count(U::frigate), 100);
}

TEST(NavalDaily, OneDrawForEveryShipTypeOfEveryFleet) {
  NavalWorld w;
  Fleet& a = w.add(1, c::arvand, p::arvCape, {{U::frigate, 1}});
  Fleet& b1 = w.add(2, c::baltora, p::balNorth, {{U::frigate, 50}, {U::destroyer, 3}});
  Fleet& b2 = w.add(3, c::baltora, p::balNorth, {{U::corvette, 7}});
  std::vector<Fleet*> side{&b1, &b2};
  // A copy of the generator taken before the exchange. After skipping four draws on it, the next
  // value of both must match, which fixes the number of draws even where the loss is a whole
  // number: 50 frigates lose exactly 3. An extra or missing draw would shift every later random
  // result.
  GameRng expected = w.s().rng;
  w.naval().exchange({&a}, side, 1e12, 1);
  for (int i = 0; i < 4; ++i) expected.nextDouble();  // three types of side B, one of side A
  EXPECT_EQ(expected.nextDouble(), w.s().rng.nextDouble());
  // A type whose count reaches 0 leaves the map.
  EXPECT_EQ(w.fleet(2).count(U::frigate), 47);
}

TEST(NavalDaily, OneShipAgainstAnOverwhelmingEnemyIsLostSixTimesInAHundred) {
  NavalWorld w;
  int lost = 0;
  const int trials = 4000;
  for (int i = 0; i < trials; ++i) {
    // Clearing the fleets lets ids 1 and 2 be used again, while the generator runs on, so each
    // trial gets new draws.
    w.s().fleets.clear();
    Fleet& a = w.add(1, c::arvand, p::arvCape, {{U::frigate, 1}});
    Fleet& b = w.add(2, c::baltora, p::balNorth, {{U::frigate, 1}});
    w.naval().exchange({&a}, {&b}, 1e12, 1);
    if (w.fleet(2).units.empty()) ++lost;
  }
  // The standard error is sqrt(0.06 * 0.94 / 4000), about 0.0038, so the tolerance is roughly four
  // of them.
  EXPECT_NEAR(static_cast<double>(lost) / trials, 0.06, 0.015);
}

TEST(NavalDaily, FleetsSailAndArrive) {
  NavalWorld w;
  Fleet& f = w.add(1, c::arvand, p::arvCape, {{U::frigate, 1}});
  f.sailTo = p::arvWest;
  f.sailFrom = p::arvCape;
  // Each daily step takes one day off: 1.5 becomes 0.5, and the second step arrives. What remains
  // is then set to 0, not left at -0.5, and the base changes only on arrival.
  f.sailDays = f.sailLeft = 1.5;
  w.day(1);
  w.sim.navy().daily();
  EXPECT_EQ(w.fleet(1).sailTo, p::arvWest);
  EXPECT_NEAR(w.fleet(1).sailLeft, 0.5, 1e-12);
  w.sim.navy().daily();
  EXPECT_EQ(w.fleet(1).base, p::arvWest);
  EXPECT_EQ(w.fleet(1).sailTo, -1);
  EXPECT_EQ(w.fleet(1).sailLeft, 0);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "وصل الأسطول إلى البحر قبالة الساحل الغربي");
  EXPECT_EQ(w.sim.notices[0].province, p::arvWest);
}

TEST(NavalDaily, EncountersOfEnemyFleetsAtRest) {
  struct Case {
    const char* name;
    int ourBase;
    int theirBase;
    std::int64_t day;
    bool fight;
  };
  const Case cases[] = {
      // The cape and the tundra lie 223 km apart, each off its own country's coast.
      {"both off their own coasts", p::arvCape, p::balNorth, 2, false},
      {"theirs off our coast, 148 km", p::arvNorth, p::arvCape, 2, true},
      {"theirs off our coast, 684 km", p::arvWest, p::arvCape, 2, false},
      {"odd day", p::arvNorth, p::arvCape, 3, false},
  };
  for (const Case& k : cases) {
    NavalWorld w;
    w.war(c::arvand, c::baltora);
    w.add(1, c::arvand, k.ourBase, {{U::destroyer, 100}});
    w.add(2, c::baltora, k.theirBase, {{U::frigate, 100}});
    w.day(k.day);
    w.sim.navy().daily();
    // A fight is recognised by the frigates' losses alone; the destroyers' own losses are not
    // checked.
    EXPECT_EQ(w.fleet(2).count(U::frigate) < 100, k.fight) << k.name;
  }
}

TEST(NavalDaily, AFleetFightsOneEncounterADayAndTheSunkLeaveWithTheirAircraft) {
  NavalWorld w;
  w.war(c::arvand, c::baltora);
  w.add(1, c::arvand, p::arvNorth, {{U::destroyer, 100}});
  Fleet& weak = w.add(2, c::baltora, p::arvCape, {{U::corvette, 1}});
  weak.aircraft = {{U::fighterGen4, 5}};
  w.add(3, c::baltora, p::arvCape, {{U::frigate, 100}});
  // Draws below 0.06 sink the corvette; find a seed that does.
  for (std::int64_t seed = 1;; ++seed) {
    // A new world for each seed, with the same fleets and wars copied in, so only the draws
    // differ. About 6 seeds in 100 sink the corvette, and the loop goes on until one does.
    NavalWorld t;
    t.s().rng = GameRng(seed);
    t.s().fleets = w.s().fleets;
    t.s().wars = w.s().wars;
    t.day(2);
    t.sim.navy().daily();
    if (t.find(2)) continue;
    EXPECT_EQ(t.fleet(3).count(U::frigate), 100);  // the destroyers already fought today
    // The five fighters must turn up neither in the depot nor as an air wing: they are lost with
    // the ship that carried them.
    EXPECT_EQ(t.country(c::baltora).depotCount(U::fighterGen4), 0);
    EXPECT_TRUE(std::none_of(t.s().airWings.begin(), t.s().airWings.end(),
                             [](const AirWing& a) { return a.owner == c::baltora; }));
    break;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

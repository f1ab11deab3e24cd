// Fleet strength, coastal defence, command of the sea against a country, and
// the naval strength of both sides near a province, with the landings on an
// enemy coast that depend on them.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/war/military_system.h"
#include "navy_air/naval_test_util.h"
#include "war/movement_test_util.h"

namespace dravik {
// Checks naval strength from the smallest unit upwards: one fleet, a country's whole navy and
// coast, command of the sea between two enemies, and the balance near one province. The last two
// tests then go through the military system, where that strength decides whether a landing may
// sail and what it costs. Strengths are plain ship sums because NavalWorld sets every country to
// readiness 100, and the expected values are multiples of the two ship constants.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::NavalWorld;
using U = UnitType;

constexpr double kCarrier = 7.6;  // naval 2 + 0.3 x air defence 2 + 0.2 x toughness 25
// The helper fleetOfPower divides by this same 5.4 to reach a wanted strength, so a change to the
// frigate's values must be made there too.
constexpr double kFrigate = 5.4;  // 4 + 0.6 + 0.8

TEST(NavalStrength, FleetPowerFromShipsReadinessAndModifiers) {
  struct Case {
    const char* name;
    UnitMap ships;
    double fleetReadiness;
    double countryReadiness;
    double navalCombat;
    double power;
  };
  // Ten frigates make 54. A fleet readiness of 0.5 halves that to 27; a country readiness of 0
  // also gives 27, because that factor does not fall below one half; a bonus of 0.2 raises it to
  // 54 x 1.2 = 64.8.
  const Case cases[] = {
      {"one carrier", {{U::carrier, 1}}, 1, 100, 0, kCarrier},
      {"ships add up", {{U::carrier, 2}, {U::frigate, 3}}, 1, 100, 0, 2 * kCarrier + 3 * kFrigate},
      {"the fleet's own readiness", {{U::frigate, 10}}, 0.5, 100, 0, 27},
      {"a navy at readiness 0 fights at half strength", {{U::frigate, 10}}, 1, 0, 0, 27},
      {"a naval combat bonus", {{U::frigate, 10}}, 1, 100, 0.2, 64.8},
      {"no ships", {}, 1, 100, 0.2, 0},
  };
  for (const Case& k : cases) {
    NavalWorld w;
    // The country's readiness runs to 100, while the fleet's own, set below, is a factor of 1 at
    // full strength.
    w.country(c::arvand).readiness = k.countryReadiness;
    w.country(c::arvand).modifiers["navalCombat"] = k.navalCombat;
    Fleet& f = w.add(1, c::arvand, p::arvWest, k.ships);
    f.readiness = k.fleetReadiness;
    // Set in every row, so the row without ships also shows that a fleet carrying nothing but
    // aircraft has strength 0.
    f.aircraft = {{U::fighterGen4, 40}};  // aircraft aboard add nothing
    EXPECT_NEAR(w.naval().fleetPower(f), k.power, 1e-9) << k.name;
  }
}

TEST(NavalStrength, NavyAndCoastalDefence) {
  NavalWorld w;
  w.add(1, c::arvand, p::arvWest, {{U::frigate, 1}});
  // This fleet is away on a blockade and under sail, yet it counts in full: 5.4 + 7.6 = 13.
  Fleet& away = w.add(2, c::arvand, p::sunIsland, {{U::carrier, 1}}, FleetMission::blockade);
  away.sailTo = p::balNorth;
  w.add(3, c::baltora, p::balNorth, {{U::carrier, 5}});
  EXPECT_NEAR(w.naval().navalPower(c::arvand), kFrigate + kCarrier, 1e-9);
  EXPECT_EQ(w.naval().navalPower(c::kestria), 0);

  w.country(c::arvand).depot[U::antiShipMissile] = 20;
  w.s().airWings.emplace_back(5, c::arvand, p::arvWest, AirMission::support, UnitMap{{U::fighterGen4, 10}});
  AirWing& flying = w.s().airWings.emplace_back(6, c::arvand, p::sunIsland, AirMission::support,
                                                UnitMap{{U::fighterGen4, 10}});
  flying.arrivalDay = 99;  // every wing counts, wherever it is
  // A wing of another owner: if it were counted, it would add 0.05 x 50 x 1.5 = 3.75 to Arvand's
  // coast.
  w.s().airWings.emplace_back(7, c::baltora, p::balNorth, AirMission::support, UnitMap{{U::fighterGen4, 50}});
  // 0.15 x 20 missiles + 0.05 x 20 fighters x attack 1.5
  EXPECT_NEAR(w.naval().coastalDefense(c::arvand), 3 + 1.5, 1e-9);
  EXPECT_EQ(w.naval().coastalDefense(c::sundar), 0);
}

// The bar is 0.9 times the enemy's own navy plus its coastal defence, and reaching it exactly is
// enough. Our side may add allies from the same war.
TEST(NavalStrength, CommandOfTheSea) {
  struct Case {
    const char* name;
    void (*setUp)(NavalWorld&);
    bool superior;
  };
  // Baltora's navy is 10 frigates (54); Arvand needs 0.9 x 54 = 48.6 on its side.
  const Case cases[] = {
      {"no fleets at all", [](NavalWorld&) {}, false},
      {"against an empty sea and coast",
       [](NavalWorld& w) {
         // Takes away the Baltoran fleet that the loop placed before this function ran. It must go
         // before the corvette is added, since pop_back removes the last fleet.
         w.s().fleets.pop_back();
         w.add(1, c::arvand, p::arvWest, {{U::corvette, 1}});
       },
       true},
      {"9 frigates: 48.6 is enough",
       [](NavalWorld& w) {
         w.add(1, c::arvand, p::arvWest, {{U::frigate, 9}});
       },
       true},
      {"8 frigates are not",
       [](NavalWorld& w) {
         w.add(1, c::arvand, p::arvWest, {{U::frigate, 8}});
       },
       false},
      {"the coast counts for the enemy",
       [](NavalWorld& w) {
         w.add(1, c::arvand, p::arvWest, {{U::frigate, 9}});
         // Ten missiles add 1.5 to the enemy, which raises the bar to 0.9 x 55.5 = 49.95, just
         // over the 48.6 of nine frigates.
         w.country(c::baltora).depot[U::antiShipMissile] = 10;
       },
       false},
      {"an ally in this war counts wherever its fleet lies",
       [](NavalWorld& w) {
         w.add(1, c::arvand, p::arvWest, {{U::frigate, 8}});
         w.add(2, c::sundar, p::sunIsland, {{U::frigate, 1}});
         // Eight frigates make 43.2; the ally's one brings the side to exactly 48.6. Entry 0 is
         // the war against Baltora that the loop declares before the set-up runs.
         w.s().wars[0].attackers.push_back(c::sundar);
       },
       true},
      {"an ally in another war does not",
       [](NavalWorld& w) {
         w.add(1, c::arvand, p::arvWest, {{U::frigate, 8}});
         w.add(2, c::sundar, p::sunIsland, {{U::frigate, 1}});
         // Sundar joins Arvand only against Kestria, so its frigate stays out of the count against
         // Baltora and 43.2 falls short.
         War& other = w.war(c::arvand, c::kestria);
         other.attackers.push_back(c::sundar);
       },
       false},
      {"the enemy's allies add nothing",
       [](NavalWorld& w) {
         w.add(1, c::arvand, p::arvWest, {{U::frigate, 9}});
         w.add(2, c::sundar, p::sunIsland, {{U::frigate, 10}});
         // If Sundar's ten frigates counted for the defender, the bar would double to 97.2 and
         // nine frigates would fail.
         w.s().wars[0].defenders.push_back(c::sundar);
       },
       true},
  };
  for (const Case& k : cases) {
    NavalWorld w;
    w.war(c::arvand, c::baltora);
    w.add(9, c::baltora, p::balNorth, {{U::frigate, 10}});
    k.setUp(w);
    EXPECT_EQ(w.naval().hasNavalSuperiority(c::arvand, c::baltora), k.superior) << k.name;
  }
}

// Finds its near and far provinces by measuring the atlas, so the test does not depend on fixed
// fixture distances. Fleets are then placed on both sides of the limit, inside and outside the
// war.
TEST(NavalStrength, LocalPowerCountsFleetsWithin1500Km) {
  NavalWorld w;
  const WorldAtlas& atlas = w.sim.atlas();
  const int place = p::balNorth;
  // The farthest coast of the fixture and its nearest.
  int near = -1;
  int far = -1;
  for (const ProvinceDef& d : atlas.provinces) {
    const double km = atlas.distanceKm(d.index, place);
    if (d.index != place && km <= 1500 && (near < 0 || km < atlas.distanceKm(near, place))) near = d.index;
    if (km > 1500 && (far < 0 || km > atlas.distanceKm(far, place))) far = d.index;
  }
  // Stops the test here if no province fits, before -1 could be used as the base of a fleet.
  ASSERT_GE(near, 0);
  ASSERT_GE(far, 0) << "the fixture needs a coast over 1500 km from the landing";

  War& war = w.war(c::arvand, c::baltora);
  war.attackers.push_back(c::sundar);
  war.defenders.push_back(c::mirel);
  w.add(1, c::arvand, near, {{U::frigate, 1}});
  w.add(2, c::arvand, far, {{U::carrier, 1}});     // too far
  w.add(3, c::sundar, place, {{U::frigate, 2}});   // an ally in the war
  w.add(4, c::kestria, place, {{U::carrier, 1}});  // outside the war
  w.add(5, c::baltora, place, {{U::frigate, 3}});
  w.add(6, c::mirel, near, {{U::carrier, 1}});
  w.add(7, c::baltora, place, {});  // no ships
  w.country(c::baltora).depot[U::antiShipMissile] = 10;
  // Our side is one frigate of Arvand and two of Sundar, 16.2. The other side is 16.2 for
  // Baltora's frigates, 7.6 for Mirel's carrier and 0.75, half of the coastal defence of 1.5, so
  // 24.55.
  const auto [ours, theirs] = w.naval().localPower(c::arvand, c::baltora, place);
  EXPECT_NEAR(ours, 3 * kFrigate, 1e-9);
  EXPECT_NEAR(theirs, 3 * kFrigate + kCarrier + 0.5 * 1.5, 1e-9);

  // Without a war only the two countries' own fleets count.
  w.s().wars.clear();
  const auto [alone, enemy] = w.naval().localPower(c::arvand, c::baltora, place);
  EXPECT_NEAR(alone, kFrigate, 1e-9);
  EXPECT_NEAR(enemy, 3 * kFrigate + 0.75, 1e-9);
}

// A landing on a defended enemy coast needs command of the sea; a fleet near
// the beach keeps the landing's losses down.
TEST(NavalStrength, LandingsOnAnEnemyCoastNeedCommandOfTheSea) {
  struct Case {
    const char* name;
    std::int64_t frigates;
    bool allowed;
  };
  const Case cases[] = {
      {"outgunned at sea", 5, false},
      {"in command of the sea", 10, true},
  };
  // Both rows use the same amphibious ship and the same eight enemy frigates, so the number of our
  // frigates alone decides. Five fall short of 0.9 of the enemy's strength and ten exceed it.
  for (const Case& k : cases) {
    test::MoveWorld w;
    w.war(c::arvand, c::sundar);
    w.s().fleets.emplace_back(1, c::arvand, p::arvWest, FleetMission::patrol,
                              UnitMap{{U::amphibiousShip, 1}, {U::frigate, k.frigates}});
    w.s().fleets.emplace_back(2, c::sundar, p::sunWest, FleetMission::patrol, UnitMap{{U::frigate, 8}});
    Army& army = w.add(11, c::arvand, p::arvWest, {{U::infantry, 100}});
    // An accepted order returns nullopt and marks the army as amphibious; a refused one returns
    // the reason and must leave the army without a sea target.
    const std::optional<std::string> refusal = w.sim.military().transportArmy(army, p::sunIsland);
    if (k.allowed) {
      EXPECT_EQ(refusal, std::nullopt) << k.name;
      EXPECT_TRUE(w.army(11).amphibious) << k.name;
    } else {
      EXPECT_EQ(refusal, "لا تملك تفوقاً بحرياً على سوندار") << k.name;
      EXPECT_EQ(w.army(11).seaTarget, -1) << k.name;
    }
  }
}

TEST(NavalStrength, AnEscortedLandingLosesOnlyOrganization) {
  struct Case {
    const char* name;
    std::int64_t ourFrigates;  // off the beach
    double organization;
    std::int64_t infantry;
  };
  const Case cases[] = {
      {"our fleet at the beach is the stronger", 9, 0.85, 1000},
      {"theirs is stronger", 1, 0.6, 940},
  };
  for (const Case& k : cases) {
    test::MoveWorld w;
    w.war(c::arvand, c::sundar);
    w.s().fleets.emplace_back(1, c::arvand, p::sunIsland, FleetMission::patrol,
                              UnitMap{{U::frigate, k.ourFrigates}});
    w.s().fleets.emplace_back(2, c::sundar, p::sunWest, FleetMission::patrol, UnitMap{{U::frigate, 8}});
    Army& army = w.add(11, c::arvand, p::arvWest, {{U::infantry, 1000}});
    // The army is put at sea by hand, one day from the beach. An order through transportArmy would
    // need command of the sea, which the row with a single frigate does not have.
    army.seaTarget = p::sunIsland;
    army.seaDaysLeft = 1;
    army.amphibious = true;
    w.sim.index.rebuild();
    w.days(1);
    // With the stronger fleet at the beach the landing keeps all 1000 men and only organization
    // drops, to 0.85. Otherwise it falls to 0.6 and 6 % of the infantry, 60 men, are lost.
    EXPECT_NEAR(w.army(11).organization, k.organization, 1e-12) << k.name;
    EXPECT_EQ(w.army(11).count(U::infantry), k.infantry) << k.name;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

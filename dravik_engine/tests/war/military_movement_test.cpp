// Marching over land: leg days, the path search, the march order and the
// daily step that carries a march to its end and rests the armies.
#include <gtest/gtest.h>

#include <vector>

#include "data/world_atlas.h"
#include "engine/war/military_system.h"
#include "war/military_test_util.h"
#include "war/movement_test_util.h"

namespace dravik {
// Checks land marches on small fixture worlds and once on the real map. Each test builds a
// MoveWorld, places armies with add, and either asks the military system directly or lets days run
// and reads the army back by its id. legDays prices one step, findPath picks the provinces,
// moveArmy stores the path and the first leg's days in the army, and the daily step spends
// progress against that leg. moveArmy answers with nullopt when the order is taken and with the
// refusal text when it is not.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::MoveWorld;
using U = UnitType;

constexpr int kMe = c::arvand;

// A leg over plains starts from 3 days. Terrain multiplies it (mountains give 6), roads divide it
// (by 1.12 at level 1), and the result is held between 1 and 12 days.
TEST(ArmyMovement, LegDaysByTerrainRoadsSpeedAndHeavyVehicles) {
  struct Case {
    const char* name;
    int province;
    std::int64_t infrastructure;
    double speed;
    UnitMap units;
    double days;
  };
  // The heavy types are counted together: 100 + 100 + 100 = 300 costs nothing extra, while 101 +
  // 100 + 100 = 301 makes the leg 1.1 times as long, so 2.68 days become 2.95.
  const Case cases[] = {
      {"plains, roads 1", p::arvWest, 1, 0, {{U::infantry, 10}}, 3 / 1.12},
      {"mountains without roads", p::arvHighland, 0, 0, {{U::infantry, 10}}, 6},
      {"never below one day", p::arvWest, 8, 3, {{U::infantry, 10}}, 1},
      {"never above twelve", p::arvCape, 0, -0.6, {{U::infantry, 10}}, 12},
      {"300 heavy vehicles are not slowed",
       p::arvWest,
       1,
       0,
       {{U::tankGen3, 100}, {U::tankGen4, 100}, {U::selfPropelledGun, 100}},
       3 / 1.12},
      {"301 are",
       p::arvWest,
       1,
       0,
       {{U::tankGen3, 101}, {U::tankGen4, 100}, {U::selfPropelledGun, 100}},
       3 / 1.12 * 1.1},
  };
  for (const Case& k : cases) {
    // A new world for each case keeps one case's roads and speed modifier out of the next.
    MoveWorld w;
    w.province(k.province).infrastructure = k.infrastructure;
    w.country(kMe).modifiers["movementSpeed"] = k.speed;
    const Army& army = w.add(1, kMe, p::arvCapital, k.units);
    EXPECT_NEAR(w.sim.military().legDays(army, k.province), k.days, 1e-12) << k.name;
  }
}

TEST(ArmyMovement, PathsKeepOffNeutralGreyAndClosedLand) {
  // A path leaves out the start and ends with the target. An empty list means the army already
  // stands there, which is a different answer from nullopt, where no land route is open.
  struct Case {
    const char* name;
    int owner;
    int from;
    int to;
    void (*setUp)(MoveWorld&);
    std::optional<std::vector<int>> path;
  };
  // With the war on, arvSteppe reaches balHills through balWoods but gets no path to balValley. An
  // army that starts in balWoods does reach balValley, in two steps through balCentral.
  const Case cases[] = {
      {"own land", kMe, p::arvWest, p::arvCapital, [](MoveWorld&) {}, std::vector<int>{p::arvCapital}},
      {"already there", kMe, p::arvWest, p::arvWest, [](MoveWorld&) {}, std::vector<int>{}},
      {"a closed neighbour", kMe, p::arvSteppe, p::kesCapital, [](MoveWorld&) {}, std::nullopt},
      {"open by military access", kMe, p::arvSteppe, p::kesCapital,
       [](MoveWorld& w) { w.treaty(TreatyType::militaryAccess, kMe, c::kestria); },
       std::vector<int>{p::kesCapital}},
      {"into an enemy target", kMe, p::arvSteppe, p::balHills, [](MoveWorld& w) { w.war(kMe, c::baltora); },
       std::vector<int>{p::balWoods, p::balHills}},
      {"never from one enemy province into another", kMe, p::arvSteppe, p::balValley,
       [](MoveWorld& w) { w.war(kMe, c::baltora); }, std::nullopt},
      {"except out of the start", kMe, p::balWoods, p::balValley,
       [](MoveWorld& w) { w.war(kMe, c::baltora); }, std::vector<int>{p::balCentral, p::balValley}},
      {"round grey land", kMe, p::arvSteppe, p::balHills,
       [](MoveWorld& w) {
         w.war(kMe, c::baltora);
         // balWoods is the step the path to balHills used two cases earlier. Once scarred it is
         // closed, and since no other way is open the answer is nullopt, not a longer route.
         w.province(p::balWoods).nuclearScar = NuclearScar{};
       },
       std::nullopt},
      {"not across neutral land", c::baltora, p::balHills, p::sunSouth,
       [](MoveWorld& w) { w.war(c::baltora, c::sundar); }, std::nullopt},
      {"across the same land once held", c::baltora, p::balHills, p::sunSouth,
       [](MoveWorld& w) {
         w.war(c::baltora, c::sundar);
         // Holding the frontier is the one difference from the case before. War, start and target
         // are the same, yet the search now returns frontier and then sunSouth.
         w.province(p::frontier).owner = c::baltora;
       },
       std::vector<int>{p::frontier, p::sunSouth}},
  };
  for (const Case& k : cases) {
    MoveWorld w;
    k.setUp(w);
    // The setups write owners straight into the provinces, so the index is rebuilt before the
    // search can meet stale entries.
    w.sim.index.rebuild();
    const Army& army = w.add(1, k.owner, k.from, {{U::infantry, 10}});
    EXPECT_EQ(w.sim.military().findPath(army, k.to), k.path) << k.name;
  }
}

TEST(ArmyMovement, OfTwoEqualRoutesTheProvinceKeepsTheOneTakenFirst) {
  // Plains everywhere, so the routes through the north and the highland cost the same;
  // the capital lists the highland first, but the queue takes the lower province index first.
  auto atlas = test::fixtureAtlasEdited([](std::vector<ProvinceDef>& provinces) {
    // Equal terrain makes the two routes tie. With the fixture's own terrain the cheaper one would
    // win and the tie rule would not come into play.
    for (ProvinceDef& d : provinces) d.terrain = Terrain::plains;
    // This order sets the two possible rules against each other: going by the neighbour list would
    // give arvHighland, going by index gives arvNorth.
    provinces[p::arvCapital].neighbors = {p::arvHighland, p::arvNorth, p::arvWest};
  });
  MoveWorld w(test::worldOn(atlas));
  const Army& army = w.add(1, kMe, p::arvCapital, {{U::infantry, 10}});
  EXPECT_EQ(w.sim.military().findPath(army, p::arvSteppe), (std::vector<int>{p::arvNorth, p::arvSteppe}));
}

TEST(ArmyMovement, TheMarchOrderRefusesWithoutChangingTheArmy) {
  struct Case {
    const char* name;
    int target;
    void (*setUp)(MoveWorld&, Army&);
    std::string text;
  };
  const Case cases[] = {
      {"at sea", p::arvNorth, [](MoveWorld&, Army& a) { a.seaTarget = p::arvCape; }, "الجيش في البحر"},
      {"grey land", p::arvNorth,
       [](MoveWorld& w, Army&) { w.province(p::arvNorth).nuclearScar = NuclearScar{}; }, kGreyLandText},
      {"no road", p::sunIsland, [](MoveWorld&, Army&) {}, "لا يوجد طريق بري متاح إلى الجزيرة"},
  };
  for (const Case& k : cases) {
    MoveWorld w;
    Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
    // An accepted order clears this flag, so setting it first makes a refusal that touched the
    // army show up in the comparison.
    army.retreating = true;
    k.setUp(w, army);
    // Taken after the setup, so that the case's own edits are part of the state that must stay the
    // same.
    const std::string before = w.saved();
    EXPECT_EQ(w.sim.military().moveArmy(army, k.target), k.text) << k.name;
    EXPECT_EQ(w.saved(), before) << k.name;
  }
}

// The army's own province is a valid target: the order succeeds with an empty path and no leg,
// ends a retreat, and still adds one to the "moves" statistic.
TEST(ArmyMovement, AnOrderToStayPutStillCountsAMove) {
  MoveWorld w;
  Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
  army.retreating = true;
  ASSERT_EQ(w.sim.military().moveArmy(army, p::arvWest), std::nullopt);
  EXPECT_TRUE(army.path.empty());
  EXPECT_EQ(army.legDays, 0);
  EXPECT_FALSE(army.retreating);
  EXPECT_EQ(w.s().stat("moves"), 1);
}

// Each leg is rounded up to whole days by itself. The legs last 3.21 and 3.75 days, so the march
// takes 4 + 4 = 8 days, where carrying progress over would need 7.
TEST(ArmyMovement, AMarchEntersOneProvinceWhenItsLegIsDone) {
  MoveWorld w;
  Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
  ASSERT_EQ(w.sim.military().moveArmy(army, p::arvNorth), std::nullopt);
  ASSERT_EQ(army.path, (std::vector<int>{p::arvCapital, p::arvNorth}));
  EXPECT_NEAR(army.legDays, 3 * 1.2 / 1.12, 1e-12);  // urban
  // Full supply: a day of progress a day; the 3.2-day leg takes four, the rest is lost.
  w.days(3);
  EXPECT_EQ(w.army(1).province, p::arvWest);
  w.days(1);
  EXPECT_EQ(w.army(1).province, p::arvCapital);
  // After four days the progress was 4 against 3.21. The surplus of 0.79 is dropped on entry, so
  // the next leg starts from 0.
  EXPECT_EQ(w.army(1).moveProgress, 0);
  EXPECT_NEAR(w.army(1).legDays, 3 * 1.4 / 1.12, 1e-12);  // hills
  // The index must follow the army into the new province, or lookups by province would miss it.
  EXPECT_EQ(w.sim.index.armiesAt(p::arvCapital).size(), 1u);
  w.days(4);
  EXPECT_EQ(w.army(1).province, p::arvNorth);
  EXPECT_TRUE(w.army(1).path.empty());
  EXPECT_EQ(w.army(1).legDays, 0);
}

// Both marching cases fit 0.5 + 0.5 x supply: a supply of 0.5 gives 0.75. A retreating army makes
// a full day even at supply 0.2, where that sum would give 0.6.
TEST(ArmyMovement, ProgressADayBySupplyAndRetreat) {
  struct Case {
    const char* name;
    double supply;
    bool retreating;
    double progress;
  };
  for (const Case& k : {Case{"full supply", 1, false, 1}, Case{"half supply", 0.5, false, 0.75},
                        Case{"retreating on little supply", 0.2, true, 1}}) {
    MoveWorld w;
    Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
    ASSERT_EQ(w.sim.military().moveArmy(army, p::arvNorth), std::nullopt);
    army.supply = k.supply;
    // Set after the order, because moveArmy clears the retreating flag.
    army.retreating = k.retreating;
    w.days(1);
    EXPECT_NEAR(w.army(1).moveProgress, k.progress, 1e-12) << k.name;
  }
}

// The path is judged again when the army is about to enter, not just when the order is given. If
// entry is barred the army stays where it is and the path is dropped.
TEST(ArmyMovement, AMarchStopsAtLandItMayNoLongerEnterButNotAtNeutralLand) {
  struct Case {
    const char* name;
    void (*change)(MoveWorld&);
    int province;  // where the army is after the first leg's days
  };
  const Case cases[] = {
      {"grey land", [](MoveWorld& w) { w.province(p::kesCapital).nuclearScar = NuclearScar{}; },
       p::arvSteppe},
      {"access ended",
       [](MoveWorld& w) {
         w.s().treaties.clear();
         // The list was emptied directly, so whatever was derived from it has to be discarded
         // before access is asked again.
         w.s().invalidateTreaties();
       },
       p::arvSteppe},
      {"neutral land", [](MoveWorld& w) { w.province(p::kesCapital).owner = -1; }, p::kesCapital},
  };
  for (const Case& k : cases) {
    MoveWorld w;
    w.treaty(TreatyType::militaryAccess, kMe, c::kestria);
    Army& army = w.add(1, kMe, p::arvSteppe, {{U::infantry, 10}});
    ASSERT_EQ(w.sim.military().moveArmy(army, p::kesCapital), std::nullopt);
    k.change(w);
    // The leg is 2.68 days long, so the third day is the one on which entry is tried.
    w.days(3);  // 3 / 1.12 days of plains
    EXPECT_EQ(w.army(1).province, k.province) << k.name;
    EXPECT_TRUE(w.army(1).path.empty()) << k.name;
  }
}

// One daily step over four armies: two at rest, one at sea and one retreating along a path. The
// last two regain no organization.
TEST(ArmyMovement, ArmiesAtRestRecover) {
  MoveWorld w;
  Army& resting = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
  resting.organization = 0.5;
  resting.morale = 0.5;
  resting.supply = 0.5;
  Army& fresh = w.add(2, kMe, p::arvWest, {{U::infantry, 10}});
  // Organization is 0.01 short of full, less than a day's gain, so the result has to stop at
  // exactly 1.
  fresh.organization = 0.99;
  fresh.morale = 0.79;
  Army& sailing = w.add(3, kMe, p::arvWest, {{U::infantry, 10}});
  sailing.organization = 0.5;
  sailing.seaTarget = p::arvCape;
  sailing.seaDaysLeft = 5;
  Army& retreating = w.add(4, kMe, p::arvWest, {{U::infantry, 10}});
  retreating.organization = 0.5;
  retreating.retreating = true;
  retreating.path = {p::arvCapital};
  // One day of progress cannot finish a leg of 3 days, so this army is still on the road when it
  // is checked.
  retreating.legDays = 3;
  w.days(1);
  EXPECT_NEAR(w.army(1).organization, 0.5 + 0.02 + 0.025, 1e-12);
  EXPECT_NEAR(w.army(1).morale, 0.51, 1e-12);
  EXPECT_EQ(w.army(2).organization, 1);
  EXPECT_EQ(w.army(2).morale, 0.8);
  EXPECT_EQ(w.army(3).organization, 0.5);
  EXPECT_EQ(w.army(4).organization, 0.5);
  EXPECT_TRUE(w.army(4).retreating);

  // A retreat ends once the army stands again.
  w.army(4).path.clear();
  w.days(1);
  // The step that finds the path empty both ends the retreat and already restores organization.
  EXPECT_FALSE(w.army(4).retreating);
  EXPECT_GT(w.army(4).organization, 0.5);
}

TEST(ArmyMovementRealWorld, APathCrossesAContinent) {
  MoveWorld w(test::worldOn(realWorldAtlas()));
  const WorldAtlas& atlas = w.sim.atlas();
  // Lisbon to Moscow: the owner of every land between is at war with the marcher, so all is open.
  const auto provinceOf = [&](std::string_view country) {
    return atlas.countries[static_cast<std::size_t>(*atlas.indexOf(country))].capitalProvince;
  };
  const int from = provinceOf("PRT");
  const int to = provinceOf("RUS");
  const int me = *atlas.indexOf("PRT");
  for (const CountryState& other : w.s().countries)
    if (other.index != me) w.war(me, other.index);
  w.sim.index.rebuild();
  // Out of enemy land straight into enemy land is barred, so the marcher holds it all as occupier.
  for (ProvinceState& province : w.s().provinces)
    if (province.owner >= 0) province.occupier = me;
  const Army& army = w.add(1, me, from, {{U::infantry, 10}});
  std::optional<std::vector<int>> path = w.sim.military().findPath(army, to);
  // Stops the test here if there is no path, since the optional is dereferenced below.
  ASSERT_TRUE(path);
  EXPECT_GT(path->size(), 10u);
  EXPECT_EQ(path->back(), to);
  int at = from;
  // Walks the path from the start, which the path itself omits, and requires each step to be a
  // listed neighbour of the province before it, so no gap can slip in.
  for (int step : *path) {
    const std::vector<int>& next = atlas.provinces[static_cast<std::size_t>(at)].neighbors;
    EXPECT_NE(std::find(next.begin(), next.end(), step), next.end());
    at = step;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

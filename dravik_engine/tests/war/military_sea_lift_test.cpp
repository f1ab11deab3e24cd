// Crossing the sea: the lift of a country's ships, convoy trips, the checks
// before a voyage, the voyage itself and landings on enemy soil.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/world_atlas.h"
#include "engine/war/military_system.h"
#include "rules/units.h"
#include "war/military_test_util.h"
#include "war/movement_test_util.h"

namespace dravik {
// Drives the military system through sea transport by calling its queries and orders directly on
// small fixture worlds. Tests place armies, fleets and wars by hand, then ask for lift and trip
// counts, for the refusal text of a voyage, or for the voyage itself. An accepted transport order
// puts the army at sea with a target and a countdown; the daily movement step then runs that
// countdown down and puts the army ashore. Expected capacities come from the unit table where
// possible, so the cases follow a change of ship capacity.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::MoveWorld;
using U = UnitType;

constexpr int kMe = c::arvand;

// Puts the fleet at one fixed province whoever owns it, and takes its id from the state's counter.
// It leaves the index alone, so a test that needs indexed data must rebuild it or add an army
// afterwards, which does so.
void addFleet(MoveWorld& w, int owner, UnitMap units) {
  Fleet& fleet = w.s().fleets.emplace_back(w.s().newId(), owner, p::arvWest);
  fleet.units = std::move(units);
}

TEST(SeaLift, ShipsCarryByTheirTransportCapacityWhereverTheyAre) {
  MoveWorld w;
  addFleet(w, kMe, {{U::amphibiousShip, 3}, {U::destroyer, 2}});
  addFleet(w, kMe, {{U::amphibiousShip, 1}});
  addFleet(w, c::baltora, {{U::amphibiousShip, 50}});
  const std::int64_t amphibious = unitDef(U::amphibiousShip).transport;
  const std::int64_t destroyer = unitDef(U::destroyer).transport;
  // Guards the sums below: with a capacity of zero they would hold without testing anything.
  ASSERT_GT(amphibious, 0);
  // The two fleets of Arvand add up to 3 + 1 landing ships and 2 destroyers; Baltora's 50 ships
  // must not leak in.
  EXPECT_EQ(w.sim.military().seaLift(kMe), 4 * amphibious + 2 * destroyer);
  // With the flag set the destroyers drop out and just the landing ships count.
  EXPECT_EQ(w.sim.military().seaLift(kMe, true), 4 * amphibious);
  EXPECT_EQ(w.sim.military().seaLift(c::sundar), 0);
}

// A result of 0 means the army cannot be carried at all, and six trips are the most allowed.
// Ordinary transport works without a fleet, while an assault depends on the landing ships. Four
// soldiers take one unit of landing lift: 24 × capacity soldiers need 6 × capacity, which one ship
// moves in exactly six trips, and one soldier more tips the count over the limit. Tanks and guns
// add no load, yet such an army still makes one trip.
TEST(SeaLift, ConvoyTripsCountOnlyInfantry) {
  const std::int64_t amphibious = unitDef(U::amphibiousShip).transport;
  struct Case {
    const char* name;
    UnitMap units;
    std::int64_t landingShips;
    bool assault;
    int trips;
  };
  const Case cases[] = {
      {"10,000 by transport without ships", {{U::infantry, 10'000}}, 0, false, 1},
      {"60,000 by transport", {{U::infantry, 60'000}}, 0, false, 3},
      {"200,000 need 8 trips: impossible", {{U::infantry, 200'000}}, 0, false, 0},
      {"tanks and guns alone need one trip",
       {{U::tankGen4, 5'000}, {U::selfPropelledGun, 5'000}},
       0,
       false,
       1},
      {"an assault without landing ships", {{U::tankGen4, 10}}, 0, true, 0},
      {"an assault with landing ships", {{U::tankGen4, 10}}, 1, true, 1},
      {"an assault of exactly six loads", {{U::infantry, 24 * amphibious}}, 1, true, 6},
      {"one soldier more", {{U::infantry, 24 * amphibious + 1}}, 1, true, 0},
  };
  for (const Case& k : cases) {
    MoveWorld w;
    if (k.landingShips > 0) addFleet(w, kMe, {{U::amphibiousShip, k.landingShips}});
    const Army& army = w.add(1, kMe, p::arvWest, k.units);
    EXPECT_EQ(w.sim.military().convoyTrips(army, k.assault), k.trips) << k.name;
  }
}

// Each case expects either one exact refusal text or, with an empty optional, no objection. The
// army itself always stands on the west coast, so the inland case shows that the departure
// province passed in is the one judged, not the army's own position.
TEST(SeaLift, VoyageChecksInTheirOrder) {
  const std::int64_t amphibious = unitDef(U::amphibiousShip).transport;
  struct Case {
    const char* name;
    int target;
    std::optional<int> from;
    UnitMap units;
    void (*setUp)(MoveWorld&);
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"own coast", p::arvCape, p::arvWest, {{U::infantry, 10}}, [](MoveWorld&) {}, std::nullopt},
      {"from inland",
       p::arvCape,
       p::arvHighland,
       {{U::infantry, 10}},
       [](MoveWorld&) {},
       "يجب أن يكون الجيش في إقليم ساحلي"},
      {"to inland", p::arvSteppe, p::arvWest, {{U::infantry, 10}}, [](MoveWorld&) {}, "الوجهة ليست ساحلية"},
      {"to grey land",
       p::arvCape,
       p::arvWest,
       {{U::infantry, 10}},
       [](MoveWorld& w) { w.province(p::arvCape).nuclearScar = NuclearScar{}; },
       kGreyLandText},
      {"to closed land",
       p::sunIsland,
       p::arvWest,
       {{U::infantry, 10}},
       [](MoveWorld&) {},
       "لا تملك حق دخول أراضي سوندار"},
      {"to closed land with a base of ours",
       p::sunIsland,
       p::arvWest,
       {{U::infantry, 10}},
       [](MoveWorld& w) { w.s().bases.emplace_back(1, kMe, c::sundar, p::sunIsland, BaseKind::naval, 0); },
       std::nullopt},
      {"too many for the transports",
       p::arvCape,
       p::arvWest,
       {{U::infantry, 200'000}},
       [](MoveWorld&) {},
       "سفن النقل لا تكفي حتى على 6 رحلات: قسّم الجيش أو ابنِ سفن نقل"},
      {"to enemy land without landing ships",
       p::sunIsland,
       p::arvWest,
       {{U::infantry, 10}},
       [](MoveWorld& w) { w.war(kMe, c::sundar); },
       "تحتاج سفن إنزال برمائي لتنزل على أرض العدو"},
      {"too many for the landing ships",
       p::sunIsland,
       p::arvWest,
       {{U::infantry, 100'000}},
       [](MoveWorld& w) {
         // The war turns the voyage into an assault, so the landing ships set the limit. The 4,167
         // in the message is the lift required per trip: 100,000 soldiers / 4 / 6 trips = 4,166.7,
         // rounded up.
         w.war(kMe, c::sundar);
         addFleet(w, kMe, {{U::amphibiousShip, 1}});
       },
       "سفن الإنزال لا تكفي حتى على 6 رحلات (" + MilitarySystem::_fmt(amphibious) +
           " من 4,167): قسّم الجيش أو ابنِ سفن إنزال"},
      {"without command of the sea",
       p::sunIsland,
       p::arvWest,
       {{U::infantry, 10}},
       [](MoveWorld& w) {
         w.war(kMe, c::sundar);
         addFleet(w, kMe, {{U::amphibiousShip, 1}});
         // One landing ship is ample for ten soldiers, so the refusal can come just from the enemy
         // frigate: a landing ship does not win command of the sea against it.
         addFleet(w, c::sundar, {{U::frigate, 1}});
       },
       "لا تملك تفوقاً بحرياً على سوندار"},
  };
  for (const Case& k : cases) {
    MoveWorld w;
    k.setUp(w);
    w.sim.index.rebuild();
    const Army& army = w.add(1, kMe, p::arvWest, k.units);
    EXPECT_EQ(w.sim.military().seaCheck(army, k.target, k.from), k.text) << k.name;
  }
}

// A refused order must have no side effects, since the caller gets a text back and the army stays
// usable. The whole saved state is compared, which also catches changes outside the army. An empty
// expected text means that some refusal is required but its wording is left open.
TEST(SeaLift, TransportRefusalsLeaveTheWorldAlone) {
  struct Case {
    const char* name;
    int owner;
    int from;
    int target;
    void (*setUp)(Army&);
    std::string text;
  };
  // A sea target other than -1 marks an army as already under way, which is how the first case
  // puts it at sea.
  const Case cases[] = {
      {"at sea", kMe, p::arvWest, p::arvCape, [](Army& a) { a.seaTarget = p::arvNorth; }, "الجيش في البحر"},
      {"from inland", kMe, p::arvHighland, p::arvCape, [](Army&) {}, "يجب أن يكون الجيش في إقليم ساحلي"},
      {"a landlocked country", c::kestria, p::kesMarsh, p::arvCape, [](Army&) {}, ""},
  };
  for (const Case& k : cases) {
    MoveWorld w;
    Army& army = w.add(1, k.owner, k.from, {{U::infantry, 10}});
    k.setUp(army);
    const std::string before = w.saved();
    const std::optional<std::string> refusal = w.sim.military().transportArmy(army, k.target);
    ASSERT_TRUE(refusal) << k.name;
    if (!k.text.empty()) {
      EXPECT_EQ(*refusal, k.text) << k.name;
    }
    EXPECT_EQ(w.saved(), before) << k.name;
  }
}

// The cape moved due south of the capital, 1,300 km away.
std::shared_ptr<const WorldAtlas> capeAt1300Km() {
  return test::fixtureAtlasEdited([](std::vector<ProvinceDef>& provinces) {
    const ProvinceDef& capital = provinces[p::arvCapital];
    provinces[p::arvCape].lon = capital.lon;
    // Along one meridian the distance is the earth's radius times the angle, so 1300 / 6371
    // radians, about 11.69 degrees of latitude, gives 1,300 km. The longitude has to match the
    // capital's for this to hold.
    provinces[p::arvCape].lat = capital.lat - 1300.0 / 6371.0 * 180 / std::numbers::pi;
  });
}

// One crossing of this distance takes 4 days. 60,000 soldiers need three trips, and their 20 days
// equal five crossings: three loaded and two back for the next load.
TEST(SeaLift, VoyagesLastByDistanceAndTrips) {
  struct Case {
    std::int64_t soldiers;
    double days;
  };
  for (const Case& k : {Case{10'000, 4}, Case{60'000, 20}}) {
    MoveWorld w(test::worldOn(capeAt1300Km()));
    ASSERT_NEAR(w.sim.atlas().distanceKm(p::arvCapital, p::arvCape), 1300, 1e-6);
    Army& army = w.add(1, kMe, p::arvCapital, {{U::infantry, k.soldiers}});
    // A march still pending must be dropped on embarking, or the army would hold land orders while
    // at sea.
    army.path = {p::arvNorth};
    ASSERT_EQ(w.sim.military().transportArmy(army, p::arvCape), std::nullopt);
    EXPECT_TRUE(army.path.empty());
    EXPECT_EQ(army.seaTarget, p::arvCape);
    EXPECT_NEAR(army.seaDaysLeft, k.days, 1e-6) << k.soldiers;
    // The remaining and the total days start out equal; the daily step later lowers the remaining
    // ones.
    EXPECT_NEAR(army.transitDays, k.days, 1e-6) << k.soldiers;
    EXPECT_EQ(army.transitFrom, p::arvCapital);
    EXPECT_FALSE(army.amphibious);
    // An army at sea no longer counts as standing in its port of departure.
    EXPECT_TRUE(w.sim.index.armiesAt(p::arvCapital).empty());
  }
}

TEST(SeaLift, AVoyageLandsOnTheDayItsCountdownRunsOut) {
  MoveWorld w(test::worldOn(capeAt1300Km()));
  w.add(1, kMe, p::arvCapital, {{U::infantry, 10'000}});
  ASSERT_EQ(w.sim.military().transportArmy(w.army(1), p::arvCape), std::nullopt);
  w.army(1).seaDaysLeft = 4.3;  // whole days are counted down: it lands on the fifth
  w.days(4);
  // After four days 0.3 is left, which is still above zero, so the army stays at sea and nothing
  // is announced.
  EXPECT_EQ(w.army(1).seaTarget, p::arvCape);
  EXPECT_TRUE(w.sim.notices.empty());
  w.days(1);
  EXPECT_EQ(w.army(1).seaTarget, -1);
  EXPECT_EQ(w.army(1).province, p::arvCape);
  EXPECT_EQ(w.sim.index.armiesAt(p::arvCape).size(), 1u);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "الفرقة نزلت في الرأس");
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::war);
  EXPECT_FALSE(w.sim.notices[0].alert);
}

// Both armies arrive with the assault flag set, but the losses depend on the war still being on at
// the moment of landing. The flag is cleared either way.
TEST(SeaLift, LandingsOnEnemySoil) {
  struct Case {
    const char* name;
    bool stillAtWar;
    double organization;
    std::int64_t infantry;
    std::int64_t tanks;
    const char* notice;
  };
  const Case cases[] = {
      {"the war is over", false, 0.75, 1000, 10, nullptr},
      // No fleet of ours near the landing: 6 % of each land type, a type losing less than one loses none.
      {"unescorted", true, 0.6, 940, 10,
       "نزلت الفرقة في الجزيرة دون مرافقة بحرية كافية: خسرت 60 جندياً وتنظيمها. أرسل أسطولاً حربياً قريباً قبل "
       "الإنزال القادم"},
  };
  for (const Case& k : cases) {
    MoveWorld w;
    if (k.stillAtWar) w.war(kMe, c::sundar);
    Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 1000}, {U::tankGen4, 10}});
    army.seaTarget = p::sunIsland;
    // One day left means that the single daily step below brings the army ashore.
    army.seaDaysLeft = 1;
    army.amphibious = true;
    // The army was indexed while still ashore, so the index has to be rebuilt once it is at sea.
    w.sim.index.rebuild();
    w.days(1);
    const Army& landed = w.army(1);
    EXPECT_EQ(landed.province, p::sunIsland) << k.name;
    EXPECT_FALSE(landed.amphibious) << k.name;
    EXPECT_NEAR(landed.organization, k.organization, 1e-12) << k.name;
    EXPECT_EQ(landed.count(U::infantry), k.infantry) << k.name;
    EXPECT_EQ(landed.count(U::tankGen4), k.tanks) << k.name;
    // Losses add an alert ahead of the ordinary landing notice, hence two notices with the alert
    // first and the landing last.
    ASSERT_EQ(w.sim.notices.size(), k.notice ? 2u : 1u) << k.name;
    if (k.notice) {
      EXPECT_EQ(w.sim.notices[0].text, k.notice);
      EXPECT_TRUE(w.sim.notices[0].alert);
    }
    EXPECT_EQ(w.sim.notices.back().text, "الفرقة نزلت في الجزيرة") << k.name;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

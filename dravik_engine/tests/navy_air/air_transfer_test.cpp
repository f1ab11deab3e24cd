// Ferry flights: where aircraft may fly, every refusal of a send leaving the
// world as it was, what a send takes and pays, and the landing on arrival.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/air_transfer.h"
#include "engine/war/military_system.h"
#include "rules/goods.h"
#include "rules/units.h"
#include "support/command_test_util.h"

namespace dravik {
// Ferry flights on a small fixture world, driven in two ways: the airMove command, where the
// player's refusals are checked, and AirTransfer directly, whose send() books a flight and whose
// daily() lands it. FerryWorld supplies a wing, a second airfield of ours, a foreign one and a
// carrier fleet, and the tests bend that state before they act. A flight is an ordinary wing
// record with an arrival day, and it takes up places at its destination from departure on. Tests
// set the day by hand and call daily() without a whole tick.
inline namespace DRAVIK_UNITY_ID {

using test::command;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kWest = province::arvWest;     // our airfield, the wing's
constexpr int kNorth = province::arvNorth;   // our airfield, 539 km away
constexpr int kHost = province::kesCapital;  // Kestria's airfield, 1184 km away
constexpr int kCape = province::arvCape;     // the fleet's port

// Day 10 is the departure day from which the arrival dates below are counted. Fuel and money are
// plentiful, so a refusal comes from the rule under test unless a test empties the stock itself.
struct FerryWorld : test::CommandWorld {
  FerryWorld() {
    GameState& s = sim.state;
    s.day = 10;
    for (int p : {kWest, kNorth, kHost})
      s.provinces[p].buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 1});
    s.airWings.emplace_back(
        11, kMe, kWest, AirMission::strike,
        UnitMap{{UnitType::groundAttack, 6}, {UnitType::fighterGen4, 4}, {UnitType::bomber, 2}});
    s.airWings.back().readiness = 0.95;
    Fleet& fleet =
        s.fleets.emplace_back(21, kMe, kCape, FleetMission::patrol, UnitMap{{UnitType::carrier, 1}});
    fleet.aircraft = {{UnitType::fighterGen4, 10}};
    country(kMe).stock[enumIndex(Good::fuel)] = 1e6;
    country(kMe).treasury = 1e6;
    // Airfields were added straight to the provinces, so the index has to be rebuilt before bases
    // are looked up.
    sim.index.rebuild();
  }
  // Null when no wing has the id. The pointer leads into the state's list, so look the wing up
  // again after a send or a landing, which add and remove records.
  AirWing* wing(std::int64_t id) {
    auto it = std::find_if(sim.state.airWings.begin(), sim.state.airWings.end(),
                           [id](const AirWing& w) { return w.id == id; });
    return it == sim.state.airWings.end() ? nullptr : &*it;
  }
  Fleet& fleet() { return sim.state.fleets[0]; }
  AirTransfer& air() { return sim.air(); }
};

json::object units(std::initializer_list<std::pair<const char*, int>> list) {
  json::object o;
  for (const auto& [name, n] : list) o[name] = n;
  return o;
}

// The pairs sit on both sides of each step: one day for every 1500 km begun, plus one. 1500 km
// gives 1 + 1 = 2 days and 1501 km gives 2 + 1 = 3; a 539 km flight leaving on day 10 therefore
// lands on day 12.
TEST(AirTransfer, FlightDays) {
  const std::pair<double, int> cases[] = {{1, 2}, {400, 2}, {1500, 2}, {1501, 3}, {3000, 3}, {3001, 4}};
  for (const auto& [km, days] : cases) EXPECT_EQ(AirTransfer::flightDays(km), days) << km;
}

// Each case breaks one rule, so the text shows which check answered. The extra records serve
// single cases: wing 12 is in flight because its arrival lies after day 10, wing 13 belongs to
// Kestria, fleet 22 is sailing and fleet 23 has no carrier.
TEST(AirTransfer, RefusalsLeaveTheWorldAsItWas) {
  FerryWorld w;
  w.sim.state.airWings.emplace_back(12, kMe, kWest, AirMission::support, UnitMap{{UnitType::fighterGen4, 2}});
  w.sim.state.airWings.back().arrivalDay = 12;  // in the air
  w.sim.state.airWings.emplace_back(13, country::kestria, kHost, AirMission::support,
                                    UnitMap{{UnitType::fighterGen4, 2}});
  w.sim.state.fleets.emplace_back(22, kMe, kCape, FleetMission::patrol, UnitMap{{UnitType::carrier, 1}});
  w.sim.state.fleets.back().sailTo = province::arvSteppe;
  w.sim.state.fleets.emplace_back(23, kMe, province::arvForest, FleetMission::patrol,
                                  UnitMap{{UnitType::frigate, 1}});
  const std::string bombersOff = unitDef(UnitType::bomber).name + " لا تهبط على حاملة طائرات";
  const test::Refusal cases[] = {
      {"nothing chosen",
       command("airMove", {{"u", units({{"groundAttack", 0}})}, {"fw", 11}, {"tb", kNorth}}),
       "اختر الطائرات"},
      {"two sources",
       command("airMove", {{"u", units({{"groundAttack", 1}})}, {"fw", 11}, {"ff", 21}, {"tb", kNorth}}),
       "اختر من أين وإلى أين"},
      {"two destinations",
       command("airMove", {{"u", units({{"groundAttack", 1}})}, {"fw", 11}, {"tb", kNorth}, {"tf", 21}}),
       "اختر من أين وإلى أين"},
      {"no destination", command("airMove", {{"u", units({{"groundAttack", 1}})}, {"fw", 11}}),
       "اختر من أين وإلى أين"},
      {"wing not ours", command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"fw", 13}, {"tb", kNorth}}),
       "السرب غير موجود"},
      {"fleet not there",
       command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"ff", 99}, {"tb", kNorth}}),
       "الأسطول غير موجود"},
      {"wing in the air",
       command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"fw", 12}, {"tb", kNorth}}),
       "السرب في الجو الآن: انتظر حتى يهبط"},
      {"fleet at sea", command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"ff", 22}, {"tb", kNorth}}),
       "الأسطول يبحر الآن: انقل الطائرات حين يصل"},
      {"more than held",
       command("airMove", {{"u", units({{"groundAttack", 7}})}, {"fw", 11}, {"tb", kNorth}}),
       "لا نملك هنا إلا 6 طائرات هجوم أرضي"},
      {"bombers stay off carriers",
       command("airMove", {{"u", units({{"bomber", 1}})}, {"fw", 11}, {"tf", 21}}), bombersOff},
      {"a fleet without carriers",
       command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"fw", 11}, {"tf", 23}}),
       "لا مكان على حاملات هذا الأسطول"},
      {"the start airfield",
       command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"fw", 11}, {"tb", kWest}}),
       "لا مكان هناك، أو المطار ليس لنا ولا لدولة تستضيفنا"},
      {"an airfield of a country that does not host us",
       command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"fw", 11}, {"tb", kHost}}),
       "لا مكان هناك، أو المطار ليس لنا ولا لدولة تستضيفنا"},
  };
  // All cases share one world, which works because a refused order changes nothing; one that
  // slipped through would also disturb the cases after it.
  for (const test::Refusal& r : cases) {
    SCOPED_TRACE(r.name);
    w.expectRefused(kMe, r.command, r.text);
  }

  // Full airfields give the same refusal as foreign ones.
  w.sim.state.airWings.emplace_back(14, kMe, kNorth, AirMission::support,
                                    UnitMap{{UnitType::transportAircraft, 60}});
  w.expectRefused(kMe, command("airMove", {{"u", units({{"fighterGen4", 1}})}, {"fw", 11}, {"tb", kNorth}}),
                  "لا مكان هناك، أو المطار ليس لنا ولا لدولة تستضيفنا");
  // Wing 14 must go before the next order: with the airfield still full, that order would be
  // refused for want of room and the bill would not be reached.
  w.sim.state.airWings.pop_back();

  // Short of fuel and money: the text of the supply bill.
  w.country(kMe).stock[enumIndex(Good::fuel)] = 0;
  w.country(kMe).treasury = 0;
  w.sim.state.market.prices[enumIndex(Good::fuel)] = goodDef(Good::fuel).price;
  // If a bomber burned nothing, there would be no bill to refuse.
  ASSERT_GT(unitDef(UnitType::bomber).fuel, 0);
  CommandResult broke =
      w.run(kMe, command("airMove", {{"u", units({{"bomber", 1}})}, {"fw", 11}, {"tb", kNorth}}));
  EXPECT_FALSE(broke.ok);
  EXPECT_TRUE(broke.msg->starts_with("لا تكفي الموارد لـنقل الطائرات"));
}

// Both countries host us, so distance alone separates the two sends.
TEST(AirTransfer, RangeIsTwiceTheCatalogues) {
  // Ground attack reaches 1200 km on a ferry flight: the host's airfield at 1184 km but not Sundar's at 1220.
  FerryWorld w;
  w.sim.state.airHosts.push_back(AirHost{kMe, country::kestria, 0});
  w.sim.state.airHosts.push_back(AirHost{kMe, country::sundar, 0});
  w.sim.state.provinces[province::sunWest].buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 1});
  w.sim.index.rebuild();
  const double far = w.sim.atlas().distanceKm(kWest, province::sunWest);
  ASSERT_GT(far, 1200);
  EXPECT_EQ(w.air().send(kMe, {{UnitType::groundAttack, 1}}, 11, province::sunWest),
            "طائرات هجوم أرضي لا تصل (" + std::to_string(std::llround(far)) + " كم، أقصى رحلة 1200 كم)");
  EXPECT_EQ(w.air().send(kMe, {{UnitType::groundAttack, 1}}, 11, kHost), std::nullopt);
}

TEST(AirTransfer, ASendTakesPaysAndFliesANewWing) {
  FerryWorld w;
  const double fuelBefore = w.country(kMe).stock[enumIndex(Good::fuel)];
  // The order takes all 6 + 4 + 2 = 12 aircraft of wing 11. The emptied wing is erased, and the
  // flight gets a new id at the end of the list, where back() finds it.
  ASSERT_EQ(
      w.air().send(kMe, {{UnitType::groundAttack, 6}, {UnitType::fighterGen4, 4}, {UnitType::bomber, 2}}, 11,
                   kNorth),
      std::nullopt);
  EXPECT_EQ(w.wing(11), nullptr);  // the whole wing went: its record is gone
  const AirWing& flight = w.sim.state.airWings.back();
  EXPECT_NE(flight.id, 11);
  EXPECT_EQ(flight.base, kNorth);
  EXPECT_EQ(flight.mission, AirMission::idle);
  EXPECT_EQ(flight.arrivalDay, 12);
  EXPECT_DOUBLE_EQ(flight.readiness, 0.9);
  EXPECT_EQ(w.sim.military().aircraftAt(kNorth), 12);  // counted at the destination while in the air
  // 539 km pays as 1000 km, both ways.
  const double perKm = 6 * unitDef(UnitType::groundAttack).fuel + 4 * unitDef(UnitType::fighterGen4).fuel +
                       2 * unitDef(UnitType::bomber).fuel;
  // The fuel figures are per 1000 km, so the charged distance counts as 1 out and 1 back, which is
  // the factor 2.
  EXPECT_NEAR(fuelBefore - w.country(kMe).stock[enumIndex(Good::fuel)], perKm * 2, 1e-9);

  // From the fleet's decks: readiness 0.9 and the deck entry gone at 0.
  ASSERT_EQ(w.air().send(kMe, {{UnitType::fighterGen4, 10}}, std::nullopt, kNorth, 21), std::nullopt);
  // All 10 fighters on deck left. An entry kept at 0 would stop the map from being empty, so this
  // also proves that the key is erased.
  EXPECT_TRUE(w.fleet().aircraft.empty());
}

TEST(AirTransfer, DeckLoad) {
  // Twenty loitering munitions take one deck place but twenty at an airfield.
  FerryWorld w;
  w.fleet().aircraft = {{UnitType::fighterGen4, 59}};
  const auto carrierIn = [&](double need) {
    const auto list = w.air().destinations(kMe, kWest, need);
    return std::any_of(list.begin(), list.end(), [](const AirDestination& d) { return d.fleet == 21; });
  };
  EXPECT_TRUE(carrierIn(1));
  EXPECT_FALSE(carrierIn(1.05));
  w.sim.state.airWings[0].units = {{UnitType::loiteringMunition, 20}};
  // The last two arguments are the fleet to leave from and the fleet to fly to; an order has one
  // source and one destination, and the unused ones stay empty. Twenty munitions take 20 / 20 = 1
  // place here, exactly what the 59 fighters leave free.
  EXPECT_EQ(w.air().send(kMe, {{UnitType::loiteringMunition, 20}}, 11, std::nullopt, std::nullopt, 21),
            std::nullopt);
  // In the air to the fleet they fill its last place.
  EXPECT_FALSE(carrierIn(0.05));
  // At an airfield the same twenty need 20 places. The start airfield is left out and Kestria does
  // not host us here, so the northern one leads the list.
  const auto list = w.air().destinations(kMe, kWest, 20);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front().province, kNorth);
  EXPECT_EQ(list.front().label, w.sim.atlas().provinces[kNorth].nameAr);
}

// daily() lands a flight once the day has reached its arrival day. Flights to an airfield merge
// into one wing on support, flights to a fleet join its deck load, and aircraft whose carrier is
// gone are sent home.
TEST(AirTransfer, Landing) {
  FerryWorld w;
  // Two flights to one airfield land as one wing.
  ASSERT_EQ(w.air().send(kMe, {{UnitType::groundAttack, 2}}, 11, kNorth), std::nullopt);
  ASSERT_EQ(w.air().send(kMe, {{UnitType::fighterGen4, 3}}, 11, kNorth), std::nullopt);
  // One to the fleet, which loses its carrier on the way; one to a fleet that keeps it.
  ASSERT_EQ(w.air().send(kMe, {{UnitType::fighterGen4, 1}}, 11, std::nullopt, std::nullopt, 21),
            std::nullopt);
  w.sim.state.day = 12;
  w.air().daily();
  std::vector<const AirWing*> atNorth;
  for (const AirWing& x : w.sim.state.airWings)
    if (x.base == kNorth) atNorth.push_back(&x);
  ASSERT_EQ(atNorth.size(), 1u);
  EXPECT_FALSE(atNorth[0]->flying());
  EXPECT_EQ(atNorth[0]->mission, AirMission::support);
  EXPECT_EQ(atNorth[0]->count(UnitType::groundAttack), 2);
  EXPECT_EQ(atNorth[0]->count(UnitType::fighterGen4), 3);
  EXPECT_EQ(w.fleet().aircraft.valueOr(UnitType::fighterGen4, 0), 11);
  EXPECT_EQ(w.sim.notices.back().text,
            "هبطت طائراتنا على حاملات أسطول " + w.sim.atlas().provinces[kCape].nameAr);

  ASSERT_EQ(w.air().send(kMe, {{UnitType::groundAttack, 4}}, 11, std::nullopt, std::nullopt, 21),
            std::nullopt);
  // Swapping the ships while the flight is in the air takes the carrier away; day 20 then lies
  // past the arrival.
  w.fleet().units = {{UnitType::frigate, 1}};
  w.sim.state.day = 20;
  const std::size_t wings = w.sim.state.airWings.size();
  w.air().daily();
  EXPECT_EQ(w.sim.state.airWings.size(), wings - 1);
  EXPECT_EQ(w.sim.notices.back().text, "لم تجد طائراتنا حاملاتها فعادت إلى الوطن");
  EXPECT_EQ(w.sim.notices.back().kind, NoticeKind::warning);
  // The aircraft may return to the depot or to a wing, so both are summed: 2 landed in the north
  // earlier and 4 came back.
  std::int64_t home = w.country(kMe).depotCount(UnitType::groundAttack);
  for (const AirWing& x : w.sim.state.airWings) home += x.count(UnitType::groundAttack);
  EXPECT_EQ(home, 6);  // nothing lost
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

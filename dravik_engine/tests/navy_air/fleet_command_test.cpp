// Fleet orders: voyages and their fuel, redirection, durations shown to the
// player, splitting, moving and merging ships, carrier decks, and attacks on
// enemy fleets.
#include <gtest/gtest.h>

#include <numbers>

#include "data/world_atlas.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/war/geography_system.h"
#include "navy_air/naval_test_util.h"
#include "war/military_test_util.h"

namespace dravik {
// Puts fleets into a fixture world, gives them orders through FleetCommand and compares the
// resulting state and the refusal texts. An accepted order leaves the refusal empty; several tests
// also compare the saved world before and after a refused one, which has to leave no trace.
// Voyages run over days: sail() sets the start, the goal and the duration, and daily() works it
// off. A fleet counts as sailing while sailTo is 0 or more, and that state shuts off splitting,
// embarking, transfers and attacks until it arrives.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::NavalWorld;
using U = UnitType;

// The cape moved due south of the capital, `km` away.
std::shared_ptr<const WorldAtlas> capeAt(double km) {
  // Both provinces share a longitude, so the line between them runs along a meridian and its
  // length depends on the difference in latitude alone. An arc of km / 6371 radians is turned into
  // degrees: 1400 km gives 0.2197 radians or 12.59 degrees. Tests can pick a distance this way
  // instead of relying on the map.
  return test::fixtureAtlasEdited([km](std::vector<ProvinceDef>& provinces) {
    const ProvinceDef& capital = provinces[p::arvCapital];
    provinces[p::arvCape].lon = capital.lon;
    provinces[p::arvCape].lat = capital.lat - km / 6371.0 * 180 / std::numbers::pi;
  });
}

struct FleetWorld : NavalWorld {
  explicit FleetWorld(GameState state = fixtureState()) : NavalWorld(std::move(state)) {
    country(c::arvand).treasury = 1e6;
  }
  FleetCommand& navy() { return sim.navy(); }
  // Aircraft that leave a deck may end up in the depot or in a wing ashore, so tests count both
  // and do not depend on the split. Aircraft on decks are not included.
  std::int64_t homeAircraft(UnitType type) {
    std::int64_t n = country(c::arvand).depotCount(type);
    for (const AirWing& w : s().airWings)
      if (w.owner == c::arvand) n += w.count(type);
    return n;
  }
};

// A voyage of 1400 km takes 1400 / 700 + 1 = 3 days and one of 350 km takes 1.5. Each daily()
// works off one day, so 1.5 needs two calls. A duration even slightly above 3 would need a fourth
// call, hence the distance just below 1400.
TEST(FleetOrders, VoyagesTakeADayPer700KmPlusOne) {
  struct Case {
    double km;
    double days;
    int steps;  // daily steps to arrival
  };
  // A hair under the round distances, which the atlas's arithmetic may overshoot.
  for (const Case& k : {Case{1400 - 1e-6, 3, 3}, Case{350, 1.5, 2}}) {
    FleetWorld w(test::worldOn(capeAt(k.km)));
    w.country(c::arvand).treasury = 1e6;
    // Starts on a blockade with a target country, because sailing has to end that order: the
    // mission falls back to patrol and the target is cleared.
    w.add(1, c::arvand, p::arvCapital, {{U::frigate, 2}}, FleetMission::blockade).targetCountry = c::baltora;
    ASSERT_EQ(w.navy().sail(c::arvand, 1, p::arvCape), std::nullopt) << k.km;
    const Fleet& f = w.fleet(1);
    EXPECT_NEAR(f.sailDays, k.days, 1e-6) << k.km;
    EXPECT_EQ(f.sailFrom, p::arvCapital);
    EXPECT_EQ(f.mission, FleetMission::patrol);
    EXPECT_EQ(f.targetCountry, std::nullopt);
    int steps = 0;
    while (w.fleet(1).sailTo >= 0) {
      w.day(2 * steps + 1);
      w.navy().daily();
      ++steps;
    }
    EXPECT_EQ(steps, k.steps) << k.km;
    EXPECT_EQ(w.fleet(1).base, p::arvCape);
  }
}

TEST(FleetOrders, VoyageFuel) {
  const Fleet carrier(1, c::arvand, p::arvWest, FleetMission::patrol, {{U::carrier, 1}});
  EXPECT_NEAR(FleetCommand::voyageFuel(carrier, 3), 3, 1e-12);  // 0.2 a day x 3 days x 5
  const Fleet subs(2, c::arvand, p::arvWest, FleetMission::patrol, {{U::nuclearSubmarine, 4}});
  EXPECT_EQ(FleetCommand::voyageFuel(subs, 10), 0);

  struct Case {
    const char* name;
    UnitMap ships;
    bool sails;
  };
  // With nothing in stock and a treasury in debt only a fleet that burns no fuel sails.
  const Case cases[] = {
      {"nuclear submarines burn nothing", {{U::nuclearSubmarine, 2}}, true},
      {"a frigate's fuel must be bought", {{U::frigate, 1}}, false},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    // The order is refused when its bill cannot be paid, so a fleet with a bill of 0 sails even
    // from a treasury of -1.
    w.country(c::arvand).treasury = -1;
    Fleet& f = w.add(1, c::arvand, p::arvCapital, k.ships);
    // The fleet is already under way with 1 of 4 days left. A refusal has to leave that voyage as
    // it was, and comparing the saved worlds would show a sailTo or sailLeft changed before the
    // bill was checked.
    f.sailTo = p::arvWest;  // redirected at sea
    f.sailDays = 4;
    f.sailLeft = 1;
    const std::string before = w.saved();
    const std::optional<std::string> refusal = w.navy().sail(c::arvand, 1, p::arvCape);
    EXPECT_EQ(!refusal, k.sails) << k.name;
    if (refusal) {
      EXPECT_TRUE(refusal->starts_with("لا تكفي الموارد لـإبحار الأسطول")) << *refusal;
      EXPECT_EQ(w.saved(), before) << k.name;
    }
  }
}

// A new order at sea starts from one end of the old voyage, not from a point between. Less than
// half the days left means the first destination, half or more the port it came from: with 4 days,
// 1 left picks arvNorth and 2 left picks arvCapital. The new duration is then measured from that
// end.
TEST(FleetOrders, ARedirectedFleetStartsFromTheNearerEnd) {
  struct Case {
    const char* name;
    double left;
    int from;
  };
  const Case cases[] = {
      {"1 of 4 days left: at the first destination", 1, p::arvNorth},
      {"3 of 4 days left: back where it set out", 3, p::arvCapital},
      {"exactly half way: where it set out", 2, p::arvCapital},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    Fleet& f = w.add(1, c::arvand, p::arvCapital, {{U::nuclearSubmarine, 1}});
    f.sailTo = p::arvNorth;
    f.sailDays = 4;
    f.sailLeft = k.left;
    ASSERT_EQ(w.navy().sail(c::arvand, 1, p::arvCape), std::nullopt) << k.name;
    EXPECT_EQ(w.fleet(1).sailFrom, k.from) << k.name;
    EXPECT_NEAR(w.fleet(1).sailDays, w.sim.atlas().distanceKm(k.from, p::arvCape) / 700 + 1, 1e-9) << k.name;
  }
}

// Having the goal as its base blocks a fleet in port but not one at sea: turning back to the base
// it left is allowed.
TEST(FleetOrders, SailBlockers) {
  struct Case {
    const char* name;
    int owner;
    UnitMap ships;
    int to;
    void (*setUp)(FleetWorld&);
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"no ships", c::arvand, {}, p::arvCape, [](FleetWorld&) {}, "الأسطول فارغ"},
      {"inland",
       c::arvand,
       {{U::frigate, 1}},
       p::arvSteppe,
       [](FleetWorld&) {},
       "اختر إقليماً ساحلياً: الأسطول يقف في البحر قبالة ساحله"},
      {"grey coast",
       c::arvand,
       {{U::frigate, 1}},
       p::arvCape,
       [](FleetWorld& w) { w.s().provinces[p::arvCape].nuclearScar = NuclearScar{}; },
       "هذا الساحل منطقة رمادية بعد ضربة نووية"},
      {"already there",
       c::arvand,
       {{U::frigate, 1}},
       p::arvCapital,
       [](FleetWorld&) {},
       "الأسطول هنا بالفعل"},
      {"back to port while sailing",
       c::arvand,
       {{U::frigate, 1}},
       p::arvCapital,
       [](FleetWorld& w) { w.fleet(1).sailTo = p::arvCape; },
       std::nullopt},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    w.add(1, k.owner, p::arvCapital, k.ships);
    k.setUp(w);
    EXPECT_EQ(w.navy().sailBlocker(w.fleet(1), k.to), k.text) << k.name;
  }
  FleetWorld w;
  w.add(1, c::kestria, p::arvCapital, {{U::frigate, 1}});
  EXPECT_EQ(w.navy().sailBlocker(w.fleet(1), p::arvCape), w.sim.geo().navyBlocker(c::kestria));
  EXPECT_EQ(w.navy().sail(c::arvand, 1, p::arvCape), "الأسطول غير موجود");
}

// Offline, or with no minutes per day set, the text counts game days and rounds up: 1.5 becomes
// two. Online the time is days x minutes per day / pace, so 1.5 x 10 / 1 = 15 minutes and 30 x 10
// / 2 = 150 minutes, shown as 2.5 hours. A pace of 0 counts as 1, which keeps the division valid.
TEST(FleetOrders, DaysText) {
  struct Case {
    bool online;
    double mpd;
    double pace;
    double days;
    const char* text;
  };
  // Longer times change unit: 300 minutes read 5.0 hours with one decimal, 600 and 720 minutes
  // read 10 and 12 hours without, and 300 days make 3000 minutes or 50 hours, shown as 2.1 days.
  const Case cases[] = {
      {false, 10, 1, 1.5, "يومين"},      {true, 0, 1, 1.5, "يومين"},     {false, 0, 1, 0.5, "يوم واحد"},
      {false, 0, 1, 3, "3 أيام"},        {false, 0, 1, 540, "540 يوماً"}, {true, 10, 1, 1.5, "15 دقيقة"},
      {true, 10, 1, 0.1, "دقيقة واحدة"}, {true, 10, 1, 0.2, "دقيقتين"},  {true, 10, 1, 0.5, "5 دقائق"},
      {true, 10, 1, 60, "10 ساعات"},     {true, 10, 1, 30, "5.0 ساعة"},  {true, 10, 1, 300, "2.1 يوم"},
      {true, 10, 1, 72, "12 ساعة"},      {true, 10, 2, 30, "2.5 ساعة"},  {true, 10, 0, 1.5, "15 دقيقة"},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    w.s().settings.online = k.online;
    w.s().settings.minutesPerDay = k.mpd;
    w.s().settings.pace = k.pace;
    EXPECT_EQ(w.navy().daysText(k.days), k.text) << k.days << " days, mpd " << k.mpd << ", pace " << k.pace;
  }
}

// Entries of 0 do not count as a choice. A negative entry is refused even beside a good one;
// subtracted from the fleet it would add ships.
TEST(FleetOrders, ChoiceOfShips) {
  const Fleet f(1, c::arvand, p::arvWest, FleetMission::patrol, {{U::frigate, 3}, {U::destroyer, 1}});
  struct Case {
    const char* name;
    UnitMap ships;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"nothing", {}, "اختر السفن"},
      {"a count of 0", {{U::destroyer, 0}}, "اختر السفن"},
      {"a negative count comes first", {{U::destroyer, -1}}, "عدد غير صالح"},
      {"a negative count beside a good one", {{U::frigate, 2}, {U::destroyer, -1}}, "عدد غير صالح"},
      {"more than the fleet holds", {{U::frigate, 5}}, "لا يوجد في الأسطول 5 فرقاطات"},
      {"a type it lacks", {{U::carrier, 1}}, "لا يوجد في الأسطول حاملة طائرات واحدة"},
      {"all it holds", {{U::frigate, 3}, {U::destroyer, 1}}, std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(FleetCommand::_checkUnits(f, k.ships), k.text) << k.name;
}

TEST(FleetOrders, SplittingAFleet) {
  FleetWorld w;
  Fleet& f = w.add(1, c::arvand, p::arvWest, {{U::frigate, 3}});
  f.readiness = 0.7;
  // Do not use f from here on: the split appends a fleet to the list and can invalidate the
  // reference, which is why fleet 1 is looked up again below.
  const auto [made, refusal] = w.navy().split(c::arvand, 1, {{U::frigate, 3}});
  ASSERT_EQ(refusal, std::nullopt);
  ASSERT_TRUE(made);
  // Taking every ship leaves the old fleet in the list without ships.
  EXPECT_TRUE(w.fleet(1).units.empty());
  const Fleet& split = w.fleet(*made);
  EXPECT_EQ(&split, &w.s().fleets.back());
  EXPECT_EQ(split.count(U::frigate), 3);
  EXPECT_EQ(split.base, p::arvWest);
  EXPECT_EQ(split.readiness, 0.7);

  w.fleet(*made).sailTo = p::arvCape;
  const std::string before = w.saved();
  EXPECT_EQ(w.navy().split(c::arvand, *made, {{U::frigate, 1}}).second, "الأسطول يبحر الآن: قسّمه حين يصل");
  EXPECT_EQ(w.navy().split(c::baltora, 1, {{U::frigate, 1}}).second, "الأسطول غير موجود");
  EXPECT_EQ(w.saved(), before);
}

// Together means close enough with neither fleet at sea. transfer() depends on the same condition,
// so each distance checks both. One frigate of two is moved, so fleet 1 is not emptied on the way.
TEST(FleetOrders, FleetsAreTogetherWithin150Km) {
  struct Case {
    double km;
    bool together;
  };
  for (const Case& k : {Case{150 - 1e-6, true}, Case{151, false}}) {
    FleetWorld w(test::worldOn(capeAt(k.km)));
    w.add(1, c::arvand, p::arvCapital, {{U::frigate, 2}});
    w.add(2, c::arvand, p::arvCape, {{U::destroyer, 1}});
    EXPECT_EQ(w.navy().together(w.fleet(1), w.fleet(2)), k.together) << k.km;
    const std::optional<std::string> refusal = w.navy().transfer(c::arvand, 1, 2, {{U::frigate, 1}});
    EXPECT_EQ(refusal, k.together ? std::nullopt
                                  : std::optional<std::string>(
                                        "الأسطولان ليسا في المكان نفسه: أبحر بأحدهما إلى الآخر أولاً"))
        << k.km;
  }
  FleetWorld w;
  w.add(1, c::arvand, p::arvWest, {{U::frigate, 2}});
  // Both have the same base, yet the second is sailing, and its base then no longer tells where it
  // is.
  w.add(2, c::arvand, p::arvWest, {{U::frigate, 2}}).sailTo = p::arvCape;
  EXPECT_FALSE(w.navy().together(w.fleet(1), w.fleet(2)));
  EXPECT_EQ(w.navy().merge(c::arvand, 1, 1), "اختر أسطولين مختلفين");
}

// Moving all ships by transfer() and calling merge() must end the same: fleet 1 is removed, its
// deck load goes along, and operations that named it name fleet 2 instead. An id left behind would
// point to a fleet that no longer exists.
TEST(FleetOrders, MovingEveryShipAbsorbsTheEmptiedFleet) {
  for (bool merge : {false, true}) {
    FleetWorld w;
    w.add(1, c::arvand, p::arvWest, {{U::frigate, 2}, {U::carrier, 1}}).aircraft = {{U::fighterGen4, 10}};
    w.add(2, c::arvand, p::arvWest, {{U::destroyer, 1}});
    const auto operation = [](std::int64_t id, std::vector<std::int64_t> fleets) {
      return MilitaryOperation(id, c::arvand, c::baltora, p::balNorth, Doctrine::blitz, "عملية", 0, {}, {},
                               std::move(fleets), {});
    };
    // Fleet 7 is just an id here and must stay in the list. In the second operation fleet 2 is
    // already present, so replacing 1 by 2 would give {2, 2}; the result has to be {2}.
    w.s().militaryOps.push_back(operation(1, {1, 7}));
    w.s().militaryOps.push_back(operation(2, {2, 1}));
    const std::optional<std::string> refusal =
        merge ? w.navy().merge(c::arvand, 1, 2)
              : w.navy().transfer(c::arvand, 1, 2, {{U::frigate, 2}, {U::carrier, 1}});
    ASSERT_EQ(refusal, std::nullopt) << merge;
    EXPECT_EQ(w.find(1), nullptr) << merge;
    const Fleet& into = w.fleet(2);
    EXPECT_EQ(into.count(U::frigate), 2) << merge;
    EXPECT_EQ(into.aircraft.valueOr(U::fighterGen4, 0), 10) << merge;
    EXPECT_EQ(w.s().militaryOps[0].fleets, (std::vector<std::int64_t>{2, 7})) << merge;
    EXPECT_EQ(w.s().militaryOps[1].fleets, (std::vector<std::int64_t>{2})) << merge;
  }
}

// A carrier has 60 places, and 20 loitering munitions share one: 21 / 20 = 1.05 places, plus 3
// fighters, makes 4.05. Fractions count, so with 59 places taken the twenty-first munition is one
// too many.
TEST(FleetOrders, DeckSlots) {
  Fleet f(1, c::arvand, p::arvWest, FleetMission::patrol, {{U::carrier, 2}});
  f.aircraft = {{U::loiteringMunition, 21}, {U::fighterGen5, 3}};
  EXPECT_EQ(FleetCommand::deckRoom(f), 120);
  EXPECT_NEAR(FleetCommand::deckUsed(f), 1.05 + 3, 1e-12);

  struct Case {
    std::int64_t munitions;
    std::optional<std::string> text;
  };
  // One carrier with 59 fighters aboard has room for 20 loitering munitions but not 21.
  const Case cases[] = {
      {20, std::nullopt},
      {21, "لا تتسع الحاملات: بقي مكان 1 طائرة (كل حاملة 60 طائرة، و20 مسيرة انتحارية في مكان طائرة)"},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    w.add(1, c::arvand, p::arvWest, {{U::carrier, 1}}).aircraft = {{U::fighterGen4, 59}};
    w.country(c::arvand).depot[U::loiteringMunition] = 30;
    EXPECT_EQ(w.navy().embark(c::arvand, 1, {{U::loiteringMunition, k.munitions}}), k.text) << k.munitions;
  }
}

// The carrier takes its places along, so the destroyer left behind can keep no aircraft and the
// load tries to follow. Fleet 2 starts above its own 60 places and has 120 - 110 = 10 free after
// the transfer.
TEST(FleetOrders, AircraftLeaveACrowdedDeckLoiteringMunitionsFirst) {
  FleetWorld w;
  w.add(1, c::arvand, p::arvWest, {{U::carrier, 1}, {U::destroyer, 1}}).aircraft = {
      {U::fighterGen5, 30}, {U::loiteringMunition, 40}, {U::fighterGen4, 10}};
  w.add(2, c::arvand, p::arvWest, {{U::carrier, 1}}).aircraft = {{U::fighterGen4, 110}};
  ASSERT_EQ(w.navy().transfer(c::arvand, 1, 2, {{U::carrier, 1}}), std::nullopt);
  // Two carriers leave 10 free places: all 40 munitions (2 places), then 8 fighters; the rest fly home.
  EXPECT_TRUE(w.fleet(1).aircraft.empty());
  const Fleet& other = w.fleet(2);
  // Loading does not follow the order in which the entries were written: munitions go first with
  // 40 / 20 = 2 places, then generation 4 fills the deck at 118 fighters. The other 2 of
  // generation 4 and all 30 of generation 5 go home.
  EXPECT_EQ(other.aircraft.valueOr(U::loiteringMunition, 0), 40);
  EXPECT_EQ(other.aircraft.valueOr(U::fighterGen4, 0), 118);
  EXPECT_EQ(other.aircraft.valueOr(U::fighterGen5, 0), 0);
  EXPECT_EQ(w.homeAircraft(U::fighterGen4), 2);
  EXPECT_EQ(w.homeAircraft(U::fighterGen5), 30);
}

// Home stock is the depot plus the wings ashore: 4 + 6 = 10 fighters, so 11 is one too many and 10
// is the most that embark() can take.
TEST(FleetOrders, EmbarkingAndLanding) {
  struct Case {
    const char* name;
    UnitMap aircraft;
    void (*setUp)(FleetWorld&);
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"not a carrier aircraft",
       {{U::bomber, 1}},
       [](FleetWorld&) {},
       "قاذفة استراتيجية لا تقلع من حاملة طائرات"},
      {"too few at home",
       {{U::fighterGen5, 11}},
       [](FleetWorld&) {},
       "لا تملك 11 مقاتلة شبحية (جيل 5) في الوطن"},
      {"nothing chosen", {{U::fighterGen5, 0}}, [](FleetWorld&) {}, "اختر الطائرات"},
      {"no carrier",
       {{U::fighterGen5, 1}},
       [](FleetWorld& w) {
         w.fleet(1).units = {{U::frigate, 1}};
       },
       "لا توجد حاملة طائرات في هذا الأسطول"},
      {"sailing",
       {{U::fighterGen5, 1}},
       [](FleetWorld& w) { w.fleet(1).sailTo = p::arvCape; },
       "الأسطول يبحر الآن: حمّل الطائرات حين يصل"},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    w.add(1, c::arvand, p::arvWest, {{U::carrier, 1}});
    w.country(c::arvand).depot[U::fighterGen5] = 4;
    w.s().airWings.emplace_back(50, c::arvand, p::arvCapital, AirMission::support,
                                UnitMap{{U::fighterGen5, 6}});
    k.setUp(w);
    const std::string before = w.saved();
    EXPECT_EQ(w.navy().embark(c::arvand, 1, k.aircraft), k.text) << k.name;
    EXPECT_EQ(w.saved(), before) << k.name;
  }

  FleetWorld w;
  w.add(1, c::arvand, p::arvWest, {{U::carrier, 1}});
  w.country(c::arvand).depot[U::fighterGen5] = 4;
  w.s().airWings.emplace_back(50, c::arvand, p::arvCapital, AirMission::support,
                              UnitMap{{U::fighterGen5, 6}});
  EXPECT_EQ(w.navy().disembark(c::arvand, 1), "لا توجد طائرات على الحاملات");
  // From the depot first, then the home wing, which leaves the list once empty.
  ASSERT_EQ(w.navy().embark(c::arvand, 1, {{U::fighterGen5, 10}}), std::nullopt);
  EXPECT_EQ(w.fleet(1).aircraft.valueOr(U::fighterGen5, 0), 10);
  EXPECT_EQ(w.country(c::arvand).depotCount(U::fighterGen5), 0);
  EXPECT_TRUE(w.s().airWings.empty());
  ASSERT_EQ(w.navy().disembark(c::arvand, 1), std::nullopt);
  EXPECT_TRUE(w.fleet(1).aircraft.empty());
  EXPECT_EQ(w.homeAircraft(U::fighterGen5), 10);
}

TEST(FleetOrders, AircraftOutOfRangeCannotReachTheFleet) {
  FleetWorld w;
  // Fighters of 1200 km, a fleet off the island, 1485 km from our nearest land.
  w.add(1, c::arvand, p::sunIsland, {{U::carrier, 1}});
  w.country(c::arvand).depot[U::fighterGen4] = 5;
  // Taken from ferryKm() so that the expected text follows the atlas; the next line makes sure
  // that the case is out of range at all.
  const double km = w.navy().ferryKm(w.fleet(1));
  ASSERT_GT(km, 1200);
  EXPECT_EQ(w.navy().embark(c::arvand, 1, {{U::fighterGen4, 5}}),
            "مقاتلات جيل 4 لا تصل إلى الأسطول من أرضنا (" + std::to_string(std::llround(km)) +
                " كم، مداها 1200 كم): قرّب الأسطول أولاً");
}

// The starting scene permits an attack: war, both fleets in port, less than 900 km apart and no
// attack yet today. Each case takes one condition away or names a wrong fleet, so the text shows
// which check answered.
TEST(FleetOrders, AttackRefusals) {
  struct Case {
    const char* name;
    std::int64_t ours;
    std::int64_t enemy;
    void (*setUp)(FleetWorld&);
    std::string text;
  };
  const Case cases[] = {
      {"not our fleet", 2, 2, [](FleetWorld&) {}, "الأسطول غير موجود"},
      {"no such enemy", 1, 99, [](FleetWorld&) {}, "الأسطول غير موجود"},
      {"ours at sea", 1, 2, [](FleetWorld& w) { w.fleet(1).sailTo = p::arvCape; }, "الأسطول يبحر الآن"},
      {"theirs at sea", 1, 2, [](FleetWorld& w) { w.fleet(2).sailTo = p::balEast; },
       "الأسطول المعادي يبحر الآن ولا يمكن إدراكه"},
      {"at peace", 1, 2, [](FleetWorld& w) { w.s().wars.clear(); }, "لسنا في حرب مع بالتورا"},
      {"too far", 1, 2, [](FleetWorld& w) { w.fleet(2).base = p::balJungle; },
       "الأسطول المعادي بعيد: أبحر إليه أولاً (أقل من 900 كم)"},
      {"attacked today", 1, 2, [](FleetWorld& w) { w.fleet(1).lastAttack = 6; },
       "هاجم هذا الأسطول اليوم: انتظر يوماً"},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    w.day(6);
    w.war(c::arvand, c::baltora);
    w.add(1, c::arvand, p::arvCape, {{U::destroyer, 10}});
    w.add(2, c::baltora, p::balNorth, {{U::frigate, 10}});
    k.setUp(w);
    const std::string before = w.saved();
    EXPECT_EQ(w.navy().attack(c::arvand, k.ours, k.enemy), k.text) << k.name;
    EXPECT_EQ(w.saved(), before) << k.name;
  }
}

// The limit hangs on the attacker's lastAttack and not on the target: fleet 1 may not turn on a
// second enemy the same day, while fleet 2 may still hit the one already attacked. It ends with
// the next date, day 7. The enemy fleets are large so that targets stay afloat throughout.
TEST(FleetOrders, OneAttackADayForEachAttackingFleet) {
  FleetWorld w;
  w.day(6);
  w.war(c::arvand, c::baltora);
  w.add(1, c::arvand, p::arvCape, {{U::destroyer, 10}});
  w.add(2, c::arvand, p::arvCape, {{U::destroyer, 10}});
  w.add(3, c::baltora, p::balNorth, {{U::frigate, 100}});
  w.add(4, c::baltora, p::balNorth, {{U::frigate, 100}});
  EXPECT_EQ(w.navy().targets(w.fleet(1)).size(), 2u);
  ASSERT_EQ(w.navy().attack(c::arvand, 1, 3), std::nullopt);
  EXPECT_EQ(w.fleet(1).lastAttack, 6);
  EXPECT_EQ(w.navy().attack(c::arvand, 1, 4), "هاجم هذا الأسطول اليوم: انتظر يوماً");
  EXPECT_EQ(w.navy().attack(c::arvand, 2, 3), std::nullopt);
  w.day(7);
  EXPECT_EQ(w.navy().attack(c::arvand, 1, 4), std::nullopt);
}

// Checks the notices of an attack; the next test checks its numbers. The attacked side reads of
// submarines when the attacking fleet consists of nothing else, and of a fleet when surface ships
// take part.
TEST(FleetOrders, SubmarinesStrikeHarderAndAreHitLess) {
  struct Case {
    const char* name;
    UnitMap ours;
    const char* enemyNotice;
  };
  const Case cases[] = {
      {"surface ships", {{U::destroyer, 10}}, "أسطول أرفاند هاجمت أسطولنا قبالة التندرا: خسرنا "},
      {"all submarines", {{U::submarine, 17}}, "غواصات أرفاند هاجمت أسطولنا قبالة التندرا: خسرنا "},
  };
  for (const Case& k : cases) {
    FleetWorld w;
    w.s().settings.online = true;
    w.s().humans = {c::arvand, c::baltora};
    w.day(6);
    w.war(c::arvand, c::baltora);
    w.add(1, c::arvand, p::arvCape, k.ours);
    w.add(2, c::baltora, p::balNorth, {{U::frigate, 100}});
    ASSERT_EQ(w.navy().attack(c::arvand, 1, 2), std::nullopt) << k.name;
    ASSERT_GE(w.sim.notices.size(), 2u) << k.name;
    EXPECT_TRUE(w.sim.notices[0].text.starts_with("هجوم بحري قبالة التندرا: خسر العدو "))
        << w.sim.notices[0].text;
    EXPECT_EQ(w.sim.notices[0].province, p::balNorth);
    EXPECT_TRUE(w.sim.notices[1].text.starts_with(k.enemyNotice)) << w.sim.notices[1].text;
    EXPECT_TRUE(w.sim.notices[1].pause);
  }
}

// Three exchanges by the numbers. Readiness factors set each ship's power:
// ours 1, the enemy's frigates 7.5 (or 25/7). The enemy's loss share is held
// at 0.06 throughout; ours is 0.02 x reply / strike, so with strike = power x
// (1 + 0.5 s) and reply = power x (1 - 0.6 s) we lose a whole number each time.
TEST(FleetOrders, AnAttackIsThreeExchangesWeighedByTheSubmarineShare) {
  struct Case {
    const char* name;
    UnitMap ours;
    double ourReadiness;
    double enemyReadiness;
    std::int64_t oursLeft;  // of each type
    const char* enemyNotice;
  };
  // The first row in full: strike 1 x 1.5 = 1.5 and reply 7.5 x 0.4 = 3, so we lose 0.02 x 3 / 1.5
  // = 0.04 of the enemy's count. That count shrinks with each exchange, 125,000, 117,500, 110,450,
  // so the losses are 5000, 4700 and 4418, together 14,118, and 985,882 submarines remain.
  const Case cases[] = {
      // s = 1: we lose 0.02 x 0.4 x 7.5 / 1.5 = 0.04 of the enemy's count: 5000, 4700, 4418.
      {"all submarines",
       {{U::submarine, 1'000'000}},
       1 / 6.6,
       7.5 / 5.4,
       985'882,
       "غواصات أرفاند هاجمت أسطولنا قبالة التندرا: خسرنا 21177 قطعة وخسروا 14118"},
      // s = 0.5: per type 0.02 x 0.7 x (25/7) / (1.25 x 2) = 0.02 of the enemy's count: 2500, 2350, 2209.
      {"half submarines",
       {{U::submarine, 500'000}, {U::corvette, 500'000}},
       2 / 9.15,
       25 / (7 * 5.4),
       492'941,
       "أسطول أرفاند هاجمت أسطولنا قبالة التندرا: خسرنا 21177 قطعة وخسروا 14118"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FleetWorld w;
    // Country modifiers could change the ships' power, and the whole-number losses depend on
    // exactly the power that the readiness values set.
    for (const int owner : {c::arvand, c::baltora}) w.country(owner).modifiers.clear();
    // Both played, so both are told.
    w.s().settings.online = true;
    w.s().humans = {c::arvand, c::baltora};
    w.day(6);
    w.war(c::arvand, c::baltora);
    w.add(1, c::arvand, p::arvCape, k.ours).readiness = k.ourReadiness;
    w.add(2, c::baltora, p::balNorth, {{U::frigate, 125'000}}).readiness = k.enemyReadiness;
    ASSERT_EQ(w.navy().attack(c::arvand, 1, 2), std::nullopt);
    // 6 % a time: 125,000 lose 7500, 7050 and 6627.
    EXPECT_EQ(w.fleet(2).units, (UnitMap{{U::frigate, 103'823}}));
    // In the mixed fleet both types lose the same: 2500 + 2350 + 2209 = 7059 each, which leaves
    // 492,941 of 500,000 and gives the same 14,118 in total.
    for (const auto& [type, count] : w.fleet(1).units) EXPECT_EQ(count, k.oursLeft) << static_cast<int>(type);
    std::vector<std::string> ourNotices, theirNotices;
    for (const SimNotice& n : w.sim.notices)
      (n.country == c::arvand ? ourNotices : theirNotices).push_back(n.text);
    ASSERT_FALSE(ourNotices.empty());
    ASSERT_FALSE(theirNotices.empty());
    EXPECT_EQ(ourNotices.front(), "هجوم بحري قبالة التندرا: خسر العدو 21177 قطعة وخسرنا 14118 قطعة");
    EXPECT_EQ(theirNotices.front(), k.enemyNotice);
  }
}

TEST(FleetOrders, AnEmptiedFleetSinksWithItsAircraft) {
  FleetWorld w;
  w.day(6);
  w.war(c::arvand, c::baltora);
  w.add(1, c::arvand, p::arvCape, {{U::destroyer, 10}});
  // Nothing left afloat but the planes on deck: no exchange is fought and the fleet goes down.
  w.add(2, c::baltora, p::balNorth, {}).aircraft = {{U::fighterGen4, 4}};
  // The generator's state shows whether anything was drawn at random: if it has not moved, no
  // exchange was rolled.
  const std::uint64_t draws = w.s().rng.state;
  ASSERT_EQ(w.navy().attack(c::arvand, 1, 2), std::nullopt);
  // The attack still counts as accepted, and the enemy fleet's record goes together with the four
  // fighters on its deck.
  EXPECT_EQ(w.find(2), nullptr);
  EXPECT_EQ(w.fleet(1).units, (UnitMap{{U::destroyer, 10}}));
  EXPECT_EQ(w.s().rng.state, draws);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

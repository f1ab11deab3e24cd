/*
 * Covers how armies, fleets and air wings count their units, and how each is written to and read
 * from its saved JSON form. The counting tests work on the objects directly, while the JSON tests
 * write a record, compare its keys in order, then read it back and compare fields or the rewritten
 * object. The failure tests start from the output of a filled record and spoil one key at a time,
 * so a failed read can be blamed on that key.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/forces.h"
#include "model/json_util.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::BadValue;
using test::expectBadValuesNamed;
using test::expectMissingKeysNamed;
using test::expectReadFails;
using test::keysOf;
using test::with;
using test::without;

// Sets the optional fields away from their defaults so that their keys are written too. The id is
// 2^53 + 1, the first whole number a double cannot hold: a reader passing it through a double
// would return 9007199254740992.
Army fullArmy() {
  Army a(9007199254740993, 4, "الجيش الأول", 17, {{UnitType::infantry, 12}, {UnitType::tankGen3, 3}});
  a.organization = 0.75;
  a.morale = 0.6;
  a.supply = 0.5;
  a.provisions = 12.5;
  a.autoSupply = true;
  a.allyGuard = true;
  a.experience = 0.2;
  a.stance = ArmyStance::defend;
  a.path = {18, 19};
  a.moveProgress = 1.5;
  a.legDays = 3.25;
  a.seaTarget = 40;
  a.seaDaysLeft = 2;
  a.amphibious = true;
  a.operation = 77;
  a.retreating = true;
  a.embarkAt = 21;
  a.landingGoal = 44;
  a.airlift = true;
  a.transitDays = 5;
  a.transitFrom = 16;
  return a;
}

// A count never goes below zero, and a type that ends at zero has no entry left. With 3 infantry,
// adding -5 gives a count of 0 and no infantry key, not -2.
TEST(ForcesUnits, AddAndCount) {
  struct Case {
    std::int64_t start;  // 0 = absent
    std::int64_t add;
    std::int64_t count;
    bool stored;
  };
  const Case cases[] = {
      {3, -5, 0, false},  // a removal larger than the count leaves the type out
      {3, -3, 0, false}, {3, 2, 5, true}, {0, 4, 4, true}, {0, 0, 0, false}, {0, -2, 0, false},
  };
  for (const Case& c : cases) {
    Army a(1, 0, "a", 0, {});
    // Indexing the map creates an entry, so the absent cases must skip this line or they would
    // start with a stored zero.
    if (c.start > 0) a.units[UnitType::infantry] = c.start;
    a.add(UnitType::infantry, c.add);
    EXPECT_EQ(a.count(UnitType::infantry), c.count) << c.start << " + " << c.add;
    EXPECT_EQ(a.soldiers(), c.count);
    EXPECT_EQ(a.units.contains(UnitType::infantry), c.stored);
  }

  Fleet f(1, 0, 5);
  EXPECT_EQ(f.total(), 0);
  f.add(UnitType::frigate, 2);
  f.add(UnitType::carrier, 1);
  EXPECT_EQ(f.count(UnitType::frigate), 2);
  EXPECT_EQ(f.total(), 3);

  AirWing w(1, 0, 5);
  EXPECT_EQ(w.total(), 0);
  w.add(UnitType::fighterGen5, 6);
  w.add(UnitType::fighterGen5, -1);
  EXPECT_EQ(w.count(UnitType::fighterGen5), 5);
  EXPECT_EQ(w.total(), 5);
}

// Adding two maximal counts as plain int64 would be signed overflow, which is undefined in C++.
// The total must stop at the maximum, and so must a single type's count when more is added to it.
TEST(ForcesUnits, HugeCountsSaturateInsteadOfOverflowing) {
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  Fleet f(1, 0, 5, FleetMission::patrol, {{UnitType::frigate, max}, {UnitType::carrier, max}});
  EXPECT_EQ(f.total(), max);
  f.add(UnitType::frigate, max);
  EXPECT_EQ(f.count(UnitType::frigate), max);
}

// Emptiness goes by the counts and not by the entries: two types stored with 0 units still make an
// empty army.
TEST(ArmyState, EmptyAndMoving) {
  EXPECT_TRUE(Army(1, 0, "a", 0, {}).isEmpty());
  EXPECT_TRUE(Army(1, 0, "a", 0, {{UnitType::infantry, 0}, {UnitType::apc, 0}}).isEmpty());
  EXPECT_FALSE(Army(1, 0, "a", 0, {{UnitType::infantry, 0}, {UnitType::tankGen3, 1}}).isEmpty());

  Army a(1, 0, "a", 0, {});
  EXPECT_FALSE(a.moving());
  a.seaTarget = 12;
  EXPECT_TRUE(a.moving());
  // Index 0 is a real destination, since -1 is the mark for none. A check for a target greater
  // than 0 would report this army as standing still.
  a.seaTarget = 0;
  EXPECT_TRUE(a.moving());
  // The sea target is cleared first, so the path alone has to make the army count as moving.
  a.seaTarget = -1;
  a.path = {3};
  EXPECT_TRUE(a.moving());
}

TEST(ArmyJson, NewArmyWritesOnlyTheAlwaysKeys) {
  Army a(5, 2, "جيش", 8, {{UnitType::infantry, 4}});
  json::object o = a.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "o", "n", "p", "u", "org", "mor", "sup", "xp", "st",
                                                 "path", "mp", "mn", "sea", "sdl", "amph", "op", "ret"}));
  // A missing operation is written as null under a key that stays present, unlike the optional
  // keys, which are left out.
  EXPECT_TRUE(o.at("op").is_null());
  EXPECT_EQ(o.at("ret"), json::value(false));
  EXPECT_EQ(o.at("st"), json::value("balanced"));

  Army b = Army::fromJson(o);
  EXPECT_EQ(b.name, "جيش");
  EXPECT_EQ(b.units, a.units);
  EXPECT_EQ(b.organization, 1.0);
  EXPECT_EQ(b.morale, 0.8);
  // No provisions key was written, so the reader has to supply -999, its mark for provisions that
  // are not set.
  EXPECT_EQ(b.provisions, -999.0);
  EXPECT_FALSE(b.operation);
  EXPECT_FALSE(b.allyGuard || b.autoSupply || b.airlift || b.retreating || b.amphibious);
  EXPECT_EQ(b.embarkAt, -1);
  EXPECT_EQ(b.landingGoal, -1);
  EXPECT_EQ(b.transitFrom, -1);
  EXPECT_EQ(b.transitDays, 0.0);
  EXPECT_EQ(b.seaTarget, -1);
}

TEST(ArmyJson, FullArmyRoundTripsAndKeepsKeyOrder) {
  json::object o = fullArmy().toJson();
  EXPECT_EQ(keysOf(o),
            (std::vector<std::string>{"id",  "o",  "n",    "p",    "u",   "org", "mor", "sup",  "xp",
                                      "st",  "ag", "path", "mp",   "mn",  "sea", "sdl", "amph", "op",
                                      "ret", "pv", "as",   "sail", "fin", "air", "td",  "tf"}));
  // Going through text as well as through the object also tests how numbers are printed and
  // parsed, which matters for the large id.
  Army back = Army::fromJson(parseJson(writeJson(o)));
  EXPECT_EQ(back.id, 9007199254740993);
  EXPECT_EQ(back.operation, 77);
  // Object equality in Boost.JSON ignores the order of keys, which is why the order has its own
  // check above.
  EXPECT_EQ(back.toJson(), o);
}

// The key is written only above -999. So -998.5 survives, while -1000 is left out and comes back
// as -999.
TEST(ArmyJson, Provisions) {
  struct Case {
    double provisions;
    bool written;
    double readBack;
  };
  const Case cases[] = {
      {-999, false, -999}, {-1000, false, -999}, {-998.5, true, -998.5}, {0, true, 0}, {14, true, 14},
  };
  for (const Case& c : cases) {
    Army a(1, 0, "a", 0, {});
    a.provisions = c.provisions;
    json::object o = a.toJson();
    EXPECT_EQ(o.contains("pv"), c.written) << c.provisions;
    EXPECT_EQ(Army::fromJson(o).provisions, c.readBack) << c.provisions;
  }
  // A save may carry the mark itself as a number. It reads as not set, and the next write drops
  // the key.
  json::object saved = with(Army(1, 0, "a", 0, {}).toJson(), "pv", -999.0);
  EXPECT_FALSE(Army::fromJson(saved).toJson().contains("pv"));
}

TEST(ArmyJson, ReaderDefaultsAndConversions) {
  const json::object base = Army(1, 0, "a", 0, {}).toJson();
  // Tolerated though always written.
  Army a = Army::fromJson(without(without(without(without(base, "op"), "ret"), "u"), "path"));
  EXPECT_FALSE(a.operation);
  EXPECT_FALSE(a.retreating);
  EXPECT_TRUE(a.units.empty());
  EXPECT_TRUE(a.path.empty());

  // Flags are true only for the boolean true.
  EXPECT_FALSE(Army::fromJson(with(with(base, "as", 1), "ag", "true")).autoSupply);
  EXPECT_TRUE(Army::fromJson(with(base, "ag", true)).allyGuard);

  // Numbers of either kind; integers by truncation.
  Army b = Army::fromJson(with(with(with(base, "p", 7.9), "sea", -1.5), "org", 1));
  EXPECT_EQ(b.province, 7);
  // Truncation goes toward zero, so -1.5 becomes -1, the mark for no target; rounding down would
  // give -2.
  EXPECT_EQ(b.seaTarget, -1);
  EXPECT_EQ(b.organization, 1.0);
  EXPECT_EQ(Army::fromJson(with(base, "path", parseJson("[3, 4.6]"))).path, (std::vector<int>{3, 4}));
  // A path that is no list at all reads as empty, yet a list with one bad element fails the read,
  // as the failure cases below show.
  EXPECT_TRUE(Army::fromJson(with(base, "path", "x")).path.empty());
}

TEST(ArmyJson, ReaderFailures) {
  const json::object base = fullArmy().toJson();
  // These keys have no default: leaving one out and setting it to null must both fail, and the
  // error must name that key.
  for (const char* key :
       {"id", "o", "n", "p", "org", "mor", "sup", "xp", "st", "mp", "mn", "sea", "sdl", "amph"}) {
    expectReadFails([&] { Army::fromJson(without(base, key)); }, key);
    expectReadFails([&] { Army::fromJson(with(base, key, nullptr)); }, key);
  }
  // Each row gives a key, the JSON text put under it and the path the error must name. An unknown
  // unit name is reported at the whole map, a bad count at its own entry. The owner 1e12 is a
  // number but does not fit a 32-bit int.
  const BadValue cases[] = {
      {"n", "3", "n"},
      {"st", R"("Balanced")", "st"},
      {"st", R"("charge")", "st"},
      {"amph", "1", "amph"},
      {"org", R"("1")", "org"},
      {"ret", R"("no")", "ret"},
      {"u", R"({"infantry": 2, "Infantry": 1})", "u"},
      {"u", R"({"infantry": "2"})", "u.infantry"},
      {"path", R"([1, "2"])", "path[1]"},
      {"op", R"("7")", "op"},
      {"o", "1e12", "o"},
  };
  expectBadValuesNamed<Army>(base, cases);
  expectReadFails([] { Army::fromJson(json::value(3)); }, "");
}

// JSON has no way to write NaN or infinity, so both are saved as 0 and the text stays readable by
// the parser.
TEST(ArmyJson, NonFiniteRealsSaveAsZero) {
  Army a(1, 0, "a", 0, {});
  a.morale = std::numeric_limits<double>::quiet_NaN();
  a.supply = std::numeric_limits<double>::infinity();
  Army back = Army::fromJson(parseJson(writeJson(a.toJson())));
  EXPECT_EQ(back.morale, 0.0);
  EXPECT_EQ(back.supply, 0.0);
}

// A destination, aircraft and a last attack are all set, so the voyage keys and the other optional
// keys appear in the output.
Fleet fullFleet() {
  Fleet f(31, 6, 120, FleetMission::blockade, {{UnitType::destroyer, 2}, {UnitType::carrier, 1}});
  f.targetCountry = 9;
  f.targetStrait = "hormuz";
  f.readiness = 0.85;
  f.sailTo = 133;
  f.sailFrom = 120;
  f.sailDays = 6;
  f.sailLeft = 2.5;
  f.aircraft = {{UnitType::fighterGen45, 12}};
  f.lastAttack = 300;
  return f;
}

TEST(FleetJson, InPortAndSailing) {
  Fleet port(2, 1, 40);
  json::object o = port.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "o", "b", "u", "m", "tc", "ts", "r"}));
  EXPECT_TRUE(o.at("tc").is_null());
  EXPECT_TRUE(o.at("ts").is_null());
  EXPECT_EQ(o.at("m"), json::value("patrol"));
  Fleet back = Fleet::fromJson(o);
  EXPECT_FALSE(back.targetCountry);
  EXPECT_FALSE(back.targetStrait);
  EXPECT_EQ(back.sailTo, -1);
  EXPECT_EQ(back.sailFrom, -1);
  EXPECT_EQ(back.lastAttack, -1);
  EXPECT_TRUE(back.aircraft.empty());

  json::object full = fullFleet().toJson();
  EXPECT_EQ(keysOf(full), (std::vector<std::string>{"id", "o", "b", "u", "m", "tc", "ts", "r", "to", "sf",
                                                    "sd", "sl", "air", "la"}));
  EXPECT_EQ(Fleet::fromJson(parseJson(writeJson(full))).toJson(), full);

  // A voyage's other fields are not written while the fleet is in port.
  Fleet arrived = fullFleet();
  // The origin 120, the 6 days and the 2.5 days left stay set, so the destination alone decides
  // whether the four voyage keys are written.
  arrived.sailTo = -1;
  json::object a = arrived.toJson();
  for (const char* key : {"to", "sf", "sd", "sl"}) EXPECT_FALSE(a.contains(key)) << key;
}

TEST(FleetJson, ReaderFailures) {
  const json::object base = fullFleet().toJson();
  expectMissingKeysNamed<Fleet>(base, {"id", "o", "b", "m", "r"});
  EXPECT_NO_THROW(Fleet::fromJson(without(without(without(base, "tc"), "ts"), "u")));
  expectReadFails([&] { Fleet::fromJson(with(base, "ts", 5)); }, "ts");
  expectReadFails([&] { Fleet::fromJson(with(base, "m", "Patrol")); }, "m");
  expectReadFails([&] { Fleet::fromJson(with(base, "air", parseJson(R"({"jet": 1})"))); }, "air");
  // Null stands for no aircraft here, while an unknown unit name in the same map fails the read.
  EXPECT_TRUE(Fleet::fromJson(with(base, "air", nullptr)).aircraft.empty());
}

TEST(AirWingJson, FormsAndReader) {
  AirWing idle(3, 1, 50);
  json::object o = idle.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "o", "b", "u", "m", "t", "r"}));
  EXPECT_TRUE(o.at("t").is_null());
  EXPECT_EQ(o.at("m"), json::value("support"));
  AirWing back = AirWing::fromJson(o);
  EXPECT_FALSE(back.flying());
  EXPECT_FALSE(back.target);
  EXPECT_FALSE(back.toFleet);

  AirWing w(4, 2, 60, AirMission::strike, {{UnitType::bomber, 4}});
  w.target = 61;
  w.readiness = 0.5;
  w.arrivalDay = 90;
  w.toFleet = 31;
  json::object full = w.toJson();
  EXPECT_EQ(keysOf(full), (std::vector<std::string>{"id", "o", "b", "u", "m", "t", "r", "arr", "tf"}));
  AirWing read = AirWing::fromJson(parseJson(writeJson(full)));
  EXPECT_TRUE(read.flying());
  EXPECT_EQ(read.toFleet, 31);
  EXPECT_EQ(read.toJson(), full);

  // The writer puts the target in even when it is null, but the reader also takes a missing key as
  // no target.
  EXPECT_FALSE(AirWing::fromJson(without(full, "t")).target);
  expectMissingKeysNamed<AirWing>(full, {"id", "o", "b", "m", "r"});
  expectReadFails([&] { AirWing::fromJson(with(full, "m", "bombing")); }, "m");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

/*
 * Pins down the JSON form of battles, finished battle records, strike reports, foreign bases and
 * air hosting. Most tests write an object, compare the list of keys in order, then read it back
 * and write it again to see that nothing was lost. Optional keys appear only when they have
 * something to say, and reading a form without them must restore the defaults. The failure tests
 * start from a valid object and spoil one key at a time, expecting the error to concern that key.
 */
#include <gtest/gtest.h>

#include "model/battles.h"
#include "model/json_util.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectMissingKeysNamed;
using test::expectReadFails;
using test::keysOf;
using test::with;

// Gives a value to each optional part, so that all four unit maps are written. The losses and the
// balance are fractions that binary doubles hold exactly, which lets the round trip be compared
// for equality.
Battle fullBattle() {
  Battle b(3, 7, 140, 30);
  b.attackerLoss = 812.75;
  b.defenderLoss = 95.5;
  b.attackerCasualties = 4000;
  b.defenderCasualties = 1200;
  b.attackerForces = {{UnitType::infantry, 20}, {UnitType::tankGen4, 5}};
  b.defenderForces = {{UnitType::infantry, 14}};
  b.attackerLostUnits = {{UnitType::tankGen4, 1}};
  b.defenderLostUnits = {{UnitType::infantry, 6}};
  b.balance = -0.25;
  b.lastDay = 34;
  return b;
}

// The initialisers are positional, so the order of the struct's members matters: a member inserted
// in the middle would shift the later numbers, many of which would still compile. The losses are
// whole numbers because a record rounds them when written, and a fraction would not survive the
// round trip.
BattleRecord fullRecord() {
  return BattleRecord{{{UnitType::infantry, 20}},
                      {{UnitType::infantry, 14}},
                      {{UnitType::infantry, 2}},
                      {{UnitType::infantry, 6}},
                      45,
                      140,
                      3,
                      7,
                      3,
                      2000,
                      6000,
                      812,
                      96,
                      16};
}

TEST(BattleJson, BeforeAnyFightingAndFull) {
  Battle fresh(3, 7, 140, 30);
  EXPECT_EQ(fresh.attacker, 3);
  EXPECT_EQ(fresh.defender, 7);
  EXPECT_EQ(fresh.province, 140);
  EXPECT_EQ(fresh.startDay, 30);
  json::object o = fresh.toJson();
  // Ten keys are written even when their values are zero; only the four unit maps are left out
  // while they are empty.
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"p", "a", "d", "s", "al", "dl", "as", "ds", "b", "l"}));
  Battle back = Battle::fromJson(o);
  EXPECT_TRUE(back.attackerForces.empty() && back.defenderForces.empty() && back.attackerLostUnits.empty() &&
              back.defenderLostUnits.empty());
  EXPECT_EQ(back.attackerLoss, 0.0);
  EXPECT_EQ(back.defenderCasualties, 0);
  // A battle without fighting has 0 as its last day, not its start day of 30.
  EXPECT_EQ(back.lastDay, 0);

  json::object full = fullBattle().toJson();
  EXPECT_EQ(keysOf(full), (std::vector<std::string>{"p", "a", "d", "s", "al", "dl", "as", "ds", "b", "l",
                                                    "af", "df", "alu", "dlu"}));
  // Goes through text rather than straight from object to object, so number formatting and parsing
  // are covered too.
  EXPECT_EQ(Battle::fromJson(parseJson(writeJson(full))).toJson(), full);
}

TEST(BattleJson, ReaderFailures) {
  const json::object base = fullBattle().toJson();
  expectMissingKeysNamed<Battle>(base, {"p", "a", "d", "s", "al", "dl", "as", "ds", "b", "l"});
  // An unknown unit name fails the whole read; it is not skipped.
  expectReadFails([&] { Battle::fromJson(with(base, "alu", parseJson(R"({"tank": 1})"))); }, "alu");
  expectReadFails([&] { Battle::fromJson(with(base, "as", "many")); }, "as");
  // A fractional casualty count is cut off, not rounded: 12.9 reads as 12. Losses in a battle
  // record behave differently, as they are rounded on writing.
  EXPECT_EQ(Battle::fromJson(with(base, "as", 12.9)).attackerCasualties, 12);
}

TEST(BattleRecordJson, LossesAreSavedWhole) {
  struct Case {
    double loss;
    double saved;
  };
  // Halves go away from zero, so 12.5 becomes 13 and -2.5 becomes -3; rounding halves to even
  // would give 12 and -2.
  const Case cases[] = {{12.5, 13.0}, {2.49, 2.0}, {-2.5, -3.0}, {0.0, 0.0}, {7.0, 7.0}};
  for (const Case& c : cases) {
    BattleRecord r = fullRecord();
    r.attackerLoss = c.loss;
    r.defenderLoss = c.loss;
    json::object o = r.toJson();
    // The rounded loss must still be stored as a double, not as an integer. Stopping here on
    // failure keeps get_double from being called on a value of another kind.
    ASSERT_TRUE(o.at("al").is_double()) << c.loss;
    EXPECT_EQ(o.at("al").get_double(), c.saved) << c.loss;
    EXPECT_EQ(o.at("dl").get_double(), c.saved) << c.loss;
    EXPECT_EQ(BattleRecord::fromJson(o).attackerLoss, c.saved) << c.loss;
  }
}

TEST(BattleRecordJson, FormAndReader) {
  json::object full = fullRecord().toJson();
  EXPECT_EQ(keysOf(full), (std::vector<std::string>{"d", "p", "a", "f", "w", "as", "ds", "al", "dl", "n",
                                                    "af", "df", "alu", "dlu"}));
  BattleRecord back = BattleRecord::fromJson(parseJson(writeJson(full)));
  EXPECT_EQ(back.defender, 7);
  EXPECT_EQ(back.winner, 3);
  EXPECT_EQ(back.days, 16);
  EXPECT_EQ(back.toJson(), full);

  // Records from before the detailed reports carry no unit maps.
  json::object bare = full;
  for (const char* key : {"af", "df", "alu", "dlu"}) bare.erase(key);
  BattleRecord old = BattleRecord::fromJson(bare);
  EXPECT_TRUE(old.attackerForces.empty() && old.defenderLostUnits.empty());
  // Empty maps are left out again, so an old record is written back exactly as it was read.
  EXPECT_EQ(old.toJson(), bare);

  expectMissingKeysNamed<BattleRecord>(full, {"d", "p", "a", "f", "w", "as", "ds", "al", "dl", "n"});
}

TEST(StrikeReportJson, FormAndReader) {
  StrikeReport s{200, 4, -1, 77, 12, 5, "ضربة صاروخية على المدينة"};
  json::object o = s.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"d", "a", "f", "t", "l", "i", "x"}));
  // A negative origin is written like any other value; the key is not dropped.
  EXPECT_EQ(o.at("f"), json::value(-1));
  StrikeReport back = StrikeReport::fromJson(parseJson(writeJson(o)));
  EXPECT_EQ(back.from, -1);
  EXPECT_EQ(back.text, s.text);
  EXPECT_EQ(back.toJson(), o);
  expectMissingKeysNamed<StrikeReport>(o, {"d", "a", "f", "t", "l", "i", "x"});
  expectReadFails([&] { StrikeReport::fromJson(with(o, "x", 3)); }, "x");
}

TEST(ForeignBaseJson, UnusedBaseWritesOnlyItsIdentity) {
  ForeignBase b(12, 1, 2, 88, BaseKind::naval, 150);
  json::object o = b.toJson();
  // The four remaining keys are left out while they hold their defaults, so reading must supply
  // them: not banned, no violations, no missiles, and -1 rather than 0 for the last attack, since
  // 0 could be a day.
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "o", "h", "p", "k", "r"}));
  EXPECT_EQ(o.at("k"), json::value("naval"));
  ForeignBase back = ForeignBase::fromJson(o);
  EXPECT_FALSE(back.banned);
  EXPECT_EQ(back.violations, 0);
  EXPECT_EQ(back.lastAttack, -1);
  EXPECT_TRUE(back.missiles.empty());
  EXPECT_EQ(back.kind, BaseKind::naval);
  EXPECT_EQ(back.readyDay, 150);
}

TEST(ForeignBaseJson, FullBaseRoundTrips) {
  ForeignBase b(12, 1, 2, 88, BaseKind::air, 150);
  b.missiles = {{UnitType::cruiseMissile, 8}};
  b.banned = true;
  b.violations = 2;
  b.lastAttack = 170;
  json::object o = b.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "o", "h", "p", "k", "r", "mi", "ban", "vio", "la"}));
  ForeignBase back = ForeignBase::fromJson(parseJson(writeJson(o)));
  EXPECT_TRUE(back.banned);
  EXPECT_EQ(back.violations, 2);
  EXPECT_EQ(back.toJson(), o);
}

TEST(ForeignBaseJson, ReaderFailures) {
  const json::object base = ForeignBase(12, 1, 2, 88, BaseKind::army, 150).toJson();
  expectMissingKeysNamed<ForeignBase>(base, {"id", "o", "h", "p", "k", "r"});
  // Kind names are matched with their case, so "Army" is refused although the base is an army one.
  expectReadFails([&] { ForeignBase::fromJson(with(base, "k", "Army")); }, "k");
  // The number 1 is not taken for true; a ban must be a real boolean.
  expectReadFails([&] { ForeignBase::fromJson(with(base, "ban", 1)); }, "ban");
  expectReadFails([&] { ForeignBase::fromJson(with(base, "mi", parseJson(R"({"scud": 1})"))); }, "mi");
  // Null counts as no missiles, while an unknown unit name inside the map is an error.
  EXPECT_TRUE(ForeignBase::fromJson(with(base, "mi", nullptr)).missiles.empty());
}

TEST(AirHostJson, FormAndReader) {
  AirHost h{4, 9, 321};
  json::object o = h.toJson();
  // Compares the text itself, which fixes the key order as well as the values.
  EXPECT_EQ(writeJson(o), R"({"g":4,"h":9,"d":321})");
  AirHost back = AirHost::fromJson(o);
  EXPECT_EQ(back.guest, 4);
  EXPECT_EQ(back.host, 9);
  EXPECT_EQ(back.day, 321);
  expectMissingKeysNamed<AirHost>(o, {"g", "h", "d"});
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

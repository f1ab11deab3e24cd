/*
 * Pins down how operation records are written to JSON and read back, and how an operation's diary
 * is numbered and trimmed. Builder functions supply a fresh record and a filled one; the tests
 * turn these into JSON objects, spoil one key at a time and expect the reader either to fall back
 * to an empty value or to fail with the path of the bad value. Key names and their order are
 * compared too, so a renamed or moved key fails here.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/operations.h"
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

// The launch day is 100, and the log tests count from it.
MilitaryOperation newOperation() {
  return MilitaryOperation(40, 3, 8, 222, Doctrine::blitz, "عملية العاصفة", 100, {5, 6}, {7}, {},
                           {{UnitType::cruiseMissile, 10}});
}

// Fills the lists, the counters and the end day, so that dropping or spoiling a key has a real
// value to lose.
MilitaryOperation fullOperation() {
  MilitaryOperation op = newOperation();
  op.fleets = {9};
  op.phase = 2;
  op.phaseDay = 3;
  op.status = OpStatus::success;
  op.endDay = 118;
  op.suppression = 0.6;
  op.fortBreak = 0.35;
  op.airControl = 0.9;
  op.sorties = 40;
  op.planesLost = 2;
  op.missilesFired = 10;
  op.missilesHit = 7;
  op.note(100, "بدء العملية");
  op.note(118, "نجحت العملية");
  return op;
}

TEST(MilitaryOperationLog, NoteNumbersDaysFromLaunch) {
  MilitaryOperation op = newOperation();
  // The shown day is day - launch + 1: 100 gives 1, and 104 gives 5.
  op.note(100, "بدء");
  op.note(104, "قصف");
  EXPECT_EQ(op.log, (std::vector<std::string>{"اليوم 1: بدء", "اليوم 5: قصف"}));
}

TEST(MilitaryOperationLog, KeepsTheNewest24) {
  MilitaryOperation op = newOperation();
  // The notes fall on days 100 to 124, one more than the log holds, so n1 is pushed out and day 2
  // comes first.
  for (int i = 1; i <= 25; ++i) op.note(100 + i - 1, "n" + std::to_string(i));
  ASSERT_EQ(op.log.size(), 24u);
  EXPECT_EQ(op.log.front(), "اليوم 2: n2");
  EXPECT_EQ(op.log.back(), "اليوم 25: n25");

  // A longer log from a save is brought back to the limit by the next note.
  json::array thirty;
  for (int i = 0; i < 30; ++i) thirty.emplace_back("e" + std::to_string(i));
  MilitaryOperation loaded = MilitaryOperation::fromJson(with(newOperation().toJson(), "log", thirty));
  // Reading does not trim. The next note makes 31 entries and drops the oldest seven, e0 to e6.
  EXPECT_EQ(loaded.log.size(), 30u);
  loaded.note(101, "x");
  ASSERT_EQ(loaded.log.size(), 24u);
  EXPECT_EQ(loaded.log.front(), "e7");
}

TEST(MilitaryOperationJson, NewOperationForm) {
  MilitaryOperation op = newOperation();
  EXPECT_EQ(op.phase, 0);
  EXPECT_EQ(op.status, OpStatus::active);
  json::object o = op.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "o",  "d",  "t",  "doc", "n",  "sd", "ar",
                                                 "w",  "f",  "m",  "ph", "pd",  "st", "ed", "sup",
                                                 "fb", "ac", "so", "pl", "mf",  "mh", "log"}));
  // An operation still running writes its end day as null instead of leaving the key out.
  EXPECT_TRUE(o.at("ed").is_null());
  EXPECT_EQ(o.at("doc"), json::value("blitz"));
  EXPECT_EQ(o.at("st"), json::value("active"));
  MilitaryOperation back = MilitaryOperation::fromJson(o);
  EXPECT_FALSE(back.endDay);
  EXPECT_EQ(back.armies, (std::vector<std::int64_t>{5, 6}));
  EXPECT_EQ(back.missiles, op.missiles);
}

TEST(MilitaryOperationJson, FullOperationRoundTrips) {
  json::object o = fullOperation().toJson();
  // Goes through text, so the writer and the parser are covered along with the object form.
  MilitaryOperation back = MilitaryOperation::fromJson(parseJson(writeJson(o)));
  EXPECT_EQ(back.endDay, 118);
  EXPECT_EQ(back.log.size(), 2u);
  // Comparing whole objects also covers the fields that have no check of their own here.
  EXPECT_EQ(back.toJson(), o);
}

TEST(MilitaryOperationJson, TolerantKeys) {
  MilitaryOperation fired = fullOperation();
  fired.missiles.clear();
  json::object o = fired.toJson();
  // An empty missile map is still written, as an empty object.
  EXPECT_TRUE(o.at("m").is_object() && o.at("m").get_object().empty());
  EXPECT_TRUE(MilitaryOperation::fromJson(o).missiles.empty());

  MilitaryOperation bare = MilitaryOperation::fromJson(
      without(without(without(without(without(without(o, "log"), "ar"), "w"), "f"), "m"), "ed"));
  EXPECT_TRUE(bare.log.empty());
  EXPECT_TRUE(bare.armies.empty() && bare.wings.empty() && bare.fleets.empty());
  EXPECT_FALSE(bare.endDay);
  // A null log counts as empty, and so does an army list that is not an array. A log of the wrong
  // type is stricter: ReaderFailures expects it to fail.
  EXPECT_TRUE(MilitaryOperation::fromJson(with(o, "log", nullptr)).log.empty());
  EXPECT_TRUE(MilitaryOperation::fromJson(with(o, "ar", "5")).armies.empty());
}

TEST(MilitaryOperationJson, ReaderFailures) {
  const json::object base = fullOperation().toJson();
  // Leaves out log, ar, w, f, m and ed, which TolerantKeys shows may be absent.
  expectMissingKeysNamed<MilitaryOperation>(base, {"id", "o", "d", "t", "doc", "n", "sd", "ph", "pd", "st",
                                                   "sup", "fb", "ac", "so", "pl", "mf", "mh"});
  // Each row gives the key, the JSON text put in its place and the path the error must name. List
  // elements count from 0, so the 3 in ["a", 3] is log[1]. Enum names are case-sensitive: "Blitz"
  // is refused although "blitz" is valid.
  const BadValue cases[] = {
      {"doc", R"("Blitz")", "doc"},     {"st", R"("running")", "st"}, {"n", "5", "n"},
      {"log", R"(["a", 3])", "log[1]"}, {"log", R"("a")", "log"},     {"m", R"({"missile": 2})", "m"},
      {"ar", R"([5, "6"])", "ar[1]"},   {"ed", R"("soon")", "ed"},
  };
  expectBadValuesNamed<MilitaryOperation>(base, cases);
}

TEST(IntelOpJson, FormAndReader) {
  IntelOp op{55, 2, 6, IntelOpType::cyberGrid, 7.5};
  json::object o = op.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "o", "t", "ty", "d"}));
  EXPECT_EQ(o.at("ty"), json::value("cyberGrid"));
  IntelOp back = IntelOp::fromJson(parseJson(writeJson(o)));
  EXPECT_EQ(back.type, IntelOpType::cyberGrid);
  EXPECT_EQ(back.daysLeft, 7.5);
  EXPECT_EQ(back.toJson(), o);
  expectMissingKeysNamed<IntelOp>(o, {"id", "o", "t", "ty", "d"});
  expectReadFails([&] { IntelOp::fromJson(with(o, "ty", "hack")); }, "ty");
}

// The departed ids are deliberately out of numeric order, so a reader that sorted them would fail
// the round trip.
CoalitionOperation fullCoalition() {
  CoalitionOperation op(70, 12, 3, 140, 260, {3, 5, 8});
  op.done = true;
  op.armies = {{17, 3}, {21, 5}};
  op.departed = {21, 17};
  op.invited = {8, 9};
  return op;
}

TEST(CoalitionOperationJson, NewAndFull) {
  CoalitionOperation fresh(70, 12, 3, 140, 260, {3});
  json::object o = fresh.toJson();
  // The armies, departed and invited lists are written only once they hold something: seven keys
  // here, ten for the full record below.
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "w", "o", "t", "l", "p", "d"}));
  EXPECT_EQ(o.at("d"), json::value(false));
  CoalitionOperation back = CoalitionOperation::fromJson(o);
  EXPECT_FALSE(back.done);
  EXPECT_TRUE(back.armies.empty() && back.departed.empty() && back.invited.empty());
  EXPECT_EQ(back.participants, (std::vector<int>{3}));

  json::object full = fullCoalition().toJson();
  EXPECT_EQ(keysOf(full), (std::vector<std::string>{"id", "w", "o", "t", "l", "p", "d", "a", "dp", "i"}));
  // JSON object keys are strings, so army id 17 is written as "17" and has to be parsed back into
  // a number.
  EXPECT_EQ(writeJson(full.at("a")), R"({"17":3,"21":5})");
  EXPECT_EQ(CoalitionOperation::fromJson(parseJson(writeJson(full))).toJson(), full);
}

TEST(CoalitionOperationJson, Reader) {
  const json::object base = fullCoalition().toJson();
  // The participants key "p" is written even for a fresh record, yet the reader does not demand
  // it.
  expectMissingKeysNamed<CoalitionOperation>(base, {"id", "w", "o", "t", "l", "d"});
  // The flag must be a real boolean; 0 is not taken for false.
  expectReadFails([&] { CoalitionOperation::fromJson(with(base, "d", 0)); }, "d");
  // A map key that is not a number fails under the name of the map, not of the key.
  expectReadFails([&] { CoalitionOperation::fromJson(with(base, "a", parseJson(R"({"x": 3})"))); }, "a");
  expectReadFails([&] { CoalitionOperation::fromJson(with(base, "p", parseJson(R"([3, "5"])"))); }, "p[1]");

  CoalitionOperation tolerant =
      CoalitionOperation::fromJson(with(with(without(base, "p"), "a", nullptr), "i", "x"));
  EXPECT_TRUE(tolerant.participants.empty());
  EXPECT_TRUE(tolerant.armies.empty());
  EXPECT_TRUE(tolerant.invited.empty());

  // The departed armies are a set: a repeated id is kept once, in first order.
  EXPECT_EQ(CoalitionOperation::fromJson(with(base, "dp", parseJson("[21, 17, 21]"))).departed,
            (std::vector<std::int64_t>{21, 17}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

/*
 * Pins the JSON form of council states, resolutions and violations: which keys are written, in
 * what order, and which inputs the readers refuse or replace with a default. The builders at the
 * top supply filled records. The tests write them with toJson, read them back with fromJson and
 * compare with ==, or change a key of the written object first to see how the reader takes it.
 * Each test builds its own records, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "model/council.h"
#include "model/json_util.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectMissingKeysFail;
using test::expectReadFails;
using test::expectReadOutcomes;
using test::expectRoundTrip;
using test::keysOf;
using test::ReadCase;

using Ids = std::vector<std::int64_t>;

// Gives the optional fields values that differ from those of a new resolution, so one dropped by
// the writer or the reader makes the round trip unequal. A field added to the record needs a value
// here too, or the round trip would pass without exercising it.
Resolution fullResolution() {
  Resolution r{.id = 30,
               .type = ResolutionType::debtRecovery,
               .target = 4,
               .proposer = 2,
               .day = 200,
               .warId = 11,
               .loanId = 17,
               .remedy = "sanctions",
               .measures = {"trade", "finance"},
               .amount = 2500.5,
               .ref = 12,
               .violation = 8};
  // A positive, a negative and a zero value, so losing a sign or skipping zeros would show. JSON
  // object keys are strings, so the integer keys pass through text, as "2" does in the Reading
  // cases.
  r.votes = {{2, 1}, {3, -1}, {5, 0}};
  r.state = "passed";
  r.until = 560;
  r.vetoedBy = 3;
  r.verdict = "أُقر بأغلبية 9 أصوات";
  r.fixedTerm = true;
  r.nuclear = true;
  return r;
}

// Leaves state at its default, which has to be "open": StateWrittenUnlessOpen compares the text of
// this record with one that has no "s" key.
CouncilViolation openViolation() {
  return CouncilViolation{.id = 8,
                          .day = 210,
                          .violator = 6,
                          .partner = 4,
                          .resolutionId = 30,
                          .measure = "arms",
                          .text = "باع سلاحاً لدولة معاقبة"};
}

// The order of the two resolutions matters, because FailurePathNamesTheResolution damages the one
// at index 1 and expects that index in the error.
CouncilState fullCouncil() {
  CouncilState c;
  c.permanent = {3, 1};
  c.elected = {{7, 900}, {2, 1100}};
  c.nextElection = 730;
  c.resolutions = {
      fullResolution(),
      Resolution{.id = 31, .type = ResolutionType::truce, .target = -1, .proposer = 1, .day = 205}};
  c.playersOnly = true;
  c.seatBallots = {{5, 6}};
  c.permanentBallots = {{6, 5}};
  c.presidentBallots = {{1, 3}, {2, 3}};
  c.president = 3;
  // A copy that differs only in state, so the list holds one violation written without "s" and one
  // written with it.
  CouncilViolation punished = openViolation();
  punished.state = "punished";
  c.violations = {openViolation(), punished};
  c.trucesUsed = 2;
  c.truceUntil = 220;
  c.electionFlag = true;
  c.vacated = true;
  return c;
}

TEST(CouncilState, NewStateWritesFourKeys) {
  CouncilState c;
  std::string text = writeJson(c.toJson());
  // Only four keys are written for an empty council, so the -1 and 0 values checked below come
  // from the reader's defaults, not from the text.
  EXPECT_EQ(text, R"({"p":[],"e":{},"n":0,"r":[]})");
  CouncilState back = CouncilState::fromJson(parseJson(text));
  EXPECT_EQ(back, c);
  EXPECT_EQ(back.president, -1);
  EXPECT_EQ(back.truceUntil, -1);
  EXPECT_EQ(back.trucesUsed, 0);
}

TEST(CouncilState, Members) {
  CouncilState c;
  c.permanent = {3, 1};
  c.elected[7] = 900;
  c.elected[2] = 1100;
  c.seatBallots[9] = 9;
  c.presidentBallots[8] = 3;
  // Permanent seats come first in list order, then elected ones in the order they were added: 7
  // before 2, where a map sorted by key would give 2 before 7. Countries 9 and 8 appear only in
  // ballots and so are not members.
  EXPECT_EQ(c.members(), (Ids{3, 1, 7, 2}));
  const std::pair<std::int64_t, bool> cases[] = {{3, true}, {1, true},  {7, true},
                                                 {2, true}, {9, false}, {8, false}};
  for (auto [country, member] : cases) EXPECT_EQ(c.isMember(country), member) << country;
}

TEST(CouncilState, FullRecordRoundTrips) {
  CouncilState c = fullCouncil();
  json::object o = c.toJson();
  // Compared as a vector, so the order of the keys is fixed as well as their presence.
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"p", "e", "n", "r", "pr", "b", "qb", "pb", "pz", "vio", "tu",
                                                 "tr", "el", "va"}));
  expectRoundTrip(c);
}

TEST(CouncilState, ConditionalKeysAtTheirBounds) {
  struct Case {
    void (*change)(CouncilState&);
    const char* key;
    bool written;
  };
  // Zero counts as set for president and truceUntil, whose unset value is -1, but as unset for
  // trucesUsed. A plain nonzero test in the writer would lose president 0.
  const Case cases[] = {
      {[](CouncilState& c) { c.president = 0; }, "pz", true},
      {[](CouncilState& c) { c.president = -1; }, "pz", false},
      {[](CouncilState& c) { c.truceUntil = 0; }, "tr", true},
      {[](CouncilState& c) { c.trucesUsed = 1; }, "tu", true},
      {[](CouncilState& c) { c.trucesUsed = 0; }, "tu", false},
      {[](CouncilState& c) { c.permanentBallots[1] = 2; }, "qb", true},
      {[](CouncilState& c) { c.vacated = true; }, "va", true},
  };
  for (const Case& c : cases) {
    CouncilState s;
    c.change(s);
    json::object o = s.toJson();
    EXPECT_EQ(o.contains(c.key), c.written) << c.key;
    // Reading back also proves that a key left out loses nothing, since the reader's default must
    // equal the value that was not written.
    EXPECT_EQ(CouncilState::fromJson(o), s) << c.key;
  }
}

TEST(CouncilState, Reading) {
  const json::object base = fullCouncil().toJson();
  // Each case replaces one key of a valid record, with nullptr meaning that the key is removed;
  // the last value tells whether the read must fail.
  const ReadCase cases[] = {
      {"n", nullptr, true},
      {"n", R"("730")", true},
      {"r", nullptr, true},
      {"r", "{}", true},
      {"r", "[1]", true},
      {"r", R"([{"id":1,"t":"veto","tg":1,"p":1,"d":1,"s":"pending"}])", true},
      {"pr", "1", true},
      {"b", "[]", true},
      {"b", R"({"x":1})", true},
      {"vio", R"([{"id":1}])", true},
      {"pz", R"("3")", true},
      {"p", R"([1,"x"])", true},
      // lenient keys
      {"p", "null", false},
      {"e", R"("x")", false},
      {"pr", nullptr, false},
      {"b", nullptr, false},
      {"vio", nullptr, false},
      {"el", "1", false},
      {"va", R"("true")", false},
  };
  expectReadOutcomes<CouncilState>(base, cases);
  // Here "p" and "e" are absent and read as empty, 1 and "true" are not JSON booleans and read as
  // false, and 1.9 is cut to 1.
  CouncilState c = CouncilState::fromJson(parseJson(R"({"n":365,"r":[],"el":1,"va":"true","tu":1.9})"));
  EXPECT_TRUE(c.permanent.empty());
  EXPECT_TRUE(c.elected.empty());
  EXPECT_FALSE(c.electionFlag);
  EXPECT_FALSE(c.vacated);
  EXPECT_EQ(c.trucesUsed, 1);
  EXPECT_EQ(c.president, -1);
}

TEST(Resolution, NewResolutionForm) {
  Resolution r{.id = 5, .type = ResolutionType::condemnation, .target = 4, .proposer = 2, .day = 100};
  EXPECT_EQ(r.state, "pending");
  EXPECT_EQ(r.amount, 0.0);
  std::string text = writeJson(r.toJson());
  // Unset "w", "u" and "vb" are written as null, while an amount of 0 leaves its key out
  // altogether.
  EXPECT_EQ(
      text,
      R"({"id":5,"t":"condemnation","tg":4,"p":2,"d":100,"w":null,"v":{},"s":"pending","u":null,"vb":null})");
  EXPECT_EQ(Resolution::fromJson(parseJson(text)), r);
}

TEST(Resolution, FullRecordRoundTrips) {
  Resolution r = fullResolution();
  json::object o = r.toJson();
  // The optional keys do not all follow the ten of a new resolution: "ft" stands between "w" and
  // "v".
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "t", "tg", "p", "d", "w", "ft", "v", "s", "u", "vb",
                                                 "ln", "rm", "m", "a", "rf", "vi", "y", "nu"}));
  expectRoundTrip(r);
}

TEST(Resolution, Reading) {
  const json::object base = fullResolution().toJson();
  // Being optional does not make a key lenient about its kind: "a", "m" and "w" may be missing,
  // yet a string in their place is refused. The flags "ft" and "nu" do accept a wrong kind.
  const ReadCase cases[] = {
      {"id", nullptr, true},
      {"t", nullptr, true},
      {"t", R"("Sanctions")", true},
      {"t", R"("veto")", true},
      {"tg", nullptr, true},
      {"p", nullptr, true},
      {"d", nullptr, true},
      {"s", nullptr, true},
      {"s", "1", true},
      {"m", R"(["trade",1])", true},
      {"m", R"("trade")", true},
      {"a", R"("lots")", true},
      {"w", R"("11")", true},
      {"rm", "3", true},
      {"v", R"({"2":"yes"})", true},
      // lenient keys
      {"w", nullptr, false},
      {"v", nullptr, false},
      {"v", "[]", false},
      {"a", nullptr, false},
      {"m", nullptr, false},
      {"ft", "1", false},
      {"nu", "1", false},
      {"y", "null", false},
  };
  expectReadOutcomes<Resolution>(base, cases);
  json::object o = base;
  o.erase("a");
  // The number 1 is not taken as true, so the flag set in the base record reads as false.
  o["ft"] = 1;
  o.erase("nu");
  Resolution r = Resolution::fromJson(o);
  EXPECT_EQ(r.amount, 0.0);
  EXPECT_FALSE(r.fixedTerm);
  EXPECT_FALSE(r.nuclear);
}

TEST(CouncilViolation, StateWrittenUnlessOpen) {
  struct Case {
    const char* state;
    bool written;
  };
  const Case cases[] = {{"open", false}, {"punished", true}, {"dismissed", true}};
  for (const Case& c : cases) {
    CouncilViolation v = openViolation();
    v.state = c.state;
    json::object o = v.toJson();
    // Seven keys are always expected, and "s" is the eighth when the state is not "open".
    EXPECT_EQ(keysOf(o).size(), c.written ? 8u : 7u) << c.state;
    EXPECT_EQ(o.contains("s"), c.written) << c.state;
    EXPECT_EQ(CouncilViolation::fromJson(o), v) << c.state;
  }
  EXPECT_EQ(writeJson(openViolation().toJson()),
            R"({"id":8,"d":210,"v":6,"t":4,"r":30,"m":"arms","x":"باع سلاحاً لدولة معاقبة"})");
  expectMissingKeysFail<CouncilViolation>(openViolation().toJson(), {"id", "d", "v", "t", "r", "m", "x"});
  json::object o = openViolation().toJson();
  // "s" may be absent, but when present it must be a string.
  o["s"] = 2;
  EXPECT_THROW(CouncilViolation::fromJson(o), JsonFormatError);
}

TEST(CouncilState, FailurePathNamesTheResolution) {
  json::object o = fullCouncil().toJson();
  // The error has to carry the path to the bad value, with the list index counted from zero, so
  // the second resolution is r[1].
  o["r"].as_array()[1].as_object()["t"] = "veto";
  expectReadFails([&] { CouncilState::fromJson(o); }, "r[1].t");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

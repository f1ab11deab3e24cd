/*
 * Checks the JSON form of the dynastic save data and the two marriage lookups. Houses omit keys
 * that hold no information, so their tests look at the exact keys written and the defaults
 * restored on reading. The state tests then send houses, marriages, tribute and calendar keys
 * through a round trip, and list the input that must be refused.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/medieval_state.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectMissingKeysFail;
using test::expectUnreadable;
using test::keysText;

// Every field differs from its default, so all the conditional keys are written. The values follow
// the member order of the aggregate, so reordering the members would change their meaning.
RoyalHouse fullHouse() {
  return RoyalHouse{"الأيوبيون", "سلطان", "العادل", 1145, "الكامل", 1177, 300, 500, 4, 1203};
}

MedievalState fullState() {
  MedievalState s;
  s.houses[3] = fullHouse();
  s.houses[8] = RoyalHouse{"الموحدون", "خليفة", "الناصر", 1182};
  s.marriages = {{3, 8, 40, "زواج ملكي بين البيتين"}, {8, 11, 90, "زواج ثان"}};
  s.tribute[11] = 12.3;
  s.tribute[4] = 0.5;
  s.calendarDone = {"mongols1203", "clans1207"};
  return s;
}

TEST(RoyalHouse, ConditionalKeys) {
  EXPECT_EQ(keysText(fullHouse().toJson()), "d t r rb h hb rg cr cl rs ");

  RoyalHouse plain{"الموحدون", "خليفة", "الناصر", 1182};
  plain.heirBorn = 1190;  // no heir, so the year is not saved
  EXPECT_EQ(writeJson(plain.toJson()), R"({"d":"الموحدون","t":"خليفة","r":"الناصر","rb":1182,"rs":1200})");
  RoyalHouse back = RoyalHouse::fromJson(plain.toJson());
  EXPECT_EQ(back.heir, std::nullopt);
  EXPECT_EQ(back.heirBorn, 0);
  EXPECT_EQ(back.regencyUntil, -1);
  EXPECT_EQ(back.crisisUntil, -1);
  EXPECT_EQ(back.claimant, -1);

  // Zero is a real value for the regency day and the claimant; -1 means none. A writer testing for
  // "not zero" would lose "rg" and "cl" here. heirBorn is reset because without an heir it would
  // not survive the final comparison.
  RoyalHouse dayZero = plain;
  dayZero.heirBorn = 0;
  dayZero.regencyUntil = 0;
  dayZero.claimant = 0;
  EXPECT_EQ(keysText(dayZero.toJson()), "d t r rb rg cl rs ");
  EXPECT_EQ(RoyalHouse::fromJson(dayZero.toJson()), dayZero);
}

TEST(RoyalHouse, Reading) {
  // An heir may come without a birth year, which then reads as 0, and a missing "rs" gives 1200.
  RoyalHouse h = RoyalHouse::fromJson(parseJson(R"({"d":"a","t":"b","r":"c","rb":1150.6,"h":"e"})"));
  EXPECT_EQ(h.rulerBorn, 1150);
  EXPECT_EQ(h.heir, "e");
  EXPECT_EQ(h.heirBorn, 0);
  EXPECT_EQ(h.reignSince, 1200);

  expectUnreadable<RoyalHouse>({
      R"({"t":"b","r":"c","rb":1})",
      R"({"d":"a","r":"c","rb":1})",
      R"({"d":"a","t":"b","rb":1})",
      R"({"d":"a","t":"b","r":"c"})",
      R"({"d":"a","t":"b","r":"c","rb":"1"})",
      R"({"d":"a","t":"b","r":"c","rb":1,"h":2})",
      R"({"d":"a","t":"b","r":"c","rb":1,"rs":"1200"})",
  });
}

TEST(RoyalMarriage, Reading) {
  RoyalMarriage m = RoyalMarriage::fromJson(parseJson(R"({"a":2.5,"b":5,"d":7,"t":"زواج"})"));
  EXPECT_EQ(m, (RoyalMarriage{2, 5, 7, "زواج"}));
  EXPECT_EQ(writeJson(m.toJson()), R"({"a":2,"b":5,"d":7,"t":"زواج"})");
  expectMissingKeysFail<RoyalMarriage>(m.toJson(), {"a", "b", "d", "t"});
}

TEST(MedievalState, EmptyFormAndNull) {
  // All four keys are written even when empty, unlike the conditional keys of a house.
  EXPECT_EQ(writeJson(MedievalState().toJson()), R"({"h":{},"m":[],"p":{},"x":[]})");
  EXPECT_EQ(MedievalState::fromJson(json::value(nullptr)), MedievalState());
  EXPECT_EQ(MedievalState::fromJson(parseJson(R"({"h":null,"m":null})")), MedievalState());
}

TEST(MedievalState, FullStateRoundTrips) {
  json::object o = fullState().toJson();
  EXPECT_EQ(keysText(o), "h m p x ");
  MedievalState back = MedievalState::fromJson(o);
  EXPECT_EQ(back, fullState());
  EXPECT_EQ(writeJson(back.toJson()), writeJson(o));
}

// Amounts must return exactly, without rounding: at one decimal 99.96 would come back as 100. The
// trip goes through text so that the number writer is tested too.
TEST(MedievalState, TributeKeepsItsFullRunningTotal) {
  for (const double paid : {12.345, 0.25, -0.25, 99.96, 1.0 / 3}) {
    MedievalState s;
    s.tribute[4] = paid;
    EXPECT_EQ(MedievalState::fromJson(parseJson(writeJson(s.toJson()))).tribute.at(4), paid) << paid;
  }
}

TEST(MedievalState, CalendarKeysAreASet) {
  MedievalState s = MedievalState::fromJson(parseJson(R"({"x":["clans1210","mongols1203","clans1210"]})"));
  // The first occurrence keeps its place and later repeats are dropped. The list is not sorted:
  // fullState keeps "mongols1203" before "clans1207".
  EXPECT_EQ(s.calendarDone, (std::vector<std::string>{"clans1210", "mongols1203"}));
}

TEST(MedievalState, ReadFailures) {
  expectUnreadable<MedievalState>({
      R"([])",
      R"({"h":{"x":{"d":"a","t":"b","r":"c","rb":1}}})",
      R"({"h":{"3":{"d":"a","t":"b","r":"c"}}})",
      R"({"h":{"3":5}})",
      R"({"h":[]})",
      R"({"m":[{"a":1,"b":2,"d":3}]})",
      R"({"m":{}})",
      R"({"p":{"4":"1.5"}})",
      R"({"p":{"4.5":1}})",
      R"({"x":["a",3]})",
      R"({"x":"a"})",
  });
}

TEST(MedievalState, MarriageQueries) {
  MedievalState s;
  s.marriages = {{2, 5, 10, ""}, {7, 2, 20, ""}, {2, 5, 30, ""}, {9, 9, 40, ""}};
  struct Spouses {
    std::int64_t country;
    std::vector<std::int64_t> expected;
  };
  // One entry per marriage, in stored order and from either side, so country 2 gets 5, 7 and 5
  // again. The 9-9 record yields a single 9.
  const Spouses spouses[] = {{2, {5, 7, 5}}, {5, {2, 2}}, {7, {2}}, {9, {9}}, {4, {}}};
  for (const Spouses& c : spouses) EXPECT_EQ(s.spousesOf(c.country), c.expected) << c.country;

  struct Married {
    std::int64_t a, b;
    bool expected;
  };
  // The order of the pair does not matter. 5 and 7 share the spouse 2 without being married, and a
  // country counts as married to itself only where such a record exists, as for 9 but not 2.
  const Married married[] = {{5, 2, true},  {2, 5, true}, {2, 7, true},  {7, 2, true},
                             {5, 7, false}, {9, 9, true}, {2, 2, false}, {4, 5, false}};
  for (const Married& c : married) EXPECT_EQ(s.married(c.a, c.b), c.expected) << c.a << "," << c.b;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

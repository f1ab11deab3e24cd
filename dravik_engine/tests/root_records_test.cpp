// Records that the world root holds for systems of their own: the wonder race,
// press statements and online season records.
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/press_post.h"
#include "model/season_record.h"
#include "model/wonder_state.h"
#include "record_test_util.h"

namespace dravik {
// Checks the JSON form of three kinds of record. Each state is built by hand, written with toJson,
// compared as exact text or by its key order, and read back with fromJson to show that nothing was
// lost. Hand-written JSON then covers the reading side: which keys may be missing, which mistakes
// throw JsonFormatError and how fractions are cut.
inline namespace DRAVIK_UNITY_ID {

using test::expectMissingKeysFail;
using test::keysOf;

TEST(WonderState, FormAndRoundTrip) {
  WonderState w;
  EXPECT_TRUE(w.isEmpty());
  w.completedOn[WonderType::canal] = 40;
  EXPECT_TRUE(w.isEmpty());          // completion days alone do not count
  w.owners[WonderType::fusion] = 3;  // no completion day: written as 0
  w.owners[WonderType::canal] = 1;
  w.projects.push_back({2, WonderType::space, 10, 300, 250000, 12.5, true});
  w.projects.push_back({4, WonderType::space, 11, 300, 250000, 0, false});
  EXPECT_FALSE(w.isEmpty());
  // Owners come out in insertion order, fusion before canal, each as a pair of country and
  // completion day. The second project shows that h is left out when false.
  EXPECT_EQ(
      writeJson(w.toJson()),
      R"({"o":{"fusion":[3,0],"canal":[1,40]},"p":[{"c":2,"w":"space","sd":10,"n":300,"pd":250000.0,"p":12.5,"h":true},)"
      R"({"c":4,"w":"space","sd":11,"n":300,"pd":250000.0,"p":0.0}]})");
  json::value saved = w.toJson();
  WonderState back = WonderState::fromJson(saved);
  // Compared as text, so a completion day of 0 and a missing one count as alike.
  EXPECT_EQ(writeJson(back.toJson()), writeJson(saved));
}

TEST(WonderState, Reading) {
  struct Case {
    const char* json;
    bool fails;
    std::size_t owners, projects;
  };
  // A value that is no object reads as an empty state, but a bad entry inside one throws: wonder
  // names are case-sensitive, an owner needs both numbers of its pair, and a project needs its p.
  const Case cases[] = {
      {"null", false, 0, 0},
      {"[1]", false, 0, 0},
      {"{}", false, 0, 0},
      {R"({"o":{"canal":[2.9,7.5]}})", false, 1, 0},
      {R"({"o":{"Canal":[2,7]}})", true, 0, 0},
      {R"({"o":{"canal":[2]}})", true, 0, 0},
      {R"({"o":{"canal":3}})", true, 0, 0},
      {R"({"p":[{"c":1,"w":"arsenal","sd":0,"n":5,"pd":1,"p":0,"h":1}]})", false, 0, 1},
      {R"({"p":[{"c":1,"w":"arsenal","sd":0,"n":5,"pd":1}]})", true, 0, 0},
  };
  for (const Case& c : cases) {
    json::value v = parseJson(c.json);
    if (c.fails) {
      EXPECT_THROW(WonderState::fromJson(v), JsonFormatError) << c.json;
      continue;
    }
    WonderState w = WonderState::fromJson(v);
    EXPECT_EQ(w.owners.size(), c.owners) << c.json;
    EXPECT_EQ(w.projects.size(), c.projects) << c.json;
  }
  json::value truncated =
      parseJson(R"({"o":{"canal":[2.9,7.5]},"p":[{"c":1,"w":"arsenal","sd":0,"n":5,"pd":1,"p":0,"h":1}]})");
  WonderState w = WonderState::fromJson(truncated);
  EXPECT_EQ(w.owners.at(WonderType::canal), 2);
  EXPECT_EQ(w.completedOn.at(WonderType::canal), 7);
  EXPECT_FALSE(w.projects[0].h);  // only true itself sets the flag
}

TEST(WonderProject, Fraction) {
  // With n at 0 the fraction is 1 whatever p is, which avoids a division by zero. Otherwise it is
  // p / n held between 0 and 1: 5 of 10 gives 0.5, 15 of 10 gives 1.
  const std::tuple<int, double, double> cases[] = {{0, 5, 1}, {10, 5, 0.5}, {10, 15, 1}, {10, -2, 0}};
  for (const auto& [n, p, expected] : cases) {
    WonderProject w;
    w.n = n;
    w.p = p;
    EXPECT_EQ(w.fraction(), expected) << n << " " << p;
  }
}

TEST(PressPost, FormAndTolerance) {
  PressPost p{9, 12, 3, "بيان"};
  EXPECT_EQ(keysOf(p.toJson()), (std::vector<std::string>{"id", "d", "c", "x"}));
  json::value saved = p.toJson();
  EXPECT_EQ(PressPost::fromJson(saved), p);
  // A null text reads as an empty one and day 2.7 is cut to 2, while a missing id is an error.
  json::value noText = parseJson(R"({"id":1,"d":2.7,"c":3,"x":null})");
  EXPECT_EQ(PressPost::fromJson(noText), (PressPost{1, 2, 3, ""}));
  json::value noId = parseJson(R"({"d":2,"c":3})");
  EXPECT_THROW(PressPost::fromJson(noId), JsonFormatError);
}

TEST(SeasonRecord, KeysWrittenByCondition) {
  SeasonRecord fresh;
  fresh.country = 7;
  fresh.joinDay = 30;
  fresh.startGdp = 1500;
  fresh.levelled = true;
  EXPECT_EQ(keysOf(fresh.toJson()),
            (std::vector<std::string>{"c", "j", "e", "g", "p", "t", "b", "o", "tr", "r", "gd", "cl", "st"}));

  SeasonRecord late = fresh;
  late.extraProtectDays = 3;
  // Unset is -1, not 0, so a boost until day 0 must still be written. For sitePoints 0 is the
  // unset value, and its key disappears.
  late.boostUntil = 0;
  late.sitePoints = 12.345;
  json::object o = late.toJson();
  EXPECT_TRUE(o.contains("xp"));
  EXPECT_TRUE(o.contains("bu"));
  EXPECT_FALSE(o.contains("wu"));
  EXPECT_EQ(o.at("sg").as_double(), 12.345);
  late.sitePoints = 0;
  EXPECT_FALSE(late.toJson().contains("sg"));
}

TEST(SeasonRecord, ReadingDefaultsAndRoundTrip) {
  json::value minimal = parseJson(R"({"c":7,"j":30,"g":1,"p":4,"t":0})");
  SeasonRecord r = SeasonRecord::fromJson(minimal);
  EXPECT_TRUE(r.eligible);
  EXPECT_FALSE(r.levelled);
  EXPECT_EQ(r.battlesWon + r.treasures + r.goodDays + r.extraProtectDays, 0);
  EXPECT_EQ(r.boostUntil, -1);
  EXPECT_EQ(r.welcomeUntil, -1);

  expectMissingKeysFail<SeasonRecord>(minimal.as_object(), {"c", "j", "g", "p", "t"});

  // The numbers all differ, so a key read into the wrong field breaks the equality.
  SeasonRecord full{3, 4, false, 2.5, 6, 7, true, 8, 9, 10, 11, 12, 13, 14, 1.25, true, true, 15, 16, 17};
  json::value saved = full.toJson();
  EXPECT_EQ(SeasonRecord::fromJson(saved), full);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

/*
 * Checks the war and treaty records and the tables that name treaties and war goals. The record
 * tests build a war or treaty, ask it about its sides, and send it through JSON and back, where
 * malformed input must throw JsonFormatError. The table tests depend on the era in force when a
 * table is fetched, so they set it with ScopedEra, which holds until the end of its block.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/wars.h"
#include "record_test_util.h"
#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectReadOutcomes;
using test::expectRoundTrip;
using test::keysOf;
using test::ReadCase;

using Ids = std::vector<std::int64_t>;

// Sets only what a war has at its start. Everything else keeps the member defaults, which
// NewWarDefaultsAndForm relies on.
War newWar() {
  return War{.id = 7,
             .name = "حرب الحدود",
             .attackers = {1, 2},
             .defenders = {3, 4},
             .startDay = 40,
             .goal = WarGoalType::liberate};
}

// Gives each remaining field a value other than its default, so that a field lost in writing or
// reading cannot pass the round trip unnoticed.
War fullWar() {
  War w = newWar();
  w.justified = false;
  w.score = -37.25;
  w.armyBattles = {{1, 2.5}, {3, 1.0}};
  // JSON object keys are text, so the numeric keys are converted both ways. The -1 checks that the
  // sign survives.
  w.losses = {{3, 12000}, {-1, 5}};
  w.attackerWins = 4;
  w.defenderWins = 2;
  w.ceasefireUntil = 90;
  w.active = false;
  w.endDay = 120;
  w.result = "استسلام المدافعين";
  return w;
}

TEST(War, NewWarDefaultsAndForm) {
  War w = newWar();
  EXPECT_EQ(w.score, 0.0);
  EXPECT_EQ(w.attackerWins, 0);
  EXPECT_EQ(w.defenderWins, 0);
  EXPECT_EQ(w.ceasefireUntil, -1);
  EXPECT_TRUE(w.active);
  EXPECT_TRUE(w.justified);
  EXPECT_FALSE(w.endDay);
  EXPECT_FALSE(w.result);

  json::object o = w.toJson();
  // The keys are compared in the order they are written, so moving or renaming one in toJson()
  // fails here.
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "n", "a", "d", "s", "g", "j", "sc", "c", "sl", "wa",
                                                 "wd", "cf", "act", "e", "r"}));
  // An unset end day or result is written as null, not left out.
  EXPECT_TRUE(o.at("e").is_null());
  EXPECT_TRUE(o.at("r").is_null());
  // A score of 0 must still be written as a floating-point number, not as an integer.
  EXPECT_TRUE(o.at("sc").is_double());
  EXPECT_EQ(o.at("g"), "liberate");
  EXPECT_EQ(War::fromJson(o), w);
}

// A country counts among its own allies: for 1 the list is {1, 2}. One outside the war gets empty
// lists, not an error.
TEST(War, SideQueries) {
  const War w = newWar();
  struct Case {
    std::int64_t country;
    bool involved;
    bool attacker;
    Ids allies;
    Ids enemies;
  };
  const Case cases[] = {
      {1, true, true, {1, 2}, {3, 4}},
      {2, true, true, {1, 2}, {3, 4}},
      {4, true, false, {3, 4}, {1, 2}},
      {9, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(w.involves(c.country), c.involved) << c.country;
    EXPECT_EQ(w.onAttackerSide(c.country), c.attacker) << c.country;
    EXPECT_EQ(w.alliesOf(c.country), c.allies) << c.country;
    EXPECT_EQ(w.enemiesOf(c.country), c.enemies) << c.country;
  }
  // The side lists themselves, not copies.
  EXPECT_EQ(&w.alliesOf(2), &w.attackers);
  EXPECT_EQ(&w.enemiesOf(2), &w.defenders);

  // The pair {2, 9} shows why involvement is tested first: 2 is an attacker and 9 is not, so
  // comparing the sides alone would make them enemies although 9 is not in the war.
  const std::pair<std::int64_t, std::int64_t> pairs[] = {{1, 3}, {1, 2}, {3, 4}, {2, 9}, {9, 9}, {4, 2}};
  for (auto [a, b] : pairs) {
    bool expected = w.involves(a) && w.involves(b) && w.onAttackerSide(a) != w.onAttackerSide(b);
    EXPECT_EQ(w.areEnemies(a, b), expected) << a << "," << b;
    EXPECT_EQ(w.areEnemies(a, b), w.areEnemies(b, a)) << a << "," << b;
  }
}

// The leader is whoever stands first in the side's list, so it passes on when that country leaves.
// An empty side has leader -1.
TEST(War, LeadersFollowListOrder) {
  War w = newWar();
  EXPECT_EQ(w.leaderA(), 1);
  EXPECT_EQ(w.leaderD(), 3);
  w.attackers.erase(w.attackers.begin());
  EXPECT_EQ(w.leaderA(), 2);
  w.attackers.clear();
  w.defenders.clear();
  EXPECT_EQ(w.leaderA(), -1);
  EXPECT_EQ(w.leaderD(), -1);
}

TEST(War, JoiningWhileWalkingACopyOfASide) {
  // Each defender brings in a partner; walking the live list while it grows
  // would read freed storage, so the caller walks a copy.
  War w = newWar();
  // The temporary copy lives until the loop ends and keeps its two entries, so 3 and 4 bring in 13
  // and 14, and the newcomers are not visited in turn.
  for (std::int64_t c : Ids(w.alliesOf(3))) w.defenders.push_back(c + 10);
  EXPECT_EQ(w.defenders, (Ids{3, 4, 13, 14}));
  EXPECT_EQ(w.enemiesOf(1), (Ids{3, 4, 13, 14}));
}

TEST(War, FullRecordRoundTrips) {
  War w = fullWar();
  expectRoundTrip(w);
}

TEST(War, Reading) {
  const json::object base = fullWar().toJson();
  // A row gives a key, the JSON text to put there (nullptr takes the key away) and whether reading
  // must fail. Enum names must match exactly, so "Liberate" fails. A container of the wrong shape
  // is tolerated, but a wrong element inside a proper one is not: "a" may be null yet not [1,"2"].
  const ReadCase cases[] = {
      {"id", nullptr, true},
      {"n", nullptr, true},
      {"n", "3", true},
      {"s", R"("40")", true},
      {"g", nullptr, true},
      {"g", R"("Liberate")", true},
      {"g", R"("conquest")", true},
      {"j", nullptr, true},
      {"j", "1", true},
      {"act", nullptr, true},
      {"sc", nullptr, true},
      {"wa", nullptr, true},
      {"wd", nullptr, true},
      {"cf", nullptr, true},
      {"a", R"([1,"2"])", true},
      {"c", R"({"x":1})", true},
      {"sl", R"({"3":"many"})", true},
      {"e", R"("120")", true},
      {"r", "5", true},
      // lenient keys
      {"a", "null", false},
      {"d", R"("x")", false},
      {"c", "[]", false},
      {"sl", nullptr, false},
      {"e", nullptr, false},
      {"r", "null", false},
      {"s", "40.9", false},
  };
  expectReadOutcomes<War>(base, cases);
  // The rows only say whether reading fails. Here several lenient inputs are combined to see the
  // values they leave: empty containers, no end day, and 40.9 cut to 40.
  json::object o = base;
  o["d"] = "x";
  o["c"] = json::array();
  o.erase("e");
  o["s"] = 40.9;
  War w = War::fromJson(o);
  EXPECT_TRUE(w.defenders.empty());
  EXPECT_TRUE(w.armyBattles.empty());
  EXPECT_FALSE(w.endDay);
  EXPECT_EQ(w.startDay, 40);
  EXPECT_THROW(War::fromJson(json::value("war")), JsonFormatError);
}

// The answer is b only when asked about a, and otherwise a. An outsider such as 5 therefore gets 4
// as well, so the result does not tell whether the country is a party at all.
TEST(Treaty, OtherParty) {
  const Treaty t{.id = 1, .type = TreatyType::vassal, .a = 4, .b = 9, .startDay = 0};
  const std::pair<std::int64_t, std::int64_t> cases[] = {{4, 9}, {9, 4}, {5, 4}, {-1, 4}};
  for (auto [country, other] : cases) EXPECT_EQ(t.other(country), other) << country;
}

TEST(Treaty, FormAndReading) {
  Treaty t{.id = 3, .type = TreatyType::supplyContract, .a = 1, .b = 2, .startDay = 10, .endDay = 400};
  // Terms are free-form, so a text, a number and a boolean are stored together to check that each
  // kind survives the round trip.
  t.terms["good"] = "oil";
  t.terms["amount"] = 2.5;
  t.terms["bloc"] = true;
  t.active = false;
  json::object o = t.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "t", "a", "b", "s", "e", "x", "act"}));
  expectRoundTrip(t);

  const Treaty fresh{.id = 4, .type = TreatyType::freeTrade, .a = 1, .b = 2, .startDay = 0};
  EXPECT_TRUE(fresh.active);
  // Fixes the exact text of a minimal treaty: the key order, null for no end day, and an empty
  // object for no terms.
  EXPECT_EQ(writeJson(fresh.toJson()),
            R"({"id":4,"t":"freeTrade","a":1,"b":2,"s":0,"e":null,"x":{},"act":true})");

  struct Case {
    const char* json;
    bool fails;
    bool permanent;
  };
  // A missing end day and a null one both mean a permanent treaty, while 30.5 is accepted as an
  // end. The other keys tried here are strict: terms must be present and an object, and "act" must
  // be a real boolean, not 1. For failing rows the last value is not looked at.
  const Case cases[] = {
      {R"({"id":4,"t":"freeTrade","a":1,"b":2,"s":0,"x":{},"act":true})", false, true},
      {R"({"id":4,"t":"freeTrade","a":1,"b":2,"s":0,"e":null,"x":{},"act":true})", false, true},
      {R"({"id":4,"t":"freeTrade","a":1,"b":2,"s":0,"e":30.5,"x":{},"act":true})", false, false},
      {R"({"id":4,"t":"freeTrade","a":1,"b":2,"s":0,"e":null,"act":true})", true, false},
      {R"({"id":4,"t":"freeTrade","a":1,"b":2,"s":0,"x":[],"act":true})", true, false},
      {R"({"id":4,"t":"FreeTrade","a":1,"b":2,"s":0,"x":{},"act":true})", true, false},
      {R"({"id":4,"t":"freeTrade","a":1,"b":2,"s":0,"x":{},"act":1})", true, false},
      {R"({"id":4,"t":"freeTrade","b":2,"s":0,"x":{},"act":true})", true, false},
  };
  for (const Case& c : cases) {
    if (c.fails) {
      EXPECT_THROW(Treaty::fromJson(parseJson(c.json)), JsonFormatError) << c.json;
    } else {
      EXPECT_EQ(!Treaty::fromJson(parseJson(c.json)).endDay, c.permanent) << c.json;
    }
  }
}

// Walks the whole enum, so a new treaty type that hosts bases also has to be named here.
TEST(Treaty, HostsBasesOnlyForBaseRightsAndNavalPort) {
  for (TreatyType t : allValues<TreatyType>()) {
    EXPECT_EQ(hostsBases(t), t == TreatyType::baseRights || t == TreatyType::navalPort) << toName(t);
  }
}

// The right size together with indices that count up from 0 proves that each value appears once
// and in enum order. Descriptions are checked for size only.
TEST(NameTables, CoverEveryValueInOrder) {
  for (Era era : allValues<Era>()) {
    ScopedEra scope(era);
    auto names = treatyNames();
    auto descriptions = treatyDescriptions();
    auto goals = warGoalNames();
    ASSERT_EQ(names.size(), enumCount<TreatyType>);
    ASSERT_EQ(descriptions.size(), enumCount<TreatyType>);
    ASSERT_EQ(goals.size(), enumCount<WarGoalType>);
    std::size_t i = 0;
    for (const auto& [type, name] : names) {
      EXPECT_EQ(enumIndex(type), i++);
      EXPECT_FALSE(name.empty());
    }
    i = 0;
    for (const auto& [goal, name] : goals) EXPECT_EQ(enumIndex(goal), i++);
  }
}

TEST(NameTables, MedievalReplacesOnlyItsEntries) {
  // Fetched before the era changes and held as copies, so they remain the reference after the
  // medieval scope begins.
  auto modernNames = treatyNames();
  auto modernDescriptions = treatyDescriptions();
  auto modernGoals = warGoalNames();
  EXPECT_EQ(modernNames.at(TreatyType::vassal), "تبعية سياسية");
  EXPECT_EQ(modernNames.at(TreatyType::navalPort), "ميناء بحري وأحواض سفن");
  EXPECT_EQ(modernGoals.at(WarGoalType::regimeChange), "دولة تابعة");

  ScopedEra scope(Era::medieval);
  auto names = treatyNames();
  auto descriptions = treatyDescriptions();
  auto goals = warGoalNames();
  const std::pair<TreatyType, const char*> renamed[] = {
      {TreatyType::vassal, "تبعية وجزية"},
      {TreatyType::techCooperation, "تبادل العلماء"},
      {TreatyType::intelSharing, "تبادل الرسل والعيون"},
  };
  for (TreatyType t : allValues<TreatyType>()) {
    std::string expected = modernNames.at(t);
    for (auto [type, text] : renamed) {
      if (type == t) expected = text;
    }
    EXPECT_EQ(names.at(t), expected) << toName(t);
    // Only the vassal treaty has a description of its own in the medieval era, so it is left out
    // here and compared in full after the loop.
    if (t != TreatyType::vassal) {
      EXPECT_EQ(descriptions.at(t), modernDescriptions.at(t)) << toName(t);
    }
  }
  EXPECT_EQ(descriptions.at(TreatyType::vassal),
            "الطرف الثاني تابع: يدفع الجزية للأول (نحو عُشر خراجه) والأول يحميه في الحرب");
  for (WarGoalType g : allValues<WarGoalType>()) {
    EXPECT_EQ(goals.at(g), g == WarGoalType::regimeChange ? "إخضاع وجزية" : modernGoals.at(g)) << toName(g);
  }
}

// The tables are held by value, so overwriting or erasing entries must not show when they are
// fetched again. A table handed out for changing would spoil the names for all later callers.
TEST(NameTables, ChangingACopyLeavesTheTableAlone) {
  for (Era era : allValues<Era>()) {
    ScopedEra scope(era);
    auto names = treatyNames();
    const std::string vassal = names.at(TreatyType::vassal);
    names[TreatyType::vassal] = "changed";
    names.erase(TreatyType::freeTrade);
    auto goals = warGoalNames();
    goals[WarGoalType::liberate] = "changed";
    EXPECT_EQ(treatyNames().at(TreatyType::vassal), vassal);
    EXPECT_EQ(treatyNames().size(), enumCount<TreatyType>);
    EXPECT_NE(warGoalNames().at(WarGoalType::liberate), "changed");
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

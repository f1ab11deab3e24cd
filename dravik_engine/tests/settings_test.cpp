/*
 * Checks how game settings and a round's outcome are written to JSON and read back. Some tests pin
 * the exact text and key order, including which settings are left out at their neutral values;
 * others read hand-written text to fix the defaults, the cutting of fractions and the input that
 * must be refused. The table of conditional keys changes one setting at a time on a new record and
 * reads each written key back, so writer and reader have to change together.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/settings.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectUnreadable;
using test::keysText;

// Moves each setting off the value a new record has, so that the conditional keys are written too
// and a field lost on the way shows in the comparison.
GameSettings fullSettings() {
  GameSettings s;
  s.pauseMilitary = false;
  s.pauseEvents = false;
  s.pauseOffers = false;
  s.nuclearAllowed = false;
  s.a = false;
  s.autoDefend = false;
  s.online = true;
  s.et = 9;
  s.protectDays = 14;
  s.protectionOff = true;
  s.protectAllUntil = 30;
  s.minutesPerDay = 2.5;
  s.pace = 0.5;
  s.buildSpeed = 2;
  s.researchSpeed = 1.5;
  s.productionSpeed = 3;
  s.councilSeats = {4, 9, 12};
  s.councilPresident = 9;
  s.supplyDays = 6;
  s.treasuryUpkeep = false;
  s.readinessFloor = 40;
  s.evenArms = false;
  return s;
}

TEST(GameSettings, NewWorldWritesOnlyTheAlwaysWrittenKeys) {
  EXPECT_EQ(
      writeJson(GameSettings().toJson()),
      R"({"w":true,"e":true,"p":true,"n":true,"a":true,"d":true,"o":false,"et":5,"pd":0,"tu":true,"ea":true})");
}

TEST(GameSettings, FullRecordKeepsKeyOrderAndRoundTrips) {
  json::object o = fullSettings().toJson();
  EXPECT_EQ(keysText(o), "w e p n a d o et pd mpd pace bs rs ps cs cp sy pof pau tu rf ea ");
  GameSettings back = GameSettings::fromJson(o);
  EXPECT_EQ(back, fullSettings());
  EXPECT_EQ(writeJson(back.toJson()), writeJson(o));
}

TEST(GameSettings, ConditionalKeysAppearOnlyPastTheirBounds) {
  struct Case {
    const char* name;
    void (*change)(GameSettings&);
    const char* key;
    const char* written;  // nullptr: the key is left out
  };
  // A key is left out exactly at its neutral value, which is not always 0: pace 0 is written
  // because 1 is neutral, and president 0 and protection to day 0 are written because −1 means
  // none.
  const Case cases[] = {
      {"pace 1", [](GameSettings& s) { s.pace = 1; }, "pace", nullptr},
      {"pace 0.5", [](GameSettings& s) { s.pace = 0.5; }, "pace", "0.5"},
      {"pace 0", [](GameSettings& s) { s.pace = 0; }, "pace", "0.0"},
      {"president -1", [](GameSettings& s) { s.councilPresident = -1; }, "cp", nullptr},
      {"president 0", [](GameSettings& s) { s.councilPresident = 0; }, "cp", "0"},
      {"minutes 0", [](GameSettings& s) { s.minutesPerDay = 0; }, "mpd", nullptr},
      {"minutes 12.5", [](GameSettings& s) { s.minutesPerDay = 12.5; }, "mpd", "12.5"},
      {"supply 0", [](GameSettings& s) { s.supplyDays = 0; }, "sy", nullptr},
      {"supply 3", [](GameSettings& s) { s.supplyDays = 3; }, "sy", "3"},
      {"protection on", [](GameSettings& s) { s.protectionOff = false; }, "pof", nullptr},
      {"protection off", [](GameSettings& s) { s.protectionOff = true; }, "pof", "true"},
      {"protect all unset", [](GameSettings& s) { s.protectAllUntil = -1; }, "pau", nullptr},
      {"protect all to day 0", [](GameSettings& s) { s.protectAllUntil = 0; }, "pau", "0"},
      {"floor 0", [](GameSettings& s) { s.readinessFloor = 0; }, "rf", nullptr},
      {"floor 5", [](GameSettings& s) { s.readinessFloor = 5; }, "rf", "5.0"},
      {"no seats", [](GameSettings& s) { s.councilSeats.clear(); }, "cs", nullptr},
      {"seats",
       [](GameSettings& s) {
         s.councilSeats = {1, 2};
       },
       "cs", "[1,2]"},
      {"build speed 1", [](GameSettings& s) { s.buildSpeed = 1; }, "bs", nullptr},
  };
  for (const Case& c : cases) {
    GameSettings s;
    c.change(s);
    json::object o = s.toJson();
    const json::value* v = o.if_contains(c.key);
    if (c.written == nullptr) {
      EXPECT_EQ(v, nullptr) << c.name;
    } else {
      ASSERT_NE(v, nullptr) << c.name;
      EXPECT_EQ(*v, parseJson(c.written)) << c.name;
      EXPECT_EQ(GameSettings::fromJson(o), s) << c.name;
    }
  }
}

TEST(GameSettings, ReadingFillsTheDefaults) {
  const std::string base = R"("w":true,"e":true,"p":true,"n":true,"a":true)";
  GameSettings bare = GameSettings::fromJson(parseJson("{" + base + "}"));
  EXPECT_TRUE(bare.autoDefend);
  EXPECT_FALSE(bare.online);
  EXPECT_EQ(bare.et, 5);
  EXPECT_EQ(bare.protectDays, 0);
  EXPECT_EQ(bare.protectAllUntil, -1);
  EXPECT_EQ(bare.councilPresident, -1);
  EXPECT_EQ(bare.pace, 1);
  EXPECT_TRUE(bare.councilSeats.empty());
  EXPECT_FALSE(bare.protectionOff);
  // A missing key reads as false although new settings start with true, so the key has to be
  // written even at its starting value.
  EXPECT_FALSE(bare.evenArms);

  struct Case {
    std::string extra;
    bool treasuryUpkeep;
    double readinessFloor;
  };
  // tu is true only for a JSON true; 1 reads as false without an error. Without rf the floor is 70
  // when tu is missing too, and 0 when tu is present, whether true, false or 1; a given rf wins.
  const Case cases[] = {
      {"", false, 70},          {R"(,"tu":true)", true, 0}, {R"(,"tu":false)", false, 0},
      {R"(,"tu":1)", false, 0}, {R"(,"rf":30)", false, 30}, {R"(,"tu":true,"rf":12.5)", true, 12.5},
  };
  for (const Case& c : cases) {
    GameSettings s = GameSettings::fromJson(parseJson("{" + base + c.extra + "}"));
    EXPECT_EQ(s.treasuryUpkeep, c.treasuryUpkeep) << c.extra;
    EXPECT_EQ(s.readinessFloor, c.readinessFloor) << c.extra;
  }

  GameSettings truncated =
      GameSettings::fromJson(parseJson("{" + base + R"(,"et":7.9,"pd":-2.5,"cs":[3.7]})"));
  // Fractions are cut toward zero, not rounded down: 7.9 gives 7 and −2.5 gives −2.
  EXPECT_EQ(truncated.et, 7);
  EXPECT_EQ(truncated.protectDays, -2);
  EXPECT_EQ(truncated.councilSeats, (std::vector<std::int64_t>{3}));
}

TEST(GameSettings, ReadFailures) {
  // A required key that is missing or null is refused, and so is an optional one of the wrong
  // type: "d":1 fails although leaving d out is fine.
  expectUnreadable<GameSettings>({
      R"({"e":true,"p":true,"n":true,"a":true})",
      R"({"w":true,"e":true,"p":true,"n":true})",
      R"({"w":1,"e":true,"p":true,"n":true,"a":true})",
      R"({"w":true,"e":true,"p":true,"n":true,"a":null})",
      R"({"w":true,"e":true,"p":true,"n":true,"a":true,"d":1})",
      R"({"w":true,"e":true,"p":true,"n":true,"a":true,"et":"5"})",
      R"({"w":true,"e":true,"p":true,"n":true,"a":true,"mpd":"x"})",
      R"({"w":true,"e":true,"p":true,"n":true,"a":true,"cs":3})",
      R"({"w":true,"e":true,"p":true,"n":true,"a":true,"cs":[1,"2"]})",
      R"([true])",
  });
}

TEST(GameSettings, RealMinutesPerDay) {
  struct Case {
    double minutes, pace, expected;
  };
  // The day's minutes are divided by the pace, so 10 at pace 0.5 last 20. A pace of 0 or below
  // counts as 1, which avoids a division by zero.
  const Case cases[] = {{10, 2, 5}, {10, 0, 10}, {10, -1, 10}, {10, 0.5, 20}, {0, 1, 0}};
  for (const Case& c : cases) {
    GameSettings s;
    s.minutesPerDay = c.minutes;
    s.pace = c.pace;
    EXPECT_EQ(s.realMinutesPerDay(), c.expected) << c.minutes << " / " << c.pace;
  }
}

TEST(Outcome, PlayingFormAndRoundTrip) {
  Outcome playing;
  // Unset fields are written as null rather than left out.
  EXPECT_EQ(writeJson(playing.toJson()), R"({"s":"playing","t":null,"b":null,"d":null,"c":0})");
  EXPECT_EQ(Outcome::fromJson(playing.toJson()), playing);
  EXPECT_FALSE(playing.over());

  Outcome coup{"coup", "انقلاب عسكري", "أطاح الجيش بالحكومة", 412, 3};
  EXPECT_TRUE(coup.over());
  json::object o = coup.toJson();
  EXPECT_EQ(writeJson(Outcome::fromJson(o).toJson()), writeJson(o));
  EXPECT_EQ(Outcome::fromJson(o), coup);
}

TEST(Outcome, ReadFailures) {
  // Both s and c are required; t and d may be missing, but if given must have the right type.
  expectUnreadable<Outcome>({
      R"({"c":0})",
      R"({"s":"playing"})",
      R"({"s":1,"c":0})",
      R"({"s":"playing","c":"0"})",
      R"({"s":"playing","t":5,"c":0})",
      R"({"s":"playing","d":"3","c":0})",
  });
  // The missing t and b are accepted, and day 4.8 is cut to 4.
  EXPECT_EQ(Outcome::fromJson(parseJson(R"({"s":"ended","d":4.8,"c":1.2})")).day, 4);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

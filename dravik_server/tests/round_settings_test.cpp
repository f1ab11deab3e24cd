/*
 * Checks RoundSettings, the owner's settings for a round, along the path they travel: from() takes
 * the start values of a ServerConfig unchanged, apply() lays JSON keys over them within fixed
 * ranges, and save() and load() carry them through a file. Most expectations turn on where
 * clamping happens. A key that is given is forced into its range, a key that is not given keeps
 * the configured value even when that lies outside, and clamped() forces the whole set at once.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data_files.h"
#include "model/json_util.h"
#include "round_settings.h"
#include "server_config.h"
#include "test_server.h"

#include <fstream>
#include <functional>

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// Lays the text over the start values of a default ServerConfig, so a key the text leaves out
// reads as its default. The text must be a JSON object; a wrongly typed number is thrown through
// to the caller.
RoundSettings applied(std::string_view text) {
  RoundSettings s = RoundSettings::from(ServerConfig{});
  s.apply(json::parse(text).as_object());
  return s;
}

TEST(RoundSettings, NumbersAreCutAndClampedIntoTheirRanges) {
  struct Case {
    const char* json;
    // Returns double so that integer and fractional fields fit one table; the whole numbers used
    // here convert exactly.
    std::function<double(const RoundSettings&)> field;
    double expected;
  };
  // Whole-number settings lose their fraction (7.9 days become 7), while pace keeps its 2.5. 1e300
  // fits no integer type, so the range has to be applied before the conversion, which would
  // otherwise be undefined. The lower bounds differ: late registration may be 0, but autopilot and
  // supply hours are raised to 1. A null counts as a key not given and leaves the default of 10.
  const std::vector<Case> cases = {
      {R"({"roundDays": 500})", [](auto& s) { return s.roundDays; }, 120},
      {R"({"roundDays": 7.9})", [](auto& s) { return s.roundDays; }, 7},
      {R"({"roundDays": -3})", [](auto& s) { return s.roundDays; }, 1},
      {R"({"maxPlayers": 1})", [](auto& s) { return s.maxPlayers; }, 2},
      {R"({"maxPlayers": 1e300})", [](auto& s) { return s.maxPlayers; }, 194},
      {R"({"minutesPerDay": 0.5})", [](auto& s) { return s.minutesPerDay; }, 1.0},
      {R"({"minutesPerDay": 2000})", [](auto& s) { return s.minutesPerDay; }, 1440.0},
      {R"({"pace": 0})", [](auto& s) { return s.pace; }, 1.0},
      {R"({"pace": 2.5})", [](auto& s) { return s.pace; }, 2.5},
      {R"({"lateRegistrationHours": 0})", [](auto& s) { return s.lateRegistrationHours; }, 0},
      {R"({"autopilotHours": 0})", [](auto& s) { return s.autopilotHours; }, 1},
      {R"({"buildSpeed": 20})", [](auto& s) { return s.buildSpeed; }, 10.0},
      {R"({"supplyHours": 0})", [](auto& s) { return s.supplyHours; }, 1},
      {R"({"protectHours": null})", [](auto& s) { return s.protectHours; }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(c.field(applied(c.json)), c.expected);
  }
}

// Modes and flags are lenient where numbers are strict: a wrong type here leaves the default and
// throws nothing. Neither the text "yes" nor the number 1 counts as true.
TEST(RoundSettings, UnknownModesAndNonBooleanFlagsAreIgnored) {
  EXPECT_EQ(applied(R"({"mode": "war"})").mode, "sim");
  EXPECT_EQ(applied(R"({"mode": 3})").mode, "sim");
  EXPECT_EQ(applied(R"({"mode": "rapid"})").mode, "rapid");
  EXPECT_FALSE(applied(R"({"autoRounds": "yes"})").autoRounds);
  EXPECT_TRUE(applied(R"({"autoRounds": true})").autoRounds);
  EXPECT_FALSE(applied(R"({"noTopups": 1})").noTopups);
}

TEST(RoundSettings, AWrongTypeStopsAtItsKeyAndKeepsTheKeysBefore) {
  RoundSettings s = RoundSettings::from(ServerConfig{});
  // Keys are applied in the settings' own order, not in that of the text. roundDays is taken,
  // maxPlayers throws, and protectHours is never reached although it stands first in the JSON. The
  // object is thus left half changed after the exception.
  EXPECT_THROW(s.apply(json::parse(R"({"protectHours": 3, "roundDays": 50, "maxPlayers": "x"})").as_object()),
               JsonFormatError);
  EXPECT_EQ(s.roundDays, 50);
  // "protectHours" comes after "maxPlayers" in the settings' order, so it was not reached.
  EXPECT_EQ(s.protectHours, 10);
}

TEST(RoundSettings, JsonLeavesPaceAndNoTopupsOutAtTheirDefaults) {
  const RoundSettings s = RoundSettings::from(ServerConfig{});
  const json::object o = s.toJson();
  std::vector<std::string> keys;
  // A Boost.JSON object iterates in insertion order, so the comparison below fixes the order of
  // the keys as well as their presence.
  for (const auto& [k, v] : o) keys.emplace_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"roundDays", "maxPlayers", "minutesPerDay", "registrationHours",
                                            "lateRegistrationHours", "joinWindowHours", "protectHours",
                                            "autopilotHours", "buildSpeed", "researchSpeed",
                                            "productionSpeed", "supplyHours", "mode", "autoRounds"}));
  // Both keys appear once they differ from their defaults, so a reader of the JSON has to treat
  // their absence as the default value.
  const json::object paced = applied(R"({"pace": 2.5, "noTopups": true})").toJson();
  EXPECT_EQ(paced.at("pace"), 2.5);
  EXPECT_EQ(paced.at("noTopups"), true);
}

TEST(RoundSettings, DefaultsComeFromTheConfiguration) {
  ServerConfig config;
  config.minutesPerDay = 0.25;  // the friends match's short days pass unclamped
  config.maxPlayers = 12;
  // from() does no clamping: 0.25 minutes a day passes here, while apply() would raise it to 1.
  const RoundSettings s = RoundSettings::from(config);
  EXPECT_EQ(s.minutesPerDay, 0.25);
  EXPECT_EQ(s.maxPlayers, 12);
  EXPECT_EQ(s.buildSpeed, 2.0);
  EXPECT_EQ(s.mode, "sim");
}

TEST(RoundSettings, PresetsHoldOnlyTheirModesKeys) {
  struct Case {
    const char* mode;
    const char* expected;
  };
  // The comparison is on serialized text, so key order and number type both count: Boost.JSON
  // writes the integer 10 as 10 but a double with an exponent. A mode the presets do not know
  // gives the sim preset instead of an error.
  const std::vector<Case> cases = {
      {"rapid",
       R"({"mode":"rapid","pace":10,"roundDays":3,"protectHours":0,"registrationHours":6,"lateRegistrationHours":12,"joinWindowHours":12})"},
      {"challenge", R"({"mode":"challenge","protectHours":48})"},
      {"blocs", R"({"mode":"blocs","protectHours":168})"},
      {"newbie", R"({"mode":"newbie","protectHours":168,"roundDays":14})"},
      {"medieval", R"({"mode":"medieval","protectHours":168})"},
      {"anything", R"({"mode":"sim","protectHours":168})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(json::serialize(RoundSettings::preset(c.mode)), c.expected);
  }
}

TEST(RoundSettings, FileLoadsOverDefaultsAndABrokenFileGivesThem) {
  TempFolder folder;
  const auto file = folder.path() / "settings.json";
  const ServerConfig config;
  EXPECT_EQ(RoundSettings::load(file, config), RoundSettings::from(config));  // missing
  for (const char* text : {"[1, 2]", "{broken", "\"text\""}) {
    SCOPED_TRACE(text);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before load() opens it.
    std::ofstream(file) << text;
    EXPECT_EQ(RoundSettings::load(file, config), RoundSettings::from(config));
  }
  RoundSettings s = applied(R"({"roundDays": 14, "mode": "blocs", "pace": 3})");
  s.save(file);
  EXPECT_EQ(RoundSettings::load(file, config), s);
  // The saved file is indented by two spaces with one key to a line, so an owner can edit it by
  // hand.
  const std::string text = dravik::readFileBytes(file);
  EXPECT_NE(text.find("\n  \"roundDays\": 14,\n"), std::string::npos) << text;
  // Values before a wrong type stay applied.
  std::ofstream(file) << R"({"roundDays": 9, "maxPlayers": "many"})";
  // load() does not pass on the error that apply() throws for the wrong type; it keeps what was
  // applied up to there, so 9 days survive and the rest stays at the start values.
  EXPECT_EQ(RoundSettings::load(file, config).roundDays, 9);
}

TEST(RoundSettings, AFileKeepsTheCommandLineValuesOfTheKeysItDoesNotHold) {
  // The friends match's and a quick test round's short days, below the range a settings file may set.
  ServerConfig config;
  // 0.5 lies below the minimum of 1 that a given minutesPerDay is raised to, so it survives just
  // as long as load() leaves keys missing from the file alone.
  config.minutesPerDay = 0.5;
  config.protectHours = 400;
  TempFolder folder;
  const auto file = folder.path() / "settings.json";
  for (const char* text : {"{}", R"({"maxPlayers": 12, "mode": "rapid"})"}) {
    SCOPED_TRACE(text);
    std::ofstream(file) << text;
    const RoundSettings s = RoundSettings::load(file, config);
    EXPECT_EQ(s.minutesPerDay, 0.5);
    EXPECT_EQ(s.protectHours, 400);
  }
  // An owner's later change of one key leaves the others as they were.
  RoundSettings s = RoundSettings::from(config);
  s.apply(json::parse(R"({"maxPlayers": 12})").as_object());
  EXPECT_EQ(s.minutesPerDay, 0.5);
  EXPECT_EQ(s.maxPlayers, 12);
}

TEST(RoundSettings, ClampedSettingsAreWhatTheirWrittenFileGivesBack) {
  // Start values below and above the ranges (a test round's short days, a friends match's long
  // protection) and settings already inside them.
  struct Case {
    const char* what;
    // Alters a default configuration in place, so a row names just the fields it is about.
    std::function<void(ServerConfig&)> config;
  };
  const std::vector<Case> cases = {
      {"in range", [](ServerConfig&) {}},
      {"short days", [](ServerConfig& c) { c.minutesPerDay = 0.05; }},
      {"long days", [](ServerConfig& c) { c.minutesPerDay = 5000; }},
      {"long protection and no autopilot",
       [](ServerConfig& c) { c.protectHours = 400, c.autopilotHours = 0; }},
  };
  TempFolder folder;
  const auto file = folder.path() / "settings.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerConfig config;
    c.config(config);
    const RoundSettings kept = RoundSettings::from(config).clamped();
    kept.save(file);
    // The file is loaded over the same unclamped configuration on purpose. With 0.05 minutes a day
    // the kept value is 1, and if save() left that key out, load() would bring 0.05 back and the
    // two would differ.
    EXPECT_EQ(RoundSettings::load(file, config), kept);
    // Clamping twice must change nothing more, or settings would drift with each save and load.
    EXPECT_EQ(kept.clamped(), kept);
  }
  ServerConfig config;
  // The defaults lie inside their ranges, so clamping leaves an ordinary server's settings as they
  // are.
  EXPECT_EQ(RoundSettings::from(config).clamped(), RoundSettings::from(config));
  config.minutesPerDay = 0.05;
  EXPECT_EQ(RoundSettings::from(config).clamped().minutesPerDay, 1.0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

// The owner's dashboard on a live server: its key order, an empty round,
// the protection figures in real hours, boosts, the council's resolutions,
// violations and candidates, the app file and the push service.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>

#include "admin_client.h"
#include "data_files.h"
#include "engine/economy/owner_boost.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// Lists an object's keys in the order it holds them. Boost.JSON iterates an object in insertion
// order, but its equality ignores order, so the tests compare this list wherever the order of
// fields matters. The value must be an object, or as_object() throws.
std::vector<std::string> keysOf(const json::value& v) {
  std::vector<std::string> out;
  for (const auto& [k, x] : v.as_object()) out.emplace_back(k);
  return out;
}

using Keys = std::vector<std::string>;

// Nobody is seated here, so each player figure must be a plain zero or an empty array, not null or
// a missing field. The clock does not move either, which keeps uptimeMin at 0.
TEST(OwnerOverview, KeysInOrderAndAnEmptyRoundCountsNothing) {
  AdminClient a;
  // A war between two computer countries is a war, not a human one.
  a.arrange([&](GameState& w) {
    War war;
    // The war is left at its default active state and both sides are unseated countries. It
    // therefore adds one to "wars" and nothing to "humanWars".
    war.id = w.newId();
    war.name = "حرب الحدود";
    war.attackers = {a.index("KES")};
    war.defenders = {a.index("SUN")};
    w.wars.push_back(war);
  });
  const json::object o = a.overview();
  EXPECT_EQ(keysOf(o), (Keys{"round", "settings", "roundMinutes", "maintenance", "heldTx", "minBuild", "app",
                             "pc", "push", "server"}));
  // The length a new round gets, which the settings' days do not set.
  EXPECT_EQ(o.at("roundMinutes"), 43200.0);
  // This reference points into o, so o has to stay a named copy for as long as r is read. The
  // 43200 minutes above are 30 days of 24 hours.
  const json::object& r = o.at("round").as_object();
  EXPECT_EQ(
      keysOf(r),
      (Keys{"id",         "phase",         "start",     "end",        "regEnd",        "day",
            "date",       "minutesPerDay", "max",       "buildSpeed", "researchSpeed", "productionSpeed",
            "capacity",   "registered",    "playing",   "online",     "wars",          "humanWars",
            "protection", "council",       "countries", "boostKeys",  "boosts",        "leaders"}));
  EXPECT_EQ(keysOf(r.at("protection")),
            (Keys{"off", "allHours", "protected", "players", "countries", "guardians"}));
  EXPECT_EQ(keysOf(r.at("council")),
            (Keys{"chosen", "president", "presidentAr", "truces", "maxTruces", "truceHours", "stopsWars",
                  "ownerTruce", "resolutions", "violations", "permanent", "candidates"}));
  EXPECT_EQ(r.at("phase"), "running");
  EXPECT_TRUE(r.at("regEnd").is_null());
  EXPECT_EQ(r.at("playing"), 0);
  EXPECT_EQ(r.at("online"), 0);
  EXPECT_EQ(r.at("wars"), 1);
  EXPECT_EQ(r.at("humanWars"), 0);
  EXPECT_EQ(r.at("leaders"), json::array());
  EXPECT_EQ(r.at("protection").at("protected"), 0);
  EXPECT_EQ(r.at("council").at("candidates"), json::array());
  EXPECT_EQ(r.at("council").at("maxTruces"), 3);
  EXPECT_EQ(r.at("council").at("stopsWars"), false);  // an online world
  EXPECT_TRUE(r.at("council").at("ownerTruce").is_null());
  EXPECT_EQ(r.at("countries").as_array().size(), 5u);
  // In this list "player" is a yes or no. The owner summary uses the same field name for the
  // leader's name or null, so the two lists are not interchangeable.
  EXPECT_EQ(r.at("countries").at(0),
            (json::object{{"id", "ARV"}, {"ar", a.ar("ARV")}, {"player", false}, {"warheads", 0}}));
  EXPECT_EQ(r.at("boostKeys").at(0), (json::object{{"key", "powerOutput"}, {"ar", "الكهرباء"}}));
  EXPECT_EQ(o.at("maintenance"), (json::object{{"on", false}}));
  // No app file: empty texts and zero builds; no push sender.
  EXPECT_EQ(o.at("app"), (json::object{{"version", ""}, {"build", 0}, {"telegram", ""}, {"hosted", false}}));
  EXPECT_EQ(o.at("pc"), (json::object{{"version", ""}, {"build", 0}, {"minBuild", 0}, {"hosted", false}}));
  EXPECT_EQ(o.at("push"), (json::object{{"on", false}, {"project", ""}, {"players", 0}}));
  EXPECT_EQ(o.at("server"), (json::object{{"uptimeMin", 0}, {"players", 0}}));
}

// Two countries are seated, so the same figures now have to count something. The app file is
// written and the clock moved before the first overview is taken, because o is a snapshot and does
// not follow later changes.
TEST(OwnerOverview, PlayersLeadersWarsAndTheAppFile) {
  AdminClient a;
  const std::string bal = a.seat("device-overview-1", "BAL", "بدر");
  a.seat("device-overview-2", "ARV", "علي");
  a.arrange([&](GameState& w) {
    War war;
    war.id = w.newId();
    war.name = "حرب اللاعب";
    war.attackers = {a.index("KES")};
    war.defenders = {a.index("BAL")};
    w.wars.push_back(war);
    // push_back copied the first war, so the same variable can be turned into a second one with
    // its own id. This one is over, which is why "wars" and "humanWars" below are both 1 and not
    // 2.
    war.id = w.newId();
    war.active = false;
    w.wars.push_back(war);
  });
  a.live.onStrand([&] {
    a.live.server().alerts().devices[bal] = {"phone-1"};
    // A device entry whose account does not exist. It must not count as a push player, so the
    // figure below is 1 although the map has two entries.
    a.live.server().alerts().devices["no-such-account"] = {"phone-2"};
    return 0;
  });
  writeAtomic(
      a.live.folder.path() / "data" / "app.json",
      R"({"version":"2.1","build":40,"telegram":"https://t.me/x","pc":{"version":"1.5","build":"not a number"}})");
  // One second short of four minutes: the uptime is cut down to whole minutes, so 3 is expected
  // and rounding to the nearest would show 4.
  a.live.advance(std::chrono::minutes(3) + std::chrono::seconds(59));
  const json::object o = a.overview();
  const json::object& r = o.at("round").as_object();
  EXPECT_EQ(r.at("playing"), 2);
  EXPECT_EQ(r.at("wars"), 1);
  EXPECT_EQ(r.at("humanWars"), 1);
  EXPECT_EQ(r.at("protection").at("players"), 2);
  EXPECT_EQ(r.at("leaders").as_array().size(), 2u);
  EXPECT_EQ(keysOf(r.at("leaders").at(0)), (Keys{"name", "countryAr", "points", "online"}));
  EXPECT_EQ(keysOf(r.at("council").at("candidates").at(0)), (Keys{"c", "ar", "name", "conduct"}));
  const json::array& candidates = r.at("council").at("candidates").as_array();
  ASSERT_EQ(candidates.size(), 2u);
  // Candidates come with the best conduct first. Equal conduct is allowed, so the order of two
  // tied leaders is not fixed here.
  EXPECT_GE(candidates[0].at("conduct").as_int64(), candidates[1].at("conduct").as_int64());
  EXPECT_EQ(
      o.at("app"),
      (json::object{{"version", "2.1"}, {"build", 40}, {"telegram", "https://t.me/x"}, {"hosted", false}}));
  // A field of the wrong type takes its fallback.
  EXPECT_EQ(o.at("pc"), (json::object{{"version", "1.5"}, {"build", 0}, {"minBuild", 0}, {"hosted", false}}));
  // The page shows its download links by these: each package in the data folder counts alone.
  std::filesystem::create_directories(a.live.folder.path() / "data" / "download");
  // Two bytes are enough, so the content is no real package: the file's presence under this name
  // turns "hosted" on. Only the app's flag changes, the desktop one stays false.
  writeAtomic(a.live.folder.path() / "data" / "download" / "dravik.apk", "PK");
  const json::object withPackage = a.overview();
  EXPECT_EQ(withPackage.at("app").at("hosted"), true);
  EXPECT_EQ(withPackage.at("pc").at("hosted"), false);
  EXPECT_EQ(o.at("push").at("players"), 1);
  EXPECT_EQ(o.at("server"), (json::object{{"uptimeMin", 3}, {"players", 2}}));
}

// Days become hours as days times 15 divided by 60, but the end day is not counted alike
// everywhere. Shields and boosts include both today and their last day, while the protection of
// all counts only the days between. A shield to day + 3 is 4 days or 1 hour; protection of all to
// today + 8 is 8 days or 2 hours.
TEST(OwnerOverview, ProtectionAndBoostsInRealHours) {
  AdminClient a;  // 15 real minutes a game day: a day is 0.25 h
  std::int64_t today = 0;
  a.arrange([&](GameState& w) {
    today = w.day;
    w.shields.insertOrAssign(a.index("KES"), w.day);      // its last day is today
    w.shields.insertOrAssign(a.index("SUN"), w.day - 1);  // over
    w.shields.insertOrAssign(a.index("MIR"), w.day + 3);
    // A false result means the boost was accepted. The ASSERT macros return from the function they
    // stand in, so this lambda must return void, and a failure here leaves the lambda but not the
    // test.
    ASSERT_FALSE(OwnerBoost::set(a.sim(), a.index("ARV"), "powerOutput", 0, 20));
    ASSERT_FALSE(OwnerBoost::set(a.sim(), a.index("BAL"), "oilOutput", 4, -50));
    ASSERT_FALSE(OwnerBoost::set(a.sim(), a.index("KES"), "powerOutput", 2, 10));
    // KES's boost was set for two more days, then its end is moved to yesterday. That leaves an
    // expired modifier in the list, which the overview has to skip.
    for (TempModifier& m : w.countries[static_cast<std::size_t>(a.index("KES"))].tempModifiers)
      m.until = w.day - 1;
  });
  struct Case {
    std::int64_t allUntil;
    double hours;
  };
  // An end in the past or today gives zero and never a negative figure. as_double() also demands
  // that the zero is stored as a double, since it does not convert an integer.
  for (const Case& c : {Case{-1, 0}, Case{today - 5, 0}, Case{today, 0}, Case{today + 8, 2}}) {
    SCOPED_TRACE(c.allUntil);
    a.arrange([&](GameState& w) { w.settings.protectAllUntil = c.allUntil; });
    EXPECT_EQ(a.overview().at("round").at("protection").at("allHours").as_double(), c.hours);
  }
  // The last case's protection of all is still in force here. The list nevertheless names just the
  // countries with a running shield of their own, and SUN's ended yesterday.
  const json::object r = a.overview().at("round").as_object();
  EXPECT_EQ(r.at("protection").at("countries"),
            (json::array{json::object{{"id", "KES"}, {"ar", a.ar("KES")}, {"hours", 0.25}},
                         json::object{{"id", "MIR"}, {"ar", a.ar("MIR")}, {"hours", 1.0}}}));
  const json::array& boosts = r.at("boosts").as_array();
  ASSERT_EQ(boosts.size(), 2u);  // KES's has ended
  // ARV's boost was set with 0 days, which means without an end, so its hours are null and not 0.
  EXPECT_EQ(boosts[0], (json::object{{"id", "ARV"},
                                     {"ar", a.ar("ARV")},
                                     {"player", false},
                                     {"key", "powerOutput"},
                                     {"goodAr", "الكهرباء"},
                                     {"pct", 20},
                                     {"hours", nullptr}}));
  EXPECT_EQ(boosts[1].at("pct"), -50);
  EXPECT_EQ(boosts[1].at("hours").as_double(), 1.25);  // days 0 to 4, both counted
}

TEST(OwnerOverview, NewestResolutionsAndOnlyOpenViolations) {
  AdminClient a;
  const int kes = a.index("KES");
  const int sun = a.index("SUN");
  a.arrange([&](GameState& w) {
    // Fourteen are stored oldest first and twelve are shown newest first. Index 0 below is
    // therefore i = 13, index 11 is i = 2, and i = 0 and 1 fall off the end.
    for (int i = 0; i < 14; ++i) {
      Resolution r;
      r.id = w.newId();
      r.type = ResolutionType::condemnation;
      r.target = sun;
      r.proposer = i == 13 ? sun : kes;  // the newest is the council's own
      r.day = w.day;
      r.state = i == 0 ? "failed" : "passed";
      w.council.resolutions.push_back(r);
    }
    // Of the four states just the two open ones may show. The state is part of the text, so a
    // wrong entry would be visible in the comparison below.
    for (const char* state : {"open", "punished", "open", "dismissed"}) {
      CouncilViolation v;
      v.id = w.newId();
      v.violator = kes;
      v.partner = sun;
      v.text = std::string("خرق ") + state;
      v.state = state;
      w.council.violations.push_back(v);
    }
  });
  const json::object council = a.overview().at("round").at("council").as_object();
  const json::array& resolutions = council.at("resolutions").as_array();
  ASSERT_EQ(resolutions.size(), 12u);
  EXPECT_EQ(resolutions[0].at("by"), "المجلس تلقائياً");
  EXPECT_EQ(resolutions[1].at("by"), json::value(a.ar("KES")));
  EXPECT_EQ(resolutions[11].at("status"),
            "passed");  // the two oldest are left out, the failed one among them
  EXPECT_EQ(council.at("violations"),
            (json::array{json::object{{"who", a.ar("KES")}, {"target", a.ar("SUN")}, {"what", "خرق open"}},
                         json::object{{"who", a.ar("KES")}, {"target", a.ar("SUN")}, {"what", "خرق open"}}}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

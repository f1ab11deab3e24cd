/*
 * Exercises the saved round file and the small JSON files beside it by writing them into a
 * fixture's data folder, opening or reopening a server there, and checking what it loaded, logged
 * or wrote back. Round edits go through one pair of helpers that unpack and repack the gzip JSON,
 * so a test can remove or spoil a single key of a file the server wrote itself. Files have to be
 * in place before the open that should read them. The save tests instead work on the running
 * server's keeper, with a clock that moves when the test moves it.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/gzip.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Throws if the file is not gzip, not JSON or has no object at its top, so calling it is also the
// check that a sound round is on disk.
json::object readRound(const ServerFixture& f) {
  return json::parse(gzipDecompress(f.readData("round.json.gz"))).as_object();
}

void writeRound(ServerFixture& f, const json::object& round) {
  f.writeData("round.json.gz", gzipCompress(json::serialize(round)));
}

// A Boost.JSON object iterates in insertion order, which for parsed text is the order in the file,
// so comparing the result checks the order of keys as well as their presence.
std::vector<std::string> keysOf(const json::object& o) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : o) keys.emplace_back(k);
  return keys;
}

TEST(RoundFile, HeaderKeysInOrderWithTheProtectionModeOnlyWhenNotEach) {
  struct Case {
    const char* mode;
    std::vector<std::string> keys;
  };
  // Last, the journal generation that follows the save.
  const std::vector<std::string> base = {"id", "start", "end", "startDay", "reg", "mpd", "max", "jr"};
  std::vector<std::string> withPr = base;
  // Inserting before the last element keeps "jr" at the end: the list becomes ... "mpd", "max",
  // "pr", "jr".
  withPr.insert(withPr.end() - 1, "pr");
  for (const Case& c : {Case{"challenge", base}, Case{"sim", withPr}, Case{"rapid", withPr}}) {
    SCOPED_TRACE(c.mode);
    ServerFixture f;
    // The mode must be written before the first open, because that open creates the round and its
    // header.
    f.writeData("settings.json", std::string(R"({"mode": ")") + c.mode + "\"}");
    f.open();
    const json::object round = readRound(f);
    EXPECT_EQ(keysOf(round), (std::vector<std::string>{"meta", "state"}));
    EXPECT_EQ(keysOf(round.at("meta").as_object()), c.keys);
    EXPECT_EQ(round.at("meta").at("start").as_string(), writeUtcTime(fixtureNow()));
  }
}

TEST(RoundFile, RestartLoadsTheSameRoundAndHeaderDefaultsFillMissingKeys) {
  ServerFixture f;
  f.config.minutesPerDay = 7;
  DravikServer& first = f.open();
  // The id and the end are copied out, so the comparison after the reopen does not go through a
  // reference taken from the earlier open.
  const std::int64_t id = first.round().id;
  const auto end = first.round().end;
  f.reopen();
  EXPECT_EQ(f.server->round().id, id);
  EXPECT_EQ(f.server->round().end, end);
  EXPECT_EQ(f.server->round().protection, "together");

  json::object round = readRound(f);
  json::object& meta = round.at("meta").as_object();
  // Each erased key has its own fallback, checked below: registration off, 3 minutes per day from
  // the configuration, 11 players from the settings file, protection "each".
  for (const char* key : {"reg", "mpd", "max", "pr"}) meta.erase(key);
  round.at("state").as_object().erase("scenario");
  round.at("state").at("settings").as_object().erase("mpd");
  writeRound(f, round);
  f.config.minutesPerDay = 3;
  f.writeData("settings.json", R"({"maxPlayers": 11})");
  DravikServer& server = f.reopen();
  // Absent optional keys must not count as a damaged file; otherwise a new round would start and
  // the checks below would read that one.
  EXPECT_FALSE(f.logged("could not load"));
  EXPECT_FALSE(server.round().registration);
  EXPECT_EQ(server.round().minutesPerDay, 3);
  EXPECT_EQ(server.round().maxPlayers, 11);
  EXPECT_EQ(server.round().protection, "each");
  EXPECT_EQ(server.round().state().scenario, "world2026");
  // The world's own minutes per day were not set: the header's (here the configuration's) stand in.
  EXPECT_EQ(server.round().state().settings.minutesPerDay, 3);

  round = readRound(f);
  // Zero in the world's settings counts as not set. The header's 4.5 then applies, ahead of the 3
  // still in the configuration.
  round.at("state").at("settings").as_object()["mpd"] = 0;
  round.at("meta").as_object()["mpd"] = 4.5;
  writeRound(f, round);
  EXPECT_EQ(f.reopen().round().state().settings.minutesPerDay, 4.5);
}

TEST(RoundFile, AnUnreadableRoundIsMovedAsideAndANewOneStarts) {
  struct Case {
    const char* name;
    std::function<void(ServerFixture&)> spoil;
  };
  // The three cases break at different depths: the decompression, a header key without a default,
  // and the world itself.
  const std::vector<Case> cases = {
      {"not gzip", [](ServerFixture& f) { f.writeData("round.json.gz", "{\"meta\": {}}"); }},
      {"no startDay",
       [](ServerFixture& f) {
         json::object round = readRound(f);
         round.at("meta").as_object().erase("startDay");
         writeRound(f, round);
       }},
      {"state not a world",
       [](ServerFixture& f) {
         json::object round = readRound(f);
         round["state"] = json::object{{"day", 3}};
         writeRound(f, round);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerFixture f;
    f.open();
    c.spoil(f);
    // An earlier round in the archive: the new one takes the next id.
    f.writeData("archive/round-4-2026-02-01T00-00-00-000Z.json.gz", "x");
    DravikServer& server = f.reopen();
    EXPECT_TRUE(f.logged("could not load the saved round (")) << c.name;
    EXPECT_TRUE(f.logged("); starting a new one"));
    // The archived file holds just "x", so the 4 has to come from its name, and 4 + 1 gives 5.
    EXPECT_EQ(server.round().id, 5);
    bool aside = false;
    for (const auto& e : std::filesystem::directory_iterator(f.config.dataDir))
      aside |= e.path().filename().string().rfind("round.json.gz.bad-", 0) == 0;
    EXPECT_TRUE(aside);
    // The new round is already saved under the usual name, beside the one moved aside.
    EXPECT_NO_THROW(readRound(f));
  }
}

TEST(RoundFile, ASaveClearsOnlyTheChangesItsSnapshotHeld) {
  ServerFixture f;
  DravikServer& server = f.open();
  EXPECT_FALSE(server.keeper().dirty());
  server.keeper().markChanged();
  // The snapshot is taken before save() returns, while the writing is waited for through the
  // future. A change marked in between is therefore not in the file and must keep the keeper
  // dirty.
  auto save = server.keeper().save();
  server.keeper().markChanged();  // after the snapshot
  save.wait();
  EXPECT_TRUE(server.keeper().dirty());
  server.keeper().save().wait();
  EXPECT_FALSE(server.keeper().dirty());
}

TEST(RoundFile, SavesQueuedBackToBackLandInOrder) {
  ServerFixture f;
  DravikServer& server = f.open();
  auto first = server.keeper().save();
  {
    // The tick runs under the era of this round's world, and the braces end that scope before the
    // second save is queued.
    const ScopedEra era(server.round().state().era);
    server.round().sim->tick();
  }
  auto second = server.keeper().save();
  second.wait();
  // A zero wait asks without blocking: once the second save is done, the first must be done too.
  EXPECT_TRUE(first.wait_for(0s) == std::future_status::ready);
  // If the older snapshot had landed last, the file would hold the day from before the tick.
  EXPECT_EQ(readRound(f).at("state").at("day"), server.round().state().day);
}

TEST(RoundFile, AFailedSaveLeavesTheRoundChangedAndRetriesAfterABackOff) {
  ServerFixture f;
  DravikServer& server = f.open();
  const auto savedAt = server.keeper().lastSave();
  // The round file cannot be replaced: a folder stands in its place.
  std::filesystem::remove(std::filesystem::path(f.config.dataDir) / "round.json.gz");
  // The inner "x" keeps the folder from being empty, so it cannot be cleared away by a plain
  // remove.
  std::filesystem::create_directories(std::filesystem::path(f.config.dataDir) / "round.json.gz" / "x");
  server.keeper().markChanged();
  f.clock.advance(31s);
  EXPECT_TRUE(server.keeper().saveDue(f.clock.now()));
  server.keeper().save().wait();
  EXPECT_TRUE(f.logged("save failed: "));
  EXPECT_TRUE(server.keeper().dirty());
  EXPECT_EQ(server.keeper().lastSave(), savedAt);
  // The fixture clock stands still from here on, so both waits are measured from the same moment:
  // 500 ms after the first failure, 1000 ms after the second.
  EXPECT_FALSE(server.keeper().saveDue(f.clock.now() + 400ms));
  EXPECT_TRUE(server.keeper().saveDue(f.clock.now() + 500ms));
  server.keeper().save().wait();  // second failure: the wait doubles
  EXPECT_FALSE(server.keeper().saveDue(f.clock.now() + 900ms));
  EXPECT_TRUE(server.keeper().saveDue(f.clock.now() + 1000ms));
  std::filesystem::remove_all(std::filesystem::path(f.config.dataDir) / "round.json.gz");
  // A direct save() is not held back by the wait: the clock has not moved since the second
  // failure, yet this one writes.
  server.keeper().save().wait();
  EXPECT_FALSE(server.keeper().dirty());
  EXPECT_NO_THROW(readRound(f));
}

TEST(RoundFile, ServiceFilesOfTheWrongShapeFailTheStartOrReadAsEmpty) {
  struct Case {
    const char* file;
    const char* text;
    bool fails;
  };
  // The last field says whether the open must throw. Damaged alerts and maintenance files are
  // tolerated, while a wrong shape in the other four stops the start.
  const std::vector<Case> cases = {
      {"app.json", R"({"minBuild": "12"})", true},
      {"bans.json", R"({"list": {}})", true},
      {"alerts.json", R"({"seq": 12})", false},
      {"alerts.json", "[1]", false},
      {"maintenance.json", "{broken", false},
      {"nodes.json", R"({"a": 1})", true},
      {"missions.json", R"({"base": {"w1": "x"}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text);
    ServerFixture f;
    f.writeData(c.file, c.text);
    if (c.fails) {
      EXPECT_ANY_THROW(f.open());
    } else {
      EXPECT_NO_THROW(f.open());
    }
  }
  ServerFixture f;
  f.writeData("alerts.json", R"({"seq": 12})");
  f.writeData("app.json", R"({"minBuild": 40.7, "pc": {"minBuild": 9}})");
  DravikServer& server = f.open();
  EXPECT_EQ(server.alerts().seq, 12);
  EXPECT_TRUE(server.alerts().lists.empty());
  // The fraction is cut, not rounded: 40.7 gives 40.
  EXPECT_EQ(server.minBuild, 40);
  EXPECT_EQ(server.pcMinBuild, 9);
  EXPECT_FALSE(server.roundStatus().inMaintenance());
}

TEST(Maintenance, SettingsGiveTheStateAndTheText) {
  struct Case {
    const char* file;
    bool on;
    bool closed;
    const char* text;
  };
  // "closed" counts only together with "on", and an empty message falls back to the standard text
  // just as a missing one does.
  const std::vector<Case> cases = {
      {"{}", false, false, "اللعبة في صيانة حالياً، نعود قريباً"},
      {R"({"on": true})", true, false, "اللعبة في صيانة حالياً، نعود قريباً"},
      {R"({"on": true, "closed": true})", true, true,
       "أُغلقت هذه الجولة مؤقتاً. تابع قناة زنتار على تلغرام للتفاصيل"},
      {R"({"on": false, "closed": true})", false, false, "اللعبة في صيانة حالياً، نعود قريباً"},
      {R"({"on": true, "message": "نعود بعد ساعة"})", true, false, "نعود بعد ساعة"},
      {R"({"on": true, "message": ""})", true, false, "اللعبة في صيانة حالياً، نعود قريباً"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ServerFixture f;
    f.writeData("maintenance.json", c.file);
    DravikServer& server = f.open();
    EXPECT_EQ(server.roundStatus().inMaintenance(), c.on);
    EXPECT_EQ(server.roundStatus().closed(), c.closed);
    EXPECT_EQ(server.roundStatus().maintenanceText(), c.text);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

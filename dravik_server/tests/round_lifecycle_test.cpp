/*
 * Drives a DravikServer through the life of its rounds: opening one from a settings file, changing
 * it, starting it from the registration phase, resetting it into the next, and loading it again
 * after a reopening. The tests fill ServerFixture's config or data folder before they call open(),
 * because the new round takes its settings at that moment. From then on they act through the
 * server's steps, settings and seating, and read the outcome from the round's GameState, the
 * notices, the log or the saved files. Time is moved with the fixture clock's advance(), so no
 * test waits for real hours.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>

#include "data/gzip.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "online/protocol.h"
#include "server_fixture.h"
#include "session.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Positions in the fixture world's country list, used directly as indices into
// GameState::countries. A join that asks for "ARV" lands on the first, and KES follows these two
// at index 2.
constexpr int kArvand = 0;
constexpr int kBaltora = 1;

TEST(RoundLifecycle, TheModeChoosesTheProtectionOfANewRound) {
  struct Case {
    const char* settings;
    const char* protection;
    // Expected protectDays, the span each player gets for himself. It stays 0 where protection is
    // shared or absent.
    std::int64_t pd;
    std::int64_t pauAfterStart;  // -1: none
    double told;                 // the real hours the round's summary tells of
  };
  // At 60 minutes a day one protected hour is one game day, so 10 hours give 10 days, either per
  // player ("each") or for all at once ("together"). Rapid drops the same 10 hours altogether, and
  // sim with 0 hours keeps the "together" kind but has no end day to set.
  const std::vector<Case> cases = {
      {R"({"mode": "rapid", "protectHours": 10, "minutesPerDay": 60})", "none", 0, -1, 0},
      {R"({"mode": "challenge", "protectHours": 10, "minutesPerDay": 60})", "each", 10, -1, 10},
      {R"({"mode": "blocs", "protectHours": 10, "minutesPerDay": 60})", "together", 0, 10, 10},
      {R"({"mode": "sim", "protectHours": 0, "minutesPerDay": 60})", "together", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ServerFixture f;
    f.writeData("settings.json", c.settings);
    DravikServer& server = f.open();
    const GameState& world = server.round().state();
    EXPECT_EQ(server.round().protection, c.protection);
    EXPECT_EQ(world.settings.protectDays, c.pd);
    // The end of shared protection is an absolute game day, so the expected span is added to the
    // world's current day; -1 means that no such day is set.
    EXPECT_EQ(world.settings.protectAllUntil, c.pauAfterStart < 0 ? -1 : world.day + c.pauAfterStart);
    EXPECT_TRUE(world.settings.online);
    EXPECT_EQ(server.round().minutesPerDay, 60);
    EXPECT_EQ(server.round().startDay, world.day);
    EXPECT_EQ(server.round().end - server.round().start, std::chrono::microseconds(f.config.roundLength()));
    // Comparing with a filled optional makes a summary without the value fail, also in the two
    // cases where the hours are 0.
    EXPECT_EQ(server.roundStatus().roundInfo().prot, std::optional<double>(c.told));
  }
}

// A one-hour friends match at 12-second days: its ten hours of protection were 3000 days, ten times the
// match.
TEST(RoundLifecycle, AFriendsMatchProtectsForItsShareOfAStandardRound) {
  // A friends match scales the protection by its length over 43200 minutes (30 days), capped at 1.
  // For 60 minutes that is 36000 s x 60/43200 = 50 s, and 50/12 = 4.17 rounds to 4 days; for 180
  // minutes 150/12 = 12.5 rounds up to 13. At 86400 minutes the factor would be 2, so the cap
  // holds it at the full 36000/12 = 3000 days.
  struct Case {
    bool friends;
    double roundMinutes;
    std::int64_t pauAfterStart;
  };
  const std::vector<Case> cases = {
      {true, 60, 4},        // 10 h x 60/43200 = 50 s of the hour, at 12 s a day
      {true, 180, 13},      // 150 s
      {false, 60, 3000},    // a standalone server's short round keeps its owner's hours
      {true, 86400, 3000},  // never more than the settings' hours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "friends " << c.friends << ", " << c.roundMinutes << " minutes");
    ServerFixture f;
    f.config.friends = c.friends;
    f.config.minutesPerDay = 0.2;
    f.config.roundMinutes = c.roundMinutes;
    f.config.protectHours = 10;
    DravikServer& server = f.open();
    const GameState& world = server.round().state();
    EXPECT_EQ(world.settings.protectAllUntil - world.day, c.pauAfterStart);
    // The summary tells of the hours the match really gives.
    const double hours = c.friends ? 10 * std::min(1.0, c.roundMinutes / 43200) : 10;
    // Stops the case here when the summary has no protection value, since the next line
    // dereferences it.
    ASSERT_TRUE(server.roundStatus().roundInfo().prot);
    // The scaled hours are a fraction such as 10 x 60/43200 = 0.01388..., so they are compared
    // with a tolerance and not bit for bit.
    EXPECT_NEAR(*server.roundStatus().roundInfo().prot, hours, 1e-9);
  }
}

TEST(RoundLifecycle, SupplyPeriodAndSpeedsComeFromTheSettings) {
  ServerFixture f;
  f.writeData(
      "settings.json",
      R"({"supplyHours": 6, "minutesPerDay": 1440, "buildSpeed": 3, "researchSpeed": 0.5, "pace": 2})");
  const GameSettings& s = f.open().round().state().settings;
  EXPECT_EQ(s.supplyDays, 1);  // 0.25 days rounds to 0, raised to 1
  EXPECT_EQ(s.buildSpeed, 3);
  EXPECT_EQ(s.researchSpeed, 0.5);
  // The settings text has no productionSpeed, so this value must come from the start values: keys
  // missing from the file do not become 0.
  EXPECT_EQ(s.productionSpeed, 1.5);
  EXPECT_EQ(s.pace, 2);
  // The pace is kept beside the day length and not folded into it: with pace 2 the stored value is
  // still 1440, though a day then takes 720 real minutes.
  EXPECT_EQ(s.minutesPerDay, 1440);
  EXPECT_FALSE(s.pauseEvents);
  EXPECT_FALSE(s.pauseOffers);
  EXPECT_FALSE(s.pauseMilitary);
}

// The owner sets protection and supply in real hours, and the welcomes and the protection left speak
// of real hours: at a pace above 1 a game day takes fewer real minutes, so every span has more days.
TEST(RoundLifecycle, ProtectionAndSupplyHoursAreRealHoursAtThePace) {
  // realMinutes is minutesPerDay divided by pace, for example 15 / 2.5 = 6. It is written out by
  // hand so that the expected spans do not lean on the server's own division.
  struct Case {
    double minutesPerDay;
    double pace;
    double realMinutes;  // what one game day takes
  };
  const std::vector<Case> cases = {{60, 1, 60}, {60, 2, 30}, {15, 2.5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE("minutes per day " + std::to_string(c.minutesPerDay) + ", pace " + std::to_string(c.pace));
    // Real hours to game days. Ten hours give 10, 20 and 100 days in the three cases, and the 6
    // supply hours give 6, 12 and 60.
    const auto days = [&](double hours) {
      return static_cast<std::int64_t>(std::llround(hours * 60 / c.realMinutes));
    };
    // The JSON object is left open on purpose: each block below appends its own mode and the
    // closing brace, so this text cannot be parsed alone.
    const std::string settings =
        "{\"protectHours\": 10, \"supplyHours\": 6, \"minutesPerDay\": " + std::to_string(c.minutesPerDay) +
        ", \"pace\": " + std::to_string(c.pace);
    // A signed-up leader of Baltora whose country fell takes a country late.
    const auto seatLate = [](ServerFixture& f) -> std::optional<int> {
      // The leader is first seated normally and his country is then marked dead by hand. With reg
      // set, the join treats him as a signed-up player who has lost his land and gives him another
      // country on the same account, which is why the returned pointer must be that of the record
      // made here.
      PlayerRecord& a = f.leader(kBaltora, "dev-fallen", "منفي");
      a.reg = true;
      CountryState& dead = f.server->round().state().countries[kBaltora];
      dead.alive = false;
      dead.fallDay = -1;
      const auto [account, refusal] = f.server->seating().join("dev-fallen", "منفي", "");
      EXPECT_EQ(account, &a) << refusal;
      return a.country;
    };
    // Reads the newest notice, so it must be called straight after a late seat; a notice pushed in
    // between would be read in place of the welcome. The list must not be empty, because back() on
    // an empty container is undefined.
    const auto lastWelcome = [](DravikServer& server) { return server.round().sim->notices.back().text; };

    {  // Each player's own protection, and the supply period.
      ServerFixture f;
      f.writeData("settings.json", settings + ", \"mode\": \"challenge\"}");
      DravikServer& server = f.open();
      SeasonSystem& season = server.round().sim->season();
      EXPECT_DOUBLE_EQ(server.round().realMinutesPerDay(), c.realMinutes);
      // A reference into the live world, not a copy: the checks after syncProtection() see the new
      // spans through it.
      const GameSettings& gs = server.round().state().settings;
      EXPECT_EQ(gs.protectDays, days(10));
      EXPECT_EQ(gs.supplyDays, days(6));
      ASSERT_TRUE(server.seating().join("dev-first", "الأول", "ARV").first);
      EXPECT_EQ(season.protectionText(kArvand), "10 ساعات");
      const std::optional<int> late = seatLate(f);
      ASSERT_TRUE(late);
      EXPECT_NE(lastWelcome(server).find("لك حماية 10 ساعات حقيقية"), std::string::npos)
          << lastWelcome(server);
      EXPECT_EQ(season.protectionText(*late), "10 ساعات");
      // New hours from the owner while the round waits for its start.
      server.round().registration = true;
      // apply() changes the owner's settings, and syncProtection() then carries them into the
      // round. The days follow the same conversion: 20 hours become 20, 40 or 200 days, and 3
      // supply hours become 3, 6 or 30.
      server.settings().apply(json::parse(R"({"protectHours": 20, "supplyHours": 3})").as_object());
      server.steps().syncProtection();
      EXPECT_EQ(gs.protectDays, days(20));
      EXPECT_EQ(gs.supplyDays, days(3));
      // The word for hours changes with the number: Arabic takes the plural from 3 to 10 and the
      // singular from 11 up, so 10 and 20 hours are worded differently.
      EXPECT_EQ(season.protectionText(kArvand), "20 ساعة");
    }
    {  // One protection for everyone.
      ServerFixture f;
      f.writeData("settings.json", settings + ", \"mode\": \"sim\"}");
      DravikServer& server = f.open();
      const GameState& world = server.round().state();
      // In sim the whole span sits in the shared end day, counted from the world's current day,
      // instead of in protectDays.
      EXPECT_EQ(world.settings.protectAllUntil - world.day, days(10));
      ASSERT_TRUE(server.seating().join("dev-first", "الأول", "ARV").first);
      EXPECT_EQ(server.round().sim->season().protectionText(kArvand), "10 ساعات");
      ASSERT_TRUE(seatLate(f));
      EXPECT_NE(lastWelcome(server).find("ويبقى منها 10 ساعات بالوقت الحقيقي"), std::string::npos)
          << lastWelcome(server);
    }
    {  // Each player's own protection in a mode other than the challenge: a shield of 72 hours.
      ServerFixture f;
      f.writeData("settings.json", settings + ", \"mode\": \"sim\"}");
      DravikServer& server = f.open();
      // Sim opens with shared protection, so the per-player kind is set by hand, and the shared
      // end day is cleared so that it cannot cover the newcomer as well.
      server.round().protection = "each";
      server.round().state().settings.protectAllUntil = -1;
      const std::optional<int> late = seatLate(f);
      ASSERT_TRUE(late);
      EXPECT_NE(lastWelcome(server).find("لك حماية 72 ساعة حقيقية"), std::string::npos)
          << lastWelcome(server);
      const GameState& world = server.round().state();
      // The shield holds an absolute day, and 72 real hours are 72, 144 or 720 days after today. A
      // country without a shield reads as -1, which makes the difference fail instead of passing
      // by chance.
      EXPECT_EQ(world.shields.valueOr(*late, -1) - world.day, days(72));
    }
  }
}

TEST(RoundLifecycle, MedievalRoundsPlayThe1200WorldFromACachedAtlas) {
  ServerFixture f;
  // The assets are copied so the test can take them away after the first round.
  const auto assets = f.folder.path() / "assets";
  std::filesystem::create_directories(assets);
  for (const char* name :
       {"geo/world.json", "geo/medieval1200.json", "data/events.json", "data/medieval_events.json"}) {
    std::filesystem::create_directories((assets / name).parent_path());
    std::filesystem::copy_file(fixtureFolder() + "/" + name, assets / name);
  }
  f.config.assetsDir = assets.string();
  f.writeData("settings.json", R"({"mode": "medieval"})");
  DravikServer& server = f.open();
  EXPECT_EQ(server.round().state().scenario, "medieval1200");
  EXPECT_TRUE(server.round().state().medieval());
  // The medieval files are removed after open() has read them and before the next round is made.
  // If newRound(2) went to the disk again, it would find nothing to build the 1200 world from.
  std::filesystem::remove(assets / "geo/medieval1200.json");
  std::filesystem::remove(assets / "data/medieval_events.json");
  server.steps().newRound(2);
  EXPECT_EQ(server.round().state().scenario, "medieval1200");
  // A restart reads the 1200 world of the round file; a modern round after it is modern.
  std::filesystem::copy_file(fixtureFolder() + "/geo/medieval1200.json", assets / "geo/medieval1200.json");
  std::filesystem::copy_file(fixtureFolder() + "/data/medieval_events.json",
                             assets / "data/medieval_events.json");
  DravikServer& again = f.reopen();
  EXPECT_EQ(again.round().id, 2);
  EXPECT_TRUE(again.round().state().medieval());
  // Changes the mode in memory without touching settings.json. Round 3 must follow this value and
  // not the medieval scenario of the round before it.
  again.settings().mode = "sim";
  again.steps().newRound(3);
  EXPECT_EQ(again.round().state().scenario, "world2026");
  EXPECT_FALSE(again.round().state().medieval());
}

TEST(RoundLifecycle, UpdateRoundChecksInOrderAndKeepsEarlierChanges) {
  ServerFixture f;
  DravikServer& server = f.open();
  GameRound& r = server.round();
  const UtcTime now = f.clock.now();
  // An empty optional means the update was taken; otherwise the result is the refusal shown to the
  // owner. A speed of 20 is not refused but lowered to 10.
  EXPECT_EQ(server.steps().updateRound(json::parse(R"({"buildSpeed": 20})").as_object()), std::nullopt);
  EXPECT_EQ(r.state().settings.buildSpeed, 10);
  // A refusal is not a rollback: the round length of 0 days is turned down, yet the research speed
  // from the same request stays at 3. A caller must not take a refusal to mean that nothing
  // changed.
  EXPECT_EQ(server.steps().updateRound(json::parse(R"({"roundDays": 0, "researchSpeed": 3})").as_object()),
            "مدة الجولة بين يوم و120 يوماً");
  EXPECT_EQ(r.state().settings.researchSpeed, 3);
  EXPECT_EQ(server.steps().updateRound(json::object{{"start", writeUtcTime(now + 1h)}}),
            "لا يمكن تغيير موعد بدء جولة انطلقت");
  EXPECT_EQ(server.steps().updateRound(json::object{{"end", writeUtcTime(now - 1s)}}),
            "موعد النهاية يجب أن يكون في المستقبل");
  // Here 1 player is refused, while RoundSettings::apply would raise the same number to 2.
  EXPECT_EQ(server.steps().updateRound(json::parse(R"({"maxPlayers": 1})").as_object()),
            "عدد اللاعبين بين 2 و194");
  // 40.8 players are cut to 40, and 10 days put the end 240 hours after the start, not after the
  // moment of the update.
  EXPECT_EQ(server.steps().updateRound(json::parse(R"({"roundDays": 10, "maxPlayers": 40.8})").as_object()),
            std::nullopt);
  EXPECT_EQ(r.end, r.start + 240h);
  EXPECT_EQ(r.maxPlayers, 40);
  EXPECT_TRUE(f.logged("owner updated round 1: start "));

  // In a registration phase the start moves and the length stays: 30 s late is taken, 61 s refused.
  r.registration = true;
  // Read after the update to 10 days, so it is 240 hours; moving the start must carry the end
  // along by the same amount.
  const auto length = r.end - r.start;
  EXPECT_EQ(server.steps().updateRound(json::object{{"start", writeUtcTime(now - 30s)}}), std::nullopt);
  EXPECT_EQ(r.start, now - 30s);
  EXPECT_EQ(r.end - r.start, length);
  EXPECT_EQ(server.steps().updateRound(json::object{{"start", writeUtcTime(now - 61s)}}),
            "اختر موعداً في المستقبل");
  EXPECT_EQ(r.start, now - 30s);
}

TEST(RoundLifecycle, StartingARoundSeatsReservedAccountsFirstAndHonoursAReservationOnce) {
  ServerFixture f;
  DravikServer& server = f.open();
  GameRound& r = server.round();
  r.registration = true;
  // These references stay in use while further accounts are created, so the player list must not
  // move its records when it grows.
  PlayerRecord& first = server.players().create("dev-first-1", "  الأول  ", f.clock.now());
  PlayerRecord& second = server.players().create("dev-second", "الثاني", f.clock.now());
  PlayerRecord& other = server.players().create("dev-other1", "آخر", f.clock.now());
  for (PlayerRecord* a : {&first, &second, &other}) {
    a->reg = true;
    a->round = r.id;
  }
  // Written after the accounts exist, because a reservation names its account by token. Besides
  // the good first entry it holds a second claim on KES, an unknown country and a bare number;
  // none of these may stop the start or cost an account its seat.
  f.writeData("promised.json", json::serialize(json::array{
                                   json::object{{"country", "KES"}, {"token", first.token}},
                                   json::object{{"country", "KES"}, {"token", second.token}},
                                   json::object{{"country", "XXX"}, {"token", other.token}},
                                   7,
                               }));
  // Moves the clock away from the time the round was opened, so the check on the start below can
  // tell a fresh start time from the old one.
  f.clock.advance(1h);
  server.steps().startRound();
  EXPECT_FALSE(r.registration);
  EXPECT_EQ(r.start, f.clock.now());
  ASSERT_TRUE(first.country);
  EXPECT_EQ(*first.country, 2);  // KES, reserved
  // The account was created with spaces around its name, and the country's leader bears it without
  // them.
  EXPECT_EQ(r.state().countries[2].leader, "الأول");
  // The second reservation of KES is no reservation: the pool seats the next two (ARV and BAL).
  ASSERT_TRUE(second.country);
  ASSERT_TRUE(other.country);
  EXPECT_NE(*second.country, 2);
  EXPECT_NE(*second.country, *other.country);
  for (PlayerRecord* a : {&second, &other}) EXPECT_TRUE(*a->country == kArvand || *a->country == kBaltora);
  EXPECT_EQ(r.state().players.size(), 3u);
  EXPECT_EQ(r.state().humans.size(), 3u);
  EXPECT_NE(r.sim->season().of(2), nullptr);
  // Stats hold doubles, hence the cast of the day. The fallback of -1 shows a start day that was
  // never written.
  EXPECT_EQ(r.state().stats.valueOr("seasonStart", -1), static_cast<double>(r.state().day));
  EXPECT_TRUE(f.logged("round 1 started with 3 players"));
}

// An empty sign-up list is no error: the round starts all the same and logs a count of 0.
TEST(RoundLifecycle, StartingWithNobodyRegisteredSeatsNoOne) {
  ServerFixture f;
  DravikServer& server = f.open();
  server.round().registration = true;
  server.steps().startRound();
  EXPECT_TRUE(server.round().state().players.empty());
  EXPECT_TRUE(f.logged("round 1 started with 0 players"));
}

TEST(RoundLifecycle, RegistrationWindowAndCrowning) {
  ServerFixture f;
  f.config.roundMinutes = 12 * 60;
  DravikServer& server = f.open();
  // A 12-hour round with 24 late hours: open until the end.
  EXPECT_EQ(server.roundStatus().registrationEnds(), server.round().end);
  EXPECT_TRUE(server.roundStatus().registrationOpen());
  f.clock.advance(13h);
  EXPECT_FALSE(server.roundStatus().registrationOpen());
  EXPECT_EQ(server.registerAccount({}).second, "هذا الخادم لا يستخدم التسجيل المسبق");

  PlayerRecord& blank = f.leader(kBaltora, "dev-blank1", "   ");
  // Taken after leader() has done its own work, so the comparison sees just what crown() does. A
  // name of spaces must leave the country's leader as he was.
  const std::string before = server.round().state().countries[kBaltora].leader;
  server.crown(blank);
  EXPECT_EQ(server.round().state().countries[kBaltora].leader, before);
  PlayerRecord& old = f.leader(kArvand, "dev-old-12", "قديم");
  // The current round has id 1. The account still points at the country, but its round no longer
  // matches, so crown() must not write its name there.
  old.round = 0;  // of an older round
  const std::string arvand = server.round().state().countries[kArvand].leader;
  server.crown(old);
  EXPECT_EQ(server.round().state().countries[kArvand].leader, arvand);
}

TEST(RoundLifecycle, ResetArchivesTheRoundAndStartsTheNextAtOnce) {
  ServerFixture f;
  DravikServer& server = f.open();
  PlayerRecord& a = f.leader(kArvand, "dev-leader", "قائد");
  a.reg = true;
  // This and the lines below plant something in each place a reset has to empty: the account's
  // ties, a queued notice and a mission base. Without them the checks for emptiness would pass on
  // a server that clears nothing.
  a.aOf = 1;
  a.tRoles = {"economy"};
  server.ledger().noticeQueues[a.token].push_back(json::object{{"k", "info"}});
  server.missions().base["w"] = 3;
  f.clock.advance(2h);
  server.steps().resetRound(f.clock.now() + 24h);
  EXPECT_EQ(server.round().id, 2);
  EXPECT_FALSE(server.round().registration);
  EXPECT_EQ(server.round().start, f.clock.now());
  // The account itself survives the reset, so the reference is still good; what goes is its seat,
  // its sign-up and its roles.
  EXPECT_FALSE(a.country);
  EXPECT_FALSE(a.reg);
  EXPECT_FALSE(a.aOf);
  EXPECT_TRUE(a.tRoles.empty());
  EXPECT_TRUE(server.ledger().noticeQueues.empty());
  EXPECT_TRUE(server.missions().base.empty());
  std::vector<std::string> archived;
  server.waitForSaves();  // the copy is taken behind the save the reset queued
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(f.config.dataDir) / "archive"))
    archived.push_back(e.path().filename().string());
  ASSERT_EQ(archived.size(), 1u);
  // The name carries the id of the finished round and a UTC time in ISO 8601 form, with dashes
  // where that form has colons and a dot.
  EXPECT_EQ(archived[0], "round-1-2026-03-01T14-00-00-000Z.json.gz");
  const json::value saved = json::parse(gzipDecompress(f.readData("archive/" + archived[0])));
  EXPECT_EQ(saved.at("meta").at("id"), 1);
  // The archive must hold round 1 while the live file already holds round 2: a copy made too late
  // would store the new round under the old name.
  EXPECT_EQ(json::parse(gzipDecompress(f.readData("round.json.gz"))).at("meta").at("id"), 2);
  EXPECT_TRUE(f.logged("owner reset to a fresh round 2 (no results)"));
  EXPECT_EQ(f.reopen().round().id, 2);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

// The administration routes over the round and its players, over real HTTP
// with the admin token: round control and settings, the records, owner actions
// and their log, gold, notices to every player and account recovery requests.

#include <gtest/gtest.h>

#include <future>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "owner_client.h"

namespace dravik::testing {
// Drives the administration routes through OwnerClient and checks each effect in up to three
// places: the reply, the server's state read on its strand, and the files or log lines left
// behind. Most tests start their own server, and tables whose cases change the round start one per
// case. Accounts are put in place directly, either as leaders of a running round or as sign-ups
// after the round was switched to registration. Refusals are checked for what they leave unchanged
// as well as for their status. Time stands at the fixture's instant until a test advances it,
// which makes exact comparisons possible.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Waits for queued saves first, since the log file is written behind the strand. A file that does
// not exist yet reads as an empty list, so a test can check that nothing was logged.
json::array ownerLog(OwnerClient& admin) {
  admin.onStrand([&] { admin.server().waitForSaves(); });
  std::error_code ec;
  if (!std::filesystem::exists(admin.live.folder.path() / "data" / "owner-actions.json", ec)) return {};
  return json::parse(admin.file("owner-actions.json")).as_array();
}

// Counts matching lines, adding 1 for each true comparison. A count shows that an event was logged
// exactly once, or not at all, which a plain search could not.
int linesWith(OwnerClient& admin, std::string_view text) {
  int n = 0;
  for (const std::string& line : admin.server().log().lines()) n += line.find(text) != std::string::npos;
  return n;
}

/// The round waits in its registration phase, its start hours away so the clock leaves it there.
void inRegistration(OwnerClient& admin) {
  // Both fields change in one strand call, so the clock cannot run between them and see a
  // registration round whose start has already passed.
  admin.onStrand([&] {
    admin.server().round().registration = true;
    admin.server().round().start = fixtureNow() + 5h;
  });
}

/// A signed-up account of a round waiting in its registration phase.
std::string signedUp(OwnerClient& admin, const std::string& name) {
  // The account belongs to whatever round is current at the call, so switch the round to
  // registration first. It has no country; the start deals one. The device id is built from the
  // name, so use distinct names within a test. The token is copied out because the record itself
  // may only be touched on the strand.
  return admin.onStrand([&] {
    DravikServer& s = admin.server();
    PlayerRecord& a = s.players().create("device-" + name, name, s.now());
    a.round = s.round().id;
    a.reg = true;
    return a.token;
  });
}

// Walks one round through its refusals: start while running, start with nobody signed up, and end
// during registration. Each gives 409 with its own message, and only then does a single sign-up
// make the start succeed.
TEST(AdminRoundControl, StartAndEndRefuseTheWrongPhase) {
  OwnerClient admin;
  EXPECT_EQ(admin.post("/admin/round/start").body, errorOf("الجولة بدأت بالفعل"));
  EXPECT_EQ(admin.post("/admin/round/start").status, 409);

  inRegistration(admin);
  const OwnerReply nobody = admin.post("/admin/round/start");
  EXPECT_EQ(nobody.status, 409);
  EXPECT_EQ(nobody.body, errorOf("لا يوجد مسجلون"));
  const OwnerReply early = admin.post("/admin/round/end");
  EXPECT_EQ(early.status, 409);
  EXPECT_EQ(early.body, errorOf("الجولة لم تبدأ بعد"));

  const std::string token = signedUp(admin, "مسجل");
  const OwnerReply started = admin.post("/admin/round/start");
  ASSERT_EQ(started.status, 200) << started.body;
  EXPECT_EQ(started.body, (json::object{{"ok", true}}));
  admin.onStrand([&] {
    EXPECT_FALSE(admin.server().round().registration);
    // The start deals a country to the signed-up account, which had none until then.
    EXPECT_TRUE(admin.account(token).country.has_value());
  });

  // Without the token nothing happens.
  EXPECT_EQ(admin.call("POST", "/admin/round/end", "", false).status, 403);
  // The round is running again at this point, so an end request with the token would be accepted;
  // the 403 is what keeps it going.
  EXPECT_FALSE(admin.onStrand([&] { return admin.server().finished(); }));
}

// A running round with players is ended by create only on confirmation. The test first checks that
// the refusal leaves the round going, then that one confirmed request both finishes round 1 and
// opens round 2.
TEST(AdminRoundControl, CreateKeepsTheSettingsWhenItRefusesAndFinishesARunningRound) {
  OwnerClient admin;
  admin.leader("ARV", "لاعب");
  // The confirmation has to be the JSON value true. The text "true" does not count and the request
  // is refused with 409.
  const OwnerReply refused =
      admin.post("/admin/round/create", {{"roundDays", 7}, {"mode", "rapid"}, {"confirm", "true"}});
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body, errorOf("الجولة الحالية جارية وفيها لاعبون: أكّد إنهاءها أولاً"));
  const json::value settings = admin.get("/admin/settings").body;
  EXPECT_EQ(settings.at("roundDays"), 7);
  EXPECT_EQ(settings.at("mode"), "sim");  // the mode is not this route's to change
  EXPECT_FALSE(admin.onStrand([&] { return admin.server().finished(); }));

  // Confirmed, the running round ends with its results and the next one waits for sign-ups,
  // as the page promises; a start that is no date is passed over for the settings' hours.
  const OwnerReply created = admin.post("/admin/round/create", {{"confirm", true}, {"start", "next friday"}});
  ASSERT_EQ(created.status, 200) << created.body;
  EXPECT_EQ(created.body.at("round").at("id"), 2);
  EXPECT_EQ(created.body.at("round").at("phase"), "registration");
  admin.onStrand([&] {
    DravikServer& s = admin.server();
    EXPECT_FALSE(s.finished());
    EXPECT_TRUE(s.round().registration);
    // An exact comparison is possible because the clock does not move between the request and this
    // check.
    EXPECT_EQ(s.round().start, s.now() + std::chrono::hours(s.settings().registrationHours));
  });
  // The finished round's results must be in the history file by the time the route has answered,
  // so the file is read without another wait.
  EXPECT_EQ(json::parse(admin.file("history.json")).as_array().at(0).at("results").at(0).at("name"), "لاعب");
  // One line for each event: the end, and the round that opens its sign-up; none for a start that waits.
  EXPECT_EQ(linesWith(admin, "round 1 finished: لاعب"), 1);
  EXPECT_EQ(linesWith(admin, "owner created round 2, open for sign-up: starts "), 1);
  EXPECT_EQ(linesWith(admin, "round 2 started"), 0);
  EXPECT_EQ(linesWith(admin, "owner reset"), 0);
  EXPECT_EQ(linesWith(admin, "round 2 open for sign-up"), 0);
}

// Once finished, a round stays on show until a confirmed create replaces it. The test then takes a
// late player from joining to receiving a country at the new round's start.
TEST(AdminRoundControl, CreateOnAFinishedRoundMakesTheNextOneOnlyWhenConfirmed) {
  OwnerClient admin;
  admin.leader("ARV", "الأول");
  ASSERT_EQ(admin.post("/admin/round/end").status, 200);
  // Shown as ended, with its places and when it ended; the public round says so too.
  const json::value ended = admin.get("/admin/overview").body.at("round");
  EXPECT_EQ(ended.at("phase"), "finished");
  EXPECT_EQ(ended.at("results").at(0).at("name"), "الأول");
  EXPECT_TRUE(ended.at("ended").is_string());
  EXPECT_EQ(admin.get("/api/round").body.at("fin"), true);
  // Ending a finished round again is accepted but does nothing more: the log must still hold a
  // single line for the end.
  EXPECT_EQ(admin.post("/admin/round/end").status, 200);

  // Unconfirmed, and with a start already past, the finished round stays as it is.
  struct Case {
    const char* what;
    json::object body;
    int status;
  };
  // The two refusals look different from outside: without confirmation the reply is 200 and
  // nothing happens, while a start in the past gives 400. In both cases the round must keep id 1
  // and stay finished.
  const Case stays[] = {
      {"unconfirmed", {}, 200},
      {"a start two minutes past", {{"confirm", true}, {"start", writeUtcTime(fixtureNow() - 2min)}}, 400},
  };
  for (const Case& c : stays) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(admin.post("/admin/round/create", c.body).status, c.status);
    EXPECT_EQ(admin.onStrand([&] { return admin.server().round().id; }), 1);
    EXPECT_TRUE(admin.onStrand([&] { return admin.server().finished(); }));
  }
  EXPECT_EQ(linesWith(admin, "round 1 finished: "), 1);

  const UtcTime tomorrow = fixtureNow() + 24h;
  const OwnerReply next =
      admin.post("/admin/round/create", {{"confirm", true}, {"start", writeUtcTime(tomorrow)}});
  ASSERT_EQ(next.status, 200) << next.body;
  EXPECT_EQ(next.body.at("round").at("id"), 2);
  EXPECT_EQ(next.body.at("round").at("phase"), "registration");
  EXPECT_EQ(next.body.at("round").at("start"), json::value(writeUtcTime(tomorrow)));

  // A player who comes now is signed up and dealt a country when the round starts.
  const std::string token = admin.onStrand([&] {
    const auto [account, refusal] = admin.server().seating().join("device-late-comer", "قادم", "");
    EXPECT_EQ(refusal, "");
    // The pointer is tested before its token is read, so a refused join fails the expectation
    // above rather than dereferencing null.
    return account ? account->token : std::string();
  });
  admin.onStrand([&] {
    EXPECT_TRUE(admin.account(token).reg);
    EXPECT_FALSE(admin.account(token).country.has_value());
  });
  // The start is 24 hours ahead, so 25 hours takes the clock an hour past it. Moving the time is
  // not enough by itself: advanceClock makes the server act on it and start the round.
  admin.live.advance(25h);
  admin.onStrand([&] { admin.server().advanceClock(); });
  admin.onStrand([&] {
    EXPECT_FALSE(admin.server().round().registration);
    EXPECT_TRUE(admin.account(token).country.has_value());
  });
}

// Checks two promises for each route: the reply waits until its write has run, and the strand
// stays free for other requests meanwhile. Blocking the save queue makes both visible.
TEST(AdminRoundControl, TheRoundsRoutesAnswerOnceWrittenAndServeOthersWhileTheDiskIsSlow) {
  struct Case {
    const char* path;
    json::object body;
    bool registration;  // the route needs a round waiting for sign-ups with one signed up
  };
  // Create appears twice because it takes different paths in a running round and in registration.
  // The registration cases also need a sign-up, without which start would refuse with 409.
  const Case cases[] = {
      {"/admin/round/update", {{"maxPlayers", 9}}, false},
      {"/admin/round/end", {}, false},
      {"/admin/new-round", {}, false},
      {"/admin/round/create", {{"confirm", true}}, false},
      {"/admin/round/create", {{"confirm", true}}, true},
      {"/admin/round/start", {}, true},
      {"/admin/round/reset", {{"confirm", true}}, false},
      {"/admin/settings", {{"roundDays", 9}}, false},
      {"/admin/maintenance", {{"on", true}, {"minutes", 30}, {"message", "صيانة قصيرة"}}, false},
      {"/admin/forum-mute", {{"country", "ARV"}, {"hours", 2}}, false},
      {"/admin/sanctions/pardon", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.registration ? " in registration" : ""));
    // A new server for each case, as several of these routes end or replace the round.
    OwnerClient admin;
    admin.leader("ARV", "لاعب");
    if (c.registration) {
      inRegistration(admin);
      signedUp(admin, "مسجل");
    }
    // The disk stays busy until the test lets it go.
    std::promise<void> disk;
    // The queued job keeps its own copy of the future, so it is a shared_future, which can be
    // copied. A plain future can only be moved.
    std::shared_future<void> held = disk.get_future().share();
    // Pushed before the request is sent, so the route's own write queues up behind this blocked
    // job.
    admin.onStrand([&] { admin.server().keeper().queue().push([held] { held.wait(); }); });
    // std::launch::async forces a separate thread. A deferred call would not run until get(), and
    // the request would never meet the busy disk.
    auto answered = std::async(std::launch::async, [&] { return admin.post(c.path, c.body); });
    // The overview is read on the round's strand.
    const HttpAnswer other =
        httpRequest(admin.live.port(), "GET", "/admin/overview", "",
                    {{"Authorization", std::string("Bearer ") + OwnerClient::kToken}}, 5s);
    // If the reply is ready after 300 ms with the disk still held, the route answered before its
    // write. The result is kept and asserted later, after the disk is released.
    const bool early = answered.wait_for(300ms) == std::future_status::ready;
    // The release has to come before answered.get(), which would otherwise wait for a reply that
    // itself waits for this promise.
    disk.set_value();
    EXPECT_EQ(other.status, 200) << "the strand waited for the disk";
    EXPECT_FALSE(early) << "answered before its write ran";
    const OwnerReply reply = answered.get();
    EXPECT_EQ(reply.status, 200) << reply.body;
  }
}

TEST(AdminRoundControl, AStartSpeedOutsideTheSettingsPlaysOneRoundAndTheWrittenFileReadsBackTheSame) {
  // A quick test round's minutes per game day, below the settings' 1 to 1440.
  OwnerClient admin(false, [](LiveServer& live) { live.config.minutesPerDay = 0.05; });
  // Copies the round's speed and the settings in one strand call, so the two values belong to the
  // same moment. It asks for the server anew each time and so also works after the restart.
  const auto speeds = [&] {
    return admin.onStrand([&] {
      return std::pair{admin.server().round().minutesPerDay, admin.server().settings()};
    });
  };
  const auto [first, settings] = speeds();
  EXPECT_EQ(first, 0.05);
  EXPECT_EQ(settings.minutesPerDay, 1.0);
  EXPECT_EQ(admin.get("/admin/settings").body.at("minutesPerDay"), 1.0);
  EXPECT_EQ(linesWith(admin,
                      "minutes per day 0.05 (--minutes-per-day) is outside the round settings' 1 to 1440: "
                      "it lasts for round 1 only"),
            1);

  // The end and the next round, as the dashboard's end button does them, write the settings.
  admin.leader("ARV", "لاعب");
  // The round is ended first, so the confirmed create that follows opens round 2 from a finished
  // round, where the settings' speed replaces 0.05.
  ASSERT_EQ(admin.post("/admin/round/end").status, 200);
  ASSERT_EQ(admin.post("/admin/round/create", {{"confirm", true}}).status, 200);
  const auto [second, kept] = speeds();
  EXPECT_EQ(second, 1.0);
  admin.onStrand([&] { admin.server().waitForSaves(); });
  const auto file = admin.live.folder.path() / "data" / "settings.json";
  EXPECT_EQ(json::parse(admin.file("settings.json")).at("minutesPerDay"), 1.0);
  // The configuration passed in still says 0.05, yet loading must give settings equal to those in
  // memory: the written file wins over the option.
  EXPECT_EQ(RoundSettings::load(file, admin.live.config), kept);

  // A restart with the same command line reads the file's speed, which stands above the option's.
  admin.server().stop();
  admin.live.start();
  const auto [loaded, again] = speeds();
  EXPECT_EQ(loaded, 1.0);
  EXPECT_EQ(again, kept);
  EXPECT_EQ(linesWith(admin, "is outside the round settings"), 1);
}

// During registration create changes the waiting round instead of replacing it, so no confirmation
// is needed. The id stays, and the accounts keep both their round and their sign-up.
TEST(AdminRoundControl, CreateInRegistrationKeepsTheSignedUpOnTheSameRound) {
  OwnerClient admin;
  inRegistration(admin);
  const std::string a = signedUp(admin, "أول");
  const std::string b = signedUp(admin, "ثان");
  const std::int64_t id = admin.onStrand([&] { return admin.server().round().id; });
  const OwnerReply r = admin.post("/admin/round/create", {{"maxPlayers", 12}});
  ASSERT_EQ(r.status, 200) << r.body;
  admin.onStrand([&] {
    EXPECT_EQ(admin.server().round().id, id);
    // The new limit reaches the waiting round itself, not just the settings for later ones.
    EXPECT_EQ(admin.server().round().maxPlayers, 12);
    for (const std::string& token : {a, b}) {
      EXPECT_EQ(admin.account(token).round, id);
      EXPECT_TRUE(admin.account(token).reg);
    }
  });
}

// Unlike the end route, which answers 409 during registration, this one finishes the round there
// too and replies with the id of the round it finished.
TEST(AdminRoundControl, NewRoundFinishesInAnyPhase) {
  OwnerClient admin;
  inRegistration(admin);
  const OwnerReply r = admin.post("/admin/new-round");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, (json::object{{"ok", true}, {"round", 1}}));
  EXPECT_TRUE(admin.onStrand([&] { return admin.server().finished(); }));
}

// Out-of-range numbers are pulled to the nearest limit instead of refused: 500 round days become
// 120 and 1 player becomes 2. Mode and pace are ignored without an error.
TEST(AdminRoundControl, SettingsDropModeAndPaceClampTheRestAndAreSaved) {
  OwnerClient admin;
  const OwnerReply r = admin.post(
      "/admin/settings",
      {{"mode", "rapid"}, {"pace", 5}, {"roundDays", 500}, {"maxPlayers", 1}, {"supplyHours", 12}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body.at("roundDays"), 120);
  EXPECT_EQ(r.body.at("maxPlayers"), 2);
  EXPECT_EQ(r.body.at("mode"), "sim");
  EXPECT_FALSE(r.body.as_object().contains("pace"));
  // The reply, the saved file, a later read and the log line must all show the same clamped
  // settings, so the owner sees what is really in force.
  EXPECT_EQ(json::parse(admin.file("settings.json")), r.body);
  EXPECT_EQ(admin.get("/admin/settings").body, r.body);
  EXPECT_TRUE(admin.logged("settings changed: " + writeJson(r.body)));
  // The round's supply period follows at once.
  const auto [supply, mpd] = admin.onStrand([&] {
    return std::pair{admin.world().settings.supplyDays, admin.server().round().minutesPerDay};
  });
  // The setting is in real hours but the world counts game days, so 12 hours are 720 minutes
  // divided by the minutes per game day. At 1 minute per day that would be 720 days; other speeds
  // round to the nearest whole day.
  EXPECT_EQ(supply, static_cast<std::int64_t>(std::llround(12 * 60 / mpd)));
  // Clamping applies to numbers. Text in a numeric field is refused as a bad request.
  EXPECT_EQ(admin.post("/admin/settings", {{"roundDays", "ten"}}).body, errorOf("bad request"));
}

// ---- records -------------------------------------------------------------------------------------

TEST(AdminRecords, EmptyRecordsReadAsEmptyListsAndTheStatusCountsTheLinks) {
  // On a new server the record routes must answer with their usual shape and empty lists, not with
  // an error. The general log is the exception, as it already has lines from starting up.
  OwnerClient admin;
  EXPECT_EQ(admin.get("/admin/winners").body, json::array());
  EXPECT_EQ(admin.get("/admin/history").body,
            (json::object{{"history", json::array()}, {"winners", json::array()}}));
  EXPECT_EQ(admin.get("/admin/complaints").body, (json::object{{"list", json::array()}}));
  EXPECT_EQ(admin.get("/admin/notices").body, (json::object{{"round", 1}, {"notices", json::array()}}));
  EXPECT_FALSE(admin.get("/admin/log").body.at("lines").as_array().empty());

  const std::string token = admin.leader("BAL", "بدر");
  WsClient ws(admin.live.port());
  ASSERT_TRUE(ws.send(
      writeJson(json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 0}})));
  // The server's answer shows that the hello was handled, so the connection is counted when the
  // status is read. The socket stays open for the rest of the test.
  ASSERT_TRUE(ws.receive().has_value());
  const json::object status = admin.get("/admin/status").body.as_object();
  EXPECT_EQ(status.at("round").at("id"), 1);
  EXPECT_EQ(status.at("connections"), 1);
  EXPECT_EQ(
      status.at("players"),
      (json::array{json::object{{"name", "بدر"}, {"country", "BAL"}, {"seen", writeUtcTime(fixtureNow())}}}));
  EXPECT_TRUE(status.at("day").is_int64());
  EXPECT_EQ(admin.call("GET", "/admin/winners", "", false).status, 403);
}

TEST(AdminRecords, TheStoreServesThePageToAnyoneAndTheOverviewNeedsTheToken) {
  OwnerClient admin;
  // Sent without an Authorization header: the page is served to anyone, and the data behind it is
  // guarded by the 403 on the overview below.
  const HttpAnswer store = httpRequest(admin.live.port(), "GET", "/admin/store");
  EXPECT_EQ(store.status, 200);
  EXPECT_EQ(store.body, httpRequest(admin.live.port(), "GET", "/admin").body);
  EXPECT_NE(store.body.find("<html"), std::string::npos);
  EXPECT_EQ(store.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(admin.call("GET", "/admin/overview", "", false).status, 403);
  const OwnerReply overview = admin.get("/admin/overview");
  ASSERT_EQ(overview.status, 200);
  EXPECT_TRUE(overview.body.is_object());
  // The round routes answer with the same overview.
  const OwnerReply updated = admin.post("/admin/round/update", {{"maxPlayers", 9}});
  ASSERT_EQ(updated.status, 200) << updated.body;
  // Compares the number of fields and not the contents, since the update has just changed the
  // player limit.
  EXPECT_EQ(updated.body.as_object().size(), overview.body.as_object().size());
  // This route refuses a limit outside 2 to 194, while the settings route turns the same 1 into 2.
  EXPECT_EQ(admin.post("/admin/round/update", {{"maxPlayers", 1}}).body, errorOf("عدد اللاعبين بين 2 و194"));
}

// ---- players -------------------------------------------------------------------------------------

TEST(AdminGold, AddsWithinZeroAndTheCeilingToTheAccountOfTheToken) {
  struct Case {
    std::int64_t before;
    json::value amount;
    int status;
    json::value reply;
  };
  // 20 - 50 stops at 0, and 20 + 2000000000 stops at the ceiling of 1073741824. The amount 30.9
  // loses its fraction before it is added, so 20 becomes 50 and not 51. Zero and null amounts get
  // the same 404 as an unknown account.
  const std::vector<Case> cases = {
      {20, -50, 200, json::object{{"ok", true}, {"gold", 0}}},
      {20, 2000000000, 200, json::object{{"ok", true}, {"gold", 1073741824}}},
      {20, 30.9, 200, json::object{{"ok", true}, {"gold", 50}}},
      {20, 0, 404, errorOf("not found")},
      {20, nullptr, 404, errorOf("not found")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(writeJson(c.amount));
    OwnerClient admin;
    // Both accounts have the same name, so a lookup that ignored the token could change the wrong
    // one. The first must keep its 5.
    const std::string first = admin.leader("ARV", "ذهبي", [&](PlayerRecord& a) { a.gold = 5; });
    const std::string last = admin.leader("BAL", "ذهبي", [&](PlayerRecord& a) { a.gold = c.before; });
    const OwnerReply r = admin.post("/admin/gold", {{"token", last}, {"amount", c.amount}});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.reply);
    admin.onStrand([&] {
      EXPECT_EQ(admin.account(first).gold, 5);
      // Only the successful replies have a gold field, so the check has to be skipped for the
      // error rows.
      if (c.status == 200) {
        EXPECT_EQ(admin.account(last).gold, c.reply.at("gold").as_int64());
      }
    });
    if (c.status == 200) {
      const json::array saved = json::parse(admin.file("players.json")).as_array();
      // The account under test was created last and is expected last in the saved list.
      EXPECT_EQ(saved.back().at("gold"), c.reply.at("gold"));
    }
  }
  OwnerClient admin;
  EXPECT_EQ(admin.post("/admin/gold", {{"name", "لا أحد"}, {"amount", 5}}).body, errorOf("not found"));
  // A refused payment must leave no trace in the owner's action log.
  EXPECT_TRUE(ownerLog(admin).empty());
  // A name two accounts share picks neither; a name one account bears alone still does.
  const std::string first = admin.leader("ARV", "ذهبي", [&](PlayerRecord& a) { a.gold = 5; });
  const std::string last = admin.leader("BAL", "ذهبي", [&](PlayerRecord& a) { a.gold = 20; });
  admin.leader("KES", "فضي", [&](PlayerRecord& a) { a.gold = 1; });
  // The blanks around the name do not prevent the match, so the 409 comes from the two accounts
  // sharing it. Neither balance may change.
  const OwnerReply shared = admin.post("/admin/gold", {{"name", "  ذهبي "}, {"amount", 5}});
  EXPECT_EQ(shared.status, 409);
  EXPECT_EQ(shared.body, errorOf("هذا الاسم لأكثر من حساب: اختر الحساب بمعرّفه"));
  admin.onStrand([&] {
    EXPECT_EQ(admin.account(first).gold, 5);
    EXPECT_EQ(admin.account(last).gold, 20);
  });
  EXPECT_EQ(admin.post("/admin/gold", {{"name", "فضي"}, {"amount", 5}}).body,
            (json::object{{"ok", true}, {"gold", 6}}));
}

// Sends four accepted notices and three refused ones, then checks that the notices and the owner's
// log both hold exactly the accepted four.
TEST(AdminBroadcast, AcceptsUpTo400CharactersAndRecordsWhoWasReached) {
  OwnerClient admin;
  admin.leader("ARV", "أول");
  admin.leader("BAL", "ثان");
  const std::string longest(400, 'x');
  // The text sent is 404 characters long with its padding. It is accepted because the blanks at
  // both ends are trimmed before the length is checked, and it is stored trimmed.
  const OwnerReply round = admin.post("/admin/broadcast", {{"text", "  " + longest + "\n "}});
  ASSERT_EQ(round.status, 200) << round.body;
  EXPECT_EQ(round.body, (json::object{{"ok", true}, {"sent", 2}}));
  std::string arabic;
  for (int i = 0; i < 401; ++i) arabic += "ب";
  // One character too many in Latin, the same in Arabic (401 letters taking 802 bytes in UTF-8),
  // and a text that is nothing but blanks. All three get the same message.
  for (const std::string& text : {std::string(401, 'x'), arabic, std::string("   ")}) {
    const OwnerReply r = admin.post("/admin/broadcast", {{"text", text}});
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body, errorOf("اكتب الرسالة (حتى 400 حرف)"));
  }
  // A notice to everyone does not reach the round's players in the game by itself: inGame stays 0
  // here, and becomes 2 when the next request asks for it.
  const OwnerReply everyone = admin.post("/admin/broadcast", {{"text", "للجميع"}, {"everyone", true}});
  ASSERT_EQ(everyone.status, 200) << everyone.body;
  EXPECT_EQ(everyone.body, (json::object{{"ok", true}, {"sent", 0}, {"phones", 0}, {"inGame", 0}}));
  const OwnerReply both =
      admin.post("/admin/broadcast", {{"text", "والجولة"}, {"everyone", true}, {"inGame", true}});
  EXPECT_EQ(both.body.at("inGame"), 2);
  ASSERT_EQ(admin.post("/admin/broadcast", {{"text", "بالهاتف"}, {"phone", true}}).status, 200);

  const json::array notices = admin.get("/admin/notices").body.at("notices").as_array();
  // Newest first, so index 0 is the last notice sent and index 3 the first. The "to" field is put
  // together from the options of each request, such as "everyone+round".
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_EQ(notices[0].at("to"), "round+phone");
  EXPECT_EQ(notices[1].at("to"), "everyone+round");
  EXPECT_EQ(notices[2].at("to"), "everyone");
  EXPECT_EQ(notices[2].at("phones"), 0);
  EXPECT_EQ(notices[3].at("to"), "round");
  EXPECT_EQ(notices[3].at("text"), json::value(longest));
  const json::array log = ownerLog(admin);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].at("what"), "إشعار للجولة: بالهاتف");
  EXPECT_EQ(log[2].at("what"), "إشعار للجميع: للجميع");
}

// The log line has to describe the player as they were before the action, or a rename would lose
// the old name. Refused actions add no line.
TEST(AdminPlayerAction, LogsTheLineOfTheStateBeforeTheActionAndNoneOnARefusal) {
  OwnerClient admin;
  const std::string token = admin.leader("ARV", "قديم");
  const std::string arvAr = admin.onStrand([&] { return admin.world().nameOf(admin.index("ARV")); });
  const OwnerReply renamed =
      admin.post("/admin/players/action", {{"token", token}, {"action", "rename"}, {"name", "جديد"}});
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  std::vector<std::string> keys;
  for (const auto& [key, value] : renamed.body.as_object()) keys.emplace_back(key);
  // A successful action answers with ok followed by the fields of the player list, so the caller
  // gets the refreshed list without a second request.
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "list", "spare", "awayLimit", "free"}));
  EXPECT_EQ(renamed.body.at("list").at(0).at("name"), "جديد");
  json::array log = ownerLog(admin);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at("what"), json::value("تغيير اسم قديم (" + arvAr + ") إلى جديد"));

  // A known player with an unknown action, and an unknown player with a known action: both must
  // give 400 with an error text.
  for (const json::object& body : {json::object{{"token", token}, {"action", "promote"}},
                                   json::object{{"token", "nobody"}, {"action", "ban"}}}) {
    const OwnerReply r = admin.post("/admin/players/action", body);
    EXPECT_EQ(r.status, 400);
    EXPECT_TRUE(r.body.at("error").is_string());
  }
  EXPECT_EQ(admin.post("/admin/players/action", {{"token", "nobody"}, {"action", "ban"}}).body,
            errorOf("اللاعب غير موجود"));
  EXPECT_EQ(ownerLog(admin).size(), 1u);
}

// One request belongs to an existing account and one to a token nobody has; the first id is text
// and the second a number. Together they cover the listing's fallbacks and the strict comparison
// of ids.
TEST(AdminRecoveries, ListsTheRequestsWithTheirAccountsAndDecidesByTheExactId) {
  OwnerClient admin;
  const std::string token = admin.leader("ARV", "صاحب", [](PlayerRecord& a) {
    a.rn = "صاحب الحساب";
    a.ph = "+963911111111";
  });
  // The request carries the account's own device id, which is what makes sameDevice true for it.
  const std::string device = admin.onStrand([&] { return admin.account(token).device; });
  const json::array requests{
      json::object{{"id", "7"},
                   {"at", "2026-03-01T10:00:00Z"},
                   {"device", device},
                   {"token", token},
                   {"status", "pending"}},
      json::object{{"id", 8}, {"device", "another-phone"}, {"token", "gone"}, {"status", "pending"}}};
  // Written straight to the data folder while the server runs. The listing must pick the requests
  // up from the file without a restart.
  writeAtomic(admin.live.folder.path() / "data" / "recoveries.json", writeJson(requests));

  const json::array list = admin.get("/admin/recoveries").body.at("list").as_array();
  ASSERT_EQ(list.size(), 2u);
  const std::string arvAr = admin.onStrand([&] { return admin.world().nameOf(admin.index("ARV")); });
  // The whole entry is compared, so it also shows that the token and device id are not passed on;
  // of the device only the sameDevice flag remains.
  EXPECT_EQ(list[0], (json::object{{"id", "7"},
                                   {"at", "2026-03-01T10:00:00Z"},
                                   {"status", "pending"},
                                   {"name", "صاحب"},
                                   {"realName", "صاحب الحساب"},
                                   {"accountPhone", "+963911111111"},
                                   {"countryAr", arvAr},
                                   {"seen", writeUtcTime(fixtureNow())},
                                   {"sameDevice", true}}));
  // With no account behind the token, the name becomes a dash and the account's details are null,
  // but the request is still listed and can be decided.
  EXPECT_EQ(list[1].at("name"), "—");
  EXPECT_TRUE(list[1].at("countryAr").is_null());
  EXPECT_TRUE(list[1].at("seen").is_null());
  EXPECT_EQ(list[1].at("sameDevice"), false);
  EXPECT_EQ(json::parse(admin.file("recoveries.json")), requests);  // the listing writes nothing

  // The stored id is the text "7", so the number 7 matches nothing and the request stays pending.
  const OwnerReply wrongType = admin.post("/admin/recoveries/decide", {{"id", 7}, {"approve", true}});
  EXPECT_EQ(wrongType.status, 404);
  EXPECT_EQ(wrongType.body, errorOf("الطلب غير موجود"));
  ASSERT_EQ(admin.post("/admin/recoveries/decide", {{"id", "7"}, {"approve", true}}).status, 200);
  // Only the JSON value true approves. The text "yes" is accepted as a decision but counts as a
  // rejection.
  ASSERT_EQ(admin.post("/admin/recoveries/decide", {{"id", 8}, {"approve", "yes"}}).status, 200);
  const json::array saved = json::parse(admin.file("recoveries.json")).as_array();
  EXPECT_EQ(saved[0].at("status"), "approved");
  EXPECT_EQ(saved[0].at("decidedAt"), json::value(writeUtcTime(fixtureNow())));
  EXPECT_EQ(saved[1].at("status"), "rejected");
  EXPECT_TRUE(admin.logged("owner approved the account recovery 7"));
  EXPECT_TRUE(admin.logged("owner rejected the account recovery 8"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

// The maintenance switch over real HTTP with the admin token and Beast
// WebSocket sessions: the announced end and texts, the sessions told and
// closed, the clock standing still, the shift of the round and the last-seen
// times when it ends, and a closed round as the public routes see it.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <thread>

#include "engine/core/sim.h"
#include "owner_client.h"

namespace dravik::testing {
// Each test starts its own server through OwnerClient, switches maintenance with a POST to
// /admin/maintenance, and compares what can be seen from outside (HTTP replies, maintenance.json,
// log lines, WebSocket frames and close codes) with the server's own state. That state is read and
// changed inside onStrand, since it belongs to the server's strand. The wall clock stays at
// fixtureNow() until a test advances it, so expected times are exact strings.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// The replies are compared with these texts in full, so they must equal the server's defaults
// character for character. The second is expected only for a closed round that was given no
// message.
const char* const kMaintenanceText = "اللعبة في صيانة حالياً، نعود قريباً";
const char* const kClosedText = "أُغلقت هذه الجولة مؤقتاً. تابع قناة زنتار على تلغرام للتفاصيل";

std::string hello(const std::string& token) {
  return writeJson(json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 0}});
}

/// Frames until the link closes (bounded); the last text frame.
json::value lastFrameBeforeClose(WsClient& ws) {
  // Stays null when no text frame came, so comparing it with an expected object then fails.
  json::value last;
  // A read that times out is not the end; only a close code is. A hundred reads of 200 ms bound
  // the wait to about 20 s, and the loop can run out with the link still open, so callers check
  // the close code themselves.
  for (int i = 0; i < 100 && !ws.closeCode(); ++i) {
    if (auto f = ws.receiveFrame(200ms); f && !f->binary) last = json::parse(f->data);
  }
  return last;
}

TEST(Maintenance, TheAnnouncedEndTheTextAndTheFileFollowTheRequest) {
  const std::string in10 = writeUtcTime(fixtureNow() + 10min);
  struct Case {
    const char* what;
    json::object body;
    json::value reply;
  };
  // Minutes are held between 1 and 1440: 0 and -4.7 both give one minute, 5000 gives a day. A
  // message of blanks counts as none and brings the default text. The closed round ignores its 30
  // minutes and answers with a null end.
  const std::vector<Case> cases = {
      {"ten minutes when none are given",
       {{"on", true}},
       json::object{{"on", true}, {"until", in10}, {"message", kMaintenanceText}}},
      {"at least one minute",
       {{"on", true}, {"minutes", 0}},
       json::object{
           {"on", true}, {"until", writeUtcTime(fixtureNow() + 1min)}, {"message", kMaintenanceText}}},
      {"at most a day",
       {{"on", true}, {"minutes", 5000}, {"message", " \t "}},
       json::object{
           {"on", true}, {"until", writeUtcTime(fixtureNow() + 1440min)}, {"message", kMaintenanceText}}},
      {"the owner's message trimmed",
       {{"on", true}, {"minutes", -4.7}, {"message", "  نحدّث الخادم  "}},
       json::object{{"on", true}, {"until", writeUtcTime(fixtureNow() + 1min)}, {"message", "نحدّث الخادم"}}},
      {"a closed round has no end",
       {{"on", true}, {"closed", true}, {"minutes", 30}},
       json::object{{"on", true}, {"until", nullptr}, {"message", kClosedText}, {"closed", true}}},
      {"off while off", {{"on", false}}, json::object{{"on", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh server for each case, so no start time or message carries over and the last case
    // really begins switched off.
    OwnerClient admin;
    const OwnerReply r = admin.post("/admin/maintenance", c.body);
    ASSERT_EQ(r.status, 200) << r.body;
    // The whole body is compared, so a "closed" key in an ordinary maintenance reply would fail
    // too.
    EXPECT_EQ(r.body, (json::object{{"maintenance", c.reply}, {"minBuild", 0}}));
    const json::object file = json::parse(admin.file("maintenance.json")).as_object();
    if (c.reply.at("on") == true) {
      EXPECT_EQ(file.at("on"), true);
      EXPECT_EQ(file.at("since"), json::value(writeUtcTime(fixtureNow())));
    } else {
      EXPECT_FALSE(file.contains("since"));
    }
  }
  OwnerClient admin;
  // The switch takes a real boolean; a string is refused, not read as true.
  EXPECT_EQ(admin.post("/admin/maintenance", {{"on", "yes"}}).body, errorOf("bad request"));
}

TEST(Maintenance, SessionsAreToldAndClosedNewOnesTurnedAwayAndTheClockStandsStill) {
  OwnerClient admin;
  const std::string token = admin.leader("ARV", "لاعب");
  WsClient ws(admin.live.port());
  ASSERT_TRUE(ws.send(hello(token)));
  // Reading one reply first shows the greeting was handled before the switch; otherwise this link
  // could be turned away like the late one below.
  ASSERT_TRUE(ws.receive().has_value());
  const std::int64_t day = admin.onStrand([&] { return admin.world().day; });

  ASSERT_EQ(admin.post("/admin/maintenance", {{"on", true}, {"minutes", 30}}).status, 200);
  // State frames may still come ahead of the notice; keeping only the last text frame passes over
  // them.
  const json::value told = lastFrameBeforeClose(ws);
  EXPECT_EQ(ws.closeCode(), 4005);
  const json::value expected = json::object{{"op", "error"},
                                            {"code", "maintenance"},
                                            {"msg", kMaintenanceText},
                                            {"until", writeUtcTime(fixtureNow() + 30min)}};
  EXPECT_EQ(told, expected);
  EXPECT_EQ(admin.onStrand([&] { return admin.server().ledger().sessions.size(); }), 0u);

  WsClient late(admin.live.port());
  ASSERT_TRUE(late.send(hello(token)));
  EXPECT_EQ(lastFrameBeforeClose(late), expected);
  EXPECT_EQ(late.closeCode(), 4005);

  // Two game days of time pass on a still clock.
  const auto dayLength = admin.onStrand([&] { return admin.server().round().dayLength(); });
  admin.live.advance(std::chrono::duration_cast<std::chrono::microseconds>(dayLength * 2));
  // The sleep is real time, which moving the test's clock does not replace: without it the day
  // could be unchanged simply because no step had run yet.
  std::this_thread::sleep_for(1200ms);  // two and more clock steps
  EXPECT_EQ(admin.onStrand([&] { return admin.world().day; }), day);
  EXPECT_EQ(admin.get("/api/status").body.at("maintenance"),
            (json::object{
                {"on", true}, {"until", writeUtcTime(fixtureNow() + 30min)}, {"message", kMaintenanceText}}));
  EXPECT_TRUE(admin.logged("maintenance on until " + writeUtcTime(fixtureNow() + 30min)));
}

TEST(Maintenance, EndingShiftsTheRoundAndLastSeenTimesByTheWholePause) {
  OwnerClient admin;
  const UtcTime t0 = fixtureNow();
  const std::string early = admin.leader("ARV", "قديم", [&](PlayerRecord& a) { a.seen = t0 - 2h; });
  const std::string during = admin.leader("BAL", "خلال");
  // Copied before the pause, as the values to measure the shift from.
  const auto [start, end] = admin.onStrand([&] {
    return std::pair{admin.server().round().start, admin.server().round().end};
  });

  ASSERT_EQ(admin.post("/admin/maintenance", {{"on", true}}).status, 200);
  admin.live.advance(1h);
  // Switched on again an hour later: the first start is kept.
  ASSERT_EQ(admin.post("/admin/maintenance", {{"on", true}, {"message", "أطول"}}).status, 200);
  EXPECT_EQ(json::parse(admin.file("maintenance.json")).at("since"), json::value(writeUtcTime(t0)));
  // This lies ahead of the clock, now at t0 + 1h. Shifted by the full two hours it would be t0 +
  // 3h30, so the expected t0 + 2h shows the cap at the present moment.
  admin.onStrand([&] { admin.account(during).seen = t0 + 90min; });  // moved by the owner meanwhile
  admin.live.advance(1h);
  const OwnerReply off = admin.post("/admin/maintenance", {{"on", false}});
  ASSERT_EQ(off.status, 200);
  EXPECT_EQ(off.body.at("maintenance"), (json::object{{"on", false}}));
  const UtcTime t2 = t0 + 2h;
  admin.onStrand([&] {
    EXPECT_EQ(admin.server().round().start, start + 2h);
    EXPECT_EQ(admin.server().round().end, end + 2h);
    // Seen at t0 - 2h, moved by two hours to t0: still two hours before the end of the pause.
    EXPECT_EQ(admin.account(early).seen, t2 - 2h);  // the absence is unchanged
    EXPECT_EQ(admin.account(during).seen, t2);      // never past now
  });
  // 120 minutes, counted from the first request; counting from the second would give 60.
  EXPECT_TRUE(admin.logged("maintenance off after 120 min; round shifted"));
  // The start time is gone from the file, so the repeated switch-off below has no pause left to
  // measure.
  EXPECT_EQ(json::parse(admin.file("maintenance.json")), (json::object{{"on", false}}));

  // Off again changes neither the round nor any account.
  admin.live.advance(1h);
  ASSERT_EQ(admin.post("/admin/maintenance", {{"on", false}}).status, 200);
  admin.onStrand([&] {
    EXPECT_EQ(admin.server().round().start, start + 2h);
    EXPECT_EQ(admin.account(early).seen, t2 - 2h);
  });
}

TEST(Maintenance, ARoundInRegistrationKeepsItsPlannedStart) {
  OwnerClient admin;
  // The pause lasts one hour and ends before this start; a shift would make it six hours from
  // fixtureNow() instead of five.
  const UtcTime planned = fixtureNow() + 5h;
  admin.onStrand([&] {
    admin.server().round().registration = true;
    admin.server().round().start = planned;
  });
  ASSERT_EQ(admin.post("/admin/maintenance", {{"on", true}}).status, 200);
  admin.live.advance(1h);
  ASSERT_EQ(admin.post("/admin/maintenance", {{"on", false}}).status, 200);
  EXPECT_EQ(admin.onStrand([&] { return admin.server().round().start; }), planned);
}

TEST(Maintenance, AClosedRoundIsGoneForThePublicRoutesAndTheRegistry) {
  OwnerClient admin;
  const std::string token = admin.leader("ARV", "لاعب", [](PlayerRecord& a) { a.ph = "+963912345678"; });
  const json::object who{{"phone", "+963912345678"}, {"device", ""}};
  // Asked before closing as well, so the later false is known to come from the closing.
  EXPECT_EQ(admin.post("/admin/registry/state", who).body.at("has"), true);

  ASSERT_EQ(admin.post("/admin/maintenance", {{"on", true}, {"closed", true}, {"message", "مغلقة"}}).status,
            200);
  const OwnerReply round = admin.get("/api/round");
  EXPECT_EQ(round.status, 410);
  EXPECT_EQ(round.body, errorOf("مغلقة"));
  // A closed round is not announced as maintenance here, although the switch is on.
  EXPECT_EQ(admin.get("/api/status").body.at("maintenance"), (json::object{{"on", false}}));
  EXPECT_EQ(admin.post("/admin/registry/state", who).body.at("has"), false);
  EXPECT_TRUE(admin.logged("maintenance on until null"));
  EXPECT_TRUE(admin.onStrand([&] { return admin.server().roundStatus().closed(); }));
}

TEST(Maintenance, AServerStartedAgainDuringMaintenanceStaysInIt) {
  // Declared outside the block so that the folder outlives the first server and both use the same
  // data.
  TempFolder keep;
  {
    OwnerClient admin(false,
                      [&](LiveServer& live) { live.config.dataDir = (keep.path() / "data").string(); });
    ASSERT_EQ(admin.post("/admin/maintenance", {{"on", true}, {"minutes", 60}}).status, 200);
  }
  OwnerClient again(false, [&](LiveServer& live) { live.config.dataDir = (keep.path() / "data").string(); });
  // This server was sent no maintenance request, so the state can only come from the kept folder.
  EXPECT_TRUE(again.onStrand([&] { return again.server().roundStatus().inMaintenance(); }));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

/*
 * Runs a real server against a clock that moves only when a test advances it, so hours and days of
 * play are checked without waiting. Settings files and configuration are put in place before
 * open(), then a test advances the clock and calls the server's tick methods by hand. Those calls
 * play due days, start and end rounds, save, mark presence, link players, route notices and pay
 * rewards, and the tests read the results from the round, the player records and the ledger. Saves
 * end on another thread, so waitForSaves() comes before reading the keeper.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/core/sim.h"
#include "engine/season/transfer_guard.h"
#include "model/json_util.h"
#include "server_fixture.h"
#include "session.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Country indices, used both to seat leaders and to look into the simulation. The pair key "0_1"
// in the linking test depends on these numbers.
constexpr int kArvand = 0;
constexpr int kBaltora = 1;
constexpr int kKestria = 2;

// Measured from the round's own start day, so the expectations hold whatever day number the state
// opens with.
std::int64_t played(const DravikServer& server) {
  return server.round().state().day - server.round().startDay;
}

TEST(RoundClock, PlaysTheDaysRealTimeMadeDueAtTheRoundsPace) {
  ServerFixture f;
  f.writeData("settings.json", R"({"minutesPerDay": 10, "pace": 2})");
  DravikServer& server = f.open();
  // Ten minutes per day at pace 2 make a day of 5 minutes, or 300000 ms. The 61 minutes below
  // therefore hold 12 whole days, and the minute left over plays nothing.
  EXPECT_EQ(server.round().dayLength(), std::chrono::milliseconds(300000));
  f.clock.advance(61min);
  server.advanceClock();
  EXPECT_EQ(played(server), 12);
  // The days mark the round changed, so the save that is due takes them. It
  // runs on its own thread: read before it ends, dirty() raced it.
  server.waitForSaves();
  EXPECT_EQ(server.keeper().lastSave(), f.clock.now());
  EXPECT_FALSE(server.keeper().dirty());
  server.advanceClock();  // nothing more is due
  EXPECT_EQ(played(server), 12);
}

TEST(RoundClock, ALongPauseIsCaughtUp120DaysAStepWithSavesSpacedOut) {
  ServerFixture f;
  f.writeData("settings.json", R"({"minutesPerDay": 1})");
  DravikServer& server = f.open();
  // Ten real days at a minute per game day make 14400 days due, far more than one step may play,
  // so each of the three steps below adds exactly 120.
  f.clock.advance(10 * 24h);
  server.advanceClock();
  EXPECT_EQ(played(server), 120);
  server.waitForSaves();
  EXPECT_EQ(server.keeper().lastSave(), f.clock.now());  // more than 30 s since the last save
  f.clock.advance(500ms);
  server.advanceClock();
  EXPECT_EQ(played(server), 240);
  server.waitForSaves();
  // The last save is still the one from the first step, 500 ms ago, although 120 more days have
  // been played since.
  EXPECT_EQ(server.keeper().lastSave(), f.clock.now() - 500ms);  // too soon for another
  // This brings the distance from the last save to 30.5 seconds, so the next step saves again.
  f.clock.advance(30s);
  server.advanceClock();
  server.waitForSaves();
  EXPECT_EQ(server.keeper().lastSave(), f.clock.now());
  EXPECT_EQ(played(server), 360);
}

TEST(RoundClock, ARegistrationRoundWithNobodyMovesItsStartAndOneWithAPlayerStarts) {
  ServerFixture f;
  // Zero late registration hours make an empty round move its start; the next test leaves the
  // setting at its default and sees an empty round start instead.
  f.writeData("settings.json", R"({"lateRegistrationHours": 0, "registrationHours": 6})");
  f.config.roundMinutes = 600;
  DravikServer& server = f.open();
  GameRound& r = server.round();
  r.registration = true;
  f.clock.advance(1min);
  server.advanceClock();
  EXPECT_TRUE(r.registration);
  // The new start is counted from now, not from the old start, and the end moves with it so the
  // round keeps its full 600 minutes.
  EXPECT_EQ(r.start, f.clock.now() + 6h);
  EXPECT_EQ(r.end, r.start + 10h);
  const std::int64_t day = r.state().day;

  // A waiting player counts for this round by having both reg set and the round's id. Once there
  // is one, the start time stays where it is.
  PlayerRecord& a = server.players().create("dev-waiting", "ينتظر", f.clock.now());
  a.reg = true;
  a.round = r.id;
  server.advanceClock();  // before the start: waits
  EXPECT_TRUE(r.registration);
  // Lands exactly on the start set earlier, so the start time itself already counts as reached.
  f.clock.advance(6h);
  server.advanceClock();
  EXPECT_FALSE(r.registration);
  EXPECT_TRUE(a.country);
  EXPECT_EQ(r.state().day, day);  // no game day runs in the step that starts it
}

TEST(RoundClock, LateRegistrationStartsARoundWithNobodyAtItsTime) {
  ServerFixture f;
  DravikServer& server = f.open();
  server.round().registration = true;
  f.clock.advance(1s);
  server.advanceClock();
  EXPECT_FALSE(server.round().registration);
}

TEST(RoundClock, TheEndFinishesOnceAndNoDayRunsAfter) {
  ServerFixture f;
  f.config.roundMinutes = 60;
  f.writeData("settings.json", R"({"minutesPerDay": 1})");
  DravikServer& server = f.open();
  f.clock.advance(30min);
  server.advanceClock();
  EXPECT_EQ(played(server), 30);
  // Past the end: the days up to the end are played first, the last one among them.
  f.clock.advance(31min);
  server.advanceClock();
  EXPECT_TRUE(server.finished());
  // At one minute per day, 61 minutes have passed in a 60-minute round: the days stop at 60 and
  // the extra minute adds none.
  EXPECT_EQ(played(server), 60);
  f.clock.advance(1h);
  server.advanceClock();
  EXPECT_EQ(played(server), 60);
}

TEST(RoundClock, MaintenanceHoldsTheClock) {
  ServerFixture f;
  f.writeData("settings.json", R"({"minutesPerDay": 1})");
  f.writeData("maintenance.json", R"({"on": true})");
  DravikServer& server = f.open();
  f.clock.advance(10min);
  server.advanceClock();
  // Ten days would be due at this pace, so zero shows that maintenance holds the clock altogether.
  EXPECT_EQ(played(server), 0);
}

TEST(RoundClock, PresenceCountsRecentAndConnectedPlayersAsHuman) {
  struct Case {
    std::chrono::minutes seenAgo;
    bool connected;
    bool human;
  };
  // The limit is 60 minutes and is exclusive: 59 minutes still count as human and 60 do not, while
  // a connected player counts however long ago they were seen.
  for (const Case& c : {Case{59min, false, true}, Case{60min, false, false}, Case{600min, true, true}}) {
    SCOPED_TRACE(c.seenAgo.count());
    ServerFixture f;
    DravikServer& server = f.open();
    PlayerRecord& a = f.leader(kArvand, "dev-leader");
    a.seen = f.clock.now() - c.seenAgo;
    // An assistant of another country counts for nobody: only led countries are human.
    PlayerRecord& helper = server.players().create("dev-helper", "مساعد", f.clock.now());
    helper.aRnd = server.round().id;
    helper.aOf = kKestria;
    const std::shared_ptr<Session> session = server.openSession(std::make_shared<RecordingLink>(), "");
    if (c.connected) {
      // Connects the player by hand, setting both the session's account and the ledger's list of
      // sessions under the player's token.
      session->account = &a;
      server.ledger().sessions[a.token].push_back(session.get());
    }
    server.applyAutopilot(f.clock.now());
    const auto& humans = server.round().state().humans;
    EXPECT_EQ(std::count(humans.begin(), humans.end(), kArvand), c.human ? 1 : 0);
    EXPECT_EQ(std::count(humans.begin(), humans.end(), kKestria), 0);
    const auto& away = server.round().state().awayCountries;
    // Being human and being away are separate: a leader seen 59 minutes ago without a connection
    // is on both lists.
    EXPECT_EQ(std::count(away.begin(), away.end(), kArvand), c.connected ? 0 : 1);
    // The ledger holds raw pointers, and session is destroyed before the fixture because it was
    // declared later, so the list is emptied first.
    server.ledger().sessions.clear();
  }
}

TEST(RoundClock, LeadersSharingADeviceOrAnAddressAreLinked) {
  struct Case {
    const char* name;
    std::string deviceA, deviceB, ipA, ipB, greetedB;
    bool linked;
  };
  // Devices are compared only up to the #, so "phone-1234#old" matches "phone-1234". For
  // addresses, one noted at a greeting links as well as the stored one does.
  const std::vector<Case> cases = {
      {"device before #", "phone-1234#old", "phone-1234", "1.1.1.1", "2.2.2.2", "", true},
      {"shared address", "phone-aaaa", "phone-bbbb", "1.1.1.1", "1.1.1.1", "", true},
      {"address at a greeting", "phone-aaaa", "phone-bbbb", "1.1.1.1", "", "1.1.1.1", true},
      {"nothing shared", "phone-aaaa", "phone-bbbb", "1.1.1.1", "2.2.2.2", "3.3.3.3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerFixture f;
    DravikServer& server = f.open();
    // The leader of the higher index is made first on purpose: the key must still be "0_1", the
    // lower index in front, whatever the order of the records.
    PlayerRecord& a = f.leader(kBaltora, c.deviceA);
    PlayerRecord& b = f.leader(kArvand, c.deviceB);
    a.ip = c.ipA;
    b.ip = c.ipB;
    if (!c.greetedB.empty()) server.ledger().sawIp(b, c.greetedB);
    f.clock.advance(5min);
    server.linkPlayers();
    EXPECT_EQ(server.linkedPairs.contains("0_1"), c.linked);
    EXPECT_EQ(server.linkedPairs.size(), c.linked ? 1u : 0u);
    // The pair must also reach the simulation's transfer guard, not just the server's own set.
    EXPECT_EQ(server.round().sim->guard().isLinked(kArvand, kBaltora), c.linked);
  }
  // At most every 5 minutes.
  ServerFixture f;
  DravikServer& server = f.open();
  f.clock.advance(5min);
  // This run finds nobody but uses up the interval, so the pair seated next is missed at 4 minutes
  // and found at 5.
  server.linkPlayers();
  f.leader(kBaltora, "same-device");
  f.leader(kArvand, "same-device#2");
  f.clock.advance(4min);
  server.linkPlayers();
  EXPECT_TRUE(server.linkedPairs.empty());
  f.clock.advance(1min);
  server.linkPlayers();
  EXPECT_EQ(server.linkedPairs, std::set<std::string>{"0_1"});
}

TEST(RoundClock, NoticesReachLeadersAndAssistantsAndQueuesKeepTheNewest40) {
  ServerFixture f;
  DravikServer& server = f.open();
  PlayerRecord& lead = f.leader(kArvand, "dev-leader");
  PlayerRecord& helper = server.players().create("dev-helper", "مساعد", f.clock.now());
  helper.aRnd = server.round().id;
  helper.aOf = kArvand;
  PlayerRecord& other = f.leader(kBaltora, "dev-other1");
  // The queue starts at its limit of 40, so the three new notices push out the three oldest and
  // "old 3" becomes the first.
  for (int i = 0; i < 40; ++i)
    server.ledger().noticeQueues[lead.token].push_back(json::object{{"t", "old " + std::to_string(i)}});
  Sim& sim = *server.round().sim;
  for (int i = 0; i < 3; ++i) {
    // Only the last notice is an alert; the serialized forms below show that the "a" key is left
    // out entirely when it is not set.
    SimNotice n(NoticeKind::war, "جديد " + std::to_string(i), {.province = 4, .alert = i == 2});
    n.country = kArvand;
    sim.notices.push_back(n);
  }
  const std::set<std::string> told = server.ledger().routeNotices();
  EXPECT_EQ(told, (std::set<std::string>{lead.token, helper.token}));
  EXPECT_TRUE(sim.notices.empty());
  const auto& queue = server.ledger().noticeQueues[lead.token];
  ASSERT_EQ(queue.size(), 40u);
  EXPECT_EQ(queue.front().at("t"), "old 3");
  EXPECT_EQ(json::serialize(queue.back()), R"({"k":"war","t":"جديد 2","p":4,"a":true})");
  EXPECT_EQ(json::serialize(queue[38]), R"({"k":"war","t":"جديد 1","p":4})");
  EXPECT_EQ(server.ledger().noticeQueues[helper.token].size(), 3u);
  // Uses contains() because operator[] would create the very entry whose absence is being checked.
  EXPECT_FALSE(server.ledger().noticeQueues.contains(other.token));

  // A direct message may leave a queue longer until the next routing.
  server.ledger().tell(lead, "رسالة");
  EXPECT_EQ(server.ledger().noticeQueues[lead.token].size(), 41u);
  EXPECT_EQ(json::serialize(server.ledger().noticeQueues[lead.token].back()),
            R"({"k":"diplomacy","t":"رسالة","a":true})");
}

TEST(RoundClock, InviteRewardsPayAfter72HoursOfPlay) {
  struct Case {
    const char* name;
    std::chrono::hours signedUpAgo;
    std::chrono::hours seenAgo;
    bool inviterKept;
    const char* mode;
    bool paid;
  };
  // A reward needs 72 hours since signing up and a recent visit: 71 hours is too early, and at 80
  // hours a visit 1 hour ago pays while one 25 hours ago does not. An erased inviter does not cost
  // the invitee the reward, but the challenge mode pays nobody.
  const std::vector<Case> cases = {
      {"too early", 71h, 0h, true, "sim", false},
      {"away too long", 80h, 25h, true, "sim", false},
      {"due", 80h, 1h, true, "sim", true},
      {"inviter erased", 80h, 1h, false, "sim", true},
      {"no gold", 80h, 1h, true, "challenge", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerFixture f;
    f.writeData("settings.json", std::string(R"({"mode": ")") + c.mode + "\"}");
    DravikServer& server = f.open();
    PlayerRecord& inviter = server.players().create("dev-inviter", "الداعي", f.clock.now());
    PlayerRecord& invitee = f.leader(kArvand, "dev-invitee", "المدعو");
    invitee.rb = inviter.token;
    invitee.rat = f.clock.now() - c.signedUpAgo;
    invitee.seen = f.clock.now() - c.seenAgo;
    // After this the inviter reference must not be read, which is why its gold is checked only
    // when the record was kept.
    if (!c.inviterKept) server.players().remove(inviter);
    server.inviteTick();
    EXPECT_EQ(invitee.gold, c.paid ? 100 : 0);
    EXPECT_EQ(invitee.rp, c.paid);
    if (c.inviterKept) {
      EXPECT_EQ(inviter.gold, c.paid ? 100 : 0);
    }
    if (c.paid) {
      // The log line is written even when the inviter is gone, with "?" standing in for the name.
      EXPECT_TRUE(f.logged(std::string("invite reward: المدعو (invited by ") +
                           (c.inviterKept ? "الداعي" : "?") + ") +100 gold each"));
      // Once only.
      server.inviteTick();
      // A second tick under the same conditions must leave the gold at 100, not raise it to 200.
      EXPECT_EQ(invitee.gold, 100);
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

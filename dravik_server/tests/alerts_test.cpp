// Alerts in the server: each account's list, the ids, the engine's notices
// that become alerts, and the phone pushes to absent players with their
// ten-minute limit, against a local stand-in of the push service.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <set>
#include <thread>

#include "engine/core/sim_notice.h"
#include "push_sender.h"
#include "server_fixture.h"
#include "service_account.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

struct Alerts {
  // The config must be complete before open() starts the server. Without withPush no sender is
  // installed, so alerts are only listed and no phone is contacted.
  explicit Alerts(bool withPush = true) {
    fx.config.caFile = stub.certificate().cert.string();
    fx.config.loopbackHosts = {PushStub::kTokenHost, PushStub::kSendHost};
    fx.config.pushTokenUrl = stub.tokenUrl();
    fx.config.pushSendHost = stub.sendHost();
    fx.open();
    if (withPush) server().alerts().sender = server().alerts().senderOf(serviceAccountJson(key.pem()));
  }
  DravikServer& server() { return *fx.server; }
  // Makes a leader who has no session, which is what lets alerts go out as pushes. The phones are
  // stored under the account's token, and an empty list stands for a player without any.
  PlayerRecord& offline(int country, const std::string& device, std::vector<std::string> phones) {
    PlayerRecord& a = fx.leader(country, device);
    server().alerts().devices[a.token] = std::move(phones);
    return a;
  }
  /// Waits (bounded) until every push started has come back to the server.
  void settle() {
    // Waits at most 2000 times 5 ms, about ten seconds. Sends, logs and device lists may only be
    // checked after this, because pushes finish in the background. The assertion leaves only this
    // helper, so the calling test runs on after a failure.
    for (int i = 0; i < 2000 && server().alerts().pushesRunning.load() > 0; ++i)
      std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server().alerts().pushesRunning.load(), 0);
  }
  std::vector<std::pair<std::string, std::string>> titlesAndBodies() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const json::object& s : stub.sends()) {
      const json::object& n = s.at("message").at("notification").as_object();
      out.emplace_back(n.at("title").as_string(), n.at("body").as_string());
    }
    return out;
  }
  TestKey key;
  ServerFixture fx;
  PushStub stub{fx.folder.path(), key};
};

TEST(AlertList, KeepsTheNewestThirtyWithIdsRisingOverAccountsAndRestarts) {
  Alerts w(false);
  PlayerRecord& a = w.fx.leader(0, "d1");
  PlayerRecord& b = w.fx.leader(1, "d2");
  // The tokens are copied because the records belong to a server that reopen() replaces further
  // down.
  const std::string aToken = a.token;
  const std::string bToken = b.token;
  w.server().round().state().day = 40;
  // With 31 alerts and room for 30, the oldest falls out, leaving ids 2 to 31. The other account's
  // alert then gets 32, since all accounts share one counter.
  for (int i = 1; i <= 31; ++i) w.server().alerts().add(aToken, "تنبيه " + std::to_string(i), std::nullopt);
  w.server().alerts().add(bToken, "قصف", 7, "war");
  const json::array& list = w.server().alerts().lists[aToken];
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front().at("id"), 2);
  EXPECT_EQ(list.front().at("t"), "تنبيه 2");
  EXPECT_EQ(list.back().at("id"), 31);
  // Province and topic only when given, in their places.
  EXPECT_EQ(json::serialize(list.back()),
            R"({"id":31,"at":"2026-03-01T12:00:00.000Z","t":"تنبيه 31","day":40})");
  EXPECT_EQ(json::serialize(w.server().alerts().lists[bToken].at(0)),
            R"({"id":32,"at":"2026-03-01T12:00:00.000Z","t":"قصف","p":7,"k":"war","day":40})");
  EXPECT_TRUE(w.server().alerts().listsDirty);

  // The save must finish before the reopen, or the lists and the counter would not be on disk to
  // be read back. The next id is then 33.
  w.server().keeper().save().wait();
  w.fx.reopen();
  w.server().alerts().add(bToken, "بعد الإقلاع", std::nullopt);
  EXPECT_EQ(w.server().alerts().lists[bToken].size(), 2u);
  EXPECT_EQ(w.server().alerts().lists[bToken].back().at("id"), 33);
  EXPECT_EQ(w.server().alerts().lists[aToken].size(), 30u);
}

TEST(AlertList, NoticesMarkedAsAlertsAndDirectWordsBecomeAlerts) {
  Alerts w(false);
  PlayerRecord& a = w.fx.leader(0, "d1");
  Sim& sim = *w.server().round().sim;
  // The two notices have the same kind and country and differ in the alert flag, so only the
  // marked one may reach the list.
  SimNotice marked(NoticeKind::war, "هجوم على الحدود", {.province = 3, .alert = true});
  marked.country = 0;
  SimNotice plain(NoticeKind::war, "خبر عادي", {});
  plain.country = 0;
  sim.notices = {marked, plain};
  w.server().ledger().routeNotices();
  // Words told directly to a player become an alert without being marked, and carry neither
  // province nor topic.
  w.server().ledger().tell(a, "رسالة من القائد");
  const json::array& list = w.server().alerts().lists[a.token];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("t"), "هجوم على الحدود");
  EXPECT_EQ(list[0].at("p"), 3);
  EXPECT_EQ(list[0].at("k"), "war");
  EXPECT_EQ(list[1].at("t"), "رسالة من القائد");
  EXPECT_FALSE(list[1].as_object().contains("p"));
  EXPECT_FALSE(list[1].as_object().contains("k"));
}

TEST(AlertPush, OnlinePlayersAndPlayersWithoutPhonesGetNone) {
  Alerts w;
  PlayerRecord& here = w.offline(0, "d1", {"phone-1"});
  PlayerRecord& bare = w.offline(1, "d2", {});
  TestSession s(w.server());
  // The hello makes this player count as online, so the registered phone is left alone. The other
  // player is offline but has no phone. The alert is still listed either way.
  s.hello(here.token);
  w.server().alerts().add(here.token, "أنت متصل", std::nullopt);
  w.server().alerts().add(bare.token, "بلا جوال", std::nullopt);
  w.settle();
  EXPECT_TRUE(w.stub.sends().empty());
  EXPECT_EQ(w.server().alerts().lists[here.token].size(), 1u);
}

TEST(AlertPush, SixPushesInTenMinutesTheSixthASummary) {
  Alerts w;
  PlayerRecord& a = w.offline(0, "d1", {"phone-1"});
  // The alerts come at minutes 0 to 6. The first five are sent as they are, the sixth is replaced
  // by a summary and the seventh is not sent, though all seven are listed. Settling after each one
  // keeps the sends in order for the comparison.
  for (int i = 1; i <= 7; ++i) {
    w.server().alerts().add(a.token, "قصف " + std::to_string(i), std::nullopt);
    w.settle();
    w.fx.clock.advance(1min);
  }
  std::vector<std::pair<std::string, std::string>> expected;
  for (int i = 1; i <= 5; ++i) expected.emplace_back("زنتار: هجوم على دولتك!", "قصف " + std::to_string(i));
  expected.emplace_back("زنتار: أحداث كثيرة في دولتك", "افتح اللعبة لترى كل ما حدث");
  EXPECT_EQ(w.titlesAndBodies(), expected);
  EXPECT_EQ(w.server().alerts().lists[a.token].size(), 7u);

  // Exactly ten minutes after the first push it still counts; a moment later it does not.
  w.fx.clock.set(fixtureNow() + 10min);
  w.server().alerts().add(a.token, "قصف 8", std::nullopt);
  w.settle();
  EXPECT_EQ(w.stub.sends().size(), 6u);
  w.fx.clock.set(fixtureNow() + 10min + 1s);
  w.server().alerts().add(a.token, "ترقية", std::nullopt, "build");
  w.settle();
  ASSERT_EQ(w.stub.sends().size(), 7u);
  EXPECT_EQ(w.titlesAndBodies().back().first, "زنتار: أحداث كثيرة في دولتك");
}

TEST(AlertPush, TopicSetsTitleAndChannel) {
  Alerts w;
  PlayerRecord& a = w.offline(0, "d1", {"phone-1"});
  w.server().alerts().add(a.token, "اكتملت ترقية الميناء", std::nullopt, "build");
  // This alert has no topic, just like the bombing alerts in the test above, yet gets a different
  // title: without a topic, the wording of the alert decides.
  w.server().alerts().add(a.token, "بلتورا أعلنت الحرب عليك", std::nullopt);
  w.settle();
  const auto sends = w.stub.sends();
  ASSERT_EQ(sends.size(), 2u);
  // Both pushes run at once and may arrive in either order, so they are compared as a set.
  std::set<std::pair<std::string, std::string>> got;
  for (const json::object& s : sends)
    got.emplace(s.at("message").at("notification").at("title").as_string(),
                s.at("message").at("android").at("notification").at("channel_id").as_string());
  EXPECT_EQ(got, (std::set<std::pair<std::string, std::string>>{{"زنتار: اكتملت الترقية", "dravik_progress"},
                                                                {"زنتار: إعلان حرب!", "dravik_attacks"}}));
}

TEST(AlertPush, UnregisteredPhonesAreDroppedAndFailuresLogged) {
  Alerts w;
  PlayerRecord& a = w.offline(0, "d1", {"s404-gone", "phone-kept", "s400-stale", "s500-busy"});
  w.server().alerts().add(a.token, "قصف", std::nullopt);
  w.settle();
  EXPECT_EQ(w.stub.sends().size(), 4u);
  EXPECT_EQ(w.server().alerts().devices[a.token], (std::vector<std::string>{"phone-kept", "s500-busy"}));
  EXPECT_TRUE(w.server().alerts().devicesDirty);
  EXPECT_TRUE(w.fx.logged(R"(push failed: FCM 500: {"error":"backend trouble"})"));
  // The shortened list must reach push.json as well, or the dropped phones would return at the
  // next start.
  w.server().keeper().save().wait();
  EXPECT_EQ(json::parse(w.fx.readData("push.json")).as_object(),
            (json::object{{a.token, json::array{"phone-kept", "s500-busy"}}}));
}

TEST(AlertPush, TokenEndpointFailureIsLoggedAndTheAlertKept) {
  Alerts w;
  // Without an access token no phone can be judged, so the device stays registered.
  w.stub.refuseToken = true;
  PlayerRecord& a = w.offline(0, "d1", {"phone-1"});
  w.server().alerts().add(a.token, "قصف", std::nullopt);
  w.settle();
  EXPECT_TRUE(w.fx.logged("push failed: Google token 401: unauthorized_client"));
  EXPECT_EQ(w.server().alerts().devices[a.token], (std::vector<std::string>{"phone-1"}));
  EXPECT_EQ(w.server().alerts().lists[a.token].size(), 1u);
  // The time of the failed push is recorded all the same, so it uses up one place in the
  // ten-minute limit.
  EXPECT_EQ(w.server().alerts().pushTimes[a.token].size(), 1u);
}

TEST(AlertPush, ServiceAccountInTheDataFolderIsLoadedAtStart) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Both files carry the same key and differ only in their type. A file of type "user" is passed
  // over: the server still starts, but has no sender.
  for (const Case& c : {Case{"valid", true}, Case{"a user's file", false}}) {
    SCOPED_TRACE(c.name);
    TestKey key;
    ServerFixture fx;
    PushStub stub{fx.folder.path(), key};
    fx.config.caFile = stub.certificate().cert.string();
    fx.config.loopbackHosts = {PushStub::kTokenHost, PushStub::kSendHost};
    fx.config.pushTokenUrl = stub.tokenUrl();
    fx.config.pushSendHost = stub.sendHost();
    // The file must be in place before open(), because the key is read while the server starts.
    fx.writeData("firebase.json", serviceAccountJson(key.pem(), c.valid ? "service_account" : "user"));
    fx.open();
    ASSERT_EQ(fx.server->alerts().sender != nullptr, c.valid);
    if (!c.valid) continue;
    // The loaded client talks to the configured endpoints.
    PlayerRecord& a = fx.leader(0, "d1");
    fx.server->alerts().devices[a.token] = {"phone-1"};
    fx.server->alerts().add(a.token, "قصف", std::nullopt);
    for (int i = 0; i < 2000 && fx.server->alerts().pushesRunning.load() > 0; ++i)
      std::this_thread::sleep_for(5ms);
    EXPECT_EQ(stub.sends().size(), 1u);
    EXPECT_EQ(stub.badAssertions(), 0);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing

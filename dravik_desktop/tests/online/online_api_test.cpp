// The HTTP client against the real round server and against a stand-in that
// answers what no real server would.

#include <QtNetwork/QTcpServer>

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "features/online/online_api.h"
#include "online/online_test_support.h"
#include "support/fake_http_server.h"
#include "support/limit_clock.h"
#include "support/round_server_process.h"
#include "support/ui_harness.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using test::failureOf;
using test::FakeHttpServer;
using test::RoundServerProcess;
using test::valueOf;

using test::LimitClock;

json::value bodyOf(const test::SeenRequest& seen) {
  return json::parse(seen.body.toStdString());
}

TEST(OnlineAddress, ParsesTypedAddressesToABase) {
  struct Case {
    const char* typed;
    const char* base;  // empty: fails with `error`
    const char* error;
  };
  const Case cases[] = {
      {" host:8080 ", "http://host:8080", ""},
      {"https://s2.dravik.example/lobby?x=1#top", "https://s2.dravik.example", ""},
      {"HTTPS://Play.Example", "https://play.example", ""},
      {"http://user:secret@host", "http://host", ""},
      {"10.0.0.7", "http://10.0.0.7", ""},
      {"   \t ", "", "اكتب عنوان الخادم أولاً"},
      {"", "", "اكتب عنوان الخادم أولاً"},
      {"http://", "", "عنوان الخادم غير صحيح"},
      {"host:99999", "", "عنوان الخادم غير صحيح"},
      // Another scheme is no server: it was once asked over http as a host named after the scheme.
      {"ftp://host/x", "", "عنوان الخادم غير صحيح"},
      {"file:///etc/passwd", "", "عنوان الخادم غير صحيح"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    try {
      const QUrl base = OnlineApi::parseAddress(qtext(c.typed));
      EXPECT_EQ(base.toString().toStdString(), c.base);
      EXPECT_TRUE(base.path().isEmpty());
    } catch (const OnlineException& e) {
      EXPECT_EQ(e.message.toStdString(), c.error);
      EXPECT_FALSE(e.status);
    }
  }
}

TEST(OnlineAddress, LinkAddressFollowsTheScheme) {
  EXPECT_EQ(OnlineApi::at(QStringLiteral("host:8080")).wsUri().toString(),
            QStringLiteral("ws://host:8080/ws"));
  EXPECT_EQ(OnlineApi::at(QStringLiteral("https://play.example")).wsUri().toString(),
            QStringLiteral("wss://play.example/ws"));
}

TEST(OnlineAddress, SecretsGoOnlyToHttpsOrThisMachine) {
  for (const char* address :
       {"https://play.example", "http://127.0.0.1:9", "http://localhost:9", "http://[::1]:9"})
    EXPECT_TRUE(OnlineApi::at(qtext(address)).secure()) << address;
  // Refused before anything is sent: no server has to exist there.
  const OnlineApi plain = OnlineApi::at(QStringLiteral("http://192.0.2.1:8080"));
  EXPECT_FALSE(plain.secure());
  const std::vector<QFuture<json::object>> calls = {
      plain.owner(QStringLiteral("k"), QStringLiteral("owner-summary")), plain.adminChat(QStringLiteral("k")),
      plain.adminSend(QStringLiteral("k"), QStringLiteral("hi"))};
  for (const auto& call : calls) {
    EXPECT_TRUE(call.isFinished());
    const auto failure = failureOf(call);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, qtext("لا يُرسل الرمز إلا إلى خادم باتصال آمن (https)"));
  }
  const auto recover = plain.recover(QStringLiteral("d"), QStringLiteral("0100"), QStringLiteral("code"));
  EXPECT_TRUE(recover.isFinished());
  EXPECT_TRUE(failureOf(recover));
}

class OnlineApiRealServer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The desktop reads its own section of app.json: only "p" = "windows" gives build 32.
    server = new RoundServerProcess(
        {.files = {
             {QStringLiteral("app.json"),
              R"({"build":40,"version":"phone","pc":{"build":32,"minBuild":31,"version":"1.9.0"}})"},
             {QStringLiteral("announce.json"), R"({"title":"بطولة","body":"","prizes":["ذهب"]})"},
             {QStringLiteral("servers.json"), R"([{"name":"جولة 2","address":"http://127.0.0.1:9"}])"}}});
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(server->started()); }

  OnlineApi api() const { return OnlineApi::at(server->address()); }

  static RoundServerProcess* server;
};

RoundServerProcess* OnlineApiRealServer::server = nullptr;

TEST_F(OnlineApiRealServer, PublicRoutesAnswer) {
  const RoundInfo round = valueOf(api().round());
  EXPECT_GE(round.id, 1);
  EXPECT_EQ(round.mode, "sim");
  EXPECT_TRUE(valueOf(api().history()).empty());
  const json::array servers = valueOf(api().servers());
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].at("name"), "جولة 2");
  EXPECT_EQ(valueOf(api().announce()).at("title"), "بطولة");
  const json::object version = valueOf(api().version());
  EXPECT_EQ(version.at("build"), 32);
  EXPECT_EQ(version.at("version"), "1.9.0");
  EXPECT_EQ(version.at("maintenance").at("on"), false);
}

TEST_F(OnlineApiRealServer, JoinGivesATokenThatTheAccountViewKnows) {
  const JoinResult joined =
      valueOf(api().join(QStringLiteral("abcdefghij0123456789"), QStringLiteral("ليلى")));
  ASSERT_FALSE(joined.token.isEmpty());
  EXPECT_FALSE(joined.countryAr.isEmpty());
  EXPECT_GE(joined.round.id, 1);
  const json::object me = valueOf(api().me(joined.token));
  EXPECT_EQ(me.at("playing"), true);
  EXPECT_EQ(me.at("name"), "ليلى");
  EXPECT_EQ(me.at("countryAr").as_string(), joined.countryAr.toStdString());
  // A token the server never gave is unknown.
  const auto unknown = failureOf(api().me(QStringLiteral("nobody")));
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

TEST_F(OnlineApiRealServer, AdministrationWithoutTheTokenIsForbidden) {
  const auto refused = failureOf(api().owner(QStringLiteral("not-the-key"), QStringLiteral("owner-summary")));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, QStringLiteral("forbidden"));
  EXPECT_EQ(refused->status, 403);
  // With the token the same server answers.
  EXPECT_EQ(server->admin(QStringLiteral("GET"), QStringLiteral("/admin/bans")).status, 200);
}

TEST(OnlineApiRequest, SendsWhatEachOperationAsks) {
  FakeHttpServer fake(test::httpAnswer(200, R"({"token":"t","country":"EGY","countryAr":"مصر","round":{}})"));
  const OnlineApi api = OnlineApi::at(fake.address());
  failureOf(api.join(QStringLiteral("dev"), QStringLiteral("n")));  // the empty round is no RoundInfo
  failureOf(api.join(QStringLiteral("dev"), QStringLiteral("n"), QStringLiteral("EGY")));
  failureOf(api.version());
  failureOf(api.missions(QStringLiteral("t"), std::nullopt, false));
  failureOf(api.missions(QStringLiteral("t"), QStringLiteral("m1"), true));
  failureOf(api.teamAct(QStringLiteral("t"), QStringLiteral("roles"), QStringLiteral("p2"),
                        std::vector<QString>{QStringLiteral("war")}));
  failureOf(api.owner(QStringLiteral("key"), QStringLiteral("owner-read"), json::object{{"id", 3}}));
  failureOf(api.owner(QStringLiteral("key"), QStringLiteral("owner-log")));
  const auto& seen = fake.requests();
  ASSERT_EQ(seen.size(), 8u);
  // Bodies keep their keys in order; a key without a value is left out.
  EXPECT_EQ(seen[0].target, "/api/join");
  EXPECT_EQ(seen[0].body, R"({"device":"dev","name":"n"})");
  EXPECT_EQ(seen[0].headers.value("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(seen[1].body, R"({"device":"dev","name":"n","country":"EGY"})");
  EXPECT_EQ(seen[2].method, "GET");
  EXPECT_EQ(seen[2].target, "/api/version?p=windows");
  EXPECT_TRUE(seen[2].body.isEmpty());
  EXPECT_EQ(seen[3].body, R"({"token":"t"})");
  EXPECT_EQ(seen[4].body, R"({"token":"t","claim":"m1","daily":true})");
  EXPECT_EQ(bodyOf(seen[5]), json::parse(R"({"token":"t","action":"roles","id":"p2","roles":["war"]})"));
  EXPECT_EQ(seen[6].method, "POST");
  EXPECT_EQ(seen[6].target, "/admin/owner-read");
  EXPECT_EQ(seen[6].headers.value("authorization"), "Owner key");
  EXPECT_EQ(seen[7].method, "GET");
  EXPECT_EQ(seen[7].target, "/admin/owner-log");
  EXPECT_FALSE(seen[0].headers.contains("authorization"));
}

TEST(OnlineApiRequest, FaultyAnswersBecomeReadableFailures) {
  const QByteArray big = QByteArray(OnlineApi::kMaxBody + 1, ' ');
  struct Case {
    const char* name;
    QByteArray answer;
    std::function<QFuture<void>(const OnlineApi&)> call;
    const char* message;
    std::optional<int> status;
  };
  auto round = [](const OnlineApi& a) { return a.round().then([](RoundInfo) {}); };
  auto history = [](const OnlineApi& a) { return a.history().then([](json::array) {}); };
  auto announce = [](const OnlineApi& a) { return a.announce().then([](json::object) {}); };
  auto join = [](const OnlineApi& a) {
    return a.join(QStringLiteral("d"), QStringLiteral("n")).then([](JoinResult) {});
  };
  auto recover = [](const OnlineApi& a) {
    return a.recover(QStringLiteral("d"), QStringLiteral("p"), QStringLiteral("c")).then([](RecoverResult) {
    });
  };
  const char* unclear = "رد غير مفهوم من الخادم";
  const Case cases[] = {
      {"html page", test::httpAnswer(404, "<html>not here</html>", "text/html"), round, unclear,
       std::nullopt},
      {"refusal with its reason", test::httpAnswer(403, R"({"error":"forbidden"})"), announce, "forbidden",
       403},
      {"refusal without one", test::httpAnswer(500, R"({"detail":1})"), announce, "رفض الخادم الطلب (500)",
       500},
      {"reason not a text", test::httpAnswer(409, R"({"error":7})"), announce, "رفض الخادم الطلب (409)", 409},
      {"object for a list", test::httpAnswer(200, "{}"), history, unclear, std::nullopt},
      {"list for an object", test::httpAnswer(200, "[]"), announce, unclear, std::nullopt},
      {"no token", test::httpAnswer(200, R"({"name":"x"})"), recover, unclear, std::nullopt},
      {"token not a text", test::httpAnswer(200, R"({"token":5,"country":"A","countryAr":"ب","round":{}})"),
       join, unclear, std::nullopt},
      {"round not a round", test::httpAnswer(200, R"({"id":"one"})"), round, unclear, std::nullopt},
      {"invalid UTF-8", test::httpAnswer(200, "{\"title\":\"\xff\xfe\"}"), announce, unclear, std::nullopt},
      {"empty body", test::httpAnswer(200, ""), announce, unclear, std::nullopt},
      {"trailing bytes", test::httpAnswer(200, "{} {}"), announce, unclear, std::nullopt},
      {"redirect not followed",
       "HTTP/1.1 302 Found\r\nLocation: http://192.0.2.1/\r\nContent-Length: 0\r\n\r\n", announce, unclear,
       std::nullopt},
      {"declared over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 9000000\r\n\r\n{}", announce, unclear,
       std::nullopt},
      {"streamed over the cap", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, announce, unclear,
       std::nullopt},
      // No HTTP answer at all reads as a broken link.
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", announce, "تعذر الاتصال. تأكد من الإنترنت وحاول مجدداً.",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttpServer fake(c.answer);
    const auto failure = failureOf(c.call(OnlineApi::at(fake.address())));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message.toStdString(), c.message);
    EXPECT_EQ(failure->status, c.status);
  }
}

TEST(OnlineApiRequest, ClosedPortIsNoConnection) {
  int port = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  const auto failure =
      failureOf(OnlineApi::at(QStringLiteral("127.0.0.1:") + QString::number(port)).announce());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, qtext("تعذر الاتصال. تأكد من الإنترنت وحاول مجدداً."));
  EXPECT_FALSE(failure->status);
}

TEST(OnlineApiRequest, SilentServerTimesOut) {
  struct Case {
    const char* name;
    QByteArray answer;  // empty: no head at all
    qint64 quiet;       // the longest wait that still has no failure
  };
  const Case cases[] = {
      {"no head", {}, OnlineApi::kHeadMs},
      {"a head, then a body that never ends",
       "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":", OnlineApi::kBodyMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LimitClock clock;
    FakeHttpServer fake(QByteArray{});
    const QFuture<json::object> call = OnlineApi::at(fake.address()).announce();
    // The client's network runs on its own thread: wait until it has reached the limit under test.
    ASSERT_TRUE(test::waitUntil(
        [&] { return clock.nextDueIn() == OnlineApi::kHeadMs && fake.requests().size() == 1; }));
    if (!c.answer.isEmpty()) {
      fake.write(c.answer);
      ASSERT_TRUE(test::waitUntil([&] { return clock.nextDueIn() == OnlineApi::kBodyMs; }));
    }
    clock.advance(c.quiet - 1);
    test::runFrame();
    EXPECT_FALSE(call.isFinished());
    clock.advance(1);
    const auto failure = failureOf(call);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, qtext("الخادم لا يستجيب"));
    EXPECT_FALSE(failure->status);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

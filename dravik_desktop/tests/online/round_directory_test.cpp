// The server list and the round listings over real round servers, a dead
// port and a stand-in that refuses the account view.

#include <QDir>
#include <QtNetwork/QTcpServer>

#include <algorithm>
#include <cstdio>

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/round_directory.h"
#include "online/online_test_support.h"
#include "online/session_fixture.h"
#include "support/fake_http_server.h"
#include "support/limit_clock.h"
#include "support/round_server_process.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using test::failureOf;
using test::FakeHttpServer;
using test::RoundServerProcess;
using test::valueOf;

QString deadAddress() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return QStringLiteral("http://127.0.0.1:") + QString::number(probe.serverPort());
}

class RoundDirectoryTest : public testing::Test {
 protected:
  RoundDirectoryTest() {
    config.prefsFolder = dir.path();
    OnlineConfig::install(&config);
  }
  ~RoundDirectoryTest() override { OnlineConfig::install(nullptr); }

  QTemporaryDir dir;
  OnlineConfig config;
};

TEST_F(RoundDirectoryTest, OfficialListRenamesAddsAndDropsTheDead) {
  RoundServerProcess other;
  ASSERT_TRUE(other.started());
  const QString dead = deadAddress();
  // The official server's list comes from its data folder, read on every request: written once the port is
  // known.
  RoundServerProcess official;
  ASSERT_TRUE(official.started());
  official.writeFile(QStringLiteral("servers.json"), QByteArray(R"([{"name":"الجولة الرسمية","address":")") +
                                                         official.address().toUtf8() + R"("},{"address":")" +
                                                         other.address().toUtf8() +
                                                         R"("},{"name":"مغلق","address":")" + dead.toUtf8() +
                                                         R"("},{"name":"بلا عنوان"},"x",{"address":""}])");
  config.officialAddress = official.address();
  auto prefs = OnlinePrefs::load();
  // The player plays on the other server.
  const OnlineApi otherApi = OnlineApi::at(other.address());
  const JoinResult joined = valueOf(otherApi.join(prefs->device(), QStringLiteral("p")));
  prefs->saveToken(other.address(), joined.round.id, joined.token);

  const RoundDirectory directory(prefs);
  const std::vector<ServerEntry> servers = valueOf(directory.servers());
  ASSERT_EQ(servers.size(), 3u);
  EXPECT_EQ(servers[0], (ServerEntry{qtext("الجولة الرسمية"), official.address()}));
  EXPECT_EQ(servers[1], (ServerEntry{qtext("جولة 2"), other.address()}));
  EXPECT_EQ(servers[2], (ServerEntry{qtext("مغلق"), dead}));

  const std::vector<RoundListing> listings = valueOf(directory.load());
  ASSERT_EQ(listings.size(), 2u);
  EXPECT_EQ(listings[0].server.address, official.address());
  EXPECT_FALSE(listings[0].token);
  EXPECT_TRUE(listings[0].me.empty());
  EXPECT_FALSE(listings[0].mine());
  EXPECT_EQ(listings[1].server.address, other.address());
  EXPECT_EQ(listings[1].round.id, joined.round.id);
  EXPECT_EQ(listings[1].token, joined.token);
  EXPECT_EQ(listings[1].me.at("playing"), true);
  EXPECT_TRUE(listings[1].mine());
  EXPECT_EQ(listings[1].api.base(), OnlineApi::parseAddress(other.address()));
  // The view is kept for the next time the server cannot answer.
  EXPECT_EQ(prefs->meFor(other.address(), joined.round.id).at("playing"), true);
}

TEST_F(RoundDirectoryTest, NoServerAnswers) {
  config.officialAddress = deadAddress();
  const RoundDirectory directory(OnlinePrefs::load());
  const std::vector<ServerEntry> servers = valueOf(directory.servers());
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].name, qtext("جولة 1"));
  const auto failure = failureOf(directory.load());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, qtext("تعذر الوصول إلى السيرفرات. تأكد من اتصالك بالإنترنت وحاول مجدداً."));
  EXPECT_FALSE(failure->status);
}

// No listing: the hub's error says what the servers did, not always that the player's connection failed.
TEST_F(RoundDirectoryTest, WhenNoServerAnswersTheErrorSaysWhatHappened) {
  struct Case {
    const char* name;
    QByteArray answer;  // the only server's answer to every request
    const char* message;
    std::optional<int> status;
  };
  const Case cases[] = {
      {"a refusal with its reason", test::httpAnswer(403, R"({"error":"\u202Eالخادم مغلق للصيانة"})"),
       "الخادم مغلق للصيانة", 403},
      {"a refusal without one", test::httpAnswer(500, "{}"), "رفض الخادم الطلب (500)", 500},
      {"an answer that does not read", test::httpAnswer(200, "<html></html>", "text/html"),
       "رد غير مفهوم من الخادم", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttpServer only(c.answer);
    config.officialAddress = only.address();
    const auto failure = failureOf(RoundDirectory(OnlinePrefs::load()).load());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message.toStdString(), c.message);
    EXPECT_EQ(failure->status, c.status);
  }
  // A server that says nothing at all.
  test::LimitClock clock;
  FakeHttpServer silent(QByteArray{});
  config.officialAddress = silent.address();
  QFuture<std::vector<RoundListing>> load = RoundDirectory(OnlinePrefs::load()).load();
  for (int asked = 0; asked < 2; ++asked) {  // its list, then its round
    ASSERT_TRUE(test::waitUntil([&] { return clock.nextDueIn() == OnlineApi::kHeadMs; }));
    clock.advance(OnlineApi::kHeadMs);
  }
  const auto failure = failureOf(load);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, qtext("الخادم لا يستجيب"));
  // One that cannot be reached keeps the list's own text (NoServerAnswers).
}

// The build's server is out of reach; the address the player saved finds the owner's round.
TEST_F(RoundDirectoryTest, TheSavedServerStandsInForTheBuildsOne) {
  RoundServerProcess owners;
  ASSERT_TRUE(owners.started());
  config.officialAddress = deadAddress();
  auto prefs = OnlinePrefs::load();
  prefs->setSavedServer(owners.address());
  const RoundDirectory directory(prefs);
  ASSERT_EQ(directory.builtIn().size(), 1u);
  EXPECT_EQ(directory.builtIn()[0], (ServerEntry{qtext("جولة 1"), owners.address()}));
  const std::vector<RoundListing> listings = valueOf(directory.load());
  ASSERT_EQ(listings.size(), 1u);
  EXPECT_EQ(listings[0].server.address, owners.address());
}

TEST_F(RoundDirectoryTest, AccountViewForgottenOrUnreachable) {
  struct Case {
    const char* name;
    QByteArray answer;
    std::size_t asks;
    bool keepsCache;
  };
  const Case cases[] = {
      {"unknown token", test::httpAnswer(404, R"({"error":"غير معروف"})"), 1, false},
      {"server failing", test::httpAnswer(500, "{}"), 2, true},
      {"unreadable answer", test::httpAnswer(200, "[]"), 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttpServer fake(c.answer);
    auto prefs = OnlinePrefs::load();
    prefs->saveMe(fake.address(), 4, json::object{{"registered", true}});
    const RoundDirectory directory(prefs);
    const json::object view = valueOf(
        directory.accountFor(OnlineApi::at(fake.address()), fake.address(), 4, QStringLiteral("tok")));
    EXPECT_EQ(fake.requests().size(), c.asks);
    EXPECT_EQ(view.empty(), !c.keepsCache);
    EXPECT_EQ(prefs->meFor(fake.address(), 4).empty(), !c.keepsCache);
  }
}

// The built-in server's list is the server's to write: however long, the client takes the first servers,
// asks them a few at a time, and never asks a listed server for a list of its own.
TEST_F(RoundDirectoryTest, ALongListIsCutAndAskedAFewAtATime) {
  test::MessageLog log;
  std::vector<QByteArray> seen;  // the listed servers' requests, in order
  FakeHttpServer listed([&](const test::SeenRequest& r) {
    seen.push_back(r.method + ' ' + r.target);
    return QByteArray();  // held: each waits for its time-out
  });
  const auto at = [&](int i) {
    // One stand-in behind every address: the same host and port, told apart by a path the client drops.
    return listed.address() + QStringLiteral("/s") + QString::number(i);
  };
  json::array list;
  for (int i = 0; i < 20'000; ++i) list.push_back(json::object{{"address", at(i).toStdString()}});
  FakeHttpServer official([&](const test::SeenRequest& r) {
    if (r.target == "/api/servers")
      return test::httpAnswer(200, QByteArray::fromStdString(json::serialize(list)));
    return test::httpAnswer(404, "{}");
  });
  // The last entry names the built-in server again: it still renames it where it stands.
  list.push_back(json::object{{"name", "الرسمي"}, {"address", official.address().toStdString()}});
  config.officialAddress = official.address();
  const RoundDirectory directory(OnlinePrefs::load());

  const std::vector<ServerEntry> servers = valueOf(directory.servers());
  ASSERT_EQ(servers.size(), RoundDirectory::kMaxServers);
  EXPECT_EQ(servers[0], (ServerEntry{qtext("الرسمي"), official.address()}));
  EXPECT_EQ(servers.back().address, at(RoundDirectory::kMaxServers - 2));
  EXPECT_EQ(log.all().filter(QStringLiteral("servers past the first")).size(), 1)
      << log.all().join(u'\n').toStdString();

  test::LimitClock clock;
  seen.clear();
  QFuture<std::vector<RoundListing>> load = directory.load();
  // The built-in server is among the first and refuses at once: its turn goes to the next.
  const std::size_t listedAsked = RoundDirectory::kAskedAtOnce;
  ASSERT_TRUE(
      test::waitUntil([&] { return seen.size() == listedAsked && clock.nextDueIn() == OnlineApi::kHeadMs; }));
  EXPECT_FALSE(test::waitUntil([&] { return seen.size() > listedAsked; }, 300));
  // Each one let go makes room for the next.
  clock.advance(OnlineApi::kHeadMs);
  ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 2 * listedAsked; }));
  for (const QByteArray& r : seen) EXPECT_EQ(r, "GET /api/round");
  for (int i = 0; i < 20 && !load.isFinished(); ++i) {
    ASSERT_TRUE(
        test::waitUntil([&] { return clock.nextDueIn() == OnlineApi::kHeadMs || load.isFinished(); }));
    clock.advance(OnlineApi::kHeadMs);
  }
  const auto failure = failureOf(load);
  ASSERT_TRUE(failure);
  EXPECT_EQ(seen.size(), RoundDirectory::kMaxServers - 1);
}

// Files and threads the process holds now.
std::size_t entriesOf(const char* folder) {
  const QDir dir(QString::fromLatin1(folder));
  return static_cast<std::size_t>(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// A list of 20,000 servers, none of which answers: the load asks a few, through one manager, and the
// process's open files and threads stay about where they were (each call's own manager once took a thread
// and sockets of its own, every listed server at once, until the files ran out).
TEST_F(RoundDirectoryTest, ALongListTakesFewFilesAndThreads) {
  const QString dead = deadAddress();
  json::array list;
  for (int i = 0; i < 20'000; ++i)
    list.push_back(
        json::object{{"address", (dead + QStringLiteral("/s") + QString::number(i)).toStdString()}});
  FakeHttpServer official([&](const test::SeenRequest& r) {
    if (r.target == "/api/servers")
      return test::httpAnswer(200, QByteArray::fromStdString(json::serialize(list)));
    return test::httpAnswer(404, "{}");
  });
  config.officialAddress = official.address();
  const RoundDirectory directory(OnlinePrefs::load());
  // One call first, so that what every call shares (the manager and its thread) is already there.
  (void)failureOf(OnlineApi::at(dead).announce());
  const std::size_t files = entriesOf("/proc/self/fd"), threads = entriesOf("/proc/self/task");
  std::size_t mostFiles = files, mostThreads = threads;
  QFuture<std::vector<RoundListing>> load = directory.load();
  ASSERT_TRUE(test::waitUntil(
      [&] {
        mostFiles = std::max(mostFiles, entriesOf("/proc/self/fd"));
        mostThreads = std::max(mostThreads, entriesOf("/proc/self/task"));
        return load.isFinished();
      },
      120'000));
  std::printf("a list of %zu servers: open files %zu, at most %zu; threads %zu, at most %zu\n", list.size(),
              files, mostFiles, threads, mostThreads);
  EXPECT_LT(mostFiles, files + 4 * RoundDirectory::kAskedAtOnce);
  EXPECT_LT(mostThreads, threads + 8);
  EXPECT_TRUE(failureOf(load));
}

TEST(RoundListingTest, MineNeedsATokenAndAPlace) {
  struct Case {
    bool token;
    const char* me;
    bool mine;
  };
  const Case cases[] = {
      {true, R"({"registered":true})", true},
      {true, R"({"playing":true})", true},
      {true, R"({"pendingAr":"مصر"})", true},
      {true, R"({"registered":false,"playing":false})", false},
      {true, "{}", false},
      {false, R"({"playing":true})", false},
      {true, R"({"playing":"yes"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.me);
    const RoundListing listing{{},
                               OnlineApi::at(QStringLiteral("h")),
                               {},
                               c.token ? std::optional<QString>(QStringLiteral("t")) : std::nullopt,
                               json::parse(c.me).as_object()};
    EXPECT_EQ(listing.mine(), c.mine);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

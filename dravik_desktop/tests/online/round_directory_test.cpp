// The server list and the round listings over real round servers, a dead
// port and a stand-in that refuses the account view.

#include <QtNetwork/QTcpServer>

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/round_directory.h"
#include "online/online_test_support.h"
#include "support/fake_http_server.h"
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
  // The official server's list comes from its data folder, read on every request: written once the port is known.
  RoundServerProcess official;
  ASSERT_TRUE(official.started());
  official.writeFile(QStringLiteral("servers.json"),
                     QByteArray(R"([{"name":"الجولة الرسمية","address":")") + official.address().toUtf8() +
                         R"("},{"address":")" + other.address().toUtf8() + R"("},{"name":"مغلق","address":")" +
                         dead.toUtf8() + R"("},{"name":"بلا عنوان"},"x",{"address":""}])");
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

TEST(RoundListingTest, MineNeedsATokenAndAPlace) {
  struct Case {
    bool token;
    const char* me;
    bool mine;
  };
  const Case cases[] = {
      {true, R"({"registered":true})", true},  {true, R"({"playing":true})", true},
      {true, R"({"pendingAr":"مصر"})", true},  {true, R"({"registered":false,"playing":false})", false},
      {true, "{}", false},                     {false, R"({"playing":true})", false},
      {true, R"({"playing":"yes"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.me);
    const RoundListing listing{{}, OnlineApi::at(QStringLiteral("h")), {},
                               c.token ? std::optional<QString>(QStringLiteral("t")) : std::nullopt,
                               json::parse(c.me).as_object()};
    EXPECT_EQ(listing.mine(), c.mine);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

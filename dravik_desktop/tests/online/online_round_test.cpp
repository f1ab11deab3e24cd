// The session against the real round server program on 127.0.0.1 (world2026
// on the fixture atlas): a joined account mirrors the world, its command is
// applied and shows in the next state, a cut link comes back, and the server's
// refusals (an unknown token, maintenance) end the session for good.
#include <QDir>
#include <QFile>

#include "features/online/online_api.h"
#include "online/session_fixture.h"
#include "support/loopback_relay.h"
#include "support/round_server_process.h"

#include "model/country_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::LoopbackRelay;
using test::RoundServerProcess;
using test::runFrame;
using test::valueOf;
using test::waitUntil;

class OnlineRoundTest : public test::SessionTest {
 protected:
  static OnlineApi apiOf(const RoundServerProcess& s) { return OnlineApi::at(s.address()); }
  static QString join(const RoundServerProcess& s, const QString& device) {
    return valueOf(apiOf(s).join(device, QStringLiteral("سالم"))).token;
  }
  static bool wait(const QFuture<GameState>& f) {
    return waitUntil([&] { return f.isFinished(); }, 120'000);
  }
};

TEST_F(OnlineRoundTest, AJoinedAccountPlaysThroughTheLinkAndComesBackAfterACut) {
  RoundServerProcess server;
  ASSERT_TRUE(server.started());
  const QString token = join(server, QStringLiteral("device-session-000001"));
  ASSERT_FALSE(token.isEmpty());
  LoopbackRelay relay(static_cast<quint16>(server.port()));
  session = linkTo(relay.port(), token);
  QFuture<GameState> first = session->connect();
  ASSERT_TRUE(wait(first));
  ASSERT_EQ(failure(first), QString());
  controller = session->makeController(first.takeResult(), profile);
  GameController& c = *controller;
  EXPECT_EQ(session->status(), LinkStatus::online);
  EXPECT_EQ(c.state().scenario, "world2026");
  EXPECT_GE(c.state().player, 0);
  ASSERT_TRUE(session->round());

  // A command is applied on the server, and the next adopted state shows it.
  const auto health = [&] {
    const double* share =
        c.state().countries[static_cast<std::size_t>(c.state().player)].budget.get(BudgetLine::health);
    return share ? *share : -1.0;
  };
  const double wanted = health() == 0.1 ? 0.12 : 0.1;
  const CommandResult done = answer(c.act(GameCommand::budget(BudgetLine::health, wanted)));
  EXPECT_TRUE(done.ok) << done.msg.value_or("");
  ASSERT_TRUE(waitUntil([&] { return health() == wanted; }, 60'000));

  // The link is cut: reconnecting, online again after the 2 s attempt, and commands go on.
  relay.cut();
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::reconnecting; }, 30'000));
  advance(OnlineSession::reconnectDelayMs(0));
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::online; }, 30'000));
  EXPECT_EQ(relay.accepted, 2);
  const CommandResult again = answer(c.act(GameCommand::budget(BudgetLine::health, 0.11)));
  EXPECT_TRUE(again.ok) << again.msg.value_or("");
  c.dispose();
  EXPECT_EQ(session->status(), LinkStatus::offline);
}

TEST_F(OnlineRoundTest, AnUnknownTokenAndMaintenanceEndTheSessionForGood) {
  RoundServerProcess server;
  ASSERT_TRUE(server.started());
  const QString token = join(server, QStringLiteral("device-session-000002"));
  {
    session = linkTo(static_cast<quint16>(server.port()), QStringLiteral("no-such-token"));
    QFuture<GameState> first = session->connect();
    ASSERT_TRUE(wait(first));
    EXPECT_EQ(failure(first), QStringLiteral("انضم إلى الجولة الحالية من جديد"));
    EXPECT_FALSE(session->gate());
    EXPECT_EQ(session->status(), LinkStatus::offline);
  }

  // The same folder again, now in maintenance.
  ASSERT_EQ(server.stop(), std::optional<int>(0));
  std::vector<std::pair<QString, QByteArray>> files;
  const QDir data(server.dataDir());
  for (const QString& name : data.entryList(QDir::Files)) {
    QFile f(data.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    files.emplace_back(name, f.readAll());
  }
  files.emplace_back(QStringLiteral("maintenance.json"),
                     R"({"on":true,"message":"صيانة قصيرة","until":"2026-12-17T18:00:00.000Z"})");
  RoundServerProcess closed({.files = files});
  ASSERT_TRUE(closed.started());
  session = linkTo(static_cast<quint16>(closed.port()), token);
  QFuture<GameState> first = session->connect();
  ASSERT_TRUE(wait(first));
  EXPECT_EQ(failure(first), QStringLiteral("صيانة قصيرة"));
  ASSERT_TRUE(session->gate());
  EXPECT_EQ(session->gate()->at("code"), "maintenance");
  EXPECT_EQ(session->gate()->at("until"), "2026-12-17T18:00:00.000Z");
  EXPECT_EQ(session->status(), LinkStatus::offline);
  advance(60'000);
  runFrame();
  EXPECT_EQ(session->status(), LinkStatus::offline);
  EXPECT_FALSE(session->socketOpen());
}

TEST_F(OnlineRoundTest, AMedievalRoundIsMirroredOnTheMedievalAtlas) {
  RoundServerProcess server({.files = {{QStringLiteral("settings.json"), R"({"mode":"medieval"})"}}});
  ASSERT_TRUE(server.started());
  const QString token = join(server, QStringLiteral("device-session-000003"));
  ASSERT_FALSE(token.isEmpty());
  AssetLoader loader(AssetLoader::folderReader(QStringLiteral(DRAVIK_FIXTURES_DIR)));
  const GameAssetsPtr modern = valueOf(loader.load());
  const GameAssetsPtr medieval = valueOf(loader.medieval());
  ASSERT_TRUE(modern && medieval);
  session = linkTo(static_cast<quint16>(server.port()), token, modern);
  session->setMedievalAssets(medieval);
  QFuture<GameState> first = session->connect();
  ASSERT_TRUE(wait(first));
  ASSERT_EQ(failure(first), QString());
  controller = session->makeController(first.takeResult(), profile);
  EXPECT_TRUE(controller->state().medieval());
  EXPECT_EQ(controller->assets().atlas, medieval->atlas);
  EXPECT_EQ(session->assetsFor("world2026"), modern);
  controller->dispose();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The friends match's host: its worker's answers and silences on a clock moved
// by hand (scripted workers), the addresses offered to friends, and the whole
// round server on its worker with two clients joining it over loopback.
#include <QDir>
#include <QFile>
#include <QtNetwork/QTcpServer>

#include <filesystem>

#include "app/kelvora_app.h"
#include "features/game/game_screen.h"
#include "features/online/enter_online_game.h"
#include "features/online/friends_match.h"
#include "features/online/online_api.h"
#include "features/online/server_cards.h"
#include "game/controller_fixture.h"
#include "game/game_controller.h"
#include "game/online/local_host.h"
#include "game/services/profile_service.h"
#include "game/services/screen_keeper.h"
#include "online/online_test_support.h"
#include "support/scripted_host.h"
#include "support/ui_harness.h"
#include "ui/page_stack.h"

#include "engine/commands/game_command.h"
#include "model/game_state.h"
#include "model/proposals.h"

namespace dravik {
// Follows a LocalHost from start to stop. start returns a future and hands the worker its start
// list; a port from the worker makes the host LocalHost::current(), while an error or silence
// fails the future and leaves no host. The scripted tests answer in the worker's place through
// startedWorker, ready and error, and the RealHostTest ones reach a real server through OnlineApi.
// The current host, the screen keeper and the setup are process-wide, so each fixture ends its
// match in TearDown while its members still exist. KeepOnLog's list of calls shows when a match
// counts as running.
inline namespace DRAVIK_UNITY_ID {

using test::failureOf;
using test::ScriptedHosts;
using test::valueOf;
using test::waitUntil;

// Stands in for the display's keeper and records each request in order. It is installed for
// exactly its own lifetime, and its destructor clears the slot instead of restoring an earlier
// keeper, so two of them must not overlap.
class KeepOnLog final : public ScreenKeeper {
 public:
  KeepOnLog() { ScreenKeeper::install(this); }
  ~KeepOnLog() override { ScreenKeeper::install(nullptr); }
  void keepOn(bool on) override { calls.push_back(on); }
  std::vector<bool> calls;
};

// A file that cannot be opened reads as empty, so a missing fixture shows up as a mismatch with
// the bytes the worker received.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ScriptedHostTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Holding the shared pointer keeps the host alive after stop, which already clears current().
    // A scripted worker may never confirm, so the clock jumps the whole limit and the stop ends
    // either way.
    if (auto host = LocalHost::current()) {
      (void)host->stop();
      clock.advance(LocalHost::kStopLimitMs);
    }
    // Lets pending deliveries run while the clock, keeper and scripted workers are still there to
    // receive them.
    test::runFrame();
  }
  /// The next start's worker, once the start has reached it.
  std::shared_ptr<ScriptedHosts::Worker> startedWorker(std::size_t index) {
    // A function that returns a value cannot use ASSERT, so a worker that never comes is noted
    // here and returned as null; callers assert on the pointer. The index counts the starts made
    // earlier in the same test.
    EXPECT_TRUE(waitUntil([&] { return hosts.workers.size() > index; }));
    return hosts.workers.size() > index ? hosts.workers[index] : nullptr;
  }

  // Members are destroyed in reverse order, so the scripted workers go first, then the keeper, and
  // the clock last.
  test::ManualClock clock;
  KeepOnLog keeper;
  ScriptedHosts hosts;
};

TEST_F(ScriptedHostTest, ReadyGivesTheRunningHostWithTheStartListTheWorkerWasHanded) {
  // The first argument is the match's length in minutes, the second the seconds per game day; the
  // worker's start list below must carry them as matchMinutes 120 and daySeconds 5.
  auto started = LocalHost::start(120, 5);
  auto w = startedWorker(0);
  ASSERT_TRUE(w);
  // The worker is handed the contents of the world and event files, not their paths, so the bytes
  // must match the fixtures exactly.
  EXPECT_EQ(QByteArray::fromStdString(w->start.atlas),
            readAll(QStringLiteral(DRAVIK_FIXTURES_DIR "/geo/world.json")));
  EXPECT_EQ(QByteArray::fromStdString(w->start.events),
            readAll(QStringLiteral(DRAVIK_FIXTURES_DIR "/data/events.json")));
  EXPECT_EQ(QString::fromStdString(w->start.dataDir), hosts.folder.path() + QStringLiteral("/friends_match"));
  EXPECT_EQ(w->start.daySeconds, 5);
  EXPECT_EQ(w->start.matchMinutes, 120);
  EXPECT_EQ(w->start.firstPort, 8080);
  EXPECT_TRUE(keeper.calls.empty()) << "the display is kept awake only once the match runs";

  // The host takes its port from this answer and not from the first port it asked for, so 45123
  // must appear in port() and in the address.
  w->ready(45123);
  const std::shared_ptr<LocalHost> host = valueOf(started);
  ASSERT_TRUE(host);
  EXPECT_EQ(host->port(), 45123);
  EXPECT_EQ(host->localAddress(), QStringLiteral("127.0.0.1:45123"));
  EXPECT_EQ(LocalHost::current(), host);
  EXPECT_EQ(LocalHost::running(), host.get());
  EXPECT_EQ(keeper.calls, std::vector<bool>{true});

  auto stopped = host->stop();
  ASSERT_TRUE(test::await(stopped, 5000));
  EXPECT_EQ(w->stops.load(), 1);
  // The worker's own end is awaited separately, since the finished stop future alone does not show
  // that it has gone.
  EXPECT_TRUE(waitUntil([&] { return w->ended.load(); }));
  EXPECT_EQ(LocalHost::current(), nullptr);
  EXPECT_EQ(keeper.calls, std::vector<bool>({true, false}));
}

TEST_F(ScriptedHostTest, AWorkerThatFailsOrStaysSilentEndsTheStartWithItsText) {
  struct Case {
    const char* name;
    std::function<void(test::ManualClock&, ScriptedHosts::Worker&)> answer;
    const char* text;
  };
  const Case cases[] = {
      {"error",
       [](test::ManualClock&, ScriptedHosts::Worker& w) {
         w.error("تعذر تشغيل المباراة: لا مكان على القرص");
       },
       "تعذر تشغيل المباراة: لا مكان على القرص"},
      {"silent for the limit",
       [](test::ManualClock& c, ScriptedHosts::Worker&) {
         // Comes up to the limit in two steps with a frame between, so the start is processed one
         // millisecond early and the last step lands exactly on the limit.
         c.advance(LocalHost::kStartLimitMs - 1);
         test::runFrame();
         c.advance(1);
       },
       "تأخر تشغيل المباراة"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    auto started = LocalHost::start(60, 12);
    // Each case makes one start and earlier workers stay in the list, so the case number is also
    // the worker's index.
    auto w = startedWorker(i);
    ASSERT_TRUE(w);
    cases[i].answer(clock, *w);
    const auto failure = failureOf(started);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, QString::fromUtf8(cases[i].text));
    // An abandoned worker must be ended after an error as well as after silence, or it would live
    // on beside the next start.
    EXPECT_TRUE(waitUntil([&] { return w->ended.load(); }));
    EXPECT_EQ(LocalHost::current(), nullptr);
    EXPECT_TRUE(keeper.calls.empty());
    // A late "ready" of the abandoned worker starts nothing.
    w->ready(40000);
    // Gives the late answer a chance to arrive; without this frame the check below could pass
    // merely because nothing had been delivered yet.
    test::runFrame();
    EXPECT_EQ(LocalHost::current(), nullptr);
  }
}

TEST_F(ScriptedHostTest, AWorkerThatNeverConfirmsTheStopIsEndedAtTheLimitAndTheDisplayLetGo) {
  // The worker receives the stop but never confirms it, so only the time limit can finish the
  // future.
  hosts.answerStop = false;
  auto started = LocalHost::start(60, 12);
  auto w = startedWorker(0);
  ASSERT_TRUE(w);
  w->ready(41000);
  const auto host = valueOf(started);
  ASSERT_TRUE(host);
  auto stopped = host->stop();
  // The request is out and current() is empty as soon as stop returns, before any frame or clock
  // step.
  EXPECT_EQ(w->stops.load(), 1);
  EXPECT_EQ(LocalHost::current(), nullptr) << "a stopping match is no longer the running one";
  // One millisecond short of the limit the stop must still be pending; the single millisecond
  // after it ends the stop. Together they pin the limit from both sides.
  clock.advance(LocalHost::kStopLimitMs - 1);
  test::runFrame();
  EXPECT_FALSE(stopped.isFinished());
  clock.advance(1);
  ASSERT_TRUE(test::await(stopped, 5000));
  EXPECT_TRUE(waitUntil([&] { return w->ended.load(); }));
  EXPECT_EQ(keeper.calls, std::vector<bool>({true, false}));
}

TEST_F(ScriptedHostTest, AStartWhileAMatchRunsStopsItFirstAndEmptiesTheFolder) {
  auto first = LocalHost::start(60, 12);
  auto w1 = startedWorker(0);
  ASSERT_TRUE(w1);
  w1->ready(41001);
  ASSERT_TRUE(valueOf(first));
  const QString folder = LocalHost::dataFolder();
  {
    // Plants a leftover of the first match, so the empty folder checked further down is proof of
    // clearing and not simply a folder never written to.
    QFile account(folder + QStringLiteral("/players.json"));
    ASSERT_TRUE(account.open(QIODevice::WriteOnly));
    account.write("{}");
  }

  // The test never calls stop itself; the second start has to do so.
  auto second = LocalHost::start(30, 5);
  ASSERT_TRUE(waitUntil([&] { return hosts.workers.size() == 2; }));
  EXPECT_EQ(w1->stops.load(), 1) << "the running match was told to stop before the next worker started";
  EXPECT_TRUE(waitUntil([&] { return w1->ended.load(); }));
  // The folder is checked before the second worker answers: it must be cleared by then, yet still
  // exist for that worker to write into.
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_TRUE(QDir(folder).isEmpty());
  hosts.workers[1]->ready(41002);
  const auto host = valueOf(second);
  ASSERT_TRUE(host);
  EXPECT_EQ(host->port(), 41002);
  // The display is let go when the first match stops and held again only once the second is ready.
  EXPECT_EQ(keeper.calls, std::vector<bool>({true, false, true}));
}

TEST_F(ScriptedHostTest, ALinkInPlaceOfTheFolderIsRemovedNotFollowed) {
  QTemporaryDir elsewhere;
  const QString kept = elsewhere.filePath(QStringLiteral("keep.txt"));
  {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
  }
  // The link must be made before the start, while nothing occupies the path;
  // create_directory_symlink throws if something is already there.
  std::filesystem::create_directory_symlink(elsewhere.path().toStdString(),
                                            LocalHost::dataFolder().toStdString());
  auto started = LocalHost::start(60, 12);
  auto w = startedWorker(0);
  ASSERT_TRUE(w);
  // Clearing the folder through the link would have deleted this file, so its survival shows that
  // only the link was removed.
  EXPECT_TRUE(QFile::exists(kept));
  // is_symlink looks at the entry itself, whereas QDir::exists follows links and would also accept
  // the old one, so both checks are needed to show that a real folder took its place.
  EXPECT_FALSE(std::filesystem::is_symlink(LocalHost::dataFolder().toStdString()));
  EXPECT_TRUE(QDir(LocalHost::dataFolder()).exists());
  w->ready(41003);
  ASSERT_TRUE(valueOf(started));
}

TEST(LocalHostAddresses, HomeNetworksFirstWithLoopbackAndLinkLocalLeftOut) {
  struct Case {
    const char* name;
    // No value means the listing itself failed, which is different from an empty list; both lead
    // to nothing being offered.
    std::optional<QStringList> listed;
    QStringList offered;
  };
  // The 192.168 range comes first even when listed later, then the other private ranges, then
  // public addresses. In the second case seven are listed and three remain: loopback and
  // link-local drop out, in their IPv6 forms too.
  const Case cases[] = {
      {"the usual ranges",
       QStringList{"10.0.0.4", "192.168.1.7", "172.20.10.2"},
       {"192.168.1.7", "10.0.0.4", "172.20.10.2"}},
      {"a public address last, loopback and link-local out",
       QStringList{"203.0.113.9", "127.0.0.1", "169.254.3.3", "172.16.0.9", "192.168.0.2", "::1", "fe80::2"},
       {"192.168.0.2", "172.16.0.9", "203.0.113.9"}},
      {"nothing but loopback", QStringList{"127.0.0.1"}, {}},
      {"the listing failed", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHosts hosts;
    // The lambda refers to the case by reference, which holds because the hosts object and its
    // setup end with the same loop pass.
    hosts.setup.interfaces = [&c]() -> std::optional<QList<QHostAddress>> {
      if (!c.listed) return std::nullopt;
      QList<QHostAddress> out;
      for (const QString& a : *c.listed) out.push_back(QHostAddress(a));
      return out;
    };
    EXPECT_EQ(LocalHost::addresses(), c.offered);
  }
}

// ---- the real round server on its worker ----------------------------------------------------

class RealHostTest : public test::ControllerTest {
 protected:
  void SetUp() override {
    // The first port is taken by the test, so the match must fall back to another one.
    ASSERT_TRUE(held.listen(QHostAddress::AnyIPv4, 0));
    setup.appData = folder.path();
    setup.assets = QStringLiteral(DRAVIK_FIXTURES_DIR);
    // Listening on port 0 lets the system pick a free port, and held keeps it occupied for the
    // whole test.
    setup.firstPort = held.serverPort();
    // A pointer is installed, not a copy, so setup must outlive each match, and a test may still
    // change its fields before starting one.
    LocalHost::Setup::install(&setup);
  }
  void TearDown() override {
    // A real worker needs real time to close down, and the match has to be over before the setup
    // it was started with is withdrawn.
    if (auto host = LocalHost::current()) test::await(host->stop(), 20000);
    LocalHost::Setup::install(nullptr);
  }
  static std::shared_ptr<LocalHost> started(double minutes, double day) {
    auto future = LocalHost::start(minutes, day);
    // A start that does not finish within two minutes gives null, which the callers assert on.
    if (!test::await(future, 120000)) return nullptr;
    return valueOf(future);
  }

  QTcpServer held;
  QTemporaryDir folder;
  LocalHost::Setup setup;
  KeepOnLog keeper;
};

TEST_F(RealHostTest, TwoClientsJoinTheMatchAndAStopEndsItWithinTheLimit) {
  const std::shared_ptr<LocalHost> host = started(30, 5);
  ASSERT_TRUE(host);
  ASSERT_GT(host->port(), 0);
  // The first port is taken, so a match that runs at all must have moved to another.
  EXPECT_NE(host->port(), held.serverPort());
  EXPECT_EQ(host->localAddress(), QStringLiteral("127.0.0.1:%1").arg(host->port()));
  EXPECT_EQ(keeper.calls, std::vector<bool>{true});

  const OnlineApi a = OnlineApi::at(host->localAddress());
  const OnlineApi b = OnlineApi::at(QStringLiteral("127.0.0.1:%1").arg(host->port()));
  const RoundInfo before = valueOf(a.round());
  EXPECT_TRUE(before.friends);
  EXPECT_GE(before.max, 2);
  // The start takes seconds per game day while the round reports minutes: 5 s is 5/60, about
  // 0.083.
  EXPECT_NEAR(before.mpd, 5.0 / 60.0, 1e-9);
  const JoinResult ja =
      valueOf(a.join(QStringLiteral("device-a-0000000001"), QStringLiteral("سالم"), QStringLiteral("BAL")));
  // The second player names no country, so the server assigns one, and it must differ from the one
  // the first player asked for.
  const JoinResult jb = valueOf(b.join(QStringLiteral("device-b-0000000002"), QStringLiteral("ليلى")));
  ASSERT_FALSE(ja.token.isEmpty());
  ASSERT_FALSE(jb.token.isEmpty());
  EXPECT_NE(ja.token, jb.token);
  EXPECT_EQ(ja.countryAr, QStringLiteral("بالتورا"));
  EXPECT_FALSE(jb.countryAr.isEmpty());
  EXPECT_NE(jb.countryAr, ja.countryAr);

  const RoundInfo after = valueOf(b.round());
  EXPECT_EQ(after.players, 2);
  EXPECT_EQ(after.taken.size(), 2u);
  EXPECT_NE(std::find(after.taken.begin(), after.taken.end(), "BAL"), after.taken.end());

  // The fixture's clock stands still, so the stop's time limit cannot end it: a stop that finishes is one
  // the worker confirmed, however long a loaded machine takes over it.
  ASSERT_TRUE(test::await(host->stop(), 60000)) << "waited 60 s for the worker to confirm the stop";
  EXPECT_EQ(keeper.calls, std::vector<bool>({true, false}));
  EXPECT_EQ(LocalHost::current(), nullptr);
  EXPECT_TRUE(failureOf(a.round())) << "nothing listens after the stop";

  // The next match starts from an empty folder: no account is left.
  const std::shared_ptr<LocalHost> next = started(30, 5);
  ASSERT_TRUE(next);
  const OnlineApi c = OnlineApi::at(next->localAddress());
  // The same data folder is used again, so zero players shows that the earlier match's accounts
  // were cleared; the same device can then take the same country as before.
  EXPECT_EQ(valueOf(c.round()).players, 0);
  EXPECT_TRUE(
      valueOf(c.join(QStringLiteral("device-a-0000000001"), QStringLiteral("سالم"), QStringLiteral("BAL")))
          .countryAr == QStringLiteral("بالتورا"));
}

// Both friends enter the match through the online game, see each other and read each other's posts.
TEST_F(RealHostTest, BothFriendsPlayTheMatchThroughTheOnlineGame) {
  const std::shared_ptr<LocalHost> host = started(30, 5);
  ASSERT_TRUE(host);
  const OnlineApi a = OnlineApi::at(host->localAddress());
  const OnlineApi b = OnlineApi::at(QStringLiteral("127.0.0.1:%1").arg(host->port()));
  const JoinResult ja =
      valueOf(a.join(QStringLiteral("device-a-0000000001"), QStringLiteral("سالم"), QStringLiteral("BAL")));
  const JoinResult jb = valueOf(b.join(QStringLiteral("device-b-0000000002"), QStringLiteral("ليلى")));
  ASSERT_FALSE(ja.token.isEmpty());
  ASSERT_FALSE(jb.token.isEmpty());
  // Both enter the online game; each mirror sees the other player, and a forum post crosses over.
  KelvoraApp appA;
  KelvoraApp appB;
  QWidget* pageA = test::showBlankPage(appA);
  QWidget* pageB = test::showBlankPage(appB);
  // Counts the leave callbacks of both pages. It is captured by reference, so both pages have to
  // be left before the test returns.
  int left = 0;
  enterOnlineGame(pageA, a, fixtureAssets(), profile, ja.token, {}, [&] { ++left; });
  enterOnlineGame(pageB, b, fixtureAssets(), profile, jb.token, {}, [&] { ++left; });
  // Gives null until the page on top is a game screen, which makes it usable as the condition of
  // the wait below; the controllers are dereferenced only after that wait.
  const auto controllerOf = [](QWidget* page) -> GameController* {
    auto* game = qobject_cast<GameScreen*>(PageStack::of(page)->top());
    return game ? game->controller() : nullptr;
  };
  ASSERT_TRUE(waitUntil([&] { return controllerOf(pageA) && controllerOf(pageB); }, 120000));
  GameController& ca = *controllerOf(pageA);
  GameController& cb = *controllerOf(pageB);
  const auto holds = [](const GameController& c, int country) {
    return std::find(c.state().players.begin(), c.state().players.end(), country) != c.state().players.end();
  };
  // Each side checks its own mirror for the other's country, so the match must have reached both
  // clients, not just the server.
  ASSERT_TRUE(waitUntil([&] { return holds(ca, cb.state().player) && holds(cb, ca.state().player); }, 30000))
      << "within two game days of five seconds";
  // Sender, channel and text must all match, so a post credited to the wrong country does not
  // count.
  const auto posted = [](const GameController& c, int from, const std::string& text) {
    return std::any_of(c.state().messages.begin(), c.state().messages.end(), [&](const LeaderMessage& m) {
      return m.from == from && m.to == kWorldChannel && m.text == text;
    });
  };
  (void)ca.act(GameCommand::worldPost("أهلاً من بالتورا"));
  (void)cb.act(GameCommand::worldPost("أهلاً بكم جميعاً"));
  // Each post is looked for in the other player's state, since its author's own copy would prove
  // nothing about the server passing it on.
  EXPECT_TRUE(waitUntil([&] { return posted(cb, ca.state().player, "أهلاً من بالتورا"); }, 30000));
  EXPECT_TRUE(waitUntil([&] { return posted(ca, cb.state().player, "أهلاً بكم جميعاً"); }, 30000));
  PageStack::of(pageA)->pop();
  PageStack::of(pageB)->pop();
  ASSERT_TRUE(waitUntil([&] { return left == 2; }));
  // Leaving the game does not leave the match: the server still lists both players after their
  // pages are gone.
  EXPECT_EQ(matchCardView(valueOf(a.round()), utcNow()).rows.size(), 2u) << "the match card lists both";
  // The game pages left the display awake for the match; only its stop lets it sleep.
  EXPECT_EQ(keeper.calls.back(), true);
  ASSERT_TRUE(test::await(host->stop(), 20000));
  EXPECT_EQ(keeper.calls.back(), false);
}

TEST_F(RealHostTest, AWorldThatDoesNotReadEndsTheStartWithTheWorkersText) {
  QTemporaryDir assets;
  QDir(assets.path()).mkpath(QStringLiteral("geo"));
  QDir(assets.path()).mkpath(QStringLiteral("data"));
  // Both files exist and open normally, but their JSON breaks off after the first key, so the
  // failure comes from reading the content and not from a missing file.
  for (const char* name : {"geo/world.json", "data/events.json"}) {
    QFile f(assets.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"countries\":");
  }
  // Takes effect although the setup is already installed, because the host reads it through the
  // pointer.
  setup.assets = assets.path();
  auto future = LocalHost::start(30, 5);
  const auto failure = failureOf(future);
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->message.startsWith(QStringLiteral("تعذر تشغيل المباراة: ")))
      << failure->message.toStdString();
  // The message must go on past its fixed opening, so the worker's own reason has to be part of
  // it.
  EXPECT_GT(failure->message.size(), QStringLiteral("تعذر تشغيل المباراة: ").size());
  EXPECT_EQ(LocalHost::current(), nullptr);
  EXPECT_TRUE(keeper.calls.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

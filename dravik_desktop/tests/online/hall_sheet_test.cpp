// The hall of fame: its cards from the server's rounds as sent, the gaps a
// round may leave, the failure and empty hints, its time limits, the official
// server it reads from, and the real server's hall after two rounds ended.
#include <QLabel>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include "app/kelvora_app.h"
#include "features/online/hall_sheet.h"
#include "features/online/online_config.h"
#include "game/game_controller.h"
#include "online/gold_test_support.h"
#include "online/online_test_support.h"
#include "support/limit_clock.h"
#include "support/round_server_process.h"
#include "support/ui_harness.h"
#include "ui/game_sheet.h"

namespace dravik {
// Covers the hall of fame from the outside in. One test feeds hallView raw round JSON and reads
// the card texts. The fixture's tests open the sheet on a blank page, let it read from a local
// server and find the result by object name, or time the read itself with a hand-moved clock. The
// last test plays two rounds on a spawned round server and reads its hall through the same sheet.
// The sheet loads asynchronously, so its cards and hints are looked at only after a wait on
// settled().
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;
using test::waitUntil;

TEST(HallViewTest, CardsFollowTheRoundsAndTheirGaps) {
  // Four entries give three cards: the bare string is skipped instead of failing the list, so the
  // entry after it becomes cards[2].
  const json::array rounds = json::parse(R"([
    {"name": "الجولة 7", "ended": "2026-05-01T18:00:00Z",
     "top": [{"name": "سالم", "countryAr": "مصر", "score": 4210},
             {"name": "رامي", "countryAr": "سوريا", "score": 3900.5},
             {"name": "هدى", "countryAr": "تونس", "score": "3100"},
             {"name": "زيد", "countryAr": "ليبيا", "score": 100}],
     "bloc": {"name": "حلف النيل", "leader": "سالم"},
     "battles": [{"a": "مصر", "d": "ليبيا", "place": "برقة", "lost": 120}]},
    {"ended": null, "top": [], "bloc": {"name": "الكتلة", "score": 800}},
    "not a round",
    {"name": "الجولة 5"}
  ])")
                                 .as_array();
  const std::vector<HallCardView> cards = hallView(rounds);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].title, QStringLiteral("الجولة 7 · 2026-05-01"));
  ASSERT_EQ(cards[0].top.size(), 4u);
  // A score is shown as sent: 4210 without decimals, 3900.5 with its fraction, and the string
  // "3100" like a number. Places past the third keep the third medal, which is why the fourth row
  // has the same one as the row above it.
  EXPECT_EQ(cards[0].top[0], QStringLiteral("🥇 سالم (مصر) · 4210 نقطة"));
  EXPECT_EQ(cards[0].top[1], QStringLiteral("🥈 رامي (سوريا) · 3900.5 نقطة"));
  EXPECT_EQ(cards[0].top[2], QStringLiteral("🥉 هدى (تونس) · 3100 نقطة"));
  EXPECT_EQ(cards[0].top[3], QStringLiteral("🥉 زيد (ليبيا) · 100 نقطة"));
  EXPECT_EQ(cards[0].bloc, QStringLiteral("👑 أقوى تكتل: حلف النيل بقيادة سالم"));
  EXPECT_EQ(cards[0].battles, std::vector<QString>{QStringLiteral(
                                  "⚔️ مصر ضد ليبيا في برقة (120 قطعة سقطت)")});
  // No name, no end: "جولة" and a title that ends " · "; a bloc without a leader.
  EXPECT_EQ(cards[1].title, QStringLiteral("جولة · "));
  // The missing leader drops the whole "بقيادة" part, and the bloc's score of 800 does not appear
  // in the line.
  EXPECT_EQ(cards[1].bloc, QStringLiteral("👑 أقوى تكتل: الكتلة"));
  // Only the title line.
  EXPECT_EQ(cards[2].title, QStringLiteral("الجولة 5 · "));
  EXPECT_TRUE(cards[2].top.empty());
  EXPECT_FALSE(cards[2].bloc);
  EXPECT_TRUE(cards[2].battles.empty());
}

class HallSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(480, 900)); }
  // Sheets are closed first, then a frame runs, then the deferred deletes, so that a closing sheet
  // is gone before app and page are.
  void TearDown() override {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    test::runDeferredDeletes();
  }
  HallSheet* hall() { return app.findChild<HallSheet*>(QStringLiteral("hall")); }
  // False while no sheet is found, so a wait on it also covers the time before the sheet exists.
  bool settled() { return hall() && !hall()->pending(); }

  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(HallSheetTest, FailuresAndAnEmptyHallShowTheirHints) {
  struct Case {
    const char* what;
    int status;
    const char* body;
    const char* shown;  // the hint's object name
  };
  // A body of the wrong shape counts as a failure even with status 200, while an object without
  // "rounds" is a valid answer that holds nothing, the same as an empty list.
  const Case cases[] = {
      {"a list instead of an object", 200, "[1,2]", "hall-failed"},
      {"a refusal", 500, R"({"error":"x"})", "hall-failed"},
      {"no rounds", 200, "{}", "hall-empty"},
      {"an empty list", 200, R"({"rounds":[]})", "hall-empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeHttpServer fake([&](const test::SeenRequest&) { return test::httpAnswer(c.status, c.body); });
    showHallOfFame(page, {}, OnlineApi::at(fake.address()));
    runFrame();
    ASSERT_TRUE(hall());
    // The spinner has to be looked for before the wait, while the read is still pending.
    EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("hall-spinner")));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    runFrame();
    EXPECT_TRUE(findByName<QWidget>(&app, QString::fromUtf8(c.shown)));
    // Exactly one request: a failed read is not retried on its own.
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].target, QByteArray("/api/hall"));
    // The old sheet must be gone before the next case. hall() searches by name and could otherwise
    // find this settled one, ending the next wait at once.
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    test::runDeferredDeletes();
  }
}

TEST_F(HallSheetTest, ADeadServerFailsAndTheOfficialOneIsAskedByDefault) {
  // Nobody listens on the official address.
  int port = 0;
  {
    // Port 0 lets the system pick a free port. The probe closes at the end of this block, leaving
    // a port number that nobody listens on.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  OnlineConfig config = OnlineConfig::fromBuild();
  config.officialAddress = QStringLiteral("http://127.0.0.1:") + QString::number(port);
  OnlineConfig::install(&config);
  showHallOfFame(page);
  runFrame();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_TRUE(hall()->failed());
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("hall-failed")));
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  test::runDeferredDeletes();

  // Reopening reads again, here from a server that answers.
  test::FakeHttpServer fake(
      test::httpAnswer(200, R"({"rounds":[{"name":"الجولة 1","ended":"2026-01-02T00:00:00Z"}]})"));
  // The installed configuration is a pointer to this local, so the new address is seen without
  // installing it again.
  config.officialAddress = fake.address();
  showHallOfFame(page);
  runFrame();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  OnlineConfig::install(nullptr);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("hall-title-0"))->text(),
            QStringLiteral("الجولة 1 · 2026-01-02"));
  // The title holds text from the server, and plain text keeps any markup in it from being
  // rendered.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("hall-title-0"))->textFormat(), Qt::PlainText);
}

TEST_F(HallSheetTest, TheReadHasTenSecondsToConnectAndFifteenForTheAnswer) {
  test::LimitClock clock;
  test::FakeHttpServer fake(QByteArray{});  // takes the request, never answers
  const QFuture<json::array> read = loadHall(OnlineApi::at(fake.address()));
  EXPECT_EQ(clock.nextDueIn(), OnlineApi::kHallConnectMs);
  // Both conditions matter: the connect limit must have given way to the answer limit, and the
  // server must have received the request. Only then does advancing the clock measure the wait for
  // the answer.
  ASSERT_TRUE(
      waitUntil([&] { return clock.nextDueIn() == OnlineApi::kHeadMs && fake.requests().size() == 1; }));
  // One millisecond short of the limit the read is still open; the next one ends it with a
  // failure.
  clock.advance(OnlineApi::kHeadMs - 1);
  runFrame();
  EXPECT_FALSE(read.isFinished());
  clock.advance(1);
  EXPECT_TRUE(test::failureOf(read));
}

TEST_F(HallSheetTest, TheRealServersHallAfterTwoRounds) {
  test::RoundServerProcess round;
  ASSERT_TRUE(round.started());
  const OnlineApi api = OnlineApi::at(round.address());
  // The only player to join a round becomes its champion, so each round gets a different player
  // and the order of the cards can be told from the names.
  ASSERT_FALSE(
      test::valueOf(api.join(QStringLiteral("device-hall-000001"), QStringLiteral("سالم"))).token.isEmpty());
  ASSERT_EQ(round.admin(QStringLiteral("POST"), QStringLiteral("/admin/round/end")).status, 200);
  // A fresh round for the second player.
  ASSERT_EQ(
      round.admin(QStringLiteral("POST"), QStringLiteral("/admin/round/reset"), R"({"confirm":true})").status,
      200);
  ASSERT_FALSE(
      test::valueOf(api.join(QStringLiteral("device-hall-000002"), QStringLiteral("رامي"))).token.isEmpty());
  ASSERT_EQ(round.admin(QStringLiteral("POST"), QStringLiteral("/admin/round/end")).status, 200);
  const json::array history = test::valueOf(api.history());
  ASSERT_EQ(history.size(), 2u);

  OnlineConfig config = OnlineConfig::fromBuild();
  config.officialAddress = round.address();
  OnlineConfig::install(&config);
  showHallOfFame(page);
  runFrame();
  // A longer wait than in the other tests, as a separate server process answers here.
  ASSERT_TRUE(waitUntil([&] { return settled(); }, 30'000));
  OnlineConfig::install(nullptr);
  ASSERT_FALSE(hall()->failed());
  const std::vector<HallCardView>& cards = hall()->cards();
  ASSERT_EQ(cards.size(), 2u);
  // Newest first, as the server sends them: the second round's champion heads the first card.
  ASSERT_FALSE(cards[0].top.empty());
  ASSERT_FALSE(cards[1].top.empty());
  // Compared only up to the bracket, because the test does not choose the player's country.
  EXPECT_TRUE(cards[0].top[0].startsWith(QStringLiteral("🥇 رامي (")));
  EXPECT_TRUE(cards[1].top[0].startsWith(QStringLiteral("🥇 سالم (")));
  // Card names count from 0, so this is the second card, drawn as a widget and not just held in
  // cards().
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("hall-card-1")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

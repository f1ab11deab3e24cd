// The round link against a loopback stand-in of the server: the hello, the
// first world and the states after it, requests and their answers, the
// wallet, refusals, reconnecting with its delays, the background sleep, the
// ping, the order of decoded frames and what bad messages change (nothing).
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <algorithm>

#include "game/online/inbound_budget.h"
#include "online/session_fixture.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::LoopbackRoundServer;
using test::runFrame;
using test::waitUntil;

class OnlineSessionTest : public test::SessionTest {};

// "0,0,…,0": `n` zeros of a JSON list, two bytes of text each and sixteen of tree.
std::string zeros(std::size_t n) {
  std::string out(2 * n - 1, ',');
  for (std::size_t i = 0; i < out.size(); i += 2) out[i] = '0';
  return out;
}

TEST_F(OnlineSessionTest, EveryConnectionSaysTheSameHelloAndRequestIdsGoOnAcrossReconnects) {
  GameController& c = withController();
  EXPECT_EQ(session->status(), LinkStatus::online);
  EXPECT_EQ(c.state().day, 1);
  EXPECT_EQ(session->gold(), 10);
  EXPECT_EQ(session->playerName(), QStringLiteral("سالم"));

  QFuture<CommandResult> first = c.act(GameCommand::train(5));
  ASSERT_TRUE(waitForTrains(1));
  server.cut();
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::reconnecting; }));
  EXPECT_EQ(answer(first).msg, "انقطع الاتصال، أعد المحاولة");
  advance(OnlineSession::reconnectDelayMs(0));
  ASSERT_TRUE(server.waitForOp("hello", 2));
  server.send(welcome());
  sendState(2, 2);
  ASSERT_TRUE(waitUntil([&] { return c.state().day == 2; }));
  QFuture<CommandResult> second = c.act(GameCommand::train(5));
  ASSERT_TRUE(waitForTrains(2));
  server.send(json::object{{"op", "result"}, {"id", trains()[1].message.at("id")}, {"ok", true}});
  EXPECT_TRUE(answer(second).ok);

  const json::object hello{{"op", "hello"}, {"token", kToken}, {"v", 3},
                           {"b", 31},       {"dz", 1},         {"p", "windows"}};
  ASSERT_EQ(server.ofOp("hello").size(), 2u);
  for (const auto& h : server.ofOp("hello")) EXPECT_EQ(h.message, hello) << h.connection;
  // Ids are never reused, the reconnect included.
  std::vector<std::int64_t> ids;
  for (const auto& h : server.ofOp("cmd")) ids.push_back(h.message.at("id").to_number<std::int64_t>());
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()) &&
              std::adjacent_find(ids.begin(), ids.end()) == ids.end());
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(trains()[1].connection, 1);
}

TEST_F(OnlineSessionTest, AttemptsComeTwoFourEightSixteenThenThirtySecondsApartUntilAWelcome) {
  withController();
  // Every further connection ends before its welcome.
  bool welcomeNext = false;
  server.onConnection = [&](int) {
    if (!welcomeNext) server.cut();
  };
  server.cut();
  ASSERT_TRUE(waitUntil([&] { return !session->socketOpen(); }));
  int seen = server.connections();
  for (int seconds : {2, 4, 8, 16, 30, 30}) {
    SCOPED_TRACE(seconds);
    advance(seconds * 1000 - 1);
    EXPECT_FALSE(server.waitForConnections(seen + 1, 150));
    advance(1);
    ASSERT_TRUE(server.waitForConnections(seen + 1));
    ++seen;
    ASSERT_TRUE(waitUntil([&] { return !session->socketOpen(); }));
  }
  // A welcome starts the count again.
  welcomeNext = true;
  const std::size_t hellos = server.ofOp("hello").size();
  advance(30'000);
  ASSERT_TRUE(server.waitForOp("hello", hellos + 1));
  server.send(welcome());
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::online; }));
  ++seen;
  welcomeNext = false;
  server.cut();
  ASSERT_TRUE(waitUntil([&] { return !session->socketOpen(); }));
  advance(1999);
  EXPECT_FALSE(server.waitForConnections(seen + 1, 150));
  advance(1);
  EXPECT_TRUE(server.waitForConnections(seen + 1));
}

TEST_F(OnlineSessionTest, RefusalsForGoodCloseTheSessionWithTheirGate) {
  struct Case {
    const char* code;
    std::optional<QString> gateCode;  // none: no gate
  };
  const Case cases[] = {
      {"update", QStringLiteral("update")},
      {"version", QStringLiteral("update")},
      {"maintenance", QStringLiteral("maintenance")},
      {"rejoin", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    session = open();
    QFuture<GameState> first = session->connect();
    ASSERT_TRUE(server.waitForOp("hello", server.ofOp("hello").size() + 1));
    const int seen = server.connections();
    server.send(json::object{
        {"op", "error"}, {"code", k.code}, {"msg", "رفض"}, {"until", "2026-12-17T15:00:00.000Z"}});
    ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));
    server.cut();
    EXPECT_EQ(failure(first), QStringLiteral("رفض"));
    EXPECT_EQ(session->status(), LinkStatus::offline);
    EXPECT_TRUE(session->closed());
    EXPECT_EQ(session->lastError(), QStringLiteral("رفض"));
    const std::optional<ClosingNotice> notice = session->closingNotice();
    EXPECT_EQ(notice.has_value(), k.gateCode.has_value());
    if (notice) {
      EXPECT_EQ(notice->code, *k.gateCode);
      EXPECT_EQ(notice->msg, QStringLiteral("رفض"));
      EXPECT_EQ(notice->until, QStringLiteral("2026-12-17T15:00:00.000Z"));
    }
    advance(60'000);
    EXPECT_FALSE(server.waitForConnections(seen + 1, 150));
  }

  // Without a text the failure is the link's own; another code only notes the text.
  session = open();
  QFuture<GameState> first = session->connect();
  ASSERT_TRUE(server.waitForOp("hello", server.ofOp("hello").size() + 1));
  server.send(json::object{{"op", "error"}, {"code", "later"}, {"msg", "مهلاً"}});
  ASSERT_TRUE(waitUntil([&] { return session->lastError() == QStringLiteral("مهلاً"); }));
  EXPECT_FALSE(session->closed());
  server.send(json::object{{"op", "error"}, {"code", "rejoin"}});
  ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));
  EXPECT_EQ(failure(first), QStringLiteral("رفض الخادم الاتصال"));
}

TEST_F(OnlineSessionTest, ConnectFailsWithoutAServerOrWithoutAWorld) {
  {
    LoopbackRoundServer gone;
    const QUrl nowhere = gone.url();
    gone.stop();
    session = open(nowhere);
    QFuture<GameState> first = session->connect();
    ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));
    EXPECT_EQ(failure(first), QStringLiteral("تعذر الاتصال بالخادم"));
  }
  for (bool withError : {false, true}) {
    SCOPED_TRACE(withError);
    session = open();
    QFuture<GameState> first = session->connect();
    ASSERT_TRUE(server.waitForOp("hello", server.ofOp("hello").size() + 1));
    server.send(welcome());
    if (withError) server.send(json::object{{"op", "error"}, {"msg", "الجولة تبدأ قريباً"}});
    ASSERT_TRUE(waitUntil(
        [&] { return session->status() == LinkStatus::online && (!withError || session->lastError()); }));
    advance(OnlineSession::kFirstStateLimitMs - 1);
    EXPECT_FALSE(first.isFinished());
    advance(1);
    ASSERT_TRUE(first.isFinished());
    EXPECT_EQ(failure(first),
              withError ? QStringLiteral("الجولة تبدأ قريباً") : QStringLiteral("لم يصل العالم من الخادم"));
  }
}

TEST_F(OnlineSessionTest, StatesReachTheControllerOnlyOnceItIsMade) {
  QFuture<GameState> first = online();
  EXPECT_EQ(first.result().day, 1);
  EXPECT_EQ(session->round()->id, 12);
  // No controller yet: this one is dropped.
  round.id = 13;
  sendState(2, 2);
  ASSERT_TRUE(waitUntil([&] { return session->round()->id == 13; }));
  controller = session->makeController(first.takeResult(), profile);
  EXPECT_EQ(controller->state().day, 1);
  EXPECT_EQ(controller->online().session(), session.get());
  // A delta on the held world, with a notice in the private part.
  server.sendBinary(deltaFrame(2, 2, 3, 3));
  json::array notices;
  notices.push_back(noticeToJson(SimNotice(NoticeKind::war, "هجوم على الحدود", {.alert = true})));
  server.sendText(mineText(3, 3, notices));
  ASSERT_TRUE(waitUntil([&] { return controller->state().day == 3; }));
  const auto& toasts = controller->alerts().toasts();
  const auto notice = std::find_if(toasts.begin(), toasts.end(),
                                   [](const NoticePtr& n) { return n->text == "هجوم على الحدود"; });
  ASSERT_NE(notice, toasts.end());
  EXPECT_EQ((*notice)->country, -1);
  EXPECT_TRUE((*notice)->alert);
  EXPECT_FALSE((*notice)->pause);
}

TEST_F(OnlineSessionTest, AGapAsksForAWholeWorldAtMostOnceInSixSeconds) {
  GameController& c = withController();
  const auto gap = [&](std::int64_t seq) { server.sendBinary(deltaFrame(seq + 40, 1, seq, 2)); };
  gap(2);
  ASSERT_TRUE(server.waitForOp("full", 1));
  gap(3);
  advance(OnlineSession::kFullEveryMs);
  gap(4);
  EXPECT_FALSE(server.waitForOp("full", 2, 300));
  advance(1);
  gap(5);
  EXPECT_TRUE(server.waitForOp("full", 2));
  EXPECT_EQ(server.ofOp("full")[0].message, (json::object{{"op", "full"}}));
  // The whole world heals it.
  sendState(6, 6);
  EXPECT_TRUE(waitUntil([&] { return c.state().day == 6; }));
}

TEST_F(OnlineSessionTest, RepliesInTimeLateOrRefused) {
  GameController& c = withController();
  struct Case {
    const char* name;
    json::object reply;  // "id" added
    CommandResult expected;
  };
  const Case cases[] = {
      {"done with a text", {{"ok", true}, {"msg", "تم"}}, CommandResult::done("تم")},
      {"done with a text that is none", {{"ok", true}, {"msg", 5}}, CommandResult::done("")},
      {"refused with a text", {{"ok", false}, {"msg", "لا"}}, CommandResult::fail("لا")},
      {"refused without one", {{"ok", false}}, CommandResult::fail("رفض الخادم الأمر")},
      {"no ok at all", json::object{}, CommandResult::fail("رفض الخادم الأمر")},
  };
  std::size_t sent = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QFuture<CommandResult> f = c.act(GameCommand::train(5));
    ASSERT_TRUE(waitForTrains(++sent));
    json::object reply = k.reply;
    reply["op"] = "result";
    reply["id"] = trains().back().message.at("id");
    server.send(reply);
    EXPECT_EQ(answer(f), k.expected);
  }

  // After 20 s the request has failed; its late result moves only the gold.
  QFuture<CommandResult> late = session->send(GameCommand::train(5));
  ASSERT_TRUE(waitForTrains(++sent));
  advance(OnlineSession::kReplyLimitMs - 1);
  EXPECT_FALSE(late.isFinished());
  advance(1);
  ASSERT_TRUE(late.isFinished());
  EXPECT_EQ(late.result(), CommandResult::fail("الخادم لم يرد في الوقت"));
  QSignalSpy gold(session.get(), &OnlineSession::goldChanged);
  const int revision = c.revision();
  server.send(
      json::object{{"op", "result"}, {"id", trains().back().message.at("id")}, {"ok", true}, {"gold", 55}});
  ASSERT_TRUE(gold.wait(5000));
  EXPECT_EQ(session->gold(), 55);
  EXPECT_EQ(c.revision(), revision);
  EXPECT_EQ(session->status(), LinkStatus::online);

  // Items go the same way, with their target and text only when given.
  QFuture<CommandResult> used = session->useItem(QStringLiteral("rush"), 4, QStringLiteral("مرحباً"));
  QFuture<CommandResult> plain = session->useItem(QStringLiteral("shield"));
  ASSERT_TRUE(server.waitForOp("use", 2));
  auto uses = server.ofOp("use");
  const json::value plainId = uses[1].message.at("id");
  EXPECT_GT(plainId.to_number<std::int64_t>(), trains().back().message.at("id").to_number<std::int64_t>());
  for (auto& u : uses) u.message.erase("id");
  EXPECT_EQ(uses[0].message, (json::object{{"op", "use"}, {"item", "rush"}, {"t", 4}, {"text", "مرحباً"}}));
  EXPECT_EQ(uses[1].message, (json::object{{"op", "use"}, {"item", "shield"}}));
  server.send(json::object{{"op", "result"}, {"id", plainId}, {"ok", true}, {"msg", "فُعّل"}});
  EXPECT_EQ(answer(plain), CommandResult::done("فُعّل"));
  EXPECT_FALSE(used.isFinished());
}

TEST_F(OnlineSessionTest, RequestsWithoutALinkFailAtOnce) {
  session = open();
  EXPECT_EQ(answer(session->send(GameCommand::train(5))), CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
  GameController& c = withController();
  server.cut();
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::reconnecting; }));
  EXPECT_EQ(answer(c.act(GameCommand::train(5))), CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
  EXPECT_TRUE(trains().empty());
}

TEST_F(OnlineSessionTest, TheWalletRingsOnlyWhenTheGoldRises) {
  GameController& c = withController();
  played();
  struct Case {
    const char* name;
    json::object wallet;
    std::int64_t gold;
    bool coin;
  };
  const Case cases[] = {
      {"more gold", {{"gold", 25}}, 25, true},
      {"the same", {{"gold", 25}}, 25, false},
      {"less", {{"gold", 3}}, 3, false},
      {"none given: unchanged", {{"supporter", true}}, 3, false},
      {"more with a message", {{"gold", 40}, {"msg", "هدية يومية"}}, 40, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    json::object w = k.wallet;
    w["op"] = "wallet";
    server.send(w);
    sync();
    EXPECT_EQ(session->gold(), k.gold);
    EXPECT_EQ(played(), k.coin ? std::vector<std::string>{"coin"} : std::vector<std::string>{});
  }
  const auto gift = std::find_if(c.alerts().toasts().begin(), c.alerts().toasts().end(),
                                 [](const NoticePtr& n) { return n->text == "هدية يومية"; });
  ASSERT_NE(gift, c.alerts().toasts().end());
  EXPECT_EQ((*gift)->kind, NoticeKind::success);
  EXPECT_TRUE(session->supporter());
  // The roles of a team member come with it.
  server.send(json::object{{"op", "wallet"}, {"gold", 40}, {"roles", json::array{"economy", 3}}});
  ASSERT_TRUE(waitUntil([&] { return session->teamRoles().has_value(); }));
  EXPECT_EQ(*session->teamRoles(), std::vector<QString>{QStringLiteral("economy")});
}

TEST_F(OnlineSessionTest, TheBackgroundDropsTheLinkAfterThirtySecondsAndTheReturnRestoresIt) {
  GameController& c = withController();
  session->setBackground(true);
  advance(10'000);
  session->setBackground(false);  // back in time: the count starts again
  session->setBackground(true);
  advance(15'000);
  QFuture<CommandResult> waiting = c.act(GameCommand::train(5));
  ASSERT_TRUE(waitForTrains(1));
  advance(14'000);  // 29 s in the background
  EXPECT_FALSE(session->asleep());
  EXPECT_FALSE(waiting.isFinished());
  EXPECT_EQ(server.ended, 0);
  advance(2'000);
  EXPECT_TRUE(session->asleep());
  EXPECT_EQ(session->status(), LinkStatus::online);
  ASSERT_TRUE(waitUntil([&] { return server.ended == 1; }));
  EXPECT_EQ(answer(waiting).msg, "انقطع الاتصال، أعد المحاولة");
  advance(120'000);
  EXPECT_FALSE(server.waitForConnections(2, 150));

  // Back: a request waits for the welcome of the new link.
  session->setBackground(false);
  QFuture<CommandResult> after = c.act(GameCommand::train(5));
  ASSERT_TRUE(server.waitForOp("hello", 2));
  runFrame();
  EXPECT_EQ(trains().size(), 1u);
  server.send(welcome());
  ASSERT_TRUE(waitForTrains(2));
  EXPECT_EQ(trains()[1].connection, 1);
  EXPECT_FALSE(after.isFinished());
  server.send(
      json::object{{"op", "result"}, {"id", trains()[1].message.at("id")}, {"ok", true}, {"msg", "تم"}});
  EXPECT_EQ(answer(after), CommandResult::done("تم"));

  // Without a welcome it goes on after 10 s.
  session->setBackground(true);
  advance(OnlineSession::kSleepAfterMs);
  ASSERT_TRUE(session->asleep());
  session->setBackground(false);
  QFuture<CommandResult> unwelcomed = session->send(GameCommand::train(5));
  ASSERT_TRUE(server.waitForOp("hello", 3));
  runFrame();
  EXPECT_EQ(trains().size(), 2u);
  advance(OnlineSession::kWakeLimitMs);
  EXPECT_TRUE(waitForTrains(3));
  EXPECT_FALSE(unwelcomed.isFinished());
}

TEST_F(OnlineSessionTest, AQuietLinkEndsTwentyFiveSecondsAfterItsPing) {
  withController();
  advance(OnlineSession::kPingMs);  // the first ping goes out
  server.send(json::object{{"op", "wallet"}, {"gold", 11}});
  ASSERT_TRUE(waitUntil([&] { return session->gold() == 11; }));
  // The clock alone moves from here: no pong and no frame can be read in between.
  clock.advance(OnlineSession::kPingMs);  // a frame came since the ping: another ping
  EXPECT_EQ(session->status(), LinkStatus::online);
  clock.advance(OnlineSession::kPingMs);
  EXPECT_EQ(session->status(), LinkStatus::reconnecting);
  EXPECT_TRUE(waitUntil([&] { return server.ended == 1; }));
}

TEST_F(OnlineSessionTest, AFrameOfTheOldSocketDecodedAfterAReconnectIsDiscarded) {
  session = open();
  QFuture<GameState> first = session->connect();
  ASSERT_TRUE(server.waitForOp("hello", 1));
  server.send(welcome());
  // The decode of the old socket's world waits until the link is new.
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int threads = pool.maxThreadCount();
  pool.setMaxThreadCount(1);
  QSemaphore hold;
  pool.start([&hold] { hold.acquire(); });
  server.sendText(mineText(1, 1));
  server.sendBinary(worldFrame(1, 1));
  sync();  // the world has come and waits for its decode
  server.cut();
  ASSERT_TRUE(waitUntil([&] { return !session->socketOpen(); }));
  advance(2'000);
  ASSERT_TRUE(server.waitForOp("hello", 2));
  server.send(welcome());
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::online; }));
  server.sendText(mineText(1, 1));
  sync();
  hold.release();
  pool.waitForDone(10'000);
  pool.setMaxThreadCount(threads);
  runFrame();
  EXPECT_FALSE(first.isFinished());
  sendState(2, 2);
  ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));
  EXPECT_EQ(first.result().day, 2);
}

// Two frames whose decodes both finish before either's continuation runs: the first drain takes
// both, in order, and the second continuation finds nothing left (it once found its future reset).
TEST_F(OnlineSessionTest, DecodesThatAllFinishBeforeTheFirstDrainReachTheWorldOnceInOrder) {
  GameController& c = withController();
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int threads = pool.maxThreadCount();
  pool.setMaxThreadCount(1);
  QSemaphore hold;
  pool.start([&hold] { hold.acquire(); });
  server.sendBinary(deltaFrame(1, 1, 2, 2));
  server.sendText(mineText(2, 2));
  server.sendBinary(deltaFrame(2, 2, 3, 3));
  server.sendText(mineText(3, 3));
  sync();  // both frames have come and wait for their decodes
  hold.release();
  pool.waitForDone(10'000);
  pool.setMaxThreadCount(threads);
  ASSERT_TRUE(waitUntil([&] { return c.state().day == 3; }));
  runFrame();
  EXPECT_EQ(c.state().day, 3);
  EXPECT_EQ(server.ofOp("full").size(), 0u);
}

// Frames that come while earlier ones still wait: up to the queue's bound they wait, one more ends the
// link, and the reconnect starts again from a whole world.
TEST_F(OnlineSessionTest, FramesFasterThanTheyAreUnpackedCloseTheLink) {
  GameController& c = withController();
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int threads = pool.maxThreadCount();
  pool.setMaxThreadCount(1);
  QSemaphore hold;
  pool.start([&hold] { hold.acquire(); });
  for (std::size_t i = 0; i < OnlineSession::kMaxFramesWaiting; ++i) server.sendBinary(worldFrame(2, 2));
  sync();
  EXPECT_EQ(session->framesWaiting(), OnlineSession::kMaxFramesWaiting);
  EXPECT_EQ(session->status(), LinkStatus::online);
  EXPECT_GT(session->framesHeld().used(), 0u);
  log.take();
  server.sendBinary(worldFrame(3, 3));
  ASSERT_TRUE(waitUntil([&] { return server.ended == 1; }));
  EXPECT_EQ(session->status(), LinkStatus::reconnecting);
  const QString closed =
      QStringLiteral("link: state frames came faster than they could be unpacked; the link is closed");
  EXPECT_TRUE(log.all().contains(closed)) << log.all().join(u'\n').toStdString();
  hold.release();
  pool.waitForDone(10'000);
  pool.setMaxThreadCount(threads);
  // The frames of the closed link are unpacked and dropped, and give back what they held.
  ASSERT_TRUE(waitUntil([&] { return session->framesWaiting() == 0; }));
  EXPECT_EQ(session->framesHeld().used(), 0u);
  EXPECT_EQ(session->inbound().used(), 0u);
  EXPECT_EQ(c.state().day, 1);
  advance(OnlineSession::reconnectDelayMs(0));
  ASSERT_TRUE(server.waitForOp("hello", 2));
  server.send(welcome());
  sendState(4, 4);
  EXPECT_TRUE(waitUntil([&] { return c.state().day == 4; }));
}

// A stream of frames that each unpack to 60 MiB of text and would build a tree of half a gigabyte: none
// gets past its cap, and all of them together never hold more than the link's budget.
TEST_F(OnlineSessionTest, AStreamOfSwellingFramesStaysWithinTheBudget) {
  GameController& c = withController();
  const std::string swelling = gzipCompress(R"({"op":"world","seq":2,"state":[)" + zeros(30'000'000) + "]}");
  ASSERT_LT(swelling.size(), std::size_t{100} << 10);
  log.take();
  const auto dropped = [&] {
    return log.all().filter(QStringLiteral("a state frame could not be decoded")).size();
  };
  for (int i = 0; i < 12; ++i) {
    // Up to four at once: fewer than the queue takes, more than the budget holds unpacked.
    ASSERT_TRUE(waitUntil([&] { return dropped() >= i - 3; }, 60'000)) << log.all().join(u'\n').toStdString();
    server.sendBinary(swelling);
  }
  ASSERT_TRUE(waitUntil([&] { return dropped() == 12 && session->framesWaiting() == 0; }, 60'000));
  EXPECT_EQ(session->status(), LinkStatus::online);
  EXPECT_LE(session->inbound().peak(), OnlineSession::kInboundBytes);
  EXPECT_GE(session->inbound().peak(), std::size_t{60} << 20);  // each text was unpacked and counted
  EXPECT_EQ(session->inbound().used(), 0u);
  EXPECT_EQ(dropped(), 12) << log.all().join(u'\n').toStdString();
  // A real world still comes through.
  sendState(3, 3);
  EXPECT_TRUE(waitUntil([&] { return c.state().day == 3; }));
}

// A world that arrives whole but does not read: the link ends for good and the player is told, where the
// mirror once stood still while the link still showed as up.
TEST_F(OnlineSessionTest, AWorldThatCannotBeReadEndsTheLinkAndSaysSo) {
  const auto unreadable = [this](std::int64_t seq) {
    json::object world = publicWorld(full(2));
    world["day"] = "الثاني";
    server.sendBinary(encodeWorldMessage(world, round, seq));
    server.sendText(mineText(seq, 2));
  };
  // In the game: its requests fail, a danger notice says why, and no reconnect follows.
  GameController& c = withController();
  QFuture<CommandResult> waiting = c.act(GameCommand::train(5));
  ASSERT_TRUE(waitForTrains(1));
  unreadable(2);
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::offline; }));
  EXPECT_TRUE(session->closed());
  EXPECT_EQ(session->lastError(), QStringLiteral("رد غير مفهوم من الخادم"));
  EXPECT_EQ(answer(waiting).msg, "انقطع الاتصال، أعد المحاولة");
  const auto told = std::find_if(c.alerts().toasts().begin(), c.alerts().toasts().end(),
                                 [](const NoticePtr& n) { return n->text == "رد غير مفهوم من الخادم"; });
  ASSERT_NE(told, c.alerts().toasts().end());
  EXPECT_EQ((*told)->kind, NoticeKind::danger);
  EXPECT_EQ(c.state().day, 1);
  ASSERT_TRUE(waitUntil([&] { return server.ended == 1; }));
  advance(60'000);
  EXPECT_FALSE(server.waitForConnections(2, 150));

  // As the first world: the entry fails at once with the same text, not after 40 s.
  controller.reset();
  session = open();
  QFuture<GameState> first = session->connect();
  ASSERT_TRUE(server.waitForOp("hello", 2));
  server.send(welcome());
  unreadable(1);
  ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));
  EXPECT_EQ(failure(first), QStringLiteral("رد غير مفهوم من الخادم"));
}

// Names that come from other players through the server lose the marks that would turn their line around.
TEST_F(OnlineSessionTest, NamesFromTheServerLoseTheirReorderingMarks) {
  session = open();
  QFuture<GameState> first = session->connect();
  ASSERT_TRUE(server.waitForOp("hello", 1));
  json::object w = welcome();
  w["profile"].as_object()["name"] = "\u202Eسالم";
  server.send(w);
  json::object world = full(1);
  world["countries"].as_array()[1].as_object()["leader"] = "\u202EDESREVER\u2066";
  server.sendBinary(encodeWorldMessage(publicWorld(world), round, 1));
  server.sendText(encodeMineMessage(privatePart(world, player()), {}, 1));
  ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));
  EXPECT_EQ(session->playerName(), QStringLiteral("سالم"));
  EXPECT_EQ(first.result().countries[1].leader, "DESREVER");
  server.send(json::object{{"op", "roundOver"},
                           {"results", json::array{json::object{{"place", 1},
                                                                {"name", "\u202Bسلمى\u202C"},
                                                                {"countryAr", "\u200Fأرفاند"},
                                                                {"title", "\u2067الأول\u2069"}}}}});
  ASSERT_TRUE(waitUntil([&] { return session->results().has_value(); }));
  const RoundResult r = session->results()->front();
  EXPECT_EQ(r.name, QStringLiteral("سلمى"));
  EXPECT_EQ(r.countryAr, QStringLiteral("أرفاند"));
  EXPECT_EQ(r.title, QStringLiteral("الأول"));
}

TEST_F(OnlineSessionTest, AfterTheRoundIsOverNoReconnectFollows) {
  GameController& c = withController();
  QSignalSpy changed(&c, &GameController::changed);
  server.send(json::object{
      {"op", "roundOver"},
      {"round", 12},
      {"results",
       json::array{
           json::object{{"place", 1},
                        {"name", "سالم"},
                        {"countryAr", "أرفاند"},
                        {"score", 120},
                        {"title", "القائد الأول"}},
           json::object{{"place", 2}, {"name", "سلمى"}, {"countryAr", "بالتورا"}, {"score", 80.5}}}}});
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::roundOver; }));
  server.cut();
  ASSERT_TRUE(waitUntil([&] { return server.ended == 1; }));
  runFrame();
  EXPECT_FALSE(changed.isEmpty());
  const std::optional<std::vector<RoundResult>> results = session->results();
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 2u);
  EXPECT_EQ((*results)[0].title, QStringLiteral("القائد الأول"));
  EXPECT_EQ((*results)[1].place, 2);
  EXPECT_EQ((*results)[1].countryAr, QStringLiteral("بالتورا"));
  EXPECT_DOUBLE_EQ((*results)[1].score, 80.5);
  advance(60'000);
  EXPECT_FALSE(server.waitForConnections(2, 150));
  session->setBackground(true);
  advance(OnlineSession::kSleepAfterMs + 1);
  EXPECT_FALSE(session->asleep());
}

TEST_F(OnlineSessionTest, CloseEndsTheLinkForGood) {
  GameController& c = withController();
  QFuture<CommandResult> waiting = c.act(GameCommand::train(5));
  ASSERT_TRUE(waitForTrains(1));
  c.dispose();
  EXPECT_TRUE(session->closed());
  EXPECT_EQ(session->status(), LinkStatus::offline);
  EXPECT_EQ(session->controller(), nullptr);
  EXPECT_EQ(answer(waiting).msg, "انقطع الاتصال، أعد المحاولة");
  ASSERT_TRUE(waitUntil([&] { return server.ended == 1; }));
  advance(120'000);
  EXPECT_FALSE(server.waitForConnections(2, 150));
  session->setBackground(false);
  EXPECT_FALSE(server.waitForConnections(2, 100));
}

// What a bad message leaves: the mirror, the ids of the waiting requests, a running session.
TEST_F(OnlineSessionTest, BadServerMessagesChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(LoopbackRoundServer&)> send;
    const char* logged;  // the start of its one log line
    bool reconnects = false;
  };
  const std::string tooDeep = gzipCompress(std::string((std::size_t{64} << 20) + 1, ' '));
  // A few kilobytes that unpack to a 20 MiB text well within the text's limit, and to a tree ten times that.
  const std::string wideWorld = gzipCompress(R"({"op":"world","seq":1,"state":[)" + zeros(10'000'000) + "]}");
  const std::string wideText = zeros(7'500'000);
  const Case cases[] = {
      {"text that is not JSON", [](auto& s) { s.sendText("{op: welcome"); },
       "link: a text frame that is not"},
      {"a list, not an object", [](auto& s) { s.sendText("[1,2]"); }, "link: a text frame that is not"},
      {"a welcome without its round",
       [](auto& s) {
         s.send(json::object{{"op", "welcome"}, {"profile", json::object{{"gold", 1}}}});
       },
       "link: a \"welcome\" message was dropped"},
      {"a result with a text id",
       [](auto& s) {
         s.send(json::object{{"op", "result"}, {"id", "1"}, {"ok", true}, {"gold", 1}});
       },
       "link: a \"result\" message was dropped"},
      {"a round over without its list",
       [](auto& s) {
         s.send(json::object{{"op", "roundOver"}, {"results", "none"}});
       },
       "link: a \"roundOver\" message was dropped"},
      {"a wallet with a text gold",
       [](auto& s) {
         s.send(json::object{{"op", "wallet"}, {"gold", "9"}});
       },
       "link: a \"wallet\" message was dropped"},
      // Numbers past 64 bits: the readers' own range error, which once went past the handler and ended the
      // program.
      {"a wallet with gold past 64 bits", [](auto& s) { s.sendText(R"({"op":"wallet","gold":1e19})"); },
       "link: a \"wallet\" message was dropped"},
      {"a wallet with gold below -2^63", [](auto& s) { s.sendText(R"({"op":"wallet","gold":-1e19})"); },
       "link: a \"wallet\" message was dropped"},
      {"a result whose id is past 64 bits",
       [](auto& s) { s.sendText(R"({"op":"result","id":18446744073709551615,"ok":true,"gold":1})"); },
       "link: a \"result\" message was dropped"},
      {"a welcome whose gold is past 64 bits",
       [this](auto& s) {
         json::object w = welcome();
         w["profile"].as_object()["gold"] = 1e19;
         s.send(w);
       },
       "link: a \"welcome\" message was dropped"},
      {"a round over whose place is past 64 bits",
       [](auto& s) { s.sendText(R"({"op":"roundOver","results":[{"place":1e19,"name":"x"}]})"); },
       "link: a \"roundOver\" message was dropped"},
      {"a round over whose place is past an int",
       [](auto& s) { s.sendText(R"({"op":"roundOver","results":[{"place":4294967297,"name":"x"}]})"); },
       "link: a \"roundOver\" message was dropped"},
      {"binary garbage", [](auto& s) { s.sendBinary("not gzip at all"); },
       "link: a state frame could not be decoded"},
      {"gzip past 64 MiB", [&tooDeep](auto& s) { s.sendBinary(tooDeep); },
       "link: a state frame could not be decoded"},
      {"a mine that does not read",
       [](auto& s) {
         s.send(json::object{{"op", "mine"}, {"seq", "x"}});
       },
       "link: a state message was dropped"},
      {"a state frame whose tree passes the cap", [&wideWorld](auto& s) { s.sendBinary(wideWorld); },
       "link: a state frame could not be decoded: it would unpack past 64 MiB"},
      {"a text frame whose tree passes the cap", [&wideText](auto& s) { s.sendText("[" + wideText + "]"); },
       "link: a text frame was dropped: it would unpack past 64 MiB"},
      {"a message over 16 MiB", [](auto& s) { s.sendText(std::string((std::size_t{16} << 20) + 16, 'x')); },
       "link: a message over 16 MiB", true},
  };
  GameController& c = withController();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QFuture<CommandResult> waiting = c.act(GameCommand::train(5));
    ASSERT_TRUE(waitForTrains(trains().size() + 1));
    const json::value id = trains().back().message.at("id");
    const int connection = server.connections();
    const std::int64_t gold = session->gold();
    const json::object mirror = c.state().toJson();
    log.take();
    k.send(server);
    ASSERT_TRUE(waitUntil([&] {
      for (const QString& line : log.all())
        if (line.startsWith(QString::fromUtf8(k.logged))) return true;
      return false;
    })) << log.all().join(u'\n').toStdString();
    runFrame();
    const QStringList lines = log.take();
    EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(c.state().toJson(), mirror);
    EXPECT_EQ(session->gold(), gold);
    if (k.reconnects) {
      EXPECT_EQ(answer(waiting).msg, "انقطع الاتصال، أعد المحاولة");
      advance(2'000);
      ASSERT_TRUE(server.waitForOp("hello", static_cast<std::size_t>(connection + 1)));
      server.send(welcome());
      ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::online; }));
      continue;
    }
    EXPECT_FALSE(waiting.isFinished());
    EXPECT_EQ(session->status(), LinkStatus::online);
    server.send(json::object{{"op", "result"}, {"id", id}, {"ok", true}, {"msg", "تم"}});
    EXPECT_EQ(answer(waiting), CommandResult::done("تم"));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

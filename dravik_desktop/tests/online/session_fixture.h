#pragma once
// A session against the loopback stand-in of a round server, on the fixture
// world: the frames the server would send, a session brought online, and every
// Qt message of the run kept, so a test can tell that no token leaked.

#include <QFuture>
#include <QMutex>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/controller_fixture.h"
#include "game/online/online_session.h"
#include "support/loopback_round_server.h"

#include "data/gzip.h"
#include "engine/commands/game_command.h"
#include "online/delta.h"
#include "online/private_parts.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_message.h"

namespace dravik::test {

/// Every Qt message while one lives.
class MessageLog {
 public:
  MessageLog() {
    current() = this;
    previous_ = qInstallMessageHandler(&MessageLog::handle);
  }
  ~MessageLog() {
    qInstallMessageHandler(previous_);
    current() = nullptr;
  }
  QStringList take() {
    QMutexLocker lock(&mutex_);
    return std::exchange(lines_, {});
  }
  QStringList all() const {
    QMutexLocker lock(&mutex_);
    return lines_;
  }

 private:
  static MessageLog*& current() {
    static MessageLog* log = nullptr;
    return log;
  }
  static void handle(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (MessageLog* log = current()) {
      QMutexLocker lock(&log->mutex_);
      log->lines_.push_back(text);
    }
  }
  QtMessageHandler previous_ = nullptr;
  mutable QMutex mutex_;
  QStringList lines_;
};

class SessionTest : public ControllerTest {
 protected:
  static constexpr const char* kToken = "tok-3f9a7c21e8";

  void TearDown() override {
    session.reset();
    runDeferredDeletes();
    for (const QString& line : log.all())
      EXPECT_FALSE(line.contains(QString::fromUtf8(kToken))) << line.toStdString();
  }

  /// A link of its own to the round server listening on loopback `port`, for `token`.
  static std::unique_ptr<OnlineSession> linkTo(quint16 port, const QString& token,
                                               GameAssetsPtr assets = fixtureAssets()) {
    return std::make_unique<OnlineSession>(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)),
                                           std::move(assets), QString(), token);
  }
  /// Connects `link` and makes its controller once the first world has come; none when it did not.
  std::unique_ptr<GameController> enter(OnlineSession& link) {
    QFuture<GameState> first = link.connect();
    EXPECT_TRUE(waitUntil([&] { return first.isFinished(); }, 120'000));
    EXPECT_EQ(failure(first), QString());
    return first.resultCount() ? link.makeController(first.result(), profile) : nullptr;
  }

  std::unique_ptr<OnlineSession> open(QUrl link = {}) {
    return std::make_unique<OnlineSession>(link.isEmpty() ? server.url() : link, fixtureAssets(), QString(),
                                           QString::fromUtf8(kToken));
  }

  /// The world the server holds on `day`, as its public world and this player's part.
  json::object full(int day) const {
    GameState s = fixtureState();
    giveStartGdp(s);
    s.day = day;
    s.settings.online = true;
    return s.toJson();
  }
  int player() const { return fixtureState().player; }
  std::string worldFrame(std::int64_t seq, int day) const {
    return encodeWorldMessage(publicWorld(full(day)), round, seq);
  }
  std::string mineText(std::int64_t seq, int day, json::array notices = {}) const {
    return encodeMineMessage(privatePart(full(day), player()), notices, seq);
  }
  /// A "wd" from `from` (day `fromDay`) to `seq` (day `toDay`).
  std::string deltaFrame(std::int64_t from, int fromDay, std::int64_t seq, int toDay) const {
    json::object m{{"op", "wd"}, {"seq", seq}, {"from", from}};
    json::array p;
    p.push_back(jsonDiff(publicWorld(full(fromDay)), publicWorld(full(toDay))));
    m["p"] = std::move(p);
    m["round"] = round.toJson();
    return gzipCompress(json::serialize(m));
  }
  json::object welcome(std::int64_t gold = 10) const {
    return json::object{{"op", "welcome"},
                        {"round", round.toJson()},
                        {"profile", json::object{{"name", "سالم"}, {"gold", gold}, {"supporter", false}}}};
  }
  /// A whole state of `day` under `seq` on the latest connection.
  void sendState(std::int64_t seq, int day) {
    server.sendBinary(worldFrame(seq, day));
    server.sendText(mineText(seq, day));
  }

  /// A session that has connected and holds the first world (day 1).
  QFuture<GameState> online() {
    session = open();
    QFuture<GameState> first = session->connect();
    EXPECT_TRUE(server.waitForOp("hello", server.ofOp("hello").size() + 1));
    server.send(welcome());
    sendState(1, 1);
    // Reading an unfinished result would wait for ever.
    if (!waitUntil([&] { return first.isFinished(); })) throw std::runtime_error("no first world came");
    return first;
  }
  /// `online` with the controller made around the first world.
  GameController& withController() {
    QFuture<GameState> first = online();
    controller = session->makeController(first.takeResult(), profile);
    return *controller;
  }

  /// The text a failed future failed with; empty when it did not fail.
  template <class T>
  static QString failure(QFuture<T> future) {
    try {
      (void)future.result();
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
    return {};
  }
  static CommandResult answer(QFuture<CommandResult> f) {
    EXPECT_TRUE(waitUntil([&] { return f.isFinished(); }));
    return f.isFinished() ? f.result() : CommandResult::fail("unfinished");
  }
  /// The player's commands the server heard (the controller's own guide steps left out).
  std::vector<LoopbackRoundServer::Heard> trains() const {
    std::vector<LoopbackRoundServer::Heard> out;
    for (const auto& h : server.ofOp("cmd"))
      if (h.message.at("cmd") == GameCommand::train(5).toJson()) out.push_back(h);
    return out;
  }
  bool waitForTrains(std::size_t n) {
    return waitUntil([&] { return trains().size() >= n; });
  }
  /// Sends a note the client only records, and waits until it has read it: what came before is read too.
  void sync() {
    const std::string note = "note " + std::to_string(++notes_);
    server.send(json::object{{"op", "error"}, {"msg", note}});
    EXPECT_TRUE(waitUntil([&] { return session->lastError() == QString::fromStdString(note); }));
  }
  /// Moves the clock and lets the link's work that follows run.
  void advance(qint64 ms) {
    clock.advance(ms);
    runFrame();
  }

  MessageLog log;
  RoundInfo round{.id = 12, .mpd = 10};
  LoopbackRoundServer server;
  std::unique_ptr<OnlineSession> session;
  std::unique_ptr<GameController> controller;
  int notes_ = 0;
};

}  // namespace dravik::test

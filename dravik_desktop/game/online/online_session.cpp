/*
 * Keeps one WebSocket link to the round server and carries commands over it. open() creates a
 * socket as attempt_; _opened() promotes it to socket_ and sends the hello; its end passes through
 * _onDone(), which fails the open requests and schedules the next open(). Each request waits in
 * pending_ under its id until it is settled, late or dropped, and requests made while the link
 * wakes wait in afterWake_ first. Socket callbacks compare their socket with attempt_ or socket_,
 * so signals from one already given up do nothing.
 */
#include "game/online/online_session.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QPromise>
#include <QWebSocket>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/server_text.h"
#include "game/game_controller.h"
#include "game/online/inbound_budget.h"
#include "game/online/online_exception.h"
#include "game/online/online_session_parts.h"
#include "ui/ui_clock.h"

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "rules/era.h"

namespace dravik {

namespace {

const char* const kNoLinkText = "لا يوجد اتصال بالخادم الآن";
const char* const kLateText = "الخادم لم يرد في الوقت";
const char* const kDroppedText = "انقطع الاتصال، أعد المحاولة";
const char* const kNoServerText = "تعذر الاتصال بالخادم";
const char* const kNoWorldText = "لم يصل العالم من الخادم";

std::exception_ptr _failure(const QString& text) {
  return std::make_exception_ptr(OnlineException(text));
}

CommandResult _failed(const char* text) {
  return CommandResult::fail(text);
}

// A time already past gives 0, never a negative wait. The rest is cut to whole milliseconds, so
// 2.9 ms gives 2.
std::chrono::milliseconds _until(UtcTime at) {
  const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
  if (at <= now) return std::chrono::milliseconds(0);
  return std::chrono::duration_cast<std::chrono::milliseconds>(at - now);
}

}  // namespace

void logSession(const std::string& line) {
  qWarning().noquote() << QString::fromStdString("link: " + line);
}

// Settles a promise once and for all; it must have been started and not yet finished.
void settleCommand(QPromise<CommandResult>& promise, const CommandResult& result) {
  promise.addResult(result);
  promise.finish();
}

// A missing key and a value of another type both give none, so callers need only one fallback.
std::optional<QString> messageText(const json::object& m, std::string_view key) {
  const json::value* v = m.if_contains(key);
  if (!v || !v->is_string()) return std::nullopt;
  return QString::fromUtf8(v->get_string().data(), static_cast<qsizetype>(v->get_string().size()));
}

std::optional<std::int64_t> messageNumber(const json::object& m, std::string_view key) {
  const json::value* v = m.if_contains(key);
  if (!v || !isJsonNumber(*v)) return std::nullopt;
  return jsonInt(*v);
}

std::optional<bool> messageFlag(const json::object& m, std::string_view key) {
  const json::value* v = m.if_contains(key);
  if (!v || !v->is_bool()) return std::nullopt;
  return v->get_bool();
}

// Entries that are not strings are skipped, so positions can shift: a list of "a", 1, "b" gives
// two texts.
std::vector<QString> messageTexts(const json::array& list) {
  std::vector<QString> out;
  for (const json::value& v : list)
    if (v.is_string())
      out.push_back(QString::fromUtf8(v.get_string().data(), static_cast<qsizetype>(v.get_string().size())));
  return out;
}

// ---- the session's waiting parts ----------------------------------------------------------------

// A timer may not be destroyed inside its own callback: the spent ones go with the next frame.
void OnlineSession::_retire(std::unique_ptr<UiTimer> timer) {
  if (!timer) return;
  timer->stop();
  spent_.push_back(std::move(timer));
}

OnlineSession::OnlineSession(QObject* parent)
    : QObject(parent),
      inbound_(std::make_shared<InboundBudget>(kInboundBytes)),
      waitingFrames_(std::make_shared<InboundBudget>(kWaitingFrameBytes)) {
  _makeTimers();
}

OnlineSession::OnlineSession(QUrl link, GameAssetsPtr assets, QString label, QString token, QObject* parent)
    : QObject(parent),
      link_(std::move(link)),
      assets_(std::move(assets)),
      label_(std::move(label)),
      token_(std::move(token)),
      inbound_(std::make_shared<InboundBudget>(kInboundBytes)),
      waitingFrames_(std::make_shared<InboundBudget>(kWaitingFrameBytes)) {
  _makeTimers();
}

void OnlineSession::_makeTimers() {
  UiClock& clock = UiClock::current();
  openTimer_ = clock.createTimer();
  openTimer_->onTimeout = [this] {
    // An attempt that has already been promoted or given up leaves nothing to time out.
    if (!attempt_) return;
    logSession("the connection was not made within 10 s");
    _openFailed(attempt_);
  };
  reconnectTimer_ = clock.createTimer();
  reconnectTimer_->onTimeout = [this] {
    // _sleep() leaves this timer running, so it can fire while the session sleeps; _awake() opens
    // the link itself.
    if (!closed_ && !asleep_) open();
  };
  sleepTimer_ = clock.createTimer();
  sleepTimer_->onTimeout = [this] { _sleep(); };
  pingTimer_ = clock.createTimer();
  pingTimer_->onTimeout = [this] { _ping(); };
}

OnlineSession::~OnlineSession() {
  // Set first, so code that continues on one of the promises failed below cannot open a new link.
  closed_ = true;
  // The sockets are children of this object and are destroyed after this body, so their signals
  // must not reach the session any more.
  if (socket_) socket_->disconnect(this);
  if (attempt_) attempt_->disconnect(this);
  _failPending(kDroppedText);
  if (connectWaiter_) {
    connectWaiter_->promise.setException(_failure(kDroppedText));
    connectWaiter_->promise.finish();
  }
}

int OnlineSession::reconnectDelayMs(int n) {
  // Doubles from 2 s: n = 0, 1, 2, 3 give 2, 4, 8, 16 s, and from n = 4 on the 32 is capped to 30
  // s. The inner min also keeps the shift small however often the link fails.
  return std::min(2 << std::min(n, 4), 30) * 1000;
}

// ---- connecting ---------------------------------------------------------------------------------

QFuture<GameState> OnlineSession::connect() {
  connectWaiter_ = std::make_unique<ConnectWaiter>();
  connectWaiter_->promise.start();
  QFuture<GameState> future = connectWaiter_->promise.future();
  connectWaiter_->timer = UiClock::current().createTimer();
  // An error remembered from the link says more than the general text, so it is preferred.
  connectWaiter_->timer->onTimeout = [this] {
    logSession("no world arrived within 40 s");
    _failConnect(lastError_.value_or(QString::fromUtf8(kNoWorldText)));
  };
  connectWaiter_->timer->start(kFirstStateLimitMs);
  // Comes last, so that an attempt that fails at once already finds the waiter to report to.
  open();
  return future;
}

void OnlineSession::_failConnect(const QString& why) {
  if (!connectWaiter_) return;
  // Moved out before it is settled: code that continues on the failure may call connect() again
  // and must find the place free. The timer is retired, not destroyed, as this may be running in
  // its callback.
  std::unique_ptr<ConnectWaiter> waiter = std::move(connectWaiter_);
  waiter->promise.setException(_failure(why));
  waiter->promise.finish();
  _retire(std::move(waiter->timer));
}

void OnlineSession::open() {
  // With an attempt under way, a live socket or a closed session this does nothing, so timers and
  // wake-ups may call it freely.
  if (opening_ || closed_ || socket_) return;
  opening_ = true;
  auto* s = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  // Both limits are set, as a message may arrive as one frame or be put together from many.
  s->setMaxAllowedIncomingMessageSize(static_cast<quint64>(kMaxMessageBytes));
  s->setMaxAllowedIncomingFrameSize(static_cast<quint64>(kMaxMessageBytes));
  attempt_ = s;
  QObject::connect(s, &QWebSocket::connected, this, [this, s] {
    if (s == attempt_) _opened(s);
  });
  // One failure can raise both this signal and the error below. Whichever comes first clears
  // attempt_ or socket_, and the second then matches neither.
  QObject::connect(s, &QWebSocket::disconnected, this, [this, s] {
    if (s == attempt_)
      _openFailed(s);
    else if (s == socket_)
      _onDone();
  });
  // Qt 6.4 names the signal after the getter.
  QObject::connect(s, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                   [this, s](QAbstractSocket::SocketError) {
                     if (s == attempt_) {
                       _openFailed(s);
                     } else if (s == socket_) {
                       logSession("the socket failed: " + s->errorString().toStdString());
                       _onDone();
                     }
                   });
  openTimer_->start(kOpenLimitMs);
  s->open(link_);
}

// The attempt in progress is given up: its socket is cut off and goes with the next turn of the loop.
void OnlineSession::_abandonAttempt(QWebSocket* s) {
  // Cleared before abort(), which can raise signals of its own. The socket is deleted later
  // because this may be running inside one of them.
  attempt_ = nullptr;
  opening_ = false;
  openTimer_->stop();
  s->disconnect(this);
  s->abort();
  s->deleteLater();
}

void OnlineSession::_openFailed(QWebSocket* s) {
  _abandonAttempt(s);
  // A sleeping session does not retry; _awake() opens again. While connect() is waiting, a failed
  // attempt ends it with an error, and only an established session goes on to reconnect.
  if (asleep_) return;
  if (connectWaiter_) {
    _failConnect(QString::fromUtf8(kNoServerText));
    return;
  }
  _scheduleReconnect();
}

void OnlineSession::_opened(QWebSocket* s) {
  attempt_ = nullptr;
  opening_ = false;
  openTimer_->stop();
  // Going to sleep does not cancel an attempt, so a connection can still be made afterwards; it is
  // closed unused.
  if (asleep_ || closed_) {
    s->disconnect(this);
    s->close();
    s->deleteLater();
    return;
  }
  socket_ = s;
  ++linkSerial_;
  // Each connection starts without a held world: the server's first state after it is a whole one.
  assembler_ = std::make_unique<StateAssembler>();
  QObject::connect(s, &QWebSocket::textMessageReceived, this, [this, s](const QString& text) {
    if (s == socket_) _onText(text);
  });
  QObject::connect(s, &QWebSocket::binaryMessageReceived, this, [this, s](const QByteArray& bytes) {
    if (s == socket_) _onBinary(bytes);
  });
  QObject::connect(s, &QWebSocket::pong, this, [this, s](quint64, const QByteArray&) {
    if (s == socket_) awaitingPong_ = false;
  });
  awaitingPong_ = false;
  pingTimer_->start(kPingMs);
  // The status is not raised here: until it becomes online, _requestNow() still refuses commands
  // although the socket is open.
  _sendText(json::object{{"op", "hello"},
                         {"token", token_.toStdString()},
                         {"v", kProtocol},
                         {"b", kBuild},
                         {"dz", 1},
                         {"p", "windows"}});
}

void OnlineSession::_ping() {
  if (!socket_) return;
  // One timer does both jobs: each tick sends a ping and checks that the previous one was
  // answered, so an answer has one interval to arrive.
  if (awaitingPong_) {
    logSession("no answer to the ping within 25 s; the socket is ended");
    QWebSocket* s = socket_;
    s->abort();
    // abort() may already have run _onDone() through the disconnected signal; it is called here
    // only if that did not happen.
    if (socket_ == s) _onDone();
    return;
  }
  awaitingPong_ = true;
  socket_->ping();
  pingTimer_->start(kPingMs);
}

void OnlineSession::_sendText(const json::object& message) {
  if (!socket_) return;
  socket_->sendTextMessage(QString::fromStdString(json::serialize(message)));
}

// ---- the end of a socket, reconnecting, sleeping ------------------------------------------------

void OnlineSession::_dropSocket(bool quietly) {
  QWebSocket* s = socket_;
  // Cleared before anything else, so that requests made from here on see no link. `quietly` closes
  // with a proper handshake; otherwise the socket has already ended.
  socket_ = nullptr;
  pingTimer_->stop();
  if (!s) return;
  s->disconnect(this);
  if (quietly) s->close();
  s->deleteLater();
}

void OnlineSession::_onDone() {
  // The close code must be read before the socket is dropped.
  if (socket_ && socket_->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
    logSession("a message over 16 MiB ended the socket");
  _dropSocket(false);
  // Runs after the socket is gone: the status may still be online, and it is the missing socket
  // that makes the released requests fail at once.
  _completeWake();
  _failPending(kDroppedText);
  if (!closed_ && status_ != LinkStatus::roundOver) _scheduleReconnect();
}

void OnlineSession::_scheduleReconnect() {
  if (closed_) return;
  _setStatus(LinkStatus::reconnecting);
  // Requests held for the wake are let go and refused now, rather than kept through an unknown
  // number of retries.
  _completeWake();
  const int n = reconnects_++;
  reconnectTimer_->start(reconnectDelayMs(n));
}

void OnlineSession::setBackground(bool background) {
  // A return to the foreground before the delay has passed only stops the timer; the link never
  // notices.
  sleepTimer_->stop();
  if (closed_) return;
  if (background) {
    sleepTimer_->start(kSleepAfterMs);
  } else if (asleep_) {
    _awake();
  }
}

void OnlineSession::_sleep() {
  if (closed_ || status_ == LinkStatus::roundOver) return;
  // The status is left as it was, so that _awake() can tell a link that was online from one that
  // was reconnecting.
  asleep_ = true;
  _completeWake();
  // The socket's signals go first, so its end does not schedule a reconnect.
  _dropSocket(true);
  _failPending(kDroppedText);
}

void OnlineSession::_awake() {
  asleep_ = false;
  // Only a link that was online holds requests back for the welcome. One that was reconnecting
  // refuses them, as it did before the sleep.
  if (status_ == LinkStatus::online) waking_ = true;
  if (status_ == LinkStatus::online || status_ == LinkStatus::reconnecting) {
    // The remaining delay is skipped and the link is opened now.
    reconnectTimer_->stop();
    open();
  }
}

void OnlineSession::close() {
  // A second close() finds nothing left to end.
  if (closed_ && !socket_ && !controller_ && status_ == LinkStatus::offline) return;
  closed_ = true;
  sleepTimer_->stop();
  reconnectTimer_->stop();
  _completeWake();
  // Cut before the status turns offline below, so that change does not refresh the controller.
  if (controller_) QObject::disconnect(this, &OnlineSession::linkStatusChanged, controller_.data(), nullptr);
  controller_ = nullptr;
  _dropSocket(true);
  if (attempt_) _abandonAttempt(attempt_);
  _failPending(kDroppedText);
  _failConnect(QString::fromUtf8(kDroppedText));
  _setStatus(LinkStatus::offline);
}

// ---- requests -----------------------------------------------------------------------------------

QFuture<CommandResult> OnlineSession::send(const GameCommand& command) {
  return _request(json::object{{"op", "cmd"}, {"cmd", command.toJson()}});
}

QFuture<CommandResult> OnlineSession::useItem(const QString& item, std::optional<std::int64_t> target,
                                              std::optional<QString> text) {
  json::object message{{"op", "use"}, {"item", item.toStdString()}};
  // Optional parts are left out of the message when absent, not sent as null.
  if (target) message["t"] = *target;
  if (text) message["text"] = text->toStdString();
  return _request(std::move(message));
}

QFuture<CommandResult> OnlineSession::_request(json::object message) {
  if (!waking_) return _requestNow(std::move(message));
  // Back from the background: the request waits for the welcome, at most 10 s.
  auto promise = std::make_shared<QPromise<CommandResult>>();
  promise->start();
  QFuture<CommandResult> future = promise->future();
  auto timer = UiClock::current().createTimer();
  UiTimer* raw = timer.get();
  auto go = [this, promise, message = std::move(message)]() mutable {
    _requestNow(std::move(message)).then(this, [promise](const CommandResult& r) {
      settleCommand(*promise, r);
    });
  };
  // Reaching the limit does not fail the request: it is tried as things stand, and _requestNow()
  // refuses it if there is still no link.
  raw->onTimeout = [this, raw] {
    auto it = std::find_if(afterWake_.begin(), afterWake_.end(),
                           [raw](const auto& w) { return w.first.get() == raw; });
    if (it == afterWake_.end()) return;
    // Taken out of the list before it runs, as its continuation may add requests of its own.
    auto waiting = std::move(*it);
    afterWake_.erase(it);
    _retire(std::move(waiting.first));
    waiting.second();
  };
  raw->start(kWakeLimitMs);
  afterWake_.emplace_back(std::move(timer), std::move(go));
  return future;
}

QFuture<CommandResult> OnlineSession::_requestNow(json::object message) {
  // The refusal comes as a finished future, so callers handle it like any other answer.
  if (!socket_ || status_ != LinkStatus::online) return QtFuture::makeReadyFuture(_failed(kNoLinkText));
  // Ids run on across reconnects, so a request on a new connection never reuses the id of one that
  // was dropped.
  const std::int64_t id = nextId_++;
  message["id"] = id;
  auto waiting = std::make_unique<Pending>();
  waiting->promise.start();
  QFuture<CommandResult> future = waiting->promise.future();
  waiting->timer = UiClock::current().createTimer();
  waiting->timer->onTimeout = [this, id] {
    // Found by id rather than by pointer: if the request has been settled meanwhile, there is no
    // entry and nothing happens.
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    std::unique_ptr<Pending> late = std::move(it->second);
    pending_.erase(it);
    _retire(std::move(late->timer));
    settleCommand(late->promise, _failed(kLateText));
  };
  waiting->timer->start(kReplyLimitMs);
  pending_.emplace(id, std::move(waiting));
  _sendText(message);
  return future;
}

void OnlineSession::_failPending(const QString& why) {
  // The map is emptied before anything is settled, so a continuation that sends again gets an
  // entry in the fresh map and is not failed with the old ones.
  std::map<std::int64_t, std::unique_ptr<Pending>> failing = std::move(pending_);
  pending_.clear();
  for (auto& [id, waiting] : failing) {
    waiting->timer->stop();
    settleCommand(waiting->promise, CommandResult::fail(why.toStdString()));
  }
}

void OnlineSession::_completeWake() {
  // Lowered first, so requests made by the continuations below go straight out instead of queueing
  // again. The list is moved out for the same reason as in _failPending(), and runs in the order
  // the requests were made.
  waking_ = false;
  auto waiting = std::move(afterWake_);
  afterWake_.clear();
  for (auto& [timer, go] : waiting) {
    _retire(std::move(timer));
    go();
  }
}

// ---- state and readers --------------------------------------------------------------------------

void OnlineSession::_setStatus(LinkStatus status) {
  if (status_ == status) return;
  status_ = status;
  Q_EMIT linkStatusChanged();
}

void OnlineSession::_setGold(std::int64_t gold) {
  if (gold_ == gold) return;
  gold_ = gold;
  Q_EMIT goldChanged();
}

void OnlineSession::_linkGold(std::int64_t gold) {
  // Counts every amount the link tells, even an unchanged one, which goldChanged would not show.
  ++goldTold_;
  _setGold(gold);
}

GameAssetsPtr OnlineSession::assetsFor(const std::string& scenario) const {
  if (eraOfScenario(scenario) != Era::medieval) return assets_;
  if (medieval_) return medieval_;
  QFuture<GameAssetsPtr> loaded = GameAssets::medieval();
  // Never waits: until the medieval set has loaded, or if loading it fails, the session's own
  // assets serve instead.
  if (!loaded.isFinished()) return assets_;
  try {
    if (GameAssetsPtr set = loaded.result()) return set;
  } catch (const std::exception&) {
  }
  return assets_;
}

std::unique_ptr<GameController> OnlineSession::makeController(GameState state, ProfileService& profile) {
  // The scenario has to be read before the state is moved into the simulation.
  const GameAssetsPtr assets = assetsFor(state.scenario);
  auto sim = std::make_unique<Sim>(std::move(state), assets->catalog);
  auto controller = std::make_unique<GameController>(assets, profile, std::move(sim));
  controller->online().setSession(this);
  controller->ownStats().restore();
  // The session only borrows the controller; the caller owns it. With the controller as context,
  // the connection below ends when it is destroyed.
  controller_ = controller.get();
  GameController* c = controller.get();
  QObject::connect(this, &OnlineSession::linkStatusChanged, c, [c] { c->refresh(); });
  return controller;
}

std::chrono::milliseconds OnlineSession::nextDay() const {
  // No round, an unset time and a day already due all give 0.
  if (!round_ || round_->next == UtcTime{}) return std::chrono::milliseconds(0);
  return _until(round_->next);
}

std::chrono::milliseconds OnlineSession::remaining() const {
  if (!round_) return std::chrono::milliseconds(0);
  const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
  return std::chrono::duration_cast<std::chrono::milliseconds>(round_->remaining(now));
}

std::optional<ClosingNotice> OnlineSession::closingNotice() const {
  if (!gate_) return std::nullopt;
  ClosingNotice notice;
  notice.code = messageText(*gate_, "code").value_or(QString());
  notice.msg = messageText(*gate_, "msg").value_or(QString());
  // A string is passed on as it is and any other value as its JSON text, so the number 1200
  // becomes "1200". Null or a missing key leaves the field at its default.
  if (const json::value* until = gate_->if_contains("until"); until && !until->is_null())
    notice.until =
        until->is_string() ? *messageText(*gate_, "until") : QString::fromStdString(json::serialize(*until));
  return notice;
}

std::optional<std::vector<RoundResult>> OnlineSession::results() const {
  // None means no results are held; results without rows give an empty list.
  if (!results_) return std::nullopt;
  std::vector<RoundResult> out;
  for (const json::object& row : *results_) {
    RoundResult r;
    // A row lacking a field is kept: a missing place becomes 0, missing texts are empty, and the
    // score keeps its default.
    r.place = static_cast<int>(messageNumber(row, "place").value_or(0));
    r.name = oneLineText(messageText(row, "name").value_or(QString()));
    r.countryAr = oneLineText(messageText(row, "countryAr").value_or(QString()));
    r.title = oneLineText(messageText(row, "title").value_or(QString()));
    if (const json::value* s = row.if_contains("score"); s && isJsonNumber(*s)) r.score = jsonReal(*s);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace dravik

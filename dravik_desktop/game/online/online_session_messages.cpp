// The session's frames: text and binary frames decoded, then each message of the server handled by its op.

#include <QByteArray>
#include <QDebug>
#include <QWebSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <string>
#include <utility>

#include "core/server_text.h"
#include "game/game_controller.h"
#include "game/online/inbound_budget.h"
#include "game/online/online_exception.h"
#include "game/online/online_session.h"
#include "game/online/online_session_parts.h"
#include "game/services/audio_service.h"
#include "game/services/background.h"
#include "ui/ui_clock.h"

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "rules/era.h"

namespace dravik {
namespace {

const char* const kRefusedCommandText = "رفض الخادم الأمر";
const char* const kRefusedLinkText = "رفض الخادم الاتصال";
const char* const kRefusedWorldDropText = "انقطع الاتصال، أعد المحاولة";

}  // namespace

// ---- frames -------------------------------------------------------------------------------------

void OnlineSession::_onText(const QString& text) {
  spent_.clear();
  awaitingPong_ = false;
  json::object message;
  try {
    InboundShare share(inbound_, kMaxUnpackedBytes);
    json::value v = parseTextFrame(text.toStdString(), share);
    if (!v.is_object()) throw std::runtime_error("not an object");
    message = std::move(v.get_object());
    // Read here and now: its tree is the link's own from this point.
    share.settle();
  } catch (const InboundTooLarge& e) {
    logSession(std::string("a text frame was dropped: ") + e.what());
    return;
  } catch (const std::exception&) {
    logSession("a text frame that is not a JSON object was dropped");
    return;
  }
  const json::value* op = message.if_contains("op");
  if (!op || !op->is_string()) return;
  const std::string name(op->get_string());
  try {
    if (name == "welcome")
      _onWelcome(message);
    else if (name == "mine")
      _onFrame(std::move(message));
    else if (name == "wallet")
      _onWallet(message);
    else if (name == "result")
      _onResult(message);
    else if (name == "roundOver")
      _onRoundOver(message);
    else if (name == "error")
      _onError(message);
  } catch (const std::exception& e) {
    // Our own check or a reader's (a number past 64 bits, a wrong kind): the message goes, the link stays.
    logSession("a \"" + name + "\" message was dropped: " + e.what());
  }
}

void OnlineSession::_onBinary(const QByteArray& bytes) {
  spent_.clear();
  awaitingPong_ = false;
  ++framesCome_;
  // A frame waiting holds its bytes until its worker has unpacked it.
  const auto raw = static_cast<std::size_t>(bytes.size());
  if (decodes_.size() >= kMaxFramesWaiting || !waitingFrames_->take(raw)) return _tooFast();
  auto decode = std::make_unique<Decode>();
  decode->link = linkSerial_;
  decode->future =
      QtConcurrent::run([bytes, raw, out = decode->out, budget = inbound_, held = waitingFrames_] {
        try {
          InboundShare share(budget, kMaxUnpackedBytes);
          out->message = unpackStateFrame(std::string_view(bytes.constData(), raw), share);
          out->share = std::move(share);
        } catch (const std::exception& e) {
          out->error = e.what();
        }
        held->give(raw);
      });
  // Queued before the continuation is attached: a decode that is already done runs it at once,
  // and it must find itself in the queue. The copy keeps the future alive if the drain takes it.
  QFuture<void> done = decode->future;
  decodes_.push_back(std::move(decode));
  done.then(this, [this] { _drainDecodes(); });
}

// Decodes run side by side; their messages reach the assembler in the order the frames came.
void OnlineSession::_drainDecodes() {
  while (!decodes_.empty() && decodes_.front()->future.isFinished()) {
    std::unique_ptr<Decode> d = std::move(decodes_.front());
    decodes_.pop_front();
    Decode::Out out = std::move(*d->out);
    if (closed_ || !socket_ || d->link != linkSerial_) continue;
    if (!out.message) {
      logSession("a state frame could not be decoded: " + out.error);
      continue;
    }
    out.share->settle();
    try {
      _onFrame(std::move(*out.message));
    } catch (const std::exception& e) {
      logSession(std::string("a state message was dropped: ") + e.what());
    }
  }
}

// Frames come faster than they are unpacked and applied: the link is closed, not the memory filled. The
// reconnect that follows starts again from a whole world.
void OnlineSession::_tooFast() {
  logSession("state frames came faster than they could be unpacked; the link is closed");
  QWebSocket* s = socket_;
  if (!s) return;
  s->abort();
  if (socket_ == s) _onDone();
}

void OnlineSession::_onFrame(json::object message) {
  if (!assembler_) return;
  const json::object* assembled = nullptr;
  try {
    assembled = assembler_->add(std::move(message));
  } catch (const std::exception& e) {
    logSession(std::string("a state message was dropped: ") + e.what());
  }
  if (assembler_->gap()) {
    const qint64 now = UiClock::current().nowMs();
    if (!lastFullMs_ || now - *lastFullMs_ > kFullEveryMs) {
      lastFullMs_ = now;
      _sendText(json::object{{"op", "full"}});
    }
  }
  if (!assembled) return;

  std::optional<RoundInfo> info;
  std::optional<GameState> state;
  std::vector<SimNotice> notices;
  try {
    const json::value* round = assembled->if_contains("round");
    if (!round) throw std::runtime_error("no round");
    info = RoundInfo::fromJson(*round);
    const json::object* world =
        assembled->if_contains("state") ? assembled->at("state").if_object() : nullptr;
    std::string scenario;
    if (world)
      if (const json::value* s = world->if_contains("scenario"); s && s->is_string())
        scenario = s->get_string();
    const GameAssetsPtr assets = assetsFor(scenario);
    state.emplace(readState(*assembled, assets ? assets->atlas : nullptr, jobsWithPool()));
    // The leaders' names come from the players through the server, whatever it let pass.
    for (CountryState& country : state->countries) stripBidiControls(country.leader);
    if (const json::value* list = assembled->if_contains("notices"); list && list->is_array())
      for (const json::value& n : list->get_array()) {
        SimNotice notice = noticeFromJson(n);
        notice.country = -1;
        notice.pause = false;
        notices.push_back(std::move(notice));
      }
  } catch (const std::exception& e) {
    logSession(std::string("an assembled state could not be read: ") + e.what());
    _refuseWorld();
    return;
  }
  round_ = std::move(info);

  if (connectWaiter_) {
    std::unique_ptr<ConnectWaiter> waiter = std::move(connectWaiter_);
    waiter->promise.addResult(std::move(*state));
    waiter->promise.finish();
    _retire(std::move(waiter->timer));
  } else if (controller_) {
    controller_->replaceState(std::move(*state), std::move(notices));
  }
}

// A world that cannot be read is the server's, and it would come again after every reconnect: the link
// ends for good and the player is told, rather than left before a mirror that no longer moves while the
// link still shows as up.
void OnlineSession::_refuseWorld() {
  const QString why = QString::fromUtf8(OnlineText::unclear);
  lastError_ = why;
  closed_ = true;
  reconnectTimer_->stop();
  sleepTimer_->stop();
  _dropSocket(true);
  _completeWake();
  _failPending(QString::fromUtf8(kRefusedWorldDropText));
  _setStatus(LinkStatus::offline);
  _failConnect(why);
  if (controller_) controller_->alerts().linkNotice(why);
}

// ---- text messages ------------------------------------------------------------------------------

void OnlineSession::_onWelcome(const json::object& m) {
  // Everything is read before anything changes, so a malformed welcome changes nothing.
  const json::value* roundValue = m.if_contains("round");
  if (!roundValue || !roundValue->is_object()) throw BadMessage("no \"round\" object");
  RoundInfo info;
  try {
    info = RoundInfo::fromJson(*roundValue);
  } catch (const std::exception& e) {
    throw BadMessage(std::string("its round cannot be read: ") + e.what());
  }
  std::optional<std::int64_t> gold;
  std::optional<bool> supporter;
  std::optional<QString> name;
  if (const json::value* p = m.if_contains("profile"); p && p->is_object()) {
    gold = messageNumber(p->get_object(), "gold");
    supporter = messageFlag(p->get_object(), "supporter");
    if (std::optional<QString> named = messageText(p->get_object(), "name")) name = oneLineText(*named);
  }
  std::optional<std::vector<QString>> roles;
  if (const json::value* t = m.if_contains("team"); t && t->is_object()) {
    roles.emplace();
    if (const json::value* r = t->get_object().if_contains("roles"); r && r->is_array())
      *roles = messageTexts(r->get_array());
  }

  round_ = std::move(info);
  if (gold) _linkGold(*gold);
  if (supporter) supporter_ = *supporter;
  if (name) name_ = std::move(name);
  roles_ = std::move(roles);
  reconnects_ = 0;
  _setStatus(LinkStatus::online);
  _completeWake();
}

void OnlineSession::_onResult(const json::object& m) {
  const json::value* idValue = m.if_contains("id");
  if (!idValue || !isJsonNumber(*idValue)) throw BadMessage("its \"id\" is not a number");
  const std::int64_t id = jsonInt(*idValue);
  if (const std::optional<std::int64_t> gold = messageNumber(m, "gold")) _linkGold(*gold);
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  std::unique_ptr<Pending> waiting = std::move(it->second);
  pending_.erase(it);
  const std::optional<QString> msg = messageText(m, "msg");
  CommandResult result;
  if (messageFlag(m, "ok").value_or(false))
    result = CommandResult::done(msg.value_or(QString()).toStdString());
  else
    result = CommandResult::fail(msg ? msg->toStdString() : std::string(kRefusedCommandText));
  _retire(std::move(waiting->timer));
  settleCommand(waiting->promise, result);
}

void OnlineSession::_onWallet(const json::object& m) {
  const json::value* goldValue = m.if_contains("gold");
  if (goldValue && !isJsonNumber(*goldValue)) throw BadMessage("its \"gold\" is not a number");
  const std::int64_t gold = goldValue ? jsonInt(*goldValue) : 0;
  if (gold > gold_) sfx(Sfx::coin);
  if (goldValue) _linkGold(gold);
  if (const std::optional<bool> supporter = messageFlag(m, "supporter")) supporter_ = *supporter;
  if (const json::value* r = m.if_contains("roles"); r && r->is_array())
    roles_ = messageTexts(r->get_array());
  if (const std::optional<QString> msg = messageText(m, "msg"); msg && controller_)
    controller_->alerts().guideNotice(oneLineText(*msg));
}

void OnlineSession::_onRoundOver(const json::object& m) {
  const json::value* list = m.if_contains("results");
  if (!list || !list->is_array()) throw BadMessage("no \"results\" list");
  std::vector<json::object> rows;
  for (const json::value& v : list->get_array()) {
    if (!v.is_object()) throw BadMessage("a result is not an object");
    // The table reads each place as a small number later; one out of range is refused here.
    if (const json::value* place = v.get_object().if_contains("place"); place && isJsonNumber(*place))
      jsonInt32(*place);
    rows.push_back(v.get_object());
  }
  results_ = std::move(rows);
  _setStatus(LinkStatus::roundOver);
  if (controller_) controller_->refresh();
}

void OnlineSession::_onError(const json::object& m) {
  lastError_ = messageText(m, "msg");
  const std::optional<QString> code = messageText(m, "code");
  if (!code) return;
  const bool forGood =
      *code == u"rejoin" || *code == u"version" || *code == u"update" || *code == u"maintenance";
  if (!forGood) return;
  logSession("the server refused the link for good (" + code->toStdString() + ")");
  closed_ = true;
  reconnectTimer_->stop();
  sleepTimer_->stop();
  // The gate first: the status change below has the game screen read it.
  if (*code != u"rejoin") {
    json::object gate;
    gate["code"] = *code == u"maintenance" ? "maintenance" : "update";
    gate["msg"] = lastError_ ? json::value(lastError_->toStdString()) : json::value(nullptr);
    const json::value* until = m.if_contains("until");
    gate["until"] = until ? *until : json::value(nullptr);
    gate_ = std::move(gate);
  }
  _setStatus(LinkStatus::offline);
  _failConnect(lastError_.value_or(QString::fromUtf8(kRefusedLinkText)));
  if (controller_) controller_->refresh();
}

}  // namespace dravik

#include "session.h"

#include <algorithm>

#include "command_desk.h"
#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "game_round.h"
#include "model/json_util.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "round_finish.h"
#include "seating.h"
#include "server_log.h"
#include "strand_check.h"

namespace dravik {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// An integer key: absent or null reads as the fallback, a real is truncated,
// anything else is a malformed message.
std::int64_t _frameInt(const json::object& m, std::string_view key, std::int64_t fallback) {
  const json::value* v = m.if_contains(key);
  if (!v || v->is_null()) return fallback;
  if (!isJsonNumber(*v)) throw JsonFormatError(std::string(key), "not a number");
  return jsonInt(*v);
}

std::string _frameText(const json::object& m, std::string_view key) {
  const json::value* v = m.if_contains(key);
  if (!v || v->is_null()) return {};
  if (!v->is_string()) throw JsonFormatError(std::string(key), "not a text");
  return std::string(v->get_string());
}

// The client's length of a frame: UTF-16 code units of its UTF-8 bytes.
std::size_t _frameUnits(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
    if (c >= 0xF0) ++n;
  }
  return n;
}

}  // namespace

Session::Session(const SessionDesk& desk, std::shared_ptr<SessionLink> socket, std::string address)
    : desk(desk), socket(std::move(socket)), address(std::move(address)) {}

void Session::onFrame(std::string_view data, bool binary) {
  DRAVIK_ON_STRAND(desk);
  if (refused_) return;
  // The close tells the client why; a client that is not ours learns it too.
  if (binary) return _refuse(1003, "binary");
  if (data.size() > kMaxFrame && _frameUnits(data) > kMaxFrame) return _refuse(1009, "too long");
  try {
    const json::value v = parseJson(data);
    if (!v.is_object()) throw JsonFormatError("", "not a JSON object");
    if (!account) {
      // A link that has not greeted is nobody's yet: it gets no second try at what else it sends.
      const json::value* op = v.get_object().if_contains("op");
      if (!op || !op->is_string() || (op->get_string() != "hello" && op->get_string() != "ping"))
        return _refuse(1008, "hello required");
    }
    _onMessage(v.get_object());
  } catch (const std::exception& e) {
    _badFrame(e);
  }
}

void Session::_refuse(int code, const char* reason) {
  refused_ = true;
  socket->close(code, reason);
}

void Session::_badFrame(const std::exception& failure) {
  if (!account) {
    send(json::object{{"op", "error"}, {"msg", "رسالة غير صالحة"}});
    desk.log(std::string("bad message: ") + failure.what());
    return _refuse(1008, "hello required");
  }
  const UtcTime now = desk.clock();
  if (!badSince_ || now - *badSince_ > std::chrono::minutes(1)) {
    badSince_ = now;
    badFrames_ = 0;
  }
  // One line for the first of a run; a client that keeps on is closed, and that is one more.
  if (++badFrames_ == 1) desk.log(std::string("bad message: ") + failure.what());
  if (badFrames_ > kBadFrames) {
    desk.log("closed the link of " + account->name + " after " + std::to_string(badFrames_) +
             " bad messages in a minute");
    return _refuse(1008, "bad messages");
  }
  send(json::object{{"op", "error"}, {"msg", "رسالة غير صالحة"}});
}

void Session::onHelloDeadline() {
  DRAVIK_ON_STRAND(desk);
  if (!account) socket->close(4001, "hello required");
}

void Session::onEnd() {
  DRAVIK_ON_STRAND(desk);
  ended_ = true;
  desk.book.detach(*this);
}

void Session::_onMessage(const json::object& message) {
  const json::value* op = message.if_contains("op");
  if (!op || !op->is_string()) return;
  const std::string_view name = op->get_string();
  if (name == "ping") {
    send(json::object{{"op", "pong"}});
  } else if (name == "hello") {
    _hello(message);
  } else if (!account) {
    return;  // everything else waits for an accepted greeting
  } else if (name == "cmd") {
    _cmd(message);
  } else if (name == "use") {
    _use(message);
  } else if (name == "full") {
    _full();
  }
}

void Session::_hello(const json::object& message) {
  // Every key is read before anything is decided, so a malformed greeting changes nothing.
  const std::string token = _frameText(message, "token");
  const std::string platform = _frameText(message, "p");
  const json::value* version = message.if_contains("v");
  if (version && !version->is_null() && !isJsonNumber(*version)) throw JsonFormatError("v", "not a number");
  const std::int64_t build = _frameInt(message, "b", 0);
  const std::int64_t deltas = _frameInt(message, "dz", 0);

  auto refuse = [&](json::object error, int code, const char* reason) {
    send(error);
    socket->close(code, reason);
  };
  PlayerRecord* found = desk.players->byToken(token);
  if (found && desk.round && desk.round->finished && found->round == desk.round->id) {
    // A player of the ended round is told it ended, as the finish told those online, not to join it again.
    if (std::optional<json::object> over = desk.roundEnd->roundOverJson()) send(*over);
    socket->close(std::nullopt, "");
    return;
  }
  if (!found || !desk.members.countryOf(*found)) {
    refuse({{"op", "error"}, {"code", "rejoin"}, {"msg", "انضم إلى الجولة الحالية من جديد"}}, 4003, "rejoin");
    return;
  }
  const std::int64_t minimum = desk.status.minBuild(platform == "windows");
  const bool versionOk = version && isJsonNumber(*version) && jsonReal(*version) == 3;
  if (!versionOk || build < minimum) {
    refuse({{"op", "error"},
            {"code", versionOk ? "update" : "version"},
            {"msg", "يجب تحديث اللعبة إلى آخر إصدار للعب"}},
           4004, "version");
    return;
  }
  if (desk.status.inMaintenance()) {
    refuse({{"op", "error"},
            {"code", "maintenance"},
            {"msg", desk.status.maintenanceText()},
            {"until", desk.status.maintenanceUntil()}},
           4005, "maintenance");
    return;
  }
  if (found->ban || desk.seating->banOf(found->device, found->ph)) {
    refuse({{"op", "error"}, {"code", "rejoin"}, {"msg", "هذا الحساب محظور من إدارة اللعبة"}}, 4003,
           "banned");
    return;
  }
  if (desk.seating->held(*found)) {
    refuse({{"op", "error"}, {"code", "rejoin"}, {"msg", "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة"}},
           4003, "suspended");
    return;
  }
  // A link speaks for one account at a time: greeting as another moves it.
  if (account && account != found) desk.book.detach(*this);
  account = found;
  wantsDeltas = deltas == 1;
  desk.book.sawIp(*found, address);
  socket->greeted();
  // The world the welcome and the state show may hold records of this turn
  // that are not on the disk yet: a crash must not take back what a player
  // saw, so the link is listed and told once they are.
  desk.keeping.whenKept([weak = weak_from_this(), found, token](bool) {
    if (const std::shared_ptr<Session> self = weak.lock()) self->_welcome(found, token);
  });
}

void Session::_welcome(const PlayerRecord* greeted, const std::string& token) {
  if (ended_ || account != greeted) return;
  PlayerRecord* found = desk.players->byToken(token);
  if (found != greeted || !desk.members.countryOf(*found)) {
    // The account got a new token, was erased or lost its place while the greeting waited.
    account = nullptr;
    send(json::object{{"op", "error"}, {"code", "rejoin"}, {"msg", "انضم إلى الجولة الحالية من جديد"}});
    socket->close(4003, "rejoin");
    return;
  }
  desk.book.attach(*this, *found);
  json::object welcome{
      {"op", "welcome"},
      {"country", desk.atlas->countries[static_cast<std::size_t>(*desk.members.countryOf(*found))].id},
      {"profile", found->profileJson()},
      {"round", desk.status.roundInfo().toJson()}};
  if (desk.members.assists(*found)) {
    json::array roles;
    for (const auto& r : found->tRoles) roles.push_back(json::value(r));
    welcome["team"] = json::object{{"roles", std::move(roles)}};
  }
  send(welcome);
  desk.broadcast->sendStateTo(*this);
}

void Session::_cmd(const json::object& message) {
  const std::int64_t id = _frameInt(message, "id", 0);
  const json::value* cmd = message.if_contains("cmd");
  if (!cmd || !cmd->is_object()) throw JsonFormatError("cmd", "not an object");
  const UtcTime now = desk.clock();
  // Counted per account: one account on many links has one budget.
  std::deque<UtcTime>& commandTimes = desk.book.commandTimesOf(*account);
  while (!commandTimes.empty() && now - commandTimes.front() > seconds(10)) commandTimes.pop_front();
  if (commandTimes.size() >= kCommandsPerWindow) {
    send(json::object{{"op", "result"}, {"id", id}, {"ok", false}, {"msg", "أوامر كثيرة جداً، تمهّل قليلاً"}});
    return;
  }
  commandTimes.push_back(now);
  account->seen = now;
  desk.commands->command(*this, id, cmd->get_object());
}

void Session::_use(const json::object& message) {
  const std::int64_t id = _frameInt(message, "id", 0);
  const std::string item = _frameText(message, "item");
  (void)_frameInt(message, "t", 0);  // no item takes a target; it must still be a number
  const json::value* text = message.if_contains("text");
  if (text && !text->is_null() && !text->is_string()) throw JsonFormatError("text", "not a text");
  std::optional<std::string> given;
  if (text && text->is_string()) given = std::string(text->get_string());
  desk.commands->use(*this, id, item, given);
}

void Session::_full() {
  const UtcTime now = desk.clock();
  if (lastFullAt && now - *lastFullAt < seconds(5)) return;
  lastFullAt = now;
  lastSeq.reset();
  desk.broadcast->sendStateTo(*this);
}

void Session::add(std::string text) {
  socket->sendText(std::move(text));
}

void Session::addShared(std::shared_ptr<const std::string> bytes, bool binary) {
  socket->sendShared(std::move(bytes), binary);
}

void Session::addState(std::shared_ptr<const std::string> state, std::shared_ptr<const std::string> mine) {
  socket->sendState(std::move(state), std::move(mine));
}

void Session::send(const json::object& message) {
  add(writeJson(message));
}

}  // namespace dravik

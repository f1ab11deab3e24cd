#include "session.h"

#include <algorithm>

#include "engine/sim.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "server.h"

namespace dravik {

_Session::_Session(DravikServer& server, std::shared_ptr<SessionLink> socket, std::string address)
    : server(server), socket(std::move(socket)), address(std::move(address)) {}

void _Session::onFrame(std::string_view data, bool binary) {
  if (binary || data.size() > kMaxFrame) return;
  try {
    const json::value v = parseJson(data);
    if (!v.is_object()) throw JsonFormatError("", "not a JSON object");
    _onMessage(v.get_object());
  } catch (const std::exception& e) {
    _send(json::object{{"op", "error"}, {"msg", "رسالة غير صالحة"}});
    server._log(std::string("bad message: ") + e.what());
  }
}

void _Session::onHelloDeadline() {
  if (!account) socket->close(4001, "hello required");
}

void _Session::onEnd() { server._detach(*this); }

void _Session::_onMessage(const json::object& message) {
  const json::value* op = message.if_contains("op");
  if (!op || !op->is_string()) return;
  const std::string_view name = op->get_string();
  if (name == "ping") {
    _send(json::object{{"op", "pong"}});
  } else if (name == "hello") {
    const JsonIn in(message);
    const std::string token = in.text("token", "");
    PlayerRecord* found = server.players().byToken(token);
    if (!found || !server._countryOf(*found)) {
      _send(json::object{{"op", "error"}, {"code", "rejoin"}, {"msg", "انضم إلى الجولة الحالية من جديد"}});
      socket->close(4003, "rejoin");
      return;
    }
    // not yet: the build, maintenance, ban and suspension checks, then the welcome and the world state
  } else if (name == "cmd" || name == "use" || name == "full") {
    // not yet: commands, item uses and full-state requests of an accepted greeting
  }
}

void _Session::add(std::string text) { socket->sendText(std::move(text)); }

void _Session::_send(const json::object& message) { add(writeJson(message)); }

// ---- the server's side of sessions -------------------------------------------------------------

std::shared_ptr<_Session> DravikServer::_openSession(std::shared_ptr<SessionLink> socket, std::string address) {
  return std::make_shared<_Session>(*this, std::move(socket), std::move(address));
}

void DravikServer::_attach(_Session& session, PlayerRecord& account) {
  auto& list = sessions[account.token];
  if (std::find(list.begin(), list.end(), &session) == list.end()) list.push_back(&session);
  account.seen = clock_();
  // not yet: the free daily gold of the first greeting of a UTC day
  if (const std::optional<int> country = _countryOf(account)) {
    std::vector<int>& humans = round_->state().humans;
    if (std::find(humans.begin(), humans.end(), *country) == humans.end()) humans.push_back(*country);
  }
}

void DravikServer::_detach(_Session& session) {
  if (!session.account) return;
  if (auto it = sessions.find(session.account->token); it != sessions.end()) std::erase(it->second, &session);
  session.account->seen = clock_();
  markChanged();
}

void DravikServer::_sawIp(const PlayerRecord& account, const std::string& address) {
  if (address.empty()) return;
  auto& list = addresses[account.token];
  if (list.size() < 20 && std::find(list.begin(), list.end(), address) == list.end()) list.push_back(address);
}

void DravikServer::_pushWallet(PlayerRecord& account, const std::string& message) {
  auto it = sessions.find(account.token);
  if (it == sessions.end()) return;
  const std::string text =
      writeJson(json::object{{"op", "wallet"}, {"gold", account.gold}, {"supporter", account.sup}, {"msg", message}});
  const std::vector<_Session*> open = it->second;
  for (_Session* s : open) s->add(text);
}

}  // namespace dravik

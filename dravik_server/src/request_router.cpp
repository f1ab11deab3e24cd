// The single entry of every HTTP request.

#include "engine/sim.h"
#include "model/json_util.h"
#include "server.h"

namespace dravik {

void DravikServer::_json(HttpReply& reply, const json::value& value, int status) const {
  reply.status = status;
  reply.set("Content-Type", "application/json; charset=utf-8");
  reply.body = writeJson(value);
}

HttpReply DravikServer::_handle(const HttpRequest& request) {
  HttpReply reply;
  reply.set("Access-Control-Allow-Origin", "*");
  reply.set("Cache-Control", "no-store");
  try {
    if (request.path == "/ws" && request.webSocketUpgrade) {
      reply.upgrade = true;
      return reply;
    }
    if (request.method == "GET" && request.path == "/health") {
      _json(reply, json::object{{"ok", true}, {"round", round_->id}, {"day", round_->state().day}});
      return reply;
    }
    // not yet: the public, player, owner and administration routes, the relay
    // of "/admin/node/..." to further servers and the static site
    _json(reply, json::object{{"error", "not found"}}, 404);
  } catch (const std::exception& e) {
    _log(std::string("request error: ") + e.what());
    reply = HttpReply{};
    reply.set("Access-Control-Allow-Origin", "*");
    reply.set("Cache-Control", "no-store");
    _json(reply, json::object{{"error", "bad request"}}, 400);
  }
  return reply;
}

}  // namespace dravik

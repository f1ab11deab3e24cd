#pragma once
// The owner's side of a live server for the administration route tests: the
// server on 127.0.0.1 with an administration token, calls with that token,
// the world arranged on the strand, and a player's link that reads what the
// server pushes (the assembled world and the notices).

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "live_server.h"
#include "model/json_util.h"
#include "online/state_assembler.h"
#include "online/state_message.h"

namespace dravik::testing {

inline constexpr const char* kAdminTestToken = "admin-token-of-the-administration-route-tests";

struct AdminReply {
  int status = 0;
  json::value body;
};

struct AdminClient {
  /// realWorld: the game's own world; minutesPerDay: the round's minutes per game day.
  explicit AdminClient(bool realWorld = false, double minutesPerDay = 0) : live(realWorld) {
    live.config.adminToken = kAdminTestToken;
    if (minutesPerDay > 0) live.config.minutesPerDay = minutesPerDay;
    live.start();
  }
  AdminReply call(const std::string& method, const std::string& path, const json::object& body = {}) {
    return send(method, path, method == "GET" ? std::string() : writeJson(body));
  }
  AdminReply send(const std::string& method, const std::string& path, const std::string& text) {
    const HttpAnswer a = httpRequest(live.port(), method, path, text,
                                     {{"Authorization", std::string("Bearer ") + kAdminTestToken}});
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  /// A new account leading the country (an atlas id); its token.
  std::string seat(const std::string& device, const std::string& country, const std::string& name) {
    return live.onStrand([&] {
      auto [account, refusal] = live.server().seating().join(device, name, country);
      if (!account) throw std::runtime_error(refusal);
      return account->token;
    });
  }
  int index(const std::string& id) { return *live.server().atlas().indexOf(std::string_view(id)); }
  std::string ar(const std::string& id) {
    return live.onStrand([&] { return world().nameOf(index(id)); });
  }
  GameState& world() { return live.server().round().state(); }
  Sim& sim() { return *live.server().round().sim; }
  /// Runs the change on the strand.
  template <class F>
  void arrange(F change) {
    live.onStrand([&] {
      change(world());
      return 0;
    });
  }
  bool logged(std::string_view text) {
    return live.onStrand([&] {
      for (const std::string& line : live.server().log().lines())
        if (line.find(text) != std::string::npos) return true;
      return false;
    });
  }
  std::size_t logLines() {
    return live.onStrand([&] { return live.server().log().lines().size(); });
  }
  /// The owner log's texts, newest first.
  std::vector<std::string> ownerLog() {
    return live.onStrand([&] {
      live.server().waitForSaves();
      std::vector<std::string> out;
      for (const json::value& e : readJsonList(live.folder.path() / "data" / "owner-actions.json"))
        out.emplace_back(e.at("what").as_string());
      return out;
    });
  }
  json::object overview() {
    return live.onStrand([&] { return live.server().ownerOverview().view(); });
  }
  /// The texts queued for the account that its links have not taken yet.
  std::vector<std::string> queued(const std::string& token) {
    return live.onStrand([&] {
      std::vector<std::string> out;
      for (const json::object& n : live.server().ledger().noticeQueues[token])
        out.emplace_back(n.at("t").as_string());
      return out;
    });
  }
  LiveServer live;
};

/// A player's WebSocket link that keeps the state its frames assemble and the notices they carry.
class PlayerLink {
 public:
  PlayerLink(AdminClient& admin, const std::string& token) : admin_(admin), ws_(admin.live.port()) {
    ws_.send(
        writeJson(json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 10}}));
    read();
  }
  bool connected() const { return ws_.connected(); }
  /// Waits for the broadcasts the server has scheduled, then reads up to a pong.
  void read() {
    admin_.live.settle();
    if (!ws_.send(R"({"op":"ping"})")) return;
    for (int i = 0; i < 200; ++i) {
      const auto f = ws_.receiveFrame();
      if (!f) return;
      json::object m = f->binary ? decodeStateMessage(f->data) : parseJson(f->data).as_object();
      const std::string op(m.at("op").as_string());
      if (op == "pong") return;
      if (op == "mine")
        if (const json::value* list = m.if_contains("notices"))
          for (const json::value& n : list->as_array()) notices.emplace_back(n.at("t").as_string());
      if (op != "world" && op != "wd" && op != "mine") continue;
      if (const json::object* out = assembler_.add(std::move(m))) state = out->at("state").as_object();
    }
  }
  bool heard(std::string_view text) const {
    for (const std::string& n : notices)
      if (n.find(text) != std::string::npos) return true;
    return false;
  }
  json::object state;
  std::vector<std::string> notices;

 private:
  AdminClient& admin_;
  WsClient ws_;
  StateAssembler assembler_;
};

}  // namespace dravik::testing

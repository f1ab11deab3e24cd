#pragma once
// A live round server on 127.0.0.1 driven as the owner's page drives it:
// administration calls over real HTTP with the admin token, and the world and
// the accounts arranged on the server's strand.

#include <functional>
#include <string>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "live_server.h"
#include "model/json_util.h"

namespace dravik::testing {

struct OwnerReply {
  int status = 0;
  boost::json::value body;
};

class OwnerClient {
 public:
  static constexpr const char* kToken = "admin-token-of-the-admin-route-tests";

  /// before runs after the configuration is set and before the server starts.
  explicit OwnerClient(bool realWorld = false, const std::function<void(LiveServer&)>& before = {})
      : live(realWorld) {
    live.config.adminToken = kToken;
    if (before) before(live);
    live.start();
  }
  OwnerReply call(const std::string& method, const std::string& path, const std::string& body,
                  bool withToken = true) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (withToken) headers.emplace_back("Authorization", std::string("Bearer ") + kToken);
    const HttpAnswer a = httpRequest(live.port(), method, path, body, headers, std::chrono::seconds(60));
    OwnerReply r{a.status, {}};
    if (!a.body.empty()) {
      boost::system::error_code ec;
      r.body = boost::json::parse(a.body, ec);
      if (ec) r.body = a.body;  // not JSON (the page): the text itself
    }
    return r;
  }
  OwnerReply post(const std::string& path, const boost::json::object& body = {}) {
    return call("POST", path, writeJson(body));
  }
  OwnerReply get(const std::string& path) { return call("GET", path, ""); }

  template <class F>
  auto onStrand(F work) {
    return live.onStrand(std::move(work));
  }
  DravikServer& server() { return live.server(); }
  GameState& world() { return live.server().round().state(); }
  int index(const std::string& id) { return *live.server().atlas().indexOf(std::string_view(id)); }
  /// A new account leading the country in the current round; its token.
  std::string leader(const std::string& country, const std::string& name,
                     const std::function<void(PlayerRecord&)>& details = {}) {
    return onStrand([&] {
      DravikServer& s = live.server();
      PlayerRecord& a = s.players().create("device-" + name + "-" + country, name, s.now());
      a.round = s.round().id;
      a.country = index(country);
      auto& players = s.round().state().players;
      if (std::find(players.begin(), players.end(), index(country)) == players.end())
        players.push_back(index(country));
      if (details) details(a);
      return a.token;
    });
  }
  PlayerRecord& account(const std::string& token) { return *live.server().players().byToken(token); }
  bool logged(std::string_view text) {
    for (const std::string& line : live.server().log().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::string file(const std::string& name) { return readFileBytes(live.folder.path() / "data" / name); }

  LiveServer live;
};

inline boost::json::value errorOf(const std::string& text) {
  return boost::json::object{{"error", text}};
}

}  // namespace dravik::testing

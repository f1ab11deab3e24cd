/*
 * Turns the owner's requests into calls on the node manager and its outcomes into JSON replies.
 * Handlers whose work is done or merely queued reply directly; those that wait for a lookup, a
 * probe or a copy first take a deferred reply from the wiring's answers and call it from the last
 * callback. Blocking health probes run on the HTTP client's workers and post their results to the
 * strand, where the shared view is put together. Refusals from the manager go out as an "error"
 * text with status 400, unknown ids in retry and removal as 404.
 */
#include "fleet/fleet_routes.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fleet/settings_copy.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "net/json_reply.h"

namespace dravik {

namespace {

const char* const kFrNoNode = "السيرفر غير موجود";
const char* const kFrModes[] = {"sim", "challenge", "rapid", "blocs", "newbie", "medieval"};

// Text of blanks alone becomes empty. For "  a b " the first kept index is 2 and the last is 4, so
// 3 characters remain and the inner blank stays.
std::string _frTrim(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF, which bytes of UTF-8 text can be.
std::string _frLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

FleetRoutes::FleetRoutes(Wiring wiring) : w_(std::move(wiring)) {}

void FleetRoutes::addRoutes(RouteTable& routes) {
  static const MemberRoute<FleetRoutes> kRoutes[] = {
      {"GET", "/admin/nodes", Access::Admin, &FleetRoutes::_fleetView},
      {"POST", "/admin/cloudflare", Access::Admin, &FleetRoutes::_linkCloudflare},
      {"POST", "/admin/nodes/add", Access::Admin, &FleetRoutes::_addNode},
      {"POST", "/admin/nodes/retry", Access::Admin, &FleetRoutes::_retryNode},
      {"POST", "/admin/nodes/rename", Access::Admin, &FleetRoutes::_renameNode},
      {"POST", "/admin/nodes/round", Access::Admin, &FleetRoutes::_addNodeRound},
      {"POST", "/admin/nodes/sync-store", Access::Admin, &FleetRoutes::_syncStores},
      {"POST", "/admin/nodes/update", Access::Admin, &FleetRoutes::_updateNodes},
      {"POST", "/admin/nodes/remove", Access::Admin, &FleetRoutes::_removeNode},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

// Waits for the main address first, since the machine list uses it to name machines and count
// rounds. Each node starts as offline in the view, and only a successful probe changes that.
void FleetRoutes::_fleetView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  auto give = w_.answers.later(std::move(reply), done);
  w_.nodes->whenMainIp([this, give] {
    // One probe per ready node, all at once; the view waits for every one.
    auto views = std::make_shared<std::vector<json::object>>();
    // The records are copied because the probes read them on worker threads while the fleet may
    // change on the strand.
    auto probes = std::make_shared<std::vector<NodeRecord>>();
    for (const NodeRecord& r : w_.nodes->records()) {
      json::object view = r.publicJson();
      view["host"] = w_.nodes->hostOf(r);
      view["online"] = false;
      views->push_back(std::move(view));
      probes->push_back(r);
    }
    // Counts the nodes not yet settled. It starts at the full number, so nodes settled inside the
    // loop cannot finish the view early: with three nodes, one of them not ready, it drops to 2 at
    // once and the two probes bring it to 0.
    auto left = std::make_shared<std::size_t>(probes->size());
    auto assemble = [this, views, give] {
      json::object view;
      const std::optional<Cloudflare>& link = w_.nodes->cloudflare();
      view["cloudflare"] = link ? json::value(json::object{{"domain", link->domain}}) : json::value(nullptr);
      std::error_code ec;
      // The error code form reports a file system error as a missing bundle instead of throwing.
      view["bundle"] = std::filesystem::exists(w_.nodes->bundle(), ec);
      view["main"] = json::object{{"name", w_.nodes->mainName()}, {"address", w_.publicUrl}};
      view["machines"] = link ? w_.nodes->machines() : json::array();
      json::array list;
      for (json::object& v : *views) list.push_back(std::move(v));
      view["nodes"] = std::move(list);
      give(view, 200);
    };
    // Without nodes no settle would ever run, so the view has to be given here.
    if (probes->empty()) return assemble();
    for (std::size_t i = 0; i < probes->size(); ++i) {
      auto settle = [views, left, assemble, i](std::optional<json::object> health) {
        if (health) {
          json::object& v = (*views)[i];
          v["online"] = true;
          if (const json::value* day = health->if_contains("day")) v["day"] = *day;
          if (const json::value* round = health->if_contains("round")) v["round"] = *round;
        }
        if (--*left == 0) assemble();
      };
      if ((*probes)[i].status != "ready") {
        settle(std::nullopt);
        continue;
      }
      w_.http.run([this, probes, i, settle] {
        std::optional<json::object> health = w_.nodes->_get((*probes)[i]);
        // The views and the counter have no lock; posting back to the strand keeps the workers
        // from touching them.
        w_.strand.post([settle, health = std::move(health)] { settle(health); });
      });
    }
  });
}

void FleetRoutes::_linkCloudflare(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string token = _frTrim(bodyText(body, "token"));
  // The link keeps its domain in lower case, and the check on saving accepts capitals, so the
  // folding happens here.
  const std::string domain = _frLower(_frTrim(bodyText(body, "domain")));
  auto give = w_.answers.later(std::move(reply), done);
  w_.nodes->saveCloudflare(token, domain, [this, give, domain](std::optional<std::string> refusal) {
    if (refusal) return give(json::object{{"error", *refusal}}, 400);
    w_.log("owner linked Cloudflare for " + domain);
    give(json::object{{"ok", true}}, 200);
  });
}

void FleetRoutes::_addNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string name = _frTrim(bodyText(body, "name"));
  const std::string ip = _frTrim(bodyText(body, "ip"));
  // Fractions are cut before the range check: 22.7 becomes 22, and 0.5 becomes 0 and is refused.
  const double ssh = std::trunc(bodyReal(body, "ssh", 22));
  const std::string password = bodyText(body, "password");
  // Written as a negated range so that NaN, for which both comparisons are false, is refused
  // before the cast to int.
  if (!(ssh >= 1 && ssh <= 65535)) return replyError(reply, done, "منفذ SSH غير صحيح", 400);
  const auto [record, refusal] = w_.nodes->add(ip, name, password, static_cast<int>(ssh));
  if (refusal) return replyError(reply, done, *refusal, 400);
  w_.log("owner is adding server " + record->domain);
  replyJson(reply, done, record->publicJson());
}

void FleetRoutes::_retryNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  NodeRecord* record = w_.nodes->byId(bodyText(body, "id"));
  if (!record) return replyError(reply, done, kFrNoNode, 404);
  // The password matters only for a node that is a machine of its own; the manager ignores it for
  // an extra round.
  w_.nodes->retry(*record, bodyText(body, "password"));
  replyJson(reply, done, json::object{{"ok", true}});
}

void FleetRoutes::_renameNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  if (const auto refusal = w_.nodes->rename(bodyText(body, "id"), bodyText(body, "name")))
    return replyError(reply, done, *refusal, 400);
  replyJson(reply, done, json::object{{"ok", true}});
}

void FleetRoutes::_addNodeRound(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string mode = bodyText(body, "mode", "sim");
  if (std::find(std::begin(kFrModes), std::end(kFrModes), mode) == std::end(kFrModes))
    return replyError(reply, done, "مود غير معروف", 400);
  const std::string machine = bodyText(body, "machine", "main");
  const std::string name = _frTrim(bodyText(body, "name"));
  auto give = w_.answers.later(std::move(reply), done);
  // Adding a round on "main" reads only the address already known, so the lookup must come first.
  // It may fail, and addRound then refuses.
  w_.nodes->whenMainIp([this, give, machine, name, mode] {
    const auto [record, refusal] = w_.nodes->addRound(machine, name, mode);
    if (refusal) return give(json::object{{"error", *refusal}}, 400);
    w_.log("owner is adding round " + record->domain + " (" + mode + ") on " + w_.nodes->hostOf(*record));
    give(record->publicJson(), 200);
  });
}

void FleetRoutes::_syncStores(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Ids and names are copied because the copying spans many callbacks, during which records may be
  // added or removed.
  auto targets = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  for (const NodeRecord& r : w_.nodes->records())
    if (r.status == "ready") targets->emplace_back(r.id, r.name);
  auto results = std::make_shared<json::object>();
  auto give = w_.answers.later(std::move(reply), done);
  // Copies to one node after another: each callback stores its result and starts the next index.
  // The lambda receives itself as an argument and the callback captures that copy, so the chain
  // outlives this handler.
  auto step = [this, targets, results, give](const auto& self, std::size_t i) -> void {
    if (i >= targets->size()) {
      // A null result means the copy succeeded. With no ready node, all_of over nothing is true
      // and the reply is ok with empty results.
      const bool ok = std::all_of(results->begin(), results->end(),
                                  [](const auto& entry) { return entry.value().is_null(); });
      return give(json::object{{"ok", ok}, {"results", *results}}, 200);
    }
    w_.settingsCopy.to((*targets)[i].first, [self, i, targets, results](std::optional<std::string> error) {
      (*results)[(*targets)[i].second] = error ? json::value(*error) : json::value(nullptr);
      self(self, i + 1);
    });
  };
  step(step, 0);
}

void FleetRoutes::_updateNodes(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Only queues the work, so the reply does not tell whether the updates succeeded.
  w_.nodes->updateAll();
  w_.log("owner is updating every server");
  replyJson(reply, done, json::object{{"ok", true}});
}

void FleetRoutes::_removeNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  NodeRecord* record = w_.nodes->byId(bodyText(readBodyMap(request.body), "id"));
  if (!record) return replyError(reply, done, kFrNoNode, 404);
  // Taken before the removal, which erases the record that the pointer leads to.
  const std::string domain = record->domain;
  auto give = w_.answers.later(std::move(reply), done);
  w_.nodes->remove(*record, [this, give, domain] {
    w_.log("owner removed server " + domain);
    give(json::object{{"ok", true}}, 200);
  });
}

}  // namespace dravik

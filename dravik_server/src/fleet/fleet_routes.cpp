// The owner's fleet routes on a main server: the fleet view with its health
// probes, the DNS link, adding, retrying, renaming, extra rounds, the
// settings copy, updates and removal. The router has passed the
// administration check.

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "server.h"

namespace dravik {

namespace {

const char* const kFrNoNode = "السيرفر غير موجود";
const char* const kFrModes[] = {"sim", "challenge", "rapid", "blocs", "newbie", "medieval"};

std::string _frTrim(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

std::string _frLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void DravikServer::_addFleetRoutes() {
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"GET", "/admin/nodes", Access::Admin, &DravikServer::_fleetView},
      {"POST", "/admin/cloudflare", Access::Admin, &DravikServer::_linkCloudflare},
      {"POST", "/admin/nodes/add", Access::Admin, &DravikServer::_addNode},
      {"POST", "/admin/nodes/retry", Access::Admin, &DravikServer::_retryNode},
      {"POST", "/admin/nodes/rename", Access::Admin, &DravikServer::_renameNode},
      {"POST", "/admin/nodes/round", Access::Admin, &DravikServer::_addNodeRound},
      {"POST", "/admin/nodes/sync-store", Access::Admin, &DravikServer::_syncStores},
      {"POST", "/admin/nodes/update", Access::Admin, &DravikServer::_updateNodes},
      {"POST", "/admin/nodes/remove", Access::Admin, &DravikServer::_removeNode},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

void DravikServer::_fleetView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  auto give = _replyLater(std::move(reply), done);
  nodes->whenMainIp([this, give] {
    // One probe per ready node, all at once; the view waits for every one.
    auto views = std::make_shared<std::vector<json::object>>();
    auto probes = std::make_shared<std::vector<NodeRecord>>();
    for (const NodeRecord& r : nodes->records()) {
      json::object view = r.publicJson();
      view["host"] = nodes->hostOf(r);
      view["online"] = false;
      views->push_back(std::move(view));
      probes->push_back(r);
    }
    auto left = std::make_shared<std::size_t>(probes->size());
    auto assemble = [this, views, give] {
      json::object view;
      const std::optional<Cloudflare>& link = nodes->cloudflare();
      view["cloudflare"] = link ? json::value(json::object{{"domain", link->domain}}) : json::value(nullptr);
      std::error_code ec;
      view["bundle"] = std::filesystem::exists(nodes->bundle(), ec);
      view["main"] = json::object{{"name", nodes->mainName()}, {"address", config_.publicUrl}};
      view["machines"] = link ? nodes->machines() : json::array();
      json::array list;
      for (json::object& v : *views) list.push_back(std::move(v));
      view["nodes"] = std::move(list);
      give(view, 200);
    };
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
      http_->run([this, probes, i, settle] {
        std::optional<json::object> health = nodes->_get((*probes)[i]);
        post([settle, health = std::move(health)] { settle(health); });
      });
    }
  });
}

void DravikServer::_linkCloudflare(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string token = _frTrim(bodyText(body, "token"));
  const std::string domain = _frLower(_frTrim(bodyText(body, "domain")));
  auto give = _replyLater(std::move(reply), done);
  nodes->saveCloudflare(token, domain, [this, give, domain](std::optional<std::string> refusal) {
    if (refusal) return give(json::object{{"error", *refusal}}, 400);
    _log("owner linked Cloudflare for " + domain);
    give(json::object{{"ok", true}}, 200);
  });
}

void DravikServer::_addNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string name = _frTrim(bodyText(body, "name"));
  const std::string ip = _frTrim(bodyText(body, "ip"));
  const double ssh = std::trunc(bodyReal(body, "ssh", 22));
  const std::string password = bodyText(body, "password");
  if (!(ssh >= 1 && ssh <= 65535)) return _replyError(reply, done, "منفذ SSH غير صحيح", 400);
  const auto [record, refusal] = nodes->add(ip, name, password, static_cast<int>(ssh));
  if (refusal) return _replyError(reply, done, *refusal, 400);
  _log("owner is adding server " + record->domain);
  _reply(reply, done, record->publicJson());
}

void DravikServer::_retryNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  NodeRecord* record = nodes->byId(bodyText(body, "id"));
  if (!record) return _replyError(reply, done, kFrNoNode, 404);
  nodes->retry(*record, bodyText(body, "password"));
  _reply(reply, done, json::object{{"ok", true}});
}

void DravikServer::_renameNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  if (const auto refusal = nodes->rename(bodyText(body, "id"), bodyText(body, "name")))
    return _replyError(reply, done, *refusal, 400);
  _reply(reply, done, json::object{{"ok", true}});
}

void DravikServer::_addNodeRound(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string mode = bodyText(body, "mode", "sim");
  if (std::find(std::begin(kFrModes), std::end(kFrModes), mode) == std::end(kFrModes))
    return _replyError(reply, done, "مود غير معروف", 400);
  const std::string machine = bodyText(body, "machine", "main");
  const std::string name = _frTrim(bodyText(body, "name"));
  auto give = _replyLater(std::move(reply), done);
  nodes->whenMainIp([this, give, machine, name, mode] {
    const auto [record, refusal] = nodes->addRound(machine, name, mode);
    if (refusal) return give(json::object{{"error", *refusal}}, 400);
    _log("owner is adding round " + record->domain + " (" + mode + ") on " + nodes->hostOf(*record));
    give(record->publicJson(), 200);
  });
}

void DravikServer::_syncStores(const HttpRequest&, HttpReply reply, ReplyTo done) {
  auto targets = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  for (const NodeRecord& r : nodes->records())
    if (r.status == "ready") targets->emplace_back(r.id, r.name);
  auto results = std::make_shared<json::object>();
  auto give = _replyLater(std::move(reply), done);
  auto step = [this, targets, results, give](const auto& self, std::size_t i) -> void {
    if (i >= targets->size()) {
      const bool ok =
          std::all_of(results->begin(), results->end(), [](const auto& entry) { return entry.value().is_null(); });
      return give(json::object{{"ok", ok}, {"results", *results}}, 200);
    }
    _syncStoreTo((*targets)[i].first, [self, i, targets, results](std::optional<std::string> error) {
      (*results)[(*targets)[i].second] = error ? json::value(*error) : json::value(nullptr);
      self(self, i + 1);
    });
  };
  step(step, 0);
}

void DravikServer::_updateNodes(const HttpRequest&, HttpReply reply, ReplyTo done) {
  nodes->updateAll();
  _log("owner is updating every server");
  _reply(reply, done, json::object{{"ok", true}});
}

void DravikServer::_removeNode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  NodeRecord* record = nodes->byId(bodyText(_body(request), "id"));
  if (!record) return _replyError(reply, done, kFrNoNode, 404);
  const std::string domain = record->domain;
  auto give = _replyLater(std::move(reply), done);
  nodes->remove(*record, [this, give, domain] {
    _log("owner removed server " + domain);
    give(json::object{{"ok", true}}, 200);
  });
}

}  // namespace dravik

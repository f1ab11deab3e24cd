// The single entry of every HTTP request: the common headers, the exact
// routes with their access checks, the relay to further servers, the static
// site and the JSON 404; and the helpers every route uses.

#include <algorithm>
#include <chrono>
#include <future>

#include "admin_page.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "net/peer_ranges.h"
#include "net/site_files.h"
#include "security/credentials.h"
#include "security/secret_hash.h"
#include "server.h"
#include "strand_check.h"

namespace dravik {

namespace {

// Takes each HTTP request from arrival to a single reply. handle wraps the callback so that it
// fires once, then tries in order the WebSocket upgrade, the open routes, the admin routes and
// relay behind a key check, the static site and the 404. guard turns exceptions into a 400, and
// asynchronous steps need a guard of their own because the outer one has returned by then. Work
// runs on the server's strand, and a relayed answer is posted back before it is given.
constexpr std::string_view kRelayPrefix = "/admin/node/";
const char* const kTooManyTries = "محاولات كثيرة، حاول بعد ربع ساعة";
const char* const kBusy = "busy";

HttpReply _fresh() {
  HttpReply reply;
  reply.set("Access-Control-Allow-Origin", "*");
  reply.set("Cache-Control", "no-store");
  return reply;
}

// A string of blanks returns early, because npos as a start would make substr throw.
std::string _trimBlanks(std::string s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Gives the reply once; later calls are dropped.
ReplyTo _once(ReplyTo done) {
  // Shared by all copies of the returned function, so a reply through one copy closes the others.
  // It is a plain bool, so the calls must not run at the same time.
  auto given = std::make_shared<bool>(false);
  return [given, done = std::move(done)](HttpReply reply) {
    // A handler that answers and then throws makes guard call done again; that second reply stops
    // here. The flag is set before done runs, so a nested call is dropped too.
    if (*given) return;
    *given = true;
    done(std::move(reply));
  };
}

// A file of the static site under the assets, answered for GET and HEAD.
bool _serveSite(const std::string& assetsDir, const HttpRequest& request, std::string_view path,
                HttpReply& reply) {
  // Returning false leaves the reply untouched and lets handle go on to its 404, which is also
  // what a POST to a site path gets.
  if (request.method != "GET" && request.method != "HEAD") return false;
  const std::optional<SiteFile> site = siteFileFor(std::filesystem::path(assetsDir) / "site", path);
  if (!site) return false;
  // The status comes from the lookup, so a file can be served with a status other than 200.
  reply.status = site->status;
  reply.set("Content-Type", siteContentType(site->file));
  reply.set("Cache-Control", siteCacheControl(site->file));
  reply.body.clear();
  reply.file = site->file;
  reply.headOnly = request.method == "HEAD";
  return true;
}

}  // namespace

std::function<void(const json::value&, int)> DravikServer::later(HttpReply reply, ReplyTo done) {
  // Held by pointer because std::function copies its target; all copies then fill the same reply.
  // The reply is moved out when given, so the callback is meant for one call.
  auto shared = std::make_shared<HttpReply>(std::move(reply));
  return [this, shared, done](const json::value& v, int status) {
    guard(done, [&] {
      setJsonBody(*shared, v, status);
      done(std::move(*shared));
    });
  };
}

// Holds back a success until the changes since the given point are saved. If the save fails, the
// caller gets a 503 instead of out, so a client is not told that something was kept when it was
// not.
void DravikServer::giveWhenWritten(std::uint64_t since, std::function<void(const json::value&, int)> give,
                                   json::value out, std::string what) {
  keeper_.whenWritten(
      since, [this, give = std::move(give), out = std::move(out), what = std::move(what)](bool written) {
        if (written) return give(out, 200);
        log_(what + " was answered as failed: its save failed");
        give(json::object{{"error", kNotWrittenAr}}, 503);
      });
}

std::string DravikServer::clientIp(const HttpRequest& request, const std::vector<std::string>& proxies,
                                   bool behindCloudflare) {
  // Anyone can send these headers: they are believed only from a proxy the
  // owner named, and only the part that proxy wrote itself.
  const std::string peer = canonicalAddress(request.peer);
  // The list is compared with the canonical form of the peer, so its entries must be in that form
  // to match. A peer that is not listed gets its own address back, whatever headers it sent.
  if (peer.empty() || std::find(proxies.begin(), proxies.end(), peer) == proxies.end()) return request.peer;
  // This header is tried first; if it is missing or holds no valid address, x-forwarded-for is
  // tried next.
  if (behindCloudflare)
    if (auto cf = request.lastHeader("cf-connecting-ip"))
      if (std::string address = canonicalAddress(_trimBlanks(*cf)); !address.empty()) return address;
  if (auto forwarded = request.lastHeader("x-forwarded-for")) {
    // Takes what follows the last comma, the part added by the nearest proxy: "a, b" gives b, and
    // a is ignored because the client could have sent it.
    const auto comma = forwarded->rfind(',');
    const std::string seen =
        canonicalAddress(_trimBlanks(comma == std::string::npos ? *forwarded : forwarded->substr(comma + 1)));
    if (!seen.empty()) return seen;
  }
  return request.peer;
}

std::string DravikServer::clientIp(const HttpRequest& request) const {
  return clientIp(request, config_.trustedProxies, config_.trustedProxyCloudflare);
}

void DravikServer::_adminPage(const HttpRequest&, HttpReply reply, ReplyTo done) {
  adminPageReply(reply);
  done(std::move(reply));
}

// Catches only what work throws before it returns; a callback that runs later must call guard
// itself.
void DravikServer::guard(const ReplyTo& done, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    log_(std::string("request error: ") + e.what());
    // Starts from a new reply because work may have moved the first one away or half filled it.
    HttpReply failed = _fresh();
    setJsonBody(failed, json::object{{"error", "bad request"}}, 400);
    done(std::move(failed));
  }
}

void DravikServer::handle(std::shared_ptr<const HttpRequest> shared, ReplyTo given) {
  DRAVIK_ON_STRAND(*this);
  // The wrapper goes on before _once, so it too sees one reply per request.
  if (requests_) given = requests_->around(*shared, std::move(given));
  const ReplyTo done = _once(std::move(given));
  const HttpRequest& request = *shared;
  HttpReply reply = _fresh();
  guard(done, [&] {
    // Tested before the routes; /ws without an upgrade request goes on like any other path. The
    // client's address is worked out here, while the headers are at hand, and travels in the
    // reply.
    if (request.path == "/ws" && request.webSocketUpgrade) {
      reply.upgrade = true;
      reply.address = clientIp(request);
      done(std::move(reply));
      return;
    }
    const bool relayed = request.path.rfind(kRelayPrefix, 0) == 0;
    const Route* route = routes_.find(request.method, request.path);
    // These three kinds run with no admin key check here; a Player route has to check its caller
    // itself.
    if (route && (route->access == Access::Public || route->access == Access::Player ||
                  route->access == Access::Page)) {
      route->handler(request, std::move(reply), done);
      return;
    }
    if (route || relayed) {
      const std::string address = clientIp(request);
      // An address already locked out is turned away before its key is checked. Requests without
      // the header skip this test and go straight to the key check.
      if (request.header("authorization") && keys_->credentials().blocked(address, now())) {
        setJsonBody(reply, json::object{{"error", kTooManyTries}}, 429);
        done(std::move(reply));
        return;
      }
      // The result may arrive after handle has returned, so shared keeps the request alive and the
      // reply is copied in. route points into routes_, which must not change while a check is
      // pending.
      keys_->admin(request, [this, shared, route, reply, done](KeyCheck outcome) mutable {
        guard(done, [&] {
          // Both give 429 and differ only in the text: busy, or too many tries.
          if (outcome == KeyCheck::LockedOut || outcome == KeyCheck::Busy) {
            setJsonBody(reply, json::object{{"error", outcome == KeyCheck::Busy ? kBusy : kTooManyTries}},
                        429);
            done(std::move(reply));
          } else if (outcome != KeyCheck::Matched) {
            setJsonBody(reply, json::object{{"error", "forbidden"}}, 403);
            done(std::move(reply));
          } else if (route) {
            // An exact route wins over the relay when a path under the prefix matches both.
            route->handler(*shared, std::move(reply), done);
          } else {
            _relay(*shared, std::move(reply), done);
          }
        });
      });
      return;
    }
    // Comes after the routes, so a site file cannot hide one. Admin and relay paths returned above
    // and never reach it.
    if (_serveSite(config_.assetsDir, request, request.path, reply)) {
      done(std::move(reply));
      return;
    }
    setJsonBody(reply, json::object{{"error", "not found"}}, 404);
    done(std::move(reply));
  });
}

HttpReply DravikServer::handle(const HttpRequest& request) {
  // Shared with the callback, so the promise lives as long as either side needs it. set_value
  // throws on a second call, which _once in the other handle prevents.
  auto answer = std::make_shared<std::promise<HttpReply>>();
  std::future<HttpReply> reply = answer->get_future();
  handle(std::make_shared<const HttpRequest>(request),
         [answer](HttpReply r) { answer->set_value(std::move(r)); });
  // Without the network this thread stands in for the strand: a reply that
  // waits for its writes comes back through it.
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) keeper_.runWritten();
  return reply.get();
}

void DravikServer::_relay(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // For "/admin/node/7/round/end" rest is "7/round/end": the id is 7 and the path sent on is
  // "/admin/round/end". A path with no slash after the id gets the same 404 as an unknown node.
  const std::string rest = request.path.substr(kRelayPrefix.size());
  const auto slash = rest.find('/');
  const NodeRecord* node = slash == std::string::npos ? nullptr : nodes->byId(rest.substr(0, slash));
  if (!node) {
    setJsonBody(reply, json::object{{"error", "السيرفر غير موجود"}}, 404);
    done(std::move(reply));
    return;
  }
  std::string path = "/admin" + rest.substr(slash);
  if (!request.query.empty()) path += "?" + request.query;
  // The node's status and body pass through unchanged, but the content type is set to JSON here.
  // The reply is finished inside post, not in the forward callback itself.
  nodes->forward(*node, request.method, path, request.body,
                 [this, reply = std::move(reply), done](int status, std::string body) mutable {
                   post([reply = std::move(reply), done, status, body = std::move(body)]() mutable {
                     reply.status = status;
                     reply.set("Content-Type", "application/json; charset=utf-8");
                     reply.body = std::move(body);
                     done(std::move(reply));
                   });
                 });
}

// Fills the table that handle searches. The parts are used through their pointers, so they must be
// created before this runs.
void DravikServer::_addRoutes() {
  publicRoutes_->addRoutes(routes_);
  routes_.add("GET", "/admin/round/hash", Access::Admin,
              [this](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                _worldHashView(request, std::move(reply), std::move(done));
              });
  ownerConsole_->addRoutes(routes_);
  playerRoutes_->addRoutes(routes_);
  alerts_->addRoutes(routes_);
  recovery_->addRoutes(routes_);
  records_->addRoutes(routes_);
  // Page access lets the page load without a key, through the open branch of handle.
  routes_.add("GET", "/admin", Access::Page,
              [this](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                _adminPage(request, std::move(reply), std::move(done));
              });
  affairsRoutes_->addRoutes(routes_);
  interventionRoutes_->addRoutes(routes_);
  roundAdmin_->addRoutes(routes_);
  campaigns_->addRoutes(routes_);
  fleetRoutes_->addRoutes(routes_);
}

}  // namespace dravik

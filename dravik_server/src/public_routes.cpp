// The routes anyone may call, one handler each.

#include <algorithm>
#include <cctype>
#include <ranges>

#include "public_routes.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "data_files.h"
#include "engine/core/sim.h"
#include "fleet/node_manager.h"
#include "game_round.h"
#include "hall_of_fame.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "online/protocol.h"
#include "round_finish.h"
#include "round_settings.h"
#include "security/secret_hash.h"
#include "server_config.h"
#include "shared_records.h"

namespace dravik {

namespace {

constexpr std::size_t kWholeBoard = 1048576;

// A Host header's name and port, or none when it holds anything a host cannot.
bool _hostAndPort(const std::string& header, std::string& host, std::string& port) {
  // An empty header is refused here. The cast matters because isalnum is undefined for a negative
  // char, which a byte above 127 can be. Brackets and colons pass since an IPv6 host needs them.
  if (header.empty() || !std::all_of(header.begin(), header.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
               c == ']';
      }))
    return false;
  // The last colon splits off a port unless it lies inside the brackets of an IPv6 host.
  // "[::1]:8080" has its bracket at 4 and its last colon at 5, giving "[::1]" and "8080"; plain
  // "[::1]" has its last colon at 2, so the whole text is the host.
  const auto close = header.rfind(']');
  const auto colon = header.rfind(':');
  if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
    // Both outputs are written before the port is checked, so after a false return they may hold
    // refused text and the caller must set them again.
    host = header.substr(0, colon);
    port = header.substr(colon + 1);
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
  } else {
    host = header;
    // Without a port in the header the default of plain HTTP applies.
    port = "80";
  }
  // A header such as ":8080" gets this far with a good port but no host.
  return !host.empty();
}

}  // namespace

// Most of the wiring is references, so what they name must outlive this object. The round and the
// nodes are reached through references to their owning pointers, so a handler sees whichever
// object is current when it runs.
PublicRoutes::PublicRoutes(Wiring wiring) : w_(std::move(wiring)) {}

// The name must be relative: joining an absolute path would discard the data folder.
std::filesystem::path PublicRoutes::_dataFile(std::string_view name) const {
  return std::filesystem::path(w_.config.dataDir) / std::string(name);
}

// Reads app.json anew on each call, so an edited file counts without a restart. Besides building
// the answer it stores the platform's least build in the wiring's shared variable.
json::object PublicRoutes::_appInfo(const HttpRequest& request) {
  const json::object app = readJsonMap(_dataFile("app.json"));
  std::string platform;
  // When "p=" occurs more than once the last one wins, and the value is compared without
  // percent-decoding. "x=1&p=windows" selects the desktop section; a missing or different value
  // selects the phone's.
  for (std::string_view part :
       std::views::split(std::string_view(request.query), '&') |
           std::views::transform([](auto r) { return std::string_view(r.begin(), r.end()); }))
    if (part.rfind("p=", 0) == 0) platform = std::string(part.substr(2));
  const bool desktop = platform == "windows";
  json::object section;
  if (desktop) {
    // A missing or null "pc" leaves the section empty, and the download file can still supply the
    // address below. Another type throws before the shared least build is touched.
    if (const json::value* pc = app.if_contains("pc"); pc && !pc->is_null()) {
      if (!pc->is_object()) throw std::runtime_error("app.json: \"pc\" is not an object");
      section = pc->get_object();
    }
  } else {
    section = app;
  }
  json::object out;
  out["build"] = bodyInt(section, "build");
  out["version"] = bodyText(section, "version");
  out["notes"] = bodyText(section, "notes");
  // Held in a local until the answer is complete, so a throw on the way leaves the shared least
  // build as it was.
  const std::int64_t minimum = bodyInt(section, "minBuild");
  out["minBuild"] = minimum;
  // Taken from the top level for both platforms, unlike the fields above, which come from the
  // chosen section.
  out["telegram"] = bodyText(app, "telegram");
  std::string url;
  // A string in the file wins, even an empty one. Otherwise the server offers its own copy of the
  // client, and the address stays empty when there is no such file.
  if (const json::value* u = section.if_contains("url"); u && u->is_string()) {
    url = std::string(u->get_string());
  } else {
    const std::string download = desktop ? "/download/dravik-pc.exe" : "/download/dravik.apk";
    std::error_code ec;
    if (std::filesystem::is_regular_file(_dataFile(download.substr(1)), ec)) {
      if (w_.config.publicUrl.rfind("https://", 0) == 0) {
        url = w_.config.publicUrl + download;
      } else {
        // Without an HTTPS address of its own, the server builds the link from the Host header,
        // the name by which the client reached it. "box:9000" gives host "box" and port "9000"; no
        // header leaves the loopback address and the bound port.
        std::string host = "127.0.0.1";
        std::string portText = std::to_string(w_.port());
        if (const auto header = request.header("host")) {
          if (!_hostAndPort(*header, host, portText)) {
            // The failed split may have overwritten one or both values, so both defaults are
            // restored.
            host = "127.0.0.1";
            portText = std::to_string(w_.port());
          }
        }
        url = "http://" + host + ":" + portText + download;
      }
    }
  }
  out["url"] = url;
  (desktop ? w_.pcMinBuild : w_.minBuild) = minimum;
  return out;
}

// The handlers run on this object, so it must live as long as the routes registered here.
void PublicRoutes::addRoutes(RouteTable& routes) {
  static const MemberRoute<PublicRoutes> kRoutes[] = {
      {"GET", "/health", Access::Public, &PublicRoutes::_healthView},
      {"GET", "/api/round", Access::Public, &PublicRoutes::_roundInfoView},
      {"GET", "/api/history", Access::Public, &PublicRoutes::_publicHistoryView},
      {"GET", "/api/hall", Access::Public, &PublicRoutes::_hallView},
      {"GET", "/api/status", Access::Public, &PublicRoutes::_publicStatusView},
      {"GET", "/api/version", Access::Public, &PublicRoutes::_versionView},
      {"GET", "/api/servers", Access::Public, &PublicRoutes::_serversView},
      {"GET", "/api/announce", Access::Public, &PublicRoutes::_announceView},
      {"GET", "/download/dravik.apk", Access::Public, &PublicRoutes::_phoneDownload},
      {"GET", "/download/dravik-pc.exe", Access::Public, &PublicRoutes::_pcDownload},
      {"POST", "/api/registry/where", Access::Public, &PublicRoutes::_registryWhere},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

void PublicRoutes::_healthView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done,
            json::object{{"ok", true},
                         {"round", w_.round->id},
                         {"day", w_.round->state().day},
                         {"saving", w_.keeping.savingState()}});
}

void PublicRoutes::_roundInfoView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // A closed round answers 410 with the maintenance text in place of the round's information.
  if (w_.status.closed())
    return replyJson(reply, done, json::object{{"error", w_.status.maintenanceText()}}, 410);
  replyJson(reply, done, w_.status.roundInfo(kWholeBoard).toJson());
}

void PublicRoutes::_publicHistoryView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.roundEnd.history());
}

void PublicRoutes::_hallView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // The reply moves into the callback, which sends it once the rounds are there, so nothing after
  // this call may use it. The lambda is mutable because it moves the reply on again.
  w_.hallOfFame.get([reply = std::move(reply), done](json::array rounds) mutable {
    setJsonBody(reply, json::object{{"rounds", std::move(rounds)}});
    done(std::move(reply));
  });
}

void PublicRoutes::_publicStatusView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.status.status());
}

void PublicRoutes::_versionView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // This is the call that refreshes the least builds, so a change to app.json takes effect there
  // when a client of that platform asks for its version.
  json::object info = _appInfo(request);
  info["maintenance"] = w_.status.status().at("maintenance");
  replyJson(reply, done, info);
}

// The order is fixed: this server, then the file's entries, then the ready nodes the file does not
// name.
void PublicRoutes::_serversView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array list;
  if (w_.config.publicUrl.rfind("https://", 0) == 0)
    list.push_back(json::object{{"name", w_.nodes->mainName()}, {"address", w_.config.publicUrl}});
  json::array file;
  // A missing or broken list must not hide the other servers, so a failure leaves the file's part
  // empty.
  try {
    file = readJsonList(_dataFile("servers.json"));
  } catch (const std::exception&) {
  }
  for (const json::value& entry : file) list.push_back(entry);
  for (const NodeRecord& node : w_.nodes->records()) {
    if (node.status != "ready") continue;
    const std::string address = "https://" + node.domain;
    // Compares the exact address text with the file's entries, so for an address in both places
    // the file's entry and its name stand. Entries that are not objects, or have no text address,
    // match nothing.
    const bool listed = std::any_of(file.begin(), file.end(), [&](const json::value& e) {
      const json::value* a = e.is_object() ? e.get_object().if_contains("address") : nullptr;
      return a && a->is_string() && a->get_string() == address;
    });
    if (!listed) list.push_back(json::object{{"name", node.name}, {"address", address}});
  }
  replyJson(reply, done, list);
}

void PublicRoutes::_announceView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::object announce = readJsonMap(_dataFile("announce.json"));
  // A challenge round is announced without prizes, whatever the file holds.
  if (w_.settings.mode == "challenge") {
    announce.erase("prizes");
    announce.erase("blocPrize");
  }
  replyJson(reply, done, announce);
}

void PublicRoutes::_phoneDownload(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _download(std::move(reply), std::move(done), "/download/dravik.apk",
            "application/vnd.android.package-archive", "dravik.apk");
}

void PublicRoutes::_pcDownload(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _download(std::move(reply), std::move(done), "/download/dravik-pc.exe", "application/octet-stream",
            "Dravik-Setup.exe");
}

void PublicRoutes::_download(HttpReply reply, ReplyTo done, std::string_view path, const char* type,
                             const char* name) {
  // The leading slash is dropped because it would make the path absolute and lose the data folder;
  // "/download/dravik.apk" is thus looked up as "download/dravik.apk" below it.
  const std::filesystem::path file = _dataFile(std::string(path).substr(1));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return replyJson(reply, done, json::object{{"error", "not found"}}, 404);
  reply.set("Content-Type", type);
  reply.set("Content-Disposition", std::string("attachment; filename=\"") + name + "\"");
  // The reply names the file in place of a body, so the client's bytes are not loaded here.
  reply.file = file;
  done(std::move(reply));
}

void PublicRoutes::_registryWhere(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string key = bodyText(body, "key");
  const std::string phone = bodyText(body, "phone");
  const std::string device = bodyText(body, "device");
  const std::string from = bodyText(body, "from");
  const std::string mode = bodyText(body, "mode", "sim");
  // An unset key refuses everyone: without the empty test, a request with an empty key would equal
  // it. A server that is not the hub, an unset key and a wrong key all get the same 403, so the
  // answer does not tell which it was.
  const std::string storedKey = w_.records.storedRegistryKey();
  if (!w_.status.isHub() || storedKey.empty() || !sameText(key, storedKey))
    return replyJson(reply, done, json::object{{"error", "forbidden"}}, 403);
  w_.records.findRegistration(
      phone, device, from, mode, [reply = std::move(reply), done](std::optional<std::string> where) mutable {
        // No registration found is still a normal answer, with a JSON null for the round.
        setJsonBody(reply, json::object{{"round", where ? json::value(*where) : nullptr}});
        done(std::move(reply));
      });
}

}  // namespace dravik

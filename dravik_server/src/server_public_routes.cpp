// The routes anyone may call: health, the round, history and hall of fame,
// status and versions, the server list, the announcement, the client
// downloads and the fleet registry's question.

#include <algorithm>
#include <cctype>
#include <ranges>

#include "data_files.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "online/protocol.h"
#include "security/secret_hash.h"
#include "server.h"

namespace dravik {

namespace {

// Answers the public routes, mostly by building JSON from data files, the settings and the live
// round. Each view gets a prepared reply and must hand it to done, either at once through _reply
// or later from a callback, as the hall of fame and the registry question do. Downloads put only a
// file path in the reply. The version view also has a lasting effect: through _appInfo it
// refreshes the minimum builds the server holds in minBuild and pcMinBuild.
constexpr std::size_t kWholeBoard = 1048576;

// A Host header's name and port, or none when it holds anything a host cannot.
bool _hostAndPort(const std::string& header, std::string& host, std::string& port) {
  // An empty header is refused, and so is one with characters such as a slash, an at sign or a
  // space, since the result is pasted into a download link.
  if (header.empty() || !std::all_of(header.begin(), header.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
      }))
    return false;
  const auto close = header.rfind(']');
  const auto colon = header.rfind(':');
  // A colon starts a port only when it follows the closing bracket, so the colons inside a
  // bracketed IPv6 host are left alone. "box:8080" gives box and 8080; "box" has no colon and
  // takes port 80.
  if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
    host = header.substr(0, colon);
    port = header.substr(colon + 1);
    // "box:" and "box:80a" fail here, after host and port were already written, so a caller must
    // not use them when the result is false.
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
  } else {
    host = header;
    port = "80";
  }
  return !host.empty();
}

}  // namespace

// Builds the version answer for one platform and stores its minimum build in the server.
// "p=windows" selects the "pc" section; any other value, or none, selects the top level of
// app.json.
json::object DravikServer::_appInfo(const HttpRequest& request) {
  const json::object app = readJsonMap(dataFile("app.json"));
  std::string platform;
  // There is no break, so the last p= wins: "p=windows&p=x" ends as x. The value is compared as it
  // stands, without percent decoding.
  for (std::string_view part : std::views::split(std::string_view(request.query), '&') |
                                   std::views::transform([](auto r) { return std::string_view(r.begin(), r.end()); }))
    if (part.rfind("p=", 0) == 0) platform = std::string(part.substr(2));
  const bool desktop = platform == "windows";
  json::object section;
  if (desktop) {
    // A missing or null "pc" leaves section empty, and the fields below are then read from an
    // empty object; a "pc" of another type is an error.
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
  // Kept in a local because it is used twice: in the answer, and at the end for pcMinBuild or
  // minBuild. An exception before that point leaves the server's value as it was.
  const std::int64_t minimum = bodyInt(section, "minBuild");
  out["minBuild"] = minimum;
  // Read from app and not from section, so both platforms share one value.
  out["telegram"] = bodyText(app, "telegram");
  std::string url;
  // A string url in the section wins over the local file, even when it is empty. Without one, a
  // link is made only if the installer exists in the data folder; otherwise url stays empty.
  if (const json::value* u = section.if_contains("url"); u && u->is_string()) {
    url = std::string(u->get_string());
  } else {
    const std::string download = desktop ? "/download/dravik-pc.exe" : "/download/dravik.apk";
    std::error_code ec;
    if (std::filesystem::is_regular_file(dataFile(download.substr(1)), ec)) {
      // publicUrl is joined to a path that already starts with a slash, so it should be set
      // without a trailing one.
      if (config_.publicUrl.rfind("https://", 0) == 0) {
        url = config_.publicUrl + download;
      } else {
        std::string host = "127.0.0.1";
        std::string portText = std::to_string(port());
        // The link follows the name the client used to reach this server. Without a Host header it
        // falls back to loopback and the listening port.
        if (const auto header = request.header("host")) {
          if (!_hostAndPort(*header, host, portText)) {
            // Both are set again because a failed parse may have overwritten either of them.
            host = "127.0.0.1";
            portText = std::to_string(port());
          }
        }
        url = "http://" + host + ":" + portText + download;
      }
    }
  }
  out["url"] = url;
  (desktop ? pcMinBuild : minBuild) = minimum;
  return out;
}

void DravikServer::_addPublicRoutes() {
  // Holds only member pointers and constants, so one static table can serve any instance;
  // addMemberRoutes ties the entries to this one. Public entries are run by handle without a key
  // check.
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"GET", "/health", Access::Public, &DravikServer::_healthView},
      {"GET", "/api/round", Access::Public, &DravikServer::_roundInfoView},
      {"GET", "/api/history", Access::Public, &DravikServer::_publicHistoryView},
      {"GET", "/api/hall", Access::Public, &DravikServer::_hallView},
      {"GET", "/api/status", Access::Public, &DravikServer::_publicStatusView},
      {"GET", "/api/version", Access::Public, &DravikServer::_versionView},
      {"GET", "/api/servers", Access::Public, &DravikServer::_serversView},
      {"GET", "/api/announce", Access::Public, &DravikServer::_announceView},
      {"GET", "/download/dravik.apk", Access::Public, &DravikServer::_phoneDownload},
      {"GET", "/download/dravik-pc.exe", Access::Public, &DravikServer::_pcDownload},
      {"POST", "/api/registry/where", Access::Public, &DravikServer::_registryWhere},
      {"GET", "/admin/round/hash", Access::Admin, &DravikServer::_worldHashView},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

void DravikServer::_healthView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done,
         json::object{{"ok", true}, {"round", round_->id}, {"day", round_->state().day}, {"saving", savingState()}});
}

void DravikServer::_roundInfoView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // A closed server answers 410 with the maintenance text in place of the round.
  if (closed()) return _reply(reply, done, json::object{{"error", maintenanceText()}}, 410);
  _reply(reply, done, info(kWholeBoard).toJson());
}

void DravikServer::_publicHistoryView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, roundEnd_->history());
}

void DravikServer::_hallView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // The reply is moved into the callback because the answer may come after this method has
  // returned; mutable lets the callback fill it and move it on.
  hallOfFame_->get([this, reply = std::move(reply), done](json::array rounds) mutable {
    _json(reply, json::object{{"rounds", std::move(rounds)}});
    done(std::move(reply));
  });
}

void DravikServer::_publicStatusView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, status());
}

void DravikServer::_versionView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // Called for its side effect too: each version request reads app.json again and updates the
  // minimum build of the platform asked for.
  json::object info = _appInfo(request);
  info["maintenance"] = status().at("maintenance");
  _reply(reply, done, info);
}

// Lists the main server first, then the entries of servers.json, then the ready nodes that file
// does not already name. The main server appears only when publicUrl is https.
void DravikServer::_serversView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array list;
  if (config_.publicUrl.rfind("https://", 0) == 0)
    list.push_back(json::object{{"name", nodes->mainName()}, {"address", config_.publicUrl}});
  json::array file;
  // An unreadable servers.json counts as an empty one, so the main server and the nodes are still
  // listed.
  try {
    file = readJsonList(dataFile("servers.json"));
  } catch (const std::exception&) {
  }
  for (const json::value& entry : file) list.push_back(entry);
  for (const NodeRecord& node : nodes->records()) {
    if (node.status != "ready") continue;
    const std::string address = "https://" + node.domain;
    // Compares whole strings, so an entry for the same domain with a trailing slash does not count
    // as listed. Entries that are not objects, or have no string address, match nothing.
    const bool listed = std::any_of(file.begin(), file.end(), [&](const json::value& e) {
      const json::value* a = e.is_object() ? e.get_object().if_contains("address") : nullptr;
      return a && a->is_string() && a->get_string() == address;
    });
    if (!listed) list.push_back(json::object{{"name", node.name}, {"address", address}});
  }
  _reply(reply, done, list);
}

void DravikServer::_announceView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::object announce = readJsonMap(dataFile("announce.json"));
  // Takes the prize fields out of this answer only; announce.json keeps them for other modes.
  if (settings_.mode == "challenge") {
    announce.erase("prizes");
    announce.erase("blocPrize");
  }
  _reply(reply, done, announce);
}

void DravikServer::_phoneDownload(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _download(std::move(reply), std::move(done), "/download/dravik.apk", "application/vnd.android.package-archive",
            "dravik.apk");
}

void DravikServer::_pcDownload(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _download(std::move(reply), std::move(done), "/download/dravik-pc.exe", "application/octet-stream",
            "Dravik-Setup.exe");
}

void DravikServer::_download(HttpReply reply, ReplyTo done, std::string_view path, const char* type,
                             const char* name) {
  // The leading slash of the route is cut to get a name relative to the data folder. Both callers
  // pass fixed paths, so no text from the request reaches the file name.
  const std::filesystem::path file = dataFile(std::string(path).substr(1));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return _reply(reply, done, json::object{{"error", "not found"}}, 404);
  reply.set("Content-Type", type);
  reply.set("Content-Disposition", std::string("attachment; filename=\"") + name + "\"");
  // Only the path is handed over; the file's content is not read here.
  reply.file = file;
  done(std::move(reply));
}

void DravikServer::_registryWhere(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string key = bodyText(body, "key");
  const std::string phone = bodyText(body, "phone");
  const std::string device = bodyText(body, "device");
  const std::string from = bodyText(body, "from");
  const std::string mode = bodyText(body, "mode", "sim");
  const std::string storedKey = records_->storedRegistryKey();
  // All three refusals give the same 403. The empty check comes first so that a hub with no stored
  // key refuses whatever key is sent.
  if (!isHub() || storedKey.empty() || !sameText(key, storedKey))
    return _reply(reply, done, json::object{{"error", "forbidden"}}, 403);
  records_->findRegistration(
      phone, device, from, mode,
      [this, reply = std::move(reply), done](std::optional<std::string> where) mutable {
        // No registration found is a normal answer, with "round" set to null.
        _json(reply, json::object{{"round", where ? json::value(*where) : nullptr}});
        done(std::move(reply));
      });
}

}  // namespace dravik

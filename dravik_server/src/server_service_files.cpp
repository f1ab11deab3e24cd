// The service files a start reads beside the accounts and the round: the store's and the
// maintenance settings, the client builds, missions, alerts and push devices, the fleet, the
// registry link, bans, guardian countries, the owner's campaigns, keys and read marks, and the
// foul words.

#include "data_files.h"
#include "model/json_util.h"
#include "push_sender.h"
#include "security/secret_hash.h"
#include "server.h"

namespace dravik {

namespace {

// A key start reads must hold the type it expects; anything else fails the start.
const json::value* _typed(const json::object& map, std::string_view key, json::kind kind,
                          std::string_view file) {
  const json::value* v = map.if_contains(key);
  if (!v || v->is_null()) return nullptr;
  const bool ok = kind == json::kind::double_ ? isJsonNumber(*v) : v->kind() == kind;
  if (!ok) throw JsonFormatError(std::string(file) + "." + std::string(key), "wrong type");
  return v;
}

std::string _asText(const json::value& v) {
  return v.is_string() ? std::string(v.get_string()) : writeJson(v);
}

// Client builds.
void _readAppBuilds(const json::object& app, std::int64_t& minBuild, std::int64_t& pcMinBuild) {
  if (const json::value* v = _typed(app, "minBuild", json::kind::double_, "app.json")) minBuild = jsonInt(*v);
  if (const json::value* pc = _typed(app, "pc", json::kind::object, "app.json")) {
    if (const json::value* v = _typed(pc->get_object(), "minBuild", json::kind::double_, "app.json.pc"))
      pcMinBuild = jsonInt(*v);
  }
}

void _readMissions(const json::object& missions, RoundMissions& into) {
  if (const json::value* base = _typed(missions, "base", json::kind::object, "missions.json")) {
    for (const auto& [key, value] : base->get_object()) {
      if (!isJsonNumber(value))
        throw JsonFormatError("missions.json.base." + std::string(key), "not a number");
      into.base[std::string(key)] = jsonReal(value);
    }
  }
  if (const json::value* paid = _typed(missions, "paid", json::kind::array, "missions.json")) {
    for (const auto& key : paid->get_array()) into.paid.insert(_asText(key));
  }
}

void _readAlerts(const json::object& alerts, PlayerAlerts& into) {
  if (const json::value* seq = _typed(alerts, "seq", json::kind::double_, "alerts.json"))
    into.seq = jsonInt(*seq);
  if (const json::value* by = _typed(alerts, "by", json::kind::object, "alerts.json")) {
    for (const auto& [token, list] : by->get_object()) {
      if (!list.is_array()) throw JsonFormatError("alerts.json.by." + std::string(token), "not a list");
      into.lists[std::string(token)] = list.get_array();
    }
  }
}

void _readPushDevices(const json::object& push, PlayerAlerts& into) {
  for (const auto& [token, list] : push) {
    if (!list.is_array()) throw JsonFormatError("push.json." + std::string(token), "not a list");
    std::vector<std::string> devices;
    for (const auto& d : list.get_array()) devices.push_back(_asText(d));
    into.devices[std::string(token)] = std::move(devices);
  }
}

// One administrator's code of the file, or none for an entry without a name or a key of 16 characters.
std::optional<json::object> _readAdminCode(const json::value& entry, bool& clear) {
  if (!entry.is_object()) return std::nullopt;
  const json::object& o = entry.get_object();
  const json::value* name = o.if_contains("name");
  const json::value* key = o.if_contains("key");
  if (!name || !name->is_string() || !key || key->is_null()) return std::nullopt;
  std::string trimmed(name->get_string());
  trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
  trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
  const std::string keyText = _asText(*key);
  if (trimmed.empty() || keyText.size() < 16) return std::nullopt;
  const bool clearKey = !isSecretHash(keyText);
  clear = clear || clearKey;
  const json::value* at = o.if_contains("at");
  const json::value* tail = o.if_contains("tail");
  std::string tailText =
      clearKey ? keyText.substr(keyText.size() - 4)
               : (tail && tail->is_string() ? std::string(tail->get_string()).substr(0, 4) : "");
  return json::object{{"name", trimmed},
                      {"key", storedSecret(keyText)},
                      {"tail", std::move(tailText)},
                      {"at", at ? _asText(*at) : ""}};
}

// The owner key and the administrators' codes in stored form; true when the file held a clear key.
bool _readAdminKeys(const json::object& file, std::string& ownerKey, std::string& ownerTail,
                    json::array& codes) {
  bool clear = false;
  if (const json::value* key = _typed(file, "key", json::kind::string, "adminchat.json")) {
    const std::string text(key->get_string());
    clear = !text.empty() && !isSecretHash(text);
    ownerKey = text.empty() ? std::string() : storedSecret(text);
    if (clear) {
      ownerTail = text.size() > 4 ? text.substr(text.size() - 4) : text;
    } else if (const json::value* tail = file.if_contains("tail"); tail && tail->is_string()) {
      ownerTail = std::string(tail->get_string()).substr(0, 4);
    }
  }
  if (const json::value* admins = file.if_contains("admins"); admins && admins->is_array()) {
    for (const auto& entry : admins->get_array())
      if (std::optional<json::object> code = _readAdminCode(entry, clear)) codes.push_back(std::move(*code));
  }
  return clear;
}

}  // namespace

void DravikServer::_readServiceFiles() {
  // Free daily gold and per-item limits.
  storeSettings = readJsonMap(dataFile("store.json"));
  // Maintenance.
  maintenance = readJsonMap(dataFile("maintenance.json"));
  // Round settings.
  settings_ = RoundSettings::load(dataFile("settings.json"), config_);
  _readAppBuilds(readJsonMap(dataFile("app.json")), minBuild, pcMinBuild);
  _readMissions(readJsonMap(dataFile("missions.json")), *missions_);
  _readAlerts(readJsonMap(dataFile("alerts.json")), *alerts_);
  // The push service account; without it pushes are skipped.
  alerts_->sender = PushSender::load(
      dataFile("firebase.json"), *http_,
      PushEndpoints{.tokenUrl = config_.pushTokenUrl, .sendHost = config_.pushSendHost}, clock_);
  _readPushDevices(readJsonMap(dataFile("push.json")), *alerts_);
  // The fleet's files.
  nodes = std::make_unique<NodeManager>(NodeManager::Wiring{
      .dataDir = config_.dataDir,
      .log = [this](std::string_view line) { log_(line); },
      .clock = clock_,
      .http = *http_,
  });
  nodes->useDnsApi(config_.dnsApiUrl);
  nodes->useLoop(*this);
  nodes->useSyncStore([this](const std::string& id, std::function<void(std::optional<std::string>)> done) {
    settingsCopy_->to(id, [this, done](const std::optional<std::string>& error) {
      if (error && config_.publicUrl.empty())
        log_("the fleet's registry link needs this server's public address: start it with --public-url");
      done(error);
    });
  });
  nodes->load();
  // The player registry link.
  registry = readJsonMap(dataFile("registry.json"));
  // Device bans.
  {
    const json::object file = readJsonMap(dataFile("bans.json"));
    if (const json::value* list = _typed(file, "list", json::kind::array, "bans.json")) {
      for (const auto& ban : list->get_array())
        if (ban.is_object()) bans.push_back(ban);
    }
  }
  // Guardian countries.
  {
    const json::object file = readJsonMap(dataFile("guardians.json"));
    if (const json::value* list = _typed(file, "list", json::kind::array, "guardians.json")) {
      for (const auto& id : list->get_array())
        if (id.is_string()) guardians.insert(std::string(id.get_string()));
    }
  }
  // The owner's campaigns.
  {
    const json::object file = readJsonMap(dataFile("finish.json"));
    if (const json::value* list = _typed(file, "list", json::kind::array, "finish.json"))
      campaigns_->load(list->get_array());
  }
  // The owner key and the administrators' codes; a file with clear keys is
  // rewritten with their stored forms at once.
  if (_readAdminKeys(readJsonMap(dataFile("adminchat.json")), keys_->adminChatKey, keys_->adminChatTail,
                     keys_->adminCodes))
    records_->saveAdminChat();
  // The owner's read marks.
  ownerMessages_->readMarks = readJsonMap(dataFile("owner-read.json"));
  // Foul words added and allowed by the owner.
  records_->applyBadWords(readJsonMap(dataFile("badwords.json")));
}

}  // namespace dravik

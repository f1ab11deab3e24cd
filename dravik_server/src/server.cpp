#include "server.h"

#include <algorithm>
#include <sstream>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "net/worker_pool.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "push_sender.h"
#include "rules/era.h"
#include "rules/events.h"
#include "security/credentials.h"
#include "security/secret_hash.h"
#include "session.h"

namespace dravik {

namespace {

const char* const kClosedText = "أُغلقت هذه الجولة مؤقتاً. تابع قناة زنتار على تلغرام للتفاصيل";
const char* const kMaintenanceText = "اللعبة في صيانة حالياً، نعود قريباً";

// A key start reads must hold the type it expects; anything else fails the start.
const json::value* _typed(const json::object& map, std::string_view key, json::kind kind, std::string_view file) {
  const json::value* v = map.if_contains(key);
  if (!v || v->is_null()) return nullptr;
  const bool ok = kind == json::kind::double_ ? isJsonNumber(*v) : v->kind() == kind;
  if (!ok) throw JsonFormatError(std::string(file) + "." + std::string(key), "wrong type");
  return v;
}

std::string _asText(const json::value& v) { return v.is_string() ? std::string(v.get_string()) : writeJson(v); }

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
      if (!isJsonNumber(value)) throw JsonFormatError("missions.json.base." + std::string(key), "not a number");
      into.base[std::string(key)] = jsonReal(value);
    }
  }
  if (const json::value* paid = _typed(missions, "paid", json::kind::array, "missions.json")) {
    for (const auto& key : paid->get_array()) into.paid.insert(_asText(key));
  }
}

void _readAlerts(const json::object& alerts, PlayerAlerts& into) {
  if (const json::value* seq = _typed(alerts, "seq", json::kind::double_, "alerts.json")) into.seq = jsonInt(*seq);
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
  std::string tailText = clearKey ? keyText.substr(keyText.size() - 4)
                                  : (tail && tail->is_string() ? std::string(tail->get_string()).substr(0, 4) : "");
  return json::object{{"name", trimmed}, {"key", storedSecret(keyText)}, {"tail", std::move(tailText)},
                      {"at", at ? _asText(*at) : ""}};
}

// The owner key and the administrators' codes in stored form; true when the file held a clear key.
bool _readAdminKeys(const json::object& file, std::string& ownerKey, std::string& ownerTail, json::array& codes) {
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

DravikServer::DravikServer(ServerConfig config, std::shared_ptr<const WorldAtlas> atlas,
                           std::shared_ptr<const EventCatalog> events, ServerClock clock, bool logToStdout)
    : ledger_(SessionLedger::Wiring{
          .round = round_,
          .players = players_,
          .commands = commands_,
          .clock = clock_,
          .strand = *this,
          .members = members_,
          .keeping = keeper_,
      }),
      config_(std::move(config)),
      clock_(std::move(clock)),
      log_(clock_, logToStdout),
      modernAtlas_(std::move(atlas)),
      modernEvents_(events ? std::move(events) : std::make_shared<const EventCatalog>()),
      keeper_(RoundKeeper::Wiring{
          .config = config_,
          .clock = clock_,
          .log = log_,
          .strand = *this,
          .round = round_,
          .players = players_,
          .alerts = alerts_,
          .missions = missions_,
      }),
      settings_(RoundSettings::from(config_)),
      members_(RoundRoster::Wiring{.round = round_, .players = players_, .ledger = ledger_}) {
  chatFilter = std::make_shared<ChatFilter>();
  http_ = std::make_unique<HttpClient>(HttpClientSettings{config_.caFile, config_.loopbackHosts});
  if (!config_.requestLog.empty()) requests_ = std::make_unique<RequestLog>(config_.requestLog, clock_);
  keys_ = std::make_unique<AdminKeys>(AdminKeys::Wiring{.clock = clock_, .strand = *this, .answers = *this},
                                      config_.adminToken);
  _wireBroadcast();
  campaigns_ = std::make_unique<OwnerCampaigns>(OwnerCampaigns::Wiring{
      .round = round_,
      .clock = clock_,
      .log = log_,
      .file = dataFile("finish.json"),
      .members = members_,
      .notices = *this,
      .broadcast = *broadcast_,
      .answers = *this,
      .keeping = keeper_,
  });
  _wireAccounts();
  _wirePlayerRoutes();
  _wireRoundEnd();
  _wireFleet();
  _wireOwnerConsole();
  _wireAdministration();
  _wireRoundAdmin();
  _wireSessions();
  _wirePublicRoutes();
  _addRoutes();
  startedAt_ = clock_();
  keeper_.countFrom(startedAt_);
}

DravikServer::~DravikServer() {
  if (net_) stop();
  // The fleet's work calls out and posts back: it ends before what it uses.
  if (nodes) nodes->shutDown();
  // Compression jobs post back into the server: their threads end first.
  broadcast_->stopWorkers();
  // Outbound calls and hashing call back into the server and the credentials:
  // their threads end first.
  http_.reset();
  keys_->stopHashing();
  // Queued writes read this object's fields: they finish before it goes.
  log_.stopKeeping();
  keeper_.queue().drain();
}

std::filesystem::path DravikServer::dataFile(std::string_view name) const {
  return std::filesystem::path(config_.dataDir) / std::string(name);
}

void DravikServer::open() {
  if (opened_) throw std::logic_error("the round server was opened twice");
  opened_ = true;
  // The modern world is current until a round asks for another.
  atlas_ = modernAtlas_;
  events_ = modernEvents_;
  // The data folder.
  std::filesystem::create_directories(config_.dataDir);
  // Before any file of the folder is read: a cut-short save finished, what killed writes left removed.
  const std::vector<std::string> recovered = recoverDataFolder(config_.dataDir);
  // The owner's log goes on from the lines the last run kept.
  log_.keepIn(dataFile("log.json"), keeper_.queue());
  for (const std::string& line : recovered) _log(line);
  // An owner who forgot the token learns it here, not from a page that refuses every call. A friends match
  // has no administration at all.
  if (!keys_->tokenUsable() && !config_.friends)
    _log("no administration token (DRAVIK_ADMIN_TOKEN of at least 16 characters, in --env-file or the "
         "environment): every /admin call is refused with 403");
  // The accounts.
  players_ = std::make_unique<PlayerRegistry>(dataFile("players.json"), keeper_.queue());
  players_->load();
  // Settings and the service files.
  _readServiceFiles();
  // The fleet timer runs with the network (start()).
  // The round.
  // What the settings hold is what their file would give back: a start value outside a range
  // lasts only for the round this start creates.
  const RoundSettings kept = settings_.clamped();
  if (kept.minutesPerDay != settings_.minutesPerDay) startMinutesPerDay_ = settings_.minutesPerDay;
  settings_ = kept;
  round_ = loadRound();
  if (startMinutesPerDay_) {
    std::ostringstream line;
    line << "minutes per day " << *startMinutesPerDay_ << " (--minutes-per-day) is outside the round settings' 1 to 1440: ";
    if (round_)
      line << "it starts no round, round " << round_->id << " goes on as saved";
    else
      line << "it lasts for round " << (lostRound_ ? _idAfterLostRound() : 1) << " only";
    line << "; later rounds play at " << settings_.minutesPerDay << " unless the settings say otherwise";
    _log(line.str());
    if (round_) startMinutesPerDay_.reset();
  }
  const bool loaded = round_ != nullptr;
  if (!round_) {
    newRound(lostRound_ ? _idAfterLostRound() : 1);
    // Nothing is served yet: the first round is on the disk before the first answer.
    keeper_.queue().drain();
  }
  ScopedEra era(round_->state().era);
  // Leaders' countries are the world's players, named after them.
  GameState& world = round_->state();
  for (const auto& account : players_->all()) {
    if (!members_.leads(*account)) continue;
    const int country = static_cast<int>(*account->country);
    if (std::find(world.players.begin(), world.players.end(), country) == world.players.end())
      world.players.push_back(country);
    crown(*account);
  }
  syncProtection();
  if (loaded) {
    // What was played after the save, as it was played; saved at once, so the
    // journal starts afresh and the next crash starts from here.
    _replayJournal();
    save();
    keeper_.queue().drain();
  }
  // Linking also runs before the first command can arrive: the linked set is not saved.
  linkPlayers();
}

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
  alerts_->sender = PushSender::load(_firebaseFile(), *http_,
                          PushEndpoints{.tokenUrl = config_.pushTokenUrl, .sendHost = config_.pushSendHost}, clock_);
  _readPushDevices(readJsonMap(dataFile("push.json")), *alerts_);
  // The fleet's files.
  nodes = std::make_unique<NodeManager>(NodeManager::Wiring{
      .dataDir = config_.dataDir,
      .log = [this](std::string_view line) { _log(line); },
      .clock = clock_,
      .http = *http_,
  });
  nodes->useDnsApi(config_.dnsApiUrl);
  nodes->useLoop(*this);
  nodes->useSyncStore([this](const std::string& id, std::function<void(std::optional<std::string>)> done) {
    settingsCopy_->to(id, [this, done](const std::optional<std::string>& error) {
      if (error && config_.publicUrl.empty())
        _log("the fleet's registry link needs this server's public address: start it with --public-url");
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

// ---- maintenance -----------------------------------------------------------------------------

bool DravikServer::inMaintenance() const {
  const json::value* on = maintenance.if_contains("on");
  return on && on->is_bool() && on->get_bool();
}

bool DravikServer::closed() const {
  const json::value* c = maintenance.if_contains("closed");
  return inMaintenance() && c && c->is_bool() && c->get_bool();
}

std::string DravikServer::maintenanceText() const {
  if (const json::value* m = maintenance.if_contains("message"); m && m->is_string() && !m->get_string().empty())
    return std::string(m->get_string());
  return closed() ? kClosedText : kMaintenanceText;
}

// ---- accounts --------------------------------------------------------------------------------

std::string DravikServer::newCode(std::size_t length) {
  while (true) {
    std::string code = random_.code(length);
    const bool taken = std::any_of(players_->all().begin(), players_->all().end(), [&](const auto& r) {
      return r->tCode == code || r->tId == code || r->tvC == code || r->rc == code;
    });
    if (!taken) return code;
  }
}

std::string DravikServer::refCodeOf(PlayerRecord& account) {
  if (account.rc.empty()) {
    account.rc = newCode(6);
    markChanged();
  }
  return account.rc;
}

void DravikServer::pushWallet(PlayerRecord& account, const std::string& message) {
  ledger_.pushWallet(account, message);
}

std::shared_ptr<Session> DravikServer::openSession(std::shared_ptr<SessionLink> socket, std::string address) {
  return std::make_shared<Session>(*sessionDesk_, std::move(socket), std::move(address));
}

}  // namespace dravik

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
#include "session.h"

namespace dravik {

namespace {

std::string _trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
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
          .alerts = alerts_,
          .broadcast = broadcast_,
      }),
      config_(std::move(config)),
      clock_(std::move(clock)),
      log_(clock_, logToStdout),
      worlds_(std::move(atlas), events ? std::move(events) : std::make_shared<const EventCatalog>(),
              config_.assetsDir),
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
      members_(RoundRoster::Wiring{.round = round_, .players = players_, .ledger = ledger_}),
      status_(ServerStatus::Wiring{
          .config = config_,
          .settings = settings_,
          .round = round_,
          .atlas = worlds_.atlas,
          .clock = clock_,
          .members = members_,
          .commands = commands_,
          .maintenance = maintenance,
          .minBuild = minBuild,
          .pcMinBuild = pcMinBuild,
          .registry = registry,
          .nodes = nodes,
      }),
      life_(RoundLife::Wiring{
          .config = config_,
          .settings = settings_,
          .round = round_,
          .players = players_,
          .worlds = worlds_,
          .chatFilter = chatFilter,
          .startMinutesPerDay = startMinutesPerDay_,
          .random = random_,
          .clock = clock_,
          .log = log_,
          .keeping = keeper_,
          .members = members_,
          .changes = *this,
          .ledger = ledger_,
          .alerts = alerts_,
          .missions = missions_,
          .seating = seating_,
          .roundEnd = roundEnd_,
      }) {
  chatFilter = std::make_shared<ChatFilter>();
  http_ = std::make_unique<HttpClient>(HttpClientSettings{config_.caFile, config_.loopbackHosts});
  if (!config_.requestLog.empty()) requests_ = std::make_unique<RequestLog>(config_.requestLog, clock_);
  keys_ = std::make_unique<AdminKeys>(AdminKeys::Wiring{.clock = clock_, .strand = *this, .answers = *this},
                                      config_.adminToken);
  _wire();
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
  worlds_.useModern();
  // The data folder.
  std::filesystem::create_directories(config_.dataDir);
  // Before any file of the folder is read: a cut-short save finished, what killed writes left removed.
  const std::vector<std::string> recovered = recoverDataFolder(config_.dataDir);
  // The owner's log goes on from the lines the last run kept.
  log_.keepIn(dataFile("log.json"), keeper_.queue());
  for (const std::string& line : recovered) log_(line);
  // An owner who forgot the token learns it here, not from a page that refuses every call. A friends match
  // has no administration at all.
  if (!keys_->tokenUsable() && !config_.friends)
    log_(
        "no administration token (DRAVIK_ADMIN_TOKEN of at least 16 characters, in --env-file or the "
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
    line << "minutes per day " << *startMinutesPerDay_
         << " (--minutes-per-day) is outside the round settings' 1 to 1440: ";
    if (round_)
      line << "it starts no round, round " << round_->id << " goes on as saved";
    else
      line << "it lasts for round " << (lostRound_ ? _idAfterLostRound() : 1) << " only";
    line << "; later rounds play at " << settings_.minutesPerDay << " unless the settings say otherwise";
    log_(line.str());
    if (round_) startMinutesPerDay_.reset();
  }
  const bool loaded = round_ != nullptr;
  if (!round_) {
    life_.newRound(lostRound_ ? _idAfterLostRound() : 1);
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
  life_.syncProtection();
  if (loaded) {
    // What was played after the save, as it was played; saved at once, so the
    // journal starts afresh and the next crash starts from here.
    _replayJournal();
    keeper_.save();
    keeper_.queue().drain();
  }
  // Linking also runs before the first command can arrive: the linked set is not saved.
  linkPlayers();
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
    keeper_.markChanged();
  }
  return account.rc;
}

void DravikServer::crown(const PlayerRecord& account) {
  if (!round_ || account.round != round_->id || !account.country) return;
  const std::string name = _trimmed(account.name);
  const auto country = *account.country;
  if (name.empty() || country < 0 || country >= round_->state().n()) return;
  round_->state().countries[static_cast<std::size_t>(country)].leader = name;
}

std::pair<PlayerRecord*, std::string> DravikServer::registerAccount(
    [[maybe_unused]] const json::object& signUp) {
  return {nullptr, "هذا الخادم لا يستخدم التسجيل المسبق"};
}

std::shared_ptr<Session> DravikServer::openSession(std::shared_ptr<SessionLink> socket, std::string address) {
  return std::make_shared<Session>(*sessionDesk_, std::move(socket), std::move(address));
}

}  // namespace dravik

// The objects the server is made of, each built with what it uses of the server: its
// state, the objects made before it, and the server itself behind the interfaces of
// round_interfaces.h. A field set by a lambda here is a one-off.

#include "server.h"

#include "fleet/node_manager.h"
#include "net/http_client.h"
#include "net/worker_pool.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "push_sender.h"
#include "security/credentials.h"

namespace dravik {

// The accounts' objects, each given what it uses of the server.
void DravikServer::_wireAccounts() {
  missions_ = std::make_unique<RoundMissions>(RoundMissions::Wiring{
      .round = round_,
      .players = players_,
      .log = log_,
      .members = members_,
      .keeping = keeper_,
      .notices = ledger_,
      .commands = commands_,
  });
  alerts_ = std::make_unique<PlayerAlerts>(PlayerAlerts::Wiring{
      .round = round_,
      .players = players_,
      .clock = clock_,
      .log = log_,
      .http = *http_,
      .endpoints = PushEndpoints{.tokenUrl = config_.pushTokenUrl, .sendHost = config_.pushSendHost},
      .members = members_,
      .strand = *this,
  });
  seating_ = std::make_unique<RoundSeating>(RoundSeating::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .modernAtlas = worlds_.modernAtlas,
      .settings = settings_,
      .bans = bans,
      .random = random_,
      .clock = clock_,
      .log = log_,
      .members = members_,
      .status = status_,
      .changes = *this,
      .keeping = keeper_,
      .roundEnd = roundEnd_,
  });
  commands_ = std::make_unique<CommandDesk>(CommandDesk::Wiring{
      .round = round_,
      .players = players_,
      .settings = settings_,
      .storeSettings = storeSettings,
      .clock = clock_,
      .log = log_,
      .strand = *this,
      .members = members_,
      .notices = ledger_,
      .broadcast = *broadcast_,
      .keeping = keeper_,
      .announcements = announcements_,
  });
  teams_ = std::make_unique<RoundTeams>(RoundTeams::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .settings = settings_,
      .seating = *seating_,
      .alerts = *alerts_,
      .ledger = ledger_,
      .clock = clock_,
      .log = log_,
      .members = members_,
      .status = status_,
      .changes = *this,
      .notices = ledger_,
      .keeping = keeper_,
  });
}

// The player's routes and the recovery, on the accounts' objects made before them.
void DravikServer::_wirePlayerRoutes() {
  playerRoutes_ = std::make_unique<PlayerRoutes>(PlayerRoutes::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .seating = *seating_,
      .teams = *teams_,
      .missions = *missions_,
      .credentials = keys_->credentials(),
      .storeSettings = storeSettings,
      .storeFile = dataFile("store.json"),
      .clock = clock_,
      .log = log_,
      .answers = *this,
      .keeping = keeper_,
      .members = members_,
      .status = status_,
      .changes = *this,
      .broadcast = *broadcast_,
      .commands = *commands_,
      .records = records_,
  });
  recovery_ = std::make_unique<AccountRecovery>(AccountRecovery::Wiring{
      .players = players_,
      .seating = *seating_,
      .file = dataFile("recoveries.json"),
      .clock = clock_,
      .log = log_,
      .answers = *this,
      .keeping = keeper_,
      .status = status_,
      .changes = *this,
      .records = records_,
  });
}

// The owner app's objects and the administration's views and actions on the round's affairs.
void DravikServer::_wireOwnerConsole() {
  ownerActions_ = std::make_unique<OwnerActions>(OwnerActions::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .clock = clock_,
      .log = log_,
      .logFile = dataFile("owner-actions.json"),
      .seating = *seating_,
      .alerts = *alerts_,
      .noticeQueues = ledger_.noticeQueues,
      .members = members_,
      .teams = *teams_,
      .commands = *commands_,
      .changes = *this,
      .notices = ledger_,
      .broadcast = *broadcast_,
      .keeping = keeper_,
  });
  ownerMessages_ = std::make_unique<OwnerMessages>(OwnerMessages::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .clock = clock_,
      .log = log_,
      .noticesFile = dataFile("notices.json"),
      .readFile = dataFile("owner-read.json"),
      .seating = *seating_,
      .alerts = *alerts_,
      .actions = *ownerActions_,
      .http = *http_,
      .noticeQueues = ledger_.noticeQueues,
      .broadcast = *broadcast_,
      .keeping = keeper_,
      .strand = *this,
  });
  ownerConsole_ = std::make_unique<OwnerConsole>(OwnerConsole::Wiring{
      .round = round_,
      .atlas = worlds_.atlas,
      .seating = *seating_,
      .actions = *ownerActions_,
      .messages = *ownerMessages_,
      .logFile = dataFile("owner-actions.json"),
      .answers = *this,
      .keeping = keeper_,
  });
  guardianCountries_ =
      std::make_unique<GuardianCountries>(GuardianCountries::Wiring{.round = round_, .list = guardians, .log = log_});
  affairsViews_ = std::make_unique<AffairsViews>(AffairsViews::Wiring{
      .round = round_,
      .atlas = worlds_.atlas,
      .members = members_,
      .ownerMessages = *ownerMessages_,
  });
  moneyTransfers_ = std::make_unique<MoneyTransfers>(
      MoneyTransfers::Wiring{.round = round_, .players = players_, .seating = *seating_, .log = log_});
  ownerOverview_ = std::make_unique<OwnerOverview>(OwnerOverview::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .settings = settings_,
      .alerts = *alerts_,
      .views = *affairsViews_,
      .clock = clock_,
      .startedAt = startedAt_,
      .appFile = dataFile("app.json"),
      .pcDownload = dataFile("download/dravik-pc.exe"),
      .apkDownload = dataFile("download/dravik.apk"),
      .guardians = guardians,
      .status = status_,
      .members = members_,
      .roundEnd = *roundEnd_,
      .linked =
          [this] {
            int linked = 0;
            for (const auto& [token, open] : ledger_.sessions) linked += open.empty() ? 0 : 1;
            return linked;
          },
      .roundMinutes = config_.roundMinutes,
  });
  const AdminDesk desk{
      .round = round_,
      .atlas = worlds_.atlas,
      .settings = settings_,
      .seating = *seating_,
      .clock = clock_,
      .log = log_,
      .actions = *ownerActions_,
      .overview = *ownerOverview_,
      .views = *affairsViews_,
      .transfers = *moneyTransfers_,
      .guardians = guardians,
      .guardiansFile = dataFile("guardians.json"),
      .answers = *this,
      .keeping = keeper_,
      .notices = ledger_,
      .broadcast = *broadcast_,
      .members = members_,
      .teams = *teams_,
  };
  affairsRoutes_ = std::make_unique<AffairsRoutes>(desk);
  interventionRoutes_ = std::make_unique<InterventionRoutes>(desk);
}

// The shared records, the announcements and the administration's player list.
void DravikServer::_wireAdministration() {
  records_ = std::make_unique<SharedRecords>(SharedRecords::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .config = config_,
      .settings = settings_,
      .seating = *seating_,
      .nodes = nodes,
      .http = *http_,
      .random = random_,
      .clock = clock_,
      .log = log_,
      .chatFilter = chatFilter,
      .bans = bans,
      .keys = *keys_,
      .registry = registry,
      .strand = *this,
      .status = status_,
      .members = members_,
      .changes = *this,
      .broadcast = *broadcast_,
      .ownerActions = *ownerActions_,
      .answers = *this,
      .keeping = keeper_,
  });
  announcements_ = std::make_unique<PlayerAnnouncements>(PlayerAnnouncements::Wiring{
      .round = round_,
      .players = players_,
      .chatFilter = chatFilter,
      .noticeQueues = ledger_.noticeQueues,
      .complaintsFile = dataFile("complaints.json"),
      .clock = clock_,
      .log = log_,
      .strand = *this,
      .keeping = keeper_,
      .notices = ledger_,
      .broadcast = *broadcast_,
      .ownerMessages = *ownerMessages_,
  });
  adminPlayers_ = std::make_unique<AdminPlayers>(AdminPlayers::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .settings = settings_,
      .seating = *seating_,
      .clock = clock_,
      .log = log_,
      .members = members_,
      .status = status_,
      .teams = *teams_,
      .keeping = keeper_,
      .broadcast = *broadcast_,
  });
}

void DravikServer::_wireRoundEnd() {
  hallOfFame_ = std::make_unique<HallOfFame>(HallOfFame::Wiring{
      .nodes = nodes,
      .http = *http_,
      .clock = clock_,
      .log = log_,
      .strand = *this,
      .roundEnd = roundEnd_,
  });
  roundEnd_ = std::make_unique<RoundEnd>(RoundEnd::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .settings = settings_,
      .clock = clock_,
      .log = log_,
      .winnersFile = dataFile("winners.json"),
      .historyFile = dataFile("history.json"),
      .ledger = ledger_,
      .members = members_,
      .teams = *teams_,
      .seating = *seating_,
      .hallOfFame = *hallOfFame_,
      .keeping = keeper_,
      .roundName =
          [this](std::int64_t id) {
            return nodes->mainNamed() ? nodes->mainName() : "جولة " + std::to_string(id);
          },
  });
}

// The node list stays here: the registry, the shared records and the relay read it too.
void DravikServer::_wireFleet() {
  settingsCopy_ = std::make_unique<SettingsCopy>(SettingsCopy::Wiring{
      .nodes = nodes,
      .clock = clock_,
      .log = log_,
      .strand = *this,
      .pushKeyFile = dataFile("firebase.json"),
      .publicUrl = config_.publicUrl,
      .bans = bans,
      .keys = *keys_,
      .records = records_,
  });
  autoRounds_ = std::make_unique<AutoRounds>(AutoRounds::Wiring{
      .nodes = nodes,
      .settings = settings_,
      .log = log_,
      .strand = *this,
      .status = status_,
      .records = records_,
  });
  fleetRoutes_ = std::make_unique<FleetRoutes>(FleetRoutes::Wiring{
      .nodes = nodes,
      .http = *http_,
      .publicUrl = config_.publicUrl,
      .log = log_,
      .strand = *this,
      .answers = *this,
      .settingsCopy = *settingsCopy_,
  });
}

// The round's administration routes, on the records and the owner's views made before them.
void DravikServer::_wireRoundAdmin() {
  roundAdmin_ = std::make_unique<RoundAdminRoutes>(RoundAdminRoutes::Wiring{
      .round = round_,
      .players = players_,
      .atlas = worlds_.atlas,
      .config = config_,
      .settings = settings_,
      .clock = clock_,
      .log = log_,
      .sessions = ledger_.sessions,
      .maintenance = maintenance,
      .minBuild = minBuild,
      .pcMinBuild = pcMinBuild,
      .nodes = nodes,
      .http = *http_,
      .alerts = *alerts_,
      .adminPlayers = *adminPlayers_,
      .strand = *this,
      .answers = *this,
      .keeping = keeper_,
      .broadcast = *broadcast_,
      .steps = life_,
      .members = members_,
      .status = status_,
      .notices = ledger_,
      .roundEnd = *roundEnd_,
      .ownerActions = *ownerActions_,
      .ownerMessages = *ownerMessages_,
      .recovery = *recovery_,
      .overview = *ownerOverview_,
      .affairs = *affairsViews_,
      .adminPage = [this](const HttpRequest& request, HttpReply reply,
                          ReplyTo done) { _adminPage(request, std::move(reply), std::move(done)); },
  });
}

// The broadcast, given the sessions, their notices and the accounts it sends to. Made
// first: the objects that ask for a broadcast keep a reference to it.
void DravikServer::_wireBroadcast() {
  broadcast_ = std::make_unique<RoundBroadcast>(RoundBroadcast::Wiring{
      .round = round_,
      .players = players_,
      .sessions = ledger_.sessions,
      .noticeQueues = ledger_.noticeQueues,
      .clock = clock_,
      .log = log_,
      .members = members_,
      .status = status_,
      .strand = *this,
      .keeping = keeper_,
  });
}

void DravikServer::_wireSessions() {
  sessionDesk_ = std::make_unique<SessionDesk>(SessionDesk{
      .round = round_,
      .players = players_,
      .seating = seating_,
      .roundEnd = roundEnd_,
      .commands = commands_,
      .broadcast = broadcast_,
      .atlas = worlds_.atlas,
      .clock = clock_,
      .log = log_,
      .strand = *this,
      .status = status_,
      .members = members_,
      .book = ledger_,
      .keeping = keeper_,
  });
}

void DravikServer::_wirePublicRoutes() {
  publicRoutes_ = std::make_unique<PublicRoutes>(PublicRoutes::Wiring{
      .config = config_,
      .round = round_,
      .settings = settings_,
      .nodes = nodes,
      .status = status_,
      .keeping = keeper_,
      .roundEnd = *roundEnd_,
      .hallOfFame = *hallOfFame_,
      .records = *records_,
      .minBuild = minBuild,
      .pcMinBuild = pcMinBuild,
      .port = [this] { return port(); },
  });
}

}  // namespace dravik

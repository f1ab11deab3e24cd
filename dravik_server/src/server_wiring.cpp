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

// A builder of the nested class reaches what the server keeps for its objects.
struct DravikServer::Builders {
  // Needs none of the objects the other builders make. The campaigns, accounts, playerRoutes and
  // later builders dereference broadcast_, so moving this call down would have them bind to an
  // object that does not exist yet.
  static void broadcast(
      DravikServer& s);  // first: the objects that ask for a broadcast keep a reference to it
  // Dereferences broadcast_ alone among the built objects, so it can stand anywhere after the
  // broadcast.
  static void campaigns(DravikServer& s);
  static void accounts(DravikServer& s);  // missions, alerts, seating, commands and teams
  // After accounts, whose seating, teams, missions and commands it dereferences.
  static void playerRoutes(DravikServer& s);
  static void roundEnd(DravikServer& s);  // with the hall of fame, which the history feeds
  // Its objects dereference only each other and what exists before the wiring; the shared records,
  // which come later, are handed over as a pointer.
  static void fleet(DravikServer& s);
  // After accounts and roundEnd: it dereferences seating_, alerts_, teams_, commands_ and
  // roundEnd_.
  static void ownerConsole(DravikServer& s);
  // After ownerConsole, because the records take ownerActions_ and the announcements take
  // ownerMessages_ by dereference.
  static void administration(DravikServer& s);
  // Draws on the most builders: recovery_ from playerRoutes, adminPlayers_ from administration,
  // roundEnd_ from roundEnd, and the owner's objects from ownerConsole.
  static void roundAdmin(DravikServer& s);
  static void sessions(DravikServer& s);
  // Needs records_ from administration, besides the round's end and the hall of fame.
  static void publicRoutes(DravikServer& s);
};

// The order of these calls is a rule. A wiring field written as *s.x_ needs x_ built by then; one
// written as s.x_ hands over the server's pointer itself, which may still be empty and is filled
// by a later builder. An object given such a pointer must not look through it while it is being
// constructed. http_ and keys_ are dereferenced here but set by no builder, so they must exist
// before this runs.
void DravikServer::_wire() {
  Builders::broadcast(*this);
  Builders::campaigns(*this);
  Builders::accounts(*this);
  Builders::playerRoutes(*this);
  Builders::roundEnd(*this);
  Builders::fleet(*this);
  Builders::ownerConsole(*this);
  Builders::administration(*this);
  Builders::roundAdmin(*this);
  Builders::sessions(*this);
  Builders::publicRoutes(*this);
}

// The accounts' objects, each given what it uses of the server.
void DravikServer::Builders::accounts(DravikServer& s) {
  // commands_ is built further down in this function, so the missions get the pointer and can use
  // it only once the wiring has passed that point. In this and the other wirings the named fields
  // must follow the order in which the struct declares them, or the code does not compile.
  s.missions_ = std::make_unique<RoundMissions>(RoundMissions::Wiring{
      .round = s.round_,
      .players = s.players_,
      .log = s.log_,
      .members = s.members_,
      .keeping = s.keeper_,
      .notices = s.ledger_,
      .commands = s.commands_,
  });
  // Built before the teams, which take the alerts by dereference. The two push addresses are
  // copied from the configuration into a small struct of their own.
  s.alerts_ = std::make_unique<PlayerAlerts>(PlayerAlerts::Wiring{
      .round = s.round_,
      .players = s.players_,
      .clock = s.clock_,
      .log = s.log_,
      .http = *s.http_,
      .endpoints = PushEndpoints{.tokenUrl = s.config_.pushTokenUrl, .sendHost = s.config_.pushSendHost},
      .members = s.members_,
      .strand = s,
  });
  // Seating and the round's end use each other: the round's end takes *seating_, so seating comes
  // first and gets roundEnd_ as a pointer that the roundEnd builder fills later. Dereferencing it
  // here would bind to nothing.
  s.seating_ = std::make_unique<RoundSeating>(RoundSeating::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .modernAtlas = s.worlds_.modernAtlas,
      .settings = s.settings_,
      .bans = s.bans,
      .random = s.random_,
      .clock = s.clock_,
      .log = s.log_,
      .members = s.members_,
      .status = s.status_,
      .changes = s,
      .keeping = s.keeper_,
      .roundEnd = s.roundEnd_,
  });
  // announcements_ is filled only by the administration builder, which itself needs the owner's
  // messages, and these need the owner's actions, which need this desk. Passing the pointer is
  // what breaks that circle.
  s.commands_ = std::make_unique<CommandDesk>(CommandDesk::Wiring{
      .round = s.round_,
      .players = s.players_,
      .settings = s.settings_,
      .storeSettings = s.storeSettings,
      .clock = s.clock_,
      .log = s.log_,
      .strand = s,
      .members = s.members_,
      .notices = s.ledger_,
      .broadcast = *s.broadcast_,
      .keeping = s.keeper_,
      .announcements = s.announcements_,
  });
  // Last of the accounts' objects because it dereferences both seating_ and alerts_. Later
  // builders rely on it in turn: the player's routes, the round's end and the owner's actions all
  // take *teams_.
  s.teams_ = std::make_unique<RoundTeams>(RoundTeams::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .settings = s.settings_,
      .seating = *s.seating_,
      .alerts = *s.alerts_,
      .ledger = s.ledger_,
      .clock = s.clock_,
      .log = s.log_,
      .members = s.members_,
      .status = s.status_,
      .changes = s,
      .keeping = s.keeper_,
  });
}

// The player's routes and the recovery, on the accounts' objects made before them.
void DravikServer::Builders::playerRoutes(DravikServer& s) {
  // credentials() and dataFile() are called once, here, and their results go into the wiring.
  // records_ is still empty at this point, as the administration builder makes it, so it travels
  // as the pointer.
  s.playerRoutes_ = std::make_unique<PlayerRoutes>(PlayerRoutes::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .seating = *s.seating_,
      .teams = *s.teams_,
      .missions = *s.missions_,
      .credentials = s.keys_->credentials(),
      .storeSettings = s.storeSettings,
      .storeFile = s.dataFile("store.json"),
      .clock = s.clock_,
      .log = s.log_,
      .answers = s,
      .keeping = s.keeper_,
      .members = s.members_,
      .status = s.status_,
      .changes = s,
      .broadcast = *s.broadcast_,
      .commands = *s.commands_,
      .records = s.records_,
  });
  // Also gets records_ before it is filled. renewToken later calls this object to put a new token
  // into the waiting requests, so it must exist before an account can change its token.
  s.recovery_ = std::make_unique<AccountRecovery>(AccountRecovery::Wiring{
      .players = s.players_,
      .seating = *s.seating_,
      .file = s.dataFile("recoveries.json"),
      .clock = s.clock_,
      .log = s.log_,
      .answers = s,
      .keeping = s.keeper_,
      .status = s.status_,
      .changes = s,
      .records = s.records_,
  });
}

// The owner app's objects and the administration's views and actions on the round's affairs.
void DravikServer::Builders::ownerConsole(DravikServer& s) {
  // The first of the owner's objects, since the messages, the console, the admin desk and the
  // shared records all take it by dereference.
  s.ownerActions_ = std::make_unique<OwnerActions>(OwnerActions::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .clock = s.clock_,
      .log = s.log_,
      .logFile = s.dataFile("owner-actions.json"),
      .seating = *s.seating_,
      .alerts = *s.alerts_,
      .ledger = s.ledger_,
      .members = s.members_,
      .teams = *s.teams_,
      .commands = *s.commands_,
      .changes = s,
      .broadcast = *s.broadcast_,
      .keeping = s.keeper_,
  });
  // Only the notice queues of the ledger are handed over, not the whole ledger as for the actions
  // above.
  s.ownerMessages_ = std::make_unique<OwnerMessages>(OwnerMessages::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .clock = s.clock_,
      .log = s.log_,
      .noticesFile = s.dataFile("notices.json"),
      .readFile = s.dataFile("owner-read.json"),
      .seating = *s.seating_,
      .alerts = *s.alerts_,
      .actions = *s.ownerActions_,
      .http = *s.http_,
      .noticeQueues = s.ledger_.noticeQueues,
      .broadcast = *s.broadcast_,
      .keeping = s.keeper_,
      .strand = s,
  });
  // The log file has to be the same name the actions were given above; changing one of the two
  // alone would leave the console and the actions on different files.
  s.ownerConsole_ = std::make_unique<OwnerConsole>(OwnerConsole::Wiring{
      .round = s.round_,
      .atlas = s.worlds_.atlas,
      .seating = *s.seating_,
      .actions = *s.ownerActions_,
      .messages = *s.ownerMessages_,
      .logFile = s.dataFile("owner-actions.json"),
      .answers = s,
      .keeping = s.keeper_,
  });
  // Given the same s.guardians as the overview and the admin desk below, so the three have to be
  // wired to one list.
  s.guardianCountries_ = std::make_unique<GuardianCountries>(
      GuardianCountries::Wiring{.round = s.round_, .list = s.guardians, .log = s.log_});
  // Built ahead of the overview and the admin desk, which both dereference it.
  s.affairsViews_ = std::make_unique<AffairsViews>(AffairsViews::Wiring{
      .round = s.round_,
      .atlas = s.worlds_.atlas,
      .members = s.members_,
      .ownerMessages = *s.ownerMessages_,
  });
  // Needed by the admin desk below, the one place that takes it.
  s.moneyTransfers_ = std::make_unique<MoneyTransfers>(MoneyTransfers::Wiring{
      .round = s.round_, .players = s.players_, .seating = *s.seating_, .log = s.log_});
  // Takes *roundEnd_, which is why ownerConsole runs after roundEnd. The lambda for linked reads
  // the ledger at each call, so the number is the one of that moment and not of the wiring.
  s.ownerOverview_ = std::make_unique<OwnerOverview>(OwnerOverview::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .settings = s.settings_,
      .alerts = *s.alerts_,
      .views = *s.affairsViews_,
      .clock = s.clock_,
      .startedAt = s.startedAt_,
      .appFile = s.dataFile("app.json"),
      .pcDownload = s.dataFile("download/dravik-pc.exe"),
      .apkDownload = s.dataFile("download/dravik.apk"),
      .guardians = s.guardians,
      .status = s.status_,
      .members = s.members_,
      .roundEnd = *s.roundEnd_,
      .linked =
          [&s] {
            // Counts accounts, not links: three entries with two, none and one open link give 2.
            // The empty test matters because detach takes a link out of its list but leaves the
            // account's entry in place.
            int linked = 0;
            for (const auto& [token, open] : s.ledger_.sessions) linked += open.empty() ? 0 : 1;
            return linked;
          },
      .roundMinutes = s.config_.roundMinutes,
  });
  // One set of references shared by the two route objects below. The desk is a local that ends
  // with this function, so a class built from it has to keep a copy and not a reference to the
  // struct.
  const AdminDesk desk{
      .round = s.round_,
      .atlas = s.worlds_.atlas,
      .settings = s.settings_,
      .seating = *s.seating_,
      .clock = s.clock_,
      .log = s.log_,
      .actions = *s.ownerActions_,
      .overview = *s.ownerOverview_,
      .views = *s.affairsViews_,
      .transfers = *s.moneyTransfers_,
      .guardians = s.guardians,
      .guardiansFile = s.dataFile("guardians.json"),
      .answers = s,
      .keeping = s.keeper_,
      .notices = s.ledger_,
      .broadcast = *s.broadcast_,
      .members = s.members_,
      .teams = *s.teams_,
  };
  s.affairsRoutes_ = std::make_unique<AffairsRoutes>(desk);
  s.interventionRoutes_ = std::make_unique<InterventionRoutes>(desk);
}

// The shared records, the announcements and the administration's player list.
void DravikServer::Builders::administration(DravikServer& s) {
  // Several objects made earlier already hold the pointer this line fills: the player's routes,
  // the recovery, the settings copy and the automatic rounds. They can reach the records from here
  // on.
  s.records_ = std::make_unique<SharedRecords>(SharedRecords::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .config = s.config_,
      .settings = s.settings_,
      .seating = *s.seating_,
      .nodes = s.nodes,
      .http = *s.http_,
      .random = s.random_,
      .clock = s.clock_,
      .log = s.log_,
      .chatFilter = s.chatFilter,
      .bans = s.bans,
      .keys = *s.keys_,
      .registry = s.registry,
      .strand = s,
      .status = s.status_,
      .members = s.members_,
      .changes = s,
      .broadcast = *s.broadcast_,
      .ownerActions = *s.ownerActions_,
      .answers = s,
      .keeping = s.keeper_,
  });
  // Fills the pointer the command desk was given in accounts. It takes *ownerMessages_, so it
  // cannot move up to the accounts' objects.
  s.announcements_ = std::make_unique<PlayerAnnouncements>(PlayerAnnouncements::Wiring{
      .round = s.round_,
      .players = s.players_,
      .chatFilter = s.chatFilter,
      .ledger = s.ledger_,
      .complaintsFile = s.dataFile("complaints.json"),
      .clock = s.clock_,
      .log = s.log_,
      .strand = s,
      .keeping = s.keeper_,
      .broadcast = *s.broadcast_,
      .ownerMessages = *s.ownerMessages_,
  });
  // Built here so that roundAdmin, which comes next, can dereference it.
  s.adminPlayers_ = std::make_unique<AdminPlayers>(AdminPlayers::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .settings = s.settings_,
      .seating = *s.seating_,
      .clock = s.clock_,
      .log = s.log_,
      .members = s.members_,
      .status = s.status_,
      .teams = *s.teams_,
      .keeping = s.keeper_,
      .broadcast = *s.broadcast_,
  });
}

// The two objects refer to each other. The hall of fame is built first with the still empty
// roundEnd_ pointer, then the round's end takes the finished hall by dereference; swapping them
// would need the pointer to go the other way.
void DravikServer::Builders::roundEnd(DravikServer& s) {
  s.hallOfFame_ = std::make_unique<HallOfFame>(HallOfFame::Wiring{
      .nodes = s.nodes,
      .http = *s.http_,
      .clock = s.clock_,
      .log = s.log_,
      .strand = s,
      .roundEnd = s.roundEnd_,
  });
  s.roundEnd_ = std::make_unique<RoundEnd>(RoundEnd::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .settings = s.settings_,
      .clock = s.clock_,
      .log = s.log_,
      .winnersFile = s.dataFile("winners.json"),
      .historyFile = s.dataFile("history.json"),
      .ledger = s.ledger_,
      .members = s.members_,
      .teams = *s.teams_,
      .seating = *s.seating_,
      .hallOfFame = *s.hallOfFame_,
      .keeping = s.keeper_,
      .roundName =
          [&s](std::int64_t id) {
            // Asked at each call, so a main name set after the wiring is used from then on.
            // Without one, round 7 is called "جولة 7".
            return s.nodes->mainNamed() ? s.nodes->mainName() : "جولة " + std::to_string(id);
          },
  });
}

// The node list stays here: the registry, the shared records and the relay read it too.
void DravikServer::Builders::fleet(DravikServer& s) {
  // Made first in this builder, because the fleet's routes take it by dereference. The shared
  // records do not exist yet and come as a pointer.
  s.settingsCopy_ = std::make_unique<SettingsCopy>(SettingsCopy::Wiring{
      .nodes = s.nodes,
      .clock = s.clock_,
      .log = s.log_,
      .strand = s,
      .pushKeyFile = s.dataFile("firebase.json"),
      .publicUrl = s.config_.publicUrl,
      .bans = s.bans,
      .keys = *s.keys_,
      .records = s.records_,
  });
  // Nothing built in the wiring is dereferenced here: status_ and settings_ are the server's own,
  // and records_ is a pointer filled later.
  s.autoRounds_ = std::make_unique<AutoRounds>(AutoRounds::Wiring{
      .nodes = s.nodes,
      .settings = s.settings_,
      .log = s.log_,
      .strand = s,
      .status = s.status_,
      .records = s.records_,
  });
  // Takes the node list as the pointer, like the two objects above, but the settings copy as an
  // object.
  s.fleetRoutes_ = std::make_unique<FleetRoutes>(FleetRoutes::Wiring{
      .nodes = s.nodes,
      .http = *s.http_,
      .publicUrl = s.config_.publicUrl,
      .log = s.log_,
      .strand = s,
      .answers = s,
      .settingsCopy = *s.settingsCopy_,
  });
}

// The round's administration routes, on the records and the owner's views made before them.
void DravikServer::Builders::roundAdmin(DravikServer& s) {
  // maintenance, minBuild and pcMinBuild are the server's own fields, and the status reads them
  // through references, so a change made to them there shows in its next answer. The adminPage
  // lambda passes reply and done on by move, since the page's handler takes over the answering,
  // and its capture of s requires that the server outlive these routes.
  s.roundAdmin_ = std::make_unique<RoundAdminRoutes>(RoundAdminRoutes::Wiring{
      .round = s.round_,
      .players = s.players_,
      .atlas = s.worlds_.atlas,
      .config = s.config_,
      .settings = s.settings_,
      .clock = s.clock_,
      .log = s.log_,
      .ledger = s.ledger_,
      .maintenance = s.maintenance,
      .minBuild = s.minBuild,
      .pcMinBuild = s.pcMinBuild,
      .nodes = s.nodes,
      .http = *s.http_,
      .alerts = *s.alerts_,
      .adminPlayers = *s.adminPlayers_,
      .strand = s,
      .answers = s,
      .keeping = s.keeper_,
      .broadcast = *s.broadcast_,
      .steps = s.life_,
      .members = s.members_,
      .status = s.status_,
      .roundEnd = *s.roundEnd_,
      .ownerActions = *s.ownerActions_,
      .ownerMessages = *s.ownerMessages_,
      .recovery = *s.recovery_,
      .overview = *s.ownerOverview_,
      .affairs = *s.affairsViews_,
      .adminPage = [&s](const HttpRequest& request, HttpReply reply,
                        ReplyTo done) { s._adminPage(request, std::move(reply), std::move(done)); },
  });
}

// The broadcast, given the session ledger (the sessions and their notices) and the accounts it sends to. Made
// first: the objects that ask for a broadcast keep a reference to it.
void DravikServer::Builders::broadcast(DravikServer& s) {
  // Gets no object from the other builders, only the server's own state and the server as the
  // strand, which is what allows it to be made first.
  s.broadcast_ = std::make_unique<RoundBroadcast>(RoundBroadcast::Wiring{
      .round = s.round_,
      .players = s.players_,
      .ledger = s.ledger_,
      .clock = s.clock_,
      .log = s.log_,
      .members = s.members_,
      .status = s.status_,
      .strand = s,
      .keeping = s.keeper_,
  });
}

void DravikServer::Builders::campaigns(DravikServer& s) {
  // The broadcast is dereferenced here, while the round goes in as the server's pointer, so that a
  // round put in its place later is the one seen.
  s.campaigns_ = std::make_unique<OwnerCampaigns>(OwnerCampaigns::Wiring{
      .round = s.round_,
      .clock = s.clock_,
      .log = s.log_,
      .file = s.dataFile("finish.json"),
      .members = s.members_,
      .notices = s.ledger_,
      .broadcast = *s.broadcast_,
      .answers = s,
      .keeping = s.keeper_,
  });
}

void DravikServer::Builders::sessions(DravikServer& s) {
  // openSession dereferences this desk for each new link, so no session can be opened before this
  // line has run. The sessions reach seating, the round's end, the commands and the broadcast
  // through its pointers.
  s.sessionDesk_ = std::make_unique<SessionDesk>(SessionDesk{
      .round = s.round_,
      .players = s.players_,
      .seating = s.seating_,
      .roundEnd = s.roundEnd_,
      .commands = s.commands_,
      .broadcast = s.broadcast_,
      .atlas = s.worlds_.atlas,
      .clock = s.clock_,
      .log = s.log_,
      .strand = s,
      .status = s.status_,
      .members = s.members_,
      .book = s.ledger_,
      .keeping = s.keeper_,
  });
}

void DravikServer::Builders::publicRoutes(DravikServer& s) {
  // The port is a function and not a number, so it is read when a route asks for it and not while
  // the server is still being wired.
  s.publicRoutes_ = std::make_unique<PublicRoutes>(PublicRoutes::Wiring{
      .config = s.config_,
      .round = s.round_,
      .settings = s.settings_,
      .nodes = s.nodes,
      .status = s.status_,
      .keeping = s.keeper_,
      .roundEnd = *s.roundEnd_,
      .hallOfFame = *s.hallOfFame_,
      .records = *s.records_,
      .minBuild = s.minBuild,
      .pcMinBuild = s.pcMinBuild,
      .port = [&s] { return s.port(); },
  });
}

}  // namespace dravik

#pragma once
// The round server: the configuration, the worlds, the round settings, the one
// running round, the accounts, the ledger of the open sessions, the timers
// and the in-memory copies of the data files. Everything here belongs to the
// round's strand: once start() returns, other threads reach it only through
// post(). Before start(), and in tests that call open() alone, the caller's
// thread plays that part.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "account_recovery.h"
#include "admin_affairs_routes.h"
#include "admin_intervention_routes.h"
#include "admin_keys.h"
#include "admin_players.h"
#include "admin_round_routes.h"
#include "alerts.h"
#include "announcements.h"
#include "campaigns.h"
#include "command_desk.h"
#include "fleet/auto_round.h"
#include "fleet/fleet_routes.h"
#include "fleet/node_manager.h"
#include "fleet/settings_copy.h"
#include "game_round.h"
#include "guardians.h"
#include "hall_of_fame.h"
#include "http_types.h"
#include "missions.h"
#include "model/json_fwd.h"
#include "net/route_table.h"
#include "online/utc_time.h"
#include "owner_actions.h"
#include "owner_console.h"
#include "owner_messages.h"
#include "owner_overview.h"
#include "player_routes.h"
#include "public_routes.h"
#include "request_log.h"
#include "round_affairs_views.h"
#include "round_broadcast.h"
#include "round_finish.h"
#include "round_interfaces.h"
#include "round_keeper.h"
#include "round_life.h"
#include "round_roster.h"
#include "round_settings.h"
#include "round_worlds.h"
#include "route_answers.h"
#include "seating.h"
#include "secure_random.h"
#include "server_clock.h"
#include "server_config.h"
#include "server_log.h"
#include "server_status.h"
#include "session.h"
#include "session_ledger.h"
#include "shared_records.h"
#include "teams.h"
#include "transfers_view.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class ChatFilter;
class HttpClient;
class PlayerRegistry;
struct EventCatalog;
struct PlayerRecord;
struct WorldAtlas;

class DravikServer final : public RouteAnswers, public StrandWork, public AccountChanges {
 public:
  /// Stores the values; reads no file and starts nothing. Never throws.
  DravikServer(ServerConfig config, std::shared_ptr<const WorldAtlas> atlas,
               std::shared_ptr<const EventCatalog> events, ServerClock clock = systemUtcNow,
               bool logToStdout = true);
  ~DravikServer();
  DravikServer(const DravikServer&) = delete;
  DravikServer& operator=(const DravikServer&) = delete;

  // ---- life ----------------------------------------------------------------------------------
  /// The start's file and round steps: the data folder, the accounts, the settings and service
  /// files, the round (loaded or made), the leaders. Throws on what the start may not pass over.
  void open();
  /// open(), then listens on host:port, runs the clock and logs the start line. Returns once
  /// listening; throws the socket error of a failed bind.
  void start();
  /// Stops the timers, closes the sessions, saves, closes the listener and waits for all of it.
  /// A stopped server is not started again.
  void stop();
  /// The bound port; before binding, the configured one.
  int port() const;
  /// Runs the delayed work queued while the network is not running (tests).
  void runLater();
  /// Waits for every write queued so far, the journal's batches that follow them included, and
  /// runs what their ends handed back to the strand.
  void waitForSaves() { keeper_.waitForSaves(); }

  // ---- its state and its objects --------------------------------------------------------------
  const ServerConfig& config() const { return config_; }
  GameRound& round() { return *round_; }
  const GameRound& round() const { return *round_; }
  bool finished() const { return round_ && round_->finished; }
  RoundSettings& settings() { return settings_; }
  PlayerRegistry& players() { return *players_; }
  const WorldAtlas& atlas() const { return *worlds_.atlas; }
  UtcTime now() const { return clock_(); }
  ServerLog& log() { return log_; }
  std::filesystem::path dataFile(std::string_view name) const;
  const RouteTable& routes() const { return routes_; }
  RoundKeeper& keeper() { return keeper_; }
  const RoundMembers& members() const { return members_; }
  const RoundStatus& roundStatus() const { return status_; }
  RoundLife& steps() { return life_; }
  AdminKeys& keys() { return *keys_; }
  RoundEnd& roundEnd() { return *roundEnd_; }
  PlayerAlerts& alerts() { return *alerts_; }
  RoundMissions& missions() { return *missions_; }
  AccountRecovery& recovery() { return *recovery_; }
  RoundSeating& seating() { return *seating_; }
  RoundTeams& teams() { return *teams_; }
  CommandDesk& commands() { return *commands_; }
  RoundBroadcast& broadcast() { return *broadcast_; }
  OwnerActions& ownerActions() { return *ownerActions_; }
  OwnerMessages& ownerMessages() { return *ownerMessages_; }
  HallOfFame& hallOfFame() { return *hallOfFame_; }
  SharedRecords& records() { return *records_; }
  OwnerOverview& ownerOverview() { return *ownerOverview_; }
  AffairsViews& affairsViews() { return *affairsViews_; }
  GuardianCountries& guardianCountries() { return *guardianCountries_; }
  OwnerCampaigns& campaigns() { return *campaigns_; }
  AutoRounds& autoRounds() { return *autoRounds_; }
  SessionLedger& ledger() { return ledger_; }

  // ---- the round, its clock and its daily work ------------------------------------------------
  /// The round of the round file, or none (logged) when it cannot be read; an unreadable file is
  /// moved aside first.
  std::unique_ptr<GameRound> loadRound();
  std::pair<PlayerRecord*, std::string> registerAccount(const json::object& signUp);
  void advanceClock();
  void applyAutopilot(UtcTime now);
  void linkPlayers();
  void inviteTick();

  // ---- requests and sessions ------------------------------------------------------------------
  /// Serves one request on the round's strand; done gets the reply exactly once, on the strand,
  /// at once or after the request's waits.
  void handle(std::shared_ptr<const HttpRequest> request, ReplyTo done);
  /// The same, waiting for the reply: for callers off the network (tests).
  HttpReply handle(const HttpRequest& request);
  /// The caller's address: the peer's, or for a peer among the proxies the address it saw (the
  /// last X-Forwarded-For element, or CF-Connecting-IP when it sits behind Cloudflare).
  static std::string clientIp(const HttpRequest& request, const std::vector<std::string>& proxies,
                              bool behindCloudflare);
  /// The same with the proxies of the configuration.
  std::string clientIp(const HttpRequest& request) const override;
  /// A new session on an upgraded socket, started by the network layer on the link's own
  /// thread: it touches nothing of the round.
  std::shared_ptr<Session> openSession(std::shared_ptr<class SessionLink> socket, std::string address);

  // ---- what the objects ask of the server (round_interfaces.h) --------------------------------
  /// At once, on this thread, when the network is not running.
  void post(std::function<void()> work) override;
  /// On the round's strand while the network runs, on the caller's thread before start() and after stop().
  bool onStrand() const override;
  /// Without the network the work waits for runLater().
  void after(std::chrono::milliseconds delay, std::function<void()> work) override;
  std::string newCode(std::size_t length) override;
  std::string refCodeOf(PlayerRecord& account) override;
  void crown(const PlayerRecord& account) override;
  /// What the server keeps under the old token moves to the new one. The caller saves the accounts.
  void renewToken(PlayerRecord& account, const std::string& message) override;

  // ---- state other parts of the server read and change ---------------------------------------
  std::set<std::string> linkedPairs;  // "low_high" country indexes of linked accounts
  std::int64_t minBuild = 0;
  std::int64_t pcMinBuild = 0;
  json::object storeSettings;
  json::object maintenance;
  std::unique_ptr<NodeManager> nodes;
  json::object registry;
  json::array bans;
  std::set<std::string> guardians;
  std::shared_ptr<ChatFilter> chatFilter;

 private:
  // Before the objects and the network, so it outlives them: a link closed as they go still detaches.
  SessionLedger ledger_;
  std::vector<std::function<void()>> later_;
  struct Net;
  void _readServiceFiles();
  // Builds the objects, in order, each with what it uses of the server (server_wiring.cpp).
  struct Builders;
  void _wire();
  void _addRoutes();
  // The saved round lost or replayed, and the day.
  /// The id of a round made after the saved one could not be read: one above the highest in the
  /// history or the archive, else 1.
  std::int64_t _idAfterLostRound() const;
  /// Replays the journals that follow the loaded save; whether the folder held any record past it.
  bool _replayJournal();
  void _replayRecord(const json::object& record);
  void _playDay();  // the engine's day and the server's own daily work, after the linking
  // Replies.
  /// Runs strand work, logging a failure instead of letting it end the loop.
  void _guarded(const std::function<void()>& work);
  /// Runs the continuation; a failure in it becomes the 400 reply.
  void guard(const ReplyTo& done, const std::function<void()>& work) override;
  /// A reply given later, through the guard, so a failure still answers.
  Give later(HttpReply reply, ReplyTo done) override;
  void giveWhenWritten(std::uint64_t since, Give give, json::value out, std::string what) override;
  void _relay(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _adminPage(const HttpRequest&, HttpReply reply, ReplyTo done);
  /// The world's hash with the journal's place, answered once that place is on the disk.
  void _worldHashView(const HttpRequest& request, HttpReply reply, ReplyTo done);

  ServerConfig config_;
  ServerClock clock_;
  ServerLog log_;
  RoundWorlds worlds_;
  // Before the objects that queue writes, so its queue outlives them.
  RoundKeeper keeper_;
  std::unique_ptr<PlayerRegistry> players_;
  RoundSettings settings_;
  // A start's minutes per game day outside the settings' range (a quick test round's, the friends
  // match's): it plays the round this start creates and is never kept in the settings.
  std::optional<double> startMinutesPerDay_;
  std::unique_ptr<GameRound> round_;
  // Who plays it, for every object that asks (the server's RoundMembers).
  RoundRoster members_;
  // What the round and the server say of themselves, for every object that asks (RoundStatus).
  ServerStatus status_;
  // The round's own steps (RoundSteps): a new round replaces round_.
  RoundLife life_;
  SecureRandom random_;
  RouteTable routes_;
  // The destructor ends the workers' threads first, while what they call back into still stands.
  std::unique_ptr<AdminKeys> keys_;
  std::unique_ptr<HttpClient> http_;
  // The answered requests, when the configuration names a file for them.
  std::unique_ptr<RequestLog> requests_;

  bool opened_ = false;
  bool lostRound_ = false;
  bool ticking_ = false;
  bool caughtUp_ = false;  // the clock has played every day due since the start
  UtcTime lastLink_{};
  UtcTime startedAt_{};

  struct NetDeleter {
    void operator()(Net* net) const;
  };
  std::unique_ptr<Net, NetDeleter> net_;
  std::unique_ptr<OwnerCampaigns> campaigns_;
  std::unique_ptr<RoundMissions> missions_;
  std::unique_ptr<PlayerAlerts> alerts_;
  std::unique_ptr<RoundSeating> seating_;
  std::unique_ptr<RoundBroadcast> broadcast_;
  std::unique_ptr<SessionDesk> sessionDesk_;
  std::unique_ptr<RoundEnd> roundEnd_;
  std::unique_ptr<HallOfFame> hallOfFame_;
  std::unique_ptr<SettingsCopy> settingsCopy_;
  std::unique_ptr<AutoRounds> autoRounds_;
  std::unique_ptr<FleetRoutes> fleetRoutes_;
  std::unique_ptr<OwnerActions> ownerActions_;
  std::unique_ptr<OwnerMessages> ownerMessages_;
  std::unique_ptr<OwnerConsole> ownerConsole_;
  std::unique_ptr<GuardianCountries> guardianCountries_;
  std::unique_ptr<AffairsViews> affairsViews_;
  std::unique_ptr<MoneyTransfers> moneyTransfers_;
  std::unique_ptr<OwnerOverview> ownerOverview_;
  std::unique_ptr<AffairsRoutes> affairsRoutes_;
  std::unique_ptr<InterventionRoutes> interventionRoutes_;
  std::unique_ptr<SharedRecords> records_;
  std::unique_ptr<PlayerAnnouncements> announcements_;
  std::unique_ptr<AdminPlayers> adminPlayers_;
  std::unique_ptr<CommandDesk> commands_;
  std::unique_ptr<RoundTeams> teams_;
  std::unique_ptr<PlayerRoutes> playerRoutes_;
  std::unique_ptr<AccountRecovery> recovery_;
  std::unique_ptr<RoundAdminRoutes> roundAdmin_;
  std::unique_ptr<PublicRoutes> publicRoutes_;
};

}  // namespace dravik

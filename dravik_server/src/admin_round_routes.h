#pragma once
// The administration routes over the round as a whole, its players and the
// server's settings (the round's control, its records, the player list and
// actions, notices, recoveries, the push service, the market, the client
// builds, the links), and the maintenance switch they turn. The round, the
// accounts, the files and the round steps they run come through the wiring the
// server hands in; the router has passed the administration check.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_round.h"
#include "net/route_table.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "route_answers.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_config.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class SessionLedger;
class AccountRecovery;
class AffairsViews;
class OwnerActions;
class OwnerMessages;
class OwnerOverview;
class RoundBroadcast;
class RoundEnd;
class AdminPlayers;
class HttpClient;
class NodeManager;
class PlayerAlerts;
class PlayerRegistry;
struct PlayerRecord;
struct WorldAtlas;

class RoundAdminRoutes {
 public:
  /// What the round's administration uses of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    const ServerConfig& config;                      // the data folder
    RoundSettings& settings;
    ServerClock clock;
    ServerLog& log;
    SessionLedger& ledger;  // the open links by token, and the notices
    json::object& maintenance;
    std::int64_t& minBuild;
    std::int64_t& pcMinBuild;
    const std::unique_ptr<NodeManager>& nodes;  // made as the server opens
    HttpClient& http;
    PlayerAlerts& alerts;
    AdminPlayers& adminPlayers;

    StrandWork& strand;
    /// The caller's address, the guard and the answers that wait for the writes.
    RouteAnswers& answers;
    RoundKeeping& keeping;
    RoundBroadcast& broadcast;
    RoundSteps& steps;
    const RoundMembers& members;
    const RoundStatus& status;
    RoundEnd& roundEnd;  // the round's finish and the history
    OwnerActions& ownerActions;
    OwnerMessages& ownerMessages;
    AccountRecovery& recovery;
    OwnerOverview& overview;
    const AffairsViews& affairs;  // the market view
    /// The administration page, served to anyone; it asks for the token.
    RouteHandler adminPage;
  };

  explicit RoundAdminRoutes(Wiring wiring);

  void addRoutes(RouteTable& routes);
  /// Switches maintenance on (telling and closing every session) or off (shifting
  /// the round and the last-seen times by the pause); waits for its saves.
  void setMaintenance(bool on, bool closed, const std::string& message, std::int64_t minutes);

 private:
  void _addRoundRoutes(RouteTable& routes);
  void _addSettingsRoutes(RouteTable& routes);
  std::filesystem::path _file(std::string_view name) const;
  /// Writes the settings file behind every write queued so far.
  void _saveSettings();

  // The round's routes, one each (see addRoutes).
  void _roundStart(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _roundUpdate(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _roundCreate(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _roundEnd(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _roundFinishNow(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _settingsView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _changeSettings(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _overviewView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  /// The owner's overview; its status shows a failing disk, whichever route answered with it.
  json::object _ownerView() const;
  void _adminPage(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _statusView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _winnersView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _historyView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _logView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _noticesView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _complaintsView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _playersView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _dupesView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _actOnPlayer(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _buildsView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _hurryBuilds(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _giveGold(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _sendNotice(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _recoveriesView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _decideRecovery(const HttpRequest& request, HttpReply reply, ReplyTo done);
  // The settings' routes, one each (see addRoutes).
  void _setPushKey(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _testPush(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _roundReset(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _maintenanceSwitch(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _marketView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setMarket(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setMinBuild(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setTelegram(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setAnnouncement(const HttpRequest& request, HttpReply reply, ReplyTo done);

  Wiring w_;
};

}  // namespace dravik

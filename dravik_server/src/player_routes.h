#pragma once
// The game client's HTTP calls beside its WebSocket: joining and asking for a
// team place, the account and team views, missions, the store, the refused
// pre-registration and the administrators' forum. The round, the accounts and
// the round steps they need come through the wiring the server hands in.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game_round.h"
#include "model/json_fwd.h"
#include "net/route_table.h"
#include "round_interfaces.h"
#include "route_answers.h"
#include "security/try_counts.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class CommandDesk;
class Credentials;
class RoundBroadcast;
class SharedRecords;
class PlayerRegistry;
class RoundMissions;
class RoundSeating;
class RoundTeams;
enum class KeyCheck;
struct PlayerRecord;
struct WorldAtlas;

class PlayerRoutes {
 public:
  /// What the player's routes use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    RoundSeating& seating;
    RoundTeams& teams;
    RoundMissions& missions;
    Credentials& credentials;  // the lockout of wrong administrators' keys
    json::object& storeSettings;
    std::filesystem::path storeFile;  // read again for each store view
    ServerClock clock;
    ServerLog& log;
    RouteAnswers& answers;
    RoundKeeping& keeping;
    const RoundMembers& members;
    const RoundStatus& status;  // the round's information in the answers, and the least client builds
    AccountChanges& changes;
    RoundBroadcast& broadcast;
    /// The no-gold rule and the store's limits.
    const CommandDesk& commands;
    /// Where else a phone or device is registered, and the administrators' world channel; made after the
    /// routes.
    const std::unique_ptr<SharedRecords>& records;
  };

  explicit PlayerRoutes(Wiring wiring);

  void addRoutes(RouteTable& routes);

 private:
  // One route each (see addRoutes).
  void _joinRoute(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _registerRoute(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _assistRoute(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _meView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _teamView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _teamActRoute(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _missionsRoute(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _storeView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _storeMine(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _adminChatView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _adminChatSend(const HttpRequest& request, HttpReply reply, ReplyTo done);
  /// Runs work with the reply's giver and the administrator's name ("" for the owner) once the
  /// body's key is checked; a wrong key counts against the address.
  void _withAdminKey(const HttpRequest& request, HttpReply& reply, const ReplyTo& done,
                     std::function<void(RouteAnswers::Give, std::string)> work);

  Wiring w_;
  // Failed invite codes by address, and joins per address with a device no
  // account has (a guessed device would hand over its account); the last 15 minutes.
  TryCounts assistTries_;
  TryCounts joinTries_;
};

}  // namespace dravik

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
#include "route_answers.h"
#include "security/try_counts.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class Credentials;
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
    // The lowest client builds of the phones and of the computers.
    const std::int64_t& minBuild;
    const std::int64_t& pcMinBuild;
    ServerClock clock;
    ServerLog& log;
    RouteAnswers answers;
    /// Leads a country in the current round.
    std::function<bool(const PlayerRecord&)> leads;
    /// Serves in a country's ruling team in the current round.
    std::function<bool(const PlayerRecord&)> assists;
    /// The country the account acts for in the current round.
    std::function<std::optional<int>(const PlayerRecord&)> countryOf;
    /// The round plays without gold, and the refusal that says so.
    std::function<bool()> noGold;
    std::function<std::string()> noGoldAr;
    /// The store settings' daily limit of the item, replacing its catalogue row's.
    std::function<std::optional<std::int64_t>(std::string_view)> storeLimit;
    /// The account's invite code, made when missing.
    std::function<std::string(PlayerRecord&)> refCodeOf;
    /// The round's public information.
    std::function<json::object()> roundInfo;
    /// Another server's round where the player of a sign-up body plays, or none.
    std::function<void(const json::object&, std::function<void(std::optional<std::string>)>)>
        registeredElsewhere;
    /// "" for the owner key, the administrator's name for one of the codes, none otherwise.
    std::function<void(const json::object&, const std::string&,
                       std::function<void(KeyCheck, std::optional<std::string>)>)>
        adminChatWho;
    /// The administrators' view of the world forum.
    std::function<json::object()> adminChat;
    /// Marks the round changed.
    std::function<void()> markChanged;
    /// Asks for a broadcast to everyone.
    std::function<void()> broadcast;
    /// Puts an administrators' post of the world channel into the round's
    /// journal and runs kept once it is on the disk.
    std::function<void(const std::string& posted, std::function<void()> kept)> journalPost;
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

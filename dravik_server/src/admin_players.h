#pragma once
// What the owner sees of the players and may hurry for them: the player list
// with the accounts ready to take a country over and the free countries, the
// groups of leaders that look like one person, and a leader's running work
// with its rush. The round, the accounts and the round steps it needs come
// through the wiring the server hands in.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_round.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class RoundBroadcast;
class RoundTeams;
class PlayerRegistry;
class RoundSeating;
struct PlayerRecord;
struct WorldAtlas;

class AdminPlayers {
 public:
  /// What the player views use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    const RoundSettings& settings;
    RoundSeating& seating;
    ServerClock clock;
    ServerLog& log;
    const RoundMembers& members;
    const RoundStatus& status;
    /// Whether a leader may hand his country over, and the leaders to spare.
    const RoundTeams& teams;
    RoundKeeping& keeping;
    RoundBroadcast& broadcast;
  };

  explicit AdminPlayers(Wiring wiring);

  /// {"list", "spare", "awayLimit", "free"}.
  json::object playersJson() const;
  /// Groups of leaders that look like one person, highest score first, with the seats.
  json::object dupes() const;
  /// The running work of the country the token's account leads, or the refusal.
  std::pair<std::optional<json::object>, std::string> builds(const std::string& token);
  /// Moves the player's running work on by a share; the refusal, or none when done.
  std::optional<std::string> rushBuilds(const json::object& body);

 private:
  /// Every account in the running round or banned, highest season points first.
  json::array _adminPlayers() const;

  Wiring w_;
};

}  // namespace dravik

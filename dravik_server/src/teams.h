#pragma once
// Ruling teams: a leader's assistants with their roles, the requests that
// wait for him, and the owner's handover of an abandoned country to a new
// leader with a leadership code. The round, the accounts, the open links and
// the round steps it needs come through the wiring the server hands in.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class PlayerAlerts;
class PlayerRegistry;
class RoundSeating;
class SessionLedger;
struct PlayerRecord;
struct WorldAtlas;

class RoundTeams {
 public:
  /// What the teams use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    const RoundSettings& settings;
    RoundSeating& seating;
    PlayerAlerts& alerts;
    SessionLedger& ledger;  // the open links and the queued notices, by token
    ServerClock clock;
    ServerLog& log;
    const RoundMembers& members;
    const RoundStatus& status;  // the refusal while the server is in maintenance
    AccountChanges& changes;
    RoundKeeping& keeping;
  };

  explicit RoundTeams(Wiring wiring);

  // ---- who is in which team ----
  /// Every account that assists a country's leader in the current round.
  std::vector<PlayerRecord*> assistants() const;
  std::vector<PlayerRecord*> assistantsOf(int country) const;
  /// The accounts asking to join the country's team in the current round.
  std::vector<PlayerRecord*> pendingFor(int country) const;
  /// The leader's invite code for the current round, made (and saved) when missing.
  std::string codeFor(PlayerRecord& leader);

  // ---- the player's side ----
  /// The account's team view, or none outside every team and request.
  std::optional<json::object> teamJson(PlayerRecord& account);
  /// One team action; the refusal, or none when done.
  std::optional<std::string> act(PlayerRecord& account, const json::object& body);
  /// A request for a team place, or a takeover with a leadership code.
  std::pair<PlayerRecord*, std::string> askToAssist(const json::object& body);

  // ---- leadership changes ----
  /// Why the account (null: a new one) may not become a leader with the phone.
  std::optional<std::string> newLeaderBlocker(const PlayerRecord* account, std::string_view phone) const;
  /// Why the leader's country may not be handed over now.
  std::optional<std::string> handoverBlocker(const PlayerRecord& leader) const;
  /// Moves the old leader's country to the new one; the caller saves.
  void handover(PlayerRecord& old, PlayerRecord& now);
  /// Takes the account out of its team or request and closes its links; the caller saves.
  void dropFromTeam(PlayerRecord& account, const std::string& message);
  /// The accounts that could take a country over now, latest seen first.
  json::array spareLeaders() const;
  /// Tells each of the account's links why and closes it with 4003.
  void sendAway(const std::string& token, const std::string& message, const std::string& reason);

 private:
  std::pair<PlayerRecord*, std::string> _takeOverWithCode(PlayerRecord& holder, const json::object& body);

  Wiring w_;
};

}  // namespace dravik

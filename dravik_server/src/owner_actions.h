#pragma once
// The owner's actions on one account of the running round, and the owner log
// that keeps their lines. The round, the accounts, the teams and the round
// steps the actions need come through the wiring the server hands in.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class SessionLedger;
class CommandDesk;
class PlayerAlerts;
class PlayerRegistry;
class RoundBroadcast;
class RoundSeating;
class RoundTeams;
struct PlayerRecord;
struct WorldAtlas;
enum class NoticeKind : std::uint8_t;

class OwnerActions {
 public:
  /// What the owner's actions use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    ServerClock clock;
    ServerLog& log;
    std::filesystem::path logFile;  // the owner log
    RoundSeating& seating;
    PlayerAlerts& alerts;
    /// The notices waiting for each token's next broadcast.
    SessionLedger& ledger;  // the notices queued for an account and those that reach him outside them
    const RoundMembers& members;
    /// The ruling teams: their members, sending one away, and handing a country to a new leader.
    RoundTeams& teams;
    const CommandDesk& commands;  // the no-gold rule
    AccountChanges& changes;
    RoundBroadcast& broadcast;
    RoundKeeping& keeping;
  };

  explicit OwnerActions(Wiring wiring);

  /// One owner action on the account named by "token": none when done (and
  /// saved), else the Arabic refusal; a refused action changes nothing.
  std::optional<std::string> playerAction(const json::object& body);
  /// The owner-log line of the action, with the names from before it; none for an unknown token.
  std::optional<std::string> actionAr(const json::object& body) const;
  /// Puts the line at the head of the owner log (the newest 1000 kept) behind
  /// every earlier write; a failure is logged, never thrown.
  std::shared_future<void> ownerAct(const std::string& line);
  void removeFromRound(PlayerRecord& account);
  /// Moves a leader and his team to a free country (the first one when none is named).
  std::optional<std::string> moveCountry(PlayerRecord& account, std::optional<int> target);
  /// Lifts the sanctions on the player countries; their Arabic names.
  json::array pardon();

 private:
  // The longer actions, each checked then done; the refusal, or none when done.
  std::optional<std::string> _actGold(PlayerRecord& account, const json::object& body);
  std::optional<std::string> _actMoney(PlayerRecord& account, const json::object& body);
  std::optional<std::string> _actSuspend(PlayerRecord& account, const json::object& body);
  std::optional<std::string> _actErase(PlayerRecord& account);
  std::optional<std::string> _actMove(PlayerRecord& account, const json::object& body);
  std::optional<std::string> _actNuke(PlayerRecord& account, const json::object& body);
  std::optional<std::string> _actMessage(PlayerRecord& account, const json::object& body);
  std::optional<std::string> _actRename(PlayerRecord& account, const json::object& body);
  /// An alert to the leader's country from the owner, sent to him at once.
  void _tellLeader(const PlayerRecord& account, NoticeKind kind, const std::string& text);
  /// Gives a country that no player leads any more a computer leader's name.
  void _computerLeader(int country);

  Wiring w_;
};

}  // namespace dravik

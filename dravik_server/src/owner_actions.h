#pragma once
// The owner's actions on one account of the running round, and the owner log
// that keeps their lines. The round, the accounts, the teams and the round
// steps the actions need come through the wiring the server hands in.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class PlayerAlerts;
class PlayerRegistry;
class RoundSeating;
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
    SaveQueue& saves;
    std::filesystem::path logFile;  // the owner log
    RoundSeating& seating;
    PlayerAlerts& alerts;
    /// The notices waiting for each token's next broadcast.
    std::unordered_map<std::string, std::deque<json::object>>& noticeQueues;
    std::function<bool(const PlayerRecord&)> leads;
    /// The country the account acts for: the one it leads, else the one it assists.
    std::function<std::optional<int>(const PlayerRecord&)> countryOf;
    std::function<std::vector<PlayerRecord*>(int country)> assistantsOf;
    /// Tells each of the token's links the message and closes it for the reason.
    std::function<void(const std::string& token, const std::string& message, const std::string& reason)> sendAway;
    /// Takes the account out of its team or request and closes its links.
    std::function<void(PlayerRecord&, const std::string& message)> dropFromTeam;
    /// Names the leader's country after him.
    std::function<void(const PlayerRecord&)> crown;
    /// Why the leader's country may not be handed over now.
    std::function<std::optional<std::string>(const PlayerRecord&)> handoverBlocker;
    /// Why the account may not become a leader with the phone.
    std::function<std::optional<std::string>(const PlayerRecord*, std::string_view phone)> newLeaderBlocker;
    /// Moves the old leader's country to the new one.
    std::function<void(PlayerRecord& old, PlayerRecord& now)> handover;
    std::function<std::string(std::size_t length)> newCode;
    /// The round is played without gold.
    std::function<bool()> noGold;
    /// Sends the account its wallet with the message.
    std::function<void(PlayerRecord&, const std::string& message)> pushWallet;
    /// Sends the notices of the world's last steps to their players.
    std::function<void()> routeNotices;
    /// Asks for a broadcast to these tokens, or to everyone.
    std::function<void(std::optional<std::set<std::string>>)> broadcast;
    std::function<void()> markChanged;
    /// Queues a save of the round and the accounts.
    std::function<void()> save;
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

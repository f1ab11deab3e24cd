#pragma once
// The server's record of the open links: which sessions each account has open,
// the notices waiting for its next state, the addresses it was seen from and
// when its recent commands arrived. Attaching a link also hands out the daily
// gold gift a leader gets with his first link of the day. The notices that
// reach a player outside his link's answers are queued here too. All of it
// belongs to the round's strand; the server owns one and passes it where a
// SessionBook or the AccountNotices are taken.

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/json_fwd.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "server_clock.h"

#include <boost/json/object.hpp>

namespace dravik {

class CommandDesk;
class PlayerAlerts;
class RoundBroadcast;
struct GameRound;
class PlayerRegistry;
struct PlayerRecord;
class Session;

class SessionLedger final : public SessionBook, public AccountNotices {
 public:
  // The round, the accounts and the command desk are the server's and may be empty until open().
  struct Wiring {
    std::unique_ptr<GameRound>& round;
    std::unique_ptr<PlayerRegistry>& players;
    std::unique_ptr<CommandDesk>& commands;
    const ServerClock& clock;
    StrandWork& strand;
    RoundMembers& members;
    RoundKeeping& keeping;
    std::unique_ptr<PlayerAlerts>& alerts;
    std::unique_ptr<RoundBroadcast>& broadcast;
  };

  explicit SessionLedger(Wiring wiring) : w_(wiring) {}

  void attach(Session& session, PlayerRecord& account) override;
  void detach(Session& session) override;
  void sawIp(const PlayerRecord& account, const std::string& address) override;
  std::deque<UtcTime>& commandTimesOf(const PlayerRecord& account) override;

  /// A diplomacy notice, queued for his next state, with a phone alert.
  void tell(PlayerRecord& account, std::string text) override;
  /// Sends the account his wallet with the message, on every link he has open.
  void pushWallet(PlayerRecord& account, const std::string& message) override;
  /// The engine's notices of the last change go to the leaders and assistants of their countries.
  std::set<std::string> routeNotices() override;
  /// Moves what is kept under the account's old token to the new one.
  void renamed(const std::string& old, const std::string& now);

  std::unordered_map<std::string, std::vector<Session*>> sessions;
  std::unordered_map<std::string, std::deque<json::object>> noticeQueues;
  std::unordered_map<std::string, std::vector<std::string>> addresses;

 private:
  Wiring w_;
  // When each account's recent commands arrived, over all its links: the budget is the account's.
  std::unordered_map<std::string, std::deque<UtcTime>> commandTimes_;
};

}  // namespace dravik

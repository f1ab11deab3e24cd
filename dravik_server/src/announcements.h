#pragma once
// A player's paid announcement to everyone in the round, and his complaint
// about the security council to the owner, each with its own wait between
// two. The round, the accounts, the notice queues and the writes come through
// the wiring the server hands in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "game_round.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class SessionLedger;
class OwnerMessages;
class RoundBroadcast;
class ChatFilter;
class PlayerRegistry;
struct PlayerRecord;

class PlayerAnnouncements {
 public:
  using Answer = std::function<void(const std::optional<std::string>&)>;

  /// What the announcements use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<ChatFilter>& chatFilter;
    SessionLedger& ledger;  // the notices queued for each account, and the wallet push
    std::filesystem::path complaintsFile;
    ServerClock clock;
    ServerLog& log;
    StrandWork& strand;
    RoundKeeping& keeping;
    RoundBroadcast& broadcast;
    /// Keeps a notice sent to the players in the owner's record.
    OwnerMessages& ownerMessages;
  };

  explicit PlayerAnnouncements(Wiring wiring);

  /// The refusal at once, or none once the accounts and the owner's record of
  /// the announcement are written; answered on the strand.
  void announce(PlayerRecord& account, int country, const std::string& text, Answer answer);
  /// The refusal, or none once the complaint is written; answered on the strand,
  /// at once for a refusal, after the write otherwise.
  void complain(PlayerRecord& account, int country, const std::string& text, Answer answer);
  /// The limits of the account that held the old token follow it to the new one.
  void renewed(const std::string& old, const std::string& now);

 private:
  /// The council's newest decided resolutions, described.
  json::array _councilRecent() const;

  Wiring w_;
  std::unordered_map<std::string, UtcTime> lastAnnounce_;   // by token, since the start
  std::unordered_map<std::string, UtcTime> lastComplaint_;  // by token, since the start
};

}  // namespace dravik

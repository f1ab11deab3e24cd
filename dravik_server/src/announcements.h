#pragma once
// A player's paid announcement to everyone in the round, and his complaint
// about the security council to the owner, each with its own wait between
// two. The round, the accounts, the notice queues and the writes come through
// the wiring the server hands in.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "game_round.h"
#include "online/utc_time.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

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
    std::unordered_map<std::string, std::deque<json::object>>& noticeQueues;  // by token
    SaveQueue& saves;
    std::filesystem::path complaintsFile;
    ServerClock clock;
    ServerLog& log;
    /// Runs work on the round's strand.
    std::function<void(std::function<void()>)> post;
    /// Marks the round or the accounts changed.
    std::function<void()> markChanged;
    /// Failed writes since the start (see whenWritten).
    std::function<std::uint64_t()> failedWrites;
    /// Runs then on the strand once every write queued so far has run; false when one failed since since.
    std::function<void(std::uint64_t since, std::function<void(bool written)> then)> whenWritten;
    /// Puts a notice at the head of the owner's notice record behind every earlier write.
    std::function<void(const std::string& text, const std::string& to, int sent)> recordNotice;
    /// Tells the account's links its new wallet with the message.
    std::function<void(PlayerRecord&, const std::string& message)> pushWallet;
    /// Asks for a broadcast to everyone.
    std::function<void()> broadcast;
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

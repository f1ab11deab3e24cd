#pragma once
// Money that players move between their countries, as the owner polices it:
// the transfer list with both sides and the recipients that many players'
// countries pay, the reversal of one transfer, and the payments the transfer
// guard holds with the recent transfers between linked accounts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game_round.h"
#include "model/json_fwd.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class PlayerRegistry;
class RoundSeating;

class MoneyTransfers {
 public:
  /// What the transfer views use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    RoundSeating& seating;
    ServerLog& log;
  };

  explicit MoneyTransfers(Wiring wiring);

  /// The newest 1500 money transfers with both sides, the flagged recipients and today.
  json::object list() const;
  /// Gives transfer number index (read on game day day) back as far as the
  /// recipient's treasury allows; the Arabic refusal, or none when done.
  std::optional<std::string> reverse(std::int64_t index, std::int64_t day);
  /// The payments the transfer guard holds and the recent transfers between linked accounts.
  json::object held() const;

 private:
  GameRound& _round() const { return *w_.round; }

  Wiring w_;
};

}  // namespace dravik

#pragma once
// Who plays the current round: the accounts that lead or assist a country,
// the ones registered for it, who has a link open, the standings and the
// room left. The server owns one and answers every object's RoundMembers
// through it; the round and the accounts are read through the server's own
// pointers, which may be empty until open().

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "round_interfaces.h"

namespace dravik {

struct GameRound;
class PlayerRegistry;
struct PlayerRecord;
class SessionLedger;

class RoundRoster final : public RoundMembers {
 public:
  struct Wiring {
    const std::unique_ptr<GameRound>& round;
    const std::unique_ptr<PlayerRegistry>& players;
    const SessionLedger& ledger;  // the links open now
  };
  explicit RoundRoster(Wiring wiring) : w_(wiring) {}
  RoundRoster(const RoundRoster&) = delete;
  RoundRoster& operator=(const RoundRoster&) = delete;

  bool leads(const PlayerRecord& account) const override;
  bool assists(const PlayerRecord& account) const override;
  std::optional<int> countryOf(const PlayerRecord& account) const override;
  std::vector<PlayerRecord*> humans() const override;
  std::vector<PlayerRecord*> registered() const override;
  bool online(const std::string& token) const override;
  std::vector<std::pair<PlayerRecord*, double>> standings() const override;
  int capacity() const override;

 private:
  Wiring w_;
};

}  // namespace dravik

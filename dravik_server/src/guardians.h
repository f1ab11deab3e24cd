#pragma once
// Guardian countries: every game day the computer planners run a guardian's
// economy and defence in a strengthened form, keep weapons on order for it and
// hold its borders. The list is the owner's, kept by the server.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "game_round.h"
#include "server_log.h"

namespace dravik {

struct CommandResult;
struct GameCommand;

class GuardianCountries {
 public:
  /// What the guardians use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::set<std::string>& list;        // the guardians' atlas ids
    ServerLog& log;
  };

  explicit GuardianCountries(Wiring wiring);

  /// One game day of every guardian: the planners, its weapons and its borders. Never fails.
  void day();
  /// One guardian's day; throws what a planner or command throws.
  void one(int country, std::int64_t day);
  /// One weapons round of a guardian: orders and purchases up to the targets, within 4 % of its treasury.
  void arm(int country);

  /// Called after every command a guardian's day runs (tests watch the commands).
  std::function<void(int country, const GameCommand&, const CommandResult&)> onCommand;

 private:
  Wiring w_;
  /// By guardian id, the game day its last failure was logged.
  std::map<std::string, std::int64_t> failureLogged_;
};

}  // namespace dravik

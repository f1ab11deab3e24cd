#pragma once
// The server's side of missions: the baseline of every mission counter per
// country and period, the rewards paid per account and period, the daily step
// that keeps only the current week's and day's entries, the missions view and
// the claim. The round and the accounts come through the wiring the server
// hands in.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "game_round.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"
#include "round_interfaces.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class CommandDesk;
class PlayerRegistry;
struct MissionDef;
struct PlayerRecord;

class RoundMissions {
 public:
  /// What the missions use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    ServerLog& log;
    const RoundMembers& members;
    RoundKeeping& keeping;
    AccountNotices& notices;
    /// Says whether the round plays without gold; made after the missions.
    const std::unique_ptr<CommandDesk>& commands;
  };

  explicit RoundMissions(Wiring wiring);

  /// The keys of this week's and this mission day's entries: subject is a country number or a token.
  std::string key(std::string_view subject, std::string_view mission) const;
  std::string dailyKey(std::string_view subject, std::string_view mission) const;
  /// The missions view of an account seated in the current round.
  json::object viewFor(const PlayerRecord& account) const;
  /// After each game day: drops the entries of past periods and records the
  /// missing baselines of every seated country.
  void tick();
  /// Pays a done, unpaid current mission; the refusal, or none when paid.
  std::optional<std::string> claim(PlayerRecord& account, std::string_view mission, bool daily);
  /// Forgets every entry, for a new round; written with the next save.
  void clear();
  /// The text of "missions.json" when it changed since the last call, else none.
  std::optional<std::string> takeChanged();
  /// The rewards paid to the account that held the old token stay paid under the new one.
  void renewed(const std::string& old, const std::string& now);

  OrderedMap<std::string, double> base;
  std::set<std::string> paid;
  bool dirty = false;

 private:
  using KeyOf = std::string (RoundMissions::*)(std::string_view, std::string_view) const;
  double _progress(int country, const MissionDef& def, KeyOf keyOf) const;

  Wiring w_;
};

}  // namespace dravik

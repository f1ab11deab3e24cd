#pragma once
// The end of a round: the final standings with titles and medals, the
// winners' contact records for the owner, the round's history record, the
// "roundOver" message to every player and the freeing of every account. The
// round, the accounts, the sessions and the writes come through the wiring
// the server hands in.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class HallOfFame;
class RoundSeating;
class RoundTeams;
class PlayerRegistry;
struct PlayerRecord;
class SessionLedger;
struct WorldAtlas;

class RoundEnd {
 public:
  /// The leaders whose country lives, highest season points first, with the points.
  using Standings = std::vector<std::pair<PlayerRecord*, double>>;

  /// What the round's end uses of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    const RoundSettings& settings;
    ServerClock clock;
    ServerLog& log;
    std::filesystem::path winnersFile;
    std::filesystem::path historyFile;
    SessionLedger& ledger;  // the links the round's end closes and the notices it drops
    const RoundMembers& members;
    const RoundTeams& teams;      // the assistants who share a leader's prize
    const RoundSeating& seating;  // who led a country
    /// Forgets its copy of the history when it changes.
    HallOfFame& hallOfFame;
    RoundKeeping& keeping;
    /// The name the history gives the round of this id.
    std::function<std::string(std::int64_t)> roundName;
  };

  explicit RoundEnd(Wiring wiring);

  /// Ranks the players, gives titles and medals, records the winners and the
  /// round's history, tells and closes every session and frees every account.
  /// Run again for the same round it adds no second winner, history or medal
  /// record. Throws on a failed read or write of the winners or the history.
  void finish();
  /// "history.json" as a list; throws when it is not JSON or not a list.
  json::array history() const;
  /// The kept history record of the round, or none before its finish.
  std::optional<json::object> historyOf(std::int64_t id) const;
  /// The "roundOver" message of the current round from its kept record, or none before its finish.
  std::optional<json::object> roundOverJson() const;
  /// The first three names of the round's kept results, joined by ", ".
  std::string placesText(std::int64_t id) const;
  /// Gives the account's details to its prize records that were written without them.
  void completeWinners(const PlayerRecord& account);
  /// Up to three bloodiest battles of the round as {"a", "d", "place", "lost"}.
  json::array bigBattles() const;

 private:
  /// The final places, titles and medals given; prizePlaces gets each place's prize place (none when
  /// the country may not win one).
  json::array _finalResults(const Standings& standings, std::vector<std::optional<int>>& prizePlaces);
  /// Queues the prize winners' records behind the earlier writes, once per round.
  void _keepWinners(const Standings& standings, const json::array& results,
                    const std::vector<std::optional<int>>& prizePlaces);
  /// The blocs' places, their medals given.
  json::array _blocResults(const Standings& standings);
  /// Adds the round's history record, once per round.
  void _keepHistory(const json::array& results, const json::array& blocs);
  /// Tells every open session the results and closes it.
  void _closeForRoundOver(const json::array& results, const json::array& blocs);
  /// Takes every account out of its country, sign-up and team, and saves the accounts.
  void _freeAccounts();
  /// The leading bloc as {"name", "leader", "members", "score"}, or none.
  std::optional<json::object> _topBloc();

  Wiring w_;
};

}  // namespace dravik

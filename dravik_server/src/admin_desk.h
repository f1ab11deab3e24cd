#pragma once
// What the administration's routes on the running round's affairs and the
// owner's interventions use of the round server, handed in by the server.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "net/route_table.h"
#include "round_settings.h"
#include "route_answers.h"
#include "server_clock.h"
#include "server_log.h"

namespace dravik {

class AffairsViews;
class MoneyTransfers;
class OwnerActions;
class OwnerOverview;
class RoundSeating;
struct PlayerRecord;
struct WorldAtlas;

struct AdminDesk {
  const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
  const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
  const RoundSettings& settings;
  RoundSeating& seating;
  ServerClock clock;
  ServerLog& log;
  OwnerActions& actions;  // the owner log
  OwnerOverview& overview;
  AffairsViews& views;
  MoneyTransfers& transfers;
  std::set<std::string>& guardians;  // the guardians' atlas ids
  std::filesystem::path guardiansFile;
  /// The caller's address, the guard and the answers that wait for the writes.
  const RouteAnswers& answers;
  std::function<void()> markChanged;
  /// Queues a save of the round and the accounts.
  std::function<void()> save;
  /// Sends the notices of the world's last steps to their players.
  std::function<void()> routeNotices;
  /// Asks for a broadcast to everyone.
  std::function<void()> broadcast;
  /// The accounts of the current round that lead a country, in account order.
  std::function<std::vector<PlayerRecord*>()> humans;
  /// The accounts signed up for the current round.
  std::function<std::vector<PlayerRecord*>()> registered;
  /// Every account that assists a country's leader in the current round.
  std::function<std::vector<PlayerRecord*>()> assistants;
  /// The country the account acts for: the one it leads, else the one it assists.
  std::function<std::optional<int>(const PlayerRecord&)> countryOf;
  /// A notice and an alert to the account, sent to it at once.
  std::function<void(PlayerRecord&, std::string)> tell;
};

}  // namespace dravik

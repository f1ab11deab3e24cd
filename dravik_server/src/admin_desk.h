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
#include "round_interfaces.h"
#include "round_settings.h"
#include "route_answers.h"
#include "server_clock.h"
#include "server_log.h"

namespace dravik {

class RoundBroadcast;
class RoundTeams;
class AffairsViews;
class MoneyTransfers;
class OwnerActions;
class OwnerOverview;
class RoundSeating;
struct PlayerRecord;
struct WorldAtlas;

struct AdminDesk {
  const std::unique_ptr<GameRound>& round;         // the current round; a reset replaces it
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
  RouteAnswers& answers;
  RoundKeeping& keeping;
  AccountNotices& notices;  // the notices of the world's last steps, and one to an account
  RoundBroadcast& broadcast;
  const RoundMembers& members;
  const RoundTeams& teams;  // every account that assists a leader
};

}  // namespace dravik

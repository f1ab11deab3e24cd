#pragma once
// The owner's dashboard of the server: the running round with its clock,
// players, protection, council, countries, boosts and leaders, then the
// server's settings, maintenance, client versions, push service and uptime.
// Read-only: it changes nothing in the round, the accounts or the files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "server_clock.h"

#include <boost/json/object.hpp>

namespace dravik {

class RoundEnd;
class AffairsViews;
class PlayerAlerts;
class PlayerRegistry;
struct PlayerRecord;
struct WorldAtlas;

class OwnerOverview {
 public:
  /// What the dashboard reads of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    const RoundSettings& settings;
    const PlayerAlerts& alerts;
    const AffairsViews& views;
    ServerClock clock;
    const UtcTime& startedAt;
    std::filesystem::path appFile;  // the client versions, edited by hand
    std::filesystem::path pcDownload;
    std::filesystem::path apkDownload;
    const std::set<std::string>& guardians;
    const RoundStatus& status;
    const RoundMembers& members;
    /// The rounds' history, for the finished round's record.
    const RoundEnd& roundEnd;
    /// The accounts with a link open now.
    std::function<int()> linked;
    /// The real length of a new round (--round-minutes), which the settings' roundDays does not set.
    double roundMinutes = 0;
  };

  explicit OwnerOverview(Wiring wiring);

  /// The owner's dashboard: the round, the settings, maintenance, versions, push and uptime.
  json::object view();
  /// {"on": false}, or {"on": true, "until", "message"} with "closed": true for a closed round.
  json::object maintenanceJson() const;

 private:
  /// The dashboard's round: its clock, players, protection, council, countries, boosts and leaders.
  json::object _round();
  /// Game days as real hours at the round's pace.
  double _hours(std::int64_t days) const;
  json::object _protection(const std::vector<PlayerRecord*>& humans);
  json::object _council(const std::vector<PlayerRecord*>& humans);
  /// The living countries, the owner's boosts and the leading players, into the round's view.
  void _countries(json::object& roundView);

  Wiring w_;
};

}  // namespace dravik

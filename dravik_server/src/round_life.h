#pragma once
// The round's own steps, as the owner or the clock orders them: a new round made
// in the world its mode asks for, the start that seats the registered accounts,
// the owner's changes to its dates and size, the opening of its sign-up and the
// reset that archives it and starts the next. The round itself is the server's;
// a new round replaces it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/json_fwd.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "server_clock.h"

#include <boost/json/object.hpp>

namespace dravik {

class ChatFilter;
class PlayerAlerts;
class PlayerRegistry;
class RoundEnd;
class RoundMissions;
class RoundSeating;
class RoundWorlds;
class SecureRandom;
class ServerLog;
class SessionLedger;
struct RoundSettings;
struct ServerConfig;

class RoundLife final : public RoundSteps {
 public:
  struct Wiring {
    const ServerConfig& config;
    const RoundSettings& settings;
    std::unique_ptr<GameRound>& round;
    const std::unique_ptr<PlayerRegistry>& players;
    RoundWorlds& worlds;
    const std::shared_ptr<ChatFilter>& chatFilter;
    // A start's minutes per game day outside the settings' range: the next new round plays it once.
    std::optional<double>& startMinutesPerDay;
    SecureRandom& random;
    ServerClock clock;
    ServerLog& log;
    RoundKeeping& keeping;
    const RoundMembers& members;
    AccountChanges& changes;
    SessionLedger& ledger;
    const std::unique_ptr<PlayerAlerts>& alerts;
    const std::unique_ptr<RoundMissions>& missions;
    const std::unique_ptr<RoundSeating>& seating;
    const std::unique_ptr<RoundEnd>& roundEnd;
  };

  explicit RoundLife(Wiring wiring) : w_(std::move(wiring)) {}

  void startRound() override;
  std::optional<std::string> updateRound(const json::object& changes) override;
  /// announce: log the start; a caller that opens the round's sign-up at once says so itself.
  GameRound& newRound(std::int64_t id, bool announce = true) override;
  /// Puts the current round into its registration phase until start, keeping its length.
  void openRegistration(UtcTime start, bool announce = true) override;
  /// announce: log the reset; the owner's round creation logs the round it opens instead.
  void resetRound(std::optional<UtcTime> start = std::nullopt, bool announce = true) override;
  void syncProtection() override;

 private:
  std::string _newScenario() const;
  void _protectTogether(GameRound& round);
  std::filesystem::path _dataFile(std::string_view name) const;

  Wiring w_;
};

}  // namespace dravik

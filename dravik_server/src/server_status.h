#pragma once
// What the server says about the round and about itself: the maintenance switch, the late
// sign-up's window, the round's public information and whether this server leads a fleet.
// It reads the server's state and holds none of it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "server_clock.h"

#include <boost/json/object.hpp>

namespace dravik {

class CommandDesk;
class NodeManager;
struct GameRound;
struct RoundSettings;
struct ServerConfig;
struct WorldAtlas;

class ServerStatus final : public RoundStatus {
 public:
  struct Wiring {
    const ServerConfig& config;
    const RoundSettings& settings;
    const std::unique_ptr<GameRound>& round;
    const std::shared_ptr<const WorldAtlas>& atlas;
    ServerClock clock;
    const RoundMembers& members;
    const std::unique_ptr<CommandDesk>& commands;
    const json::object& maintenance;
    const std::int64_t& minBuild;
    const std::int64_t& pcMinBuild;
    const json::object& registry;
    const std::unique_ptr<NodeManager>& nodes;
  };

  explicit ServerStatus(Wiring wiring) : w_(std::move(wiring)) {}

  bool inMaintenance() const override;
  bool closed() const override;
  std::string maintenanceText() const override;
  json::value maintenanceUntil() const override;
  std::int64_t minBuild(bool desktop) const override;
  bool registrationOpen() const override;
  UtcTime registrationEnds() const override;
  RoundInfo roundInfo(std::size_t board) const override;
  json::object status() const override;
  bool isHub() const override;

 private:
  Wiring w_;
};

}  // namespace dravik

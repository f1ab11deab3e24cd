#pragma once
// Missile and air strikes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/map_types.h"

namespace dravik {

class Sim;

enum class StrikeTarget : std::uint8_t;

/// The outcome of a strike; the report is the refusal when nothing was launched.
struct StrikeResult {
  std::int64_t launched = 0;
  std::int64_t intercepted = 0;
  std::string report;
};

class StrikeSystem {
 public:
  explicit StrikeSystem(Sim& sim);

  void dailyAirMissions();
  StrikeResult launch(int country, int province, const UnitMap& weapons, StrikeTarget target,
                      std::string_view placeAr = {}, std::optional<std::int64_t> fromBase = std::nullopt,
                      std::optional<std::int64_t> fromFleet = std::nullopt);

 private:
  Sim& sim_;
};

}  // namespace dravik

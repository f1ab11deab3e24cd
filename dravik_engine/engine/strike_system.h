#pragma once
// Missile and air strikes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/map_types.h"

namespace dravik {

class Sim;

// What a strike aims at in the province; saved and sent by name.
#define DRAVIK_STRIKE_TARGET_VALUES(X) \
  X(infrastructure) X(military) X(airBase) X(energy) X(industry) X(army) X(airDefense)
DRAVIK_ENUM(StrikeTarget, DRAVIK_STRIKE_TARGET_VALUES)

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

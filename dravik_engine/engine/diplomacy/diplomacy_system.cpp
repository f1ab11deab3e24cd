// The service itself and the kick shield the war checks read.
#include "engine/diplomacy/diplomacy_system.h"

#include "engine/core/sim.h"

namespace dravik {

DiplomacySystem::DiplomacySystem(Sim& sim) : sim_(sim) {}

std::optional<std::int64_t> DiplomacySystem::kickShield(int attacker, int target) const {
  const GameState& s = sim_.state;
  const double* until = s.stats.get("kick_" + std::to_string(target) + "_" + std::to_string(attacker));
  if (!until || s.day > static_cast<std::int64_t>(*until)) return std::nullopt;
  return static_cast<std::int64_t>(*until);
}

}  // namespace dravik

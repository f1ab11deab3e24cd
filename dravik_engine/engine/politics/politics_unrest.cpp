// Unrest of the provinces: low approval and hunger stir it at home, occupation
// always does, and an occupier sitting on a restless province bleeds for it.

#include <algorithm>
#include <cstdint>

#include "engine/core/sim.h"
#include "engine/politics/politics_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"

namespace dravik {

namespace {

constexpr double kUnrestPull = 0.05;
constexpr double kUprising = 70;  // above this an occupied province fights its occupier
constexpr double kInfantryLoss = 0.002;
constexpr double kOccupierExhaustion = 0.05;

}  // namespace

void PoliticsSystem::_updateUnrest() {
  GameState& s = sim_.state;
  for (ProvinceState& p : s.provinces) {
    if (p.owner < 0) continue;
    const CountryState& owner = s.countries[static_cast<std::size_t>(p.owner)];
    const bool occupied = p.occupier >= 0;
    const double target =
        occupied ? 45 + owner.approval * 0.1
                 : std::max(0.0, (40 - owner.approval) * 0.8) + owner.shortage[enumIndex(Good::food)] * 30;
    p.unrest += (target - p.unrest) * kUnrestPull;
    if (!occupied || p.unrest <= kUprising) continue;

    for (Army& army : sim_.index.armiesAt(p.index)) {
      if (army.owner != p.occupier) continue;
      const auto lost =
          static_cast<std::int64_t>(roundHalfAway(static_cast<double>(army.soldiers()) * kInfantryLoss));
      if (lost >= 1) army.add(UnitType::infantry, -lost);
    }
    double& exhaustion = s.countries[static_cast<std::size_t>(p.occupier)].exhaustion;
    exhaustion = std::min(100.0, exhaustion + kOccupierExhaustion);
  }
}

}  // namespace dravik

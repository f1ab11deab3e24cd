// Aircraft a country holds at home, for carriers and bases abroad: the depot
// and the wings on airfields the country controls.

#include <algorithm>
#include <cstddef>

#include "engine/core/sim.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

// The base number is range-checked before it indexes the provinces, so a wing without a valid base
// is not at home. A wing on foreign ground fails as well, because another country controls that
// province.
bool DeploySystem::_homeWing(const AirWing& wing, int country) const {
  const auto& provinces = sim_.state.provinces;
  return wing.owner == country && wing.base >= 0 && static_cast<std::size_t>(wing.base) < provinces.size() &&
         provinces[static_cast<std::size_t>(wing.base)].controller() == country;
}

// Types other than aircraft count the depot alone. Aircraft also count those on home wings, the
// same pool takeAircraft draws from.
std::int64_t DeploySystem::availableForBase(int country, UnitType type) const {
  const GameState& s = sim_.state;
  std::int64_t n = s.countries.at(static_cast<std::size_t>(country)).depotCount(type);
  if (unitDef(type).domain != UnitDomain::air) return n;
  for (const AirWing& wing : s.airWings)
    if (_homeWing(wing, country)) n += wing.count(type);
  return n;
}

// Empties the depot first, then the home wings from the largest holding down: 10 wanted with 4 in
// the depot and wings of 5 and 3 takes 4, 5 and 1. A shortage is not reported, so check
// availableForBase first.
void DeploySystem::takeAircraft(int country, UnitType type, std::int64_t n) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const std::int64_t fromDepot = std::min(n, c.depotCount(type));
  if (fromDepot > 0) c.addDepot(type, -fromDepot);
  std::int64_t left = n - std::max<std::int64_t>(fromDepot, 0);

  std::vector<AirWing*> wings;
  for (AirWing& wing : s.airWings)
    if (_homeWing(wing, country) && wing.count(type) > 0) wings.push_back(&wing);
  std::stable_sort(wings.begin(), wings.end(),
                   [type](const AirWing* a, const AirWing* b) { return a->count(type) > b->count(type); });
  for (AirWing* wing : wings) {
    if (left <= 0) break;
    const std::int64_t taken = std::min(left, wing->count(type));
    wing->add(type, -taken);
    left -= taken;
  }
  // Must wait until the loop ends, since `wings` points into this vector. Wing pointers or
  // iterators a caller holds may be stale afterwards.
  std::erase_if(s.airWings, [country](const AirWing& w) { return w.owner == country && w.units.empty(); });
  sim_.military().invalidatePower();
}

}  // namespace dravik

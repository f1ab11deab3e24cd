#include "engine/intel_system.h"

#include "engine/economy_system.h"
#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

IntelSystem::IntelSystem(Sim& sim) : sim_(sim) {}

void IntelSystem::daily() {
  // not yet: knowledge drift, expiry of effects and finished operations
}

std::optional<std::string> IntelSystem::launch([[maybe_unused]] int country, [[maybe_unused]] int target,
                                               [[maybe_unused]] IntelOpType type) {
  // not yet: start an intelligence operation
  return notAvailableYet();
}

double IntelSystem::counterPower(int country) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const double security = c.budget.valueOr(BudgetLine::security, 0.015);
  return (200 * security + 1 + sim_.economy().countryEffect(country, "counterIntel")) *
         (1 + c.mod("counterIntelPower"));
}

}  // namespace dravik

#include "engine/supply_system.h"

#include <algorithm>
#include <cmath>

#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

SupplySystem::SupplySystem(Sim& sim) : sim_(sim) {}

void SupplySystem::daily() {
  // not yet: draw the armies' provisions and resupply the ones that can be reached
}

int SupplySystem::period() const {
  const GameSettings& settings = sim_.state.settings;
  if (settings.supplyDays > 0) return static_cast<int>(settings.supplyDays);
  if (settings.minutesPerDay > 0) return std::max(5, static_cast<int>(std::lround(360 / settings.minutesPerDay)));
  return 60;
}

std::optional<std::string> SupplySystem::resupply([[maybe_unused]] Army& army) {
  // not yet: send a convoy that fills the army's provisions
  return notAvailableYet();
}

std::pair<int, std::optional<std::string>> SupplySystem::resupplyAll([[maybe_unused]] int country) {
  // not yet: a convoy to every army abroad that needs one
  return {0, notAvailableYet()};
}

int SupplySystem::autoSupplyAll([[maybe_unused]] int country, [[maybe_unused]] bool on) {
  // not yet: switch automatic supply on every army and on the new ones
  return 0;
}

}  // namespace dravik

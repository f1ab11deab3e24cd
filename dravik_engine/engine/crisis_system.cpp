#include "engine/crisis_system.h"

#include "engine/unfinished.h"

namespace dravik {

CrisisSystem::CrisisSystem(Sim& sim) : sim_(sim) {}

void CrisisSystem::daily() {
  // not yet: schedule, start and end world crises
}

void CrisisSystem::monthly() {
  // not yet: append the month's world inflation to its history
}

double CrisisSystem::commodityIndex() const {
  // not yet: oil, gas, fuel and food prices against their base, weighted
  return 1;
}

double CrisisSystem::importedInflation([[maybe_unused]] int country) const {
  // not yet: inflation imported through the commodity index and world inflation
  return 0;
}

double CrisisSystem::importShare([[maybe_unused]] int country,
                                 [[maybe_unused]] const std::vector<Good>& goods) const {
  // not yet: the yearly bill of the goods as a share of GDP
  return 0;
}

std::pair<std::optional<std::string>, std::string> CrisisSystem::respond(
    [[maybe_unused]] int country, [[maybe_unused]] std::int64_t crisisId,
    [[maybe_unused]] std::string_view option) {
  // not yet: the country's response to a crisis
  return {notAvailableYet(), std::string()};
}

double CrisisSystem::worldInflation() const {
  // not yet: the last value of the world's inflation history
  return 0.03;
}

}  // namespace dravik

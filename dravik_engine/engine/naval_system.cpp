#include "engine/naval_system.h"

#include "engine/unfinished.h"

namespace dravik {

NavalSystem::NavalSystem(Sim& sim) : sim_(sim) {}

void NavalSystem::daily() {
  // not yet: blockade levels, blockade clashes and straits
}

double NavalSystem::blockadeLevel([[maybe_unused]] int country) const {
  // not yet: today's naval blockade level on the country
  return 0;
}

std::optional<std::string> NavalSystem::setStraitBlocFree([[maybe_unused]] int country,
                                                          [[maybe_unused]] std::string_view strait,
                                                          [[maybe_unused]] bool on) {
  // not yet: let bloc partners pass the strait free
  return notAvailableYet();
}

std::optional<std::string> NavalSystem::setStraitRule([[maybe_unused]] int country,
                                                      [[maybe_unused]] std::string_view strait,
                                                      [[maybe_unused]] std::optional<int> forCountry,
                                                      [[maybe_unused]] double fee) {
  // not yet: set the toll or closure of a held strait for one country or for everyone
  return notAvailableYet();
}

std::optional<double> NavalSystem::straitRule([[maybe_unused]] std::string_view strait,
                                              [[maybe_unused]] int country) const {
  // not yet: 0 for the holder and free bloc partners, else the toll in percent, or -1 closed
  return std::nullopt;
}

bool NavalSystem::hasNavalSuperiority([[maybe_unused]] int country, [[maybe_unused]] int enemy) const {
  // not yet: the side's fleet strength against 0.9 x the enemy's naval power and coastal defence
  return false;
}

std::pair<double, double> NavalSystem::localPower([[maybe_unused]] int country, [[maybe_unused]] int enemy,
                                                  [[maybe_unused]] int province) const {
  // not yet: the two sides' fleets based within 1500 km, the enemy's with half its coastal defence
  return {0, 0};
}

}  // namespace dravik

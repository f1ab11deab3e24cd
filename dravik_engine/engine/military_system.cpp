#include "engine/military_system.h"

#include "engine/unfinished.h"

namespace dravik {

MilitarySystem::MilitarySystem(Sim& sim) : sim_(sim) {}

std::optional<std::string> MilitarySystem::buyArms([[maybe_unused]] int buyer, [[maybe_unused]] int seller,
                                                   [[maybe_unused]] UnitType type,
                                                   [[maybe_unused]] std::int64_t count,
                                                   [[maybe_unused]] bool approved) {
  // not yet: buy from another country: pay, book the delivery, raise the relation
  return notAvailableYet();
}

std::optional<std::string> MilitarySystem::buyMarketArms([[maybe_unused]] int country,
                                                         [[maybe_unused]] UnitType type,
                                                         [[maybe_unused]] std::int64_t count) {
  // not yet: buy on the world arms market within the daily limit
  return notAvailableYet();
}

std::optional<std::string> MilitarySystem::requestArms([[maybe_unused]] int buyer,
                                                       [[maybe_unused]] int seller,
                                                       [[maybe_unused]] UnitType type,
                                                       [[maybe_unused]] std::int64_t count) {
  // not yet: send the human seller a purchase proposal
  return notAvailableYet();
}

}  // namespace dravik

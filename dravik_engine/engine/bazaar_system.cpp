#include "engine/bazaar_system.h"

#include "engine/unfinished.h"

namespace dravik {

BazaarSystem::BazaarSystem(Sim& sim) : sim_(sim) {}

void BazaarSystem::daily() {
  // not yet: expire old offers of the states' market
}

std::optional<std::string> BazaarSystem::list([[maybe_unused]] int seller,
                                              [[maybe_unused]] std::string_view key,
                                              [[maybe_unused]] double quantity,
                                              [[maybe_unused]] double price) {
  // not yet: put goods or arms up for sale
  return notAvailableYet();
}

std::pair<std::optional<std::string>, std::string> BazaarSystem::buy([[maybe_unused]] int buyer,
                                                                     [[maybe_unused]] std::int64_t offerId,
                                                                     [[maybe_unused]] double quantity) {
  // not yet: buy from an offer
  return {notAvailableYet(), ""};
}

std::optional<std::string> BazaarSystem::cancel([[maybe_unused]] int country,
                                                [[maybe_unused]] std::int64_t offerId) {
  // not yet: withdraw one of the country's offers
  return notAvailableYet();
}

}  // namespace dravik

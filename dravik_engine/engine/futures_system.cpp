#include "engine/futures_system.h"

#include "engine/unfinished.h"

namespace dravik {

FuturesSystem::FuturesSystem(Sim& sim) : sim_(sim) {}

void FuturesSystem::daily() {
  // not yet: settle the futures contracts that fall due
}

std::optional<std::string> FuturesSystem::open([[maybe_unused]] int country, [[maybe_unused]] Good good,
                                               [[maybe_unused]] int hours, [[maybe_unused]] bool sell,
                                               [[maybe_unused]] double quantity) {
  // not yet: open a futures contract at today's price
  return notAvailableYet();
}

std::optional<std::string> FuturesSystem::cancel([[maybe_unused]] int country,
                                                 [[maybe_unused]] std::int64_t contractId) {
  // not yet: cancel a futures contract
  return notAvailableYet();
}

}  // namespace dravik

#include "engine/economy_system.h"

#include "engine/unfinished.h"

namespace dravik {

EconomySystem::EconomySystem(Sim& sim) : sim_(sim) {
  priceFactor_.fill(1.0);
}

void EconomySystem::dailyFinance() {
  // not yet: collect taxes, pay budgets, upkeep and interest, borrow deficits
}

void EconomySystem::dailyConstruction() {
  // not yet: advance every construction project and finish the ones that are done
}

void EconomySystem::settle() {
  // not yet: close the day's books of every country
}

void EconomySystem::completeBuilding([[maybe_unused]] int country,
                                     [[maybe_unused]] const ConstructionProject& project) {
  // not yet: put the finished level into its province and tell the country
}

std::optional<std::string> EconomySystem::repayPublicDebt([[maybe_unused]] int country,
                                                          [[maybe_unused]] double amount) {
  // not yet: repay public debt from the treasury
  return notAvailableYet();
}

}  // namespace dravik

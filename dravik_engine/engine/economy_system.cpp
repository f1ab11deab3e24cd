#include "engine/economy_system.h"

#include "engine/unfinished.h"

namespace dravik {

EconomySystem::EconomySystem(Sim& sim) : sim_(sim) {}

void EconomySystem::dailyProduction() {
  // not yet: clear the ledgers, run every building and the power grid of each country
}

void EconomySystem::dailyMarket() {
  // not yet: clear the world market and move each country's trade of the day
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

void EconomySystem::weekly() {
  // not yet: recompute trade efficiency and repair damaged buildings
}

void EconomySystem::monthly() {
  // not yet: the monthly growth, inflation, unemployment and population step
}

void EconomySystem::invalidateEffects() {
  // not yet: drop the per-day cache of summed building effects
}

double EconomySystem::countryEffect([[maybe_unused]] int country,
                                    [[maybe_unused]] std::string_view key) const {
  // not yet: sum one building-effect key over the provinces the country controls, cached for the day
  return 0;
}

double EconomySystem::price([[maybe_unused]] Good good) const {
  // not yet: the stored world price times the active price shocks
  return 0;
}

void EconomySystem::completeBuilding([[maybe_unused]] int country,
                                     [[maybe_unused]] const ConstructionProject& project) {
  // not yet: put the finished level into its province and tell the country
}

std::optional<std::string> EconomySystem::buyGood([[maybe_unused]] int country, [[maybe_unused]] Good good,
                                                  [[maybe_unused]] double quantity) {
  // not yet: buy a quantity of a good on the world market at once
  return notAvailableYet();
}

std::optional<std::string> EconomySystem::repayPublicDebt([[maybe_unused]] int country,
                                                          [[maybe_unused]] double amount) {
  // not yet: repay public debt from the treasury
  return notAvailableYet();
}

}  // namespace dravik

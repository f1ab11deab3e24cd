#include "engine/bank_system.h"

#include "engine/unfinished.h"

namespace dravik {

BankSystem::BankSystem(Sim& sim) : sim_(sim) {}

void BankSystem::daily() {
  // not yet: collect instalments, count missed ones and punish defaulters
}

bool BankSystem::inDefault([[maybe_unused]] int country) const {
  // not yet: true while the country is behind on its bank instalments
  return false;
}

std::optional<std::string> BankSystem::borrow([[maybe_unused]] int country, [[maybe_unused]] int months,
                                              [[maybe_unused]] std::optional<int> pledge,
                                              [[maybe_unused]] double amount) {
  // not yet: a World Bank loan
  return notAvailableYet();
}

std::optional<std::string> BankSystem::repay([[maybe_unused]] int country,
                                             [[maybe_unused]] std::int64_t loanId) {
  // not yet: pay the whole balance plus 3 %
  return notAvailableYet();
}

std::optional<std::string> BankSystem::payInstalment([[maybe_unused]] int country,
                                                     [[maybe_unused]] std::int64_t loanId) {
  // not yet: pay the next instalment ahead of its day
  return notAvailableYet();
}

}  // namespace dravik

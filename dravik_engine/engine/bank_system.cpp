#include "engine/bank_system.h"

#include <algorithm>

#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

BankSystem::BankSystem(Sim& sim) : sim_(sim) {}

void BankSystem::daily() {
  // not yet: collect instalments, count missed ones and punish defaulters
}

bool BankSystem::inDefault(int country) const {
  const GameState& state = sim_.state;
  if (country < 0 || country >= state.n()) return false;
  const std::vector<Loan>& loans = state.countries[static_cast<std::size_t>(country)].loans;
  return std::any_of(loans.begin(), loans.end(), [](const Loan& loan) { return loan.overdue > 0; });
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

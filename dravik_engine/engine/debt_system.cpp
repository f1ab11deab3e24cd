#include "engine/debt_system.h"

#include "engine/unfinished.h"

namespace dravik {

DebtSystem::DebtSystem(Sim& sim) : sim_(sim) {}

void DebtSystem::daily() {
  // not yet: collect instalments of loans between countries and count missed ones
}

void DebtSystem::enforce([[maybe_unused]] Resolution& resolution) {
  // not yet: carry out the remedy of a passed debt-recovery resolution
}

std::pair<std::optional<std::string>, std::string> DebtSystem::ask([[maybe_unused]] int borrower,
                                                                   [[maybe_unused]] int lender,
                                                                   [[maybe_unused]] int months,
                                                                   [[maybe_unused]] double amount,
                                                                   [[maybe_unused]] double rate) {
  // not yet: ask another country for a loan
  return {notAvailableYet(), ""};
}

std::optional<std::string> DebtSystem::repay([[maybe_unused]] int debtor,
                                             [[maybe_unused]] std::int64_t loanId) {
  // not yet: repay a loan in full
  return notAvailableYet();
}

std::optional<std::string> DebtSystem::forgive([[maybe_unused]] int lender,
                                               [[maybe_unused]] std::int64_t loanId) {
  // not yet: forgive a loan
  return notAvailableYet();
}

std::optional<std::string> DebtSystem::complain([[maybe_unused]] int lender,
                                                [[maybe_unused]] std::int64_t loanId,
                                                [[maybe_unused]] std::string_view remedy) {
  // not yet: take an unpaid loan to the security council
  return notAvailableYet();
}

std::optional<GrantRefusal> DebtSystem::grant([[maybe_unused]] int lender, [[maybe_unused]] int borrower,
                                               [[maybe_unused]] int months, [[maybe_unused]] double amount,
                                               [[maybe_unused]] double rate) {
  // not yet: make the loan between the two countries and pay it out
  return GrantRefusal{std::string(kNotAvailableYet)};
}

}  // namespace dravik

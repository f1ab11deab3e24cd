#pragma once
// Loans of the World Bank.

#include <cstdint>
#include <optional>
#include <string>

namespace dravik {

class Sim;

class BankSystem {
 public:
  explicit BankSystem(Sim& sim);

  void daily();
  bool inDefault(int country) const;

  // ---- reached by the player's commands ----
  /// No pledge: a computer country may borrow without one.
  std::optional<std::string> borrow(int country, int months, std::optional<int> pledge, double amount);
  std::optional<std::string> repay(int country, std::int64_t loanId);
  std::optional<std::string> payInstalment(int country, std::int64_t loanId);

 private:
  Sim& sim_;
};

}  // namespace dravik

#pragma once
// Loans of the World Bank.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

class Sim;
struct Loan;

class BankSystem {
 public:
  explicit BankSystem(Sim& sim);

  /// The day's collection of the instalments that fall due.
  void daily();
  bool inDefault(int country) const;

  // ---- queries of the finance panels ----
  /// Why the bank lends nothing in this world: a world of 1200 never collects an instalment.
  std::optional<std::string> eraBlocker() const;
  /// The yearly rate a new loan of the country would get.
  double rateFor(int country) const;
  /// What the country may still borrow.
  double maxBorrow(int country) const;
  /// The balances of all the country's loans.
  double outstanding(int country) const;
  /// Half the land value of the province.
  double pledgeLimit(int province) const;
  std::optional<std::string> pledgeBlocker(int country, int province) const;
  const Loan* pledgeOf(int country, int province) const;

  // ---- reached by the player's commands ----
  /// No pledge: a computer country may borrow without one.
  std::optional<std::string> borrow(int country, int months, std::optional<int> pledge, double amount);
  /// Pays the whole balance plus 3 %.
  std::optional<std::string> repay(int country, std::int64_t loanId);
  /// Pays the next instalment ahead of its day.
  std::optional<std::string> payInstalment(int country, std::int64_t loanId);

 private:
  void _miss(int country, std::int64_t loanId, double due);
  void _punish(int country, const Loan& loan, double due);
  void _takePledge(int country, std::int64_t loanId);
  void _sanction(int country, const std::vector<std::string>& measures);
  void _liftIfCurrent(int country);
  void _lift(int country);
  void _closeIfPaid(int country, std::int64_t loanId);

  Sim& sim_;
};

}  // namespace dravik

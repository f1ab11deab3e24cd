#pragma once
// Loans between countries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dravik {

class Sim;
struct Resolution;

/// Why a loan could not be granted. lenderShort marks a lender whose treasury
/// does not hold the amount: the borrower's request then stays open.
struct GrantRefusal {
  std::string text;
  bool lenderShort = false;
};

class DebtSystem {
 public:
  explicit DebtSystem(Sim& sim);

  void daily();
  /// The council's verdict on a lender's complaint.
  void enforce(Resolution& resolution);

  // ---- reached by the player's commands ----
  /// (refusal, nothing) or (nothing, the text to show).
  std::pair<std::optional<std::string>, std::string> ask(int borrower, int lender, int months, double amount,
                                                         double rate);
  std::optional<std::string> repay(int debtor, std::int64_t loanId);
  std::optional<std::string> forgive(int lender, std::int64_t loanId);
  std::optional<std::string> complain(int lender, std::int64_t loanId, std::string_view remedy);

  // ---- answers to loan requests ----
  /// The lender accepts a request: the loan is made and the money paid.
  std::optional<GrantRefusal> grant(int lender, int borrower, int months, double amount, double rate);

 private:
  Sim& sim_;
};

}  // namespace dravik

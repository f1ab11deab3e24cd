#pragma once
// Loans between countries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravik {

class Sim;
struct Resolution;
struct StateLoan;

/// Why a loan could not be granted. lenderShort marks a lender whose treasury
/// does not hold the amount: the borrower's request then stays open.
/// What a lender may ask the council for a late debt, key and label, in the order offered.
struct DebtRemedy {
  std::string_view key;
  std::string_view label;
};
inline constexpr DebtRemedy debtRemedies[] = {
    {"land", "تسليم أراضٍ من الدولة المدينة"},
    {"seize", "مصادرة أموال الخزينة واقتطاع الدخل حتى السداد"},
    {"sanctions", "عقوبات اقتصادية حتى السداد"},
};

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

  // ---- queries of the finance panels ----
  /// The most the borrower may ask of the lender now.
  double maxAsk(int borrower, int lender) const;
  std::vector<const StateLoan*> owedBy(int country) const;
  /// The balances of every loan the country owes.
  double owed(int country) const;
  /// A computer lender's answer to a request.
  bool aiLends(int lender, int borrower, double amount, double rate) const;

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

  static double instalment(double amount, int months, double rate);

 private:
  std::optional<std::string> _check(int borrower, int lender, int months, double amount, double rate) const;
  StateLoan* _loan(std::int64_t id);
  void _collect(std::int64_t loanId);
  void _miss(StateLoan& loan, double due);
  void _settle(std::int64_t loanId);
  void _close(std::int64_t loanId);
  /// The provinces handed to the lender, by name; none when nothing could be ceded.
  std::vector<std::string> _cede(const StateLoan& loan);
  void _seize(StateLoan& loan);
  void _sanction(StateLoan& loan);

  Sim& sim_;
};

}  // namespace dravik

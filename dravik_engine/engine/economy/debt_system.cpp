/*
 * Handles a loan between countries from the request to early repayment, forgiveness or complaint.
 * A request passes the shared conditions in _check, then either becomes a proposal to a player or
 * is decided at once by aiLends and paid out through grant. The loans live in one list in the game
 * state, and the pointers handed out here point into it, so they hold just until a loan is added
 * or removed. The choices that end a loan finish in _close, which also withdraws a pending
 * complaint and lifts the loan's sanctions.
 */
#include "engine/economy/debt_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/season/transfer_guard.h"
#include "model/json_util.h"

namespace dravik {

namespace {

constexpr int kShortestMonths = 3;
constexpr int kLongestMonths = 36;
constexpr double kHighestRate = 0.3;
constexpr double kSmallestLoan = 20;
constexpr double kLenderShare = 0.05;    // of the lender's GDP
constexpr double kBorrowerShare = 0.15;  // of the borrower's GDP, less what it owes
constexpr int kRequestDays = 15;

}  // namespace

DebtSystem::DebtSystem(Sim& sim) : sim_(sim) {}

// Gives the level monthly payment that clears the amount with interest. Borrowing 1200 over 12
// months at 12% a year means 1% a month and about 106.6 per payment. At a zero rate that formula
// would divide zero by zero, so the amount is just split evenly, 100 a month. Months must be above
// zero, which _check ensures before a loan is granted.
double DebtSystem::instalment(double amount, int months, double rate) {
  if (rate <= 0) return amount / months;
  const double i = rate / 12;
  return amount * i / (1 - std::pow(1 + i, -months));
}

// ---- queries -------------------------------------------------------------------------------

std::vector<const StateLoan*> DebtSystem::owedBy(int country) const {
  std::vector<const StateLoan*> out;
  for (const StateLoan& loan : sim_.state.stateLoans)
    if (loan.debtor == country) out.push_back(&loan);
  return out;
}

// Balances include the interest still to come, because grant stores the sum of all instalments, so
// this is more than the principal outstanding.
double DebtSystem::owed(int country) const {
  double sum = 0;
  for (const StateLoan* loan : owedBy(country)) sum += loan->balance;
  return sum;
}

double DebtSystem::maxAsk(int borrower, int lender) const {
  const GameState& s = sim_.state;
  const CountryState& b = s.countries.at(static_cast<std::size_t>(borrower));
  const CountryState& l = s.countries.at(static_cast<std::size_t>(lender));
  // The tighter of the two limits applies. A lender with a GDP of 10000 could give 500; a borrower
  // with a GDP of 2000 that owes 120 may take 300 - 120 = 180, so 180 is the answer. A borrower
  // already over its limit gets 0, not a negative figure.
  return std::max(0.0, std::min(l.gdp * kLenderShare, b.gdp * kBorrowerShare - owed(borrower)));
}

bool DebtSystem::aiLends(int lender, int borrower, double amount, double rate) const {
  const GameState& s = sim_.state;
  const CountryState& l = s.countries.at(static_cast<std::size_t>(lender));
  const CountryState& b = s.countries.at(static_cast<std::size_t>(borrower));
  // The lender must hold three times the amount, so a loan takes at most a third of its treasury.
  if (l.treasury < 3 * amount) return false;
  const double relation = s.relation(lender, borrower);
  if (relation < 0) return false;
  const double debtRatio = b.gdp > 0 ? b.debt / b.gdp : 0;
  // The lowest acceptable yearly rate rises with debt, instability and past misses towards any
  // lender. A debt ratio of 0.5, stability of 60 and one miss give 0.02 + 0.04 + 0.02 + 0.03 =
  // 0.11.
  const double required = debtRatio * 0.04 + 0.04 + (100 - b.stability) / 100 * 0.05 +
                          s.stat("debtMissed_" + std::to_string(borrower)) * 0.03;
  // Good relations lower the bar: at a relation of 50, the 0.11 above becomes 0.06.
  if (rate >= required - relation / 1000) return true;
  // An ally may also accept half the required rate, 0.055 in that example, but the treasury and
  // relation tests above still bind it.
  return s.allied(lender, borrower) && rate >= required / 2;
}

// Returns the reason a loan is not allowed, or nothing if it is. Both ask and grant use it, so a
// request accepted days later is tested again against the state of that day.
std::optional<std::string> DebtSystem::_check(int borrower, int lender, int months, double amount,
                                              double rate) const {
  const GameState& s = sim_.state;
  if (borrower == lender) return "لا يمكن الاقتراض من أنفسنا";
  // Must come before the limit check further down, since maxAsk throws on an id outside the list.
  if (lender < 0 || lender >= s.n() || !s.countries[static_cast<std::size_t>(lender)].alive)
    return "الدولة غير موجودة";
  if (s.atWar(borrower, lender)) return "لا قروض بين دول متحاربة";
  if (months < kShortestMonths || months > kLongestMonths) return "المدة من 3 إلى 36 شهراً";
  // NaN fails every comparison and would slip through the range tests, hence the explicit finite
  // check.
  if (!std::isfinite(rate) || rate < 0 || rate > kHighestRate) return "الفائدة السنوية من 0% إلى 30%";
  if (!std::isfinite(amount) || amount < kSmallestLoan)
    return "أقل مبلغ " + wholeNumber(kSmallestLoan) + " مليون";
  // One overdue instalment to any lender blocks new borrowing until the streak is cleared or that
  // loan is closed.
  for (const StateLoan* loan : owedBy(borrower))
    if (loan->missStreak > 0) return "لدينا أقساط متأخرة لدولة أخرى: سددها أولاً";
  const double most = maxAsk(borrower, lender);
  if (amount > most)
    return "أقصى ما يمكن طلبه من " + s.nameOf(lender) + " الآن " + wholeNumber(most) + " مليون";
  return std::nullopt;
}

// ---- requests and grants -------------------------------------------------------------------

std::pair<std::optional<std::string>, std::string> DebtSystem::ask(int borrower, int lender, int months,
                                                                   double amount, double rate) {
  GameState& s = sim_.state;
  if (std::optional<std::string> why = _check(borrower, lender, months, amount, rate)) return {why, ""};
  // One open request per borrower and lender; asking a different country meanwhile is allowed.
  const bool waiting = std::any_of(s.proposals.begin(), s.proposals.end(), [&](const Proposal& p) {
    return p.type == ProposalType::loan && p.from == borrower && p.to == lender;
  });
  if (waiting) return {"طلبك السابق ما زال بانتظار الرد", ""};
  const std::string lenderName = s.nameOf(lender);
  // A player gets a proposal and no money moves yet, whereas a computer lender answers within this
  // call.
  if (s.isPlayer(lender)) {
    const std::string title = s.nameOf(borrower) + " تطلب قرضاً بقيمة " + wholeNumber(amount) + " مليون";
    const std::string body = "المدة " + countedText(months, nouns::month) + " بفائدة سنوية " +
                             wholeNumber(rate * 100) + "%، القسط الشهري " +
                             wholeNumber(instalment(amount, months, std::max(rate, 0.000001))) +
                             " مليون. إن تأخرت في السداد يمكنك الشكوى لمجلس الأمن.";
    // Carries the terms with the proposal, since no loan exists until grant runs.
    json::object payload;
    payload["amount"] = amount;
    payload["months"] = months;
    payload["rate"] = rate;
    sim_.diplomacy().proposeTo(body, borrower, title, lender, ProposalType::loan, payload, kRequestDays);
    return {std::nullopt, "أُرسل طلب القرض إلى " + lenderName};
  }
  if (!aiLends(lender, borrower, amount, rate)) return {"رفضت " + lenderName + " إقراضنا", ""};
  // The lender's consent is not enough: grant can still refuse, for example over frozen funds.
  if (std::optional<GrantRefusal> refusal = grant(lender, borrower, months, amount, rate))
    return {std::move(refusal->text), ""};
  return {std::nullopt, "وافقت " + lenderName + " ووصل القرض: " + wholeNumber(amount) + " مليون"};
}

// Every refusal comes before the first change to the game state, so a refused loan leaves no trace
// in the list. Returns nothing on success.
std::optional<GrantRefusal> DebtSystem::grant(int lender, int borrower, int months, double amount,
                                              double rate) {
  GameState& s = sim_.state;
  if (std::optional<std::string> why = _check(borrower, lender, months, amount, rate))
    return GrantRefusal{*why};
  // This is the one refusal that sets the second field, which sets a short treasury apart from the
  // other reasons.
  if (s.countries[static_cast<std::size_t>(lender)].treasury < amount)
    return GrantRefusal{"الخزينة لا تكفي لإقراض " + wholeNumber(amount) + " مليون", true};
  CouncilSystem& council = sim_.council();
  if (council.measureOn(lender, "finance"))
    return GrantRefusal{"أموالنا مجمدة بعقوبات مجلس الأمن: لا قروض للخارج"};
  TransferGuard& guard = sim_.guard();
  if (std::optional<std::string> why = guard.blocker(lender, borrower, amount)) return GrantRefusal{*why};

  council.violate(lender, borrower, "finance",
                  "أقرضت " + s.nameOf(borrower) + " " + wholeNumber(amount) + " مليون");
  StateLoan loan;
  loan.id = s.newId();
  loan.lender = lender;
  loan.debtor = borrower;
  loan.principal = amount;
  loan.rate = rate;
  loan.start = s.day;
  loan.months = months;
  loan.instalment = instalment(amount, months, rate);
  // The debt is the sum of all instalments, interest included: the 1200 from the example above is
  // stored as about 1279. Collection then just subtracts payments and never adds interest, only
  // late fines.
  loan.balance = months * loan.instalment;
  // Adding to the list may move its storage, so loan pointers fetched earlier must not be used
  // afterwards.
  s.stateLoans.push_back(loan);
  const bool held = guard.pay(
      lender, borrower, "loan",
      "قرض " + countedText(months, nouns::month) + " بفائدة " + wholeNumber(rate * 100) + "%", amount);
  s.addRelation(lender, borrower, 6);
  // A held loan is announced by the guard and arrives later.
  if (!held)
    sim_.notify(borrower, SimNotice(NoticeKind::success, "وافقت " + s.nameOf(lender) + " على القرض: وصلنا " +
                                                             wholeNumber(amount) + " مليون، القسط الشهري " +
                                                             wholeNumber(loan.instalment) + " مليون"));
  return std::nullopt;
}

// ---- the debtor's and the lender's choices ---------------------------------------------------

StateLoan* DebtSystem::_loan(std::int64_t id) {
  // A linear search by id. Null means the loan is gone, which callers must expect because loans
  // can close at any step.
  std::vector<StateLoan>& all = sim_.state.stateLoans;
  auto it = std::find_if(all.begin(), all.end(), [id](const StateLoan& l) { return l.id == id; });
  return it == all.end() ? nullptr : &*it;
}

std::optional<std::string> DebtSystem::repay(int debtor, std::int64_t loanId) {
  GameState& s = sim_.state;
  const StateLoan* loan = _loan(loanId);
  if (!loan || loan->debtor != debtor) return "الدين غير موجود";
  // Paying early saves no interest, because the balance already contains all of it along with any
  // fines. The values are copied since the notice needs them after the payment.
  const double balance = loan->balance;
  const int lender = static_cast<int>(loan->lender);
  if (s.countries[static_cast<std::size_t>(debtor)].treasury < balance)
    return "الخزينة لا تكفي (" + wholeNumber(balance) + " مليون)";
  // Paying a loan off early is money between the two like any other payment.
  TransferGuard& guard = sim_.guard();
  // Asked before anything is paid, so a blocked transfer leaves the loan as it was.
  if (std::optional<std::string> why = guard.blocker(debtor, lender, balance)) return why;
  guard.pay(debtor, lender, "repay", "سداد كامل لقرض", balance);
  sim_.notify(lender, SimNotice(NoticeKind::success, s.nameOf(debtor) + " سددت دينها لنا بالكامل: " +
                                                         wholeNumber(balance) + " مليون"));
  _close(loanId);
  return std::nullopt;
}

std::optional<std::string> DebtSystem::forgive(int lender, std::int64_t loanId) {
  GameState& s = sim_.state;
  const StateLoan* loan = _loan(loanId);
  if (!loan || loan->lender != lender) return "الدين غير موجود";
  const int debtor = static_cast<int>(loan->debtor);
  // The lender is rewarded for giving up the balance with better relations and up to 3 points of
  // reputation, capped at 100. No money moves.
  s.addRelation(lender, debtor, 20);
  CountryState& l = s.countries[static_cast<std::size_t>(lender)];
  l.reputation = std::min(100.0, l.reputation + 3);
  sim_.notify(debtor, SimNotice(NoticeKind::success, s.nameOf(lender) + " أسقطت عنا دينها البالغ " +
                                                         wholeNumber(loan->balance) + " مليون"));
  // Comes after the notice, which still reads the balance from the loan.
  _close(loanId);
  return std::nullopt;
}

std::optional<std::string> DebtSystem::complain(int lender, std::int64_t loanId, std::string_view remedy) {
  GameState& s = sim_.state;
  const StateLoan* loan = _loan(loanId);
  if (!loan || loan->lender != lender) return "الدين غير موجود";
  // The remedy must match a known key; its label is then quoted to the debtor.
  const auto chosen = std::find_if(std::begin(debtRemedies), std::end(debtRemedies),
                                   [remedy](const DebtRemedy& r) { return r.key == remedy; });
  if (chosen == std::end(debtRemedies)) return "اختر العقوبة المطلوبة";
  const std::string description(chosen->label);
  // The right to complain rests on the current streak, not on past misses. A paid instalment or a
  // seizure resets it, and a new miss is needed.
  if (loan->missStreak == 0) return "لا يمكن الشكوى قبل أن تتأخر الدولة المدينة عن قسط";
  const std::vector<Resolution>& all = s.council.resolutions;
  // Just one vote per loan at a time; once it is decided, a further complaint can be filed.
  const bool pending = std::any_of(all.begin(), all.end(), [loanId](const Resolution& r) {
    return r.loanId == loanId && r.state == "pending";
  });
  if (pending) return "الشكوى قيد التصويت في مجلس الأمن";
  const int debtor = static_cast<int>(loan->debtor);
  const double balance = loan->balance;
  sim_.council().fileComplaint(lender, debtor, loanId, remedy);
  sim_.notify(debtor, SimNotice(NoticeKind::danger,
                                s.nameOf(lender) + " اشتكت علينا في مجلس الأمن بسبب ديننا المتأخر (" +
                                    wholeNumber(balance) + " مليون). المطلوب: " + description +
                                    ". سدد الآن لتسقط الشكوى",
                                {.alert = true}));
  return std::nullopt;
}

}  // namespace dravik

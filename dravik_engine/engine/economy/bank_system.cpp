/*
 * Lends money to countries, collects it back in monthly instalments and punishes those that miss
 * them. A loan's balance carries its whole interest from the first day, so paying is plain
 * subtraction and a fine simply makes the balance larger. The daily pass either collects an
 * instalment or records a miss. A miss costs a borrower its pledged province at the second one in
 * arrears, or, without a pledge it still owns, leads up a ladder of modifiers, council sanctions
 * and seizure. Whenever a payment or a closed loan leaves no arrears, the punishments are lifted,
 * found again by their labels and by keys kept in the state's stats.
 */
#include "engine/economy/bank_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/land_system.h"

namespace dravik {

namespace {

// Money in this code is counted in millions, so this is 50 million.
constexpr double kMinLoan = 50;
constexpr double kCeilingFloor = 300'000;  // 300 billion, for countries of a small GDP
constexpr int kLoanMonthDays = 30;
// Share of the missed instalment, not of the whole balance, that is added to the debt.
constexpr double kLateFine = 0.1;
constexpr double kEarlyRepayment = 1.03;
constexpr double kPaidOffBelow = 0.5;  // what is left of a balance after rounding is forgiven
constexpr int kPunishmentDays = 365;
constexpr int kBankSanctionDays = 36'500;
// The two labels are also how _lift recognises the bank's modifiers among a country's others, so a
// punishment pushed under another label would not be removed.
constexpr char kFreezeLabel[] = "تجميد البنك الدولي";
constexpr char kSanctionLabel[] = "عقوبات البنك الدولي";
constexpr char kPaidOff[] = "سددنا قرض البنك الدولي بالكامل";

const NoticeOptions kAlarm{.pause = true, .alert = true};

// The closing underscore keeps countries apart: without it the prefix of country 1 would also
// match the keys of country 12.
std::string resolutionKeyPrefix(int country) {
  return "bankRes_" + std::to_string(country) + "_";
}

// The pointer is good only until the country's loan list changes. That is why the methods pass
// loan ids to each other and look the loan up again after a call that may touch the list.
Loan* loanById(CountryState& c, std::int64_t id) {
  auto it = std::find_if(c.loans.begin(), c.loans.end(), [id](const Loan& l) { return l.id == id; });
  return it == c.loans.end() ? nullptr : &*it;
}

// Ends every pointer and reference into this country's loans; an unknown id changes nothing.
void dropLoan(CountryState& c, std::int64_t id) {
  std::erase_if(c.loans, [id](const Loan& l) { return l.id == id; });
}

// Takes the amount off but stops at 0: 4 lowered by 10 gives 0, not -6.
void lower(double& figure, double by) {
  figure = std::max(0.0, figure - by);
}

}  // namespace

BankSystem::BankSystem(Sim& sim) : sim_(sim) {}

// ---- queries -------------------------------------------------------------------------------

bool BankSystem::inDefault(int country) const {
  // One overdue loan is enough to put the whole country in default. An index outside the country
  // list counts as not in default.
  const GameState& state = sim_.state;
  if (country < 0 || country >= state.n()) return false;
  const std::vector<Loan>& loans = state.countries[static_cast<std::size_t>(country)].loans;
  return std::any_of(loans.begin(), loans.end(), [](const Loan& loan) { return loan.overdue > 0; });
}

// Returns the refusal text, or nothing when lending is allowed; the other blockers here follow the
// same convention.
std::optional<std::string> BankSystem::eraBlocker() const {
  if (sim_.state.medieval()) return "لا مصرف يقرض الدول في هذا العصر";
  return std::nullopt;
}

// Debt, low stability and past misses raise the rate. With debt at half of GDP, stability 60 and 2
// misses it is 0.04 + 0.12 + 0.024 + 0.04 = 0.224 a year. The lower clamp matters to borrow, which
// divides by a term that would be 0 at a rate of 0.
double BankSystem::rateFor(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const double debtRatio = c.gdp > 0 ? c.debt / c.gdp : 0;
  const double missed = s.stat("bankMissed_" + std::to_string(country));
  return std::clamp(debtRatio * 0.08 + 0.12 + (100 - c.stability) / 100 * 0.06 + missed * 0.02, 0.12, 0.40);
}

// Balances include interest still to come and late fines, so a loan takes up more of the ceiling
// than the sum that was paid out.
double BankSystem::outstanding(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  double sum = 0;
  for (const Loan& loan : c.loans) sum += loan.balance;
  return sum;
}

// A GDP of 100,000 is lifted to the floor of 300,000; with 120,000 outstanding, 180,000 is left.
// Fines or a shrinking GDP can push the debt over the ceiling, and the answer is then 0 rather
// than negative.
double BankSystem::maxBorrow(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  return std::max(0.0, std::max(c.gdp, kCeilingFloor) - outstanding(country));
}

double BankSystem::pledgeLimit(int province) const {
  return 0.5 * sim_.lands().value(province);
}

// Loans without a pledge store -1, so asking for province -1 would find one of them. pledgeBlocker
// therefore checks the range before it comes here.
const Loan* BankSystem::pledgeOf(int country, int province) const {
  const GameState& s = sim_.state;
  if (country < 0 || country >= s.n()) return nullptr;
  for (const Loan& loan : s.countries[static_cast<std::size_t>(country)].loans)
    if (loan.pledge == province) return &loan;
  return nullptr;
}

std::optional<std::string> BankSystem::pledgeBlocker(int country, int province) const {
  if (province < 0 || province >= static_cast<int>(sim_.state.provinces.size())) return "إقليم غير موجود";
  if (pledgeOf(country, province)) return "هذا الإقليم مرهون بقرض آخر";
  return sim_.lands().blocker(country, province);
}

// ---- the borrower's operations -------------------------------------------------------------

std::optional<std::string> BankSystem::borrow(int country, int months, std::optional<int> pledge,
                                              double amount) {
  // Every check runs before the first change, so a refusal leaves the country as it was. The era,
  // council and arrears checks bind computer countries too; only the pledge is asked of players
  // alone.
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (std::optional<std::string> era = eraBlocker()) return era;
  if (sim_.council().measureOn(country, "finance"))
    return "البنك الدولي لا يقرضنا: أموالنا مجمدة بعقوبات مجلس الأمن";
  if (months != 6 && months != 12 && months != 24) return "مدة القرض غير متاحة";
  // The finite test is needed for NaN, which compares false with everything and would slip past
  // both the minimum and the ceiling.
  if (!std::isfinite(amount) || amount < kMinLoan) return "أقل قرض " + wholeNumber(kMinLoan) + " مليون";
  if (inDefault(country)) return "البنك الدولي يرفض: لديك دفعات متأخرة لم تُسدَّد";
  const double ceiling = maxBorrow(country);
  if (amount > ceiling) {
    return "الحد المتاح لنا " + wholeNumber(ceiling) +
           " مليون (مثل ناتجنا المحلي، و300 مليار على الأقل، ناقص قروضنا)";
  }
  const bool player = s.isPlayer(country);
  if (player) {
    if (!pledge) {
      return "البنك الدولي يقرض برهن فقط: اختر إقليماً من أقاليمك ترهنه (حدّث اللعبة إن لم تجد هذا الخيار)";
    }
    std::optional<std::string> why = pledgeBlocker(country, *pledge);
    // The name is looked up only for a province that exists; for a bad index the plain reason from
    // pledgeBlocker is returned below without touching the atlas.
    if (why && *pledge >= 0 && *pledge < static_cast<int>(s.provinces.size())) {
      return "لا يمكن رهن " + sim_.atlas().provinces[static_cast<std::size_t>(*pledge)].nameAr + ": " + *why;
    }
    if (why) return why;
    // This limit comes on top of the country's ceiling, so a player's loan must fit under both.
    const double limit = pledgeLimit(*pledge);
    if (amount > limit) {
      return "أقصى قرض برهن " + sim_.atlas().provinces[static_cast<std::size_t>(*pledge)].nameAr + " هو " +
             wholeNumber(limit) + " مليون (نصف قيمتها)";
    }
  }

  const double rate = rateFor(country);
  const double monthly = rate / 12;
  // The level payment that clears principal and interest in the given months. For 1000 over 12
  // months at 0.12 a year, monthly is 0.01, the instalment about 88.85 and the starting balance
  // about 1066.2.
  const double instalment = amount * monthly / (1 - std::pow(1 + monthly, -months));
  Loan loan;
  loan.id = s.newId();
  loan.principal = amount;
  loan.rate = rate;
  // The day of the month for collection follows from this: daily counts 30-day steps from it.
  loan.startDay = s.day;
  loan.months = months;
  loan.instalment = instalment;
  loan.balance = months * instalment;
  // A computer country's pledge is ignored: only players pledge land.
  loan.pledge = player ? *pledge : -1;
  c.loans.push_back(loan);
  c.treasury += amount;
  c.ledger["loans"] += amount;
  return std::nullopt;
}

// Pays one instalment by hand, either to work off a miss or to get ahead of the calendar. No part
// payment is taken: the treasury must cover the full sum.
std::optional<std::string> BankSystem::payInstalment(int country, std::int64_t loanId) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  Loan* loan = loanById(c, loanId);
  if (!loan) return "القرض غير موجود";
  // The last payment can be smaller than the rest, because the balance is all that is left to pay.
  const double amount = std::min(loan->instalment, loan->balance);
  if (c.treasury < amount) return "الخزينة لا تكفي للقسط (" + wholeNumber(amount) + " مليون)";
  c.treasury -= amount;
  c.ledger["loanPayments"] -= amount;
  loan->balance -= amount;
  ++loan->paid;
  // Arrears come first. With 2 overdue, one payment leaves 1 and the country stays in default;
  // with none overdue, the payment is banked in paidAhead and daily skips one collection for it.
  if (loan->overdue >= 1) {
    --loan->overdue;  // a missed instalment made good
  } else {
    ++loan->paidAhead;  // the next due instalment is skipped
  }
  // May remove the loan, so the loan pointer must not be used after this. It runs before the
  // lifting check so that a loan just closed no longer counts as arrears.
  _closeIfPaid(country, loanId);
  _liftIfCurrent(country);
  return std::nullopt;
}

std::optional<std::string> BankSystem::repay(int country, std::int64_t loanId) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const Loan* loan = loanById(c, loanId);
  if (!loan) return "القرض غير موجود";
  // The 3 % is charged on a balance that already holds the interest of the remaining months: a
  // balance of 1000 costs 1030.
  const double cost = loan->balance * kEarlyRepayment;
  if (c.treasury < cost) return "الخزينة لا تكفي (" + wholeNumber(cost) + " مليون)";
  c.treasury -= cost;
  // Dropping the loan also drops its overdue count, so paying off the only loan in arrears lifts
  // the punishments on the next line.
  dropLoan(c, loanId);
  _liftIfCurrent(country);
  return std::nullopt;
}

// ---- the daily collection ------------------------------------------------------------------

void BankSystem::daily() {
  GameState& s = sim_.state;
  for (int ci = 0; ci < s.n(); ++ci) {
    CountryState& c = s.countries[static_cast<std::size_t>(ci)];
    if (!c.alive || c.loans.empty()) continue;
    // The loop walks a copy because a collection can remove loans from the real list. Amounts are
    // read from the live loan found by id, never from the copy.
    const std::vector<Loan> loans = c.loans;
    for (const Loan& taken : loans) {
      const std::int64_t age = s.day - taken.startDay;
      // A loan taken on day 100 falls due on days 130, 160 and so on. Its number of months sets no
      // end here: fines are collected by further instalments until the balance is gone.
      if (age <= 0 || age % kLoanMonthDays != 0) continue;
      Loan* loan = loanById(c, taken.id);
      if (!loan) continue;
      // An instalment paid early uses up this due day without touching the treasury.
      if (loan->paidAhead >= 1) {
        --loan->paidAhead;
        continue;
      }
      const double due = std::min(loan->instalment, loan->balance);
      // An instalment is paid whole or missed. Loans are served in list order, so an earlier one
      // can empty the treasury and leave a later one due the same day unpaid.
      if (c.treasury < due) {
        _miss(ci, taken.id, due);
        continue;
      }
      c.treasury -= due;
      c.ledger["loanPayments"] -= due;
      loan->balance -= due;
      ++loan->paid;
      loan->overdue = 0;  // paid on its day: every earlier miss of the loan is cleared
      _closeIfPaid(ci, taken.id);
      _liftIfCurrent(ci);
    }
  }
}

void BankSystem::_closeIfPaid(int country, std::int64_t loanId) {
  CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const Loan* loan = loanById(c, loanId);
  // Half a million or less counts as paid, so rounding in the instalments does not keep a loan
  // open for a tiny rest.
  if (!loan || loan->balance > kPaidOffBelow) return;
  dropLoan(c, loanId);
  sim_.notify(country, SimNotice(NoticeKind::success, kPaidOff));
}

// Counts the miss and adds the fine first, so that the punishments below see the new overdue
// number and a balance that includes the fine.
void BankSystem::_miss(int country, std::int64_t loanId, double due) {
  GameState& s = sim_.state;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  Loan& loan = *loanById(c, loanId);
  // overdue goes down again as the borrower pays; missed only grows.
  ++loan.overdue;
  ++loan.missed;
  // A missed 100 adds 10 to the balance. The instalment stays the same, so the fine lengthens the
  // repayment instead of raising the monthly sum.
  loan.balance += kLateFine * due;
  // Counted per country and not reset by _lift, so each miss adds 2 points to the rate of later
  // loans, up to the cap in rateFor.
  s.stats["bankMissed_" + std::to_string(country)] += 1;

  const int pledge = loan.pledge;
  // Ownership is checked at each miss, since the province may have changed hands after the loan
  // was taken.
  const bool pledgeHeld = pledge >= 0 && pledge < static_cast<int>(s.provinces.size()) &&
                          s.provinces[static_cast<std::size_t>(pledge)].owner == country;
  if (!pledgeHeld) {
    // No pledge, or the pledged land was lost: the ladder of punishments.
    _punish(country, loan, due);
    return;
  }
  if (loan.overdue >= 2) {
    // Removes the loan from the list, so the loan reference is dead once this returns.
    _takePledge(country, loanId);
    return;
  }
  lower(c.reputation, 10);
  sim_.notify(country, SimNotice(NoticeKind::danger,
                                 "لم نسدد دفعة البنك الدولي (" + wholeNumber(due) +
                                     " مليون): غرامة تأخير 10%. إن فاتت الدفعة القادمة يأخذ البنك " +
                                     sim_.atlas().provinces[static_cast<std::size_t>(pledge)].nameAr +
                                     " المرهونة. سدّد الآن من «المالية» ← «البنك الدولي»",
                                 kAlarm));
}

// Picks the step by the loan's overdue count, not its lifetime misses, so a borrower who catches
// up starts again at the first step.
void BankSystem::_punish(int country, const Loan& loan, double due) {
  GameState& s = sim_.state;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  const std::int64_t until = s.day + kPunishmentDays;
  // Kept aside because the loan argument refers into the country's list, which may change while
  // sanctions are imposed.
  const std::int64_t loanId = loan.id;
  std::string text;
  if (loan.overdue == 1) {
    lower(c.reputation, 10);
    lower(c.approval, 5);
    text = "لم نسدد دفعة البنك الدولي (" + wholeNumber(due) +
           " مليون): غرامة تأخير 10% وتراجع سمعتنا ورضا الشعب. الدفعة القادمة إن فاتت تجمّد تجارتنا وأموالنا";
  } else if (loan.overdue == 2) {
    c.tempModifiers.push_back(TempModifier{"tradeIncome", -0.5, until, kFreezeLabel});
    lower(c.approval, 10);
    lower(c.stability, 5);
    _sanction(country, {"finance", "trade"});
    text =
        "البنك الدولي جمّد أصولنا: -50% من دخل التجارة، وعقوبات مالية وتجارية من مجلس الأمن لا تُرفع حتى "
        "نسدد. الدفعة الثالثة إن فاتت تجلب عقوبات تشل الدولة";
  } else {
    // Every miss from the third on lands here, so a fourth adds these modifiers again and takes
    // from the treasury again.
    c.tempModifiers.push_back(TempModifier{"constructionSpeed", -0.7, until, kSanctionLabel});
    c.tempModifiers.push_back(TempModifier{"researchSpeed", -0.7, until, kSanctionLabel});
    c.tempModifiers.push_back(TempModifier{"gdpGrowth", -0.03, until, kSanctionLabel});
    lower(c.stability, 15);
    lower(c.approval, 10);
    lower(c.reputation, 15);
    // Two calls, so each pair is judged on its own: finance and trade usually stand since the
    // second miss, while arms and energy are new.
    _sanction(country, {"finance", "trade"});
    _sanction(country, {"arms", "energy"});
    // Imposing may have run the council's own effects; find the loan again.
    Loan& owed = *loanById(c, loanId);
    // Takes what the treasury holds but no more than is owed: a treasury of 800 against a balance
    // of 500 loses 500. A negative treasury gives 0.
    const double seized = std::min(std::max(0.0, c.treasury), owed.balance);
    c.treasury -= seized;
    owed.balance -= seized;
    s.addNews(NewsItem(s.day, NewsKind::economy,
                       "البنك الدولي يفرض عقوبات قاسية على " + s.nameOf(country) + " لتخلفها عن السداد",
                       {.countries = {country}, .importance = 2}));
    text = "عقوبات البنك الدولي القاسية: صودرت " + wholeNumber(seized) +
           " مليون من الخزينة، وتباطأ البناء والبحث 70%، وانهار النمو والاستقرار، وحظر سلاح وطاقة من مجلس "
           "الأمن لا يُرفع حتى نسدد";
  }
  sim_.recomputeModifiers(c);
  sim_.notify(country, SimNotice(NoticeKind::danger, std::move(text), kAlarm));
}

// Does nothing when all the measures are already in force, whoever imposed them. No key is stored
// then, so _lift leaves a resolution that is not the bank's alone.
void BankSystem::_sanction(int country, const std::vector<std::string>& measures) {
  CouncilSystem& council = sim_.council();
  if (std::all_of(measures.begin(), measures.end(),
                  [&](const std::string& m) { return council.measureOn(country, m); }))
    return;
  const std::int64_t id = council.impose(country, ResolutionType::sanctions, measures, kBankSanctionDays).id;
  // The id goes into the key itself, as in bankRes_7_42 for resolution 42 on country 7; _lift
  // reads it back from there and ignores the value.
  sim_.state.stats.insertOrAssign(resolutionKeyPrefix(country) + std::to_string(id), 1);
}

void BankSystem::_takePledge(int country, std::int64_t loanId) {
  GameState& s = sim_.state;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  // A copy, because the loan is dropped on the next line while its pledge and balance are still
  // needed for the seizure and the texts.
  const Loan loan = *loanById(c, loanId);
  dropLoan(c, loanId);
  LandSystem& lands = sim_.lands();
  lands.seize(loan.pledge, country, loan.balance);
  // Must follow dropLoan: the lost loan was overdue and would otherwise keep the country in
  // default.
  _liftIfCurrent(country);
  const std::string& place = sim_.atlas().provinces[static_cast<std::size_t>(loan.pledge)].nameAr;
  sim_.notify(country, SimNotice(NoticeKind::danger,
                                 "تخلّفنا عن سداد قرض البنك الدولي فأخذ " + place +
                                     " المرهونة وأُغلق القرض. نستطيع استعادتها بـ" +
                                     wholeNumber(loan.balance) + " مليون خلال " + lands.buybackSpanText() +
                                     " من «السوق» ← «الأراضي»، وبعدها يعرضها البنك في المزاد",
                                 {.province = loan.pledge, .pause = true, .alert = true}));
  s.addNews(
      NewsItem(s.day, NewsKind::economy,
               "البنك الدولي يستولي على " + place + " المرهونة بعد تخلّف " + s.nameOf(country) + " عن السداد",
               {.countries = {country}, .importance = 2, .province = loan.pledge}));
}

// ---- lifting the punishments ---------------------------------------------------------------

void BankSystem::_liftIfCurrent(int country) {
  // Arrears on any other loan keep the punishments in place, even when the loan just paid is in
  // order.
  if (!inDefault(country)) _lift(country);
}

void BankSystem::_lift(int country) {
  GameState& s = sim_.state;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  const std::size_t removed = std::erase_if(c.tempModifiers, [](const TempModifier& t) {
    return t.label == kFreezeLabel || t.label == kSanctionLabel;
  });
  // Keys are gathered first and erased afterwards, because erasing from the stats while walking
  // them could break the loop.
  const std::string prefix = resolutionKeyPrefix(country);
  std::vector<std::string> keys;
  for (const auto& [key, value] : s.stats)
    if (key.starts_with(prefix)) keys.push_back(key);
  for (const std::string& key : keys) {
    s.stats.erase(key);
    std::int64_t id = 0;
    // These point into the copy of the key held in the list, so they stay good after the erase
    // above.
    const char* first = key.data() + prefix.size();
    const char* last = key.data() + key.size();
    // A key without a readable id is still removed from the stats but lifts no resolution.
    if (std::from_chars(first, last, id).ec != std::errc{}) continue;
    for (Resolution& r : s.council.resolutions)
      if (r.id == id && r.state == "passed") r.state = "lifted";
  }
  if (!keys.empty()) sim_.economy().updateTradeEfficiency();
  // Ordinary monthly payments come through here too; with nothing to lift, no notice is sent.
  if (removed == 0 && keys.empty()) return;
  sim_.recomputeModifiers(c);
  sim_.notify(country,
              SimNotice(NoticeKind::success, "رفع البنك الدولي التجميد والعقوبات بعد انتظام السداد"));
}

}  // namespace dravik

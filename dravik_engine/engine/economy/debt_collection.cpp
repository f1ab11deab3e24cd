// The daily collection of loans between countries, and the council's verdicts
// on a lender's complaint.
#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/economy/debt_system.h"
#include "engine/economy/economy_system.h"
#include "engine/war/army_command.h"

namespace dravik {

namespace {

// Loan months are counted from the loan's own start day in blocks of 30 days, so they follow no
// calendar.
constexpr int kLoanMonthDays = 30;
constexpr double kLateFine = 0.05;
// In millions, like the loan amounts. A remainder this small counts as paid, so a rounding
// leftover cannot keep a loan open.
constexpr double kPaidOffBelow = 0.5;
constexpr double kDailySeizure = 0.05;
constexpr int kSanctionDays = 720;
constexpr int kMostProvinces = 3;
// Doubles as the key by which _close finds the modifiers that _sanction added, so both must use
// this same constant.
constexpr char kSanctionLabel[] = "عقوبات دين مجلس الأمن";

// The range test comes before the lookup, so an id such as -1 gives false instead of reading
// outside the list.
bool alive(const GameState& s, std::int64_t country) {
  return country >= 0 && country < s.n() && s.countries[static_cast<std::size_t>(country)].alive;
}

void lower(double& figure, double by) {
  figure = std::max(0.0, figure - by);
}

}  // namespace

void DebtSystem::daily() {
  GameState& s = sim_.state;
  // The pass runs over a copy because _close erases from s.stateLoans. The copy supplies just the
  // id and the two parties; _collect looks the live loan up again, so balances are never changed
  // on the copy.
  const std::vector<StateLoan> loans = s.stateLoans;
  for (const StateLoan& copy : loans) {
    // Nobody is left to pay, or to be paid.
    if (!alive(s, copy.debtor) || !alive(s, copy.lender)) {
      // Closing here cancels whatever balance is left and notifies neither side.
      _close(copy.id);
      continue;
    }
    _collect(copy.id);
  }
}

// Takes the daily seizure first, if the council has ordered one, and then the instalment if today
// is a due day. Both can fall on the same day, and the instalment is then measured against the
// treasury and balance the seizure has left.
void DebtSystem::_collect(std::int64_t loanId) {
  GameState& s = sim_.state;
  StateLoan* loan = _loan(loanId);
  if (!loan) return;
  CountryState& debtor = s.countries[static_cast<std::size_t>(loan->debtor)];
  CountryState& lender = s.countries[static_cast<std::size_t>(loan->lender)];
  if (loan->seized) {
    // A treasury of 1000 yields 50 today and 47.5 tomorrow if nothing else changes. A negative
    // treasury yields nothing, and the balance caps the take.
    const double take = std::min(loan->balance, std::max(0.0, debtor.treasury) * kDailySeizure);
    if (take > 0) {
      debtor.treasury -= take;
      lender.treasury += take;
      loan->balance -= take;
      if (loan->balance <= kPaidOffBelow) {
        _settle(loanId);
        // _settle has erased the loan, so the pointer must not be used past this point.
        return;
      }
    }
  }
  const std::int64_t age = s.day - loan->start;
  // The age test keeps the start day out, since 0 % 30 is also 0. Payments fall due on days 30,
  // 60, 90 and so on after the start.
  if (age < 1 || age % kLoanMonthDays != 0) return;
  // The last payment may be smaller: with 40 left on an instalment of 100, 40 is due.
  const double due = std::min(loan->instalment, loan->balance);
  // There is no part payment. A treasury of 99 against 100 due pays nothing and counts as a miss.
  if (debtor.treasury < due) {
    _miss(*loan, due);
    return;
  }
  debtor.treasury -= due;
  lender.treasury += due;
  debtor.ledger["loanPayments"] -= due;
  loan->balance -= due;
  ++loan->paid;
  // Ends the lender's right to complain and lets the debtor borrow again, as both depend on the
  // streak. The total in missed stays.
  loan->missStreak = 0;
  if (loan->balance <= kPaidOffBelow) _settle(loanId);
}

// The unpaid instalment simply stays in the balance and the fine is added to it: missing 100
// raises the balance by 5. The instalment itself is unchanged, so repayment runs on past the
// agreed months.
void DebtSystem::_miss(StateLoan& loan, double due) {
  GameState& s = sim_.state;
  const int debtor = static_cast<int>(loan.debtor);
  const int lender = static_cast<int>(loan.lender);
  ++loan.missStreak;
  ++loan.missed;
  loan.balance += kLateFine * due;
  // Kept per country rather than per loan, so it outlives the loan. aiLends reads it and asks 3
  // points more interest for each miss.
  s.stats["debtMissed_" + std::to_string(debtor)] += 1;
  lower(s.countries[static_cast<std::size_t>(debtor)].reputation, 3);
  s.addRelation(lender, debtor, -6);
  sim_.notify(debtor, SimNotice(NoticeKind::danger,
                                "لم نسدد قسط دين " + s.nameOf(lender) + " (" + wholeNumber(due) +
                                    " مليون): غرامة 5%، ويحق لها الآن الشكوى علينا في مجلس الأمن",
                                {.alert = true}));
  sim_.notify(lender, SimNotice(NoticeKind::warning,
                                s.nameOf(debtor) + " لم تسدد قسط دينها لنا (" + wholeNumber(due) +
                                    " مليون). يمكنك الشكوى لمجلس الأمن من شاشة القروض",
                                {.alert = true}));
  // A computer lender goes to the council at the second miss in a row; while
  // its complaint is pending the refusal is dropped.
  if (!s.isPlayer(lender) && loan.missStreak >= 2) (void)complain(lender, loan.id, "seize");
}

// Announces the full payment to both sides and then closes the loan. The notices come first
// because they need the loan's parties.
void DebtSystem::_settle(std::int64_t loanId) {
  GameState& s = sim_.state;
  const StateLoan* loan = _loan(loanId);
  if (!loan) return;
  const int debtor = static_cast<int>(loan->debtor);
  const int lender = static_cast<int>(loan->lender);
  sim_.notify(debtor, SimNotice(NoticeKind::success, "سددنا ديننا لـ" + s.nameOf(lender) + " بالكامل"));
  sim_.notify(lender, SimNotice(NoticeKind::success, s.nameOf(debtor) + " سددت دينها لنا بالكامل"));
  _close(loanId);
}

void DebtSystem::_close(std::int64_t loanId) {
  GameState& s = sim_.state;
  const StateLoan* loan = _loan(loanId);
  if (!loan) return;
  // Copied out before the erase, which leaves the loan pointer dangling.
  const bool sanctioned = loan->sanctioned;
  const std::int64_t debtor = loan->debtor;
  std::erase_if(s.stateLoans, [loanId](const StateLoan& l) { return l.id == loanId; });
  // daily() also closes loans whose debtor id failed the range test, so it is tested again before
  // indexing.
  if (sanctioned && debtor >= 0 && debtor < s.n()) {
    CountryState& c = s.countries[static_cast<std::size_t>(debtor)];
    std::erase_if(c.tempModifiers, [](const TempModifier& t) { return t.label == kSanctionLabel; });
    sim_.recomputeModifiers(c);
  }
  // A resolution that carries no loan has an empty loanId, which equals no id and so is left
  // alone. Verdicts already decided keep their state.
  for (Resolution& r : s.council.resolutions)
    if (r.loanId == loanId && r.state == "pending") r.state = "withdrawn";
}

// ---- the council's verdicts ----------------------------------------------------------------

void DebtSystem::enforce(Resolution& resolution) {
  if (!resolution.loanId) return;
  const std::int64_t loanId = *resolution.loanId;
  StateLoan* loan = _loan(loanId);
  // The loan may have been closed since the complaint was filed; there is then nothing to enforce.
  if (!loan) return;
  const std::string remedy = resolution.remedy.value_or("seize");
  if (remedy == "land") {
    GameState& s = sim_.state;
    const int debtor = static_cast<int>(loan->debtor);
    const int lender = static_cast<int>(loan->lender);
    // An empty result means no province could be handed over, and the verdict falls back to
    // seizing money.
    const std::vector<std::string> ceded = _cede(*loan);
    if (!ceded.empty()) {
      const std::string names = joinTexts(ceded, "، ");
      s.addNews(NewsItem(s.day, NewsKind::council,
                         "بقرار مجلس الأمن: " + s.nameOf(debtor) + " تسلّم " + names + " إلى " +
                             s.nameOf(lender) + " سداداً لدينها",
                         {.countries = {debtor, lender}, .importance = 3}));
      sim_.notify(lender,
                  SimNotice(NoticeKind::success, "نفّذ مجلس الأمن حكمه: انتقلت إلينا " + names + " وسقط الدين",
                            {.pause = true, .alert = true}));
      sim_.notify(debtor,
                  SimNotice(NoticeKind::danger,
                            "خسرنا " + names + " لصالح " + s.nameOf(lender) + " بقرار مجلس الأمن بسبب الدين",
                            {.pause = true, .alert = true}));
      // The whole balance lapses, whatever the ceded provinces were worth.
      _close(loanId);
      return;
    }
    _seize(*loan);
    return;
  }
  if (remedy == "seize") {
    _seize(*loan);
    return;
  }
  _sanction(*loan);
}

// Takes what the treasury holds at once, up to the balance, and marks the loan so that _collect
// cuts 5% daily from then on. With 300 in the treasury and 500 owed, 300 moves now and 200
// remains. Regular instalments continue alongside.
void DebtSystem::_seize(StateLoan& loan) {
  GameState& s = sim_.state;
  const int debtor = static_cast<int>(loan.debtor);
  const int lender = static_cast<int>(loan.lender);
  CountryState& d = s.countries[static_cast<std::size_t>(debtor)];
  const double taken = std::min(std::max(0.0, d.treasury), loan.balance);
  d.treasury -= taken;
  s.countries[static_cast<std::size_t>(lender)].treasury += taken;
  loan.balance -= taken;
  loan.seized = true;
  loan.missStreak = 0;
  sim_.notify(lender, SimNotice(NoticeKind::success, "صادر مجلس الأمن لنا " + wholeNumber(taken) +
                                                         " مليون من خزينة " + s.nameOf(debtor) +
                                                         "، والباقي يُقتطع يومياً حتى السداد"));
  sim_.notify(debtor, SimNotice(NoticeKind::danger,
                                "صادر مجلس الأمن " + wholeNumber(taken) + " مليون من خزينتنا لصالح " +
                                    s.nameOf(lender) + "، وسيُقتطع 5% من خزينتنا يومياً حتى سداد الدين",
                                {.pause = true, .alert = true}));
  // Must stay last: _settle erases the loan that the reference points to.
  if (loan.balance <= kPaidOffBelow) _settle(loan.id);
}

// Leaves the balance and the instalments as they are and puts pressure on the debtor instead. The
// modifiers carry an end day 720 days ahead, but _close removes them sooner if the loan ends
// first.
void DebtSystem::_sanction(StateLoan& loan) {
  GameState& s = sim_.state;
  const int debtor = static_cast<int>(loan.debtor);
  CountryState& d = s.countries[static_cast<std::size_t>(debtor)];
  const std::int64_t until = s.day + kSanctionDays;
  d.tempModifiers.push_back(TempModifier{"tradeIncome", -0.4, until, kSanctionLabel});
  d.tempModifiers.push_back(TempModifier{"gdpGrowth", -0.01, until, kSanctionLabel});
  lower(d.reputation, 10);
  sim_.recomputeModifiers(d);
  loan.sanctioned = true;
  sim_.notify(debtor,
              SimNotice(NoticeKind::danger,
                        "عقوبات مجلس الأمن علينا حتى نسدد دين " + s.nameOf(static_cast<int>(loan.lender)) +
                            ": -40% من دخل التجارة وتراجع النمو",
                        {.pause = true, .alert = true}));
}

// Moves one to three provinces to the lender and returns their names, or returns an empty list and
// changes nothing. The caller closes the loan.
std::vector<std::string> DebtSystem::_cede(const StateLoan& loan) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const int debtor = static_cast<int>(loan.debtor);
  const int lender = static_cast<int>(loan.lender);
  const std::vector<int>& owned = sim_.index.owned(debtor);
  const int capital = atlas.countries[static_cast<std::size_t>(debtor)].capitalProvince;
  struct Candidate {
    int province;
    bool besideLender;
    double population;
  };
  std::vector<Candidate> candidates;
  for (int p : owned) {
    const ProvinceState& ps = s.provinces[static_cast<std::size_t>(p)];
    const ProvinceDef& def = atlas.provinces[static_cast<std::size_t>(p)];
    // Capitals are spared, and so is land the debtor owns but does not control, since it cannot
    // hand that over.
    if (p == capital || def.capital || ps.controller() != debtor) continue;
    const bool beside = std::any_of(def.neighbors.begin(), def.neighbors.end(), [&](int n) {
      return s.provinces[static_cast<std::size_t>(n)].controller() == lender;
    });
    candidates.push_back({p, beside, ps.population});
  }
  if (candidates.empty()) return {};
  // Provinces touching land the lender controls come first, then the least populated. A bordering
  // province of 5 million goes before a distant one of 1 million; ties keep the index order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.besideLender != b.besideLender) return a.besideLender;
    return a.population < b.population;
  });
  const double gdp = s.countries[static_cast<std::size_t>(debtor)].gdp;
  // Prices a province at the debtor's average GDP per owned province. With a GDP of 1000 and 10
  // provinces each counts for 100, so a balance of 250 asks for 3; a balance of 900 would ask for
  // 9 and is held to 3.
  const double perProvince = std::max(1.0, gdp / std::max<double>(1, static_cast<double>(owned.size())));
  const int wanted =
      static_cast<int>(std::clamp(std::ceil(loan.balance / perProvince), 1.0, double{kMostProvinces}));
  const int count = std::min(wanted, static_cast<int>(candidates.size()));

  std::vector<std::string> names;
  ArmyCommand& command = sim_.command();
  for (int k = 0; k < count; ++k) {
    const int p = candidates[static_cast<std::size_t>(k)].province;
    ProvinceState& ps = s.provinces[static_cast<std::size_t>(p)];
    ps.owner = lender;
    ps.occupier = -1;
    ps.siegeDays = 0;
    ps.besieger = -1;
    ps.unrest = std::min(100.0, ps.unrest + 20);
    names.push_back(atlas.provinces[static_cast<std::size_t>(p)].nameAr);
    for (Army& army : s.armies) {
      // The debtor's armies standing in the province are moved to its capital, while those with a
      // sea target are left alone.
      if (army.owner != debtor || army.province != p || army.seaTarget >= 0) continue;
      const std::optional<int> home = command.capitalOf(debtor);
      if (!home) continue;
      army.province = *home;
      // The old route started from the ceded province, so it is dropped with the landing orders.
      army.path.clear();
      army.embarkAt = -1;
      army.landingGoal = -1;
    }
  }
  // Ownership was written straight into the provinces, so the index and the economy's cached
  // effects must be refreshed once all transfers are done.
  sim_.index.invalidateBorders();
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();
  return names;
}

}  // namespace dravik

// Loans between countries: what may be asked, how a computer lender answers,
// the monthly collection with its fines, and the council's three remedies.
#include <gtest/gtest.h>

#include <functional>

#include "economy/money_test_util.h"
#include "engine/war/army_command.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::MoneyWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kBal = country::baltora;
constexpr int kSun = country::sundar;

/// A loan as it stands, bypassing the checks.
StateLoan& addLoan(MoneyWorld& w, int lender, int debtor, double balance, double instalment = 50) {
  // The terms are not derived from one another: a balance of 600 matches twelve instalments of 50,
  // other balances do not. The start is the current day and the due days count from it, so a test
  // that needs another start sets the day first.
  StateLoan loan;
  loan.id = w.state().newId();
  loan.lender = lender;
  loan.debtor = debtor;
  loan.principal = balance;
  loan.start = w.state().day;
  loan.months = 12;
  loan.instalment = instalment;
  loan.balance = balance;
  w.state().stateLoans.push_back(loan);
  // Points into the vector, so it holds only until a loan is added or removed. Tests that go on to
  // change the list copy the id.
  return w.state().stateLoans.back();
}

/// Arvand may borrow 500 from Baltora: 5 % of 20,000 against 15 % of 4,000 less the 100 it owes Sundar.
struct AskWorld : MoneyWorld {
  // The smaller of two limits counts: 5 % of the lender's GDP is 1,000, while 15 % of the
  // borrower's is 600, less the 100 already owed, which leaves 500. The large treasury keeps the
  // lender's rule of three times the amount out of the way.
  AskWorld() {
    country(kMe).gdp = 4000;
    country(kBal).gdp = 20'000;
    country(kBal).treasury = 100'000;
    state().setRelation(kMe, kBal, 50);
    addLoan(*this, kSun, kMe, 100);
  }
};

// The months, the rate and the amount are tried just outside their limits, and 500.5 just above
// what maxAsk allows. The two cases of an unwilling lender offer the highest rate allowed, 30 %,
// so that the refusal can't be put down to a poor rate.
TEST(StateLoans, AskingIsRefusedOutsideTheTermsAndTheLimit) {
  EXPECT_DOUBLE_EQ(AskWorld().debts().maxAsk(kMe, kBal), 500);
  const std::string most = "أقصى ما يمكن طلبه من " + AskWorld().state().nameOf(kBal) + " الآن 500 مليون";
  struct Case {
    const char* name;
    std::function<void(AskWorld&)> setup;
    int months;
    double amount, rate;
    std::string text;
  };
  const Case cases[] = {
      {"two months", {}, 2, 100, 0.05, "المدة من 3 إلى 36 شهراً"},
      {"37 months", {}, 37, 100, 0.05, "المدة من 3 إلى 36 شهراً"},
      {"a rate of 31 %", {}, 12, 100, 0.31, "الفائدة السنوية من 0% إلى 30%"},
      {"a negative rate", {}, 12, 100, -0.01, "الفائدة السنوية من 0% إلى 30%"},
      {"19.9", {}, 12, 19.9, 0.05, "أقل مبلغ 20 مليون"},
      {"above the limit", {}, 12, 500.5, 0.05, most},
      {"at war", [](AskWorld& w) { w.startWar(7, kMe, kBal); }, 12, 100, 0.05, "لا قروض بين دول متحاربة"},
      {"an instalment late elsewhere", [](AskWorld& w) { w.state().stateLoans.front().missStreak = 1; }, 12,
       100, 0.05, "لدينا أقساط متأخرة لدولة أخرى: سددها أولاً"},
      {"a lender on bad terms", [](AskWorld& w) { w.state().setRelation(kMe, kBal, -1); }, 12, 100, 0.3,
       "رفضت " + AskWorld().state().nameOf(kBal) + " إقراضنا"},
      {"a lender whose treasury is below three times the amount",
       [](AskWorld& w) { w.country(kBal).treasury = 299.9; }, 12, 100, 0.3,
       "رفضت " + AskWorld().state().nameOf(kBal) + " إقراضنا"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AskWorld w;
    // Cases without a setup hold an empty function, and calling that would throw.
    if (c.setup) c.setup(w);
    w.expectRefused(kMe, GameCommand::askLoan(kBal, c.months, c.amount, c.rate), c.text);
  }
}

// Three months at 30 % for the full 500, and 36 months at 0 % for the least amount of 20, are
// still accepted. The free loan passes because a relation of 50 takes 5 points off the rate the
// lender wants.
TEST(StateLoans, AComputerLenderPaysOutAtOnceAtTheEdgesOfTheTerms) {
  struct Case {
    int months;
    double amount, rate;
  };
  for (const Case& c : {Case{3, 500, 0.3}, Case{36, 20, 0}, Case{12, 450, 0.12}}) {
    SCOPED_TRACE(testing::Message() << c.months << " " << c.amount << " " << c.rate);
    AskWorld w;
    const double money = w.money();
    const double mine = w.country(kMe).treasury;
    const CommandResult r = w.run(kMe, GameCommand::askLoan(kBal, c.months, c.amount, c.rate));
    ASSERT_TRUE(r.ok) << r.msg.value_or("");
    EXPECT_EQ(r.msg, "وافقت " + w.state().nameOf(kBal) + " ووصل القرض: " + wholeNumber(c.amount) + " مليون");
    EXPECT_DOUBLE_EQ(w.country(kMe).treasury, mine + c.amount);
    EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 100'000 - c.amount);
    // The loan is a transfer: what the borrower gains leaves the lender, and the sum of money
    // stays the same.
    EXPECT_DOUBLE_EQ(w.money(), money);
    // Granting the loan lifts the relation from 50 by 6.
    EXPECT_DOUBLE_EQ(w.state().relation(kMe, kBal), 56);
    // The loan from Sundar stands first in the list, so the new one is the last.
    const StateLoan& loan = w.state().stateLoans.back();
    EXPECT_EQ(loan.lender, kBal);
    EXPECT_EQ(loan.debtor, kMe);
    EXPECT_EQ(loan.months, c.months);
    EXPECT_DOUBLE_EQ(loan.instalment, DebtSystem::instalment(c.amount, c.months, c.rate));
    // The interest is part of the balance from the first day. 500 over 3 months is owed as three
    // instalments, not as 500.
    EXPECT_DOUBLE_EQ(loan.balance, c.months * loan.instalment);
  }
}

// A level instalment with a monthly rate of a twelfth of the yearly one: 1,200 x 0.01 / (1 -
// 1.01^-12) = 106.62. At rate 0 that formula would divide 0 by 0, so the amount is simply split,
// 600 / 12 = 50.
TEST(StateLoans, TheInstalmentRepaysTheAmountWithItsInterest) {
  EXPECT_DOUBLE_EQ(DebtSystem::instalment(600, 12, 0), 50);
  EXPECT_NEAR(DebtSystem::instalment(1200, 12, 0.12), 106.61854641, 1e-6);
  EXPECT_NEAR(DebtSystem::instalment(1000, 36, 0.3), 42.4515, 1e-3);
}

// From the 8 % a friend with relation 50 takes off 0.05 and lends at 3 %, and an ally halves it to
// 4 %. The last two cases offer 30 % and still fail, since bad terms and a thin treasury are no
// matter of price: 299.9 is less than three times 100.
TEST(StateLoans, AComputerLenderWeighsTheRateAgainstTheBorrowersRisk) {
  // Debt equal to GDP and full stability: the borrower's required rate is 8 %.
  struct Case {
    const char* name;
    double relation;
    bool allied;
    double treasury, rate;
    bool lends;
  };
  const Case cases[] = {
      {"a friend takes the required rate less relation / 1000", 50, false, 1e6, 0.03, true},
      {"just below that", 50, false, 1e6, 0.029, false},
      {"an ally takes half the required rate", 0, true, 1e6, 0.04, true},
      {"an ally, below half", 0, true, 1e6, 0.039, false},
      {"a neutral lender wants the whole rate", 0, false, 1e6, 0.08, true},
      {"a neutral lender below it", 0, false, 1e6, 0.079, false},
      {"a lender on bad terms, whatever the rate", -1, true, 1e6, 0.3, false},
      {"a lender with less than three times the amount", 50, true, 299.9, 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoneyWorld w;
    w.country(kMe).gdp = 1000;
    w.country(kMe).debt = 1000;
    w.country(kBal).treasury = c.treasury;
    w.state().setRelation(kMe, kBal, c.relation);
    if (c.allied) signTreaty(w.state(), TreatyType::defensePact, kMe, kBal);
    EXPECT_EQ(w.debts().aiLends(kBal, kMe, 100, c.rate), c.lends);
  }
  MoneyWorld missed;
  missed.country(kMe).stability = 80;                      // 1 % more
  missed.state().stats.insertOrAssign("debtMissed_0", 2);  // 6 % more
  // The required rate now lies above 10 % and no higher than 11 %. An amount of 0 keeps the
  // treasury rule out of play, as three times nothing is covered by an empty treasury.
  EXPECT_TRUE(missed.debts().aiLends(kBal, kMe, 0, 0.11));
  EXPECT_FALSE(missed.debts().aiLends(kBal, kMe, 0, 0.1));
}

// With a player on the lender's side the request becomes a proposal and no loan exists until it is
// answered. By then things may have changed, so grant checks the lender's treasury and sanctions
// itself.
TEST(StateLoans, AHumanLenderIsAskedAndMayBeShortWhenItAnswers) {
  AskWorld w;
  w.online({kMe, kBal});
  const CommandResult r = w.run(kMe, GameCommand::askLoan(kBal, 12, 300, 0.1));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.msg, "أُرسل طلب القرض إلى " + w.state().nameOf(kBal));
  ASSERT_EQ(w.state().proposals.size(), 1u);
  const Proposal& p = w.state().proposals.front();
  EXPECT_EQ(p.type, ProposalType::loan);
  EXPECT_EQ(p.to, kBal);
  EXPECT_EQ(p.expires, w.state().day + 15);
  EXPECT_EQ(p.title, w.state().nameOf(kMe) + " تطلب قرضاً بقيمة 300 مليون");
  // The instalment is 26.37 and the text shows it in whole millions.
  EXPECT_EQ(
      p.body,
      "المدة 12 شهراً بفائدة سنوية 10%، القسط الشهري 26 مليون. إن تأخرت في السداد يمكنك الشكوى لمجلس الأمن.");
  EXPECT_TRUE(w.state().stateLoans.size() == 1);  // only the loan from Sundar
  // Other terms don't help: one open request to a lender blocks the next.
  w.expectRefused(kMe, GameCommand::askLoan(kBal, 6, 50, 0.2), "طلبك السابق ما زال بانتظار الرد");

  // When granting, the lender needs only the amount itself, 300, and not the three times a
  // computer lender insists on. One million less is refused.
  w.country(kBal).treasury = 299;
  std::optional<GrantRefusal> short_ = w.debts().grant(kBal, kMe, 12, 300, 0.1);
  ASSERT_TRUE(short_);
  // The flag tells a lender short of money from one that may not lend at all, as in the frozen
  // case below.
  EXPECT_TRUE(short_->lenderShort);
  EXPECT_EQ(short_->text, "الخزينة لا تكفي لإقراض 300 مليون");
  // Enough money again, so that the next refusal can only come from the sanctions.
  w.country(kBal).treasury = 1000;
  w.sanction(kBal, {"finance"});
  std::optional<GrantRefusal> frozen = w.debts().grant(kBal, kMe, 12, 300, 0.1);
  ASSERT_TRUE(frozen);
  EXPECT_FALSE(frozen->lenderShort);
  EXPECT_EQ(frozen->text, "أموالنا مجمدة بعقوبات مجلس الأمن: لا قروض للخارج");
}

// Arabic takes the plural of month from 3 to 10 and the singular from 11 on, so 10 and 11 are the
// edge. The space that ends each expected text makes sure the whole word is compared.
TEST(StateLoans, TheTermIsCountedInMonthsAsArabicCountsThem) {
  struct Case {
    int months;
    const char* term;
  };
  for (const Case& k : {Case{3, "المدة 3 أشهر "}, Case{10, "المدة 10 أشهر "}, Case{11, "المدة 11 شهراً "},
                        Case{36, "المدة 36 شهراً "}}) {
    AskWorld w;
    w.online({kMe, kBal});
    ASSERT_TRUE(w.run(kMe, GameCommand::askLoan(kBal, k.months, 300, 0.1)).ok) << k.months;
    ASSERT_EQ(w.state().proposals.size(), 1u);
    EXPECT_TRUE(w.state().proposals.front().body.starts_with(k.term)) << w.state().proposals.front().body;
  }
}

// Sanctions on the borrower don't stop the loan, unlike sanctions on the lender: it is paid out,
// and the lender is entered as the violator.
TEST(StateLoans, LendingToACountryUnderFinancialSanctionsIsAViolation) {
  AskWorld w;
  w.sanction(kMe, {"finance"});
  ASSERT_FALSE(w.debts().grant(kBal, kMe, 12, 300, 0.1));
  ASSERT_EQ(w.state().council.violations.size(), 1u);
  EXPECT_EQ(w.state().council.violations.front().violator, kBal);
  EXPECT_EQ(w.state().council.violations.front().text, "أقرضت " + w.state().nameOf(kMe) + " 300 مليون");
}

TEST(StateLoans, InstalmentsFallDueEveryThirtyDaysUntilTheLoanIsSettled) {
  MoneyWorld w;
  // Set before the loan is added, because its start is taken from the day. The instalments thus
  // fall on days 40 and 70, and day 39 must still pass without one.
  w.state().day = 10;
  addLoan(w, kBal, kMe, 100, 50);
  w.country(kMe).treasury = 1000;
  const double money = w.money();
  w.state().day = 39;
  w.debts().daily();
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 1000);
  w.state().day = 40;
  w.debts().daily();
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 950);
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 50);
  EXPECT_DOUBLE_EQ(w.country(kMe).ledger["loanPayments"], -50);
  EXPECT_EQ(w.state().stateLoans.front().paid, 1);
  EXPECT_DOUBLE_EQ(w.state().stateLoans.front().balance, 50);
  // The second 50 brings the balance to 0, and a settled loan leaves the list.
  w.state().day = 70;
  w.debts().daily();
  EXPECT_TRUE(w.state().stateLoans.empty());
  EXPECT_DOUBLE_EQ(w.money(), money);
  EXPECT_TRUE(w.told(kMe, "سددنا ديننا لـ" + w.state().nameOf(kBal) + " بالكامل"));
}

// The debtor has nothing to pay with. The fine is 5 % of the missed instalment, 2.5 on 50, and not
// of the 600 still owed. The relation loses 6. The first miss only gives the lender the right to
// complain; a computer lender uses it at the second and asks for a seizure.
TEST(StateLoans, AMissCostsFivePercentAndAComputerLenderComplainsAtTheSecond) {
  MoneyWorld w;
  // Only the id is kept, since it stays valid whatever happens to the list of loans.
  const std::int64_t id = addLoan(w, kBal, kMe, 600, 50).id;
  w.country(kMe).reputation = 2;
  w.state().setRelation(kMe, kBal, 10);
  w.state().day = 30;
  w.debts().daily();
  const StateLoan& loan = w.state().stateLoans.front();
  EXPECT_DOUBLE_EQ(loan.balance, 602.5);
  EXPECT_EQ(loan.missStreak, 1);
  EXPECT_EQ(loan.missed, 1);
  EXPECT_DOUBLE_EQ(w.state().stat("debtMissed_0"), 1);
  EXPECT_DOUBLE_EQ(w.country(kMe).reputation, 0);
  EXPECT_DOUBLE_EQ(w.state().relation(kMe, kBal), 4);
  EXPECT_TRUE(w.told(kMe, "لم نسدد قسط دين " + w.state().nameOf(kBal) +
                              " (50 مليون): غرامة 5%، ويحق لها الآن الشكوى علينا في مجلس الأمن"));
  EXPECT_TRUE(w.state().council.resolutions.empty());

  // Counts by loan, so that a complaint filed again for the same debt would show.
  const auto complaints = [&] {
    return std::count_if(w.state().council.resolutions.begin(), w.state().council.resolutions.end(),
                         [&](const Resolution& r) { return r.loanId == id; });
  };
  w.state().day = 60;
  w.debts().daily();
  ASSERT_EQ(complaints(), 1);
  const Resolution& filed = w.state().council.resolutions.front();
  EXPECT_EQ(filed.type, ResolutionType::debtRecovery);
  EXPECT_EQ(filed.remedy, "seize");
  EXPECT_EQ(filed.state, "pending");
  w.state().day = 90;
  w.debts().daily();
  // A third miss while the complaint is pending adds to the streak and the statistic but files
  // nothing new.
  EXPECT_EQ(complaints(), 1);
  EXPECT_EQ(w.state().stateLoans.front().missStreak, 3);
  EXPECT_DOUBLE_EQ(w.state().stat("debtMissed_0"), 3);
}

// The lender here is the player. Three misses in a row, more than a computer lender waits for,
// bring a message pointing to the loans screen and no complaint.
TEST(StateLoans, APlayersLoanIsNotTakenToTheCouncilByItself) {
  MoneyWorld w;
  addLoan(w, kMe, kBal, 600, 50);
  for (std::int64_t day : {30, 60, 90}) {
    w.state().day = day;
    w.debts().daily();
  }
  EXPECT_TRUE(w.state().council.resolutions.empty());
  EXPECT_TRUE(w.told(kMe, w.state().nameOf(kBal) +
                              " لم تسدد قسط دينها لنا (50 مليون). يمكنك الشكوى لمجلس الأمن من شاشة القروض"));
}

// A loan between two others is reported as not existing, even though its id is real.
TEST(StateLoans, ComplaintsNeedALateInstalmentAndOneAtATime) {
  MoneyWorld w;
  const std::int64_t id = addLoan(w, kMe, kBal, 600).id;
  const std::int64_t other = addLoan(w, kSun, kBal, 600).id;
  const test::Refusal current[] = {
      {"not our loan", GameCommand::debtComplaint(other, "seize"), "الدين غير موجود"},
      {"an unknown remedy", GameCommand::debtComplaint(id, "war"), "اختر العقوبة المطلوبة"},
      {"nothing late yet", GameCommand::debtComplaint(id, "land"),
       "لا يمكن الشكوى قبل أن تتأخر الدولة المدينة عن قسط"},
  };
  for (const test::Refusal& c : current) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
  // A single late instalment opens the way for a player's complaint; waiting for the second is
  // only the computer lender's habit.
  w.state().stateLoans.front().missStreak = 1;
  ASSERT_TRUE(w.run(kMe, GameCommand::debtComplaint(id, "sanctions")).ok);
  EXPECT_EQ(w.state().council.resolutions.back().remedy, "sanctions");
  // A different remedy makes no new case: the loan already has a complaint before the council.
  w.expectRefused(kMe, GameCommand::debtComplaint(id, "land"), "الشكوى قيد التصويت في مجلس الأمن");
}

// Stands for a resolution the council has already passed, so that enforce can be tested without a
// vote.
Resolution verdict(std::int64_t loanId, std::optional<std::string> remedy) {
  Resolution r;
  r.type = ResolutionType::debtRecovery;
  r.loanId = loanId;
  r.remedy = std::move(remedy);
  r.state = "passed";
  return r;
}

// The number of provinces is the balance over the value of one, rounded up and held between 1 and
// 3: 900 / 300 = 3, 301 / 300 gives 2, 100 gives 1, and 5,000 would need 17 but stops at 3. The
// loan ends even when the land is worth far less than the debt, and no money moves.
TEST(StateLoans, ALandVerdictCedesOneToThreeProvincesAndTheWholeDebtFalls) {
  struct Case {
    double balance;
    std::size_t ceded;
  };
  for (const Case& c : {Case{900, 3}, Case{100, 1}, Case{5000, 3}, Case{301, 2}}) {
    SCOPED_TRACE(c.balance);
    MoneyWorld w;
    w.country(kBal).gdp = 3000;  // 300 a province over its ten
    ASSERT_EQ(w.sim.index.owned(kBal).size(), 10u);
    Resolution r = verdict(addLoan(w, kMe, kBal, c.balance).id, "land");
    const double money = w.money();
    w.debts().enforce(r);
    EXPECT_TRUE(w.state().stateLoans.empty());
    EXPECT_DOUBLE_EQ(w.money(), money);
    std::size_t ours = 0;
    // Counts on Baltora's provinces having consecutive numbers from balNorth to balSouth.
    for (int p = province::balNorth; p <= province::balSouth; ++p) {
      if (w.province(p).owner != kMe) continue;
      ++ours;
      // The capital is never ceded, and the provinces that are come over with an unrest of 20.
      EXPECT_NE(p, province::balCapital);
      EXPECT_DOUBLE_EQ(w.province(p).unrest, 20);
    }
    EXPECT_EQ(ours, c.ceded);
    // The index has to follow the change of owner, since the enforcement itself must keep it up to
    // date.
    EXPECT_EQ(w.sim.index.owned(kBal).size(), 10 - c.ceded);
  }
}

TEST(StateLoans, ADebtorsArmyOnCededLandGoesHomeToItsCapital) {
  MoneyWorld w;
  w.country(kBal).gdp = 3000;
  Resolution r = verdict(addLoan(w, kMe, kBal, 100).id, "land");
  // The one province to go is the least peopled of those beside the lender, else of all.
  std::vector<int> before = w.sim.index.owned(kBal);
  // One army in each of the ten provinces, so whichever is ceded has one standing on it.
  for (int p : before)
    w.state().armies.emplace_back(w.state().newId(), kBal, "جيش", p, UnitMap{{UnitType::infantry, 1}});
  w.debts().enforce(r);
  int ceded = -1;
  for (int p : before)
    if (w.province(p).owner == kMe) ceded = p;
  ASSERT_GE(ceded, 0);
  for (const Army& a : w.state().armies) EXPECT_NE(a.province, ceded);
  const auto atCapital = std::count_if(w.state().armies.begin(), w.state().armies.end(),
                                       [](const Army& a) { return a.province == province::balCapital; });
  // The capital's own army and the one sent home from the ceded province.
  EXPECT_EQ(atCapital, 2);
  EXPECT_TRUE(w.inNews("بقرار مجلس الأمن: " + w.state().nameOf(kBal) + " تسلّم " + w.placeName(ceded) +
                       " إلى " + w.state().nameOf(kMe) + " سداداً لدينها"));
}

// Kestria loses its marsh to Sundar first and keeps only the capital, which can't be ceded. The
// verdict then falls back to a seizure: the whole treasury of 300 goes to the lender and 700 of
// the 1,000 remains owed, so the loan stays in the list, marked as seized.
TEST(StateLoans, ALandVerdictOnADebtorWithOnlyItsCapitalSeizesInstead) {
  MoneyWorld w;
  const int kes = country::kestria;
  w.province(province::kesMarsh).owner = kSun;
  // The owner was written directly, so the index must be rebuilt, or the marsh would still count
  // as Kestria's.
  w.sim.index.rebuild();
  w.country(kes).treasury = 300;
  Resolution r = verdict(addLoan(w, kMe, kes, 1000).id, "land");
  w.debts().enforce(r);
  EXPECT_EQ(w.province(province::kesCapital).owner, kes);
  ASSERT_EQ(w.state().stateLoans.size(), 1u);
  EXPECT_TRUE(w.state().stateLoans.front().seized);
  EXPECT_DOUBLE_EQ(w.state().stateLoans.front().balance, 700);
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 300);
}

TEST(StateLoans, ASeizureTakesWhatThereIsThenFivePercentADay) {
  MoneyWorld w;
  w.state().day = 5;  // no instalment falls due in the days below
  StateLoan& loan = addLoan(w, kMe, kBal, 100);
  loan.missStreak = 2;
  // A treasury below 0 yields nothing, both at the verdict and on the next day; the debt is
  // neither reduced nor raised. The late instalments are nevertheless wiped out by the seizure.
  w.country(kBal).treasury = -50;
  Resolution r = verdict(loan.id, std::nullopt);  // no remedy named: a seizure
  w.debts().enforce(r);
  const StateLoan& held = w.state().stateLoans.front();
  EXPECT_TRUE(held.seized);
  EXPECT_EQ(held.missStreak, 0);
  EXPECT_DOUBLE_EQ(held.balance, 100);
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 0);
  w.state().day = 6;
  w.debts().daily();
  EXPECT_DOUBLE_EQ(w.state().stateLoans.front().balance, 100);
  w.country(kBal).treasury = 1000;
  // 5 % of the debtor's 1,000 goes to the lender, which is 50.
  w.state().day = 7;
  w.debts().daily();
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 950);
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 50);
  EXPECT_DOUBLE_EQ(w.state().stateLoans.front().balance, 50);
  // 5 % would now be 50,000, but no more than the remaining 50 is taken, and with that the loan is
  // settled.
  w.country(kBal).treasury = 1e6;
  w.state().day = 8;
  w.debts().daily();
  EXPECT_TRUE(w.state().stateLoans.empty());
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 100);
}

// The modifiers are set to run 720 days, from day 100 to 820, but they hang on the loan: repaying
// it removes them at once, long before that day.
TEST(StateLoans, DebtSanctionsLastUntilTheLoanEnds) {
  MoneyWorld w;
  w.state().day = 100;
  const std::int64_t id = addLoan(w, kBal, kMe, 100).id;
  w.country(kMe).reputation = 30;
  Resolution r = verdict(id, "sanctions");
  w.debts().enforce(r);
  // A reference to the country's own list, not a copy, so it follows later changes to it.
  const std::vector<TempModifier>& mods = w.country(kMe).tempModifiers;
  ASSERT_EQ(mods.size(), 2u);
  EXPECT_EQ(mods[0].key, "tradeIncome");
  EXPECT_DOUBLE_EQ(mods[0].value, -0.4);
  EXPECT_EQ(mods[1].key, "gdpGrowth");
  EXPECT_DOUBLE_EQ(mods[1].value, -0.01);
  for (const TempModifier& m : mods) {
    EXPECT_EQ(m.until, 820);
    EXPECT_EQ(m.label, "عقوبات دين مجلس الأمن");
  }
  EXPECT_DOUBLE_EQ(w.country(kMe).reputation, 20);
  EXPECT_DOUBLE_EQ(w.country(kMe).mod("tradeIncome"), -0.4);
  EXPECT_TRUE(w.state().stateLoans.front().sanctioned);

  // Exactly the balance, which is enough to repay.
  w.country(kMe).treasury = 100;
  ASSERT_TRUE(w.run(kMe, GameCommand::repayDebt(id)).ok);
  EXPECT_TRUE(w.country(kMe).tempModifiers.empty());
  EXPECT_DOUBLE_EQ(w.country(kMe).mod("tradeIncome"), 0);
}

// Whichever way the debt ends, the complaint about it is withdrawn and not left to a vote on a
// loan that is gone. Repaying moves 250 from debtor to lender; forgiving moves nothing and raises
// the relation by 20. The total of money is the same after both.
TEST(StateLoans, RepayingOrForgivingWithdrawsAPendingComplaint) {
  for (bool forgive : {false, true}) {
    SCOPED_TRACE(forgive ? "forgive" : "repay");
    MoneyWorld w;
    StateLoan& loan = addLoan(w, kBal, kMe, 250);
    loan.missStreak = 1;
    const std::int64_t id = loan.id;
    // The call returns a refusal if there is one, so an empty result means the complaint was
    // filed.
    ASSERT_FALSE(w.debts().complain(kBal, id, "land"));
    w.country(kMe).treasury = 300;
    w.country(kBal).reputation = 99;
    const double money = w.money();
    const CommandResult r =
        forgive ? w.run(kBal, GameCommand::forgiveDebt(id)) : w.run(kMe, GameCommand::repayDebt(id));
    ASSERT_TRUE(r.ok) << r.msg.value_or("");
    EXPECT_TRUE(w.state().stateLoans.empty());
    EXPECT_EQ(w.state().council.resolutions.front().state, "withdrawn");
    EXPECT_DOUBLE_EQ(w.money(), money);
    if (forgive) {
      EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 300);
      EXPECT_DOUBLE_EQ(w.country(kBal).reputation, 100);
      EXPECT_DOUBLE_EQ(w.state().relation(kMe, kBal), 20);
      EXPECT_TRUE(w.told(kMe, w.state().nameOf(kBal) + " أسقطت عنا دينها البالغ 250 مليون"));
    } else {
      EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 50);
      EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 250);
      EXPECT_EQ(w.state().moneyTransfers.back().kind, "repay");
    }
  }
}

// Only the debtor can repay and only the lender can forgive; from the wrong side the loan counts
// as not there. Repaying settles the whole balance or nothing, so 249 against 250 is refused
// without taking a part.
TEST(StateLoans, RepayAndForgiveRefuseOthersLoansAndAnEmptyTreasury) {
  MoneyWorld w;
  const std::int64_t owed = addLoan(w, kBal, kMe, 250).id;
  const std::int64_t lent = addLoan(w, kMe, kBal, 80).id;
  w.country(kMe).treasury = 249;
  const test::Refusal cases[] = {
      {"repay a loan we lent", GameCommand::repayDebt(lent), "الدين غير موجود"},
      {"repay more than the treasury", GameCommand::repayDebt(owed), "الخزينة لا تكفي (250 مليون)"},
      {"forgive a loan we owe", GameCommand::forgiveDebt(owed), "الدين غير موجود"},
      {"forgive a loan that is not there", GameCommand::forgiveDebt(999), "الدين غير موجود"},
  };
  for (const test::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

// The first round removes the debtor and the second the lender. Baltora could pay and the day is
// an instalment day, so the loan has to be dropped before the collection, or 50 would leave its
// treasury.
TEST(StateLoans, ALoanEndsWithTheDebtorOrTheLender) {
  for (int gone : {kBal, kSun}) {
    SCOPED_TRACE(gone);
    MoneyWorld w;
    // The late instalment is needed for the complaint below to be accepted.
    addLoan(w, kSun, kBal, 600).missStreak = 1;
    w.country(kBal).treasury = 1000;
    ASSERT_FALSE(w.debts().complain(kSun, w.state().stateLoans.front().id, "seize"));
    w.country(gone).alive = false;
    const double balTreasury = w.country(kBal).treasury;
    w.state().day = 30;  // an instalment day
    w.debts().daily();
    EXPECT_TRUE(w.state().stateLoans.empty());
    EXPECT_DOUBLE_EQ(w.country(kBal).treasury, balTreasury);  // nothing paid into a dead lender
    EXPECT_EQ(w.state().council.resolutions.front().state, "withdrawn");
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// World Bank loans: the terms and refusals of a new loan, the annuity, paying
// ahead and in full, and the daily collection with its ladder of punishments
// for missed instalments and the foreclosure of a pledged province.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "economy/finance_test_util.h"
#include "engine/core/texts.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::FinanceWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;   // the player: must pledge land
constexpr int kAi = country::baltora;  // a computer country: borrows without a pledge

const std::string kPledgeText =
    "البنك الدولي يقرض برهن فقط: اختر إقليماً من أقاليمك ترهنه (حدّث اللعبة إن لم تجد هذا الخيار)";
const std::string kFreeze = "تجميد البنك الدولي";
const std::string kHarsh = "عقوبات البنك الدولي";
const std::string kLifted = "رفع البنك الدولي التجميد والعقوبات بعد انتظام السداد";

// The check is non-fatal because gtest's ASSERT macros need a function returning void; front()
// still requires at least one loan. The reference points into the country's vector, so it must not
// be used after a loan is added or closed.
Loan& onlyLoan(FinanceWorld& w, int c) {
  EXPECT_EQ(w.country(c).loans.size(), 1u);
  return w.country(c).loans.front();
}

// Counts modifiers, not punishments: one harsh punishment adds three modifiers under the same
// label, so a single step of the ladder gives 3 here.
int labelled(const CountryState& c, const std::string& label) {
  return static_cast<int>(std::count_if(c.tempModifiers.begin(), c.tempModifiers.end(),
                                        [&](const TempModifier& t) { return t.label == label; }));
}

// Flattens the measures of the passed resolutions against a country, in the order they are stored.
// Callers compare the whole list, so both the order of the resolutions and the order inside each
// one matter. An empty result means that no passed resolution against the country carries a
// measure.
std::vector<std::string> bankMeasures(const FinanceWorld& w, int c) {
  std::vector<std::string> out;
  for (const Resolution& r : w.sim.state.council.resolutions)
    if (r.target == c && r.state == "passed")
      for (const std::string& m : r.measures) out.push_back(m);
  return out;
}

// Each case gets a fresh world, is set up, and then issues one command that must be refused with
// exactly the given text. Several cases break more than one rule on purpose, so the text also
// fixes which check is made first.
TEST(BankLoans, RefusalsLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(FinanceWorld&)> setup;
    int acting;
    GameCommand command;
    std::string text;
  };
  const auto none = [](FinanceWorld&) {};
  const auto overdueLoan = [](FinanceWorld& w) {
    w.country(kMe).loans.push_back(Loan{.id = 900, .instalment = 10, .balance = 100, .overdue = 1});
  };
  // The balance is captured by value, because the returned function runs long after this call has
  // ended.
  const auto owing = [](double balance) {
    return
        [balance](FinanceWorld& w) { w.country(kMe).loans.push_back(Loan{.id = 901, .balance = balance}); };
  };
  const auto aiLoan = [](FinanceWorld& w) {
    // borrow returns the refusal text, so an empty optional means that the loan was granted. It is
    // the first loan of a fresh world, which is why the cases below can name it by id 1.
    ASSERT_EQ(w.bank().borrow(kAi, 12, std::nullopt, 1200), std::nullopt);
  };
  // This world serves only to read place names for the expected texts; the cases run in worlds of
  // their own.
  FinanceWorld names;
  const std::string north = names.placeName(province::arvNorth);
  const std::string capital = names.placeName(province::arvCapital);
  const std::string ceiling = " مليون (مثل ناتجنا المحلي، و300 مليار على الأقل، ناقص قروضنا)";

  // The ceiling is the larger of the GDP and 300,000 million, less what is already owed. Owing
  // 100,000 leaves 200,000, so 200,001 is refused, while a GDP of 500,000 raises the limit to that
  // figure. The sanctions case also asks for an unavailable term and a sum of 1, yet hears about
  // the sanctions.
  const Case cases[] = {
      // Nothing collects an instalment in a world of 1200: the era is refused before anything else.
      {"a medieval world, even under sanctions",
       [](FinanceWorld& w) {
         w.state().era = Era::medieval;
         w.sanction(kMe, {"finance"});
       },
       kMe, GameCommand::bankLoan(12, province::arvNorth, 100), "لا مصرف يقرض الدول في هذا العصر"},
      {"finance sanctions come first", [](FinanceWorld& w) { w.sanction(kMe, {"finance"}); }, kMe,
       GameCommand::bankLoan(7, province::arvNorth, 1),
       "البنك الدولي لا يقرضنا: أموالنا مجمدة بعقوبات مجلس الأمن"},
      {"a term the bank does not lend for", none, kMe, GameCommand::bankLoan(7, province::arvNorth, 100),
       "مدة القرض غير متاحة"},
      {"49 without a pledge is refused for the minimum", none, kMe,
       command("bankLoan", {{"v", 49}, {"m", 6}}), "أقل قرض 50 مليون"},
      {"an instalment still missed", overdueLoan, kMe, GameCommand::bankLoan(12, province::arvNorth, 100),
       "البنك الدولي يرفض: لديك دفعات متأخرة لم تُسدَّد"},
      {"above 300 billion for a small economy", none, kMe,
       GameCommand::bankLoan(24, province::arvNorth, 300'001), "الحد المتاح لنا 300000" + ceiling},
      {"the ceiling less what is owed", owing(100'000), kMe,
       GameCommand::bankLoan(24, province::arvNorth, 200'001), "الحد المتاح لنا 200000" + ceiling},
      {"the ceiling is the GDP of a large economy", [](FinanceWorld& w) { w.country(kMe).gdp = 500'000; },
       kMe, GameCommand::bankLoan(24, province::arvNorth, 500'001), "الحد المتاح لنا 500000" + ceiling},
      {"a player without a pledge", none, kMe, command("bankLoan", {{"v", 100}, {"m", 12}}), kPledgeText},
      {"a capital cannot be pledged", none, kMe, GameCommand::bankLoan(12, province::arvCapital, 100),
       "لا يمكن رهن " + capital + ": لا تُباع العواصم"},
      {"land pledged already",
       [](FinanceWorld& w) { w.country(kMe).loans.push_back(Loan{.id = 902, .pledge = province::arvNorth}); },
       kMe, GameCommand::bankLoan(12, province::arvNorth, 100),
       "لا يمكن رهن " + north + ": هذا الإقليم مرهون بقرض آخر"},
      {"land the enemy holds", [](FinanceWorld& w) { w.province(province::arvNorth).occupier = kAi; }, kMe,
       GameCommand::bankLoan(12, province::arvNorth, 100),
       "لا يمكن رهن " + north + ": الأرض ليست تحت سيطرتنا"},
      {"more than half the land's value", none, kMe, GameCommand::bankLoan(12, province::arvNorth, 1000.5),
       "أقصى قرض برهن " + north + " هو 1000 مليون (نصف قيمتها)"},
      {"paying a loan we do not have", none, kMe, GameCommand::bankInstalment(77), "القرض غير موجود"},
      {"repaying a loan we do not have", aiLoan, kMe, GameCommand::bankRepay(77), "القرض غير موجود"},
      {"an instalment the treasury cannot pay",
       [&](FinanceWorld& w) {
         aiLoan(w);
         // The instalment of this loan is about 106.62, so 100 cannot cover it; the text shows it
         // rounded to 107.
         w.country(kAi).treasury = 100;
       },
       kAi, GameCommand::bankInstalment(1), "الخزينة لا تكفي للقسط (107 مليون)"},
      {"a full repayment is the balance plus 3 %",
       [&](FinanceWorld& w) {
         aiLoan(w);
         // The balance of about 1279.42 plus 3 % is about 1317.80. A treasury of 1317 falls just
         // short, and the text rounds the cost to 1318.
         w.country(kAi).treasury = 1317;
       },
       kAi, GameCommand::bankRepay(1), "الخزينة لا تكفي (1318 مليون)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceWorld w;
    c.setup(w);
    w.expectRefused(c.acting, c.command, c.text);
  }
}

TEST(BankLoans, ALoanIsAnAnnuityAtTheRateOfTheBorrowersRisk) {
  FinanceWorld w;
  // Stability 100, no debt and no misses: the lowest rate.
  ASSERT_DOUBLE_EQ(w.bank().rateFor(kAi), 0.12);
  // A small sum in place beforehand shows that the loan is added to the treasury: 10 + 1200 =
  // 1210.
  w.country(kAi).treasury = 10;
  ASSERT_EQ(w.bank().borrow(kAi, 12, province::balEast, 1200), std::nullopt);
  const Loan& loan = onlyLoan(w, kAi);
  // A yearly 12 % is 1 % a month, so the instalment is 1200 × 0.01 / (1 − 1.01^−12), about 106.62.
  EXPECT_NEAR(loan.instalment, 106.62, 0.005);
  // The balance starts as the sum of the twelve instalments, not as the 1200 received, so the
  // interest of the whole term is owed from the first day and also counts against the ceiling
  // checked below.
  EXPECT_NEAR(loan.balance, 1279.42, 0.005);
  EXPECT_EQ(loan.pledge, -1);  // a computer country's pledge is ignored
  EXPECT_EQ(loan.startDay, 0);
  EXPECT_DOUBLE_EQ(w.country(kAi).treasury, 1210);
  EXPECT_DOUBLE_EQ(w.country(kAi).ledger.valueOr("loans", 0), 1200);
  EXPECT_DOUBLE_EQ(w.bank().outstanding(kAi), loan.balance);
  EXPECT_DOUBLE_EQ(w.bank().maxBorrow(kAi), 300'000 - loan.balance);

  // A player's loan keeps its pledge and is answered through the executor.
  CommandResult result = w.run(kMe, GameCommand::bankLoan(6, province::arvNorth, 1000));
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.msg, "وصل قرض البنك الدولي: 1000 مليون");
  EXPECT_EQ(onlyLoan(w, kMe).pledge, province::arvNorth);
  // Compares addresses: pledgeOf must return the stored loan itself, not an equal copy.
  EXPECT_EQ(w.bank().pledgeOf(kMe, province::arvNorth), &onlyLoan(w, kMe));
}

TEST(BankLoans, TheRateRisesWithDebtInstabilityAndMissesWithinItsBounds) {
  struct Case {
    const char* name;
    double debt, gdp, stability, missed, rate;
  };
  // Each row moves one factor from the base of 0.12: debt equal to GDP adds 0.08, fifty points of
  // lost stability add 0.03, and two misses add 0.04. With a GDP of zero the debt is left out,
  // since there is no ratio to take. The last row would go far beyond 0.40 by its debt alone, so
  // it shows the cap.
  const Case cases[] = {
      {"the lowest", 0, 1000, 100, 0, 0.12},
      {"debt as large as the GDP", 1000, 1000, 100, 0, 0.20},
      {"stability 50", 0, 1000, 50, 0, 0.15},
      {"two misses ever", 0, 1000, 100, 2, 0.16},
      {"no GDP counts no debt", 5000, 0, 100, 0, 0.12},
      {"capped", 10'000, 1000, 0, 10, 0.40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceWorld w;
    CountryState& ai = w.country(kAi);
    ai.debt = c.debt;
    ai.gdp = c.gdp;
    ai.stability = c.stability;
    // The count lives in the world's statistics under a key ending in the country's id. It is
    // written only when above zero, so the other rows cover a country with no entry at all.
    if (c.missed > 0) w.state().stats.insertOrAssign("bankMissed_" + std::to_string(kAi), c.missed);
    EXPECT_NEAR(w.bank().rateFor(kAi), c.rate, 1e-12);
  }
}

TEST(BankLoans, InstalmentsFallDueEveryThirtyDaysAndClosePaidLoans) {
  FinanceWorld w;
  ASSERT_EQ(w.bank().borrow(kAi, 6, std::nullopt, 600), std::nullopt);
  w.country(kAi).treasury = 1000;
  const double pay = onlyLoan(w, kAi).instalment;
  // The loan starts on day 0, so the first 29 days must collect nothing and day 30 is the first
  // due day.
  for (int day = 1; day < 30; ++day) w.runDay(day);
  EXPECT_EQ(onlyLoan(w, kAi).paid, 0);
  w.runDay(30);
  EXPECT_EQ(onlyLoan(w, kAi).paid, 1);
  EXPECT_NEAR(w.country(kAi).treasury, 1000 - pay, 1e-9);
  EXPECT_NEAR(w.country(kAi).ledger.valueOr("loanPayments", 0), -pay, 1e-9);
  // Running just the due days 60 to 180 is enough for the other five instalments. The treasury of
  // 1000 covers all six, about 103.53 each, so no miss disturbs the count.
  for (int month = 2; month <= 6; ++month) w.runDay(30 * month);
  EXPECT_TRUE(w.country(kAi).loans.empty());  // the last instalment leaves at most 0.5
}

TEST(BankLoans, PayingAheadSkipsTheNextDueDayOrMakesGoodAMiss) {
  FinanceWorld w;
  ASSERT_EQ(w.bank().borrow(kAi, 12, std::nullopt, 1200), std::nullopt);
  CommandResult paid = w.run(kAi, GameCommand::bankInstalment(onlyLoan(w, kAi).id));
  EXPECT_TRUE(paid.ok);
  EXPECT_EQ(paid.msg, "سُدد القسط");
  EXPECT_EQ(onlyLoan(w, kAi).paidAhead, 1);
  const double treasury = w.country(kAi).treasury;
  w.runDay(30);
  // The due day takes no money, because the payment made ahead stands in for it. The credit is
  // used up, and paid ends at 1, so the same instalment is not counted twice.
  EXPECT_DOUBLE_EQ(w.country(kAi).treasury, treasury);
  EXPECT_EQ(onlyLoan(w, kAi).paidAhead, 0);
  EXPECT_EQ(onlyLoan(w, kAi).paid, 1);

  // Two misses: paying once brings one back and the loan stays in default.
  Loan& loan = onlyLoan(w, kAi);
  // Overdue is set by hand to start from two misses. A payment made by command then lowers it by
  // one and gives no credit ahead, unlike an instalment collected on its due day, which clears the
  // whole count.
  loan.overdue = 2;
  ASSERT_EQ(w.bank().payInstalment(kAi, loan.id), std::nullopt);
  EXPECT_EQ(onlyLoan(w, kAi).overdue, 1);
  EXPECT_EQ(onlyLoan(w, kAi).paidAhead, 0);
  EXPECT_TRUE(w.bank().inDefault(kAi));
}

// The player's pledged land was conquered, so the player climbs the ladder of
// an unpledged borrower; an instalment paid on its day clears it all.
TEST(BankLoans, MissesClimbTheLadderAndOnePaymentOnItsDayLiftsIt) {
  FinanceWorld w;
  CountryState& me = w.country(kMe);
  ASSERT_EQ(w.bank().borrow(kMe, 12, province::arvNorth, 1000), std::nullopt);
  // Moving the land to another owner after the loan is granted leaves the bank nothing to
  // foreclose. Without this the second miss would take the province and close the loan, and the
  // later steps could not be reached.
  w.province(province::arvNorth).owner = kAi;
  me.treasury = 0;
  // Known starting scores make each penalty below readable as a difference. They are set after
  // borrowing, so the lower stability does not enter the rate of this loan.
  me.reputation = 60;
  me.approval = 60;
  me.stability = 60;
  const double pay = onlyLoan(w, kMe).instalment;
  const double start = onlyLoan(w, kMe).balance;

  w.runDay(30);
  EXPECT_EQ(onlyLoan(w, kMe).overdue, 1);
  // Each miss adds a fine of a tenth of the instalment to the balance, while the missed instalment
  // itself stays part of it.
  EXPECT_NEAR(onlyLoan(w, kMe).balance, start + 0.1 * pay, 1e-9);
  EXPECT_DOUBLE_EQ(me.reputation, 50);
  EXPECT_DOUBLE_EQ(me.approval, 55);
  EXPECT_TRUE(bankMeasures(w, kMe).empty());
  ASSERT_FALSE(w.sim.notices.empty());
  EXPECT_TRUE(w.sim.notices.back().pause && w.sim.notices.back().alert);
  EXPECT_EQ(w.sim.notices.back().kind, NoticeKind::danger);

  // The second miss brings the freeze and the first sanctions. Approval falls by 10, from 55 to
  // 45, and stability by 5, from 60 to 55.
  w.runDay(60);
  EXPECT_EQ(labelled(me, kFreeze), 1);
  EXPECT_DOUBLE_EQ(me.mod("tradeIncome"), -0.5);
  EXPECT_EQ(bankMeasures(w, kMe), (std::vector<std::string>{"finance", "trade"}));
  EXPECT_DOUBLE_EQ(me.approval, 45);
  EXPECT_DOUBLE_EQ(me.stability, 55);

  me.treasury = 50;  // less than the instalment: the bank seizes what there is
  // Worked out before the day runs: the balance so far plus the fine for the third miss. The 50
  // seized from the treasury is then taken off this sum.
  const double owed = onlyLoan(w, kMe).balance + 0.1 * pay;
  w.runDay(90);
  EXPECT_EQ(labelled(me, kHarsh), 3);
  EXPECT_DOUBLE_EQ(me.mod("constructionSpeed"), -0.7);
  EXPECT_DOUBLE_EQ(me.treasury, 0);
  EXPECT_NEAR(onlyLoan(w, kMe).balance, owed - 50, 1e-9);
  // The harsher sanctions add arms and energy to the finance and trade measures of the second
  // miss, which stay in force.
  EXPECT_EQ(bankMeasures(w, kMe), (std::vector<std::string>{"finance", "trade", "arms", "energy"}));
  EXPECT_DOUBLE_EQ(me.stability, 40);
  EXPECT_DOUBLE_EQ(me.approval, 35);
  EXPECT_EQ(w.state().stat("bankMissed_0"), 3);
  EXPECT_EQ(w.state().news.front().titleAr,
            "البنك الدولي يفرض عقوبات قاسية على " + w.state().nameOf(kMe) + " لتخلفها عن السداد");
  EXPECT_NE(w.noticesTo(kMe).back().find("صودرت 50 مليون"), std::string::npos);

  // A fourth miss adds another set of the harsh modifiers, but no new sanctions.
  const std::size_t resolutions = w.state().council.resolutions.size();
  // The resolutions are counted before the day runs, so equality shows that none was added. The
  // modifiers do stack, from 3 to 6.
  w.runDay(120);
  EXPECT_EQ(labelled(me, kHarsh), 6);
  EXPECT_EQ(w.state().council.resolutions.size(), resolutions);

  me.treasury = 10'000;
  // Earlier notices are dropped so that the lifting notice can be compared as the only one the
  // player receives.
  w.sim.notices.clear();
  w.runDay(150);
  // One instalment collected on its due day takes the count from 4 to 0, and everything tied to
  // the default goes with it: modifiers, sanctions and the bankRes_ entries in the statistics.
  EXPECT_EQ(onlyLoan(w, kMe).overdue, 0);
  EXPECT_EQ(labelled(me, kFreeze) + labelled(me, kHarsh), 0);
  EXPECT_DOUBLE_EQ(me.mod("tradeIncome"), 0);
  EXPECT_TRUE(bankMeasures(w, kMe).empty());
  for (const auto& [key, value] : w.state().stats) EXPECT_FALSE(key.starts_with("bankRes_")) << key;
  EXPECT_EQ(w.noticesTo(kMe), (std::vector<std::string>{kLifted}));
  EXPECT_EQ(w.state().stat("bankMissed_0"), 4);  // the count of misses never falls
}

TEST(BankLoans, ASeizureFromANegativeTreasuryTakesNothing) {
  FinanceWorld w;
  ASSERT_EQ(w.bank().borrow(kAi, 12, std::nullopt, 1200), std::nullopt);
  Loan& loan = onlyLoan(w, kAi);
  // With two misses already recorded, the next one is the third, the step at which the bank seizes
  // the treasury.
  loan.overdue = 2;
  w.country(kAi).treasury = -500;
  // Only the fine may change the balance. Seizing −500 as if it were money would wipe out the
  // country's debt in the treasury and add 500 to the loan.
  const double afterFine = loan.balance + 0.1 * loan.instalment;
  w.runDay(30);
  EXPECT_DOUBLE_EQ(w.country(kAi).treasury, -500);
  EXPECT_NEAR(onlyLoan(w, kAi).balance, afterFine, 1e-9);
}

TEST(BankLoans, RepayingOneLoanInFullLiftsNothingWhileAnotherIsInDefault) {
  FinanceWorld w;
  ASSERT_EQ(w.bank().borrow(kAi, 12, std::nullopt, 1200), std::nullopt);
  ASSERT_EQ(w.bank().borrow(kAi, 6, std::nullopt, 600), std::nullopt);
  CountryState& ai = w.country(kAi);
  // The id and the cost are read before the repayment, because closing the first loan removes it
  // from the vector and moves the other to index 0.
  const std::int64_t first = ai.loans[0].id;
  // The default and its freeze are placed by hand on the second loan, so repaying the healthy one
  // must not be mistaken for the end of the default.
  ai.loans[1].overdue = 1;
  ai.tempModifiers.push_back(TempModifier{"tradeIncome", -0.5, 400, kFreeze});
  ai.treasury = 5000;
  const double cost = ai.loans[0].balance * 1.03;
  CommandResult result = w.run(kAi, GameCommand::bankRepay(first));
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.msg, "سُدد القرض بالكامل");
  EXPECT_NEAR(ai.treasury, 5000 - cost, 1e-9);
  ASSERT_EQ(ai.loans.size(), 1u);
  EXPECT_EQ(labelled(ai, kFreeze), 1);

  // Once the other is made good, the freeze goes.
  ASSERT_EQ(w.bank().payInstalment(kAi, ai.loans[0].id), std::nullopt);
  EXPECT_EQ(labelled(ai, kFreeze), 0);
}

TEST(BankLoans, TheSecondMissInARowForeclosesThePledge) {
  FinanceWorld w;
  CountryState& me = w.country(kMe);
  ASSERT_EQ(w.bank().borrow(kMe, 12, province::arvNorth, 1000), std::nullopt);
  me.treasury = 0;
  const std::string north = w.placeName(province::arvNorth);

  w.runDay(30);
  // The first miss only warns: the land is still ours and the notice says that the bank will take
  // it.
  EXPECT_EQ(w.province(province::arvNorth).owner, kMe);
  EXPECT_DOUBLE_EQ(me.reputation, 50);
  EXPECT_DOUBLE_EQ(me.approval, 60);  // only the reputation falls for a pledged loan
  EXPECT_NE(w.noticesTo(kMe).back().find("يأخذ البنك " + north + " المرهونة"), std::string::npos);

  // The balance already holds the fine of day 30; the fine of day 60 is added here, because the
  // price of the buyback includes both.
  const double owed = onlyLoan(w, kMe).balance + 0.1 * onlyLoan(w, kMe).instalment;
  w.runDay(60);
  EXPECT_TRUE(me.loans.empty());
  // An owner of −1 is no country: the bank holds the land and offers it back through a sale
  // reserved for the former owner until day 60 + 30 = 90.
  EXPECT_EQ(w.province(province::arvNorth).owner, -1);
  ASSERT_EQ(w.state().landSales.size(), 1u);
  const LandSale& buyback = w.state().landSales.front();
  EXPECT_EQ(buyback.seller, -1);
  EXPECT_EQ(buyback.reservedFor, kMe);
  EXPECT_EQ(buyback.reservedUntil, 90);
  EXPECT_NEAR(buyback.price, owed, 1e-9);
  // Offline the window is thirty game days, and the notice says so.
  EXPECT_EQ(w.noticesTo(kMe).back(),
            "تخلّفنا عن سداد قرض البنك الدولي فأخذ " + north + " المرهونة وأُغلق القرض. نستطيع استعادتها بـ" +
                wholeNumber(owed) +
                " مليون خلال 30 يوماً من «السوق» ← «الأراضي»، وبعدها يعرضها البنك في المزاد");
  EXPECT_EQ(w.state().news.front().titleAr, "البنك الدولي يستولي على " + north + " المرهونة بعد تخلّف " +
                                                w.state().nameOf(kMe) + " عن السداد");
  // Losing the land settles the matter, so a pledged loan leads to no council sanctions.
  EXPECT_TRUE(bankMeasures(w, kMe).empty());
}

TEST(BankLoans, OnlineTheForeclosureNoticeSaysRealHours) {
  FinanceWorld w;
  GameState& s = w.state();
  s.settings.online = true;
  s.settings.minutesPerDay = 15;
  s.players = {kMe};
  s.humans = {kMe};
  ASSERT_EQ(w.bank().borrow(kMe, 12, province::arvNorth, 1000), std::nullopt);
  w.country(kMe).treasury = 0;
  // One miss is recorded by hand, so the miss of day 30 is already the second and forecloses.
  onlyLoan(w, kMe).overdue = 1;
  w.runDay(30);
  EXPECT_NE(w.noticesTo(kMe).back().find(" خلال 72 ساعة حقيقية من "), std::string::npos);
  // Online the window is 72 real hours. At 15 minutes a day that is 72 × 60 / 15 = 288 game days,
  // counted from the foreclosure on day 30.
  EXPECT_EQ(s.landSales.front().reservedUntil, 30 + 288);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

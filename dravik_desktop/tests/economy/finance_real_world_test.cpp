// The finance sheet on Egypt's 2026 world, through the program's Navigator and
// the real command executor: a World Bank loan against a pledged province,
// paid ahead and repaid; a loan asked of a computer country and answered at
// once; money sent and listed; a seeded country loan repaid, complained of
// and forgiven; and the refusals on the way, each leaving the world as it was.
// Pictures of the tabs and both dialogs go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <boost/json/serialize.hpp>

#include "core/qt_text.h"
#include "features/economy/finance_sheet.h"
#include "support/real_world_command_test.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "model/country_state.h"
#include "model/money.h"

namespace dravik {
// Plays Egypt on the 2026 world in one long test, where each section starts from the money, loans
// and open tab the section before left behind. Most steps go through the widgets: a click sends a
// command, the toast gives its answer, and the state is then read to confirm it. Refusals are sent
// straight to the executor as commands, each with the exact Arabic text expected. Where the test
// writes to the state directly, it refreshes the controller before relying on the sheet again.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class FinanceRealWorldTest : public test::RealWorldCommandTest {
 protected:
  // The result of indexOf is dereferenced unchecked, so the id must be one the atlas holds, such
  // as "SAU".
  int index(const char* id) { return *s().atlasRef().indexOf(std::string_view(id)); }
  // Finds the sheet afresh on each call and skips hidden ones. It gives null when none is visible,
  // which is why the test asserts on it once after navigating.
  FinanceSheet* sheet() {
    for (FinanceSheet* f : app.findChildren<FinanceSheet*>())
      if (f->isVisible()) return f;
    return nullptr;
  }
};

TEST_F(FinanceRealWorldTest, EgyptBorrowsFromTheBankAsksSendsAndSettlesCountryLoans) {
  GameController& c = play("EGY");
  const int me = s().player;
  // Money is in millions: 20'000 is 20 billion, enough for the instalment, the early repayment and
  // the transfer below.
  mine().treasury = 20'000;
  test::ScriptedDialogs dialogs;

  // ---- The World Bank: a pledged loan, an instalment ahead, the whole loan repaid.
  navigate(page, &c, ShowFinanceSheet{.tab = 0});
  settle();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_TRUE(c.guide().visited().contains(QStringLiteral("finance")));
  auto* bank = findByName<FinanceSheetBank>(sheet(), QStringLiteral("finance-bank"));
  ASSERT_NE(bank, nullptr);
  // The amount is set on the tab's state, and redraw brings the form's widgets in line with it.
  // The view clamps the amount to the room and the pledge, so the principal of 1'200 checked later
  // also shows that neither limit was reached.
  bank->state().amount = 1'200;
  bank->redraw();
  settle();
  const BankTabView form = bank->state().view();
  ASSERT_EQ(form.shows, NewLoanShows::form);
  shoot(QStringLiteral("finance-bank-form"));
  const int capital = s().atlasRef().countries[static_cast<std::size_t>(me)].capitalProvince;
  // The arguments are months, pledge and amount. Term and amount are acceptable here, so the
  // capital as pledge is what gets refused.
  expectRefused(GameCommand::bankLoan(12, capital, 100),
                QStringLiteral("لا يمكن رهن ") +
                    qtext(s().atlasRef().provinces[static_cast<std::size_t>(capital)].nameAr) +
                    QStringLiteral(": لا تُباع العواصم"));
  dialogs.answers = {true};
  click(sheet(), QStringLiteral("bank-borrow"));
  EXPECT_EQ(toast(), QStringLiteral("وصل قرض البنك الدولي: 1.2 مليار $"));
  ASSERT_EQ(mine().loans.size(), 1u);
  // A copy, because the repayment further down empties the list while the id is still needed for
  // button names and commands.
  const Loan loan = mine().loans.front();
  EXPECT_EQ(loan.principal, 1'200);
  EXPECT_EQ(loan.pledge, form.pledge);
  const QString id = QString::number(loan.id);
  expectRefused(GameCommand::bankInstalment(loan.id + 999), QStringLiteral("القرض غير موجود"));
  click(sheet(), QStringLiteral("loan-pay-") + id);
  EXPECT_EQ(toast(), QStringLiteral("سُدد القسط"));
  EXPECT_EQ(mine().loans.front().paidAhead, 1);
  shoot(QStringLiteral("finance-bank-loan"));
  // The treasury is lowered to 10 just for the refusal and put back afterwards. The message must
  // name the balance plus its 3% fee, not the bare balance.
  const double treasury = mine().treasury;
  mine().treasury = 10;
  expectRefused(GameCommand::bankRepay(loan.id), QStringLiteral("الخزينة لا تكفي (") +
                                                     wholeText(mine().loans.front().balance * 1.03) +
                                                     QStringLiteral(" مليون)"));
  mine().treasury = treasury;
  c.refresh();
  settle();
  click(sheet(), QStringLiteral("loan-repay-") + id);
  EXPECT_EQ(toast(), QStringLiteral("سُدد القرض بالكامل"));
  EXPECT_TRUE(mine().loans.empty());

  // ---- A loan asked of a computer country: the answer comes at once, either way.
  const int lender = index("SAU");
  const std::size_t debtsBefore = s().stateLoans.size();
  navigate(page, &c, ShowLoanRequest{.country = lender});
  settle();
  DialogRoute* request = findByName<DialogRoute>(&app, QStringLiteral("loan-dialog"));
  ASSERT_NE(request, nullptr);
  shoot(QStringLiteral("finance-loan-request"));
  dialogs.answers = {true};
  click(request, QStringLiteral("loan-send"));
  const QString answer = toast();
  const QString lenderName = qtext(s().nameOf(lender));
  // The computer country may agree or decline, so both texts pass. The branch below then ties the
  // text to the state: one more loan with us as debtor after a yes, the same count after a no.
  EXPECT_TRUE(answer.startsWith(QStringLiteral("وافقت ") + lenderName) ||
              answer == QStringLiteral("رفضت ") + lenderName + QStringLiteral(" إقراضنا"))
      << answer.toStdString();
  if (answer.startsWith(QStringLiteral("وافقت "))) {
    ASSERT_EQ(s().stateLoans.size(), debtsBefore + 1);
    EXPECT_EQ(s().stateLoans.back().debtor, me);
  } else {
    EXPECT_EQ(s().stateLoans.size(), debtsBefore);
  }
  // Each of these two requests breaks one rule: 48 months is over the longest term of 36, and 0.31
  // is just over the highest rate of 30%.
  expectRefused(GameCommand::askLoan(lender, 48, 100, 0.08), QStringLiteral("المدة من 3 إلى 36 شهراً"));
  expectRefused(GameCommand::askLoan(lender, 12, 100, 0.31), QStringLiteral("الفائدة السنوية من 0% إلى 30%"));

  // ---- Money sent with a reason, then listed.
  const int friendly = index("SDN");
  // The transfers tab is opened before the dialog, so the list is the one on show when the new row
  // is looked for.
  click(sheet(), QStringLiteral("finance-tab-2"));
  navigate(page, &c, ShowTransferDialog{.country = friendly});
  settle();
  DialogRoute* transfer = findByName<DialogRoute>(&app, QStringLiteral("transfer-dialog"));
  ASSERT_NE(transfer, nullptr);
  findByName<QLineEdit>(transfer, QStringLiteral("transfer-amount"))->setText(QStringLiteral("75"));
  findByName<QLineEdit>(transfer, QStringLiteral("transfer-reason"))
      ->setText(QStringLiteral("إعمار بعد الفيضان"));
  shoot(QStringLiteral("finance-transfer-dialog"));
  click(transfer, QStringLiteral("transfer-send"));
  EXPECT_EQ(toast(),
            QStringLiteral("وصل ") + Fmt::money(75) + QStringLiteral(" إلى ") + qtext(s().nameOf(friendly)));
  ASSERT_FALSE(s().moneyTransfers.empty());
  EXPECT_EQ(s().moneyTransfers.back().to, friendly);
  EXPECT_EQ(s().moneyTransfers.back().amount, 75);
  // The view lists the newest first while the state appends, so the same transfer is at the back
  // of one and the front of the other.
  const TransfersTabView listed = transfersTab(c);
  ASSERT_FALSE(listed.rows.empty());
  EXPECT_EQ(listed.rows.front().line, QStringLiteral("إعمار بعد الفيضان"));
  EXPECT_NE(findByName<QWidget>(sheet(), QStringLiteral("transfer-row-0")), nullptr);
  shoot(QStringLiteral("finance-transfers"));

  // ---- Country loans seeded on both sides: repaid, complained of, forgiven.
  const int debtor = index("LBY");
  const int creditor = index("ARE");
  // Adds a running 12-month loan straight to the state and returns its id, which stays usable when
  // other loans are added or removed. A `late` of 1 means one missed instalment, which is what
  // makes a complaint possible.
  auto seed = [&](int l, int d, double balance, std::int64_t late) {
    s().stateLoans.push_back(StateLoan{.id = s().newId(),
                                       .lender = l,
                                       .debtor = d,
                                       .principal = balance,
                                       .rate = 0.1,
                                       .start = s().day - 10,
                                       .months = 12,
                                       .instalment = balance / 11,
                                       .balance = balance,
                                       .missStreak = late});
    return s().stateLoans.back().id;
  };
  const std::int64_t owed = seed(creditor, me, 400, 0);
  const std::int64_t lateLent = seed(me, debtor, 900, 1);
  const std::int64_t freshLent = seed(me, debtor, 300, 0);
  c.refresh();
  click(sheet(), QStringLiteral("finance-tab-1"));
  shoot(QStringLiteral("finance-debts"));
  expectRefused(GameCommand::debtComplaint(freshLent, "land"),
                QStringLiteral("لا يمكن الشكوى قبل أن تتأخر الدولة المدينة عن قسط"));
  // The loan exists, but we are its debtor. Forgiving belongs to the lender, so the command
  // answers as if there were no such debt.
  expectRefused(GameCommand::forgiveDebt(owed), QStringLiteral("الدين غير موجود"));
  mine().treasury = 100;
  expectRefused(GameCommand::repayDebt(owed), QStringLiteral("الخزينة لا تكفي (400 مليون)"));
  mine().treasury = 20'000;
  c.refresh();
  settle();

  click(sheet(), QStringLiteral("debt-repay-") + QString::number(owed));
  EXPECT_EQ(toast(), QStringLiteral("سُدد الدين بالكامل"));
  // The answer is the position in the remedy list, counted from 0, so 1 picks the seizure of
  // funds.
  dialogs.answers = {1};
  click(sheet(), QStringLiteral("debt-complain-") + QString::number(lateLent));
  EXPECT_EQ(toast(), QStringLiteral("رُفعت الشكوى إلى مجلس الأمن: التصويت بعد 7 أيام"));
  ASSERT_FALSE(s().council.resolutions.empty());
  EXPECT_EQ(s().council.resolutions.back().loanId, lateLent);
  EXPECT_EQ(s().council.resolutions.back().remedy, "seize");
  EXPECT_FALSE(
      findByName<QAbstractButton>(sheet(), QStringLiteral("debt-complain-") + QString::number(lateLent))
          ->isEnabled());
  shoot(QStringLiteral("finance-debts-complaint"));
  // The button is already disabled, so the command is sent directly to show that the executor
  // refuses a second complaint by itself.
  expectRefused(GameCommand::debtComplaint(lateLent, "land"),
                QStringLiteral("الشكوى قيد التصويت في مجلس الأمن"));
  dialogs.answers = {true};
  click(sheet(), QStringLiteral("debt-forgive-") + QString::number(freshLent));
  EXPECT_EQ(toast(), QStringLiteral("أسقطنا الدين"));
  // The repaid loan and the forgiven one must both be gone. The late loan is left out of the
  // check, since its complaint is still waiting for a vote.
  for (const StateLoan& l : s().stateLoans) {
    EXPECT_NE(l.id, owed);
    EXPECT_NE(l.id, freshLent);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

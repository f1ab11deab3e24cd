#pragma once
// The finance sheet: World Bank loans against a pledged province with the
// cards of the loans running, loans between countries with their repayment,
// complaint and forgiveness, and the player's money transfers; with the two
// dialogs that ask a country for a loan and send one money. Every view is
// worked out afresh from the controller's state at each redraw; only the
// choices of a new bank loan live in the tab.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialog_service.h"
#include "ui/lazy_tabs.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"

class QStackedWidget;
class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
class UnderlinedTab;
struct Loan;
struct StateLoan;

inline constexpr int kFinanceTabBank = 0;
inline constexpr int kFinanceTabDebts = 1;
inline constexpr int kFinanceTabTransfers = 2;
inline constexpr int kFinanceTabCount = 3;

inline constexpr double kBankMinLoan = 50;
inline constexpr double kAskMinLoan = 20;

/// The monthly instalment of an annuity at a yearly rate; without interest the amount spread evenly.
double monthlyInstalment(double amount, double yearlyRate, int months);
/// Days to a loan's next instalment, 1 … 30: a loan taken today, or one whose instalment fell due today,
/// shows 30.
int nextInstalmentDays(std::int64_t today, std::int64_t startDay);

/// A chip of a card; its tone is its colour.
enum class FinanceTone { grey, green, red };
struct FinanceChipView {
  QString text;
  FinanceTone tone = FinanceTone::grey;
};

// ---- The bank tab ---------------------------------------------------------------------------------

/// What stands under "قرض جديد".
enum class NewLoanShows { era, refused, noPledge, form, limit };

struct PledgeView {
  int province = -1;
  QString label;
  double limit = 0;  // min(room, half the land's value)
};

struct BankLoanCardView {
  std::int64_t id = 0;
  bool late = false;
  QString title;
  std::vector<FinanceChipView> chips;
  QString hint;
  QString payLabel;
  bool payEnabled = false;
  QString repayLabel;
  bool repayEnabled = false;
  GameCommand pay;
  GameCommand repay;
};

struct BankTabView {
  QString note;
  QString rate;
  QString room;
  QString owed;
  QString owedSub;
  NewLoanShows shows = NewLoanShows::limit;
  QString text;  // the line in place of the form
  // The form, when it shows.
  std::vector<PledgeView> pledges;
  int pledge = -1;
  double sliderMin = kBankMinLoan;
  double sliderMax = kBankMinLoan + 1;
  double amount = 0;
  int months = 12;
  double monthly = 0;
  QString amountText;
  QString instalmentLine;
  QString borrowLabel;
  // The loans running.
  std::optional<QString> noLoans;
  std::vector<BankLoanCardView> loans;
};

/// The card of one World Bank loan of the player.
BankLoanCardView bankLoanCard(const GameController& controller, const Loan& loan);
/// What a bank loan of `amount` millions says once it arrives, from the lenders of the game's era.
QString bankLoanArrivedText(double amount);

/// The player's choices for a new loan while the bank tab lives.
class BankState {
 public:
  explicit BankState(GameController& controller);

  double amount = 0;  // 0: the least, 50
  int months = 12;
  std::optional<int> pledge;  // none: the first candidate

  BankTabView view() const;
  /// The provinces the bank would take as a pledge, the highest limit first.
  std::vector<PledgeView> candidates() const;

  /// The typed confirmation's title, lines and accept label.
  struct BorrowAsk {
    QString title;
    QStringList lines;
    QString accept;
  };
  BorrowAsk borrowAsk(int province, double amount, double monthly) const;

 private:
  QPointer<GameController> controller_;
};

// ---- Loans between countries and transfers --------------------------------------------------------

struct DebtCardView {
  std::int64_t id = 0;
  bool weOwe = false;
  bool late = false;
  QString title;
  std::vector<FinanceChipView> chips;
  // We owe.
  QString repayLabel;
  bool repayEnabled = false;
  GameCommand repay;
  // We lent.
  QString complainLabel;
  bool complainEnabled = false;
  ConfirmAsk forgiveAsk;
  GameCommand forgive;
};

struct DebtsTabView {
  QString hint;
  std::optional<QString> oweEmpty;
  std::vector<DebtCardView> owe;
  std::optional<QString> lentEmpty;
  std::vector<DebtCardView> lent;
};

DebtCardView debtCard(const GameController& controller, const StateLoan& loan, bool weOwe);
DebtsTabView debtsTab(const GameController& controller);

/// The remedy labels offered to the council, in the table's order.
QStringList remedyLabels();
/// The command of the remedy at `position` of that list.
GameCommand remedyCommand(std::int64_t loan, int position);

struct TransferRowView {
  bool incoming = false;
  QString title;
  QString line;  // the reason, or the date when there is none
};

struct TransfersTabView {
  QString hint;
  std::vector<TransferRowView> rows;  // newest first, at most 30
};

TransfersTabView transfersTab(const GameController& controller);

// ---- The dialogs ----------------------------------------------------------------------------------

/// Opens the loan request to `lender`; `done` once the last dialog has closed.
void showLoanRequest(QWidget* context, GameController& controller, int lender,
                     std::function<void()> done = {});
/// Opens the transfer dialog to `recipient`; `done` once it has closed.
void showTransferDialog(QWidget* context, GameController& controller, int recipient,
                        std::function<void()> done = {});

// ---- The sheet ------------------------------------------------------------------------------------

/// The bank tab: rebuilt from the state on every redraw, its choices kept.
class FinanceSheetBank : public QWidget {
  Q_OBJECT

 public:
  explicit FinanceSheetBank(GameController& controller, QWidget* parent = nullptr);

  BankState& state() { return state_; }
  void redraw();
  /// Asks for the typed confirmation, then sends the loan while the tab stands.
  void takeLoan(int province, double amount, double monthly);

 private:
  QWidget* page_();
  /// The new loan's form: the pledged province, the amount, the months and the borrow button.
  void loanForm_(const BankTabView& view, QVBoxLayout* column, QWidget* body);

  QPointer<GameController> controller_;
  BankState state_;
  LivePage* live_ = nullptr;
};

/// The sheet's body: the tab bar over the three tabs; each change of the game redraws the tab on screen.
class FinanceSheet : public QWidget {
  Q_OBJECT

 public:
  FinanceSheet(GameController& controller, int tab, QWidget* parent = nullptr);

  int current() const { return lazy_.current(); }
  void switchTo(int index);

 private:
  void build_(int index);
  QWidget* debtsPage_();
  QWidget* transfersPage_();

  QPointer<GameController> controller_;
  LazyTabs lazy_{kFinanceTabCount, [this](int index) { build_(index); }};
  std::array<UnderlinedTab*, kFinanceTabCount> tabs_{};
  FinanceSheetBank* bank_ = nullptr;
  LivePage* debts_ = nullptr;
  LivePage* transfers_ = nullptr;
  QStackedWidget* stack_ = nullptr;
};

/// Records the visit "finance" and opens the sheet at 0.92 of the window on `tab`; `done` when it closes.
void showFinanceSheet(QWidget* context, GameController& controller, int tab = 0,
                      std::function<void()> done = {});

void registerFinanceSheet(Navigator& navigator);

}  // namespace dravik

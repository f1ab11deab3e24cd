// The widgets of the finance sheet: the tab bar, the bank tab with its loan
// form and loan cards, the debt cards between countries and the list of
// transfers, drawn from the view models and sending through runAct.
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/finance_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/era_card.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "rules/era.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Draws each page afresh from a view model instead of updating widgets in place, so a page always
// shows one consistent reading of the game. The sheet holds three pages in a stack, and lazy_ is
// told which page is shown, which has been drawn and when the game changes, while build_ redraws
// one page by its index. The bank page keeps the player's unfinished choices in state_, outside
// the widgets, so they survive a redraw. Buttons copy what they need and hold guarded pointers,
// since their card can be replaced while a question is open. Commands leave through runAct.
constexpr int kBankMonths[] = {6, 12, 24};

QString _fvId(std::int64_t id) {
  return QString::number(id);
}

ChipWrap* _fvChips(const std::vector<FinanceChipView>& chips, QWidget* parent) {
  auto* wrap = new ChipWrap(6, parent);
  // Each chip joins the wrap through its parent alone. The two flags pick green or grey, and any
  // other tone leaves both false and takes the chip's remaining look.
  for (const FinanceChipView& chip : chips)
    new EffectChip(chip.text, chip.tone == FinanceTone::green, chip.tone == FinanceTone::grey, wrap);
  return wrap;
}

/// The answers of a card's commands go to the sheet: the card is rebuilt away meanwhile.
QWidget* _fvAnswerPlace(QWidget* from) {
  // Falls back to the window when the widget stands in no sheet, so the answer still has a place
  // to appear.
  if (SheetRoute* sheet = SheetRoute::of(from)) return sheet;
  return from->window();
}

// Does nothing once the game has gone, so the buttons can pass on a guarded pointer without
// testing it first. The widget must be alive, because the place of the answer is looked up from
// it; callers check that.
void _fvRun(QWidget* from, GameController* controller, const GameCommand& command) {
  if (controller && !controller->disposed()) runAct(_fvAnswerPlace(from), *controller, command);
}

/// The green repay button of a loan or a debt; without a command to send while it may not be repaid.
GhostButton* _fvRepayButton(const QString& label, bool enabled, const GameCommand& repay,
                            const QPointer<QWidget>& from, const QPointer<GameController>& target,
                            QWidget* buttons) {
  // The command is captured by value, because the card view it comes from is gone by the time the
  // button is tapped. An empty action stands for a repayment that is not allowed now.
  return new GhostButton({.label = label,
                          .action = enabled ? std::function<void()>([from, target, repay] {
                            if (from) _fvRun(from, target.data(), repay);
                          })
                                            : std::function<void()>(),
                          .icon = iconNamed("done"),
                          .color = argb(Kit::green),
                          .compact = true},
                         buttons);
}

}  // namespace

// ---- The bank tab ---------------------------------------------------------------------------------

FinanceSheetBank::FinanceSheetBank(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller), state_(controller) {
  setObjectName(QStringLiteral("finance-bank"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  live_ = new LivePage(this);
  live_->setObjectName(QStringLiteral("finance-page-0"));
  column->addWidget(live_);
  // Must come after live_ is made: the page is built inside the place live_ provides.
  redraw();
}

// The one way to refresh this page. The check belongs here because page_ uses the controller
// without testing it. Replacing the page destroys the old controls, so a control must not call
// this directly from its own signal.
void FinanceSheetBank::redraw() {
  if (controller_ && !controller_->disposed()) live_->setPage(page_());
}

namespace {

// A late loan turns the frame, the hint and the pay button red together. The loan's id goes into
// each object name, so several cards on one page can be told apart.
QWidget* _fvLoanCard(GameController& controller, const BankLoanCardView& card, QWidget* parent) {
  const QString id = _fvId(card.id);
  auto* frame = new BorderedEraCard(withAlpha(card.late ? Kit::red : Kit::sky, 0.4), parent);
  frame->setObjectName(QStringLiteral("loan-card-") + id);
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(8);
  inside->addWidget(wrappedLabel(card.title, 14, 800, 0xFFFFFFFF, QStringLiteral("loan-title-") + id, frame));
  inside->addWidget(_fvChips(card.chips, frame));
  inside->addWidget(wrappedLabel(card.hint, 11, 600, card.late ? Kit::red : Kit::grey,
                                 QStringLiteral("loan-hint-") + id, frame));
  const QPointer<GameController> target(&controller);
  const QPointer<QWidget> from(frame);
  auto* buttons = new ChipWrap(8, frame);
  // Copied out because the card is a reference into the view that page_ holds locally, and that
  // view ends when page_ returns.
  const GameCommand pay = card.pay;
  auto* payButton = new PrimaryButton({.label = card.payLabel,
                                       .action = card.payEnabled ? std::function<void()>([from, target, pay] {
                                         if (from) _fvRun(from, target.data(), pay);
                                       })
                                                                 : std::function<void()>(),
                                       .icon = iconNamed("payments"),
                                       .color = argb(card.late ? Kit::red : Kit::sky),
                                       .compact = true},
                                      buttons);
  payButton->setObjectName(QStringLiteral("loan-pay-") + id);
  _fvRepayButton(card.repayLabel, card.repayEnabled, card.repay, from, target, buttons)
      ->setObjectName(QStringLiteral("loan-repay-") + id);
  inside->addWidget(buttons);
  return frame;
}

}  // namespace

// Reads the view once and builds everything from it, so the rate, the room, the form and the cards
// agree with each other. The caller must have checked the controller and hands the result to
// live_.
QWidget* FinanceSheetBank::page_() {
  GameController& controller = *controller_;
  const BankTabView view = state_.view();
  QVBoxLayout* column = nullptr;
  // The column starts null and is set by this call through its reference, so nothing can be added
  // before it.
  QWidget* body = livePageColumn(QStringLiteral("finance-bank-body"), column, live_->place());
  column->addWidget(wrappedLabel(view.note, 12, 500, Kit::grey, QStringLiteral("bank-note"), body));

  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  auto* rate = new StatTile({.label = QStringLiteral("الفائدة السنوية لنا"),
                             .value = view.rate,
                             .icon = iconNamed("percent"),
                             .color = argb(Kit::red)},
                            body);
  rate->setObjectName(QStringLiteral("bank-rate"));
  auto* room = new StatTile({.label = QStringLiteral("المتاح للاقتراض"),
                             .value = view.room,
                             .icon = iconNamed("account_balance"),
                             .color = argb(Kit::amber)},
                            body);
  room->setObjectName(QStringLiteral("bank-room"));
  // Equal stretch gives both tiles half of the width whatever the length of their figures.
  tiles->addWidget(rate, 1);
  tiles->addWidget(room, 1);
  column->addLayout(tiles);
  auto* owed = new StatTile({.label = QStringLiteral("ما علينا للبنك"),
                             .value = view.owed,
                             .icon = iconNamed("receipt_long"),
                             .color = argb(Kit::sky),
                             .sub = view.owedSub},
                            body);
  owed->setObjectName(QStringLiteral("bank-owed"));
  column->addWidget(owed);

  column->addWidget(
      new SectionTitle(QStringLiteral("قرض جديد"), iconNamed("add_card"), nullptr, argb(Kit::amber), body));
  // The form is one of several outcomes. A refusal is shown bold and red; any other outcome uses
  // the same label in plain grey, and in neither case are there controls to send a loan with.
  if (view.shows != NewLoanShows::form) {
    const bool refused = view.shows == NewLoanShows::refused;
    column->addWidget(wrappedLabel(view.text, 13, refused ? 800 : 500, refused ? Kit::red : Kit::grey,
                                   QStringLiteral("bank-refusal"), body));
  } else {
    loanForm_(view, column, body);
  }

  column->addWidget(
      new SectionTitle(QStringLiteral("قروضنا من البنك"), iconNamed("receipt_long"), nullptr, {}, body));
  // The empty text is optional in the view, so the view and not this page decides when the list
  // counts as empty.
  if (view.noLoans)
    column->addWidget(wrappedLabel(*view.noLoans, 13, 500, Kit::grey, QStringLiteral("bank-no-loans"), body));
  for (const BankLoanCardView& card : view.loans) column->addWidget(_fvLoanCard(controller, card, body));
  // Takes up the spare height, so a short page stays at the top instead of spreading its rows
  // apart.
  column->addStretch(1);
  return body;
}

// Each control writes its choice into state_ and asks for a redraw; the new page then shows the
// limits and the instalment worked out from all the choices together. No control updates another
// one directly.
void FinanceSheetBank::loanForm_(const BankTabView& view, QVBoxLayout* column, QWidget* body) {
  column->addWidget(plainLabel(QStringLiteral("الإقليم المرهون للبنك"), 12.5, 700, argb(Kit::grey), body));
  auto* pledge = new QComboBox(body);
  pledge->setObjectName(QStringLiteral("bank-pledge"));
  // The province travels as the item's data, so the choice is read back from there and does not
  // depend on the label or the position in the list.
  for (const PledgeView& p : view.pledges) pledge->addItem(p.label, p.province);
  // If the pledged province is not in the list, findData gives -1 and the box shows no selection.
  pledge->setCurrentIndex(pledge->findData(view.pledge));
  // activated fires only when the player picks an item, unlike currentIndexChanged, so selecting
  // the stored pledge while building cannot start another redraw.
  connect(pledge, &QComboBox::activated, this, [this, pledge](int index) {
    if (index < 0) return;
    state_.pledge = pledge->itemData(index).toInt();
    // Queued: the box that was used goes with the page it stands in.
    QMetaObject::invokeMethod(
        this, [this] { redraw(); }, Qt::QueuedConnection);
  });
  column->addWidget(pledge);

  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(8);
  amountRow->addWidget(plainLabel(QStringLiteral("المبلغ"), 13, 700, argb(Kit::grey), body));
  auto* slider = new QSlider(Qt::Horizontal, body);
  slider->setObjectName(QStringLiteral("bank-amount"));
  // Whole millions: fine enough for any loan the bank gives.
  slider->setRange(static_cast<int>(std::lround(view.sliderMin)),
                   static_cast<int>(std::lround(view.sliderMax)));
  // Set before the signals are connected. Otherwise building the form would write the rounded
  // value into state_ and queue a redraw, which would build the form again.
  slider->setValue(static_cast<int>(std::lround(view.amount)));
  amountRow->addWidget(slider, 1);
  QLabel* amountText = plainLabel(view.amountText, 13.5, 800, Qt::white, body);
  amountText->setObjectName(QStringLiteral("bank-amount-text"));
  amountRow->addWidget(amountText);
  // The amount is stored at each step, but the page is rebuilt at once only when the handle is not
  // held, as with the arrow keys. A rebuild during a drag would destroy the slider under the
  // pointer.
  connect(slider, &QSlider::valueChanged, this, [this, slider](int value) {
    state_.amount = value;
    if (!slider->isSliderDown())
      QMetaObject::invokeMethod(
          this, [this] { redraw(); }, Qt::QueuedConnection);
  });
  // Ends a drag: the value is already in state_, and this redraw brings the amount text and the
  // instalment up to it.
  connect(slider, &QSlider::sliderReleased, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { redraw(); }, Qt::QueuedConnection);
  });
  column->addLayout(amountRow);

  auto* months = new QHBoxLayout;
  months->setSpacing(6);
  for (int m : kBankMonths) {
    auto* chip = new ChoiceChip({.label = counted(m, nouns::month),
                                 .selected = m == view.months,
                                 .onTap =
                                     [this, m] {
                                       state_.months = m;
                                       // The redraw is queued because it destroys the chip whose
                                       // own tap handler is still running.
                                       QMetaObject::invokeMethod(
                                           this, [this] { redraw(); }, Qt::QueuedConnection);
                                     },
                                 .color = argb(Kit::amber)},
                                body);
    chip->setObjectName(QStringLiteral("bank-months-") + QString::number(m));
    months->addWidget(chip);
  }
  months->addStretch(1);
  column->addLayout(months);
  QLabel* instalment = plainLabel(view.instalmentLine, 13.5, 800, argb(Kit::amber), body);
  instalment->setObjectName(QStringLiteral("bank-instalment"));
  column->addWidget(instalment);
  // Plain copies, because the view does not outlive page_. The button therefore borrows the
  // figures this page shows, not ones worked out at the moment of the tap.
  const int province = view.pledge;
  const double amount = view.amount;
  const double monthly = view.monthly;
  auto* borrow =
      new PrimaryButton({.label = view.borrowLabel,
                         .action = [this, province, amount, monthly] { takeLoan(province, amount, monthly); },
                         .icon = iconNamed("account_balance"),
                         .color = argb(Kit::amber),
                         .expand = true},
                        body);
  borrow->setObjectName(QStringLiteral("bank-borrow"));
  column->addWidget(borrow);
}

// Asks for the typed confirmation and then sends the loan. The province, amount and instalment
// come from the page the player tapped, while the months are read from state_.
void FinanceSheetBank::takeLoan(int province, double amount, double monthly) {
  const BankState::BorrowAsk ask = state_.borrowAsk(province, amount, monthly);
  // Built before the question is asked, so a change in the form while the confirmation is open
  // cannot alter the loan being confirmed.
  const GameCommand command = GameCommand::bankLoan(state_.months, province, amount);
  // The amount as every other figure of money reads it: the executor's own text wrote "13303 مليون"
  // for what the form and the loan's card call 13.3 billion.
  const QString arrived = bankLoanArrivedText(amount);
  DialogService::current().confirmTyped(this, ask.lines, ask.title,
                                        whenShown(this,
                                                  [this, command, arrived](bool yes) {
                                                    // The game can end while the player types, so the
                                                    // controller is tested again at the answer and not
                                                    // only when the question opens.
                                                    if (!yes || !controller_ || controller_->disposed())
                                                      return;
                                                    runAct(_fvAnswerPlace(this), *controller_, command,
                                                           {.success = arrived});
                                                  }),
                                        ask.accept);
}

// ---- Loans between countries ----------------------------------------------------------------------

namespace {

QWidget* _fvDebtCard(GameController& controller, const DebtCardView& card, QWidget* parent) {
  const QString id = _fvId(card.id);
  // Lateness comes first: a late debt is red whichever side owes it. Otherwise amber marks what we
  // owe and green what is owed to us.
  const unsigned int tone = card.late ? Kit::red : card.weOwe ? Kit::amber : Kit::green;
  auto* frame = new BorderedEraCard(withAlpha(tone, 0.4), parent);
  frame->setObjectName(QStringLiteral("debt-card-") + id);
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(8);
  inside->addWidget(wrappedLabel(card.title, 14, 800, 0xFFFFFFFF, QStringLiteral("debt-title-") + id, frame));
  inside->addWidget(_fvChips(card.chips, frame));
  const QPointer<GameController> target(&controller);
  const QPointer<QWidget> from(frame);
  auto* buttons = new ChipWrap(8, frame);
  // The two sides get different buttons: a debtor can only repay, while a lender can complain or
  // forgive. Both kinds of card come through this one function.
  if (card.weOwe) {
    _fvRepayButton(card.repayLabel, card.repayEnabled, card.repay, from, target, buttons)
        ->setObjectName(QStringLiteral("debt-repay-") + id);
  } else {
    // Only the loan's id is kept for the complaint, since the command cannot be built until a
    // remedy has been chosen.
    const std::int64_t loan = card.id;
    auto* complain = new GhostButton(
        {.label = card.complainLabel,
         .action = card.complainEnabled ? std::function<void()>([from, target, loan] {
           // Tested at the tap and again before sending, because the card may be replaced while
           // the choice of remedy is open.
           if (!from || !target) return;
           // The remedy, then the complaint while the card still stands.
           DialogService::current().choose(from, QStringLiteral("ماذا تطلب من مجلس الأمن؟"), remedyLabels(),
                                           whenShown(from, [from, target, loan](std::optional<int> chosen) {
                                             // An empty choice means the player backed out, and
                                             // nothing is sent. Otherwise the chosen number is a
                                             // position in remedyLabels(), which remedyCommand
                                             // turns into the complaint.
                                             if (chosen)
                                               _fvRun(from, target.data(), remedyCommand(loan, *chosen));
                                           }));
         })
                                        : std::function<void()>(),
         .icon = iconNamed("gavel"),
         .color = argb(Kit::red),
         .compact = true},
        buttons);
    complain->setObjectName(QStringLiteral("debt-complain-") + id);
    // The question and its command are copied together from the same card, so what is confirmed is
    // what is sent.
    const ConfirmAsk ask = card.forgiveAsk;
    const GameCommand forgive = card.forgive;
    auto* button = new GhostButton({.label = QStringLiteral("إسقاط الدين"),
                                    .action =
                                        [from, target, ask, forgive] {
                                          // Without this test the confirmation could be opened on
                                          // a card that no longer exists.
                                          if (!from) return;
                                          DialogService::current().confirm(
                                              from, ask, whenShown(from, [from, target, forgive](bool yes) {
                                                if (yes) _fvRun(from, target.data(), forgive);
                                              }));
                                        },
                                    .icon = iconNamed("volunteer_activism"),
                                    .color = argb(Kit::sky),
                                    .compact = true},
                                   buttons);
    button->setObjectName(QStringLiteral("debt-forgive-") + id);
  }
  inside->addWidget(buttons);
  return frame;
}

/// Opens the country picker, then `open` for the chosen country while `from` stands.
void _fvPick(QWidget* from, GameController* controller, const QString& title,
             void (*open)(QWidget*, GameController&, int, std::function<void()>)) {
  // The picker answers later, so the raw pointers given here are turned into guarded ones before
  // they are captured.
  const QPointer<QWidget> guard(from);
  const QPointer<GameController> target(controller);
  navigate(from, controller, PickCountry{.title = title},
           [guard, target, open](std::optional<std::int64_t> chosen) {
             // Stops when no country was chosen, when the page is no longer shown or when the game
             // has gone; only then is it right to use the two pointers.
             if (!chosen || !stillShown(guard) || !target) return;
             // The last argument is an empty done, as nobody waits for the dialog here. Any
             // function passed as open must therefore accept an empty one.
             open(guard.data(), *target, static_cast<int>(*chosen), {});
           });
}

/// The page's full-width button that asks which country, then opens `open` on the one chosen.
PrimaryButton* _fvPickButton(const QString& name, const QString& label, const char* icon, unsigned int color,
                             const QString& question,
                             void (*open)(QWidget*, GameController&, int, std::function<void()>),
                             GameController& controller, QWidget* body) {
  const QPointer<GameController> target(&controller);
  // The body can be captured as a plain pointer because it is the button's parent and so lives at
  // least as long. The controller has no such tie and is held by a guarded pointer.
  auto* button = new PrimaryButton(
      {.label = label,
       .action = [body, target, question, open] { _fvPick(body, target.data(), question, open); },
       .icon = iconNamed(icon),
       .color = argb(color),
       .expand = true},
      body);
  button->setObjectName(name);
  return button;
}

}  // namespace

// The ask button comes first, then what we owe, then what we lent. The caller must have checked
// the controller, which is used here without a test.
QWidget* FinanceSheet::debtsPage_() {
  GameController& controller = *controller_;
  const DebtsTabView view = debtsTab(controller);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("finance-debts-body"), column, debts_->place());
  column->addWidget(wrappedLabel(view.hint, 12, 500, Kit::grey, QStringLiteral("debts-hint"), body));
  column->addWidget(_fvPickButton(QStringLiteral("debts-ask"), QStringLiteral("اطلب قرضاً من دولة"),
                                  "handshake", Kit::amber, QStringLiteral("من أي دولة تطلب القرض؟"),
                                  &showLoanRequest, controller, body));
  column->addWidget(new SectionTitle(QStringLiteral("ديون علينا لدول"), iconNamed("trending_down"), nullptr,
                                     argb(Kit::red), body));
  // Each empty text is optional and stands in for its own list, so one side can be empty while the
  // other shows cards.
  if (view.oweEmpty)
    column->addWidget(
        wrappedLabel(*view.oweEmpty, 13, 500, Kit::grey, QStringLiteral("debts-owe-empty"), body));
  for (const DebtCardView& card : view.owe) column->addWidget(_fvDebtCard(controller, card, body));
  column->addWidget(new SectionTitle(QStringLiteral("أموال أقرضناها"), iconNamed("trending_up"), nullptr,
                                     argb(Kit::green), body));
  if (view.lentEmpty)
    column->addWidget(
        wrappedLabel(*view.lentEmpty, 13, 500, Kit::grey, QStringLiteral("debts-lent-empty"), body));
  // The same card builder serves both lists; the weOwe flag of each card, not the list it stands
  // in, decides its buttons.
  for (const DebtCardView& card : view.lent) column->addWidget(_fvDebtCard(controller, card, body));
  column->addStretch(1);
  return body;
}

QWidget* FinanceSheet::transfersPage_() {
  GameController& controller = *controller_;
  const TransfersTabView view = transfersTab(controller);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("finance-transfers-body"), column, transfers_->place());
  column->addWidget(wrappedLabel(view.hint, 12, 500, Kit::grey, QStringLiteral("transfers-hint"), body));
  column->addWidget(_fvPickButton(QStringLiteral("transfers-send"), QStringLiteral("حوّل أموالاً إلى دولة"),
                                  "send", Kit::green, QStringLiteral("إلى أي دولة؟"), &showTransferDialog,
                                  controller, body));
  // With no transfers the heading is left out as well, so the page ends after the send button.
  if (!view.rows.empty()) {
    column->addWidget(
        new SectionTitle(QStringLiteral("آخر تحويلاتنا"), iconNamed("history"), nullptr, {}, body));
    int i = 0;
    for (const TransferRowView& row : view.rows) {
      auto* line = new QWidget(body);
      // Rows are named by their position, counted from 0 on each rebuild, so a name belongs to a
      // place in the list and not to a certain transfer.
      line->setObjectName(QStringLiteral("transfer-row-") + QString::number(i++));
      auto* across = new QHBoxLayout(line);
      across->setContentsMargins(4, 2, 4, 2);
      across->setSpacing(10);
      // Incoming money gets a green arrow and outgoing a red one; the texts beside it take the
      // rest of the width.
      across->addWidget(new IconView(iconNamed(row.incoming ? "call_received" : "call_made"), 20,
                                     argb(row.incoming ? Kit::green : Kit::red), line));
      auto* texts = new QVBoxLayout;
      texts->setSpacing(1);
      texts->addWidget(new LineText(row.title, 13.5, 700, Qt::white, line));
      texts->addWidget(new LineText(row.line, 11.5, 500, argb(Kit::grey), line));
      across->addLayout(texts, 1);
      column->addWidget(line);
    }
  }
  column->addStretch(1);
  return body;
}

// ---- The frame ------------------------------------------------------------------------------------

FinanceSheet::FinanceSheet(GameController& controller, int tab, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("finance"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("finance-tabs"));
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(10, 0, 10, 0);
  across->setSpacing(2);
  // The order of labels, icons and stacked pages must match the tab indexes: bank, debts,
  // transfers. A page put elsewhere would open under another page's label.
  static constexpr const char* kLabels[] = {"البنك الدولي", "قروض الدول", "تحويل أموال"};
  static constexpr const char* kIcons[] = {"account_balance", "handshake", "send"};
  std::vector<TabSpec> specs;
  for (int i = 0; i < kFinanceTabCount; ++i)
    specs.push_back({kIcons[i], QStringLiteral("finance-tab-") + QString::number(i),
                     // 1200 knows no world bank: its lenders are the money-changers.
                     i == kFinanceTabBank && isMedieval() ? QStringLiteral("الصيارفة") : qtext(kLabels[i])});
  const auto buttons = addUnderlinedTabs(bar, across, specs, Kit::amber, [this](int i) { switchTo(i); });
  // The buttons must be stored before switchTo first runs at the end of the constructor, since it
  // marks each of them checked or not.
  std::copy(buttons.begin(), buttons.end(), tabs_.begin());
  across->addStretch(1);
  column->addWidget(bar);

  stack_ = new QStackedWidget(this);
  bank_ = new FinanceSheetBank(controller, stack_);
  stack_->addWidget(bank_);
  debts_ = new LivePage(stack_);
  debts_->setObjectName(QStringLiteral("finance-page-1"));
  stack_->addWidget(debts_);
  transfers_ = new LivePage(stack_);
  transfers_->setObjectName(QStringLiteral("finance-page-2"));
  stack_->addWidget(transfers_);
  column->addWidget(stack_, 1);
  // The bank page has already drawn itself in its own constructor, so this records it as drawn.
  // The other two pages are still empty at this point.
  lazy_.drawn(kFinanceTabBank);

  // With this sheet as the context object, the connection ends with it. The handler only passes
  // the change on to lazy_ and draws nothing itself.
  connect(&controller, &GameController::changed, this, [this] {
    if (!controller_ || controller_->disposed()) return;
    lazy_.changed();
  });
  // Comes last because it needs the stack, the pages and the tab buttons. An index outside the
  // range is brought to the nearest tab: with three tabs, 7 opens the transfers and -1 the bank.
  switchTo(std::clamp(tab, 0, kFinanceTabCount - 1));
}

// Used both by the tab buttons and for the first page. A wrong index is ignored here, leaving the
// present page and its tab as they are.
void FinanceSheet::switchTo(int index) {
  if (index < 0 || index >= kFinanceTabCount) return;
  lazy_.show(index);
  stack_->setCurrentIndex(index);
  // Sets all the buttons and not just the new one, so that exactly one tab is marked after each
  // switch.
  for (int i = 0; i < kFinanceTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

// Redraws one page by its index and records it as drawn. The controller is tested first because
// the debts and transfers pages use it unchecked.
void FinanceSheet::build_(int index) {
  if (!controller_) return;
  lazy_.drawn(index);
  // The bank page is its own widget with its own state and rebuilds itself, while the other two
  // are built here and handed to their LivePage. The last branch takes any remaining index, so a
  // new tab needs a branch before it.
  if (index == kFinanceTabBank)
    bank_->redraw();
  else if (index == kFinanceTabDebts)
    debts_->setPage(debtsPage_());
  else
    transfers_->setPage(transfersPage_());
}

// ---- Opening --------------------------------------------------------------------------------------

void showFinanceSheet(QWidget* context, GameController& controller, int tab, std::function<void()> done) {
  // The visit is recorded at each opening, before the sheet is built and whichever tab it opens
  // on.
  controller.guide().visit(QStringLiteral("finance"));
  // The sheet is built inside the callback from the controller it is handed. The tab is captured
  // by value, so the callback does not depend on this call's arguments.
  showPanelSheet(
      context, controller, 0.92,
      [tab](GameController& controller) -> QWidget* {
        auto* help = new HelpButton(QStringLiteral("bank"));
        help->setObjectName(QStringLiteral("finance-help"));
        return namedGameSheet(QStringLiteral("finance-sheet"),
                              {.title = QStringLiteral("البنك والقروض والتحويلات"),
                               .icon = iconNamed("account_balance"),
                               .iconColor = argb(Kit::amber),
                               .child = new FinanceSheet(controller, tab),
                               .actions = {help}});
      },
      std::move(done));
}

// Ties the three navigation entries to their functions, so other pages can open them by entry
// without calling this code directly. It has to run before any of these entries is navigated to.
void registerFinanceSheet(Navigator& navigator) {
  addGameEntry<ShowFinanceSheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowFinanceSheet& entry, auto done) {
        showFinanceSheet(window, controller, entry.tab, done);
      });
  addGameEntry<ShowLoanRequest>(
      navigator, [](QWidget* window, GameController& controller, const ShowLoanRequest& entry, auto done) {
        // The entry's country id is narrowed to int, which is how the request and the game state
        // index countries. LoanAsk::start then turns away an index outside the list of countries.
        showLoanRequest(window, controller, static_cast<int>(entry.country), done);
      });
  addGameEntry<ShowTransferDialog>(
      navigator, [](QWidget* window, GameController& controller, const ShowTransferDialog& entry, auto done) {
        showTransferDialog(window, controller, static_cast<int>(entry.country), done);
      });
}

}  // namespace dravik

/*
 * Turns the game state into finished view structs for the three finance tabs: texts are formatted,
 * buttons are marked enabled or not, and the command behind each card button is already built. For
 * a new bank loan, candidates() lists the provinces that can be pledged, view() picks one of them
 * and fits the amount to its limit, and borrowAsk() words the confirmation from the province,
 * amount and instalment it is given. Running bank loans, loans between countries and transfers are
 * read straight from the state. Nothing here changes the game; the cards only carry commands.
 */
#include "features/economy/finance_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/qt_text.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/debt_system.h"
#include "engine/economy/land_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/money.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Length of an instalment period in days, counted from each loan's own start day and not from the
// calendar. Bank loans and loans between countries both use it.
constexpr int kLoanMonthDays = 30;
constexpr int kPledgeStrikes = 2;  // missed instalments in a row that cost the pledge
// Factor on the remaining balance when a bank loan is repaid in full. The repay label spells out
// 3% as fixed text, so the two must change together.
constexpr double kRepayFee = 1.03;
// Limits the rows that concern the player, not the log entries looked at.
constexpr std::size_t kTransfersShown = 30;

QString _finNum(std::int64_t n) {
  return QString::number(n);
}

QString _finCountry(const GameController& controller, std::int64_t country) {
  return qtext(controller.state().nameOf(static_cast<int>(country)));
}

// Gives an empty text for an index outside the atlas, which covers the negative value a loan
// without a pledge carries.
QString _finPlace(const GameController& controller, int province) {
  const auto& provinces = controller.sim().atlas().provinces;
  if (province < 0 || static_cast<std::size_t>(province) >= provinces.size()) return QString();
  return qtext(provinces[static_cast<std::size_t>(province)].nameAr);
}

const CountryState& _finPlayer(const GameController& controller) {
  const GameState& state = controller.state();
  return state.countries[static_cast<std::size_t>(state.player)];
}

QString _finBuyback(const GameController& controller) {
  return qtext(controller.sim().lands().buybackSpanText());
}

}  // namespace

// Annuity formula: amount × m / (1 − (1 + m)^−months), with m a twelfth of the yearly rate. For
// 1200 at 0.12 over 12 months, m is 0.01 and the result is about 106.62 a month, so about 1279 in
// total.
double monthlyInstalment(double amount, double yearlyRate, int months) {
  if (months <= 0) return 0;
  // At a rate of zero the formula below would divide zero by zero. The negated test also sends a
  // negative or NaN rate to the even split.
  if (!(yearlyRate > 0)) return amount / months;
  const double monthly = yearlyRate / 12;
  return amount * monthly / (1 - std::pow(1 + monthly, -months));
}

// Counts forward to the next multiple of 30 days after startDay. With a start on day 10, day 45
// gives 35 % 30 = 5 and so 25 days, while day 40 gives a remainder of 0 and so the full 30.
int nextInstalmentDays(std::int64_t today, std::int64_t startDay) {
  std::int64_t r = (today - startDay) % kLoanMonthDays;
  // The C++ remainder keeps the sign of the dividend, so a start day in the future needs lifting
  // into 0 … 29. With today 5 and start 10, −5 becomes 25 and the result is 5 days.
  if (r < 0) r += kLoanMonthDays;
  return static_cast<int>(kLoanMonthDays - r);
}

// ---- The bank tab ---------------------------------------------------------------------------------

QString bankLoanArrivedText(double amount) {
  return (isMedieval() ? QStringLiteral("وصل قرض الصيارفة: ") : QStringLiteral("وصل قرض البنك الدولي: ")) +
         Fmt::money(amount);
}

// The commands carry only the loan's id. The amounts worked out here serve the labels and decide
// whether the buttons are enabled.
BankLoanCardView bankLoanCard(const GameController& controller, const Loan& loan) {
  const GameState& state = controller.state();
  const double treasury = _finPlayer(controller).treasury;
  const bool late = loan.overdue > 0;
  // The last payment can be smaller than the regular instalment: with an instalment of 100 and a
  // balance of 40, the button asks for 40.
  const double due = std::min(loan.instalment, loan.balance);
  const double full = loan.balance * kRepayFee;
  BankLoanCardView card{.id = loan.id,
                        .late = late,
                        .title = QStringLiteral("قرض ") + Fmt::money(loan.principal) +
                                 QStringLiteral(" بفائدة ") + Fmt::pct(loan.rate)};
  card.chips = {{QStringLiteral("المتبقي ") + Fmt::money(loan.balance)},
                {QStringLiteral("القسط ") + Fmt::money(loan.instalment)},
                {QStringLiteral("سُدد ") + _finNum(loan.paid) + QStringLiteral(" من ") + _finNum(loan.months)},
                {QStringLiteral("القسط القادم بعد ") + _finNum(nextInstalmentDays(state.day, loan.startDay)) +
                 QStringLiteral(" يوماً")}};
  if (loan.paidAhead > 0)
    card.chips.push_back({QStringLiteral("مدفوع مسبقاً: ") + _finNum(loan.paidAhead) + QStringLiteral(" قسط"),
                          FinanceTone::green});
  if (late)
    card.chips.push_back(
        {QStringLiteral("متأخر ") + _finNum(loan.overdue) + QStringLiteral(" قسط"), FinanceTone::red});
  if (loan.pledge >= 0)
    card.chips.push_back({QStringLiteral("مرهون: ") + _finPlace(controller, loan.pledge), FinanceTone::red});

  // The pledge is only at stake while the country still holds it and a miss is still to come.
  const bool pledgeAtStake = loan.pledge >= 0 &&
                             static_cast<std::size_t>(loan.pledge) < state.provinces.size() &&
                             state.provinces[static_cast<std::size_t>(loan.pledge)].owner == state.player &&
                             kPledgeStrikes - loan.overdue >= 1;
  // Of the late loans, only one with a single missed instalment gets this warning: at overdue 1
  // the count left is 2 − 1 = 1, and at 2 it is 0, so pledgeAtStake is already false and the plain
  // late hint below is used.
  if (late && pledgeAtStake) {
    card.hint = QStringLiteral("سدّد القسط المتأخر الآن: إن فاتك ") + _finNum(kPledgeStrikes - loan.overdue) +
                QStringLiteral(" قسط آخر يأخذ البنك ") + _finPlace(controller, loan.pledge) + u'.';
  } else if (late) {
    card.hint = QStringLiteral(
        "سدّد القسط المتأخر الآن لترفع الغرامات والتجميد. وإن لم تضغط يُخصم القسط تلقائياً في موعده إن توفر "
        "المال.");
  } else {
    card.hint = QStringLiteral(
        "يُخصم القسط تلقائياً من الخزينة في موعده إن توفر المال، أو سدّده الآن بنفسك فيُعفى الموعد القادم.");
  }
  card.payLabel = (late ? QStringLiteral("سدّد القسط المتأخر (") : QStringLiteral("سدّد القسط الآن (")) +
                  Fmt::money(due) + u')';
  // Compared with due and not with the regular instalment, so a treasury that covers just the
  // small last payment can still make it.
  card.payEnabled = treasury >= due;
  card.repayLabel = QStringLiteral("سداد كامل (") + Fmt::money(full) + QStringLiteral(" مع رسوم 3%)");
  card.repayEnabled = treasury >= full;
  card.pay = GameCommand::bankInstalment(loan.id);
  card.repay = GameCommand::bankRepay(loan.id);
  return card;
}

BankState::BankState(GameController& controller) : controller_(&controller) {}

// Builds the list afresh from the provinces the player owns now, so land that was lost, pledged or
// blocked since the last call drops out by itself.
std::vector<PledgeView> BankState::candidates() const {
  const GameController& controller = *controller_;
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const double room = sim.bank().maxBorrow(player);
  std::vector<PledgeView> out;
  for (int p : sim.index.owned(player)) {
    if (p < 0 || static_cast<std::size_t>(p) >= state.provinces.size()) continue;
    // A province is left out if it already secures one of the player's loans or if the land system
    // reports anything that blocks it.
    if (sim.bank().pledgeOf(player, p) || sim.lands().blocker(player, p)) continue;
    // The stored limit is the land's own and is not capped by the room left to borrow; only the
    // label shows the smaller of the two. With room 200 and limits 500 and 300, both labels say
    // 200 but the 500 still ranks first. view() applies the cap again for the form.
    const double limit = sim.bank().pledgeLimit(p);
    out.push_back(
        {.province = p,
         .label = _finPlace(controller, p) + QStringLiteral(" · حتى ") + Fmt::money(std::min(room, limit)),
         .limit = limit});
  }
  // The first entry is the default pledge in view(), so this order decides what the player is
  // offered. A stable sort keeps provinces of equal limit in the order of the ownership index.
  std::stable_sort(out.begin(), out.end(),
                   [](const PledgeView& a, const PledgeView& b) { return a.limit > b.limit; });
  return out;
}

BankTabView BankState::view() const {
  const GameController& controller = *controller_;
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const BankSystem& bank = sim.bank();
  const int player = state.player;
  const CountryState& country = _finPlayer(controller);
  const double rate = bank.rateFor(player);
  const double room = bank.maxBorrow(player);
  BankTabView view{
      .note = QStringLiteral(
                  "مال سريع بثمن غالٍ: فوائد عالية وأقساط شهرية تُقتطع من الخزينة تلقائياً، ولا يقرض البنك "
                  "إلا برهن إقليم من أقاليمك حتى نصف قيمته. إن فاتك قسط: غرامة 10% وتحذير. وإن فاتك قسطان "
                  "متتاليان يأخذ البنك الإقليم المرهون، ولك ") +
              _finBuyback(controller) + QStringLiteral(" لتستعيده بما عليك، ثم يُعرض في المزاد."),
      .rate = Fmt::pct(rate),
      .room = Fmt::money(room),
      .owed = Fmt::money(bank.outstanding(player)),
      .owedSub = country.loans.empty() ? QStringLiteral("لا قروض")
                                       : counted(static_cast<long long>(country.loans.size()), nouns::loan),
      .months = months};

  view.pledges = candidates();
  // The player's choice counts only while that province is still a candidate. Otherwise the first
  // one stands in, and the stored choice is left as it was, so it applies again if the province
  // returns to the list.
  const auto chosen = std::find_if(view.pledges.begin(), view.pledges.end(),
                                   [this](const PledgeView& p) { return pledge && p.province == *pledge; });
  // Points into view.pledges, so that vector must not be changed while `at` is in use.
  const PledgeView* at = chosen != view.pledges.end() ? &*chosen
                         : view.pledges.empty()       ? nullptr
                                                      : &view.pledges.front();
  // The loan can exceed neither the room left to the country nor the limit of the land: room 300
  // and limit 120 give 120. Without a candidate it is 0.
  const double cap = at ? std::min(room, at->limit) : 0;
  // The order of these branches decides which reason is shown when several apply: the era first,
  // then default, then the lack of a pledge, and only then the amount. Testing `at` before the
  // form branch is also what makes at->province valid there.
  if (std::optional<std::string> era = bank.eraBlocker()) {
    view.shows = NewLoanShows::era;
    view.text = qtext(*era);
  } else if (bank.inDefault(player)) {
    view.shows = NewLoanShows::refused;
    view.text = QStringLiteral("البنك يرفض إقراضنا حتى نسدد الأقساط المتأخرة.");
  } else if (!at) {
    view.shows = NewLoanShows::noPledge;
    view.text = QStringLiteral(
        "لا إقليم نستطيع رهنه: العاصمة والأرض المعروضة للبيع أو المرهونة أو المحتلة أو التي تدور قربها معارك "
        "لا تُرهن، "
        "ولا آخر أرض للدولة.");
  } else if (cap >= kBankMinLoan) {
    view.shows = NewLoanShows::form;
    view.pledge = at->province;
    // Keeps the slider's range from being empty when the cap equals the least loan: a cap of 50
    // gives a maximum of 51, while the clamp below still holds the amount at 50.
    view.sliderMax = std::max(cap, kBankMinLoan + 1);
    // std::clamp needs its lower bound not above the upper one, which this branch's condition
    // guarantees. A stored amount of 0 becomes 50, and 400 under a cap of 300 becomes 300. The
    // stored amount itself does not change, so the 400 comes back once a larger cap allows it.
    view.amount = std::clamp(amount, kBankMinLoan, cap);
    view.monthly = monthlyInstalment(view.amount, rate, months);
    view.amountText = Fmt::money(view.amount);
    view.instalmentLine = QStringLiteral("القسط الشهري ") + Fmt::money(view.monthly) +
                          QStringLiteral(" · المجموع ") + Fmt::money(view.monthly * months);
    view.borrowLabel = QStringLiteral("اقترض ") + Fmt::money(view.amount);
  } else {
    view.shows = NewLoanShows::limit;
    view.text = QStringLiteral("بلغنا الحد: القروض لا تتجاوز مثل الناتج المحلي (و300 مليار على الأقل).");
  }
  if (country.loans.empty()) view.noLoans = QStringLiteral("لا قروض علينا.");
  for (const Loan& loan : country.loans) view.loans.push_back(bankLoanCard(controller, loan));
  return view;
}

// The parameter `amount` hides the member of the same name, while the term is read from the member
// `months`. `monthly` must therefore have been worked out for that same term, as view() does, or
// the total shown will not match.
BankState::BorrowAsk BankState::borrowAsk(int province, double amount, double monthly) const {
  const GameController& controller = *controller_;
  const QString place = _finPlace(controller, province);
  const QString money = Fmt::money(amount);
  return {
      .title = QStringLiteral("قرض من البنك الدولي برهن ") + place,
      .lines = {QStringLiteral("تقترض ") + money + QStringLiteral(" لمدة ") + _finNum(months) +
                    QStringLiteral(" شهراً، بقسط شهري ") + Fmt::money(monthly) +
                    QStringLiteral(" يُخصم من الخزينة تلقائياً، والمجموع ") + Fmt::money(monthly * months) +
                    u'.',
                QStringLiteral("ترهن ") + place +
                    QStringLiteral(" للبنك: لا تستطيع بيعها ولا رهنها مرة أخرى حتى تسدد القرض."),
                QStringLiteral(
                    "إن لم يكفِ المال يوم القسط: غرامة تأخير 10% تُضاف إلى الدين، وتنخفض سمعتك، ويصلك تحذير."),
                QStringLiteral("إن فاتك ") + _finNum(kPledgeStrikes) +
                    QStringLiteral(" أقساط متتالية يأخذ البنك ") + place +
                    QStringLiteral(" فوراً ويُغلق القرض، وتخرج من دولتك مع ما عليها."),
                QStringLiteral("بعدها لك وحدك ") + _finBuyback(controller) +
                    QStringLiteral(
                        " لتستعيدها من «السوق» ← «الأراضي» بما بقي عليك من الدين، ثم يعرضها البنك في "
                        "المزاد لأي دولة ولا تعود لك."),
                QStringLiteral("تستطيع تسديد القرض كاملاً أو قسطاً قبل موعده في أي وقت من هذه الشاشة.")},
      .accept = QStringLiteral("اقترض ") + money};
}

// ---- Loans between countries ----------------------------------------------------------------------

DebtCardView debtCard(const GameController& controller, const StateLoan& loan, bool weOwe) {
  const GameState& state = controller.state();
  // The card names the other side of the loan: the lender when we owe, the debtor when we lent.
  const std::int64_t other = weOwe ? loan.lender : loan.debtor;
  const QString name = _finCountry(controller, other);
  const bool late = loan.missStreak >= 1;
  const auto& resolutions = state.council.resolutions;
  // A complaint is tied to its loan only through the resolution's loanId. Resolutions that are no
  // longer pending do not count, so a new complaint becomes possible after a decision if the loan
  // is still late.
  const bool pending = std::any_of(resolutions.begin(), resolutions.end(), [&loan](const Resolution& r) {
    return r.loanId == loan.id && r.state == "pending";
  });
  DebtCardView card{.id = loan.id,
                    .weOwe = weOwe,
                    .late = late,
                    .title = (weOwe ? QStringLiteral("علينا لـ") : QStringLiteral("لنا عند ")) + name +
                             QStringLiteral(": ") + Fmt::money(loan.balance)};
  card.chips = {{QStringLiteral("أصل القرض ") + Fmt::money(loan.principal) + QStringLiteral(" · ") +
                 Fmt::pct(loan.rate)},
                {QStringLiteral("القسط ") + Fmt::money(loan.instalment)},
                {QStringLiteral("سُدد ") + _finNum(loan.paid) + QStringLiteral(" من ") + _finNum(loan.months)},
                {QStringLiteral("القسط القادم بعد ") + _finNum(nextInstalmentDays(state.day, loan.start)) +
                 QStringLiteral(" يوماً")}};
  if (late)
    card.chips.push_back(
        {QStringLiteral("متأخر ") + _finNum(loan.missStreak) + QStringLiteral(" قسط"), FinanceTone::red});
  if (pending) card.chips.push_back({QStringLiteral("شكوى أمام مجلس الأمن"), FinanceTone::red});
  if (loan.seized) card.chips.push_back({QStringLiteral("مصادرة يومية بقرار المجلس"), FinanceTone::red});
  if (loan.sanctioned) card.chips.push_back({QStringLiteral("عقوبات حتى السداد"), FinanceTone::red});
  // Only one side's buttons are filled in. The fields of the other side keep their defaults, so
  // weOwe must be checked before they are used.
  if (weOwe) {
    card.repayLabel = QStringLiteral("سداد كامل ") + Fmt::money(loan.balance);
    // Unlike a bank loan, this one is settled at the bare balance, with no fee added.
    card.repayEnabled = _finPlayer(controller).treasury >= loan.balance;
    card.repay = GameCommand::repayDebt(loan.id);
  } else {
    // The delay is tested before the pending complaint, so a loan that has caught up shows the
    // first label even while a vote is still open. The button needs both conditions: a missed
    // instalment and no open vote.
    card.complainLabel = !late     ? QStringLiteral("الشكوى بعد أول تأخير")
                         : pending ? QStringLiteral("الشكوى قيد التصويت")
                                   : QStringLiteral("شكوى لمجلس الأمن");
    card.complainEnabled = late && !pending;
    // Forgiving gives up the whole balance: it is asked first.
    card.forgiveAsk = {.title = QStringLiteral("إسقاط الدين عن ") + name + QStringLiteral("؟"),
                       .text = QStringLiteral("يُغلق القرض بلا سداد وتخسر ") + Fmt::money(loan.balance) + u'.',
                       .accept = QStringLiteral("أسقط الدين"),
                       .cancel = QStringLiteral("تراجع")};
    card.forgive = GameCommand::forgiveDebt(loan.id);
  }
  return card;
}

DebtsTabView debtsTab(const GameController& controller) {
  const GameState& state = controller.state();
  DebtsTabView view{
      .hint = QStringLiteral(
          "اطلب قرضاً من أي دولة: صاحبها يوافق أو يرفض. إن تأخر المدين عن قسط يحق للدائن الشكوى لمجلس "
          "الأمن، والمجلس قد يقرر نقل أراضٍ من المدين للدائن أو مصادرة أمواله أو فرض عقوبات حتى السداد.")};
  // Loans between two other countries match neither test and are skipped. The cards keep the order
  // of the state's list.
  for (const StateLoan& loan : state.stateLoans) {
    if (loan.debtor == state.player) view.owe.push_back(debtCard(controller, loan, true));
    if (loan.lender == state.player) view.lent.push_back(debtCard(controller, loan, false));
  }
  if (view.owe.empty()) view.oweEmpty = QStringLiteral("لا ديون علينا لأي دولة.");
  if (view.lent.empty()) view.lentEmpty = QStringLiteral("لم نُقرض أحداً.");
  return view;
}

// A label's position here is the index remedyCommand() expects, so both must go through
// debtRemedies unfiltered and in the same order.
QStringList remedyLabels() {
  QStringList out;
  for (const DebtRemedy& r : debtRemedies) out << qtext(std::string(r.label));
  return out;
}

// `position` is used as an index without a range check, so it must come from the list
// remedyLabels() returned.
GameCommand remedyCommand(std::int64_t loan, int position) {
  return GameCommand::debtComplaint(loan, debtRemedies[static_cast<std::size_t>(position)].key);
}

TransfersTabView transfersTab(const GameController& controller) {
  const GameState& state = controller.state();
  TransfersTabView view{.hint = QStringLiteral(
                            "أرسل أموالاً لأي دولة مع كتابة السبب. كل التحويلات محفوظة وتراجعها إدارة اللعبة: "
                            "التحويلات المشبوهة (مثل عدة لاعبين يمولون لاعباً واحداً) تُلغى ويُحظر المتلاعبون.")};
  const auto& log = state.moneyTransfers;
  // Walks the log from its end, so the latest entries come first, and stops as soon as enough of
  // the player's own rows are found. Transfers between other countries do not use up the limit.
  for (auto it = log.rbegin(); it != log.rend() && view.rows.size() < kTransfersShown; ++it) {
    if (it->from != state.player && it->to != state.player) continue;
    // The filter above has already established that the player is on one side, so a sender other
    // than the player means the money came in.
    const bool incoming = it->from != state.player;
    view.rows.push_back(
        {.incoming = incoming,
         .title = (incoming ? QStringLiteral("من ") + _finCountry(controller, it->from)
                            : QStringLiteral("إلى ") + _finCountry(controller, it->to)) +
                  QStringLiteral(" · ") + Fmt::money(it->amount),
         .line = it->reason.empty() ? Fmt::date(dateOfDay(state.era, it->day)) : qtext(it->reason)});
  }
  return view;
}

}  // namespace dravik

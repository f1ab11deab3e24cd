// The finance sheet's two requests as their dialogs hold them: a loan asked of a country on the
// player's terms, and money sent with a reason. Their texts and limits are read once, when a dialog opens.
#include "features/economy/finance_sheet_asks.h"

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "game/game_controller.h"
#include "ui/format.h"
#include "ui/number_input.h"

#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/debt_system.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Turns the live game state into two small request values that the dialogs read, edit and send.
// Each start() takes its figures from the simulation once and returns either a filled request or
// nothing with a refusal text, so a request that exists has passed its limit check. The text
// methods then work from the stored fields alone. A loan ends in command(), built from the fields
// as the player left them, while a transfer keeps its amount and reason in the dialog's fields and
// only judges them through sendable().
constexpr double kTransferCap = 100'000;
constexpr int kReasonLeast = 3;

QString _askNum(std::int64_t n) {
  return QString::number(n);
}

QString _askCountry(const GameController& controller, std::int64_t country) {
  return qtext(controller.state().nameOf(static_cast<int>(country)));
}

const CountryState& _askPlayer(const GameController& controller) {
  const GameState& state = controller.state();
  return state.countries[static_cast<std::size_t>(state.player)];
}

}  // namespace

// The refusal pointer may be null, in which case the caller learns only that no request can be
// made. On success it is left untouched.
std::optional<LoanAsk> LoanAsk::start(const GameController& controller, int lender, QString* refusal) {
  const GameState& state = controller.state();
  LoanAsk ask{.lender = lender, .name = _askCountry(controller, lender)};
  if (lender < 0 || lender >= state.n()) {
    if (refusal) *refusal = QStringLiteral("الدولة غير موجودة");
    return std::nullopt;
  }
  // The limit is kept in the request, so the slider and the amount line agree even if the game
  // moves on while the dialog is open.
  ask.limit = controller.sim().debts().maxAsk(state.player, lender);
  if (ask.limit < kAskMinLoan) {
    if (refusal)
      *refusal = QStringLiteral("لا يمكن طلب قرض من ") + ask.name +
                 QStringLiteral(" الآن: بلغنا حد الديون أو اقتصادها صغير");
    return std::nullopt;
  }
  // Starts at a third of the limit, but never under the least loan. A limit of nine times the
  // least loan starts at three times it; a limit of twice the least loan would give two thirds of
  // it, so it is raised to the least loan.
  ask.amount = std::min(std::max(ask.limit / 3, kAskMinLoan), ask.limit);
  ask.human = state.isPlayer(lender);
  return ask;
}

// Keeps the slider at least one unit wide: when the limit equals the least loan, both ends would
// otherwise meet and the handle could not move.
double LoanAsk::sliderMax() const {
  return std::max(limit, kAskMinLoan + 1);
}

QString LoanAsk::title() const {
  return QStringLiteral("طلب قرض من ") + name;
}

QString LoanAsk::amountLine() const {
  return QStringLiteral("المبلغ: ") + Fmt::money(amount) + QStringLiteral(" (الحد ") + Fmt::money(limit) +
         u')';
}

QString LoanAsk::rateLine() const {
  // Rounded rather than cut, because a rate such as 0.29 times 100 can land just under 29 in
  // floating point and would then read 28.
  return QStringLiteral("الفائدة السنوية التي نعرضها: ") + _askNum(std::lround(rate * 100)) + u'%';
}

QString LoanAsk::instalmentLine() const {
  const double m = monthly();
  return QStringLiteral("القسط الشهري ") + Fmt::money(m) + QStringLiteral(" · المجموع ") +
         Fmt::money(m * months);
}

QString LoanAsk::note() const {
  if (human)
    return QStringLiteral("يصل الطلب إلى قائد ") + name +
           QStringLiteral(" ليقرر. التأخر في السداد يعرّضنا لشكوى في مجلس الأمن.");
  return QStringLiteral("تقرر ") + name +
         QStringLiteral(" فوراً حسب علاقتنا بها وقوة اقتصادنا والفائدة المعروضة.");
}

QStringList LoanAsk::confirmLines() const {
  return {QStringLiteral("تطلب ") + Fmt::money(amount) + QStringLiteral(" لمدة ") + _askNum(months) +
              QStringLiteral(" شهراً بفائدة سنوية ") + Fmt::pct(rate) +
              QStringLiteral("، تُقتطع أقساطه من خزينتك تلقائياً كل شهر إن وافقت."),
          QStringLiteral("كل قسط يفوتك يضيف غرامة 5% إلى الدين، ويخفض سمعتك وعلاقتك بالمُقرض."),
          QStringLiteral(
              "بعد أول قسط متأخر يحق للمُقرض أن يشكوك إلى مجلس الأمن، فيصوّت المجلس على عقوبة: تسليم أراضٍ "
              "منك، أو مصادرة أموال خزينتك واقتطاع دخلك حتى السداد، أو عقوبات اقتصادية.")};
}

GameCommand LoanAsk::command() const {
  return GameCommand::askLoan(lender, months, amount, rate);
}

// ---- The transfer ---------------------------------------------------------------------------------

std::optional<TransferAsk> TransferAsk::start(const GameController& controller, int recipient,
                                              QString* refusal) {
  const GameState& state = controller.state();
  TransferAsk ask{.recipient = recipient,
                  .name = _askCountry(controller, recipient),
                  .treasury = _askPlayer(controller).treasury,
                  .online = controller.online().session() != nullptr};
  // Money counts in millions, so the cap of 100,000 is the 100 billion named in the refusal. With
  // 99,950 already sent, 50 remain; a treasury of 30 then makes 30 available. Both figures are
  // floored at zero, so a treasury in debt offers nothing.
  ask.remaining = std::max(kTransferCap - controller.sim().diplomacy().transferred(state.player), 0.0);
  ask.available = std::min(std::max(ask.treasury, 0.0), ask.remaining);
  if (ask.available < 1) {
    // The daily limit wins when both reasons hold: an empty treasury is blamed only if at least
    // one whole million of the limit is left.
    if (refusal)
      *refusal = ask.remaining >= 1
                     ? QStringLiteral("الخزينة فارغة")
                     : QStringLiteral("بلغت حد التحويلات اليوم: 100 مليار في اليوم الحقيقي لكل الدول معاً");
    return std::nullopt;
  }
  return ask;
}

QString TransferAsk::title() const {
  return QStringLiteral("تحويل أموال إلى ") + name;
}

QString TransferAsk::startAmount() const {
  return wholeText(std::min(available, 100.0));
}

QString TransferAsk::header() const {
  return QStringLiteral("الخزينة ") + Fmt::money(treasury) + QStringLiteral(" · المتبقي من حد اليوم ") +
         Fmt::money(remaining);
}

double TransferAsk::amountOf(const QString& field) {
  return readNumber(field.trimmed(), {.whole = true}).value_or(0);
}

bool TransferAsk::sendable(const QString& amount, const QString& reason) const {
  const double v = amountOf(amount);
  // Written as a negated comparison so that a NaN is refused too. Unreadable text arrives here as
  // 0 and fails the same test.
  if (!(v > 0) || v > available) return false;
  // A reason is demanded only in an online session, and surrounding spaces do not count towards
  // its least length.
  return !online || reason.trimmed().size() >= kReasonLeast;
}

QString TransferAsk::success(double amount) const {
  return QStringLiteral("وصل ") + Fmt::money(amount) + QStringLiteral(" إلى ") + name;
}

}  // namespace dravik

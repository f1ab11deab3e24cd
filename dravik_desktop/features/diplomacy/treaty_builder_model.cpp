// The treaty builder's model: what each type offers, the bounds the terms keep, the draft the
// choices make and the view of it, read from the world when the player changes something.
#include "features/diplomacy/treaty_builder_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/toggle_rows.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "model/game_state.h"
#include "model/wars.h"
#include "rules/goods.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// The floor of 0.2 lies above kTreatyMinFee (0.1), so the range a fee is clamped to has its low
// end below its high end; std::clamp is undefined when the two are reversed.
constexpr double kTreatyLowestCeiling = 0.2;
constexpr double kTreatyHighestCeiling = 1e9;

// The two types that host a base share the long durations, the fee block and its wording, and the
// 30-year reading of shorter lengths, so a change here moves all of those together.
bool _treatyHostsBases(TreatyType type) {
  return type == TreatyType::baseRights || type == TreatyType::navalPort;
}
bool _treatyWithFee(TreatyType type) {
  return _treatyHostsBases(type) || type == TreatyType::transitRights;
}
// The types that can be kept secret. Both the switch in the view and the flag in the draft ask
// this, together with an online session.
bool _treatyPact(TreatyType type) {
  return type == TreatyType::defensePact || type == TreatyType::nonAggression;
}

// Bounds-checked: at() throws for an index past the end, and a negative country becomes a huge
// size_t and throws as well.
const CountryState& _treatyCountry(const GameState& s, int country) {
  return s.countries.at(static_cast<std::size_t>(country));
}

/// The years a duration chip stands for: any base treaty of 1 to 29 years is one of 30.
int _treatyShownYears(TreatyType type, int years) {
  // A new draft starts at 5 years, which no base chip offers, so without this no chip would be
  // selected after switching to a base type. The state itself keeps the 5, and the 5-year chip is
  // selected again on switching back. Zero (permanent) and lengths from 30 up pass unchanged.
  return _treatyHostsBases(type) && years >= 1 && years < 30 ? 30 : years;
}

QString _treatyWhole(double x) {
  return QString::number(std::lround(x));
}

}  // namespace

TreatyBuilderState treatyBuilderStart() {
  TreatyBuilderState state;
  const std::vector<Good> goods = eraGoods();
  // The empty check guards front(), which is undefined on an empty vector; with no goods at all
  // the default good stays.
  if (!goods.empty() && std::find(goods.begin(), goods.end(), state.good) == goods.end())
    state.good = goods.front();
  return state;
}

const std::vector<TreatyType>& offeredTreatyTypes() {
  using T = TreatyType;
  // Built once and returned by reference, so the reference stays valid for as long as the program
  // runs.
  static const std::vector<TreatyType> types = {
      T::freeTrade,     T::supplyContract, T::nonAggression,  T::defensePact,     T::militaryAccess,
      T::baseRights,    T::navalPort,      T::intelSharing,   T::techCooperation, T::borderSettlement,
      T::transitRights, T::waterSharing,   T::armsLimitation,
  };
  return types;
}

std::vector<int> treatyDurations(TreatyType type) {
  if (_treatyHostsBases(type)) return {30, 50, 0};
  return {1, 3, 5, 10, 0};
}

QString treatyDurationLabel(int years) {
  if (years == 0) return QStringLiteral("دائمة");
  return counted(years, nouns::year);
}

double treatyFeeCeiling(const GameController& controller) {
  const GameState& s = controller.state();
  // A maxFee of 0.05 gives 0.2 here, and one of 3 stays 3.
  return std::clamp(controller.sim().diplomacy().maxFee(s.player), kTreatyLowestCeiling,
                    kTreatyHighestCeiling);
}

double supplyQuantityCap(const GameController& controller, int partner, const TreatyBuilderState& state) {
  const GameState& s = controller.state();
  // The cap follows the seller, so flipping weSell can change it and leave a quantity out of
  // bounds until it is clamped again.
  const CountryState& seller = _treatyCountry(s, state.weSell ? s.player : partner);
  // A seller that produced 100 gives a cap of 80; one that produced 5 gives 10, as 4 is below the
  // floor. The cap is thus at least 10 and the range from 1 up to it is valid.
  return std::max(10.0, 0.8 * seller.produced[enumIndex(state.good)]);
}

unsigned int acceptanceColor(double chance) {
  // Both comparisons are strict: exactly 0.6 is amber and exactly 0.35 is red.
  if (chance > 0.6) return Kit::green;
  if (chance > 0.35) return Kit::amber;
  return Kit::red;
}

void keepSupplyInBounds(const GameController& controller, int partner, TreatyBuilderState& state) {
  state.quantity = std::clamp(state.quantity, 1.0, supplyQuantityCap(controller, partner, state));
}

TreatyDraft treatyDraftOf(const GameController& controller, int partner, const TreatyBuilderState& state) {
  const GameState& s = controller.state();
  // The length passes through the engine's baseYears together with the type, so the draft's years
  // may differ from those in the state.
  TreatyDraft draft{.type = state.type,
                    .years = controller.sim().diplomacy().baseYears(state.type, state.years)};
  if (state.type == TreatyType::supplyContract) {
    // The price is fixed as an amount, today's market price times the ratio, so the same choices
    // give another price once the market moves. Quantity is copied unclamped, unlike the fee
    // below.
    draft.terms["seller"] = state.weSell ? s.player : partner;
    draft.terms["good"] = toName(state.good);
    draft.terms["qty"] = state.quantity;
    draft.terms["price"] = controller.sim().economy().price(state.good) * state.ratio;
  }
  if (_treatyWithFee(state.type))
    draft.terms["feePerDay"] = std::clamp(state.feePerDay, kTreatyMinFee, treatyFeeCeiling(controller));
  // The secret choice stays in the state when the type changes, so type and session are tested
  // again here. When they don't fit, the key is left out rather than set to false.
  if (state.secret && controller.online().session() && _treatyPact(state.type)) draft.terms["secret"] = true;
  return draft;
}

namespace {

/// A supply contract's terms: the good, the daily quantity within its cap, the price against the market's.
SupplyTermsView _treatySupply(const GameController& controller, int partner,
                              const TreatyBuilderState& state) {
  const Sim& sim = controller.sim();
  SupplyTermsView supply;
  supply.marketPrice = sim.economy().price(state.good);
  supply.cap = supplyQuantityCap(controller, partner, state);
  // Clamped again here because the view passes the player's raw state, not the bounded copy it
  // makes for the draft.
  supply.quantity = std::clamp(state.quantity, 1.0, supply.cap);
  supply.weSell = state.weSell;
  supply.good = state.good;
  const GoodDefMap& defs = goodDefs();
  for (Good g : eraGoods()) supply.goods.push_back({g, qtext(defs.at(g).name)});
  supply.quantityLine = QStringLiteral("الكمية اليومية: ") + qtext(goodAmount(state.good, supply.quantity));
  // Prices are in millions, so times 1000 gives thousands: a market price of 0.08 at ratio 1.05
  // reads 105% and 84.00.
  supply.priceLine =
      QStringLiteral("السعر: ") + _treatyWhole(100 * state.ratio) + QStringLiteral("% من سعر السوق (") +
      QString::number(state.ratio * supply.marketPrice * 1000, 'f', 2) + QStringLiteral(" ألف$)");
  // The slider position for the ratio: 1.0 gives (1.0 - 0.7) / 0.05 = 6. Rounding absorbs the
  // binary error of such fractions, and the clamp keeps a ratio outside 0.7 to 1.4 on the end
  // stops.
  supply.ratioStep =
      std::clamp(static_cast<int>(std::lround((state.ratio - kTreatyRatioLow) / kTreatyRatioStep)), 0,
                 kTreatyRatioSteps);
  // More than quantity times price: the good's category share scales it too.
  supply.valueLine =
      QStringLiteral("قيمة العقد اليومية: ") + Fmt::money(supply.quantity * supply.marketPrice * state.ratio *
                                                          categoryShare(goodDef(state.good).category));
  return supply;
}

}  // namespace

// Works from the state without changing it. The supply and fee blocks are filled just for the
// types that have them and otherwise stay empty optionals.
TreatyBuilderView treatyBuilderView(const GameController& controller, int partner,
                                    const TreatyBuilderState& state) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  const DiplomacySystem& diplomacy = sim.diplomacy();
  TreatyBuilderView view;
  view.title = QStringLiteral("معاهدة مع ") + qtext(s.nameOf(partner));

  const auto names = treatyNames();
  const auto descriptions = treatyDescriptions();
  for (TreatyType type : offeredTreatyTypes())
    view.types.push_back({type, qtext(names.at(type)), type == state.type});
  view.description = descriptions.contains(state.type) ? qtext(descriptions.at(state.type)) : QString();

  if (state.type == TreatyType::supplyContract) view.supply = _treatySupply(controller, partner, state);

  view.secretSwitch = controller.online().session() && _treatyPact(state.type);
  // Carries the raw choice even where the switch is not offered; the draft decides for itself
  // whether it counts.
  view.secretOn = state.secret;

  if (_treatyWithFee(state.type)) {
    TreatyFeeView fee;
    fee.section = _treatyHostsBases(state.type) ? QStringLiteral("رسوم القاعدة التي ندفعها يومياً")
                                                : QStringLiteral("رسوم العبور يومياً");
    fee.highest = treatyFeeCeiling(controller);
    // The same clamp as in treatyDraftOf, so the fee shown is the fee sent.
    fee.fee = std::clamp(state.feePerDay, kTreatyMinFee, fee.highest);
    fee.line = Fmt::money(fee.fee) + QStringLiteral(" يومياً = ") + Fmt::money(365 * fee.fee) +
               QStringLiteral(" سنوياً");
    const double balance = _treatyCountry(s, s.player).lastDayBalance;
    // Skipped for a zero or negative balance, where the share would divide by zero or come out
    // negative. A fee of 2 on a balance of 40 reads 5%.
    if (balance > 0)
      fee.line += QStringLiteral(" · ") + _treatyWhole(100 * fee.fee / balance) +
                  QStringLiteral("% من صافي دخلنا اليومي");
    fee.line += QStringLiteral(" (الحد الأقصى ") + Fmt::money(fee.highest) + QStringLiteral(" يومياً)");
    view.fee = std::move(fee);
  }

  const int shown = _treatyShownYears(state.type, state.years);
  for (int years : treatyDurations(state.type))
    view.durations.push_back({years, treatyDurationLabel(years), years == shown});

  if (state.type == TreatyType::navalPort)
    view.note = QStringLiteral(
        "للدول بلا بحر: بعد موافقة الدولة المستضيفة تبني على ساحلها قاعدة بحرية وحوض بناء سفن، فتصنع سفنك "
        "وتجمع أسطولك "
        "وتبحر منه. 30 سنة على الأقل، وإن ألغتها الدولة المستضيفة قبل موعدها فرض عليها مجلس الأمن عقوبات.");
  else if (state.type == TreatyType::baseRights)
    view.note = QStringLiteral(
        "القاعدة العسكرية 30 سنة على الأقل. وإن ألغتها الدولة المستضيفة قبل موعدها فرض عليها مجلس الأمن "
        "عقوبات، "
        "وعادت قوات القاعدة إلى بلدها.");

  // The draft uses a bounded copy: a quantity of 50 under a cap of 10 is sent as 10, while the
  // player's own 50 stays in the state and returns if the cap rises.
  TreatyBuilderState bounded = state;
  if (state.type == TreatyType::supplyContract) keepSupplyInBounds(controller, partner, bounded);
  view.draft = treatyDraftOf(controller, partner, bounded);

  view.humanPartner = s.isPlayer(partner);
  // For a human partner no chance is computed, so acceptance stays 0 with empty text. The estimate
  // in the other branch reads view.draft, which must be filled by then.
  if (view.humanPartner) {
    view.humanLine = QStringLiteral("قائد ") + qtext(s.nameOf(partner)) +
                     QStringLiteral(" يقرر بنفسه: يصله العرض ويقبله أو يرفضه.");
  } else {
    view.acceptance = diplomacy.acceptance(s.player, partner, view.draft);
    view.acceptanceText = _treatyWhole(100 * view.acceptance) + u'%';
    view.acceptanceColor = acceptanceColor(view.acceptance);
  }
  // Influence is floored, not rounded, so 9.9 shows as 9 and the player never sees more than they
  // hold.
  view.costLine = QStringLiteral("يكلف ") + _treatyWhole(DiplomacySystem::influenceCost(state.type)) +
                  QStringLiteral(" نفوذاً (لديك ") +
                  QString::number(static_cast<long long>(std::floor(_treatyCountry(s, s.player).influence))) +
                  QStringLiteral("). الرفض يخفض العلاقة قليلاً.");

  // A supply contract already in force does not count as existing, unlike the other types.
  view.exists = state.type != TreatyType::supplyContract && s.hasTreaty(s.player, partner, state.type);
  view.sendLabel = view.exists ? QStringLiteral("المعاهدة قائمة بالفعل") : QStringLiteral("إرسال العرض");
  return view;
}

}  // namespace dravik

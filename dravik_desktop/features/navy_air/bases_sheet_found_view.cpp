/*
 * Turns the current game state into the plain texts, numbers and lists that the founding dialogs
 * and the new-base sheet display. The flow first takes the treaty options, then the fee presets
 * with their chances, and once a treaty exists the starting kind and the sheet's view. Nothing is
 * cached between calls: each function reads the controller it is given and returns a fresh value.
 * The sheet keeps the NewBaseState itself and passes it back in whenever the view is computed
 * again.
 */
#include "features/navy_air/bases_sheet_found_view.h"

#include <algorithm>

#include "core/qt_text.h"
#include "features/navy_air/bases_sheet_parts.h"
#include "features/navy_air/strike_target_sheet.h"
#include "game/game_controller.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

// One fee preset: its Arabic name and the fraction of the diplomacy fee base it charges per day.
struct BasesFeeRow {
  const char* label;
  double share;  // of the fee base
};

// Each row becomes one button in the fee dialog, in this order. With a fee base of 1000 the daily
// fees come to 4, 8 and 15.
constexpr BasesFeeRow kBasesFees[] = {{"رسوم منخفضة", 0.004}, {"رسوم عادلة", 0.008}, {"رسوم سخية", 0.015}};

// An id outside the atlas counts as not coastal, so the lookup never reads past the province list.
bool _basesCoastal(const GameState& s, int province) {
  return province >= 0 && static_cast<std::size_t>(province) < s.atlasRef().provinces.size() &&
         s.atlasRef().provinces[static_cast<std::size_t>(province)].coastal;
}

}  // namespace

// The position of an option in the result is what the dialog returns as its answer. The host does
// not affect the list; pickBaseTreaty checks the host's coast before calling.
std::vector<BaseTreatyOption> baseTreatyOptions(const GameController& controller, int host) {
  (void)host;
  const bool landlocked = !controller.sim().geo().hasCoast(controller.state().player);
  const OrderedMap<TreatyType, std::string> names = treatyNames();
  BaseTreatyOption port{.type = TreatyType::navalPort,
                        .title = qtext(names.at(TreatyType::navalPort)),
                        .line = QStringLiteral("قاعدة بحرية وحوض بناء سفن على ساحلها: تصنع سفنك وتبحر منها")};
  if (landlocked) port.line += QStringLiteral("، وهي طريق دولتك الوحيد إلى البحر");
  // For a player without a coast the word for naval bases is left out, so this option mentions
  // land and air bases only.
  const BaseTreatyOption rights{.type = TreatyType::baseRights,
                                .title = qtext(names.at(TreatyType::baseRights)),
                                .line = QStringLiteral("قواعد برية وجوية") +
                                        (landlocked ? QString() : QStringLiteral(" وبحرية")) +
                                        QStringLiteral(" على أرضها")};
  if (landlocked) return {port, rights};
  return {rights, port};
}

namespace {

// Both conditions are needed: in a game without an online session the chance is shown for every
// host, and within a session it is hidden only for hosts that are players.
bool _basesChanceHidden(const GameController& controller, int host) {
  return controller.online().session() != nullptr && controller.state().isPlayer(host);
}

}  // namespace

// Only prepares the offer and sends nothing. chanceHidden is settled before the presets are built,
// because it decides whether each one gets a chance, and askBaseRights later uses it to choose its
// message.
BaseFeeAsk baseFeeAsk(const GameController& controller, int host, TreatyType type) {
  const GameState& s = controller.state();
  const int player = s.player;
  const DiplomacySystem& diplomacy = controller.sim().diplomacy();
  const QString hostName = qtext(s.nameOf(host));
  const bool port = type == TreatyType::navalPort;
  BaseFeeAsk ask;
  ask.chanceHidden = _basesChanceHidden(controller, host);
  ask.title =
      (port ? QStringLiteral("ميناء بحري") : QStringLiteral("قاعدة")) + QStringLiteral(" في ") + hostName;
  ask.text =
      port ? QStringLiteral("معاهدة \"") + qtext(treatyNames().at(TreatyType::navalPort)) +
                 QStringLiteral("\" 30 سنة: تبني بعدها على ساحل ") + hostName +
                 QStringLiteral(
                     " قاعدة بحرية وحوض بناء سفن، وتدفع لها رسوماً يومية. لا تبدأ إلا بموافقتها، وكلما زادت "
                     "الرسوم زادت فرصة القبول.")
           : QStringLiteral("لبناء قاعدة تحتاج معاهدة \"قاعدة عسكرية\" 30 سنة، تدفع فيها رسوماً يومية لـ") +
                 hostName + QStringLiteral(". كلما زادت الرسوم زادت فرصة القبول.");
  const double feeBase = diplomacy.feeBase(player, host);
  // The player index is used unchecked, so the state must have a valid player when this is called.
  const double net = s.countries[static_cast<std::size_t>(player)].lastDayBalance;
  for (const BasesFeeRow& row : kBasesFees) {
    BaseFeePreset preset;
    // With a fee base of 500 the three fees are 2, 4 and 7.5. Against a daily balance of 50 the
    // labels add 4%, 8% and 15%.
    preset.fee = row.share * feeBase;
    preset.label =
        qtext(row.label) + QStringLiteral(": ") + Fmt::money(preset.fee) + QStringLiteral(" يومياً");
    // A zero balance would divide by zero and a negative one would give a meaningless share, so
    // the percentage is added only when the last day closed in profit.
    if (net > 0)
      preset.label += QStringLiteral(" (") + QString::number(std::lround(preset.fee / net * 100)) +
                      QStringLiteral("% من صافي دخلنا)");
    // The chance is computed from the same basesDraft that askBaseRights proposes, so it belongs
    // to exactly this fee. Acceptance is a fraction: 0.42 is shown as 42%.
    if (!ask.chanceHidden)
      preset.chance = QString::number(std::lround(
                          100 * diplomacy.acceptance(player, host, basesDraft(type, preset.fee)))) +
                      QStringLiteral("%");
    ask.presets.push_back(std::move(preset));
  }
  return ask;
}

// NewBaseState already defaults to air, so only a list without air needs a change, and its first
// kind is then taken: {naval, shipyard} starts on naval. An empty list keeps the default, although
// no chip will show it.
NewBaseState newBaseStart(const GameController& controller, int host) {
  NewBaseState state;
  state.kinds = controller.sim().deploy().baseKinds(controller.state().player, host);
  const bool air = std::find(state.kinds.begin(), state.kinds.end(), BaseKind::air) != state.kinds.end();
  if (!air && !state.kinds.empty()) state.chosenKind = state.kinds.front();
  return state;
}

// Builds everything the sheet shows for the chosen kind. The places keep the order in which they
// were passed in.
NewBaseView newBaseView(const GameController& controller, int host, const std::vector<StrikeAim>& places,
                        const NewBaseState& state) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  NewBaseView view;
  view.title = QStringLiteral("قاعدة في ") + qtext(s.nameOf(host));
  for (BaseKind kind : state.kinds)
    view.kinds.push_back({.kind = kind,
                          .label = basesKindName(kind) + QStringLiteral(" (") +
                                   QString::number(std::lround(DeploySystem::baseCost(kind))) +
                                   QStringLiteral(" م)"),
                          .selected = kind == state.chosenKind});
  // There is no default case, so a kind added to the enum has an empty description until it gets a
  // case here.
  switch (state.chosenKind) {
    case BaseKind::army:
      view.kindLine = QStringLiteral("تمد جيوشك في المنطقة بالإمداد وتستقبلها.");
      break;
    case BaseKind::air:
      view.kindLine = QStringLiteral("تقرّب ضرباتك الجوية والصاروخية، وتستقبل جسوراً جوية.");
      break;
    case BaseKind::naval:
      view.kindLine = QStringLiteral("على الساحل: ترسو فيها سفنك وتنزل فيها جيوشك بحراً.");
      break;
    case BaseKind::shipyard:
      view.kindLine =
          QStringLiteral("على الساحل: يصنع سفنك الحربية كحوض في بلدك، ومنه تخرج أساطيلك وتبحر. يجهز خلال ") +
          qtext(sim.navy().daysText(DeploySystem::baseReadyDays(BaseKind::shipyard))) + QStringLiteral(".");
      break;
  }
  // The request button needs both conditions: no treaty that covers a shipyard yet, and a host
  // with a coast. Otherwise portLabel stays empty and NewBase leaves the button out.
  if (!sim.deploy().baseTreaty(s.player, host, BaseKind::shipyard) && sim.geo().hasCoast(host)) {
    view.portLabel = QStringLiteral("اطلب معاهدة \"") + qtext(treatyNames().at(TreatyType::navalPort)) +
                     QStringLiteral("\"");
    if (!sim.geo().hasCoast(s.player)) view.portLabel += QStringLiteral(" (لدولة بلا بحر)");
  }
  // Naval bases and shipyards can only be placed in coastal provinces. Given one coastal and one
  // inland place, choosing naval lists just the first, while army or air lists both and marks the
  // first as coastal.
  const bool coastOnly = state.chosenKind == BaseKind::naval || state.chosenKind == BaseKind::shipyard;
  for (const StrikeAim& aim : places) {
    const int p = static_cast<int>(aim.province);
    const bool coastal = _basesCoastal(s, p);
    if (coastOnly && !coastal) continue;
    view.places.push_back({.province = p,
                           .capital = aim.capital,
                           .title = aim.name,
                           .subtitle = QStringLiteral("إقليم ") + basesProvinceName(s, p) +
                                       (coastal ? QStringLiteral(" · ساحلي") : QString())});
  }
  return view;
}

}  // namespace dravik

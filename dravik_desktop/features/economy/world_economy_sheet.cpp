/*
 * Turns the game state and the crisis system's figures into plain values (text, colour, numbers)
 * that the widgets lay out. worldEconomyView fills the sheet and gets its commodity rows from
 * priceRowView; worldEconomyCardView fills the dashboard card, and both word and colour their
 * price gaps through priceShiftText and priceShiftColor. Running crises leave here as ids, and the
 * caller looks the crisis up and asks crisisCardView for its content, which in turn builds the
 * answer tiles through optionTileView and crisisChips. Nothing is cached between calls, so a view
 * describes the moment it was made and has to be requested again after the state changes.
 */
#include "features/economy/world_economy_sheet.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/format.h"

#include "engine/core/sim.h"
#include "engine/economy/crisis_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/events_state.h"
#include "model/game_state.h"
#include "rules/crises.h"
#include "rules/goods.h"

namespace dravik {
namespace {

/// How many weekly prices a commodity's line draws at most.
constexpr std::size_t kWeEconomyLineWeeks = 26;
/// How many finished crises the sheet lists.
constexpr std::size_t kWeEconomyPastShown = 4;

/// Keys whose rise hurts: a fall of one of these is good news.
bool _weCostKey(std::string_view key) {
  return key == "inflation" || key == "unemployment" || key == "corruption" || key == "debtInterest" ||
         key == "subsidySpend" || key == "importCost";
}

// A key missing from the table is shown as itself, so a new modifier still gets a chip, labelled
// with its raw key until a row is added here.
QString _weLabel(std::string_view key) {
  static constexpr std::pair<std::string_view, const char*> kLabels[] = {
      {"gdpGrowth", "نمو"},
      {"inflation", "تضخم"},
      {"unemployment", "بطالة"},
      {"approval", "رضا"},
      {"stability", "استقرار"},
      {"corruption", "فساد"},
      {"tourism", "سياحة"},
      {"popGrowth", "نمو السكان"},
      {"debtInterest", "فوائد الدين"},
      {"subsidySpend", "إنفاق الدعم"},
      {"importCost", "تكلفة الاستيراد"},
      {"tradeIncome", "دخل التصدير"},
      {"researchSpeed", "سرعة الأبحاث"},
  };
  for (const auto& [k, label] : kLabels)
    if (k == key) return qtext(label);
  return qtext(key);
}

/// A whole number with "+" before a positive one; a negative one carries its own "-".
QString _weWhole(double v) {
  // llround takes halves away from zero: 2.5 gives "+3" and -2.5 gives "-3".
  const long long n = std::llround(v);
  return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(n);
}

// The unit depends on the key. Approval, stability and corruption are already points, so 4 reads
// "+4"; the rest are fractions shown as percent, with one decimal for the keys where small steps
// matter: gdpGrowth 0.012 reads "+1.2%", tourism 0.15 reads "+15%".
QString _weValue(std::string_view key, double v) {
  if (key == "approval" || key == "stability" || key == "corruption") return _weWhole(v);
  if (key == "gdpGrowth" || key == "inflation" || key == "unemployment" || key == "popGrowth" ||
      key == "subsidySpend")
    return Fmt::pct(v, 1, true);
  return Fmt::pct(v, 0, true);
}

// Prefers the name in the catalogue of the game's era; a good that era does not define falls back
// to its enum name.
QString _weGoodName(const GameState& state, Good good) {
  if (const GoodDef* def = goodDefsOf(state.era).get(good)) return qtext(def->name);
  return qtext(toName(good));
}

// Returns a reference into the controller's state, not a copy, so use it at once and do not keep
// it.
const CountryState& _weOwn(const GameController& controller) {
  const GameState& state = controller.state();
  return state.countries.at(static_cast<std::size_t>(state.player));
}

}  // namespace

std::vector<CrisisChip> crisisChips(const ModifierMap& modifiers, double approval, double reputation,
                                    double stability) {
  std::vector<CrisisChip> out;
  // The comparison flips the verdict for cost keys: inflation +0.02 is a rise of something
  // harmful, true != true, so the chip is red; inflation -0.01 gives false != true and a green
  // one.
  for (const auto& [key, v] : modifiers)
    out.push_back({.text = _weLabel(key) + u' ' + _weValue(key, v), .good = (v > 0) != _weCostKey(key)});
  // Unlike the modifiers, a change of zero gets no chip. The labels passed in end with a space, so
  // none is added here.
  const auto change = [&out](const char* label, double v) {
    if (v != 0) out.push_back({.text = qtext(label) + _weWhole(v), .good = v > 0});
  };
  change("رضا ", approval);
  change("استقرار ", stability);
  change("سمعة ", reputation);
  return out;
}

QString crisisAnswerName(const Crisis& crisis, int country) {
  const std::string* chosen = crisis.responses.get(country);
  // The null test must come first, since the second test reads through the pointer.
  if (!chosen || *chosen == "none") return QStringLiteral("لم تتخذ إجراءً");
  for (const CrisisOption& option : crisis.def().options)
    if (option.id == *chosen) return qtext(option.name);
  return qtext(*chosen);
}

unsigned int priceShiftColor(double x) {
  // Both limits are exclusive, so exactly 0.05 stays grey. The colour band is wider than the
  // text's "طبيعي" band: 0.03 reads "+3%" but in grey, 0.35 reads "+35%" in red.
  return x > 0.05 ? Kit::red : x < -0.05 ? Kit::green : Kit::grey;
}

QString priceShiftText(double x) {
  if (std::fabs(x) < 0.01) return QStringLiteral("طبيعي");
  return Fmt::pct(x, 0, true);
}

OptionTileView optionTileView(const GameController& controller, const Crisis& crisis,
                              const CrisisOption& option) {
  const CrisisSystem& crises = controller.sim().crisis();
  const int player = controller.state().player;
  OptionTileView view{
      .id = qtext(option.id), .name = qtext(option.name), .description = qtext(option.effect)};
  if (const double cost = crises.optionCost(player, option); cost > 0)
    view.chips.push_back({.text = QStringLiteral("تكلفة ") + Fmt::money(cost), .good = false});
  // The income of this option is not among its modifiers, so its chip is added by id from the
  // player's gold value.
  if (option.id == "sellGold")
    view.chips.push_back(
        {.text = QStringLiteral("دخل ") + Fmt::money(crises.goldValue(player) * 0.54), .good = true});
  for (CrisisChip& chip : crisisChips(option.modifiers, option.approval, option.reputation, option.stability))
    view.chips.push_back(std::move(chip));
  // A reason from the engine takes the place of the button's label and leaves `enabled` at its
  // default false, so the tile explains why it cannot be pressed.
  if (const std::optional<std::string> blocked = crises.blocker(player, crisis, option)) {
    view.button = qtext(*blocked);
  } else {
    view.button = QStringLiteral("اعتمد");
    view.enabled = true;
  }
  return view;
}

CrisisCardView crisisCardView(const GameController& controller, const Crisis& crisis, bool compact) {
  const GameState& state = controller.state();
  const CrisisDef& def = crisis.def();
  CrisisCardView view{.id = crisis.id,
                      .kind = crisis.kind,
                      .name = qtext(def.name),
                      .days = counted(crisis.end - state.day, nouns::day),
                      .description = qtext(def.description)};
  // The shift is in percent points and scales with the severity of this crisis: a shift of 40 at
  // severity 1.2 reads "+48%".
  if (!compact)
    for (const auto& [good, shift] : def.priceShifts)
      view.shifts.push_back(
          {.text = _weGoodName(state, good) + u' ' + _weWhole(shift * crisis.severity) + u'%',
           .neutral = true});
  // The three outcomes exclude each other, and a stored answer wins in both forms. A stored "none"
  // also counts as an answer and is worded by crisisAnswerName.
  if (crisis.responses.contains(state.player)) {
    view.answer = QStringLiteral("ردك: ") + crisisAnswerName(crisis, state.player);
  } else if (compact) {
    view.choose = true;
  } else {
    for (const CrisisOption* option : controller.sim().crisis().optionsFor(state.player, crisis))
      view.options.push_back(optionTileView(controller, crisis, *option));
  }
  return view;
}

PriceRowView priceRowView(const GameController& controller, Good good) {
  const GameState& state = controller.state();
  // The index is 1 at the base price, so x is the signed distance from it: 1.35 gives 0.35.
  const double x = controller.sim().crisis().priceIndex(good) - 1;
  PriceRowView row{.good = good,
                   .name = _weGoodName(state, good),
                   .value = priceShiftText(x),
                   .color = priceShiftColor(x)};
  const std::vector<double>& history = state.market.history[enumIndex(good)];
  // Fewer than three prices leave the line empty. Beyond 26 only the newest are kept: with 30
  // stored, `from` is 4 and entries 4 to 29 are drawn.
  if (history.size() >= 3) {
    const std::size_t from = history.size() > kWeEconomyLineWeeks ? history.size() - kWeEconomyLineWeeks : 0;
    row.line.assign(history.begin() + static_cast<std::ptrdiff_t>(from), history.end());
  }
  return row;
}

std::vector<Good> worldPriceGoods() {
  const std::vector<Good> traded = eraGoods();
  std::vector<Good> out;
  // Walks the sheet's own list rather than the era's goods, so the rows keep the sheet's order.
  for (Good good : kWorldPriceGoods)
    if (std::find(traded.begin(), traded.end(), good) != traded.end()) out.push_back(good);
  return out;
}

WorldEconomyView worldEconomyView(const GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& own = _weOwn(controller);
  const CrisisSystem& crises = controller.sim().crisis();
  const double world = crises.worldInflation();
  WorldEconomyView view;
  view.world = Fmt::pct(world);
  view.mine = Fmt::pct(own.inflation);
  // Equal to the world's inflation still counts as green.
  view.mineColor = own.inflation > world ? Kit::red : Kit::green;
  const double* ledger = own.ledger.get("importedInflation");
  // The ledger's recorded figure is preferred; without an entry the value is computed on the spot.
  view.imported = Fmt::pct(ledger ? *ledger : crises.importedInflation(state.player), 1, true);
  if (state.inflationHistory.size() >= 3) view.history = state.inflationHistory;
  // A positive share means the country is a net importer of these four goods, a negative one a net
  // exporter; from -0.004 to 0.003 it counts as balanced.
  const double energy = crises.importShare(state.player, {Good::oil, Good::gas, Good::fuel, Good::coal});
  view.energy =
      energy > 0.003
          ? QStringLiteral("دولتك تستورد الطاقة: كل ارتفاع في النفط والغاز يرفع تضخمك ويستنزف خزينتك.")
      : energy < -0.004 ? QStringLiteral("دولتك تصدّر الطاقة: ارتفاع النفط والغاز يملأ خزينتك.")
                        : QStringLiteral("دولتك متوازنة تقريباً في الطاقة.");
  for (Good good : worldPriceGoods()) view.prices.push_back(priceRowView(controller, good));
  for (const Crisis* crisis : crises.active()) view.active.push_back(crisis->id);
  view.calm = view.active.empty();
  view.crisesTitle = view.calm ? QStringLiteral("لا أزمات حالياً") : QStringLiteral("الأزمات الجارية");
  // Walks from the back of the list and stops at four. A crisis is past only once its end day lies
  // behind: on day 120 one ending on 119 is listed, one ending on 120 is not yet.
  for (auto c = state.crises.rbegin(); c != state.crises.rend() && view.past.size() < kWeEconomyPastShown;
       ++c)
    if (c->end < state.day)
      view.past.push_back(QStringLiteral("• ") + qtext(c->def().name) + QStringLiteral(" — ردك: ") +
                          crisisAnswerName(*c, state.player));
  return view;
}

WorldEconomyCardView worldEconomyCardView(const GameController& controller) {
  const CrisisSystem& crises = controller.sim().crisis();
  const double world = crises.worldInflation();
  WorldEconomyCardView view{.world = QStringLiteral("تضخم العالم ") + Fmt::pct(world)};
  const auto pill = [&view](const char* label, double v) {
    view.pills.push_back({.label = qtext(label), .value = priceShiftText(v), .color = priceShiftColor(v)});
  };
  pill("النفط", crises.priceIndex(Good::oil) - 1);
  pill("الذهب", crises.priceIndex(Good::gold) - 1);
  pill("الغذاء", crises.priceIndex(Good::food) - 1);
  // Own inflation minus the world's goes through the price helpers too: 0.09 against 0.03 reads
  // "+6%" in red, and a gap under one point reads "طبيعي".
  pill("تضخمك", _weOwn(controller).inflation - world);
  for (const Crisis* crisis : crises.active()) view.crises.push_back(crisis->id);
  return view;
}

}  // namespace dravik

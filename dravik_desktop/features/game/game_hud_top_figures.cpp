// What the top bar's chips show: the country's figures and its stocks of the main goods, each with what a
// tap on it opens.

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/good_sheet.h"
#include "features/game/advisor.h"
#include "features/game/game_hud_top.h"
#include "game/game_controller.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/navigator.h"

#include "engine/core/sim.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/goods.h"

namespace dravik {
namespace {

// Turns the player's country and its stocks into HudFigure records that carry what a chip shows
// and does; no widget is built here. figureChips and goodChips read the state afresh on each call,
// keep nothing between calls and give an empty list when there is no player country. This helper
// makes a navigator entry into a chip's action, capturing it by value because the temporary passed
// in is gone by the time of the tap. pressingAdvice stands apart and counts the advisor's results.
template <class E>
std::function<void(QWidget*, GameController&)> opens(E entry) {
  return [entry](QWidget* context, GameController& c) { navigate(context, &c, entry); };
}

}  // namespace

// ---- what the chips show ----------------------------------------------------------------------------

std::vector<HudFigure> figureChips(const GameController& controller) {
  const CountryState* c = playerOf(controller);
  if (!c) return {};
  std::vector<HudFigure> out;
  // The push order is the order of the chips. The treasury alone carries a change beside its
  // value, the balance of the last day.
  out.push_back(
      {.name = QStringLiteral("chip-treasury"),
       .icon = iconNamed("account_balance_wallet"),
       .color = Kit::amber,
       .value = Fmt::moneyShort(c->treasury),
       .change = c->lastDayBalance,
       .explain = QStringLiteral(
           "الخزينة: المال المتاح للبناء والشراء. الرقم الأخضر/الأحمر هو ما زادت به خزينتك أو نقصت فعلاً كل "
           "يوم، بعد كل المصاريف: شراء الوحدات وصيانة الجيش والعقود والأقساط."),
       .action = opens(ShowEconomySheet{})});
  // Zero growth counts as good: 0 is green, and only a value below it is red.
  out.push_back(
      {.name = QStringLiteral("chip-growth"),
       .icon = iconNamed("trending_up"),
       .color = c->growth >= 0 ? Kit::green : Kit::red,
       .value = Fmt::pct(c->growth),
       .explain = QStringLiteral(
           "نمو الاقتصاد السنوي. يرتفع بالمشاريع والاستقرار والتعليم، وينخفض بالنقص والحروب والتضخم."),
       .action = opens(ShowEconomySheet{})});
  // The colour reads the unrounded approval: 29.6 shows "30%" in red.
  out.push_back(
      {.name = QStringLiteral("chip-approval"),
       .icon = iconNamed("sentiment_satisfied"),
       .color = c->approval >= 50   ? Kit::green
                : c->approval >= 30 ? Kit::amber
                                    : Kit::red,
       .value = wholeText(c->approval) + QStringLiteral("%"),
       .explain = QStringLiteral("رضا الشعب عن حكومتك. تحت 40% تبدأ الاحتجاجات، ويحدد فوزك في الانتخابات."),
       .action = opens(ShowMoreMenu{.open = QStringLiteral("politics")})});
  out.push_back({.name = QStringLiteral("chip-stability"),
                 .icon = iconNamed("balance"),
                 .color = Kit::sky,
                 .value = wholeText(c->stability),
                 .explain = QStringLiteral(
                     "استقرار الدولة. منخفض = اضطرابات وخطر انقلاب. يرتفع بالرضا والأمن والشرعية."),
                 .action = opens(ShowMoreMenu{.open = QStringLiteral("politics")})});
  // Influence is floored, not rounded: 12.9 shows as 12, so the chip never shows a point that is
  // not there yet.
  out.push_back(
      {.name = QStringLiteral("chip-influence"),
       .icon = iconNamed("campaign"),
       .color = HudColor::violet,
       .value = QString::number(static_cast<long long>(std::floor(c->influence))),
       .explain = QStringLiteral(
           "النفوذ: عملة الدبلوماسية والقوانين. يُصرف على المعاهدات والزيارات وتغيير القوانين. يزيد تلقائياً "
           "كل يوم حسب حجم اقتصادك وهيبتك، ومن خطوات دليل المبتدئين والأحداث وعناصر المتجر."),
       .action = opens(ShowDiplomacySheet{})});
  // One decimal keeps small amounts visible: 0.4 would read as 0 in whole numbers.
  out.push_back({.name = QStringLiteral("chip-research"),
                 .icon = iconNamed("science"),
                 .color = HudColor::teal,
                 .value = QString::number(c->researchPerDay, 'f', 1),
                 .explain = QStringLiteral("نقاط البحث اليومية. ترتفع بميزانية البحث والتعليم والجامعات."),
                 .action = opens(ShowMoreMenu{.open = QStringLiteral("research")})});
  // The warnings come last and only while they apply, so the six figures before them keep their
  // places. This one shows the ratio itself, so lower is worse: 0.9 gives "90%", and 0.97 or more
  // gives no chip.
  if (c->powerRatio < 0.97)
    out.push_back({.name = QStringLiteral("chip-power"),
                   .icon = iconNamed("power_off"),
                   .color = Kit::red,
                   .value = wholeText(c->powerRatio * 100) + QStringLiteral("%"),
                   .action = opens(ShowEconomySheet{.tab = 1})});
  // Food shows the missing share, the opposite sense of the power chip: 0.12 gives "12%", and 0.05
  // or less gives no chip.
  const double food = c->shortage[static_cast<std::size_t>(Good::food)];
  if (food > 0.05)
    out.push_back({.name = QStringLiteral("chip-food"),
                   .icon = iconNamed("no_food"),
                   .color = Kit::red,
                   .value = wholeText(food * 100) + QStringLiteral("%"),
                   .action = opens(ShowEconomySheet{.tab = 1})});
  return out;
}

// The array is static, so the returned reference stays valid. Its order is also the order in which
// goodChips builds its chips.
const std::array<Good, 9>& hudGoods() {
  static constexpr std::array<Good, 9> goods = {Good::food,  Good::fuel,      Good::oil,
                                                Good::gas,   Good::munitions, Good::medicine,
                                                Good::steel, Good::cement,    Good::electronics};
  return goods;
}

std::vector<HudFigure> goodChips(const GameController& controller) {
  const CountryState* c = playerOf(controller);
  if (!c) return {};
  std::vector<HudFigure> out;
  for (Good good : hudGoods()) {
    const auto i = static_cast<std::size_t>(good);
    const double stock = c->stock[i];
    // A good that is used but has run out keeps its chip: stock 0 with consumption 3 still shows.
    // Only one with next to no stock, no production and no use is left out.
    if (!(stock > 0.01 || c->produced[i] > 0 || c->consumed[i] > 0)) continue;
    const GoodDef& def = goodDef(good);
    // Without an estimate the text leaves out the days and the colour stays amber.
    const std::optional<double> days = stockDays(*c, good);
    QString explain = QString::fromStdString(def.name) + QStringLiteral(": ") +
                      QString::fromStdString(goodAmount(good, stock)) + QStringLiteral(" في المخازن");
    // Above 999 days a word replaces the count: 1200 gives the word, 999 still its number.
    if (days)
      explain += QStringLiteral(" · يكفي ") + (*days > 999 ? QStringLiteral("طويلاً") : Fmt::days(*days));
    explain += QStringLiteral(". اضغط للتفاصيل والشراء");
    // Less than a week left is red: 6.9 days is red, 7 is amber.
    out.push_back(
        {.name = QStringLiteral("good-") +
                 QString::fromLatin1(toName(good).data(), static_cast<qsizetype>(toName(good).size())),
         .icon = iconFor(def.icon),
         .color = days && *days < 7 ? Kit::red : Kit::amber,
         .value = QString::fromStdString(goodAmount(good, stock, false)),
         .explain = std::move(explain),
         .action = opens(ShowGoodSheet{.good = good})});
  }
  return out;
}

// Every level but tip counts, so a level added to the enum later would count too. Two tips and one
// other advice give 1.
int pressingAdvice(const GameController& controller) {
  const std::vector<Advice> advice = adviseFor(controller);
  return static_cast<int>(std::count_if(advice.begin(), advice.end(),
                                        [](const Advice& a) { return a.level != AdviceLevel::tip; }));
}
}  // namespace dravik

/*
 * Turns the simulation's state into plain view structs for one good: finished texts, colours,
 * numbers and ready-made commands, with no widgets involved. dailyUse and stockDays supply the
 * consumption figures; goodSheetView builds the purchase, statistics and producers from them, and
 * futuresBoxView builds the forward contract form and the list of running contracts. Both builders
 * take the player's pending choices as a const argument and correct them in the view alone, so
 * they can be called again at any moment, for a rebuild, a slider move or a click. The commands
 * are only prepared here; sending them is left to the caller.
 */
#include "features/economy/good_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "ui/format.h"

#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/futures_system.h"
#include "engine/season/season_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/money.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"

namespace dravik {

// Taking the larger figure keeps a day on which less was consumed than asked for from looking like
// low use. With 80 consumed and demands of 60 and 40 the result is 100; for fuel, armed forces
// burning 15 more make it 115.
double dailyUse(const CountryState& country, Good good) {
  const auto i = static_cast<std::size_t>(good);
  const double use = std::max(country.consumed[i], country.civilDemand[i] + country.industryDemand[i]);
  return use + (good == Good::fuel ? country.militaryFuel : 0.0);
}

std::optional<double> stockDays(const CountryState& country, Good good) {
  // A net drain this small is rounding of balanced flows, not a stock running down.
  const double net = dailyUse(country, good) - country.produced[static_cast<std::size_t>(good)];
  // The negated test also catches a NaN net, which would pass a plain "net <= limit" check. Using
  // 100 and producing 60 with 200 in stock gives 200 / 40 = 5 days.
  if (!(net > 0.000001)) return std::nullopt;
  return country.stock[static_cast<std::size_t>(good)] / net;
}

namespace {

QString _gsAmount(Good good, double amount) {
  return qtext(goodAmount(good, amount));
}

// Rounding matters for the markup: 1.15 - 1 times 100 comes out slightly under 15 in binary, and
// truncation would print 14.
QString _gsWhole(double x) {
  return QString::number(std::llround(x));
}

/// The market's note: its markup over the world price, the small country's relief, where arms are sold.
QString _gsBuyNote(double markup, int small) {
  // 1200 trades no fuel, oil or gas: its goods stand in their place.
  QString note =
      (isMedieval()
           ? QStringLiteral("سوق دائم للمواد التي تستهلكها الدولة (حبوب، خشب، حديد، سلاح وعتاد، معادن…) يصل "
                            "فوراً إلى المخازن بسعر السوق +")
           : QStringLiteral("سوق دائم للمواد التي تستهلكها الدولة (غذاء، وقود، نفط، غاز، ذخائر، معادن…) يصل "
                            "فوراً إلى المخازن بسعر السوق +")) +
      _gsWhole((markup - 1) * 100) + u'%';
  // The percentage is worked out here from the bonus, so a bonus of 2 prints 8%. It has to be kept
  // in step with the rule it describes.
  if (small >= 1)
    note += QStringLiteral(" (دولتك صغيرة: زيادة أقل، ووارداتك اليومية أرخص بـ") +
            QString::number(small * 4) + QStringLiteral("%)");
  note += QStringLiteral(
      ". الأسلحة الخفيفة تجدها في «سوق اللعبة» ← «الأسلحة الخفيفة»، والأسلحة المتطورة تُصنع أو تُشترى من الدول "
      "في "
      "«سوق الدول».");
  return note;
}

/// The buildings that make the good, with how many of each we own.
std::vector<GoodProducerView> _gsProducers(const Sim& sim, int player, Good good) {
  std::vector<GoodProducerView> producers;
  const BuildingCounts& owned = sim.build().owned(player);
  for (const auto& [type, def] : buildingDefs()) {
    const double out = def.outputs.valueOr(good, 0);
    // Building types without this good among their outputs read as 0 and are skipped; types the
    // player does not own stay in the list, greyed, with a count of 0.
    if (!(out > 0)) continue;
    const std::string* category = buildingCategoryNames().get(def.category);
    const int count = owned[enumIndex(type)];
    // The output quoted is that of one first-level building and is not multiplied by the count:
    // owning three that make 10 still shows +10.
    producers.push_back({.type = type,
                         .name = qtext(def.name),
                         .sub = (category ? qtext(*category) : QString()) + QStringLiteral(" · +") +
                                _gsAmount(good, out) + QStringLiteral(" يومياً للمستوى الأول"),
                         .owned = count,
                         .ownedText = count > 0 ? QStringLiteral("لديك ") + QString::number(count)
                                                : QStringLiteral("لا تملك"),
                         .ownedColor = count > 0 ? Kit::amber : Kit::grey,
                         .iconColor = count > 0 ? Kit::teal : Kit::grey});
  }
  return producers;
}

}  // namespace

GoodSheetView goodSheetView(const GameController& controller, Good good, const GoodSheetState& state) {
  const Sim& sim = controller.sim();
  const GameState& world = controller.state();
  const int player = world.player;
  const CountryState& c = world.countries.at(static_cast<std::size_t>(player));
  const std::size_t g = enumIndex(good);
  const EconomySystem& economy = sim.economy();

  GoodSheetView view;
  view.title = qtext(goodDef(good).name);
  const double markup = economy.buyMarkupFor(player);
  // The unit price includes the player's markup, and the same markup goes into the note below, so
  // the percentage and the price line agree.
  view.unitPrice = economy.price(good) * markup;
  const double treasury = c.treasury;
  // A treasury in debt counts as empty, and the tiny floor on the price avoids a division by zero.
  // A treasury of 1000 at a unit price of 4 affords 250.
  view.affordable = std::max(treasury, 0.0) / std::max(view.unitPrice, 0.000000001);
  // The engine prices the purchase its own way round; the whole treasury must pass its check.
  for (int i = 0; i < 8 && view.affordable > 0 && economy.buyCost(good, view.affordable, player) > treasury;
       ++i)
    view.affordable = std::nextafter(view.affordable, 0.0);
  const double use = dailyUse(c, good);
  const std::optional<double> days = stockDays(c, good);

  const QString daysText = !days         ? QStringLiteral("لا نستهلك منه")
                           : *days > 999 ? QStringLiteral("طويلاً")
                                         : Fmt::days(*days);
  const double trade = c.traded[g];
  // The order is fixed: the widgets name their tiles by position. Stock that is not draining is
  // green, as is a week or more; 6.9 days is red. Trade is signed, with imports positive, so -30
  // is labelled as export and shown as 30.
  view.stats = {
      {QStringLiteral("المخزون"), _gsAmount(good, c.stock[g]), Kit::amber},
      {QStringLiteral("يكفي"), daysText, !days || *days >= 7 ? Kit::green : Kit::red},
      {QStringLiteral("إنتاجنا يومياً"), _gsAmount(good, c.produced[g]), Kit::green},
      {QStringLiteral("استهلاكنا يومياً"), _gsAmount(good, use), Kit::grey},
      {trade >= 0 ? QStringLiteral("نستورد يومياً") : QStringLiteral("نصدّر يومياً"),
       _gsAmount(good, std::fabs(trade)), Kit::sky},
  };
  // Shortage is a fraction of need: 0.15 prints as 15%, and 0.02 or less is not reported.
  if (c.shortage[g] > 0.02)
    view.shortage = QStringLiteral("نقص ") + _gsWhole(c.shortage[g] * 100) +
                    QStringLiteral("% من حاجتنا: اشترِ الآن أو ابنِ منشآت إنتاج");

  view.buyNote = _gsBuyNote(markup, sim.facilities().smallBonus(player));
  view.priceLine = QStringLiteral("السعر الآن ") + qtext(goodUnitPrice(good, view.unitPrice));

  if (view.affordable >= kLeastPurchase) {
    struct Preset {
      QString label;
      double amount;
    };
    // The first preset doubles as the default purchase, so the order matters. Without daily use a
    // week or a month would be zero, and the whole treasury becomes the only preset and the
    // default.
    std::vector<Preset> presets;
    if (use > 0) {
      presets.push_back({QStringLiteral("أسبوع"), use * 7});
      presets.push_back({QStringLiteral("شهر"), use * 30});
    }
    presets.push_back({QStringLiteral("أقصى ما تكفيه الخزينة"), view.affordable});
    const double first = std::min(presets.front().amount, view.affordable);
    // The pending amount may date from a richer moment, so it is cut on each call: 500 with 320
    // affordable gives 320. The state keeps 500, which applies again if the treasury recovers.
    view.chosen = std::clamp(state.amount.value_or(first), 0.0, view.affordable);
    // Presets cut to the same amount are all marked selected. With a use of 20 and 100 affordable,
    // the week (140) and the month (600) both become 100, equal to the maximum.
    for (const Preset& p : presets) {
      const double amount = std::min(p.amount, view.affordable);
      view.presets.push_back({.label = p.label + QStringLiteral(" (") + _gsAmount(good, amount) + u')',
                              .amount = amount,
                              .selected = std::fabs(view.chosen - amount) < 0.000001});
    }
    // One step is about a day's use: 400 affordable at 20 a day gives 20 steps. The floor of 0.1
    // guards against zero use, and the result is at least 1 because the slider code divides by it.
    view.sliderSteps =
        static_cast<int>(std::clamp(std::llround(view.affordable / std::max(use, 0.1)), 1LL, 200LL));
    const double cost = view.unitPrice * view.chosen;
    view.amountLine = _gsAmount(good, view.chosen) + QStringLiteral(" = ") + Fmt::money(cost) +
                      QStringLiteral(" · الخزينة ") + Fmt::money(treasury);
    view.buyLabel = QStringLiteral("اشترِ ") + _gsAmount(good, view.chosen);
    // The button follows the engine's own cost, not the displayed product of price and amount,
    // since the two may differ in the last digits.
    view.buyEnabled = view.chosen > 0 && economy.buyCost(good, view.chosen, player) <= treasury;
    view.buy = GameCommand::buyGood(static_cast<int>(g), view.chosen);
  } else {
    view.cannotBuy = QStringLiteral("الخزينة لا تكفي للشراء الآن.");
  }

  view.producers = _gsProducers(sim, player, good);
  view.exportOn = c.exportAllowed[g];
  return view;
}

FuturesBoxView futuresBoxView(const GameController& controller, Good good, const FuturesBoxState& state) {
  const Sim& sim = controller.sim();
  const GameState& world = controller.state();
  const int player = world.player;
  const FuturesSystem& futures = sim.futures();
  const SeasonSystem& season = sim.season();

  FuturesBoxView view;
  view.explanation = QStringLiteral(
      "تثبّت سعر اليوم لأيام قادمة: تبيع جزءاً مما تنتجه كل يوم للسوق العالمي، أو تشتري جزءاً مما تستهلكه، "
      "بالسعر "
      "نفسه مهما تغيّر السوق (إغلاق مضيق مثلاً). البائع الذي لا يسلّم يدفع غرامة 20% مما نقص، ومن يلغي العقد "
      "مبكراً "
      "يدفع 10% مما بقي منه.");
  view.sell = state.sell;
  // Only the share is brought into range; the hours pass through as given.
  view.share = std::clamp(state.share, 0.1, 1.0);
  view.hours = state.hours;

  // Without real time a contract's hours would be invented; it then counts game days.
  const bool realTime = season.realTime();
  // Used below as the game days that pass in 24 real hours. The lower bound of 1 keeps the divisor
  // from being zero.
  const double perRealDay = std::clamp(season.realDaysFor(24), 1, 1048576);
  for (const FuturesContract* f : futures.of(player)) {
    if (f->good != good) continue;
    // Today and the last day both count: a contract until day 12 seen on day 10 has 3 days left.
    // At 8 game days per real day, 10 days left become 10 / 8 * 24 = 30 hours, with fractions
    // rounded up.
    const std::int64_t daysLeft = f->until - world.day + 1;
    QString left = realTime ? QString::number(static_cast<std::int64_t>(
                                  std::ceil(static_cast<double>(daysLeft) / perRealDay * 24))) +
                                  QStringLiteral(" ساعة")
                            : Fmt::days(static_cast<double>(daysLeft));
    QString sub = QStringLiteral("باقٍ ") + left + QStringLiteral(" · تم ") + _gsAmount(good, f->delivered);
    if (f->shortfall > 0) sub += QStringLiteral(" · نقص ") + _gsAmount(good, f->shortfall);
    view.contracts.push_back({.id = f->id,
                              .title = (f->sell ? QStringLiteral("نبيع") : QStringLiteral("نشتري")) + u' ' +
                                       _gsAmount(good, f->quantity) + QStringLiteral(" يومياً بـ") +
                                       qtext(goodUnitPrice(good, f->price)),
                              .sub = std::move(sub),
                              .cancel = GameCommand::cancelFutures(f->id)});
  }

  view.limit = futures.limit(player, good, view.sell);
  // Returning here leaves the line empty and signing disabled, but the contracts are already
  // filled in, so running ones stay visible and can be cancelled.
  if (!(view.limit > 0.01)) {
    view.nothing = view.sell ? QStringLiteral("لا ننتج من هذه المادة شيئاً نبيعه.")
                             : QStringLiteral("لا نستهلك من هذه المادة شيئاً.");
    return view;
  }
  const double quantity = view.share * view.limit;
  const double price = futures.price(player, good, view.sell);
  view.line = _gsAmount(good, quantity) + QStringLiteral(" يومياً بـ") + qtext(goodUnitPrice(good, price)) +
              QStringLiteral(" = ") + Fmt::money(quantity * price) + QStringLiteral(" كل يوم");
  view.signLabel = view.sell ? QStringLiteral("وقّع عقد البيع") : QStringLiteral("وقّع عقد الشراء");
  // Sales and purchases of this good count together towards the limit, whichever side the form
  // shows.
  view.signEnabled = view.contracts.size() < kMostContracts;
  // The command carries the quantity but no price; the price in the line is the one read when this
  // view was built.
  view.sign = GameCommand::futures(good, view.hours, view.sell, quantity);
  return view;
}

}  // namespace dravik

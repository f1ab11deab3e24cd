/*
 * Turns the trade offers between countries and the player's own stock into ready view data: offer
 * tiles, tabs, the browse list, the player's own list and the sell form. Nothing is cached and the
 * game state is not changed; a cancellation or a new offer leaves as a GameCommand inside the
 * view. The `arms` flag splits one market into two sheets by the item key, where "u:" marks a
 * weapon and bazaarItems() gives goods "g:". Both lists get their tiles from offerTile(), and the
 * sell form starts from the items bazaarItems() allows. Prices are judged by their ratio to the
 * reference price, with kLeastPrice as the smallest divisor.
 */
#include "features/economy/bazaar_sheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/bazaar_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/market.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/units.h"
#include "ui/counted.h"

namespace dravik {

QString kindLabel(BazaarSheetKind kind) {
  switch (kind) {
    case BazaarSheetKind::all:
      return QStringLiteral("الكل");
    case BazaarSheetKind::energy:
      return QStringLiteral("طاقة");
    case BazaarSheetKind::metals:
      return QStringLiteral("معادن");
    case BazaarSheetKind::food:
      return QStringLiteral("غذاء");
    case BazaarSheetKind::industry:
      return QStringLiteral("صناعة");
    case BazaarSheetKind::weapons:
      return QStringLiteral("أسلحة");
  }
  // Reached only by a value outside the listed kinds, which gets an empty label.
  return {};
}

// A key that goodOf() does not know as a good counts as a weapon, with no check that it names a
// real unit.
BazaarSheetKind bazaarKindOf(const BazaarSystem&, std::string_view key) {
  const std::optional<Good> good = BazaarSystem::goodOf(key);
  if (!good) return BazaarSheetKind::weapons;
  switch (*good) {
    case Good::oil:
    case Good::gas:
    case Good::coal:
    case Good::fuel:
    case Good::uranium:
      return BazaarSheetKind::energy;
    case Good::food:
    case Good::fish:
    case Good::fertilizer:
    case Good::phosphate:
      return BazaarSheetKind::food;
    // Goods not listed above are split by category: raw ones go under metals, the rest under
    // industry. A new raw good that is no metal therefore needs its own case above.
    default:
      break;
  }
  return goodDef(*good).category == GoodCategory::raw ? BazaarSheetKind::metals : BazaarSheetKind::industry;
}

// Tries the key as a good, then as a unit, and falls back to a general icon, so an unknown key
// still gets a picture.
Icon bazaarItemIcon(const BazaarSystem&, std::string_view key) {
  if (const std::optional<Good> good = BazaarSystem::goodOf(key)) return iconFor(goodDef(*good).icon);
  if (const std::optional<UnitType> unit = BazaarSystem::unitOf(key)) return unitIcon(*unit);
  return iconNamed("inventory_2");
}

bool bazaarOfferHere(const TradeOffer& offer, bool arms) {
  // True when both sides agree: "g:oil" belongs to the goods sheet (false == false) and a "u:" key
  // to the arms sheet (true == true).
  return offer.item.starts_with("u:") == arms;
}

QString measureLabel(std::string_view measure) {
  if (measure == "trade") return QStringLiteral("حظر تجاري");
  if (measure == "arms") return QStringLiteral("حظر سلاح");
  if (measure == "finance") return QStringLiteral("تجميد مالي");
  if (measure == "energy") return QStringLiteral("حظر النفط والطاقة");
  if (measure == "diplomacy") return QStringLiteral("عزل دبلوماسي");
  if (measure == "air") return QStringLiteral("حظر جوي");
  // An unknown measure is shown under its raw key rather than left blank, so the warning in
  // offerTile() never loses its subject.
  return qtext(measure);
}

namespace {

bool _bzWeapon(std::string_view key) {
  return key.starts_with("u:");
}

QString _bzAmount(std::string_view key, double quantity) {
  return qtext(BazaarSystem::amountOf(key, quantity));
}

// Uses at(), so a player index of -1, which the cast turns into a huge number, throws instead of
// reading outside the list. The reference points into the live state and should not be kept past
// the call.
const CountryState& _bzOwn(const GameController& controller) {
  const GameState& s = controller.state();
  return s.countries.at(static_cast<std::size_t>(s.player));
}

}  // namespace

// ---- The offer tiles ------------------------------------------------------------------------------

double largestPurchase(const GameController& controller, const TradeOffer& offer) {
  // The smaller of what is on offer and what the treasury can pay for. With 100 on offer at 4 each
  // and 250 in the treasury, 250 / 4 = 62.5 is the limit. kLeastPrice prevents a division by zero
  // when the price is 0.
  const double largest =
      std::min(offer.quantity, _bzOwn(controller).treasury / std::max(offer.price, kLeastPrice));
  // Weapons are sold whole, so 62.5 becomes 62; rounding up would exceed the treasury.
  return offer.isWeapon() ? std::floor(largest) : largest;
}

// Fills the parts shared by both lists first, then splits: the player's own offer gets a cancel
// command and returns early, another country's gets the seller, any sanction and the purchase
// figures.
OfferTileView offerTile(const GameController& controller, const TradeOffer& offer, bool mine) {
  const GameState& s = controller.state();
  const BazaarSystem& bazaar = controller.sim().bazaar();
  const std::string_view key = offer.item;
  const double p = offer.price;
  const double q = offer.quantity;
  const bool weapon = offer.isWeapon();

  OfferTileView view;
  view.id = offer.id;
  view.key = offer.item;
  view.mine = mine;
  view.icon = bazaarItemIcon(bazaar, key);
  const QString name = qtext(BazaarSystem::nameOf(key));
  view.amountName = (weapon ? wholeText(q) : _bzAmount(key, q)) + u' ' + name;
  view.total = Fmt::money(q * p);

  // 1.0 means exactly the reference price. A price of 90 against 100 shows 90% in green; from 0.97
  // to 1.05 inclusive it stays grey, and above that it turns red.
  const double r = p / std::max(bazaar.refPrice(key), kLeastPrice);
  view.ratio = wholeText(r * 100) + u'%';
  view.ratioColor = r < 0.97 ? Kit::green : r > 1.05 ? Kit::red : Kit::grey;
  view.price = Fmt::money(p) + QStringLiteral(" / ") + qtext(BazaarSystem::unitNameOf(key));

  if (mine) {
    view.left = QStringLiteral("ينتهي بعد ") + counted(offer.until - s.day, nouns::day, CountCase::after);
    view.actionLabel = QStringLiteral("ألغِ العرض");
    view.actionEnabled = true;
    view.cancel = GameCommand::cancelOffer(offer.id);
    // Leaves before the seller and purchase fields, which keep their defaults on the player's own
    // offers.
    return view;
  }
  view.left = QStringLiteral("البائع: ");
  const int seller = static_cast<int>(offer.seller);
  // Checked before the seller is used as an index; when it is out of range, the name and id stay
  // empty and the tile is still shown.
  if (seller >= 0 && seller < s.n()) {
    view.sellerId = qtext(s.atlasRef().countries[static_cast<std::size_t>(seller)].id);
    view.sellerName = qtext(s.nameOf(seller));
  }
  // A sanction only adds a warning to the tile. Whether the button works is decided separately by
  // buyBlocker() below.
  if (const std::optional<std::string> measure = bazaar.sanctionOn(offer))
    view.sanction = QStringLiteral(" · ⚠ تحت ") + measureLabel(*measure) +
                    QStringLiteral(" من مجلس الأمن: الشراء منها يُسجَّل مخالفة");
  // Tests the smallest sensible purchase: one weapon, one unit of a good, or the whole remainder
  // when less than one is left (0.4 on offer tests 0.4). A refusal then does not come from asking
  // too much.
  const double least = weapon ? 1.0 : std::min(q, 1.0);
  if (const std::optional<std::string> why = bazaar.buyBlocker(s.player, offer, least)) {
    // The engine's reason takes the place of the button text, and actionEnabled is not set.
    view.actionLabel = qtext(*why);
  } else {
    view.actionLabel = QStringLiteral("اشترِ (حدد الكمية)");
    view.actionEnabled = true;
  }
  view.largest = largestPurchase(controller, offer);
  view.unitPrice = p;
  view.buyTitle = QStringLiteral("شراء ") + name;
  return view;
}

// ---- The sheet's tabs ----------------------------------------------------------------------------

BazaarSheetTab openingTab(bool arms, bool lands) {
  // The lands tab is honoured only on the goods sheet, because bazaarTabs() does not add it for
  // arms.
  return lands && !arms ? BazaarSheetTab::lands : BazaarSheetTab::browse;
}

QString bazaarTitle(bool arms) {
  return arms ? QStringLiteral("سوق السلاح بين الدول") : QStringLiteral("سوق المواد بين الدول");
}

std::vector<BazaarTabView> bazaarTabs(const GameController& controller, bool arms) {
  const GameState& s = controller.state();
  std::size_t mine = 0;
  // Uses the same filter as bazaarMineView(), so the number on the tab equals the tiles behind it.
  for (const TradeOffer* o : controller.sim().bazaar().offersOf(s.player))
    if (bazaarOfferHere(*o, arms)) ++mine;
  std::vector<BazaarTabView> tabs = {
      {BazaarSheetTab::browse, QStringLiteral("browse"), QStringLiteral("اشترِ")},
      {BazaarSheetTab::sell, QStringLiteral("sell"), QStringLiteral("بِع")},
      {BazaarSheetTab::mine, QStringLiteral("mine"),
       QStringLiteral("عروضي (") + QString::number(mine) + u')'},
  };
  if (!arms)
    tabs.push_back({BazaarSheetTab::lands, QStringLiteral("lands"),
                    QStringLiteral("الأراضي (") + QString::number(s.landSales.size()) + u')'});
  return tabs;
}

QString bazaarRules(bool arms) {
  // These figures are typed in, not read from the engine. The 85 and 125 repeat the price limits
  // clamped in sellFormView(), so the two must change together.
  QString text = QStringLiteral("سوق عادل للجميع: السعر بين ") + QString::number(85) + QStringLiteral("% و") +
                 QString::number(125) +
                 QStringLiteral("% من السعر العالمي، كل عرض علني ويُفتح للشراء من اليوم التالي، وحد ") +
                 QString::number(3) + QStringLiteral(" صفقات بين الدولتين نفسيهما كل ") +
                 QString::number(30) + QStringLiteral(" يوماً. عمولة السوق ") + QString::number(3) + u'%';
  // Only the arms sheet adds the delivery time and the weapons excluded from sale; the medieval
  // wording leaves out nuclear missiles and satellites.
  if (arms)
    text += isMedieval()
                ? QStringLiteral("، والسلاح يصل خلال 10 أيام. يُباع هنا كل سلاح إلا الجنود")
                : QStringLiteral(
                      "، والأسلحة تصل خلال 10 أيام. يُباع هنا كل سلاح إلا الجنود والصواريخ النووية والأقمار");
  text += QStringLiteral(". اشترِ أي كمية تريدها من العرض، فسوق اللعبة في الأونلاين أغلى بكثير.");
  return text;
}

// Filters, sorts and then draws the offers of other countries. The arms sheet ignores `kind` and
// gets no chips, as its offers are not divided further.
BrowseView bazaarBrowseView(const GameController& controller, bool arms, BazaarSheetKind kind) {
  const GameState& s = controller.state();
  const BazaarSystem& bazaar = controller.sim().bazaar();
  std::vector<const TradeOffer*> offers;
  for (const TradeOffer& o : s.offers) {
    if (o.seller == s.player || !bazaarOfferHere(o, arms)) continue;
    if (!arms && kind != BazaarSheetKind::all && bazaarKindOf(bazaar, o.item) != kind) continue;
    offers.push_back(&o);
  }
  // Ranks by the ratio and not the bare price, so different items can be compared: 80 against a
  // reference of 100 (0.8) comes before 1.9 against 2 (0.95).
  auto ratio = [&bazaar](const TradeOffer* o) {
    return o->price / std::max(bazaar.refPrice(o->item), kLeastPrice);
  };
  // A stable sort keeps offers of equal ratio in the order of the state, so they do not swap
  // places between refreshes.
  std::stable_sort(offers.begin(), offers.end(),
                   [&ratio](const TradeOffer* a, const TradeOffer* b) { return ratio(a) < ratio(b); });

  BrowseView view;
  view.rules = bazaarRules(arms);
  if (!arms) {
    for (const BazaarSheetKind k : {BazaarSheetKind::all, BazaarSheetKind::energy, BazaarSheetKind::metals,
                                    BazaarSheetKind::food, BazaarSheetKind::industry}) {
      // 1200 trades no oil, gas, coal or uranium: its energy chip stood over an empty list.
      if (k == BazaarSheetKind::energy && isMedieval()) continue;
      view.kinds.push_back({k, kindLabel(k), k == kind});
    }
  }
  for (const TradeOffer* o : offers) view.offers.push_back(offerTile(controller, *o, false));
  view.empty = QStringLiteral("لا عروض في هذا القسم الآن. عد لاحقاً أو اعرض بضاعتك أنت");
  return view;
}

MineView bazaarMineView(const GameController& controller, bool arms) {
  const GameState& s = controller.state();
  MineView view;
  for (const TradeOffer* o : controller.sim().bazaar().offersOf(s.player))
    if (bazaarOfferHere(*o, arms)) view.offers.push_back(offerTile(controller, *o, true));
  view.empty = arms           ? QStringLiteral("ليس لديك عروض سلاح. اعرض ما في مستودعاتك من تبويب «بِع»")
               : isMedieval() ? QStringLiteral("ليس لديك عروض. اعرض فائض الحبوب أو المعادن من تبويب «بِع»")
                              : QStringLiteral("ليس لديك عروض. اعرض فائض النفط أو المعادن من تبويب «بِع»");
  return view;
}

// ---- The sell form --------------------------------------------------------------------------------

std::vector<std::string> bazaarItems(const GameController& controller, bool arms) {
  const CountryState& c = _bzOwn(controller);
  const BazaarSystem& bazaar = controller.sim().bazaar();
  // Each key is paired with the worth of the whole holding, used to order the list and then
  // dropped.
  std::vector<std::pair<std::string, double>> entries;
  if (!arms) {
    for (const Good good : eraGoods()) {
      const std::string key = "g:" + std::string(toName(good));
      const double stock = c.stock[enumIndex(good)];
      const double value = stock * bazaar.refPrice(key);
      // Both limits must be met: 50 units at a reference price of 0.01 are worth 0.5 and are left
      // out, as is half a unit however dear.
      if (stock >= 1 && value >= 1) entries.emplace_back(key, value);
    }
  } else {
    for (const auto& [type, count] : c.depot) {
      // Empty depot entries and types the market does not accept are skipped, so the form does not
      // offer them.
      if (count <= 0 || !BazaarSystem::weaponForSale(type)) continue;
      entries.emplace_back("u:" + std::string(toName(type)), static_cast<double>(count) * unitDef(type).cost);
    }
  }
  // The most valuable holding comes first, which also makes it the item sellFormView() selects by
  // default.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (auto& [key, value] : entries) keys.push_back(std::move(key));
  return keys;
}

// Turns a slider step into a price factor, one percent a step from 85%: step 0 gives 0.85 and step
// 15 gives 1.0. Steps outside the slider are clamped; priceStep in sellFormView() is the way back.
double priceFactorAt(int step) {
  return (85 + std::clamp(step, 0, kPriceSteps)) / 100.0;
}

// Recomputes the whole form from the user's choices and the present stock. With nothing to sell it
// returns early with only the `empty` text set, so callers should look at that first.
SellFormView sellFormView(const GameController& controller, bool arms, const SellFormState& state) {
  const GameState& s = controller.state();
  const BazaarSystem& bazaar = controller.sim().bazaar();
  SellFormView view;
  const std::vector<std::string> keys = bazaarItems(controller, arms);
  if (keys.empty()) {
    view.empty = arms ? QStringLiteral("مستودعاتك فارغة من السلاح. اصنع سلاحاً لتبيعه")
                      : QStringLiteral("مخازنك فارغة. ابنِ مناجم ومصانع لتنتج ما تبيعه");
    return view;
  }
  // The remembered choice is kept only while it is still for sale; if it has run out or belongs to
  // the other sheet, the first item takes its place.
  view.key =
      state.key && std::find(keys.begin(), keys.end(), *state.key) != keys.end() ? *state.key : keys.front();
  for (const std::string& key : keys) {
    const double available = bazaar.available(s.player, key);
    const std::optional<Good> good = BazaarSystem::goodOf(key);
    view.items.push_back({.key = key,
                          .icon = bazaarItemIcon(bazaar, key),
                          .name = qtext(BazaarSystem::nameOf(key)),
                          .available = good ? qtext(goodAmount(*good, available))
                                            : wholeText(available) + QStringLiteral(" قطعة"),
                          .selected = key == view.key});
  }
  const bool weapon = _bzWeapon(view.key);
  // Share and factor are clamped before use, so a stale or out-of-range state cannot ask for more
  // than is available or price outside 85 to 125%.
  const double share = std::clamp(state.share, 0.0, 1.0);
  const double factor = std::clamp(state.factor, 0.85, 1.25);
  view.available = bazaar.available(s.player, view.key);
  // Weapons are rounded to whole pieces with a minimum of one: half of 7 is 3.5, which becomes 4,
  // and a share of 0 still gives 1. Goods keep the exact fraction.
  view.amount = weapon ? std::max(1.0, std::round(share * view.available)) : share * view.available;
  view.ref = bazaar.refPrice(view.key);
  view.unitPrice = factor * view.ref;
  view.amountLine =
      _bzAmount(view.key, view.amount) + QStringLiteral(" من ") + _bzAmount(view.key, view.available);
  // Rounded rather than cut off, because a factor such as 0.95 may come out slightly under 95 when
  // multiplied by 100.
  const long percent = std::lround(factor * 100);
  view.priceLine = QStringLiteral("السعر العالمي: ") + Fmt::money(view.ref) + QStringLiteral(" — سعرك: ") +
                   Fmt::money(view.unitPrice) + QStringLiteral(" (") + QString::number(percent) +
                   QStringLiteral("%)");
  // The slider position for the price just worked out: 100% gives step 15, which priceFactorAt()
  // turns back into 1.0.
  view.priceStep = static_cast<int>(std::clamp(percent - 85, 0L, static_cast<long>(kPriceSteps)));
  // Read from the whole percentage the slider shows, so 95 % is near the market and not a hair below it.
  view.hint = percent < 95    ? QStringLiteral("سعر مغرٍ: يُباع بسرعة.")
              : percent > 110 ? QStringLiteral("سعر مرتفع: قد يتأخر البيع.")
                              : QStringLiteral("سعر قريب من السوق.");
  // Counts all the player's offers, goods and arms together, so a full goods list blocks the arms
  // form as well.
  view.blocked = bazaar.offersOf(s.player).size() >= kMostOffers;
  // The 6 in this text is typed in and has to follow kMostOffers.
  view.button = view.blocked ? QStringLiteral("لديك 6 عروض بالفعل")
                             : QStringLiteral("اعرض للبيع مقابل ") + Fmt::money(view.amount * view.unitPrice);
  // Built even when the form is blocked, so `blocked` has to be checked before this command is
  // sent.
  view.offer = GameCommand::offer(view.key, view.amount, view.unitPrice);
  // The limit for an amount typed by hand; cut down to whole pieces for weapons, so rounding
  // cannot promise more than the stock holds.
  view.typedMaximum = weapon ? std::floor(view.available) : view.available;
  return view;
}

}  // namespace dravik

/*
 * Runs a market on which countries sell goods and arms to each other. An item is a text key, "g:"
 * for a good and "u:" for a unit type, and nearly every method branches on that prefix. Listing
 * takes the wares out of the seller's stores, so the offer itself holds them until a buyer takes
 * them or _return hands them back. Prices must lie in a band around a moving reference price,
 * tested both at listing and at purchase. Deals are counted per seller and buyer in the state's
 * stats. The daily step clears ended offers before the computer countries trade.
 */
#include "engine/economy/bazaar_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/economy/economy_system.h"
#include "engine/season/transfer_guard.h"
#include "engine/war/geography_system.h"
#include "rules/goods.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr double kBandLow = 0.85;
constexpr double kBandHigh = 1.25;
constexpr std::size_t kMostOffers = 6;
constexpr int kOfferDays = 30;
// The seller's part of the price. The other 3 % leaves the buyer's treasury and is credited to
// nobody.
constexpr double kBazaarSellerShare = 0.97;
constexpr int kDeliveryDays = 10;
// Counted for one seller and one buyer, within the window of days below.
constexpr int kMostDeals = 3;
constexpr int kDealWindow = 30;
constexpr double kDealRelation = 2;

// Bans are compared with the whole item key, prefix included.
bool bannedByRound(const GameState& s, std::string_view key) {
  return std::find(s.marketBans.begin(), s.marketBans.end(), key) != s.marketBans.end();
}

// A measure without a name here is shown by its raw key.
std::string measureName(std::string_view measure) {
  if (measure == "trade") return "حظر تجاري";
  if (measure == "arms") return "حظر سلاح";
  if (measure == "finance") return "تجميد مالي";
  if (measure == "energy") return "حظر النفط والطاقة";
  if (measure == "diplomacy") return "عزل دبلوماسي";
  if (measure == "air") return "حظر جوي";
  return std::string(measure);
}

}  // namespace

BazaarSystem::BazaarSystem(Sim& sim) : sim_(sim) {}

// ---- items ---------------------------------------------------------------------------------

std::optional<Good> BazaarSystem::goodOf(std::string_view key) {
  if (!key.starts_with("g:")) return std::nullopt;
  return fromName<Good>(key.substr(2));
}

// A type without a definition counts as unknown, so callers can pass a result straight to unitDef.
std::optional<UnitType> BazaarSystem::unitOf(std::string_view key) {
  if (!key.starts_with("u:")) return std::nullopt;
  std::optional<UnitType> type = fromName<UnitType>(key.substr(2));
  if (type && !unitDefs().contains(*type)) return std::nullopt;
  return type;
}

std::string BazaarSystem::nameOf(std::string_view key) {
  if (std::optional<Good> g = goodOf(key)) return goodDef(*g).name;
  if (std::optional<UnitType> u = unitOf(key)) return unitDef(*u).name;
  return std::string(key);
}

std::string BazaarSystem::amountOf(std::string_view key, double quantity) {
  if (std::optional<Good> g = goodOf(key)) return goodAmount(*g, quantity);
  return countedText(std::llround(quantity), nouns::piece);
}

std::string BazaarSystem::unitNameOf(std::string_view key) {
  if (std::optional<Good> g = goodOf(key)) return goodDef(*g).unit;
  return "قطعة";
}

// An unknown key is worth 0, which makes its band 0 to 0.
double BazaarSystem::refPrice(std::string_view key) const {
  if (std::optional<Good> g = goodOf(key))
    return sim_.economy().price(*g) * categoryShare(goodDef(*g).category);
  if (std::optional<UnitType> u = unitOf(key)) return unitDef(*u).cost;
  return 0;
}

// A reference of 200 allows 170 to 250. It moves with the reference, so an offer can drift out of
// the band while it is listed.
std::pair<double, double> BazaarSystem::band(std::string_view key) const {
  const double ref = refPrice(key);
  return {kBandLow * ref, kBandHigh * ref};
}

double BazaarSystem::available(int country, std::string_view key) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (std::optional<Good> g = goodOf(key)) return c.stock[enumIndex(*g)];
  if (std::optional<UnitType> u = unitOf(key)) return static_cast<double>(c.depotCount(*u));
  return 0;
}

// The pointers lead into the state's offers and are good only until that list changes.
std::vector<const TradeOffer*> BazaarSystem::offersOf(int seller) const {
  std::vector<const TradeOffer*> out;
  for (const TradeOffer& o : sim_.state.offers)
    if (o.seller == seller) out.push_back(&o);
  return out;
}

// Infantry, space units and types that need buildings of their own are kept off the market, as is
// a type without a definition.
bool BazaarSystem::weaponForSale(UnitType type) {
  if (type == UnitType::infantry) return false;
  const UnitDef* def = unitDefs().get(type);
  // Types made only in buildings of their own are built by each country itself.
  return def && def->domain != UnitDomain::space && def->needsBuildings.empty();
}

// Returns the first measure that applies, trade before arms before energy. Arms bans touch only
// unit keys, and energy bans only oil, gas, coal and fuel.
std::optional<std::string> BazaarSystem::_banned(int country, std::string_view key) const {
  const CouncilSystem& council = sim_.council();
  if (council.measureOn(country, "trade")) return "trade";
  if (key.starts_with("u:") && council.measureOn(country, "arms")) return "arms";
  const std::optional<Good> g = goodOf(key);
  const bool energy = g && (*g == Good::oil || *g == Good::gas || *g == Good::coal || *g == Good::fuel);
  if (energy && council.measureOn(country, "energy")) return "energy";
  return std::nullopt;
}

// Looks at the seller's side only. Such a sanction does not stop a purchase: buy goes through and
// reports the buyer to the council.
std::optional<std::string> BazaarSystem::sanctionOn(const TradeOffer& offer) const {
  return _banned(static_cast<int>(offer.seller), offer.item);
}

std::optional<std::string> BazaarSystem::_priceCheck(std::string_view key, double price) const {
  const auto [low, high] = band(key);
  // Written as a negated comparison so that NaN is refused as well. The 0.1 % of slack absorbs
  // rounding: at a reference of 100, prices from 84.915 to 125.125 pass.
  if (!(price >= low * 0.999)) return "السعر أقل من المسموح (الحد الأدنى 85% من السعر العالمي)";
  if (price > high * 1.001) return "السعر أعلى من المسموح (الحد الأعلى 125% من السعر العالمي)";
  return std::nullopt;
}

// A negative quantity takes wares out, a positive one puts them back. Stock of a good stops at 0,
// arms are rounded to whole pieces, and an unknown key changes nothing.
void BazaarSystem::_move(int country, std::string_view key, double quantity) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (std::optional<Good> g = goodOf(key)) {
    double& stock = c.stock[enumIndex(*g)];
    stock = std::max(0.0, stock + quantity);
  } else if (std::optional<UnitType> u = unitOf(key)) {
    c.addDepot(*u, std::llround(quantity));
  }
}

// The seller comes first, as in bz_3_7, so sales from 3 to 7 and from 7 to 3 are counted apart.
std::string BazaarSystem::_pairKey(int seller, int buyer) {
  return "bz_" + std::to_string(seller) + "_" + std::to_string(buyer);
}

// Deals of the pair in its current window. The text built here must stay the same as _pairKey's,
// because buy writes the count under that key.
int BazaarSystem::_pairCount(int seller, int buyer) const {
  const GameState& s = sim_.state;
  // _pairKey's text written in place, its day's key first: the computers' week asks this of
  // every buyer of every offer.
  char text[48] = "bz_";
  char* end = std::to_chars(text + 3, text + sizeof text, seller).ptr;
  *end++ = '_';
  end = std::to_chars(end, text + sizeof text, buyer).ptr;
  std::string key(text, end);
  const std::size_t length = key.size();
  key += "_d";
  // A pair that never traded gets a start far in the past, so the window test below answers 0 for
  // it.
  const double start = s.stats.valueOr(key, -1e9);
  // The window is fixed from its first deal and does not slide: one opened on day 100 still counts
  // on day 130, and on day 131 the count is 0.
  if (static_cast<double>(s.day) - start > kDealWindow) return 0;
  // Cuts the "_d" off again, turning the key of the day into the key of the count.
  key.resize(length);
  return static_cast<int>(std::llround(s.stats.valueOr(key, 0)));
}

// ---- listing, buying and withdrawing -------------------------------------------------------

std::optional<std::string> BazaarSystem::list(int seller, std::string_view key, double quantity,
                                              double price) {
  // All refusals come before _move, so a rejected listing leaves the stores untouched; a new check
  // belongs above that call.
  GameState& s = sim_.state;
  const std::optional<UnitType> unit = unitOf(key);
  if (!goodOf(key) && !unit) return "سلعة غير معروفة";
  if (bannedByRound(s, key)) return "منعت إدارة الجولة هذا الصنف من السوق";
  if (std::optional<std::string> measure = _banned(seller, key))
    return "لا نستطيع البيع: نحن تحت " + measureName(*measure) + " من مجلس الأمن";
  if (unit && !weaponForSale(*unit)) return "هذا الصنف لا يباع في السوق";
  // Arms are sold in whole pieces: 2.7 becomes 2, and 0.6 becomes 0, which the next check refuses.
  if (unit) quantity = std::floor(quantity);
  if (!(quantity > 0)) return "حدد الكمية";
  if (available(seller, key) < quantity) return "لا تملك هذه الكمية";
  if (offersOf(seller).size() >= kMostOffers) return "لديك 6 عروض بالفعل، ألغِ أحدها أولاً";
  if (std::optional<std::string> why = _priceCheck(key, price)) return why;
  // The wares leave the stores now, so they cannot be listed twice or used while on offer.
  _move(seller, key, -quantity);
  TradeOffer offer;
  offer.id = s.newId();
  offer.seller = seller;
  offer.item = std::string(key);
  offer.quantity = quantity;
  offer.price = price;
  // Buyers are refused until the day after this one.
  offer.day = s.day;
  offer.until = s.day + kOfferDays;
  s.offers.push_back(std::move(offer));
  return std::nullopt;
}

// Gives the first reason a purchase is refused. freeBuyers applies the same rules in another
// order, so a rule changed here must change there too, or the computers would choose buyers that
// buy turns away.
std::optional<std::string> BazaarSystem::buyBlocker(int buyer, const TradeOffer& offer,
                                                    double quantity) const {
  const GameState& s = sim_.state;
  const int seller = static_cast<int>(offer.seller);
  const CouncilSystem& council = sim_.council();
  if (buyer == seller) return "هذا عرضك";
  if (bannedByRound(s, offer.item)) return "منعت إدارة الجولة هذا الصنف من السوق";
  if (council.measureOn(buyer, "trade")) return "لا نستطيع الشراء: نحن تحت حظر تجاري من مجلس الأمن";
  if (offer.isWeapon() && council.measureOn(buyer, "arms"))
    return "لا نستطيع شراء السلاح: نحن تحت حظر سلاح من مجلس الأمن";
  if (offer.day >= s.day) return "العرض جديد: يُفتح للشراء غداً ليراه الجميع";
  // The small tolerance lets a buyer take the whole of a fractional quantity despite rounding; the
  // negated test also refuses NaN.
  if (!(quantity > 0) || quantity > offer.quantity + 0.000000001) return "الكمية غير متاحة";
  if (s.atWar(buyer, seller)) return "لا تجارة مع دولة في حرب معك";
  if (std::optional<UnitType> unit = unitOf(offer.item)) {
    if (std::optional<std::string> why = sim_.geo().unitBlocker(buyer, *unit)) return why;
  }
  // Tested against today's reference. An offer listed at 120 when the reference was 100 is blocked
  // once it falls to 90, as the upper limit is then 112.5.
  if (_priceCheck(offer.item, offer.price)) return "تغيّر السعر العالمي وصار سعر العرض خارج النطاق المسموح";
  if (_pairCount(seller, buyer) >= kMostDeals) return "بلغت حد 3 صفقات مع هذه الدولة خلال 30 يوماً";
  const double cost = quantity * offer.price;
  if (s.countries[static_cast<std::size_t>(buyer)].treasury < cost)
    return "تحتاج " + wholeNumber(cost) + " مليون في الخزينة";
  return std::nullopt;
}

// Filters many buyers for one offer, keeping their order. The offer's own checks run once up
// front, and a failure there returns an empty list without looking at any buyer.
std::vector<int> BazaarSystem::freeBuyers(const TradeOffer& offer, double quantity,
                                          const std::vector<int>& buyers) const {
  const GameState& s = sim_.state;
  const int seller = static_cast<int>(offer.seller);
  std::vector<int> free;
  // buyBlocker's checks of the offer alone, then those of each buyer with the dearest last.
  if (bannedByRound(s, offer.item) || offer.day >= s.day || !(quantity > 0) ||
      quantity > offer.quantity + 0.000000001 || _priceCheck(offer.item, offer.price))
    return free;
  const CouncilSystem& council = sim_.council();
  const std::optional<UnitType> unit = unitOf(offer.item);
  const bool weapon = offer.isWeapon();
  const double cost = quantity * offer.price;
  for (const int buyer : buyers) {
    // The cheap tests stand before the pair count, which has to build a key and search the stats.
    if (buyer == seller || council.measureOn(buyer, "trade") ||
        (weapon && council.measureOn(buyer, "arms")) || s.atWar(buyer, seller) ||
        (unit && sim_.geo().unitBlocker(buyer, *unit)) ||
        s.countries[static_cast<std::size_t>(buyer)].treasury < cost ||
        _pairCount(seller, buyer) >= kMostDeals)
      continue;
    free.push_back(buyer);
  }
  return free;
}

// The first part of the result is the refusal and is empty on success; the second is the message
// for the buyer.
std::pair<std::optional<std::string>, std::string> BazaarSystem::buy(int buyer, std::int64_t offerId,
                                                                     double quantity) {
  GameState& s = sim_.state;
  auto found =
      std::find_if(s.offers.begin(), s.offers.end(), [&](const TradeOffer& o) { return o.id == offerId; });
  if (found == s.offers.end()) return {"العرض لم يعد متاحاً", ""};
  // A copy, as the listed offer is reduced and perhaps erased below while its data is still
  // needed.
  const TradeOffer offer = *found;
  const int seller = static_cast<int>(offer.seller);
  // Rounded before the checks, so the cost they test is the one charged.
  if (offer.isWeapon()) quantity = std::floor(quantity);
  if (std::optional<std::string> why = buyBlocker(buyer, offer, quantity)) return {why, ""};
  const double cost = offer.price * quantity;
  // A cost of 1000 brings the seller 970.
  const double takings = kBazaarSellerShare * cost;
  // Between two human players the money passes the transfer guard like any
  // other payment (a rule of ours, not the board's): a sale at a price of the
  // band would otherwise move money between players past the guard's limits.
  TransferGuard& guard = sim_.guard();
  const bool betweenPlayers = guard._between(buyer, seller);
  if (betweenPlayers) {
    // The last possible refusal; from here on the state changes.
    if (std::optional<std::string> why = guard.blocker(buyer, seller, takings)) return {why, ""};
  }

  const std::string amount = amountOf(offer.item, quantity);
  const std::string item = nameOf(offer.item);
  // Buying from a sanctioned seller is allowed but is reported as a violation by the buyer.
  if (std::optional<std::string> measure = _banned(seller, offer.item)) {
    sim_.council().violate(buyer, seller, *measure,
                           "اشترت " + amount + " " + item + " من " + s.nameOf(seller) + " في سوق الدول");
  }
  CountryState& b = s.countries[static_cast<std::size_t>(buyer)];
  CountryState& sl = s.countries[static_cast<std::size_t>(seller)];
  b.ledger["imports"] -= cost;
  sl.ledger["exports"] += takings;
  if (betweenPlayers) {
    // Only the market's cut is taken here, 30 of a cost of 1000; the other 970 is left to
    // guard.pay. Charging the full cost here would take the takings twice.
    b.treasury -= cost - takings;
    guard.pay(buyer, seller, "bazaar", "صفقة في سوق الدول", takings);
  } else {
    b.treasury -= cost;
    sl.treasury += takings;
  }
  // Goods reach the buyer's stock at once, while arms become a delivery that arrives 10 days
  // later.
  if (std::optional<Good> g = goodOf(offer.item)) {
    b.stock[enumIndex(*g)] += quantity;
  } else if (std::optional<UnitType> u = unitOf(offer.item)) {
    b.deliveries.push_back(ArmsDelivery{
        .unit = *u, .count = std::llround(quantity), .arrivalDay = s.day + kDeliveryDays, .seller = seller});
    b.suppliers[seller] += cost;
  }
  // Searched afresh, because the iterator from the top may no longer be good after the calls to
  // the council and the guard.
  auto listed =
      std::find_if(s.offers.begin(), s.offers.end(), [&](const TradeOffer& o) { return o.id == offerId; });
  listed->quantity -= quantity;
  // A rest this small comes from rounding and would otherwise stay listed as an empty offer.
  if (listed->quantity <= 0.000001) s.offers.erase(listed);

  const std::string key = _pairKey(seller, buyer);
  // A count of 0 means no deal yet or an expired window. The old number is then reset and today
  // becomes the start, before the deal is added; otherwise old deals would count towards the new
  // limit.
  if (_pairCount(seller, buyer) == 0) {
    s.stats.insertOrAssign(key, 0);
    s.stats.insertOrAssign(key + "_d", static_cast<double>(s.day));
  }
  s.stats[key] += 1;
  // Relations are raised once in each direction.
  s.addRelation(buyer, seller, kDealRelation);
  s.addRelation(seller, buyer, kDealRelation);
  sim_.notify(seller, SimNotice(NoticeKind::success, "باعت سوق الدول " + amount + " " + item + " إلى " +
                                                         s.nameOf(buyer) + " مقابل " + wholeNumber(takings) +
                                                         " مليون"));
  if (offer.isWeapon())
    return {std::nullopt, "اشتريت " + amount + " " + item + "، تصل خلال " +
                              countedText(kDeliveryDays, nouns::day, CountCase::after)};
  return {std::nullopt, "اشتريت " + amount + " " + item};
}

std::optional<std::string> BazaarSystem::cancel(int country, std::int64_t offerId) {
  const std::vector<TradeOffer>& offers = sim_.state.offers;
  // The seller is matched along with the id, so a country cannot withdraw another's offer.
  const bool own = std::any_of(offers.begin(), offers.end(),
                               [&](const TradeOffer& o) { return o.id == offerId && o.seller == country; });
  if (!own) return "العرض غير موجود";
  _return(offerId);
  return std::nullopt;
}

// Takes the offer off the list and gives back what is still unsold; an unknown id does nothing.
void BazaarSystem::_return(std::int64_t offerId) {
  GameState& s = sim_.state;
  auto it =
      std::find_if(s.offers.begin(), s.offers.end(), [&](const TradeOffer& o) { return o.id == offerId; });
  if (it == s.offers.end()) return;
  const TradeOffer offer = *it;
  s.offers.erase(it);
  // When the seller is gone, the wares vanish with the offer.
  const bool alive =
      offer.seller >= 0 && offer.seller < s.n() && s.countries[static_cast<std::size_t>(offer.seller)].alive;
  if (alive) _move(static_cast<int>(offer.seller), offer.item, offer.quantity);
}

// ---- the daily step ------------------------------------------------------------------------

void BazaarSystem::daily() {
  GameState& s = sim_.state;
  // A copy, because _return erases from the real list during the loop.
  const std::vector<TradeOffer> board = s.offers;
  for (const TradeOffer& offer : board) {
    const bool alive = offer.seller >= 0 && offer.seller < s.n() &&
                       s.countries[static_cast<std::size_t>(offer.seller)].alive;
    // The last day is included: an offer listed on day 100 stays through day 130 and goes back on
    // day 131.
    if (offer.until >= s.day && alive) continue;
    _return(offer.id);
    sim_.notify(static_cast<int>(offer.seller),
                SimNotice(NoticeKind::info, "انتهى عرضك في سوق الدول وعادت البضاعة إلى مخازنك"));
  }
  // Once every seven days, on days 3, 10, 17 and so on, after ended offers have been cleared.
  if (s.day % 7 == 3) _aiWeek();
}

}  // namespace dravik

/*
 * Prices provinces and moves them between countries and the World Bank through auctions,
 * fixed-price offers, direct sales to the bank and seizure of pledged land. Listings live in one
 * shared list in the game state, and their kind is read from the seller, end day and reservation
 * fields. A bid is taken from the treasury when it is made and refunded when it is beaten or the
 * sale fails, so closing an auction does not charge the winner again. Ownership changes go through
 * one shared step that clears armies, bases and building projects and rebuilds the index. The
 * daily step closes what is due first and lets computer countries bid and buy afterwards.
 */
#include "engine/economy/land_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/economy_system.h"
#include "engine/season/real_time.h"
#include "engine/season/transfer_guard.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

constexpr double kMinValue = 2000;
constexpr double kBankShare = 0.7;
constexpr double kLowestListing = 0.5;
constexpr double kHighestListing = 3;
constexpr double kBidStep = 1.05;
// Slack below the smallest allowed bid, in the same unit as prices, so that a rounded amount is
// still accepted.
constexpr double kBidTolerance = 0.5;
constexpr double kLandSellerShare = 0.95;  // the rest is lost in the sale
constexpr int kCombatQuietDays = 7;
constexpr double kBankAuctionShare = 0.5;
constexpr int kComputerBidEvery = 3;
constexpr int kComputerBuyEvery = 15;
constexpr int kComputerBuyAfterDays = 9;
constexpr double kComputerReserve = 3;  // a computer spends at most a third of its treasury on land

// Decides which set of time spans applies: real hours turned into game days, or fixed numbers of
// game days.
bool onlineRealTime(const GameSettings& settings) {
  return settings.online && realtime::on(settings);
}

// A negative seller stands for the World Bank, just as a negative owner does on a province.
bool isBankSale(const LandSale& sale) {
  return sale.seller < 0;
}
// A negative end day marks a fixed-price sale, which has no closing date.
bool isAuction(const LandSale& sale) {
  return sale.ends >= 0;
}
// The reservation test keeps out seized land that still waits for its former owner, which is also
// a bank sale without an end day.
bool isBankFixedPrice(const LandSale& sale) {
  return isBankSale(sale) && !isAuction(sale) && sale.reservedFor < 0;
}

// The first day on or after `day` on which computer countries look for bank land to buy.
std::int64_t nextPurchaseDay(std::int64_t day) {
  // Rounds up to a multiple of 15: day 31 gives 45 / 15 * 15 = 45, while day 30 gives 44 / 15 * 15
  // = 30 and so counts itself.
  return (std::max<std::int64_t>(day, 0) + kComputerBuyEvery - 1) / kComputerBuyEvery * kComputerBuyEvery;
}

bool inExile(const CountryState& c) {
  return c.exileHost >= 0;
}

// The computer country controlling a neighbour of the province with the largest
// treasury above `need`, among those `eligible` admits; the first found on a tie.
template <class Eligible>
std::optional<int> richestNeighbour(const Sim& sim, int province, double need, Eligible eligible) {
  const GameState& s = sim.state;
  std::optional<int> chosen;
  double richest = 0;
  for (int n : sim.atlas().provinces[static_cast<std::size_t>(province)].neighbors) {
    const int c = s.provinces[static_cast<std::size_t>(n)].controller();
    // The range checks come first, so the eligibility test only ever sees the valid index of a
    // computer country.
    if (c < 0 || c >= s.n() || s.isPlayer(c) || !eligible(c)) continue;
    const double treasury = s.countries[static_cast<std::size_t>(c)].treasury;
    if (!(treasury > need)) continue;
    // The strict comparison is what keeps the first country found when treasuries are equal.
    if (!chosen || treasury > richest) {
      chosen = c;
      richest = treasury;
    }
  }
  return chosen;
}

}  // namespace

LandSystem::LandSystem(Sim& sim) : sim_(sim) {}

// ---- prices, spans and texts ---------------------------------------------------------------

double LandSystem::value(int province) const {
  const GameState& s = sim_.state;
  const ProvinceState& p = s.provinces.at(static_cast<std::size_t>(province));
  // Without an owner the occupier's economy sets the worth; with neither, as on land held by the
  // bank, the GDP share stays 0.
  const int holder = p.owner >= 0 ? p.owner : p.occupier;
  double gdpShare = 0;
  if (holder >= 0 && holder < s.n()) {
    double people = 0;
    for (int pi : sim_.index.owned(holder)) people += s.provinces[static_cast<std::size_t>(pi)].population;
    // GDP is split by population: with GDP 50000, 2 million people here and 20 million in all the
    // holder's land, the share is 5000. The floor of 1 avoids dividing by zero when nobody lives
    // there.
    gdpShare = s.countries[static_cast<std::size_t>(holder)].gdp * p.population / std::max(1.0, people);
  }
  double buildings = 0;
  for (const BuildingInstance& b : p.buildings)
    buildings += buildingDef(b.type).costAtLevel(static_cast<int>(b.level)) * b.condition;
  double deposits = 0;
  for (const auto& [key, amount] : p.deposits) deposits += static_cast<double>(amount);
  // A GDP share of 3000, buildings worth 1000 and deposits of 5 give 6000 + 700 + 2000 = 8700.
  // Poor or empty land is lifted to the minimum.
  return std::max(kMinValue, 2 * gdpShare + 0.7 * buildings + 400 * deposits);
}

double LandSystem::bankPrice(int province) const {
  // Since the bank pays less than the full value, this price is also the floor that a bid in a
  // country's auction must reach to win.
  return kBankShare * value(province);
}

int LandSystem::auctionDays() const {
  const GameSettings& st = sim_.state.settings;
  return onlineRealTime(st) ? realtime::realHours(st, 4) : 10;
}

int LandSystem::sellerTruceDays() const {
  const GameSettings& st = sim_.state.settings;
  return onlineRealTime(st) ? realtime::realHours(st, 120) : 365;
}

int LandSystem::buybackDays() const {
  const GameSettings& st = sim_.state.settings;
  return onlineRealTime(st) ? realtime::realHours(st, 72) : 30;
}

std::string LandSystem::buybackSpanText() const {
  if (onlineRealTime(sim_.state.settings)) return "72 ساعة حقيقية";
  return std::to_string(buybackDays()) + " يوماً";
}

// The amount is in millions: 850 stays in millions, 1500 reads as 1.5 billion and 12000 as 12
// billion. The decimal is dropped from 10 billion upwards.
std::string LandSystem::_billions(double millions) {
  if (millions < 1000) return wholeNumber(millions) + " مليون";
  if (millions < 10000) return oneDecimal(millions / 1000) + " مليار";
  return wholeNumber(millions / 1000) + " مليار";
}

const std::string& LandSystem::_name(int province) const {
  return sim_.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
}

// The first match is enough because blocker refuses to list a province twice and seize removes
// older listings before adding its own.
const LandSale* LandSystem::saleOf(int province) const {
  for (const LandSale& sale : sim_.state.landSales)
    if (sale.province == province) return &sale;
  return nullptr;
}

// The pointer is good only until the list next grows or shrinks. Code that changes the list
// therefore keeps the id or a copy of the sale and looks it up again.
LandSale* LandSystem::_sale(std::int64_t id) {
  for (LandSale& sale : sim_.state.landSales)
    if (sale.id == id) return &sale;
  return nullptr;
}

void LandSystem::_drop(std::int64_t id) {
  std::erase_if(sim_.state.landSales, [id](const LandSale& sale) { return sale.id == id; });
}

// ---- checks --------------------------------------------------------------------------------

std::optional<std::string> LandSystem::blocker(int seller, int province, std::int64_t except) const {
  const GameState& s = sim_.state;
  if (province < 0 || province >= static_cast<int>(s.provinces.size())) return "إقليم غير موجود";
  const ProvinceState& p = s.provinces[static_cast<std::size_t>(province)];
  if (seller < 0 || seller >= s.n() || p.controller() != seller) return "الأرض ليست تحت سيطرتنا";
  // Control alone is not enough, since an occupier controls land that it does not own.
  if (p.owner != seller) return "هذه أرض محتلة: لا تُباع حتى تصبح لنا رسمياً بمعاهدة سلام وتنتهي الحرب عليها";
  if (sim_.atlas().provinces[static_cast<std::size_t>(province)].capital) return "لا تُباع العواصم";
  if (p.nuclearScar) return "أرض رمادية ضُربت بالسلاح النووي: لا يمكن العيش فيها أو احتلالها أو البناء عليها";
  if (inExile(s.countries.at(static_cast<std::size_t>(seller)))) return "حكومة المنفى لا تبيع الأرض";
  // Counts controlled provinces, so a country whose other land is all occupied by others cannot
  // sell the one it still holds.
  if (sim_.index.controlled(seller).size() <= 1) return "لا يمكن بيع آخر أرض للدولة";
  // A caller completing a sale that is still listed passes its id as the exception; otherwise the
  // sale would block itself.
  if (std::any_of(s.landSales.begin(), s.landSales.end(),
                  [&](const LandSale& sale) { return sale.province == province && sale.id != except; }))
    return "هذه الأرض معروضة للبيع بالفعل";
  if (sim_.bank().pledgeOf(seller, province)) return "هذه الأرض مرهونة للبنك الدولي: سدّد قرضها أولاً";
  if (p.besieger >= 0 && p.besieger != seller) return "الأرض تحت حصار العدو";
  // Combat on day 100 blocks the sale through day 106, and day 107 is the first free one.
  if (s.day - p.lastCombat < kCombatQuietDays) return "تدور معارك قرب هذه الأرض";
  for (const Army& army : s.armies) {
    // Armies with a sea target are passed over, as they are in _hand.
    if (army.province == province && army.seaTarget < 0 && army.owner != seller &&
        s.atWar(army.owner, seller))
      return "قوات معادية على هذه الأرض";
  }
  return std::nullopt;
}

// Judges only who may bid; the amount is checked in bid. That lets the computer countries use it
// as a filter before an amount is offered.
std::optional<std::string> LandSystem::bidBlocker(int country, const LandSale& sale) const {
  const GameState& s = sim_.state;
  if (!isAuction(sale)) return "هذه الأرض بسعر ثابت: اشترِها مباشرة";
  if (sale.seller == country) return "هذا مزادك";
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (!c.alive || inExile(c)) return "غير مسموح";
  // The bank's negative seller must be ruled out before the war lookup, which expects a country.
  if (sale.seller >= 0 && s.atWar(static_cast<int>(sale.seller), country))
    return "لا مزايدة على أرض دولة في حرب معنا";
  if (sim_.council().measureOn(country, "trade")) return "لا نستطيع الشراء: نحن تحت حظر تجاري من مجلس الأمن";
  if (sale.bidder == country) return "عرضنا هو الأعلى الآن";
  return std::nullopt;
}

std::optional<std::string> LandSystem::buyBlocker(int country, const LandSale& sale) const {
  const GameState& s = sim_.state;
  if (sale.seller == country) return "هذا عرضك";
  // While the reservation lasts only the former owner gets past this check; everybody else is
  // refused whatever they can pay.
  if (sale.reservedFor >= 0 && s.day < sale.reservedUntil && sale.reservedFor != country) {
    return "أرض مرهونة استولى عليها البنك: محجوزة لـ" + s.nameOf(static_cast<int>(sale.reservedFor)) +
           " لتستعيدها حتى تنتهي المهلة، ثم تُعرض في المزاد";
  }
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (!c.alive || inExile(c)) return "غير مسموح";
  if (sale.seller >= 0 && s.atWar(static_cast<int>(sale.seller), country))
    return "لا شراء من دولة في حرب معنا";
  if (sim_.council().measureOn(country, "trade")) return "لا نستطيع الشراء: نحن تحت حظر تجاري من مجلس الأمن";
  if (c.treasury < sale.price) return "الخزينة لا تكفي (" + _billions(sale.price) + ")";
  return std::nullopt;
}

bool LandSystem::sellerBlocked(int country, int province) const {
  const GameState& state = sim_.state;
  if (province < 0 || province >= static_cast<int>(state.provinces.size())) return false;
  // The truce belongs to one pair of seller and province and ends on the day stored by _truce.
  auto underTruce = [&](const ProvinceState& p) { return p.soldBy == country && state.day < p.sellerUntil; };
  const ProvinceState& sold = state.provinces[static_cast<std::size_t>(province)];
  if (!underTruce(sold)) return false;
  if (sold.owner < 0) return true;  // the bank holds it
  // The truce protects the land only while its new owner keeps some land of its own.
  for (int pi : sim_.index.owned(sold.owner)) {
    const ProvinceState& p = state.provinces[static_cast<std::size_t>(pi)];
    // One province that is free of the truce, unoccupied and not scarred is enough to keep the
    // sold land protected. If the new owner holds nothing but such sold, occupied or scarred land,
    // the former seller is no longer held back.
    if (!underTruce(p) && p.occupier < 0 && !p.nuclearScar) return true;
  }
  return false;
}

// ---- the player's operations ---------------------------------------------------------------

std::optional<std::string> LandSystem::list(int seller, int province, double price) {
  GameState& s = sim_.state;
  if (sim_.council().measureOn(seller, "trade")) return "لا نستطيع البيع: نحن تحت حظر تجاري من مجلس الأمن";
  if (std::optional<std::string> young = sim_.guard().landBlocker(seller)) return young;
  if (std::optional<std::string> why = blocker(seller, province)) return why;
  const double worth = value(province);
  // NaN would pass both comparisons, so finiteness is tested first. Land worth 10000 can be listed
  // from 5000 to 30000.
  if (!std::isfinite(price) || price < kLowestListing * worth || price > kHighestListing * worth) {
    return "السعر بين " + _billions(kLowestListing * worth) + " و" + _billions(kHighestListing * worth);
  }
  LandSale sale;
  sale.id = s.newId();
  sale.province = province;
  sale.seller = seller;
  sale.price = price;
  sale.day = s.day;
  // A country's listing always gets an end day, so it is an auction and its price is the opening
  // bid.
  sale.ends = s.day + auctionDays();
  s.landSales.push_back(sale);
  s.addNews(NewsItem(
      s.day, NewsKind::economy,
      "مزاد: " + s.nameOf(seller) + " تعرض " + _name(province) + " للبيع، يبدأ من " + _billions(price),
      {.countries = {seller}, .importance = 1, .province = province}));
  return std::nullopt;
}

std::optional<std::string> LandSystem::bid(int country, std::int64_t saleId, double amount) {
  GameState& s = sim_.state;
  LandSale* sale = _sale(saleId);
  if (!sale) return "المزاد انتهى";
  if (std::optional<std::string> why = bidBlocker(country, *sale)) return why;
  // The opening bid may equal the listed price, and later ones must add 5 percent: after a bid of
  // 1000 the least is 1050, and 1049.5 still passes.
  const double least = sale->bidder < 0 ? sale->price : kBidStep * sale->bid;
  if (!std::isfinite(amount) || amount < least - kBidTolerance) return "أقل عرض الآن " + _billions(least);
  CountryState& bidder = s.countries[static_cast<std::size_t>(country)];
  if (amount > bidder.treasury) return "الخزينة لا تكفي (" + _billions(amount) + ")";

  // Read before the refund, which resets the bidder to -1; otherwise nobody would be told that
  // they were outbid.
  const int outbid = static_cast<int>(sale->bidder);
  // The earlier bidder is repaid before the new amount overwrites the bid, the only record of what
  // is owed.
  _refund(*sale);
  bidder.treasury -= amount;
  bidder.ledger["land"] -= amount;
  sale->bid = amount;
  sale->bidder = country;
  const int province = static_cast<int>(sale->province);
  if (outbid >= 0) {
    sim_.notify(outbid, SimNotice(NoticeKind::warning,
                                  s.nameOf(country) + " رفعت السعر في مزاد " + _name(province) + " إلى " +
                                      _billions(amount) + "، وأعيد لنا مبلغ عرضنا",
                                  {.province = province}));
  }
  if (sale->seller >= 0) {
    sim_.notify(static_cast<int>(sale->seller), SimNotice(NoticeKind::success,
                                                          "عرض جديد في مزاد " + _name(province) + ": " +
                                                              _billions(amount) + " من " + s.nameOf(country),
                                                          {.province = province}));
  }
  return std::nullopt;
}

std::optional<std::string> LandSystem::buy(int country, std::int64_t saleId) {
  GameState& s = sim_.state;
  LandSale* found = _sale(saleId);
  if (!found) return "العرض لم يعد متاحاً";
  if (isAuction(*found)) return "هذه الأرض في مزاد: قدّم عرضاً أعلى";
  if (std::optional<std::string> why = buyBlocker(country, *found)) return why;
  // A copy is taken because the listing is erased below while its price and id are still needed.
  const LandSale sale = *found;
  const int seller = static_cast<int>(sale.seller);
  const int province = static_cast<int>(sale.province);
  if (seller >= 0) {
    // The sale stays listed: a refused purchase changes nothing.
    if (std::optional<std::string> why = blocker(seller, province, sale.id))
      return "لم يعد البائع قادراً على البيع: " + *why;
  }

  CountryState& buyer = s.countries[static_cast<std::size_t>(country)];
  // The buyer pays the full price but the seller receives 95 percent: of 10000, 9500 arrives. When
  // the bank sells, no treasury is credited.
  buyer.treasury -= sale.price;
  buyer.ledger["land"] -= sale.price;
  if (seller >= 0) {
    sim_.council().violate(country, seller, "trade",
                           "اشترت أرض " + _name(province) + " من " + s.nameOf(seller));
    const double takings = kLandSellerShare * sale.price;
    CountryState& from = s.countries[static_cast<std::size_t>(seller)];
    from.treasury += takings;
    from.ledger["land"] += takings;
    sim_.notify(seller, SimNotice(NoticeKind::success,
                                  "بعنا " + _name(province) + " إلى " + s.nameOf(country) + " وقبضنا " +
                                      _billions(takings),
                                  {.pause = true}));
  }
  _drop(sale.id);
  _hand(province, seller, country);
  // Only a sale by a country starts a truce. Buying from the bank leaves any truce already on the
  // province as it was.
  if (seller >= 0) _truce(province, seller);

  NewsOptions news{.importance = 2, .province = province};
  news.countries = {country};
  if (seller >= 0) news.countries.push_back(seller);
  s.addNews(NewsItem(s.day, NewsKind::economy,
                     s.nameOf(country) + " تشتري " + _name(province) + " " +
                         (seller >= 0 ? "من " + s.nameOf(seller) : std::string("من البنك الدولي")) + " بـ" +
                         _billions(sale.price),
                     std::move(news)));
  return std::nullopt;
}

// A sale by someone else gets the same answer as a missing one.
std::optional<std::string> LandSystem::cancel(int country, std::int64_t saleId) {
  const LandSale* sale = _sale(saleId);
  if (!sale || sale->seller != country) return "العرض غير موجود";
  if (isAuction(*sale)) return "لا يمكن سحب أرض من المزاد: تبقى معروضة حتى ينتهي";
  _drop(saleId);
  return std::nullopt;
}

std::optional<std::string> LandSystem::sellToBank(int country, int province) {
  GameState& s = sim_.state;
  if (std::optional<std::string> why = blocker(country, province)) return why;
  // Priced before the handover, because afterwards the province has no owner and the GDP share
  // would drop out of its value.
  const double takings = bankPrice(province);
  // No listing is created here, so the land simply stays with the bank.
  _hand(province, country, -1);
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  c.treasury += takings;
  c.ledger["land"] += takings;
  _truce(province, country);
  s.addNews(NewsItem(s.day, NewsKind::economy,
                     s.nameOf(country) + " تبيع " + _name(province) + " للبنك الدولي بـ" +
                         _billions(takings) + "، والأرض تبقى لدى البنك",
                     {.countries = {country}, .importance = 2, .province = province}));
  return std::nullopt;
}

// Takes the province for the bank without paying anyone and offers it back to the former owner
// alone at the given price. No truce is set.
void LandSystem::seize(int province, int formerOwner, double price) {
  GameState& s = sim_.state;
  const std::vector<LandSale> listed = s.landSales;
  for (const LandSale& sale : listed) {
    if (sale.province != province) continue;
    // The refund must come before the drop, since the amount owed is stored only in the listing.
    _refund(*_sale(sale.id));
    _drop(sale.id);
  }
  _hand(province, formerOwner, -1);
  LandSale buyback;
  buyback.id = s.newId();
  buyback.province = province;
  buyback.seller = -1;
  // Keeps the buy-back price positive even when the caller passes zero or less.
  buyback.price = std::max(price, 1.0);
  buyback.day = s.day;
  buyback.reservedFor = formerOwner;
  buyback.reservedUntil = s.day + buybackDays();
  s.landSales.push_back(buyback);
}

// ---- shared steps --------------------------------------------------------------------------

void LandSystem::_refund(LandSale& sale) {
  // Clearing the bid at the end makes a second call on the same sale do nothing, so a bidder
  // cannot be repaid twice through it.
  if (sale.bidder < 0) return;
  CountryState& bidder = sim_.state.countries.at(static_cast<std::size_t>(sale.bidder));
  bidder.treasury += sale.bid;
  bidder.ledger["land"] += sale.bid;
  sale.bid = 0;
  sale.bidder = -1;
}

// Records who gave the land up and until when sellerBlocked may hold that country back.
void LandSystem::_truce(int province, int seller) {
  ProvinceState& p = sim_.state.provinces[static_cast<std::size_t>(province)];
  p.soldBy = seller;
  p.sellerUntil = sim_.state.day + sellerTruceDays();
}

// Moves the province and clears what the former situation left on it; money, listing and truce are
// the caller's work. A target of -1 hands the land to the bank.
void LandSystem::_hand(int province, int from, int to) {
  GameState& s = sim_.state;
  ProvinceState& p = s.provinces[static_cast<std::size_t>(province)];
  p.owner = to;
  // Occupation and siege end with the sale, so control passes to the new owner along with the
  // title.
  p.occupier = -1;
  p.siegeDays = 0;
  p.besieger = -1;
  ArmyCommand& command = sim_.command();
  for (Army& army : s.armies) {
    // Armies of every country but the new owner must leave, whether friend or enemy of the seller.
    // With the bank as target that means all armies on land here.
    if (army.province != province || army.seaTarget >= 0 || army.owner == to) continue;
    const std::optional<int> home = command.capitalOf(army.owner);
    if (!home) continue;  // a country without land has nowhere to send it
    army.province = *home;
    // The old route and landing orders started from the sold province, so they are wiped along
    // with the move.
    army.path.clear();
    army.embarkAt = -1;
    army.landingGoal = -1;
  }
  // Ids are collected first because an eviction may change the base list while it is being walked;
  // each base is then looked up again.
  std::vector<std::int64_t> bases;
  for (const ForeignBase& base : s.bases)
    if (base.province == province) bases.push_back(base.id);
  for (std::int64_t id : bases) {
    auto it = std::find_if(s.bases.begin(), s.bases.end(), [id](const ForeignBase& b) { return b.id == id; });
    if (it == s.bases.end()) continue;
    sim_.deploy()._evict(*it, "بيعت " + _name(province) + " فأُغلقت قاعدتنا فيها وعادت قواتنا إلى الوطن");
  }
  if (from >= 0 && from < s.n()) {
    // Only the seller's projects in this province are dropped, and nothing is paid back for them
    // here.
    std::erase_if(s.countries[static_cast<std::size_t>(from)].construction,
                  [province](const ConstructionProject& project) { return project.province == province; });
  }
  // Ownership has just changed, so the index and the economy's effects must be renewed before
  // anyone reads them; value, for one, sums population over the index's owned provinces.
  sim_.index.invalidateBorders();
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();
}

// ---- the daily step ------------------------------------------------------------------------

void LandSystem::daily() {
  GameState& s = sim_.state;
  // The loop erases and adds listings, so it walks a copy. Auctions added today are not visited
  // until the next daily step.
  const std::vector<LandSale> listed = s.landSales;
  for (const LandSale& copy : listed) {
    LandSale* sale = _sale(copy.id);
    if (!sale) continue;
    const int province = static_cast<int>(copy.province);
    if (!isBankSale(copy)) {
      // The seller lost control of the land, for example in a war, so the listing ends and any
      // bidder is repaid.
      if (s.provinces[static_cast<std::size_t>(province)].controller() != copy.seller) {
        _refund(*sale);
        _drop(copy.id);
      } else if (isAuction(copy) && s.day >= copy.ends) {
        // The sale is passed by value, because closing erases the very entry this pointer leads
        // to.
        _close(*sale);
      }
      continue;
    }
    if (isBankFixedPrice(copy)) {
      // Offered until computer countries have had one look at it on their purchase day.
      if (nextPurchaseDay(copy.day) < s.day) _drop(copy.id);
      continue;
    }
    // Unreserved sales that reach this point are auctions, since fixed-price ones were handled
    // above. Reserved land has no end day and just waits for its deadline.
    if (copy.reservedFor < 0 || s.day < copy.reservedUntil) {
      if (isAuction(copy) && s.day >= copy.ends) _closeBank(*sale);
      continue;
    }
    // The buy-back window is over: the bank auctions the land.
    _drop(copy.id);
    LandSale auction;
    auction.id = s.newId();
    auction.province = province;
    auction.seller = -1;
    // Opens at half the value, lower than the 70 percent the bank pays when it buys.
    auction.price = kBankAuctionShare * value(province);
    auction.day = s.day;
    auction.ends = s.day + auctionDays();
    s.landSales.push_back(auction);
    const int former = static_cast<int>(copy.reservedFor);
    sim_.notify(former,
                SimNotice(NoticeKind::warning,
                          "انتهت مهلة استعادة " + _name(province) + " من البنك الدولي: عرضها البنك في المزاد",
                          {.alert = true}));
    s.addNews(NewsItem(
        s.day, NewsKind::economy,
        "البنك الدولي يعرض " + _name(province) + " في المزاد بعد تخلّف " + s.nameOf(former) + " عن سداد قرضها",
        {.importance = 2, .province = province}));
  }
  // Computer countries act after the closings, so an auction that ended today can no longer
  // receive a bid.
  if (s.day % kComputerBidEvery == 0) _computerBids();
  if (s.day % kComputerBuyEvery == 0) _computerBuys();
}

// Repeats the main bidding conditions at closing time, because a war, an exile or an embargo may
// have begun since the bid was made.
bool LandSystem::_canWin(int bidder, int seller) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(bidder));
  return c.alive && !inExile(c) && !s.atWar(bidder, seller) && !sim_.council().measureOn(bidder, "trade");
}

void LandSystem::_close(LandSale sale) {
  GameState& s = sim_.state;
  // Dropped before the check below, which is called without an exception and would otherwise find
  // this sale itself. From here on only the local copy knows the bid.
  _drop(sale.id);
  const int province = static_cast<int>(sale.province);
  const int seller = static_cast<int>(sale.seller);
  const std::string& place = _name(province);
  // The seller may have lost the right to sell during the auction; then the bidder gets the money
  // back and the land stays where it is.
  if (std::optional<std::string> why = blocker(seller, province)) {
    _refund(sale);
    sim_.notify(seller, SimNotice(NoticeKind::warning, "أُلغي مزاد " + place + ": " + *why));
    return;
  }
  // Computed before any handover, while the seller's GDP still counts in the value.
  const double bankOffer = bankPrice(province);
  const int bidder = static_cast<int>(sale.bidder);
  CountryState& from = s.countries[static_cast<std::size_t>(seller)];
  // With land worth 10000 the bank offers 7000: a bid of 7000 wins, one of 6500 does not.
  if (bidder >= 0 && sale.bid >= bankOffer && _canWin(bidder, seller)) {
    // The bidder paid when bidding, so only the seller's share is booked here.
    const double takings = kLandSellerShare * sale.bid;
    from.treasury += takings;
    from.ledger["land"] += takings;
    sim_.council().violate(bidder, seller, "trade", "اشترت أرض " + place + " من " + s.nameOf(seller));
    _hand(province, seller, bidder);
    _truce(province, seller);
    sim_.notify(seller, SimNotice(NoticeKind::success,
                                  "انتهى مزاد " + place + ": بعناها إلى " + s.nameOf(bidder) + " وقبضنا " +
                                      _billions(takings),
                                  {.pause = true}));
    sim_.notify(bidder,
                SimNotice(NoticeKind::success,
                          "ربحنا مزاد " + place + " بـ" + _billions(sale.bid) + ": أصبحت جزءاً من دولتنا",
                          {.province = province, .pause = true}));
    s.addNews(NewsItem(
        s.day, NewsKind::economy,
        s.nameOf(bidder) + " تربح مزاد " + place + " من " + s.nameOf(seller) + " بـ" + _billions(sale.bid),
        {.countries = {bidder, seller}, .importance = 2, .province = province}));
    return;
  }
  // Nobody bid enough: the World Bank buys.
  const bool bids = bidder >= 0;
  // Also covers a bid that was high enough but whose bidder may no longer buy.
  if (bids) {
    _refund(sale);
    sim_.notify(bidder, SimNotice(NoticeKind::warning,
                                  "عرضنا في مزاد " + place +
                                      " كان أقل من قيمتها، فاشتراها البنك الدولي وأعيد لنا المبلغ"));
  }
  // The bank's offer is paid in full, without the 5 percent loss of a sale between countries.
  from.treasury += bankOffer;
  from.ledger["land"] += bankOffer;
  _hand(province, seller, -1);
  _truce(province, seller);
  sim_.notify(seller, SimNotice(NoticeKind::warning,
                                "انتهى مزاد " + place + " " + (bids ? "بعرض أقل من قيمتها" : "بلا عروض") +
                                    ": اشتراها البنك الدولي بـ" + _billions(bankOffer),
                                {.pause = true}));
  s.addNews(NewsItem(s.day, NewsKind::economy,
                     "البنك الدولي يشتري " + place + " من " + s.nameOf(seller) + " بعد مزاد " +
                         (bids ? "بعروض زهيدة" : "بلا عروض") + "، وتبقى الأرض لديه",
                     {.countries = {seller}, .importance = 1, .province = province}));
}

void LandSystem::_closeBank(LandSale sale) {
  GameState& s = sim_.state;
  _drop(sale.id);
  const int province = static_cast<int>(sale.province);
  const int bidder = static_cast<int>(sale.bidder);
  if (bidder >= 0) {
    const CountryState& c = s.countries.at(static_cast<std::size_t>(bidder));
    // Fewer conditions than in _canWin: there is no seller to be at war with, and an embargo is
    // not looked at again.
    if (c.alive && !inExile(c)) {
      // The bid stays with the bank.
      _hand(province, -1, bidder);
      sim_.notify(bidder, SimNotice(NoticeKind::success,
                                    "ربحنا مزاد البنك على " + _name(province) + " بـ" + _billions(sale.bid) +
                                        ": أصبحت جزءاً من دولتنا",
                                    {.province = province, .pause = true}));
      s.addNews(NewsItem(
          s.day, NewsKind::economy,
          s.nameOf(bidder) + " تربح مزاد البنك الدولي على " + _name(province) + " بـ" + _billions(sale.bid),
          {.countries = {bidder}, .importance = 2, .province = province}));
      return;
    }
  }
  // Repays a bidder who has died or gone into exile, and does nothing when there were no bids.
  _refund(sale);
  LandSale offer;
  offer.id = s.newId();
  offer.province = province;
  offer.seller = -1;
  // After a failed auction the price is the full value, and leaving the end day and reservation
  // unset makes this a fixed-price offer.
  offer.price = value(province);
  offer.day = s.day;
  s.landSales.push_back(offer);
}

void LandSystem::_computerBids() {
  GameState& s = sim_.state;
  // Ids are used so that each auction is looked up afresh after earlier bids.
  std::vector<std::int64_t> auctions;
  for (const LandSale& sale : s.landSales)
    if (isAuction(sale)) auctions.push_back(sale.id);
  for (std::int64_t id : auctions) {
    const LandSale* sale = _sale(id);
    if (!sale) continue;
    const int province = static_cast<int>(sale->province);
    const double next = sale->bidder < 0 ? sale->price : kBidStep * sale->bid;
    // Computer countries never bid above the land's value: at value 10000 and a standing bid of
    // 9600, the next step would be 10080 and is left alone.
    if (next > value(province)) continue;
    // The treasury must exceed three times the bid, so a bid of 1000 needs more than 3000. The
    // present leader is left out and does not raise its own bid.
    const std::optional<int> bidder = richestNeighbour(sim_, province, kComputerReserve * next, [&](int c) {
      return c != sale->bidder && !bidBlocker(c, *sale);
    });
    // The amount is exactly the least that bid accepts. A refusal is ignored, and another attempt
    // can follow on a later bidding day.
    if (bidder) (void)bid(*bidder, id, next);
  }
}

void LandSystem::_computerBuys() {
  GameState& s = sim_.state;
  std::vector<std::int64_t> offered;
  for (const LandSale& sale : s.landSales) {
    // The bank's fixed-price land stays on the list only until the first purchase day,
    // so it is looked at whatever its age.
    if (isBankSale(sale) && (isBankFixedPrice(sale) || s.day - sale.day > kComputerBuyAfterDays))
      offered.push_back(sale.id);
  }
  for (std::int64_t id : offered) {
    const LandSale* sale = _sale(id);
    if (!sale) continue;
    const std::optional<int> buyer =
        richestNeighbour(sim_, static_cast<int>(sale->province), kComputerReserve * sale->price,
                         [&](int c) { return s.countries[static_cast<std::size_t>(c)].alive; });
    if (buyer) (void)buy(*buyer, id);
  }
}

}  // namespace dravik

/*
 * Keeps running contracts that trade a fixed quantity of one good a day at a price frozen on
 * opening. Opening appends to the shared list in the game state, and the daily step then moves
 * goods and money between the country's stock and treasury until the term ends. A contract counts
 * as running through its last day inclusive, a test that the listing, cancelling and daily code
 * all share. Quantities the country could not supply or afford are added up on the contract and
 * reported when it expires.
 */
#include "engine/economy/futures_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr int kShortestHours = 24;
constexpr int kLongestHours = 168;
constexpr std::size_t kMostRunning = 3;
constexpr double kShortfallPenalty = 0.2;
constexpr double kCancelFee = 0.1;

}  // namespace

FuturesSystem::FuturesSystem(Sim& sim) : sim_(sim) {}

// The pointers lead into the state's own list, so opening, cancelling or expiring a contract can
// invalidate them.
std::vector<const FuturesContract*> FuturesSystem::of(int country) const {
  std::vector<const FuturesContract*> out;
  for (const FuturesContract& f : sim_.state.futures)
    if (f.country == country && f.until >= sim_.state.day) out.push_back(&f);
  return out;
}

double FuturesSystem::price(int country, Good good, bool sell) const {
  EconomySystem& economy = sim_.economy();
  // A sale is fixed at the market price, a purchase at this country's own cost for one unit.
  return sell ? economy.price(good) : economy.buyCost(good, 1, country);
}

double FuturesSystem::limit(int country, Good good, bool sell) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const std::size_t g = enumIndex(good);
  return sell ? c.produced[g] : std::max(c.consumed[g], c.civilDemand[g]);
}

std::optional<std::string> FuturesSystem::open(int country, Good good, int hours, bool sell,
                                               double quantity) {
  GameState& s = sim_.state;
  const std::string item = "g:" + std::string(toName(good));
  if (std::find(s.marketBans.begin(), s.marketBans.end(), item) != s.marketBans.end())
    return "منعت إدارة الجولة هذه السلعة من السوق";
  if (!std::isfinite(quantity) || quantity <= 0) return "كمية غير صالحة";
  if (hours < kShortestHours || hours > kLongestHours) return "المدة بين يوم وسبعة أيام حقيقية";
  if (of(country).size() >= kMostRunning) return "لديك 3 عقود آجلة جارية، انتظر انتهاء أحدها";
  const double most = limit(country, good, sell);
  // The tiny margin lets a quantity equal to the limit pass despite floating-point rounding.
  if (quantity > most + 0.000000001) {
    const GoodDef& def = goodDef(good);
    return std::string(sell ? "تبيع حتى ما تنتجه يومياً من " : "تشتري حتى ما تستهلكه يومياً من ") + def.name +
           " (" + oneDecimal(most) + " " + def.unit + ")";
  }
  FuturesContract contract;
  contract.id = s.newId();
  contract.country = country;
  contract.good = good;
  contract.sell = sell;
  contract.quantity = quantity;
  contract.price = price(country, good, sell);
  contract.day = s.day;
  contract.until = s.day + sim_.season()._realDays(hours);
  s.futures.push_back(contract);
  return std::nullopt;
}

std::optional<std::string> FuturesSystem::cancel(int country, std::int64_t contractId) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.futures.begin(), s.futures.end(), [&](const FuturesContract& f) {
    return f.id == contractId && f.country == country && f.until >= s.day;
  });
  if (it == s.futures.end()) return "العقد غير موجود أو انتهى";
  // Today counts as a remaining day: with until 110, day 101, quantity 5 and price 20, the fee is
  // 10 * 5 * 20 * 0.1 = 100.
  const double fee = static_cast<double>(it->until - s.day + 1) * it->quantity * it->price * kCancelFee;
  s.countries[static_cast<std::size_t>(country)].treasury -= fee;
  s.futures.erase(it);
  return std::nullopt;
}

void FuturesSystem::daily() {
  GameState& s = sim_.state;
  // Expired contracts are erased during the loop, so it walks a copy and finds each live entry
  // again by id.
  const std::vector<FuturesContract> all = s.futures;
  for (const FuturesContract& copy : all) {
    auto it = std::find_if(s.futures.begin(), s.futures.end(),
                           [&](const FuturesContract& f) { return f.id == copy.id; });
    if (it == s.futures.end()) continue;
    const bool alive = copy.country >= 0 && copy.country < s.n() &&
                       s.countries[static_cast<std::size_t>(copy.country)].alive;
    if (alive && copy.until >= s.day) {
      _deliver(*it);
      continue;
    }
    // Nothing was delivered today on this path, so the copy still holds the final totals for the
    // notice below.
    s.futures.erase(it);
    // A dead country's contracts vanish without a notice.
    if (!alive) continue;
    const GoodDef& def = goodDef(copy.good);
    std::string text = std::string("انتهى العقد الآجل: ") + (copy.sell ? "بعنا" : "اشترينا") + " " +
                       goodAmount(copy.good, copy.delivered) + " من " + def.name + " بالسعر الثابت";
    if (copy.shortfall > 0) text += "، ونقص " + wholeNumber(copy.shortfall) + " لم نسلّمه";
    sim_.notify(static_cast<int>(copy.country),
                SimNotice(NoticeKind::info, std::move(text), {.topic = "economy"}));
  }
}

void FuturesSystem::_deliver(FuturesContract& f) {
  CountryState& c = sim_.state.countries[static_cast<std::size_t>(f.country)];
  double& stock = c.stock[enumIndex(f.good)];
  if (f.sell) {
    // A negative stock counts as empty, so delivery never goes below zero.
    const double delivered = std::min(f.quantity, std::max(0.0, stock));
    stock -= delivered;
    c.treasury += delivered * f.price;
    c.ledger["exports"] += delivered * f.price;
    f.delivered += delivered;
    const double shortBy = f.quantity - delivered;
    if (shortBy > 0.000001) {
      // With quantity 10, stock 6 and price 50, the sale earns 300 and the missing 4 units cost 4
      // * 50 * 0.2 = 40.
      c.treasury -= f.price * shortBy * kShortfallPenalty;
      f.shortfall += shortBy;
    }
    return;
  }
  // The treasury caps the purchase: 300 at price 50 buys 6 of 10 units, and the other 4 become
  // shortfall without a penalty. A zero price skips the division and takes the full quantity.
  const double bought = f.price > 0 ? std::min(f.quantity, std::max(0.0, c.treasury) / f.price) : f.quantity;
  c.treasury -= f.price * bought;
  stock += bought;
  c.ledger["imports"] -= f.price * bought;
  f.delivered += bought;
  f.shortfall += f.quantity - bought;
}

}  // namespace dravik

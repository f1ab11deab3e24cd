// The world market: one price per good, cleared once a day between every
// country's surplus and shortfall and the outside world, plus direct purchases.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "model/json_util.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr double kBuyMarkup = 1.15;
constexpr double kOnlineHumanMarkup = 3;
constexpr double kOrderShare = 0.35;  // of a surplus or a shortfall, traded per day
constexpr double kMinPriceRatio = 0.3;
constexpr double kMaxPriceRatio = 4;

bool energyGood(Good good) {
  return good == Good::oil || good == Good::gas || good == Good::coal || good == Good::fuel;
}

// A country's order of one good for the day: a sale of part of a surplus above its
// reserve (negative), a purchase of part of a shortfall below it, or 0. The reserve
// of food grows by the food storage the country's buildings give, foodStorage.
double orderOf(const CountryState& c, Good good, bool energySanctioned, double foodStorage) {
  const std::size_t gi = enumIndex(good);
  const double civil = c.civilDemand[gi];
  const double unserved = civil * c.shortage[gi];
  double need = std::max(c.consumed[gi], c.industryDemand[gi] + (1 - c.shortage[gi]) * civil) + unserved;
  if (good == Good::fuel) need += c.militaryFuel;
  double target = need * c.reserveDays[gi];
  if (good == Good::food) target *= foodStorage;

  const double stock = c.stock[gi];
  if (stock > 1.1 * target && c.produced[gi] > 0 && c.exportAllowed[gi] &&
      !(energySanctioned && energyGood(good)))
    return -(stock - target) * kOrderShare * std::clamp(c.tradeEfficiency, 0.05, 1.0);
  if (stock < target) return (target - stock) * kOrderShare + unserved;
  return 0;
}

}  // namespace

// ---- prices and purchases -------------------------------------------------------------------

double EconomySystem::price(Good good) const {
  const MarketState& market = sim_.state.market;
  double p = market.prices[enumIndex(good)];
  for (const PriceShock& shock : market.shocks)
    if (shock.good == good && shock.until >= sim_.state.day) p *= 1 + shock.percent / 100;
  return p;
}

double EconomySystem::buyMarkupFor(int country) const {
  const double bonus = sim_.facilities().smallBonus(country);
  if (sim_.state.settings.online && sim_.state.isHuman(country)) return kOnlineHumanMarkup - bonus / 9;
  return kBuyMarkup - (kBuyMarkup - 1) * bonus / 9;
}

double EconomySystem::buyCost(Good good, double quantity, std::optional<int> country) const {
  return quantity * price(good) * (country ? buyMarkupFor(*country) : kBuyMarkup);
}

std::optional<std::string> EconomySystem::buyGood(int country, Good good, double quantity) {
  GameState& state = sim_.state;
  const std::string item = "g:" + std::string(toName(good));
  if (std::find(state.marketBans.begin(), state.marketBans.end(), item) != state.marketBans.end())
    return "منعت إدارة الجولة هذه السلعة من السوق";
  if (!std::isfinite(quantity) || quantity <= 0) return "كمية غير صالحة";
  CountryState& c = state.countries.at(static_cast<std::size_t>(country));
  const double cost = buyCost(good, quantity, country);
  if (!(c.treasury >= cost)) return "الخزينة لا تكفي (" + wholeNumber(cost) + " مليون)";
  c.treasury -= cost;
  c.stock[enumIndex(good)] += quantity;
  _ledger(country, "imports", -cost);
  return std::nullopt;
}

void EconomySystem::_tradeLedger(std::size_t country, bool imports, double amount) {
  // Nothing else writes a ledger while the goods clear and a ledger only grows, so a
  // line stays where it was found and is not compared by name again.
  auto& ledger = sim_.state.countries[country].ledger;
  const std::string_view key = imports ? "imports" : "exports";
  if (2 * country + 1 >= tradeLine_.size()) return _ledger(static_cast<int>(country), key, amount);
  std::int32_t& at = tradeLine_[2 * country + (imports ? 1 : 0)];
  if (at >= 0 && static_cast<std::size_t>(at) < ledger.size()) {
    auto& row = *(ledger.begin() + at);
#ifndef NDEBUG
    if (row.first != key) throw std::logic_error("a ledger line moved while the goods cleared");
#endif
    row.second += amount;
    return;
  }
  _ledger(static_cast<int>(country), key, amount);
  at = 0;
  for (const auto& row : ledger) {
    if (row.first == key) return;
    ++at;
  }
  at = -1;
}

void EconomySystem::_ledger(int country, std::string_view key, double amount) {
  // A walk over the day's few lines that tells most apart by length and first
  // letter; a new key starts at 0, as the sum did.
  auto& ledger = sim_.state.countries[static_cast<std::size_t>(country)].ledger;
  for (auto& [line, value] : ledger) {
    if (line.size() == key.size() && (key.empty() || line[0] == key[0]) && line == key) {
      value += amount;
      return;
    }
  }
  ledger.appendAbsent(std::string(key), 0.0) += amount;
}

// ---- the daily clearing ---------------------------------------------------------------------

double EconomySystem::marketOrder(int country, Good good, bool energySanctioned) const {
  return _marketOrder(country, good, energySanctioned, _effectRow("foodStorage"));
}

double EconomySystem::_marketOrder(int country, Good good, bool energySanctioned,
                                   std::optional<std::size_t> foodStorageRow) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const double foodStorage = good == Good::food ? multiplierOf(_effectAt(country, foodStorageRow)) : 1.0;
  return orderOf(c, good, energySanctioned, foodStorage);
}

void EconomySystem::dailyMarket() {
  GameState& state = sim_.state;
  dayTerms_.clear();
  for (const CountryState& c : state.countries) {
    // The small-country rebate and the import modifier both scale every bill of the day.
    dayTerms_.push_back({.importCost = multiplierOf(_mod(c.index, DailyMod::importCost)) *
                                       (1 - 0.04 * sim_.facilities().smallBonus(c.index)),
                         .tradeIncome = multiplierOf(_mod(c.index, DailyMod::tradeIncome))});
  }
  // Every order of the day, country by country: an order reads only its own
  // good's stock and the day's figures, which no clearing of another good changes.
  const std::size_t n = state.countries.size();
  const auto foodStorageRow = _effectRow("foodStorage");
  order_.assign(n * enumCount<Good>, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const CountryState& c = state.countries[i];
    if (!c.alive) continue;
    DayTerms& terms = dayTerms_[i];
    // The country's food storage, read once for its food order.
    const double foodStorage = multiplierOf(_effectAt(static_cast<int>(i), foodStorageRow));
    double* orders = order_.data() + i * enumCount<Good>;
    for (Good good : allValues<Good>()) {
      if (energyGood(good) && !terms.energySanctioned)
        terms.energySanctioned = sim_.council().measureBy(static_cast<int>(i), "energy") != nullptr;
      orders[enumIndex(good)] = orderOf(c, good, terms.energySanctioned.value_or(false), foodStorage);
    }
  }
  tradeLine_.assign(2 * n, -1);
  for (Good good : allValues<Good>()) _clearGood(good);
  const std::int64_t today = state.day;
  std::erase_if(state.market.shocks, [today](const PriceShock& s) { return s.until < today; });
}

void EconomySystem::_clearGood(Good good) {
  GameState& state = sim_.state;
  MarketState& market = state.market;
  const std::size_t gi = enumIndex(good);
  const GoodDef& def = goodDef(good);
  const std::size_t n = state.countries.size();

  // 1. Every living country's offer or wish, as the day's orders hold them.
  const auto orderOf = [this, gi](std::size_t i) -> double& { return order_[i * enumCount<Good> + gi]; };
  double offers = 0, wishes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    CountryState& c = state.countries[i];
    const double order = orderOf(i);
    c.traded[gi] = order;
    if (order < 0) offers += -order;
    if (order > 0) wishes += order;
  }

  // 2. The rest of the world buys when the stored price is low and sells when it is high.
  const double stored = market.prices[gi];
  const double rel = def.price > 0 ? stored / def.price : 1;
  const double balance = market.outsideBalance[gi];
  double outsideSupply = 0;
  if (balance > 0) wishes += balance * std::clamp(1 / rel, 0.5, 2.5);
  if (balance < 0) outsideSupply = -balance * std::clamp(rel, 0.4, 2.5);
  if (state.settings.online) {
    const double excess = wishes - offers - outsideSupply;
    if (excess > 0) outsideSupply += excess * std::clamp((rel - 1) / 0.6, 0.0, 2.0);
  }
  const double supply = offers + outsideSupply;
  const double demand = wishes;
  market.supply[gi] = supply;
  market.demand[gi] = demand;

  // 3-4. One share for every seller, one for every buyer, settled at today's price.
  const double p = price(good);
  const double share = categoryShare(def.category);
  const double sellShare = supply > 0 ? std::min(1.0, demand / supply) : 0;
  const double buyShare = demand > 0 ? std::min(1.0, supply / demand) : 0;
  // A trade line found on an earlier good is added to in place; _tradeLedger finds it the first time.
  const auto book = [this, &state](std::size_t i, bool imports, double amount) {
    const std::size_t line = 2 * i + (imports ? 1 : 0);
    if (line < tradeLine_.size()) {
      const std::int32_t at = tradeLine_[line];
      auto& ledger = state.countries[i].ledger;
      if (at >= 0 && static_cast<std::size_t>(at) < ledger.size()) {
        auto& row = *(ledger.begin() + at);
#ifndef NDEBUG
        if (row.first != (imports ? "imports" : "exports"))
          throw std::logic_error("a ledger line moved while the goods cleared");
#endif
        row.second += amount;
        return;
      }
    }
    _tradeLedger(i, imports, amount);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const double order = orderOf(i);
    if (order == 0) continue;
    CountryState& c = state.countries[i];
    const int country = static_cast<int>(i);
    if (order > 0) {
      double q = order * buyShare;
      double cost = q * p * share * dayTerms_[i].importCost / std::clamp(c.tradeEfficiency, 0.3, 1.6);
      const double debtRatio = c.gdp > 0 ? c.debt / c.gdp : 0;
      if (c.treasury < cost && debtRatio > borrowLimit(country) - 0.3) {
        // Near the debt limit only what the treasury holds is spent.
        const double k = std::max(0.0, c.treasury) / std::max(cost, 1e-9);
        q *= k;
        cost *= k;
      }
      c.stock[gi] += q;
      c.treasury -= cost;
      book(i, true, -cost);
      c.traded[gi] = q;
    } else {
      const double q = -order * sellShare;
      c.stock[gi] -= q;
      const double revenue = q * p * share * (0.4 * c.tradeEfficiency + 0.6) * dayTerms_[i].tradeIncome;
      c.treasury += revenue;
      book(i, false, revenue);
      c.traded[gi] = -q;
    }
  }

  // 5. The stored price follows the gap between supply and demand, or the union's target.
  double next;
  if (const std::optional<double> target = sim_.unions().target(good)) {
    next = stored + (*target * def.price - stored) * 0.1;
  } else {
    const double h = std::max({supply, demand, 0.000001});
    next = stored * (1 + 0.03 * (demand - supply) / h);
  }
  market.prices[gi] = std::clamp(next, kMinPriceRatio * def.price, kMaxPriceRatio * def.price);
}

}  // namespace dravik

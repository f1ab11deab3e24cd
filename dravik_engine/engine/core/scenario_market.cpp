// Market calibration and the warm-up of the modern build.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/politics/politics_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr double kStockDays = 30;
constexpr double kOwnProductionDays = 10;
constexpr double kWorldOutputServed = 0.95;
constexpr double kLeastDemandScale = 0.25;
// The rest of the world takes most of a surplus and covers a little more than a shortfall.
constexpr double kOutsideBuysSurplus = 0.92;
constexpr double kOutsideSellsShortfall = 1.05;

constexpr int kWarmUpRounds = 24;
constexpr double kBalanceDrift = 0.5;

constexpr double kDefaultSocialShare = 0.05;
constexpr double kGulfSocialShift = -0.02;
constexpr double kOtherSocialShift = 0.02;
constexpr double kLeastSocialShare = 0.01;
constexpr double kMostSocialShare = 0.2;

// Called at calibration, before every warm-up round and after the last, so no price change made in
// between carries over.
void basePrices(GameState& s) {
  for (Good good : allValues<Good>()) s.market.prices[enumIndex(good)] = goodDef(good).price;
}

}  // namespace

// Works in three passes: a trial day of production, a world balance per good, then the final
// stocks. It needs GDP, population and buildings in place, since _civil and the output are taken
// from them.
void ScenarioBuilder::_calibrateMarket(Sim& sim) {
  GameState& s = sim.state;
  basePrices(s);
  // Trial stocks from unscaled demand, so the production day does not start empty; the last loop
  // overwrites them.
  for (CountryState& c : s.countries)
    for (Good good : allValues<Good>()) c.stock[enumIndex(good)] = _civil(c.index, good) * kStockDays;
  sim.economy().dailyProduction();

  for (Good good : allValues<Good>()) {
    const std::size_t g = enumIndex(good);
    double produced = 0;
    double civil = 0;
    double other = 0;
    for (const CountryState& c : s.countries) {
      produced += c.produced[g];
      civil += c.civilDemand[g];
      // Takes the civil use actually met out of total consumption. With consumed 100, civil demand
      // 80 and shortage 0.25, 60 went to civilians and 40 is other use.
      other += c.consumed[g] - c.civilDemand[g] * (1 - c.shortage[g]);
    }
    other = std::max(other, 0.0);
    double served = 1;
    if (civil > 0) {
      // Civil demand shrinks to what 95% of output leaves after other use: output 1,000, other 200
      // and civil 1,000 give 0.75. The clamp keeps a quarter of demand even when other use takes
      // all output, and never raises demand. Without civil demand the scale is left alone.
      served = std::clamp((kWorldOutputServed * produced - other) / civil, kLeastDemandScale, 1.0);
      for (CountryState& c : s.countries) c.demandScale[g] = served;
    }
    const double surplus = produced - (other + civil * served);
    // Continuing those numbers, the surplus is 1,000 - 950 = 50 and the outside balance 46. A
    // shortfall of 100 would give -105.
    s.market.outsideBalance[g] = surplus * (surplus > 0 ? kOutsideBuysSurplus : kOutsideSellsShortfall);
  }

  for (CountryState& c : s.countries)
    for (Good good : allValues<Good>()) {
      const std::size_t g = enumIndex(good);
      c.stock[g] = _civil(c.index, good) * c.demandScale[g] * kStockDays + c.produced[g] * kOwnProductionDays;
    }
}

// Runs the economy until trade with the outside settles, then puts treasury, debt and GDP back.
// Stocks and outside balances keep what the rounds made of them.
void ScenarioBuilder::_warmUp(Sim& sim) {
  GameState& s = sim.state;
  struct Money {
    double treasury;
    double debt;
    double gdp;
  };
  // Matched to countries by position, so their order must not change before the restore.
  std::vector<Money> kept;
  kept.reserve(s.countries.size());
  for (const CountryState& c : s.countries) kept.push_back({c.treasury, c.debt, c.gdp});

  EconomySystem& economy = sim.economy();
  for (int round = 0; round < kWarmUpRounds; ++round) {
    basePrices(s);
    economy.dailyProduction();
    economy.dailyMarket();
    economy.dailyFinance();
    sim.military().dailyUpkeep(false);
    if (round == 0) economy.updateTradeEfficiency();
    // Moves the balance by half the remaining gap: supply 120 against demand 100 adds 10.
    for (std::size_t g = 0; g < enumCount<Good>; ++g)
      s.market.outsideBalance[g] += (s.market.supply[g] - s.market.demand[g]) * kBalanceDrift;
  }

  if (s.era != Era::medieval)
    for (CountryState& c : s.countries) {
      // Must run before the restore, as it sets the last round's balance against that round's GDP.
      // A daily balance of 0.1 on a GDP of 1,000 is 0.0365 a year; with the default share and the
      // non-Gulf shift, social becomes 0.1065.
      const double yearlyBalance = c.lastDayBalance * 365 / std::max(c.gdp, 1.0);
      const std::string_view id = atlas->countries.at(static_cast<std::size_t>(c.index)).id;
      const double social = c.budget.valueOr(BudgetLine::social, kDefaultSocialShare) + yearlyBalance +
                            (inGulfSet(id) ? kGulfSocialShift : kOtherSocialShift);
      c.budget.insertOrAssign(BudgetLine::social, std::clamp(social, kLeastSocialShare, kMostSocialShare));
    }

  for (std::size_t i = 0; i < s.countries.size(); ++i) {
    CountryState& c = s.countries[i];
    c.treasury = kept[i].treasury;
    c.debt = kept[i].debt;
    c.gdp = kept[i].gdp;
    c.ledger.clear();
  }
  basePrices(s);
  for (Good good : allValues<Good>()) s.market.history[enumIndex(good)] = {economy.price(good)};

  PoliticsSystem& politics = sim.politics();
  politics.daily();
  for (CountryState& c : s.countries) {
    // Goes halfway to the target: approval 40 with target 60 becomes 50. Without a target the
    // value stays as it is.
    c.approval = politics.approvalTarget(c.index).value_or(c.approval) * 0.5 + c.approval * 0.5;
    c.stability = politics.stabilityTarget(c.index).value_or(c.stability) * 0.5 + c.stability * 0.5;
  }
  s.day = 0;
}

}  // namespace dravik

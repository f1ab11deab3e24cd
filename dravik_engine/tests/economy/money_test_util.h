#pragma once
// Money between countries on the fixture world: loans, futures, the states'
// market, bonds and the court. The world starts with no GDP and no prices;
// each test gives the figures it needs.

#include <algorithm>
#include <string>
#include <vector>

#include "economy/finance_test_util.h"
#include "engine/core/texts.h"
#include "engine/economy/bazaar_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/economy/debt_system.h"
#include "engine/economy/futures_system.h"
#include "support/fixture_state.h"

namespace dravik::test {

struct MoneyWorld : FinanceWorld {
  DebtSystem& debts() { return sim.debts(); }
  FuturesSystem& futures() { return sim.futures(); }
  BazaarSystem& bazaar() { return sim.bazaar(); }
  BondSystem& bonds() { return sim.bonds(); }
  CourtSystem& court() { return sim.court(); }

  /// An online round in which the given countries are played by humans.
  void online(std::vector<int> humans, double minutesPerDay = 0) {
    sim.state.settings.online = true;
    sim.state.settings.minutesPerDay = minutesPerDay;
    sim.state.humans = std::move(humans);
  }

  void setPrice(Good good, double price) { sim.state.market.prices[enumIndex(good)] = price; }

  bool told(int country, const std::string& text) const {
    const std::vector<std::string> all = noticesTo(country);
    return std::find(all.begin(), all.end(), text) != all.end();
  }

  bool inNews(const std::string& title) const {
    return std::any_of(sim.state.news.begin(), sim.state.news.end(),
                       [&](const NewsItem& n) { return n.titleAr == title; });
  }
};

}  // namespace dravik::test

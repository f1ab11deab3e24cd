// The world market: today's prices, the purchase markup, direct purchases and
// the daily clearing between the countries and the outside world.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/json_util.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

// Stock, prices, demand and the other per-good arrays are all indexed by this number.
constexpr std::size_t gi(Good g) {
  return enumIndex(g);
}

// The price from the goods table. The market keeps its stored price between 0.3 and 4 times this
// value, so the tests state their limits in terms of it.
double base(Good g) {
  return goodDef(g).price;
}

// Prices at base, no modifiers and no orders: each case sets only what it tests.
void plainMarket(Sim& sim) {
  // Kept outside the fixture because tests that build a Sim for each case must call it on that one
  // too.
  for (Good g : allValues<Good>()) sim.state.market.prices[gi(g)] = base(g);
  for (CountryState& c : sim.state.countries) c.modifiers.clear();
}

// Each test gets a fresh world with a plain market. The helpers set up only the inputs of
// marketOrder, where a positive order is a wish to buy and a negative one an offer to sell;
// dailyMarket then matches the orders.
class Market : public ::testing::Test {
 protected:
  Market() { plainMarket(sim); }

  CountryState& nation(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  EconomySystem& economy() { return sim.economy(); }
  // A country with a surplus of a good it produced today: offers 35 % of it.
  void surplus(int i, Good g, double stock) {
    nation(i).stock[gi(g)] = stock;
    // Something must have been produced today, or the stock is not offered at all, however large
    // it is.
    nation(i).produced[gi(g)] = 1;
  }
  // A country whose people lack a good: wishes 30 days of it at a 35 % pace, plus the unserved part.
  void shortfall(int i, Good g, double perDay) {
    // For 10 a day the wish is 10 x 30 x 0.35 = 105, plus the 10 that went unserved, so 115 in
    // all. Several tests below count on this figure.
    nation(i).civilDemand[gi(g)] = perDay;
    nation(i).shortage[gi(g)] = 1;
  }

  Sim sim{fixtureState(), nullptr};
};

// price takes the stored market price and multiplies in each shock on that good, leaving the
// stored price as it is. A shock still counts on its last day.
TEST_F(Market, TodaysPriceCarriesTheActiveShocks) {
  struct Case {
    std::vector<PriceShock> shocks;
    double factor;
  };
  const std::int64_t today = 10;
  // Two shocks multiply and do not add: +30 % and -50 % give 1.3 x 0.5 = 0.65, not 0.8. A shock on
  // gas leaves oil alone.
  const Case cases[] = {
      {{}, 1},
      {{{Good::oil, 30, today}}, 1.3},
      {{{Good::oil, 30, today - 1}}, 1},
      {{{Good::oil, 30, today + 5}, {Good::oil, -50, today}}, 1.3 * 0.5},
      {{{Good::gas, 30, today}}, 1},
  };
  sim.state.day = today;
  for (const Case& c : cases) {
    sim.state.market.shocks = c.shocks;
    EXPECT_NEAR(economy().price(Good::oil), base(Good::oil) * c.factor, 1e-15) << c.shocks.size();
  }
}

// The daily clearing drops a shock only once its last day has passed: on day 10 the one ending on
// 9 goes, the one ending on 10 stays, and the rest keep their order.
TEST_F(Market, ShocksEndAfterTheirLastDay) {
  sim.state.day = 10;
  sim.state.market.shocks = {{Good::oil, 30, 9}, {Good::gas, 20, 10}, {Good::oil, -10, 40}};
  economy().dailyMarket();
  EXPECT_EQ(sim.state.market.shocks, (std::vector<PriceShock>{{Good::gas, 20, 10}, {Good::oil, -10, 40}}));
}

// In online rounds a human pays 3 times the price, or 2 times for a very small country. Otherwise
// only size counts: 10 provinces pay 1.15, 7 pay 1.1 and 1 pays 1. An index outside the list is
// treated like a large country.
TEST_F(Market, MarkupsByRoundAndCountrySize) {
  struct Case {
    bool online;
    bool human;
    int country;
    double markup;
  };
  // Baltora holds 10 home provinces, Arvand 7, Mirel 1.
  const Case cases[] = {
      {true, true, country::baltora, 3},     {true, true, country::mirel, 2},
      {true, false, country::baltora, 1.15}, {false, true, country::baltora, 1.15},
      {false, false, country::arvand, 1.1},  {false, false, country::mirel, 1},
      {false, false, country::count, 1.15},
  };
  for (const Case& c : cases) {
    sim.state.settings.online = c.online;
    // Human players are recorded in two places, the humans list and player, so both are set
    // together and both are emptied for a country run by the computer.
    sim.state.humans = c.human ? std::vector<int>{c.country} : std::vector<int>{};
    sim.state.player = c.human ? c.country : -1;
    EXPECT_NEAR(economy().buyMarkupFor(c.country), c.markup, 1e-15)
        << "country " << c.country << (c.online ? " online" : " offline");
  }
  sim.state.settings.online = false;
  sim.state.player = -1;
  // Exact on purpose: the purchase tests rely on Mirel paying the world price with no rounding
  // error.
  EXPECT_EQ(economy().buyMarkupFor(country::mirel), 1.0);  // exactly the world price
  EXPECT_EQ(economy().buyCost(Good::food, 10, country::mirel), 10 * base(Good::food));
  // With no country given, the cost uses the markup of a large country.
  EXPECT_NEAR(economy().buyCost(Good::food, 10), 10 * base(Good::food) * 1.15, 1e-12);
}

// The checks run in a fixed order: first the ban, then the quantity, then the money. All of them
// come before any change to the state.
TEST_F(Market, PurchasesAreRefusedBeforeAnythingChanges) {
  struct Case {
    bool banned;
    double quantity;
    double treasury;
    const char* refusal;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Mirel buys food at exactly the world price: 25 units cost 12.5.
  const Case cases[] = {
      {true, 25, 1000, "منعت إدارة الجولة هذه السلعة من السوق"},
      {true, -1, 1000, "منعت إدارة الجولة هذه السلعة من السوق"},
      {false, 0, 1000, "كمية غير صالحة"},
      {false, -5, 1000, "كمية غير صالحة"},
      {false, nan, 1000, "كمية غير صالحة"},
      {false, inf, 1000, "كمية غير صالحة"},
      {false, 25, 12.4, "الخزينة لا تكفي (13 مليون)"},
      {false, 3, 1, "الخزينة لا تكفي (2 مليون)"},
  };
  for (const Case& c : cases) {
    // A ban is the prefix g: followed by the good's name. Food stands second, so the whole list
    // has to be searched.
    sim.state.marketBans =
        c.banned ? std::vector<std::string>{"g:gold", "g:food"} : std::vector<std::string>{};
    nation(country::mirel).treasury = c.treasury;
    // The whole state is written out as JSON, so a change in any field it holds would show, not
    // just one in treasury or stock.
    const std::string before = writeJson(sim.state.toJson());
    EXPECT_EQ(economy().buyGood(country::mirel, Good::food, c.quantity),
              std::optional<std::string>(c.refusal))
        << c.quantity;
    EXPECT_EQ(writeJson(sim.state.toJson()), before) << c.quantity;
  }
}

// Arvand has 7 provinces and pays a markup of 1.1. The goods arrive at once on top of the 5 in
// stock, and the cost is booked as a negative imports line. The ban on gas must not stop oil.
TEST_F(Market, APurchaseFillsTheStockAndBooksTheImport) {
  nation(country::arvand).treasury = 100;
  nation(country::arvand).stock[gi(Good::oil)] = 5;
  sim.state.marketBans = {"g:gas"};
  EXPECT_EQ(economy().buyGood(country::arvand, Good::oil, 1000), std::nullopt);
  const double cost = 1000 * base(Good::oil) * 1.1;
  EXPECT_NEAR(nation(country::arvand).treasury, 100 - cost, 1e-9);
  EXPECT_EQ(nation(country::arvand).stock[gi(Good::oil)], 1005);
  EXPECT_NEAR(nation(country::arvand).ledger.valueOr("imports", 0), -cost, 1e-9);
}

// Demand with no supply lifts the price by 3 % a day up to 4 times the base. That takes 47 days,
// as 1.03^47 is just above 4, so the 60 days also show it resting at the ceiling.
TEST_F(Market, WithoutSupplyBuyersGetNothingAndThePriceClimbsToItsCeiling) {
  // Set once and good for all 60 days, because only dailyMarket runs here and it leaves daily need
  // and shortage in place.
  shortfall(country::arvand, Good::food, 10);
  // Plenty of money, so that the empty deliveries can only come from the lack of supply.
  nation(country::arvand).treasury = 1e6;
  double expected = base(Good::food);
  for (int day = 1; day <= 60; ++day) {
    economy().dailyMarket();
    expected = std::min(expected * 1.03, 4 * base(Good::food));
    ASSERT_NEAR(sim.state.market.prices[gi(Good::food)], expected, 1e-12) << "day " << day;
    EXPECT_EQ(sim.state.market.supply[gi(Good::food)], 0);
    EXPECT_EQ(nation(country::arvand).traded[gi(Good::food)], 0);
    EXPECT_EQ(nation(country::arvand).stock[gi(Good::food)], 0);
  }
  // Compared exactly: the ceiling must be reached and held, not merely approached.
  EXPECT_EQ(sim.state.market.prices[gi(Good::food)], 4 * base(Good::food));
  EXPECT_EQ(nation(country::arvand).treasury, 1e6);
  // A good nobody trades keeps its price.
  EXPECT_EQ(sim.state.market.prices[gi(Good::steel)], base(Good::steel));
}

// The mirror case: 3 % down a day to a floor of 0.3 times the base, reached on day 40 since
// 0.97^40 is about 0.296.
TEST_F(Market, ThePriceFallsTowardsItsFloorUnderOversupply) {
  surplus(country::arvand, Good::iron, 1e6);
  double expected = base(Good::iron);
  for (int day = 1; day <= 50; ++day) {
    // Filled up again each day so that sales cannot wear down the oversupply during the run.
    nation(country::arvand).stock[gi(Good::iron)] = 1e6;
    economy().dailyMarket();
    expected = std::max(expected * 0.97, 0.3 * base(Good::iron));
    ASSERT_NEAR(sim.state.market.prices[gi(Good::iron)], expected, 1e-12) << "day " << day;
  }
  EXPECT_EQ(sim.state.market.prices[gi(Good::iron)], 0.3 * base(Good::iron));
}

// The last argument of marketOrder says whether the country is under an energy sanction. It stops
// only offers of oil, gas, coal and fuel; wishes to buy them still go through.
TEST_F(Market, AnEnergySanctionWithholdsOnlyItsFourGoods) {
  for (Good g : allValues<Good>()) surplus(country::arvand, g, 100);
  for (Good g : allValues<Good>()) {
    const bool energy = g == Good::oil || g == Good::gas || g == Good::coal || g == Good::fuel;
    // Nothing here needs these goods, so the reserve target is 0 and 35 % of the full 100 is
    // offered.
    EXPECT_NEAR(economy().marketOrder(country::arvand, g, false), -35, 1e-12) << toName(g);
    EXPECT_NEAR(economy().marketOrder(country::arvand, g, true), energy ? 0 : -35, 1e-12) << toName(g);
  }
  // A sanctioned country may still buy those goods.
  shortfall(country::kestria, Good::oil, 2);
  EXPECT_NEAR(economy().marketOrder(country::kestria, Good::oil, true), 2 * 30 * 0.35 + 2, 1e-12);
}

// An order closes 35 % of the gap between the stock and the reserve target. Offers also need
// production today and leave to export, and are scaled by trade efficiency held between 0.05 and
// 1.
TEST_F(Market, OrdersFollowTheReserveTarget) {
  struct Case {
    double stock, produced;
    bool exportAllowed;
    double tradeEfficiency;
    double order;
  };
  // need 1 a day from the buildings, 30 days of reserve: target 30.
  const Case cases[] = {
      {100, 1, true, 1, -(100 - 30) * 0.35},
      {100, 1, true, 0.5, -(100 - 30) * 0.35 * 0.5},
      {100, 1, true, 0.01, -(70 * 0.35 * 0.05)},
      {100, 1, true, 1.6, -(100 - 30) * 0.35},
      {100, 0, true, 1, 0},
      {100, 1, false, 1, 0},
      {33, 1, true, 1, 0},
      {31, 1, true, 1, 0},
      {10, 1, true, 1, (30 - 10) * 0.35},
  };
  for (const Case& c : cases) {
    CountryState& arvand = nation(country::arvand);
    arvand.industryDemand[gi(Good::steel)] = 1;
    arvand.stock[gi(Good::steel)] = c.stock;
    arvand.produced[gi(Good::steel)] = c.produced;
    arvand.exportAllowed[gi(Good::steel)] = c.exportAllowed;
    arvand.tradeEfficiency = c.tradeEfficiency;
    EXPECT_NEAR(economy().marketOrder(country::arvand, Good::steel, false), c.order, 1e-12)
        << c.stock << " " << c.produced << " " << c.tradeEfficiency;
  }
}

// Army fuel counts as daily need just like that of industry: 2 x 30 x 0.35 = 21. A granary doubles
// the food reserve from 30 to 60 days, so a need of 1 also gives 21. No shortage is set, so no
// unserved part is added.
TEST_F(Market, NeedCountsTheArmysFuelAndGranariesForFood) {
  CountryState& arvand = nation(country::arvand);
  arvand.militaryFuel = 2;
  EXPECT_NEAR(economy().marketOrder(country::arvand, Good::fuel, false), 2 * 30 * 0.35, 1e-12);
  arvand.industryDemand[gi(Good::food)] = 1;
  sim.state.provinces[province::arvWest].buildings.push_back({BuildingType::granary, 1, 1});
  // The granary was pushed straight into the province, so the effects worked out from buildings
  // must be dropped before the next order reads them.
  economy().invalidateEffects();
  EXPECT_NEAR(economy().marketOrder(country::arvand, Good::food, false), 60 * 0.35, 1e-12);
}

TEST_F(Market, TradeEfficiencyScalesImportBillsAndExportIncome) {
  struct Case {
    double tradeEfficiency;
    // Imports are divided by the efficiency held between 0.3 and 1.6, so 0.05 costs the same as
    // 0.3. Export income is multiplied by 0.6 + 0.4 x efficiency: 0.05 gives 0.62 and 2.5 gives
    // 1.6, with no cap in this range.
    double importFactor, exportFactor;
  };
  // Against the bill or the income at trade efficiency 1, per unit.
  const Case cases[] = {
      {0.05, 1 / 0.3, 0.62}, {0.3, 1 / 0.3, 0.72}, {1, 1, 1}, {1.6, 1 / 1.6, 1.24}, {2.5, 1 / 1.6, 1.6},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    plainMarket(fresh);
    // Baltora (no small-country rebate) buys food from the outside; Sundar sells it fish.
    fresh.state.market.outsideBalance[gi(Good::food)] = -1e9;
    // A positive balance means the outside world buys, a negative one that it sells. The size of
    // both makes sure that each order is filled in full.
    fresh.state.market.outsideBalance[gi(Good::fish)] = 1e9;
    CountryState& buyer = fresh.state.countries[country::baltora];
    CountryState& seller = fresh.state.countries[country::sundar];
    buyer.civilDemand[gi(Good::food)] = 10;
    buyer.shortage[gi(Good::food)] = 1;
    buyer.tradeEfficiency = c.tradeEfficiency;
    buyer.treasury = 1e6;
    seller.stock[gi(Good::fish)] = 100;
    seller.produced[gi(Good::fish)] = 1;
    seller.tradeEfficiency = c.tradeEfficiency;
    fresh.economy().dailyMarket();
    SCOPED_TRACE("te " + std::to_string(c.tradeEfficiency));
    const double bought = buyer.traded[gi(Good::food)];
    EXPECT_NEAR(bought, 10 * 30 * 0.35 + 10, 1e-9);
    EXPECT_EQ(buyer.stock[gi(Good::food)], bought);
    // The clearing charges a quarter of the price for each unit: 115 x 0.5 x 0.25 = 14.375. It
    // uses the price from before today's move, which is why the base price fits here.
    const double bill = bought * base(Good::food) * 0.25;
    EXPECT_NEAR(-buyer.ledger.valueOr("imports", 0), bill * c.importFactor, 1e-9);
    EXPECT_NEAR(buyer.treasury, 1e6 - bill * c.importFactor, 1e-6);
    // Sales are recorded as negative amounts in traded.
    const double sold = -seller.traded[gi(Good::fish)];
    // Efficiency acts twice on a seller: here on the amount offered, held between 0.05 and 1, and
    // again on the income per unit below.
    EXPECT_NEAR(sold, 100 * 0.35 * std::clamp(c.tradeEfficiency, 0.05, 1.0), 1e-9);
    EXPECT_NEAR(seller.stock[gi(Good::fish)], 100 - sold, 1e-9);
    EXPECT_NEAR(seller.ledger.valueOr("exports", 0), sold * base(Good::fish) * 0.25 * c.exportFactor, 1e-9);
  }
}

// A country buying two goods and selling two in one clearing books each side on one
// line, beside the lines it already had, and the two lines are what its treasury moved.
TEST_F(Market, ADaysTradesInManyGoodsBookOneImportsAndOneExportsLine) {
  GameState& s = sim.state;
  for (Good g : {Good::food, Good::fuel}) s.market.outsideBalance[gi(g)] = -1e9;
  for (Good g : {Good::fish, Good::steel}) s.market.outsideBalance[gi(g)] = 1e9;
  CountryState& trader = nation(country::baltora);
  trader.treasury = 1e6;
  // A line from earlier in the day, which the clearing must leave alone while it adds its own two.
  trader.ledger.insertOrAssign("construction", -5);
  shortfall(country::baltora, Good::food, 10);
  surplus(country::baltora, Good::fish, 100);
  shortfall(country::baltora, Good::fuel, 4);
  surplus(country::baltora, Good::steel, 50);
  economy().dailyMarket();

  int imports = 0, exports = 0;
  // Counted by walking the ledger, because looking up a key would not reveal a second line of the
  // same name.
  for (const auto& [line, value] : trader.ledger) {
    imports += line == "imports";
    exports += line == "exports";
  }
  EXPECT_EQ(imports, 1);
  EXPECT_EQ(exports, 1);
  EXPECT_EQ(trader.ledger.at("construction"), -5);
  EXPECT_LT(trader.ledger.at("imports"), 0);
  EXPECT_GT(trader.ledger.at("exports"), 0);
  for (Good g : {Good::food, Good::fuel}) EXPECT_GT(trader.traded[gi(g)], 0) << toName(g);
  for (Good g : {Good::fish, Good::steel}) EXPECT_LT(trader.traded[gi(g)], 0) << toName(g);
  // The construction line was only written into the ledger and not paid, so the treasury moves by
  // the two trade lines alone.
  EXPECT_NEAR(trader.treasury - 1e6, trader.ledger.at("imports") + trader.ledger.at("exports"), 1e-6);
}

TEST_F(Market, ModifiersAndTheSmallCountryRebateShapeTheBills) {
  struct Case {
    int buyer;
    double importCost, tradeIncome;
    double importFactor, exportFactor;
  };
  // Arvand has 7 home provinces: 12 % off its imports. Penalties stop at nothing, never below.
  const Case cases[] = {
      {country::baltora, 0, 0, 1, 1},
      {country::arvand, 0, 0, 0.88, 1},
      {country::baltora, 0.5, 0.2, 1.5, 1.2},
      {country::baltora, -3, -2, 0, 0},
  };
  // importCost and tradeIncome are added to 1 and the result is cut off at 0: importCost 0.5 gives
  // 1.5, while -3 would give -2 and becomes 0, so the goods are free but nobody is paid to take
  // them.
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    plainMarket(fresh);
    fresh.state.market.outsideBalance[gi(Good::food)] = -1e9;
    fresh.state.market.outsideBalance[gi(Good::fish)] = 1e9;
    CountryState& buyer = fresh.state.countries[static_cast<std::size_t>(c.buyer)];
    CountryState& seller = fresh.state.countries[country::sundar];
    buyer.civilDemand[gi(Good::food)] = 10;
    buyer.shortage[gi(Good::food)] = 1;
    buyer.treasury = 1e6;
    buyer.modifiers["importCost"] = c.importCost;
    seller.stock[gi(Good::fish)] = 100;
    seller.produced[gi(Good::fish)] = 1;
    seller.treasury = 5;
    seller.modifiers["tradeIncome"] = c.tradeIncome;
    fresh.economy().dailyMarket();
    SCOPED_TRACE("buyer " + std::to_string(c.buyer) + ", importCost " + std::to_string(c.importCost));
    const double bill = buyer.traded[gi(Good::food)] * base(Good::food) * 0.25;
    EXPECT_NEAR(-buyer.ledger.valueOr("imports", 0), bill * c.importFactor, 1e-9);
    // 35 is 35 % of the seller's 100 fish, at the quarter price.
    const double income = 35 * base(Good::fish) * 0.25;
    EXPECT_NEAR(seller.ledger.valueOr("exports", 0), income * c.exportFactor, 1e-9);
    // Starting from 5, the treasury would drop if a large penalty turned income into a payment.
    EXPECT_GE(seller.treasury, 5);
  }
}

// A buyer who can pay is served whatever the debt. One who cannot still gets everything while the
// debt ratio is at most the limit less 0.3, and beyond that only the share that the treasury
// covers.
TEST_F(Market, BuyersNearTheDebtLimitSpendOnlyWhatTheyHold) {
  struct Case {
    double treasury, debt;
    double share;
    double treasuryAfter;
  };
  // Baltora: GDP 1,000 and a borrowing limit of 2 (its 95 % debt at the start gives 1.75, raised to 2),
  // so buying shrinks above a debt ratio of 1.7. The day's wish is 115 food.
  const double bill = 115 * base(Good::food) * 0.25;
  // The bill is 14.375. With half of it in hand and a ratio of 3, half the wish is bought and the
  // treasury ends at 0. With the same money at 1.6 the full 115 is bought and the treasury goes to
  // -7.1875. A treasury of -50 buys nothing and is not changed.
  const Case cases[] = {
      {1000, 3000, 1, 1000 - bill},  // can pay: the debt does not matter
      {0, 3000, 0, 0},               // over the limit less 0.3 with an empty treasury: nothing
      {-50, 3000, 0, -50},
      {bill / 2, 3000, 0.5, 0},
      {bill / 2, 1600, 1, bill / 2 - bill},  // ratio 1.6 is below 1.7: the deficit is borrowed later
      {0, 1700, 1, -bill},                   // exactly 1.7 is not above it
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    plainMarket(fresh);
    fresh.state.market.outsideBalance[gi(Good::food)] = -1e9;
    CountryState& buyer = fresh.state.countries[country::baltora];
    buyer.gdp = 1000;
    buyer.debt = c.debt;
    buyer.treasury = c.treasury;
    buyer.civilDemand[gi(Good::food)] = 10;
    buyer.shortage[gi(Good::food)] = 1;
    fresh.economy().dailyMarket();
    SCOPED_TRACE("treasury " + std::to_string(c.treasury) + ", debt " + std::to_string(c.debt));
    EXPECT_NEAR(buyer.traded[gi(Good::food)], 115 * c.share, 1e-9);
    EXPECT_NEAR(buyer.treasury, c.treasuryAfter, 1e-9);
  }
  // Confirms the limit of 2 that the cases above are built on.
  EXPECT_EQ(sim.economy().borrowLimit(country::baltora), 2);
  EXPECT_EQ(sim.economy().borrowLimit(country::count), 2);
}

TEST_F(Market, TheOutsideWorldAnswersThePriceAndOnlineRoundsCoverShortfalls) {
  struct Case {
    bool online;
    double priceRatio, balance;
    double supply, demand;
  };
  // Arvand wishes 115 food a day.
  const double w = 115;
  // Outside supply follows the price ratio between 0.4 and 2.5, so 100 becomes 40 at 0.3 and 250
  // at 4. Outside demand moves the other way, from 250 down to 50. Online, a high price also
  // brings in cover for the shortfall: all of it at 1.6, twice that at 3, none at 1. In the last
  // row 20 x 1.6 = 32 is already supplied, so 83 is added.
  const Case cases[] = {
      {false, 1, 100, 0, w + 100},
      {false, 0.3, 100, 0, w + 250},
      {false, 4, 100, 0, w + 50},
      {false, 1, -100, 100, w},
      {false, 0.3, -100, 40, w},
      {false, 4, -100, 250, w},
      {false, 1.6, 0, 0, w},
      {true, 1.6, 0, w, w},
      {true, 1, 0, 0, w},
      {true, 3, 0, 2 * w, w},
      {true, 1.6, -20, 20 * 1.6 + (w - 32), w},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    plainMarket(fresh);
    fresh.state.settings.online = c.online;
    // Must come after plainMarket, which puts each price back to its base.
    fresh.state.market.prices[gi(Good::food)] = c.priceRatio * base(Good::food);
    fresh.state.market.outsideBalance[gi(Good::food)] = c.balance;
    fresh.state.countries[country::arvand].civilDemand[gi(Good::food)] = 10;
    fresh.state.countries[country::arvand].shortage[gi(Good::food)] = 1;
    fresh.economy().dailyMarket();
    SCOPED_TRACE(std::string(c.online ? "online" : "offline") + ", price x" + std::to_string(c.priceRatio) +
                 ", balance " + std::to_string(c.balance));
    EXPECT_NEAR(fresh.state.market.supply[gi(Good::food)], c.supply, 1e-9);
    EXPECT_NEAR(fresh.state.market.demand[gi(Good::food)], c.demand, 1e-9);
  }
}

// A dead country keeps its stock and needs in the state, but the clearing must take no order from
// it.
TEST_F(Market, DeadCountriesNeitherOfferNorWish) {
  surplus(country::kestria, Good::iron, 100);
  shortfall(country::kestria, Good::food, 5);
  nation(country::kestria).alive = false;
  // Left over from an earlier day, to show that the clearing resets it even for a country that
  // takes no part.
  nation(country::kestria).traded[gi(Good::iron)] = -4;
  economy().dailyMarket();
  EXPECT_EQ(nation(country::kestria).traded[gi(Good::iron)], 0);
  EXPECT_EQ(nation(country::kestria).traded[gi(Good::food)], 0);
  EXPECT_EQ(sim.state.market.supply[gi(Good::iron)], 0);
  EXPECT_EQ(sim.state.market.demand[gi(Good::food)], 0);
}

// A year of the fixture world with a working economy: every country holds its
// atlas people and GDP, a few mines, plants and factories, and the outside
// world buys and sells a little of each good.
TEST(MarketYear, PricesStayInTheirBandsAndStocksNeverGoNegative) {
  Sim sim(fixtureState(), nullptr);
  GameState& state = sim.state;
  const WorldAtlas& atlas = sim.atlas();
  for (Good g : allValues<Good>()) {
    state.market.prices[gi(g)] = base(g);
    // The outside world buys 5 a day of every third good and sells 5 of the others, so both
    // directions of trade occur.
    state.market.outsideBalance[gi(g)] = (enumIndex(g) % 3 == 0 ? 1 : -1) * 5.0;
  }
  for (std::size_t i = 0; i < state.countries.size(); ++i) {
    CountryState& c = state.countries[i];
    c.population = static_cast<double>(atlas.countries[i].pop);
    c.gdp = atlas.countries[i].gdp;
    c.treasury = c.gdp * 0.05;
    for (double& s : c.stock) s = 50;
  }
  for (ProvinceState& p : state.provinces) {
    for (const auto& [key, level] : atlas.provinces[static_cast<std::size_t>(p.index)].deposits)
      p.deposits.insertOrAssign(key, level);
  }
  // Adds a building in full condition. It writes to the state directly, so the effects have to be
  // invalidated once all are placed.
  const auto put = [&](int p, BuildingType t, std::int64_t level) {
    state.provinces[static_cast<std::size_t>(p)].buildings.push_back({t, level, 1});
  };
  put(province::arvSteppe, BuildingType::oilField, 2);
  put(province::arvSteppe, BuildingType::solarFarm, 1);
  put(province::arvNorth, BuildingType::coalMine, 2);
  put(province::arvNorth, BuildingType::coalPlant, 2);
  put(province::arvHighland, BuildingType::ironMine, 2);
  put(province::arvCapital, BuildingType::steelMill, 1);
  put(province::arvCapital, BuildingType::refinery, 1);
  put(province::arvWest, BuildingType::farm, 3);
  put(province::balNorth, BuildingType::gasField, 2);
  put(province::balNorth, BuildingType::gasPlant, 3);
  put(province::balCapital, BuildingType::farm, 4);
  put(province::balCapital, BuildingType::electronicsFactory, 1);
  put(province::balValley, BuildingType::cementPlant, 2);
  put(province::kesCapital, BuildingType::farm, 2);
  put(province::sunSouth, BuildingType::fishingPort, 1);
  put(province::sunWest, BuildingType::windFarm, 1);
  // One occupied province, so that the year also runs through the case where owner and controller
  // differ.
  state.provinces[province::kesMarsh].occupier = country::arvand;
  put(province::kesMarsh, BuildingType::farm, 1);
  // Both shocks end well before day 365, which lets the test check at the end that the list is
  // empty.
  state.market.shocks = {{Good::oil, 40, 90}, {Good::food, -30, 200}};
  sim.economy().invalidateEffects();

  for (int day = 1; day <= 365; ++day) {
    sim.tick();
    for (Good g : allValues<Good>()) {
      // The stored price, without shocks. The band holds for this one only; with the 40 % shock,
      // price could return up to 5.6 times the base for oil.
      const double p = state.market.prices[gi(g)];
      ASSERT_GE(p, 0.3 * base(g)) << toName(g) << " on day " << day;
      ASSERT_LE(p, 4 * base(g)) << toName(g) << " on day " << day;
    }
    for (const CountryState& c : state.countries) {
      for (Good g : allValues<Good>()) {
        // Needed beside the check for negative values, since an infinite stock would pass that
        // one.
        ASSERT_TRUE(std::isfinite(c.stock[gi(g)])) << toName(g) << " of " << c.index << " on day " << day;
        ASSERT_GE(c.stock[gi(g)], 0) << toName(g) << " of " << c.index << " on day " << day;
      }
      // Only finite, with no lower bound, because a treasury may go below zero.
      ASSERT_TRUE(std::isfinite(c.treasury));
    }
  }
  EXPECT_EQ(state.day, 365);
  EXPECT_TRUE(state.market.shocks.empty());
  // The world did trade, and prices moved.
  double exports = 0;
  for (const CountryState& c : state.countries) exports += c.ledger.valueOr("exports", 0);
  EXPECT_GT(exports, 0);
  int moved = 0;
  for (Good g : allValues<Good>()) moved += state.market.prices[gi(g)] != base(g);
  // An exact comparison works because a good that nobody trades keeps its price to the last bit.
  EXPECT_GT(moved, 10);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

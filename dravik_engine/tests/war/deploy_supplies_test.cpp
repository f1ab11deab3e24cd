// Supplies of a deployment or a campaign: what the stock gives, what is bought
// at 1.25 times the world price, and the refusal when the treasury is short.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/deploy_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Doubles as the index into state.countries, see me().
constexpr int kMe = fixture::country::kestria;

// A fixture world with round figures for one country: 1000 in the treasury, 3 fuel, 50 food.
// Consumption and ledger start empty, so whatever a test finds there was written by the call under
// test.
struct SupplyWorld {
  SupplyWorld() {
    me().treasury = 1000;
    me().stock[fuel] = 3;
    me().stock[food] = 50;
    me().consumed.fill(0);
    me().ledger.clear();
    // Prices are pinned to the base price in the goods table. Expected bills still go through
    // price(), the economy's own figure, so the tests hold no price as a number.
    for (Good g : {Good::fuel, Good::food}) sim.state.market.prices[enumIndex(g)] = goodDef(g).price;
  }
  CountryState& me() { return sim.state.countries[kMe]; }
  double price(Good g) { return sim.economy().price(g); }
  static constexpr std::size_t fuel = enumIndex(Good::fuel);
  static constexpr std::size_t food = enumIndex(Good::food);
  Sim sim{fixtureState(), nullptr};
};

TEST(DeploySupplies, TheBillIsWhatTheStockLacksAtOneAndAQuarterTheWorldPrice) {
  struct Case {
    const char* name;
    double fuelStock;
    double fuelNeeded;
    double missing;
  };
  // Needing 10 with 3 in stock leaves 7 to buy. A stock of -2 against a need of 4 leaves 4, not 6:
  // the debt is not bought back. The 20 food are covered by the 50 in stock and add nothing to any
  // bill.
  for (const Case& c : {Case{"stock covers it", 3, 2, 0}, Case{"stock covers part", 3, 10, 7},
                        Case{"negative stock counts as none", -2, 4, 4}, Case{"no stock", 0, 4, 4}}) {
    SupplyWorld w;
    w.me().stock[SupplyWorld::fuel] = c.fuelStock;
    const GoodMap goods{{Good::fuel, c.fuelNeeded}, {Good::food, 20}};
    EXPECT_NEAR(w.sim.deploy().supplyBill(kMe, goods), c.missing * w.price(Good::fuel) * 1.25, 1e-9)
        << c.name;
  }
  SupplyWorld w;
  // An index that names no country gives a bill of zero.
  EXPECT_EQ(w.sim.deploy().supplyBill(-1, {{Good::fuel, 5}}), 0);
}

TEST(DeploySupplies, ChargedFromStockAndTreasury) {
  SupplyWorld w;
  const double bill = 7 * w.price(Good::fuel) * 1.25;
  // The last argument is money charged on top of the goods, and nullopt means the charge went
  // through.
  EXPECT_EQ(w.sim.deploy().consume(kMe, {{Good::fuel, 10}, {Good::food, 20}}, "الحملة", 40), std::nullopt);
  EXPECT_EQ(w.me().stock[SupplyWorld::fuel], 0);
  EXPECT_EQ(w.me().stock[SupplyWorld::food], 30);
  EXPECT_EQ(w.me().consumed[SupplyWorld::fuel], 10);  // the whole quantity, bought part included
  EXPECT_EQ(w.me().consumed[SupplyWorld::food], 20);
  EXPECT_NEAR(w.me().treasury, 1000 - 40 - bill, 1e-9);
  // The ledger line holds the purchase alone; the extra 40 leaves the treasury without being
  // entered here.
  EXPECT_NEAR(w.me().ledger.valueOr("military", 0), -bill, 1e-12);

  // A negative stock gives nothing and stays as it is.
  SupplyWorld negative;
  negative.me().stock[SupplyWorld::fuel] = -2;
  EXPECT_EQ(negative.sim.deploy().consume(kMe, {{Good::fuel, 4}}, "الحملة", 0), std::nullopt);
  EXPECT_EQ(negative.me().stock[SupplyWorld::fuel], -2);
}

TEST(DeploySupplies, NothingBoughtWritesNoLedgerLine) {
  // An empty bill changes nothing at all.
  SupplyWorld empty;
  // The whole state is compared as JSON, so a change in any field it writes out would show.
  const std::string before = writeJson(empty.sim.state.toJson());
  EXPECT_EQ(empty.sim.deploy().consume(kMe, {}, "الحملة", 0), std::nullopt);
  EXPECT_EQ(writeJson(empty.sim.state.toJson()), before);
  // A bill the stock covers uses the stock, pays the extra money and buys nothing.
  SupplyWorld covered;
  EXPECT_EQ(covered.sim.deploy().consume(kMe, {{Good::fuel, 2}}, "الحملة", 5), std::nullopt);
  EXPECT_EQ(covered.me().stock[SupplyWorld::fuel], 1);
  EXPECT_EQ(covered.me().treasury, 995);
  EXPECT_FALSE(covered.me().ledger.contains("military"));
}

TEST(DeploySupplies, AShortTreasuryChangesNothing) {
  // The money is passed to consume() as the extra charge and, when above zero, is the treasury as
  // well.
  struct Case {
    double money;
    const char* transport;
  };
  for (const Case& c : {Case{0, ""}, Case{1000, " فوق 1000 مليون للنقل"}}) {
    SupplyWorld w;
    const GoodMap goods{{Good::fuel, 10}, {Good::food, 20}};
    // With no extra charge the treasury gets half the bill. With 1000 it covers the transport
    // exactly and has nothing left for the goods.
    w.me().treasury = c.money > 0 ? c.money : 0.5 * w.sim.deploy().supplyBill(kMe, goods);
    const std::string before = writeJson(w.sim.state.toJson());
    const std::string bill = std::to_string(std::llround(7 * w.price(Good::fuel) * 1.25));
    // The refusal lists the full need, 10 fuel and 20 food, even though the stock covers the food.
    // Only the price is that of the 7 missing fuel, rounded to a whole number.
    EXPECT_EQ(w.sim.deploy().consume(kMe, goods, "الحملة", c.money),
              "لا تكفي الموارد لـالحملة: نحتاج " + goodAmount(Good::fuel, 10) + " " +
                  goodDef(Good::fuel).name + "، " + goodAmount(Good::food, 20) + " " +
                  goodDef(Good::food).name + ". ما ينقص المخزون يُشترى من السوق العالمي بـ" + bill + " مليون" +
                  c.transport + "، والخزينة لا تكفي");
    EXPECT_EQ(writeJson(w.sim.state.toJson()), before);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

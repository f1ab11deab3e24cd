// Money between real countries in world2026: the player's Germany borrows
// from France, a computer lender, and pays its first instalment through the
// daily tick; then it buys goods France lists on the states' market.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/bazaar_system.h"
#include "engine/economy/debt_system.h"
#include "support/scenario_test_util.h"

namespace dravik {
// Each test builds a fresh world, reads the treasuries, gives one command as Germany and compares
// the balances with those readings. The amounts come from the world's own figures, and assertions
// stop the test when those are too small to prove anything. The loan is followed through thirty
// ticks, while the purchase comes one tick after the listing.
inline namespace DRAVIK_UNITY_ID {

struct RealMoney : testing::Test {
  void SetUp() override {
    ScenarioBuilder builder(realWorldAtlas(), nullptr);
    sim = builder.build(Difficulty::normal, "DEU", "world2026", 2026);
    deu = *sim->atlas().indexOf("DEU");
    fra = *sim->atlas().indexOf("FRA");
  }
  // The reference leads into the live state, so each call reads the current figures; figures
  // needed later are copied first.
  CountryState& country(int c) { return sim->state.countries[static_cast<std::size_t>(c)]; }

  std::unique_ptr<Sim> sim;
  int deu = -1, fra = -1;
};

TEST_F(RealMoney, ALoanFromAComputerCountryIsPaidOutAndCollectedThroughTheTick) {
  GameState& s = sim->state;
  ASSERT_EQ(s.player, deu);
  s.setRelation(deu, fra, 40);
  // At most a quarter of the lender's treasury: with a limit of 150 and a treasury of 400, the
  // loan is 100.
  const double amount = std::min(sim->debts().maxAsk(deu, fra), country(fra).treasury / 4);
  ASSERT_GE(amount, 20);
  const double germany = country(deu).treasury, france = country(fra).treasury;
  const CommandResult r = sim->commands().apply(deu, GameCommand::askLoan(fra, 12, amount, 0.3));
  ASSERT_TRUE(r.ok) << r.msg.value_or("");
  EXPECT_DOUBLE_EQ(country(deu).treasury, germany + amount);
  EXPECT_DOUBLE_EQ(country(fra).treasury, france - amount);
  ASSERT_EQ(s.stateLoans.size(), 1u);
  // A copy, because the ticks below change the stored loan and the checks need its opening balance
  // and instalment.
  const StateLoan loan = s.stateLoans.front();

  for (int d = 0; d < 30; ++d) sim->tick();
  ASSERT_EQ(s.stateLoans.size(), 1u);
  const StateLoan& now = s.stateLoans.front();
  EXPECT_EQ(now.paid, 1);
  EXPECT_EQ(now.missStreak, 0);
  EXPECT_NEAR(now.balance, loan.balance - loan.instalment, 1e-6);
  EXPECT_NEAR(country(deu).ledger["loanPayments"], -loan.instalment, 1e-6);
}

TEST_F(RealMoney, AStatesMarketDealMovesTheGoodsAndThePrice) {
  GameState& s = sim->state;
  BazaarSystem& bazaar = sim->bazaar();
  // The good France holds most of, by value.
  Good good = Good::oil;
  // With the strict comparison below, a good of no value is never chosen and a tie keeps the
  // earlier good.
  double best = 0;
  for (std::size_t g = 0; g < enumCount<Good>; ++g) {
    const Good candidate = static_cast<Good>(g);
    const double value = country(fra).stock[g] * bazaar.refPrice("g:" + std::string(toName(candidate)));
    if (value > best) {
      best = value;
      good = candidate;
    }
  }
  ASSERT_GT(best, 0);
  const std::string key = "g:" + std::string(toName(good));
  const std::size_t g = enumIndex(good);
  const double quantity = country(fra).stock[g] / 10;
  // Above what a computer buyer pays, so the offer waits for Germany.
  ASSERT_FALSE(bazaar.list(fra, key, quantity, 1.15 * bazaar.refPrice(key)));
  // The id finds the offer again after the tick, when its place in the list may differ.
  const std::int64_t id = s.offers.back().id;
  sim->tick();
  auto offer =
      std::find_if(s.offers.begin(), s.offers.end(), [id](const TradeOffer& o) { return o.id == id; });
  ASSERT_NE(offer, s.offers.end());
  // Half of what is both on offer and affordable: 100 units at 5 with a treasury of 300 gives
  // min(100, 60) / 2 = 30. A treasury below zero gives 0 and stops the test.
  const double bought = std::min(offer->quantity, std::max(0.0, country(deu).treasury) / offer->price) / 2;
  ASSERT_GT(bought, 0);
  const double cost = bought * offer->price;
  const double germany = country(deu).treasury, france = country(fra).treasury;
  const double stock = country(deu).stock[g];
  const CommandResult r = sim->commands().apply(deu, GameCommand::buyOffer(id, bought));
  ASSERT_TRUE(r.ok) << r.msg.value_or("");
  EXPECT_NEAR(country(deu).treasury, germany - cost, 1e-6);
  // The seller receives 97 of every 100 the buyer pays.
  EXPECT_NEAR(country(fra).treasury, france + 0.97 * cost, 1e-6);
  EXPECT_NEAR(country(deu).stock[g], stock + bought, 1e-9);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

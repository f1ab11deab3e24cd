// The World Bank and the land market on the real atlas: in world2026 the
// player's Germany pledges a border province for a loan and stops paying; the
// bank takes the province at the second miss, the buy-back window runs out,
// and the bank's auction of it ends with a neighbour as its owner, all through
// the daily tick.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/land_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(LandRealWorld, ADefaultersPledgedProvinceIsForeclosedAndAuctionedToANeighbour) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "DEU", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int deu = *atlas.indexOf("DEU");
  ASSERT_EQ(s.player, deu);

  // A German province the bank accepts, beside land of a computer country.
  int pledge = -1, neighbour = -1;
  for (int p : sim->index.owned(deu)) {
    if (sim->bank().pledgeBlocker(deu, p)) continue;
    for (int n : atlas.provinces[static_cast<std::size_t>(p)].neighbors) {
      const int c = s.provinces[static_cast<std::size_t>(n)].controller();
      if (c >= 0 && c != deu) {
        pledge = p;
        neighbour = c;
        break;
      }
    }
    if (pledge >= 0) break;
  }
  ASSERT_GE(pledge, 0);
  const double amount = std::min(sim->bank().pledgeLimit(pledge), sim->bank().maxBorrow(deu));
  ASSERT_GE(amount, 50);
  ASSERT_TRUE(sim->commands().apply(deu, GameCommand::bankLoan(6, pledge, amount)).ok);
  CountryState& germany = s.countries[static_cast<std::size_t>(deu)];
  ASSERT_EQ(germany.loans.size(), 1u);
  EXPECT_EQ(germany.loans.front().pledge, pledge);

  // An empty treasury misses both instalments; the bank takes the land at the second.
  germany.treasury = -1e9;
  for (int d = 0; d < 30; ++d) sim->tick();
  ASSERT_EQ(germany.loans.size(), 1u);
  EXPECT_EQ(germany.loans.front().overdue, 1);
  EXPECT_EQ(s.provinces[static_cast<std::size_t>(pledge)].owner, deu);
  germany.treasury = -1e9;
  for (int d = 0; d < 30; ++d) sim->tick();
  EXPECT_TRUE(germany.loans.empty());
  EXPECT_EQ(s.provinces[static_cast<std::size_t>(pledge)].owner, -1);
  const LandSystem& lands = sim->lands();
  ASSERT_NE(lands.saleOf(pledge), nullptr);
  EXPECT_EQ(lands.saleOf(pledge)->reservedFor, deu);
  const std::int64_t windowEnds = lands.saleOf(pledge)->reservedUntil;
  EXPECT_EQ(s.stat("bankMissed_" + std::to_string(deu)), 2);

  // The window runs out unused; a rich neighbour bids in the bank's auction and wins it.
  s.countries[static_cast<std::size_t>(neighbour)].treasury = 1e7;
  while (s.day < windowEnds) sim->tick();
  ASSERT_NE(lands.saleOf(pledge), nullptr);
  const LandSale auction = *lands.saleOf(pledge);
  EXPECT_EQ(auction.reservedFor, -1);
  EXPECT_GE(auction.ends, 0);
  while (s.day < auction.ends) sim->tick();
  EXPECT_EQ(s.provinces[static_cast<std::size_t>(pledge)].owner, neighbour);
  EXPECT_EQ(lands.saleOf(pledge), nullptr);

  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

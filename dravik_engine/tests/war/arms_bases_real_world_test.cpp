// Arms and bases in world2026 on the real atlas, through the commands and the
// daily tick: Poland buys tanks from its best supplier and receives them, and
// the United States builds an air base in Poland, waits for it and fills it.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/units.h"
#include "support/scenario_test_util.h"

namespace dravik {
// Plays two long-running orders through to their end in the full 2026 world: an arms purchase and
// a foreign base. Commands book both, and one loop of ticks runs until the later of the two due
// days, so the delivery and the construction are finished by the daily steps themselves. The base
// id and site kept from the first half then serve the order that fills the base. The asserts
// between the stages matter because each stage needs the result of the one before.
inline namespace DRAVIK_UNITY_ID {

TEST(ArmsBasesRealWorld, ABuyerGetsItsArmsAndABaseIsBuiltAndFilledThroughTheTick) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int usa = atlas.indexOf("USA").value();
  const int poland = atlas.indexOf("POL").value();
  MilitarySystem& military = sim->military();

  // Poland buys from the best computer-run supplier.
  const std::vector<int> sellers = military.armsSellers(poland, UnitType::tankGen3, true);
  ASSERT_FALSE(sellers.empty());
  const int seller = sellers.front();
  CountryState& buyer = s.countries[static_cast<std::size_t>(poland)];
  const double before = buyer.treasury;
  const double sellerBefore = s.countries[static_cast<std::size_t>(seller)].treasury;
  const std::int64_t tanks = military.totalUnits(poland, UnitType::tankGen3);
  ASSERT_TRUE(sim->commands().apply(poland, GameCommand::buyArms(seller, UnitType::tankGen3, 5)).ok);
  const double price = military.armsPrice(UnitType::tankGen3, 5, poland, seller);
  EXPECT_NEAR(buyer.treasury, before - price, 1e-6);
  // A tenth of the price reaches nobody: at a price of 100 the buyer loses 100 and the seller
  // gains 90.
  EXPECT_NEAR(s.countries[static_cast<std::size_t>(seller)].treasury, sellerBefore + 0.9 * price, 1e-6);
  ASSERT_FALSE(buyer.deliveries.empty());
  const std::int64_t arrival = buyer.deliveries.back().arrivalDay;
  // Deliveries can take up to 720 days, so a slow seller stops the test here rather than making
  // the loop tick through years.
  ASSERT_LE(arrival - s.day, 90) << s.nameOf(seller) << " builds too slowly for this check";

  // The United States builds an air base in Poland under a base treaty.
  if (!sim->deploy().baseTreaty(usa, poland, BaseKind::air))
    sim->diplomacy().sign(usa, poland, TreatyDraft{TreatyType::baseRights, 10, {}});
  ASSERT_NE(sim->deploy().baseTreaty(usa, poland, BaseKind::air), nullptr);
  const std::vector<int>& polish = sim->index.owned(poland);
  // Poland must own a province besides its capital, or the iterator has nothing to point to.
  const int site = *std::find_if(polish.begin(), polish.end(), [&](int p) {
    return p != atlas.countries[static_cast<std::size_t>(poland)].capitalProvince;
  });
  ASSERT_TRUE(sim->commands().apply(usa, GameCommand::buildBase(site, BaseKind::air)).ok);
  ASSERT_EQ(s.bases.size(), 1u);
  const std::int64_t baseId = s.bases[0].id;
  const std::int64_t ready = s.bases[0].readyDay;

  // Cleared so that the notice found below must come from these ticks.
  sim->notices.clear();
  while (s.day < std::max<std::int64_t>(arrival, ready)) sim->tick();
  EXPECT_TRUE(std::none_of(buyer.deliveries.begin(), buyer.deliveries.end(), [&](const ArmsDelivery& d) {
    return d.seller == seller && d.arrivalDay == arrival;
  }));
  // A lower bound, because the ticks may bring Poland tanks in other ways too.
  EXPECT_GE(military.totalUnits(poland, UnitType::tankGen3), tanks + 5);
  ASSERT_EQ(s.bases.size(), 1u);
  ASSERT_NE(sim->deploy().baseAtProvince(usa, site), nullptr);
  const bool told = std::any_of(sim->notices.begin(), sim->notices.end(), [](const SimNotice& n) {
    return n.text.starts_with("اكتمل بناء قاعدة جوية في ");
  });
  EXPECT_TRUE(told);

  // Fill it with aircraft from home and troops from the depot.
  DeploySystem& deploy = sim->deploy();
  // Infantry stands for "none found", as it can never pass the air domain test in the loop.
  UnitType plane = UnitType::infantry;
  for (UnitType type : allValues<UnitType>())
    if (unitDef(type).domain == UnitDomain::air && !unitDef(type).expendable &&
        deploy.availableForBase(usa, type) >= 10) {
      plane = type;
      break;
    }
  ASSERT_NE(plane, UnitType::infantry);
  const UnitMap units{{plane, 10}, {UnitType::infantry, 500}};
  ASSERT_GE(s.countries[static_cast<std::size_t>(usa)].depotCount(UnitType::infantry), 500);
  const CommandResult sent = sim->commands().apply(usa, GameCommand::reinforceBase(baseId, units));
  ASSERT_TRUE(sent.ok) << sent.msg.value_or("");
  sim->tick();
  ASSERT_EQ(s.bases.size(), 1u);
  std::int64_t aircraft = 0;
  // Counts are summed over wings, so the check holds whether the aircraft form one wing or
  // several.
  for (const AirWing& wing : s.airWings)
    if (wing.owner == usa && wing.base == site) aircraft += wing.count(plane);
  EXPECT_EQ(aircraft, 10);
  std::int64_t soldiers = 0;
  for (const Army& army : sim->index.armiesAt(site))
    if (army.owner == usa) soldiers += army.count(UnitType::infantry);
  EXPECT_EQ(soldiers, 500);
  const std::vector<int>& airfields = sim->index.airBases(usa);
  EXPECT_NE(std::find(airfields.begin(), airfields.end(), site), airfields.end());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

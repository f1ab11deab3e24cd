// Air power on the real atlas of world2026: a French wing ferried between two
// airfields through the command and the tick, a hosting agreement with a
// German host, and a Russian raid route over third countries that costs
// aircraft, relations and a claim.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/navy_air/air_transfer.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(AirRealWorld, FerryHostingAndTransit) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "FRA", "world2026", 11);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int fra = *atlas.indexOf("FRA"), deu = *atlas.indexOf("DEU"), rus = *atlas.indexOf("RUS");
  sim->tick();

  // Two aircraft of a wing at one French airfield fly to the nearest airfield with room and land through the
  // tick.
  const std::vector<int> fields = sim->index.airBases(fra);
  ASSERT_GE(fields.size(), 2u);
  s.airWings.emplace_back(s.newId(), fra, fields[0], AirMission::support,
                          UnitMap{{UnitType::fighterGen45, 2}});
  const std::int64_t wingId = s.airWings.back().id;
  const auto options = sim->air().destinations(fra, fields[0], 2);
  ASSERT_FALSE(options.empty());
  const AirDestination to = options.front();
  ASSERT_TRUE(to.province);
  const CommandResult sent = sim->commands().apply(
      fra, GameCommand{"airMove", {{"u", {{"fighterGen45", 2}}}, {"fw", wingId}, {"tb", *to.province}}});
  ASSERT_TRUE(sent.ok) << sent.msg.value_or("");
  for (int d = 0; d < to.days; ++d) sim->tick();
  std::int64_t landed = 0;
  for (const AirWing& w : s.airWings)
    if (w.owner == fra && w.base == *to.province && !w.flying()) landed += w.count(UnitType::fighterGen45);
  EXPECT_GE(landed, 2);

  // Germany, an ally, hosts France; its airfields join the destinations.
  s.setRelation(fra, deu, 60);
  ASSERT_FALSE(sim->airspace().request(fra, deu).first);
  EXPECT_TRUE(sim->airspace().hosts(deu, fra));
  const auto abroad = sim->air().destinations(fra, fields[0], 1);
  EXPECT_TRUE(std::any_of(abroad.begin(), abroad.end(), [&](const AirDestination& d) {
    return d.province && s.provinces[static_cast<std::size_t>(*d.province)].controller() == deu;
  }));

  // A Russian raid from Moscow to Paris crosses foreign airspace, some of it without permission.
  const int paris = atlas.countries[static_cast<std::size_t>(fra)].capitalProvince;
  const int moscow = atlas.countries[static_cast<std::size_t>(rus)].capitalProvince;
  const auto crossings = sim->airspace().route(rus, moscow, paris);
  ASSERT_GE(crossings.size(), 2u);
  for (const AirCrossing& x : crossings) {
    EXPECT_NE(x.country, rus);
    EXPECT_NE(x.country, fra);
  }
  const auto trespass =
      std::find_if(crossings.begin(), crossings.end(), [](const AirCrossing& x) { return !x.permitted; });
  ASSERT_NE(trespass, crossings.end());
  AirWing raid(s.newId(), rus, moscow, AirMission::strike, {{UnitType::bomber, 40}});
  const double before = s.relation(rus, trespass->country);
  sim->airspace().transit(raid, paris);
  EXPECT_LT(s.relation(rus, trespass->country), before);
  EXPECT_EQ(s.countries[static_cast<std::size_t>(trespass->country)].casusBelli.valueOr(rus, 0), s.day + 180);

  for (int d = 0; d < 10; ++d) sim->tick();
  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

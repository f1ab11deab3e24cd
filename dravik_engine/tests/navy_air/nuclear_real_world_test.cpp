// The nuclear programme and strike on the real atlas: in world2026 Iran starts
// a programme without a permit, builds it through the daily tick to its first
// warhead and strikes Saudi Arabia's capital; the world reads back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/navy_air/nuclear_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::string saved(const Sim& sim) {
  return writeJson(sim.state.toJson());
}

TEST(NuclearRealWorld, AProgrammeRunsThroughTheTickAndAStrikeReadsBack) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int irn = *atlas.indexOf("IRN"), rus = *atlas.indexOf("RUS");
  CountryState& iran = s.countries[static_cast<std::size_t>(irn)];
  ASSERT_EQ(iran.warheads, 0);
  iran.tech[TechBranch::energy] = 5;
  iran.stock[enumIndex(Good::uranium)] = 1500;
  iran.treasury = 3'000'000;
  iran.nuclearPermit = false;
  ProvinceState& tehran =
      s.provinces[static_cast<std::size_t>(atlas.countries[static_cast<std::size_t>(irn)].capitalProvince)];
  tehran.buildings.push_back(BuildingInstance{BuildingType::nuclearPlant, 1, 1});
  tehran.buildings.push_back(BuildingInstance{BuildingType::researchCenter, 1, 1});

  ASSERT_EQ(sim->commands().apply(irn, GameCommand::nukeProgram), CommandResult::done("بدأ البرنامج النووي"));
  EXPECT_TRUE(iran.nuclearIllegal);
  EXPECT_TRUE(std::any_of(
      s.council.resolutions.begin(), s.council.resolutions.end(),
      [&](const Resolution& r) { return r.type == ResolutionType::sanctions && r.target == irn; }));
  for (int d = 0; d < 3; ++d) sim->tick();
  EXPECT_NEAR(iran.nuclearProgress, 0.001 + 3.0 / 1095, 1e-12);
  EXPECT_EQ(sim->commands().apply(irn, GameCommand::nukeProgram).msg, "لديك برنامج نووي بالفعل");
  // The owner's speed-up leaves one day of work for the tick.
  ASSERT_EQ(sim->nuclear().boost(irn, 1 - iran.nuclearProgress - 0.5 / 1095), std::nullopt);
  sim->tick();
  EXPECT_EQ(iran.nuclearProgress, 1);
  EXPECT_EQ(iran.warheads, 1);

  // Iran at war with Saudi Arabia strikes its capital with an ICBM.
  const int sau = *atlas.indexOf("SAU");
  War war;
  war.id = s.newId();
  war.attackers = {irn};
  war.defenders = {sau};
  s.wars.push_back(war);
  iran.addDepot(UnitType::icbm, 1);
  const int riyadh = atlas.countries[static_cast<std::size_t>(sau)].capitalProvince;
  const double people = s.provinces[static_cast<std::size_t>(riyadh)].population;
  ASSERT_GT(people, 0);
  ASSERT_EQ(sim->commands().apply(irn, GameCommand::nuclearStrike(riyadh)),
            CommandResult::done("نُفذت الضربة النووية"));
  const ProvinceState& site = s.provinces[static_cast<std::size_t>(riyadh)];
  ASSERT_TRUE(site.nuclearScar);
  EXPECT_DOUBLE_EQ(site.nuclearScar->killed, 0.8 * people);
  EXPECT_EQ(site.population, 0);
  EXPECT_EQ(site.owner, sau);
  EXPECT_EQ(iran.warheads, 0);
  EXPECT_EQ(s.countries[static_cast<std::size_t>(rus)].casusBelli.valueOr(irn, -1), s.day + 3650);
  for (const Army& a : s.armies) EXPECT_NE(a.province, riyadh) << a.name;

  const std::string before = saved(*sim);
  Sim reread(GameState::fromJson(parseJson(before), s.atlas), sim->catalog);
  EXPECT_EQ(saved(reread), before);
  reread.tick();  // the day after runs over the grey land
  EXPECT_EQ(reread.state.provinces[static_cast<std::size_t>(riyadh)].population, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

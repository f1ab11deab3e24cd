// The nuclear programme and strike on the real atlas: in world2026 Iran starts
// a programme without a permit and builds on it through the daily tick; Russia,
// armed, strikes Ukraine's capital, and the world reads back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/commands.h"
#include "engine/game_command.h"
#include "engine/nuclear_system.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "scenario_test_util.h"

namespace dravik {
namespace {

std::string saved(const Sim& sim) { return writeJson(sim.state.toJson()); }

TEST(NuclearRealWorld, AProgrammeRunsThroughTheTickAndAStrikeReadsBack) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int irn = *atlas.indexOf("IRN"), rus = *atlas.indexOf("RUS"), ukr = *atlas.indexOf("UKR");
  CountryState& iran = s.countries[static_cast<std::size_t>(irn)];
  ASSERT_EQ(iran.warheads, 0);
  iran.tech[TechBranch::energy] = 5;
  iran.stock[enumIndex(Good::uranium)] = 1500;
  iran.treasury = 3'000'000;
  iran.nuclearPermit = false;
  ProvinceState& tehran = s.provinces[static_cast<std::size_t>(atlas.countries[static_cast<std::size_t>(irn)].capitalProvince)];
  tehran.buildings.push_back(BuildingInstance{BuildingType::nuclearPlant, 1, 1});
  tehran.buildings.push_back(BuildingInstance{BuildingType::researchCenter, 1, 1});

  ASSERT_EQ(sim->commands().apply(irn, GameCommand::nukeProgram), CommandResult::done("بدأ البرنامج النووي"));
  EXPECT_TRUE(iran.nuclearIllegal);
  EXPECT_TRUE(std::any_of(s.council.resolutions.begin(), s.council.resolutions.end(), [&](const Resolution& r) {
    return r.type == ResolutionType::sanctions && r.target == irn;
  }));
  for (int d = 0; d < 3; ++d) sim->tick();
  EXPECT_NEAR(iran.nuclearProgress, 0.001 + 3.0 / 1095, 1e-12);
  EXPECT_EQ(sim->commands().apply(irn, GameCommand::nukeProgram).msg, "لديك برنامج نووي بالفعل");

  // Russia at war with Ukraine, given a warhead by the owner's tool.
  War war;
  war.id = s.newId();
  war.attackers = {rus};
  war.defenders = {ukr};
  s.wars.push_back(war);
  sim->nuclear().arm(rus, 1);
  const int kyiv = atlas.countries[static_cast<std::size_t>(ukr)].capitalProvince;
  const double people = s.provinces[static_cast<std::size_t>(kyiv)].population;
  ASSERT_GT(people, 0);
  ASSERT_EQ(sim->commands().apply(rus, GameCommand::nuclearStrike(kyiv)), CommandResult::done("نُفذت الضربة النووية"));
  const ProvinceState& site = s.provinces[static_cast<std::size_t>(kyiv)];
  ASSERT_TRUE(site.nuclearScar);
  EXPECT_DOUBLE_EQ(site.nuclearScar->killed, 0.8 * people);
  EXPECT_EQ(site.population, 0);
  EXPECT_EQ(site.owner, ukr);
  EXPECT_EQ(s.countries[static_cast<std::size_t>(rus)].warheads, 0);
  EXPECT_EQ(s.countries[static_cast<std::size_t>(irn)].casusBelli.valueOr(rus, -1), s.day + 3650);
  for (const Army& a : s.armies) EXPECT_NE(a.province, kyiv) << a.name;

  const std::string before = saved(*sim);
  Sim reread(GameState::fromJson(parseJson(before), s.atlas), sim->catalog);
  EXPECT_EQ(saved(reread), before);
  reread.tick();  // the day after runs over the grey land
  EXPECT_EQ(reread.state.provinces[static_cast<std::size_t>(kyiv)].population, 0);
}

}  // namespace
}  // namespace dravik

// The land command on world2026 of the real atlas, the USA at war with
// Mexico: the orders the tab and its rows send change the world as their
// answers say, and military aid to Canada stops at the second shipment of
// the window.
#include "app/kelvora_app.h"
#include "features/panels/ally_aid.h"
#include "features/panels/war_army_rows.h"
#include "features/panels/war_land_tab.h"
#include "features/panels/war_sheet.h"
#include "game/controller_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"

#include "data/world_atlas.h"
#include "engine/army_command.h"
#include "engine/commands.h"
#include "engine/game_command.h"
#include "engine/scenario.h"
#include "model/country_state.h"
#include "model/forces.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class WarRoomRealWorldTest : public test::ControllerTest {
 protected:
  void TearDown() override { controller.reset(); }

  CommandResult apply(const GameCommand& command) {
    CommandResult r = controller->sim().commands().apply(controller->state().player, command);
    controller->sim().index.rebuild();
    return r;
  }
  const Army* army(std::int64_t id) { return controller->sim().index.armyById(id); }

  std::unique_ptr<GameController> controller;
};

TEST_F(WarRoomRealWorldTest, UsaAtWarWithMexico) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  const WorldAtlas& atlas = *assets->atlas;
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  controller = std::make_unique<GameController>(assets, profile, builder.build(Difficulty::normal, "USA", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  GameState& state = controller->state();
  const int usa = state.player;
  const int mexico = atlas.indexById.at("MEX");
  const int canada = atlas.indexById.at("CAN");
  ASSERT_EQ(warRoomFirstTab(state, std::nullopt, std::nullopt), kWarTabLand);
  const CommandResult declared = apply(GameCommand::declare(mexico, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  EXPECT_EQ(warRoomFirstTab(state, std::nullopt, std::nullopt), kWarTabWars);
  EXPECT_EQ(warRoomCounters(state).wars, 1);

  const LandTabView view = landTabView(*controller);
  EXPECT_EQ(view.enemies, std::vector<int>{mexico});
  ASSERT_GT(view.armies, 1);
  ASSERT_TRUE(view.capital);
  EXPECT_EQ(*view.capital, atlas.countries[static_cast<std::size_t>(usa)].capitalProvince);
  ASSERT_FALSE(view.borders.empty());

  // Every row's stance chip: the army takes that stance.
  const std::int64_t first = view.armyIds.front();
  const ArmyRowView row = armyRowView(*controller, *army(first), view.capital);
  for (const ArmyChip& chip : row.chips) {
    if (!chip.command || chip.command->t != "armyOrder") continue;
    const CommandResult r = apply(*chip.command);
    EXPECT_TRUE(r.ok) << chip.key.toStdString() << ": " << r.msg.value_or("");
    if (chip.key == QStringLiteral("army-defend")) {
      EXPECT_EQ(army(first)->stance, ArmyStance::defend);
    } else if (chip.key == QStringLiteral("army-attack")) {
      EXPECT_EQ(army(first)->stance, ArmyStance::attack);
    }
  }

  // All armies to the attack stance.
  const CommandResult stance = apply(GameCommand::allStance(ArmyStance::attack));
  ASSERT_TRUE(stance.ok) << stance.msg.value_or("");
  for (const Army* a : fieldArmies(*controller)) EXPECT_EQ(a->stance, ArmyStance::attack) << a->name;

  // Automatic supply for all: the switch reads on afterwards.
  const CommandResult supply = apply(GameCommand::autoSupplyAll(true));
  ASSERT_TRUE(supply.ok) << supply.msg.value_or("");
  const std::vector<const Army*> field = fieldArmies(*controller);
  EXPECT_TRUE(supplyBoxView(*controller, field).switchOn);

  // Guarding the borders sends armies off and sets them to defend.
  const CommandResult guarded = apply(GameCommand{.t = "guardBorders", .a = {}});
  ASSERT_TRUE(guarded.ok) << guarded.msg.value_or("");
  int defending = 0;
  for (const Army* a : fieldArmies(*controller)) defending += a->stance == ArmyStance::defend;
  EXPECT_GT(defending, 0);

  // Gathering at the capital: every army that moves heads for it.
  const int capital = *view.capital;
  const CommandResult gathered = apply(GameCommand::gatherArmies(capital));
  ASSERT_TRUE(gathered.ok) << gathered.msg.value_or("");
  int bound = 0;
  for (const Army* a : fieldArmies(*controller)) bound += a->province == capital || (!a->path.empty() && a->path.back() == capital);
  EXPECT_GT(bound, 0);
  EXPECT_GT(warRoomCounters(state).live, 0) << "armies on the march count as live operations";

  // Two shipments of aid to Canada in the window, the third refused by the engine.
  state.countries[static_cast<std::size_t>(usa)].depot.insertOrAssign(UnitType::infantry, 3000);
  const AllyAidSetup setup = allyAidSetup(*controller, canada);
  ASSERT_FALSE(setup.refusal) << setup.refusal->toStdString();
  ASSERT_EQ(setup.ally, canada);
  const UnitCounts shipment = allyAidShipment(UnitCounts{{UnitType::infantry, 100}, {UnitType::tankGen3, 0}});
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(allyAidView(*controller, canada, shipment).sendEnabled) << i;
    const std::int64_t before = state.countries[static_cast<std::size_t>(usa)].depotCount(UnitType::infantry);
    const CommandResult sent = apply(GameCommand::militaryAid(canada, shipment));
    ASSERT_TRUE(sent.ok) << sent.msg.value_or("");
    EXPECT_EQ(state.countries[static_cast<std::size_t>(usa)].depotCount(UnitType::infantry), before - 100);
  }
  EXPECT_EQ(allyAidView(*controller, canada, shipment).left, 0);
  EXPECT_FALSE(allyAidView(*controller, canada, shipment).sendEnabled);
  const CommandResult third = apply(GameCommand::militaryAid(canada, shipment));
  EXPECT_FALSE(third.ok);
}

}  // namespace
}  // namespace dravik

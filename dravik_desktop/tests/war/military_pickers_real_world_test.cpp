// The strike target picker and the force estimate on world2026 of the real
// atlas, the USA at war with Mexico: the picker opens on Mexico's places,
// capital first; a map pick of a province without a city names that
// province; the box shows the engine's estimate for a US army.
#include <QLabel>
#include <QListView>

#include "app/kelvora_app.h"
#include "features/navy_air/strike_target_sheet.h"
#include "game/assessment_box.h"
#include "game/controller_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/recording_navigator.h"
#include "ui/game_sheet.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/war/coalition_system.h"
#include "engine/war/military_system.h"
#include "model/forces.h"

namespace dravik {
// Runs one story from the declaration of war to the force estimate, each stage feeding the next.
// The war makes Mexico the only enemy, strikeAimsOf then gives the places the list must match, and
// one of those places becomes the answer to the map request. The same province and an army's power
// go both to the engine and to the AssessmentBox, whose texts must agree. Expected values are read
// from the atlas and the engine, so a change in world data does not by itself break the checks.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class MilitaryPickersRealWorldTest : public test::ControllerTest {
 protected:
  // Closes the sheets while the controller they were opened on still exists, and only then drops
  // it. The frame and the deferred deletes come last, so widgets queued for deletion are gone
  // before the app member is destroyed.
  void TearDown() override {
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    controller.reset();
    runFrame();
    runDeferredDeletes();
  }

  test::RecordingNavigator navigator;
  KelvoraApp app;
  // Stays null until the test body has loaded the assets; resetting it in TearDown is harmless if
  // an assertion stopped the test earlier.
  std::unique_ptr<GameController> controller;
};

TEST_F(MilitaryPickersRealWorldTest, UsaAtWarWithMexico) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  const WorldAtlas& atlas = *assets->atlas;
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  controller = std::make_unique<GameController>(assets, profile,
                                                builder.build(Difficulty::normal, "USA", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  const int mexico = atlas.indexById.at("MEX");
  const GameState& state = controller->state();
  ASSERT_EQ(state.player, atlas.indexById.at("USA"));
  // The war has to come before the picker opens, because the strike targets are drawn from the
  // player's enemies.
  const CommandResult declared = controller->simForTests().commands().apply(
      state.player, GameCommand::declare(mexico, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  ASSERT_EQ(strikeTargetEnemies(*controller), std::vector<int>{mexico});

  QWidget* page = test::showBlankPage(app, QSize(1280, 800));
  // Collects every call of the callback, so the size check further down shows that it ran exactly
  // once, not just that an aim arrived.
  std::vector<std::optional<StrikeAim>> results;
  pickStrikeTarget(page, *controller, [&results](std::optional<StrikeAim> aim) { results.push_back(aim); });
  runFrame();
  auto* list = findByName<QListView>(&app, QStringLiteral("strike-places"));
  ASSERT_TRUE(list);
  const std::vector<StrikeAim> places = strikeAimsOf(*controller, mexico);
  ASSERT_GT(places.size(), 10u);
  EXPECT_EQ(list->model()->rowCount(), static_cast<int>(places.size()));
  EXPECT_TRUE(places.front().capital);
  EXPECT_EQ(places.front().province, atlas.countries[static_cast<std::size_t>(mexico)].capitalProvince);
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), places.front().name + QStringLiteral("  العاصمة"));
  for (std::size_t i = 1; i < places.size(); ++i) EXPECT_FALSE(places[i].capital) << i;

  // A Mexican province without a city, picked on the map.
  const auto cityless = std::find_if(places.begin(), places.end(), [](const StrikeAim& a) {
    // A place without a city is recognised by its name, which then starts with the Arabic word for
    // province.
    return a.name.startsWith(QStringLiteral("إقليم "));
  });
  ASSERT_NE(cityless, places.end());
  findByName<QAbstractButton>(&app, QStringLiteral("strike-from-map"))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const OpenMap& map = navigator.last<OpenMap>();
  ASSERT_TRUE(map.pick);
  // The validator returns nullopt for a province it accepts and a value for one it refuses, here
  // the player's own capital.
  EXPECT_EQ(map.pick->validator(cityless->province), std::nullopt);
  EXPECT_TRUE(map.pick->validator(atlas.countries[static_cast<std::size_t>(state.player)].capitalProvince));
  navigator.complete<OpenMap>(0, std::int64_t{cityless->province});
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results[0].has_value());
  EXPECT_EQ(*results[0], *cityless);
  EXPECT_GT(results[0]->population, 0);

  // The estimate of a US army against that province.
  const Army* army = nullptr;
  for (const Army& a : state.armies)
    if (a.owner == state.player) {
      army = &a;
      break;
    }
  ASSERT_TRUE(army);
  const double power = controller->sim().military().armyPower(*army);
  EXPECT_GT(power, 0);
  // The expected view is made straight from the engine with the same attacker, province and power
  // that the box gets, so the two can only differ through the box itself.
  const AssessmentView want = assessmentView(
      controller->sim().coalition().assess(state.player, static_cast<int>(cityless->province), power));
  AssessmentBox box(*controller, static_cast<int>(cityless->province), power, page);
  EXPECT_EQ(box.view().result, want.result);
  EXPECT_EQ(box.view().strengthLine, want.strengthLine);
  EXPECT_EQ(findByName<QLabel>(&box, QStringLiteral("assessment-strength"))->text(), want.strengthLine);
  EXPECT_EQ(box.view().defenseLine, want.defenseLine);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

#pragma once
// A controller on the fixture world, an app with a blank page to open sheets
// and cards over, and the Navigator double that records what they open.

#include <memory>
#include <string_view>

#include "app/kelvora_app.h"
#include "game/controller_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "support/recording_navigator.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"

#include "engine/core/scenario.h"

namespace dravik::test {

class GuidanceTest : public ControllerTest {
 protected:
  void SetUp() override { page = showBlankPage(app, QSize(480, 900)); }
  // Toasts and sheets run on this test's clock: none may outlive it.
  void TearDown() override {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    controller.reset();
    if (currentToast()) currentToast()->remove();
    runFrame();
    runDeferredDeletes();
  }

  /// The player's country of `state`.
  static CountryState& own(GameState& state) {
    return state.countries[static_cast<std::size_t>(state.player)];
  }
  CountryState& own() { return own(controller->stateForTests()); }

  GameController& open(GameState state) {
    controller = make(std::move(state));
    return *controller;
  }

  /// A new normal game of `player` in a scenario of the real atlas, seed 7.
  void play(const GameAssetsPtr& assets, const char* player, std::string_view scenario) {
    ScenarioBuilder builder(assets->atlas, assets->catalog);
    controller.reset();
    controller = std::make_unique<GameController>(assets, profile,
                                                  builder.build(Difficulty::normal, player, scenario, 7),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
  }
  static GameAssetsPtr loaded(QFuture<GameAssetsPtr> loading) {
    EXPECT_TRUE(await(loading));
    return loading.result();
  }

  RecordingNavigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::unique_ptr<GameController> controller;
};

}  // namespace dravik::test

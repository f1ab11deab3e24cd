#pragma once
// A controller on the fixture world, an app with a blank page to open sheets
// and cards over, and the Navigator double that records what they open.

#include <memory>

#include "app/kelvora_app.h"
#include "game/controller_fixture.h"
#include "support/fake_online_session.h"
#include "support/recording_navigator.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"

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
  static CountryState& own(GameState& state) { return state.countries[static_cast<std::size_t>(state.player)]; }
  CountryState& own() { return own(controller->state()); }

  GameController& open(GameState state) {
    controller = make(std::move(state));
    return *controller;
  }

  RecordingNavigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::unique_ptr<GameController> controller;
};

}  // namespace dravik::test

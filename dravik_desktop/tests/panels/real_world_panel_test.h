#pragma once
// A controller on a real atlas scenario with every panel registered, for the
// tests that drive panels through the real Navigator and CommandExecutor.

#include <QSize>
#include <QWidget>

#include <memory>

#include "app/kelvora_app.h"
#include "game/controller_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/toast.h"

#include "engine/scenario.h"

namespace dravik::test {

class RealWorldPanelTest : public ControllerTest {
 protected:
  void SetUp() override {
    registerPanels(navigator);
    Navigator::install(&navigator);
    page = showBlankPage(app, QSize(600, 1000));
  }
  void TearDown() override {
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    if (currentToast()) currentToast()->remove();
    runFrame();
    controller.reset();
    Navigator::install(nullptr);
    runDeferredDeletes();
  }

  /// A new normal game of `country` in `scenario`, seed 7.
  GameController& play(const char* country, const char* scenario = "world2026") {
    QFuture<GameAssetsPtr> loading = GameAssets::load();
    EXPECT_TRUE(await(loading));
    ScenarioBuilder builder(loading.result()->atlas, loading.result()->catalog);
    controller = std::make_unique<GameController>(loading.result(), profile,
                                                  builder.build(Difficulty::normal, country, scenario, 7),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
    return *controller;
  }

  Navigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::unique_ptr<GameController> controller;
};

}  // namespace dravik::test

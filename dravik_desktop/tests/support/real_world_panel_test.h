#pragma once
// A controller on a real atlas scenario with every panel registered, for the
// tests that drive panels through the real Navigator and CommandExecutor.

#include <QAbstractButton>
#include <QDir>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/kelvora_app.h"
#include "game/controller_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/toast.h"

#include "engine/core/scenario.h"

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
    QFuture<GameAssetsPtr> loading = GameAssets::forScenario(scenario);
    EXPECT_TRUE(await(loading));
    ScenarioBuilder builder(loading.result()->atlas, loading.result()->catalog);
    controller = std::make_unique<GameController>(loading.result(), profile,
                                                  builder.build(Difficulty::normal, country, scenario, 7),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
    return *controller;
  }

  /// A frame, then the deletions it left.
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  /// Clicks the enabled button of that name below `root`.
  void click(QWidget* root, const QString& name) {
    auto* w = findByName<QAbstractButton>(root, name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    ASSERT_TRUE(w->isEnabled()) << name.toStdString();
    w->click();
    settle();
  }
  /// The text of the toast that comes up, taken off the screen; empty when none comes.
  QString toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    const QString text = currentToast()->text();
    currentToast()->remove();
    settle();
    return text;
  }
  /// The window as `name`.png in DRAVIK_SHOT_DIR, when that is set.
  void shoot(const QString& name) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    if (shots.isEmpty()) return;
    settle();
    QDir().mkpath(QString::fromLocal8Bit(shots));
    app.grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  Navigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::unique_ptr<GameController> controller;
};

}  // namespace dravik::test

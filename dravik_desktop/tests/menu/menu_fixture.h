#pragma once
// The main menu as the app's first page over the fixture world: its saves in
// a folder of the test, its date, its audio start and the 1200 set stood in by
// a second set over the same atlas, so a test can tell which set a game got.

#include <QPromise>
#include <QTest>
#include <QThreadPool>

#include <memory>
#include <string>
#include <vector>

#include "app/kelvora_app.h"
#include "features/game/game_screen.h"
#include "features/menu/main_menu.h"
#include "game/controller_fixture.h"
#include "support/await_future.h"
#include "support/recording_navigator.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

#include "engine/core/scenario.h"
#include "rules/era.h"

namespace dravik::test {

class MenuTest : public ControllerTest {
 protected:
  void TearDown() override {
    app.reset();
    runDeferredDeletes();
    setCurrentEra(Era::modern);
  }

  static GameAssetsPtr medievalSet() {
    static const GameAssetsPtr set = std::make_shared<const GameAssets>(*fixtureAssets());
    return set;
  }

  QString savesFolder() const { return dir.path() + QStringLiteral("/saves"); }

  MenuServices services(QFuture<GameAssetsPtr> modern) {
    return {.modernAssets = [modern] { return modern; },
            .assetsFor =
                [this](std::string_view scenario) {
                  askedSets.emplace_back(scenario);
                  return QtFuture::makeReadyFuture(scenario == kMedievalScenario ? medievalSet()
                                                                                 : fixtureAssets());
                },
            .profile = [this]() -> ProfileService& { return profile; },
            .savesFolder = savesFolder(),
            .today = [this] { return today; },
            .startAudio = [this] { ++audioStarts; }};
  }

  /// The app with the menu as its first page; by default the fixture set is ready at once.
  MainMenu* open(std::optional<QFuture<GameAssetsPtr>> modern = std::nullopt) {
    const QFuture<GameAssetsPtr> set = modern ? *modern : QtFuture::makeReadyFuture(fixtureAssets());
    app = std::make_unique<KelvoraApp>([this, set] { return menu = new MainMenu(services(set)); });
    app->resize(480, 900);
    app->show();
    runFrame();
    return menu;
  }

  /// Saves the fixture world into `slot` as if at `minutes` past a fixed hour.
  void saveInto(const QString& slot, int minutes, GameState state = fixtureState()) {
    giveStartGdp(state);  // a save that reads back
    const QDateTime at = QDateTime(QDate(2026, 5, 1), QTime(10, 0)).addSecs(60 * minutes);
    ASSERT_TRUE(await(SaveService(savesFolder(), [at] { return at; }).save(state, slot)));
  }

  /// Lets the workers finish and their results arrive, step by step, until `done` holds.
  static bool until(const std::function<bool()>& done) {
    for (int i = 0; i < 20 && !done(); ++i) {
      QThreadPool::globalInstance()->waitForDone();
      runFrame();
    }
    return done();
  }

  void click(const char* name) {
    QWidget* w = findByName(app.get(), QString::fromLatin1(name));
    ASSERT_TRUE(w) << name;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    runFrame();
  }

  GameScreen* gamePage() const { return qobject_cast<GameScreen*>(app->pages().top()); }

  QDate today = QDate(2026, 3, 7);
  int audioStarts = 0;
  std::vector<std::string> askedSets;
  RecordingNavigator navigator;
  std::unique_ptr<KelvoraApp> app;
  MainMenu* menu = nullptr;
};

}  // namespace dravik::test

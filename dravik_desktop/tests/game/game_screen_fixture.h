#pragma once
// A game page on the fixture world inside the app, with the panels recorded
// by the Navigator double and the display requests recorded instead of sent.

#include <QLabel>

#include <memory>
#include <vector>

#include "app/kelvora_app.h"
#include "features/game/game_screen.h"
#include "game/controller_fixture.h"
#include "game/services/screen_keeper.h"
#include "support/fake_online_session.h"
#include "support/recording_navigator.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"

namespace dravik::test {

class RecordingKeeper final : public ScreenKeeper {
 public:
  RecordingKeeper() { ScreenKeeper::install(this); }
  ~RecordingKeeper() override { ScreenKeeper::install(nullptr); }
  void keepOn(bool on) override { calls.push_back(on); }

  std::vector<bool> calls;
};

class GameScreenTest : public ControllerTest {
 protected:
  void SetUp() override { app.resize(480, 800); }
  void TearDown() override {
    // The game page goes before its controller, and a frame after it puts a
    // medieval world's look back to modern, so the next test starts modern.
    closePages(app);
    controller.reset();
    runDeferredDeletes();
  }

  /// Opens the game page on `state` over the bottom page; the walkthrough is done unless `firstRun`.
  GameScreen* open(GameState state = fixtureState(), bool online = false, bool firstRun = false) {
    if (!firstRun) profile.setTutorialDone();
    controller = make(std::move(state));
    if (online) controller->online().setSession(&session);
    screen = new GameScreen(*controller, [this] { return now; });
    app.pages().push(screen);
    app.show();
    runFrame();
    return screen;
  }
  /// A change of the controller and the frame after it.
  void change() {
    controller->refresh();
    runFrame();
  }

  QList<DialogRoute*> openDialogs() const {
    QList<DialogRoute*> open;
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (!d->closed()) open << d;
    return open;
  }
  /// The one open dialog's label of that name.
  QLabel* dialogLabel(const QString& name) const {
    const QList<DialogRoute*> open = openDialogs();
    EXPECT_EQ(open.size(), 1);
    return open.size() == 1 ? findByName<QLabel>(open.front(), name) : nullptr;
  }
  void clickIn(DialogRoute* dialog, const QString& name) const {
    auto* button = findByName<QAbstractButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    button->click();
    runFrame();
  }

  RecordingNavigator navigator;
  RecordingKeeper keeper;
  FakeOnlineSession session;
  QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(20, 0), Qt::UTC);
  KelvoraApp app;
  std::unique_ptr<GameController> controller;
  GameScreen* screen = nullptr;
};

}  // namespace dravik::test

#pragma once
// What the fleet and wing card tests share: the online switch, button lookup,
// the toast then shown, a settled frame and the chip the card sends silently.

#include <QAbstractButton>
#include <QString>

#include <gtest/gtest.h>

#include "game/guidance_fixture.h"
#include "ui/toast.h"

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"

namespace dravik::test {

class ForcesCardTest : public GuidanceTest {
 protected:
  void goOnline() {
    GameState& state = controller->stateForTests();
    state.settings.online = true;
    state.players = {state.player};
    controller->online().setSession(&session);
  }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  /// The toast shown after a frame, or empty when none stands.
  QString toast() {
    runFrame();
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  /// Online, clicks `chip` for an accepted answer and then for `refusal`: each time the card sends
  /// `sent` and toasts nothing, as it shows the world's state and not the answer.
  void expectSilentChip(const QString& chip, const GameCommand& sent, const char* refusal) {
    for (const bool accepted : {true, false}) {
      button(chip)->click();
      settle();
      ASSERT_FALSE(session.sent.empty());
      EXPECT_EQ(session.sent.back(), sent);
      session.answer(accepted ? CommandResult::done("ok") : CommandResult::fail(refusal));
      EXPECT_EQ(toast(), QString()) << accepted;
    }
  }

  FakeOnlineSession session;
};

}  // namespace dravik::test

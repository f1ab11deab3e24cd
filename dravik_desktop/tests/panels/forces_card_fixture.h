#pragma once
// What the fleet and wing card tests share: the online switch, button lookup,
// the toast then shown and a settled frame.

#include <QAbstractButton>
#include <QString>

#include "game/guidance_fixture.h"
#include "ui/toast.h"

namespace dravik::test {

class ForcesCardTest : public GuidanceTest {
 protected:
  void goOnline() {
    GameState& state = controller->state();
    state.settings.online = true;
    state.players = {state.player};
    controller->setSession(&session);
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

  FakeOnlineSession session;
};

}  // namespace dravik::test

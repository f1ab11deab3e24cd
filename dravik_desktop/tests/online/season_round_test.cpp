// The season sheet against the real round server program on 127.0.0.1: a
// joined player under start protection gives it up from the sheet, the line
// goes with the next state and the news tells it; a second try is refused.
#include <QAbstractButton>
#include <QLabel>

#include "app/kelvora_app.h"
#include "features/online/online_api.h"
#include "features/online/season_sheet.h"
#include "online/session_fixture.h"
#include "support/round_server_process.h"
#include "support/scripted_dialogs.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"

#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/events_state.h"
#include "model/game_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::RoundServerProcess;
using test::runFrame;
using test::valueOf;
using test::waitUntil;

class SeasonRoundTest : public test::SessionTest {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(480, 900)); }
  void TearDown() override {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    if (currentToast()) currentToast()->remove();
    runFrame();
    test::runDeferredDeletes();
    if (controller) controller->dispose();
    test::SessionTest::TearDown();
  }
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }

  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(SeasonRoundTest, GivingUpProtectionEndsItForGood) {
  RoundServerProcess round;
  ASSERT_TRUE(round.started());
  const OnlineApi api = OnlineApi::at(round.address());
  const JoinResult me = valueOf(api.join(QStringLiteral("device-season-00001"), QStringLiteral("سالم")));
  ASSERT_FALSE(me.token.isEmpty());
  session = linkTo(round.port(), me.token);
  controller = enter(*session);
  ASSERT_TRUE(controller);
  const int player = controller->state().player;
  ASSERT_GE(controller->sim().season().protectionLeft(player), 1) << "a new player starts protected";

  showSeason(page, *controller);
  runFrame();
  ASSERT_TRUE(findByName<QLabel>(&app, QStringLiteral("season-protection")));
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    findByName<QAbstractButton>(&app, QStringLiteral("season-drop-protection"))->click();
    runFrame();
  }
  // The command's answer, then the state that carries it.
  ASSERT_TRUE(waitUntil(
      [&] { return app.findChild<QLabel*>(QStringLiteral("season-protection")) == nullptr; }, 30'000));
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("season-drop-protection")), nullptr);
  EXPECT_EQ(controller->sim().season().protectionLeft(player), 0);
  const std::string news = controller->state().nameOf(player) + " تتخلى عن حمايتها وتدخل ساحة الصراع";
  EXPECT_TRUE(waitUntil(
      [&] {
        for (const NewsItem& item : controller->state().news)
          if (item.titleAr == news) return true;
        return false;
      },
      30'000));
  if (currentToast()) currentToast()->remove();
  runFrame();

  // Again: the server refuses with the engine's text.
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    dropProtection(page, *controller);
    runFrame();
  }
  ASSERT_TRUE(waitUntil([&] { return toast() == QStringLiteral("لست تحت حماية البداية"); }, 30'000));
  EXPECT_TRUE(currentToast()->error());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

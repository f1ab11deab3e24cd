// Entering a round: the progress dialog at once and deaf to taps beside it,
// the game page above the calling screen, leaving it closing the link for good,
// and a refusal ending in an error toast over the calling screen.
#include <QTest>

#include "app/kelvora_app.h"
#include "features/game/game_screen.h"
#include "features/online/enter_online_game.h"
#include "online/session_fixture.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

namespace dravik {
// Plays both ends of entering a round against a scripted session server. enterOnlineGame shows the
// dialog at once, then the server's answer to "hello" decides: a welcome and a first state bring
// the game page, an error ends the attempt. In both cases the callback counted in done marks the
// end, and the clock is then moved on to see that no second connection follows.
inline namespace DRAVIK_UNITY_ID {

using test::waitUntil;

class EnterOnlineGameTest : public test::SessionTest {
 protected:
  void SetUp() override { lobby = test::showBlankPage(app); }
  void TearDown() override {
    // A refusal leaves its toast up, and it goes before the base fixture is torn down.
    if (currentToast()) currentToast()->remove();
    test::SessionTest::TearDown();
  }

  void enter() {
    const OnlineApi api(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
    enterOnlineGame(lobby, api, fixtureAssets(), profile, QString::fromUtf8(kToken),
                    QStringLiteral("الجولة 12"), [this] { ++done; });
  }
  // May be null, or a route that is closed but not yet deleted, so the tests accept either as
  // gone.
  DialogRoute* dialog() { return app.findChild<DialogRoute*>(QStringLiteral("connecting-world")); }

  KelvoraApp app;
  QWidget* lobby = nullptr;
  int done = 0;
};

TEST_F(EnterOnlineGameTest, TheGamePageOpensAboveTheLobbyAndLeavingItClosesTheLink) {
  PageStack* stack = PageStack::of(lobby);
  const int depth = stack->depth();
  enter();
  DialogRoute* shown = dialog();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(test::findByName<QLabel>(shown, QStringLiteral("connecting-world-text"))->text(),
            QStringLiteral("يتصل بالعالم المشترك…"));
  QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(5, 5));  // beside the box
  test::runFrame();
  EXPECT_FALSE(shown->closed());

  ASSERT_TRUE(server.waitForOp("hello", 1, 120'000));
  server.send(welcome());
  // The page comes after the welcome and this first state.
  sendState(1, 1);
  ASSERT_TRUE(waitUntil([&] { return stack->depth() == depth + 1; }));
  EXPECT_TRUE(!dialog() || dialog()->closed());
  auto* page = qobject_cast<GameScreen*>(stack->top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), QStringLiteral("game-page"));
  // The callback belongs to the end of the game, not to its start.
  EXPECT_EQ(done, 0);

  stack->pop();
  ASSERT_TRUE(waitUntil([&] { return done == 1; }));
  EXPECT_EQ(stack->top(), lobby);
  ASSERT_TRUE(waitUntil([&] { return server.ended == 1; }));
  // Gives a reconnect two minutes of clock time to show itself.
  advance(120'000);
  EXPECT_FALSE(server.waitForConnections(2, 200));
}

TEST_F(EnterOnlineGameTest, ARefusedTokenEndsInAnErrorToastAndNoGamePage) {
  PageStack* stack = PageStack::of(lobby);
  const int depth = stack->depth();
  enter();
  ASSERT_TRUE(server.waitForOp("hello", 1, 120'000));
  server.send(json::object{{"op", "error"}, {"code", "rejoin"}, {"msg", "انضم إلى الجولة الحالية من جديد"}});
  ASSERT_TRUE(waitUntil([&] { return done == 1; }));
  // The link drops after the refusal, which must not start a retry either.
  server.cut();
  EXPECT_EQ(stack->depth(), depth);
  EXPECT_TRUE(!dialog() || dialog()->closed());
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("انضم إلى الجولة الحالية من جديد"));
  EXPECT_TRUE(currentToast()->error());
  advance(120'000);
  EXPECT_FALSE(server.waitForConnections(2, 200));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

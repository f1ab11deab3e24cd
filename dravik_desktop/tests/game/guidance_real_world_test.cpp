// The guidance on world2026 after a few days of play: the advisor's and the
// harms' lists keep their order, and the game page shows the step card, the
// time strip and the dashboard's column with plain right-to-left texts.
#include <QLabel>

#include "features/game/advisor.h"
#include "features/game/dashboard.h"
#include "features/game/game_screen.h"
#include "features/game/missions.h"
#include "game/game_screen_fixture.h"
#include "game/harm_card.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"

#include "engine/core/scenario.h"

namespace dravik {
// Plays seven days as Egypt in the world2026 scenario with a fixed seed, then checks what the
// guidance makes of a full world. It first reads the advice and harm lists from the controller,
// then puts a GameScreen over the same controller and inspects its widgets. The checks are about
// order, presence and text format, not exact contents.
inline namespace DRAVIK_UNITY_ID {

using test::runFrame;

class GuidanceRealWorldTest : public test::GameScreenTest {};

TEST_F(GuidanceRealWorldTest, AWeekOfEgyptKeepsTheListsInOrderAndThePageReadable) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  // With the walkthrough still to come the step card would stay hidden, and the test expects it
  // visible.
  profile.setTutorialDone();
  controller = std::make_unique<GameController>(assets, profile,
                                                builder.build(Difficulty::normal, "EGY", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  // The ticks go straight to the simulation, past the controller, so the refresh after the loop is
  // what brings the controller up to date.
  for (int day = 0; day < 7; ++day) controller->simForTests().tick();
  controller->refresh(true);

  const std::vector<Advice> advice = adviseFor(*controller);
  // Advice runs from the lowest level up, harms from the greatest weight down. Both comparisons
  // are strict, so equal neighbours may stand in either order.
  EXPECT_TRUE(std::is_sorted(advice.begin(), advice.end(),
                             [](const Advice& a, const Advice& b) { return a.level < b.level; }));
  for (const Advice& a : advice) EXPECT_FALSE(a.title.isEmpty() || a.text.isEmpty()) << a.id.toStdString();
  const std::vector<Harm> harms = harmsFor(*controller);
  EXPECT_TRUE(std::is_sorted(harms.begin(), harms.end(),
                             [](const Harm& a, const Harm& b) { return a.weight > b.weight; }));

  screen = new GameScreen(*controller, [this] { return now; });
  app.pages().push(screen);
  app.show();
  runFrame();
  test::runDeferredDeletes();
  auto* card = test::findByName<MissionCard>(screen, QStringLiteral("mission-card"));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  auto* dashboard = test::findByName<Dashboard>(screen, QStringLiteral("dashboard"));
  ASSERT_NE(dashboard, nullptr);
  // Just the first three names are fixed; cards further down, such as the one for wars, depend on
  // the state of the world.
  EXPECT_EQ(dashboard->cardNames().mid(0, 3),
            (QStringList{QStringLiteral("dashboard-nation"), QStringLiteral("news-ticker"),
                         QStringLiteral("dashboard-finder")}));
  for (QLabel* label : screen->findChildren<QLabel*>()) {
    // Plain text keeps markup in a label from being interpreted, and the object name in the
    // message tells which label failed.
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    // The countdown and the ticker's counter read left to right.
    if (label->objectName() != QLatin1String("time-countdown") &&
        label->objectName() != QLatin1String("news-counter")) {
      EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft) << label->objectName().toStdString();
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

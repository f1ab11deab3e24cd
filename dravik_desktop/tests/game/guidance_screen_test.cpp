// The guidance on the game page: the step card's place and when it hides,
// the round's clock only online, and the dashboard following the controller.
#include "features/game/dashboard.h"
#include "features/game/game_hud.h"
#include "features/game/missions.h"
#include "game/game_screen_fixture.h"

namespace dravik {
// Checks how the game page reacts to state the guidance depends on: saved stats, paid guide steps,
// the walkthrough, an online session and wars. Each test opens a page through the fixture, changes
// the state or clicks, lets the change arrive, and then looks at which widgets are present or
// visible.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

using GuidanceScreenTest = test::GameScreenTest;

TEST_F(GuidanceScreenTest, TheStepCardShowsOnlyWithACurrentStepNotHiddenAndNoWalkthrough) {
  const struct {
    const char* name;
    std::optional<double> hidden;
    int claimed;
    bool firstRun;
    bool shown;
  } cases[] = {
      // First, while the profile has not yet seen the walkthrough through.
      {"the walkthrough runs", std::nullopt, 0, true, false},
      {"a new game", std::nullopt, 0, false, true},
      {"hidden", 1, 0, false, false},
      {"a half value does not hide", 0.5, 0, false, true},
      {"the guide is through", std::nullopt, 13, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    // Written just for the cases that have a value, so a game without the key is covered as well;
    // 1 hides the card while 0.5 does not.
    if (k.hidden) s.stats.insertOrAssign("missionsHidden", *k.hidden);
    // Marks the first steps as paid, in catalogue order. With 13 the whole guide is paid and no
    // current step is left to show.
    for (int i = 0; i < k.claimed; ++i)
      s.countries[static_cast<std::size_t>(s.player)].guideDone.push_back(
          missionDefs()[static_cast<std::size_t>(i)].id.toStdString());
    open(std::move(s), false, k.firstRun);
    change();
    EXPECT_EQ(findByName(screen, QStringLiteral("mission-card"))->isVisible(), k.shown);
    // The page goes before the controller it refers to, and the posted deletions run before the
    // next case opens its own page.
    app.pages().pop();
    controller.reset();
    test::runDeferredDeletes();
  }
}

TEST_F(GuidanceScreenTest, HidingTheCardTakesItOffThePageAndResumingBringsItBack) {
  open();
  QWidget* card = findByName(screen, QStringLiteral("mission-card"));
  ASSERT_TRUE(card->isVisible());
  findByName<QAbstractButton>(screen, QStringLiteral("mission-hide"))->click();
  runFrame();
  EXPECT_FALSE(card->isVisible());
  // Resumes through the guide and not by a click, so the card has to follow the controller's
  // state.
  controller->guide().resume();
  runFrame();
  EXPECT_TRUE(card->isVisible());
}

TEST_F(GuidanceScreenTest, TheRoundsClockStandsInTheTopBarOnlyOnline) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online);
    open(fixtureState(), online);
    // One comparison covers both passes: no clock offline, a clock online. The time strip must be
    // there either way.
    EXPECT_EQ(screen->findChild<OnlineClock*>() != nullptr, online);
    EXPECT_NE(screen->findChild<TimeStrip*>(QStringLiteral("hud-time")), nullptr);
    app.pages().pop();
    controller.reset();
    test::runDeferredDeletes();
  }
}

TEST_F(GuidanceScreenTest, TheDashboardFollowsTheController) {
  open();
  auto* dashboard = findByName<Dashboard>(screen, QStringLiteral("dashboard"));
  ASSERT_NE(dashboard, nullptr);
  EXPECT_FALSE(dashboard->cardNames().contains(QStringLiteral("dashboard-wars")));
  // The smallest war that concerns the player: one attacker, with the player as sole defender.
  War w;
  w.id = 1;
  w.attackers = {fixture::country::baltora};
  w.defenders = {controller->state().player};
  controller->stateForTests().wars.push_back(w);
  // The war was pushed straight into the state, so the dashboard learns of it through this change.
  change();
  EXPECT_TRUE(dashboard->cardNames().contains(QStringLiteral("dashboard-wars")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The dashboard and the commander goals on world2026 after a few days: every
// card builds, the goals are three different ones, and texts stay plain.
#include <QDir>
#include <QLabel>

#include <set>

#include "features/game/dashboard.h"
#include "features/game/dashboard_cards.h"
#include "features/game/goals.h"
#include "game/game_screen_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"

#include "engine/core/scenario.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::runFrame;

class DashboardRealWorldTest : public test::GameScreenTest {};

// Runs the real atlas and catalog, not fixture data, so the cards meet the names and quantities of
// the shipped scenario.
TEST_F(DashboardRealWorldTest, AWeekOfEgyptFillsEveryCardAndThreeGoals) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  // ASSERT ends the test here if loading fails, before result() is asked for a value that never
  // came.
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  profile.setTutorialDone();
  controller = std::make_unique<GameController>(assets, profile,
                                                builder.build(Difficulty::normal, "EGY", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  // The ticks go straight to the simulation, so refresh(true) follows them before the goals and
  // the cards read the controller.
  for (int day = 0; day < 7; ++day) controller->simForTests().tick();
  controller->refresh(true);

  // The set holds one entry per kind: three goals of which two share a kind give 2, not 3, and
  // fail below.
  std::set<const GoalKind*> kinds;
  for (const ActiveGoal& g : Goals(*controller).active()) {
    kinds.insert(g.kind);
    EXPECT_FALSE(g.titleAr().isEmpty());
  }
  EXPECT_EQ(kinds.size(), 3u);

  auto* page = new QWidget;
  page->setLayoutDirection(Qt::RightToLeft);
  page->resize(980, 1500);
  auto* row = new QHBoxLayout(page);
  auto* dashboard = new Dashboard(*controller, page);
  row->addWidget(dashboard, 3);
  auto* side = new QVBoxLayout;
  side->addWidget(goalsCard(*controller, page));
  side->addWidget(inboxCard(*controller, page));
  side->addStretch(1);
  row->addLayout(side, 2);
  page->show();
  runFrame();
  for (const char* name : {"dashboard-nation", "dashboard-quick", "dashboard-armies", "dashboard-projects",
                           "dashboard-world-chat", "dashboard-news"})
    EXPECT_TRUE(dashboard->cardNames().contains(QString::fromLatin1(name))) << name;
  // findChildren is recursive, so the labels of the goals and inbox cards are checked too. A
  // QLabel left at Qt's default format would render markup-like text as rich text.
  for (QLabel* label : page->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  // With the variable unset qgetenv returns an empty array, and no picture is written.
  if (const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR"); !shots.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(shots));
    page->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/dashboard-goals.png"));
  }
  // The page has no parent, so it is deleted by hand. The dashboard and both cards go with it,
  // while the controller they were built from still exists.
  delete page;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

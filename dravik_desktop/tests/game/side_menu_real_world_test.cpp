// The side menu and the guide sheet on the real worlds: a modern campaign of
// Egypt and the medieval campaign of France, read right to left as plain text.
#include <QLabel>
#include <QScrollArea>

#include "features/game/game_screen.h"
#include "features/game/guide_sheet.h"
#include "features/game/side_menu.h"
#include "game/game_screen_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/restyle_count.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/navigator.h"
#include "ui/wax_seal.h"

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
// Builds campaigns from the real world data, plays a few days and inspects the widgets that
// result. openCampaign() does the shared work and ends with the drawer fully open. The first test
// reads the menu and the guide in both eras; the second runs the menu's enabled entries except
// leaving, through a navigator with the real panels registered, and compares restyle counts. Both
// finish by popping the page, then resetting the controller the page refers to, then running the
// deferred deletes.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class SideMenuRealWorldTest : public test::GameScreenTest {
 protected:
  // A failed ASSERT leaves the test body early, possibly with sheets still open; they are closed
  // before the base class takes down what they show.
  void TearDown() override {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    GameScreenTest::TearDown();
  }

  void openCampaign(const GameAssetsPtr& assets, const char* player, std::string_view scenario) {
    ScenarioBuilder builder(assets->atlas, assets->catalog);
    profile.setTutorialDone();
    controller = std::make_unique<GameController>(assets, profile,
                                                  builder.build(Difficulty::normal, player, scenario, 7),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
    // The days go straight through the sim, past the controller, so the refresh after the loop is
    // what brings the controller up to date before the page is built.
    for (int day = 0; day < 3; ++day) controller->simForTests().tick();
    controller->refresh(true);
    screen = new GameScreen(*controller, [this] { return now; });
    app.pages().push(screen);
    app.show();
    runFrame();
    screen->openDrawer();
    // Moves the test clock over the whole slide, so positions and screenshots are taken with the
    // drawer at rest.
    clock.advance(GameScreen::kDrawerSlideMs);
    runFrame();
    runDeferredDeletes();
  }

  /// Saves `view` as shown, and the whole list apart on `ground`, under $DRAVIK_SHOT_DIR when it is set.
  void shoot(const QString& name, QWidget* view, QWidget* whole = nullptr, QColor ground = {}) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    // An unset variable and an empty one both read as empty here, and both mean no pictures.
    if (shots.isEmpty()) return;
    const QString folder = QString::fromLocal8Bit(shots);
    view->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (!whole) return;
    // As large as the whole list, so rows scrolled out of view are drawn too. The ground is filled
    // first because DrawChildren alone leaves out the widget's own background.
    QPixmap list(whole->size());
    list.fill(ground);
    whole->render(&list, {}, {}, QWidget::DrawChildren);
    list.save(folder + QLatin1Char('/') + name + QStringLiteral("-list.png"));
  }

  // A QLabel starts with Qt::AutoText, which may read its text as markup, so a label passes only
  // if its format was set to plain text. Failures print the object name.
  void expectReadable(QWidget* root) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
      EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft) << label->objectName().toStdString();
    }
  }
};

TEST_F(SideMenuRealWorldTest, TheMenuOfBothErasReadsRightToLeft) {
  const struct {
    const char* name;
    // A function and not a future, so each world starts loading only when its turn comes.
    std::function<QFuture<GameAssetsPtr>()> load;
    const char* player;
    std::string_view scenario;
    const char* subtitle;
    bool sealed;  // every entry wears a wax seal
  } cases[] = {
      {"modern", [] { return GameAssets::load(); }, "EGY", "world2026", "حملة", false},
      {"medieval", [] { return GameAssets::medieval(); }, "FRA", kMedievalScenario,
       "حملة العصور الوسطى · 1200", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QFuture<GameAssetsPtr> loading = k.load();
    // Must succeed before result() is used below, which would otherwise block or have nothing to
    // give.
    ASSERT_TRUE(test::await(loading));
    openCampaign(loading.result(), k.player, k.scenario);
    auto* menu = findByName<GameSideMenu>(screen, QStringLiteral("game-side-menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(findByName<QLabel>(menu, QStringLiteral("side-kind"))->text(), QString::fromUtf8(k.subtitle));
    EXPECT_FALSE(findByName<QLabel>(menu, QStringLiteral("side-country"))->text().isEmpty());
    expectReadable(menu);
    const std::vector<SideMenuRow> rows = sideMenuRows(*controller);
    // Headings and the divider wear no seal, so only entries are counted for the comparison with
    // the seals.
    const auto entries = std::count_if(
        rows.begin(), rows.end(), [](const SideMenuRow& r) { return r.kind == SideMenuRow::Kind::entry; });
    EXPECT_GE(entries, 40);
    EXPECT_EQ(menu->findChildren<WaxSeal*>().size(), k.sealed ? entries : 0);
    shoot(QStringLiteral("side-menu-") + QLatin1String(k.name), screen,
          findByName<QScrollArea>(menu, QStringLiteral("side-scroll"))->widget(),
          QColor::fromRgba(k.sealed ? 0xFF22160C : 0xFF0B1424));

    // The guide sheet on the same world.
    screen->closeDrawer();
    showGuide(screen, *controller);
    runFrame();
    QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    // front() below relies on there being a sheet, so this has to stop the test.
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.front()->findChildren<StepCard*>().size(), 13);
    expectReadable(sheets.front());
    shoot(QStringLiteral("guide-") + QLatin1String(k.name), &app);
    sheets.front()->close();
    app.pages().pop();
    controller.reset();
    runDeferredDeletes();
  }
}

// Each sheet the menu opens builds its tabs and their scrolling pages where they are shown: a tab filled
// aside and moved into its place has its pages restyled once more than the scroll areas around them.
TEST_F(SideMenuRealWorldTest, EverySheetOfTheMenuBuildsItsPagesWhereTheyAreShown) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  openCampaign(loading.result(), "EGY", "world2026");
  screen->closeDrawer();
  runFrame();
  // Kept so that it can be installed again: `panels` is a local and must not stay current after
  // this test returns.
  Navigator& recording = Navigator::current();
  Navigator panels;
  registerPanels(panels);
  Navigator::install(&panels);
  test::RestyleCount restyles;
  int pages = 0;
  for (const SideMenuRow& row : sideMenuRows(*controller)) {
    // Leaving would end the game page that the loop still works on; headings, the divider and
    // disabled rows have nothing to run.
    if (row.kind != SideMenuRow::Kind::entry || !row.enabled || !row.action ||
        row.key == QLatin1String("leave"))
      continue;
    SCOPED_TRACE(row.key.toStdString());
    // Counts start afresh for each entry, so one sheet's restyles are not charged to the next.
    restyles.clear();
    row.action(screen, *controller);
    runFrame();
    for (const LivePage* live : app.findChildren<LivePage*>()) {
      // A LivePage that has no page yet offers nothing to compare.
      if (!live->page()) continue;
      ++pages;
      EXPECT_LE(restyles.of(live->page()), restyles.of(live)) << live->objectName().toStdString();
    }
    // Closed and really deleted before the next entry, or the next search would find these pages
    // again.
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
  }
  Navigator::install(&recording);
  // Keeps the test from passing because hardly any page was found and compared.
  EXPECT_GT(pages, 20);
  app.pages().pop();
  controller.reset();
  runDeferredDeletes();
}
}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

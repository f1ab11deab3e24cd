// The research and wonders sheets on the real worlds, opened through the
// application's navigator: Egypt of 2026 starts and stops a research, starts a
// wonder in a race and stops it for half its cost, and a refused start leaves
// its world as it was; a kingdom of 1200 lists its six branches and sees the
// era refuse every wonder. Pictures go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "features/economy/research_sheet.h"
#include "features/economy/wonders_sheet.h"
#include "game/act.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/scripted_dialogs.h"
#include "ui/navigator.h"

#include "engine/core/scenario.h"
#include "engine/economy/wonder_catalogue.h"
#include "engine/economy/wonder_system.h"
#include "model/country_state.h"
#include "rules/era.h"
#include "rules/research.h"

namespace dravik {
// Opens the research and wonders sheets on full worlds and follows each press from the widget to
// the engine's state and back to the toast. A test loads a world with play, clears the parts it is
// going to count, opens a sheet through navigate, then presses buttons by object name or runs a
// command through runAct. The controller, the sheet and the test share one game state, so a change
// made directly in it needs a refresh before the open sheet shows it. Refusals are checked by
// comparing the text of the whole state before and after.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class ResearchWondersRealWorldTest : public test::GuidanceTest {
 protected:
  // The panels are registered before the navigator is installed, so navigate never meets one
  // without its sheets.
  void SetUp() override {
    GuidanceTest::SetUp();
    registerPanels(real);
    Navigator::install(&real);
  }
  // The base tears down while the navigator is still installed. The installed pointer is cleared
  // last, before the fixture's own member is destroyed and would leave it dangling.
  void TearDown() override {
    GuidanceTest::TearDown();
    Navigator::install(nullptr);
  }

  // The frame comes first, so widgets it replaces are already queued when the deferred deletes
  // run. Without the second call a lookup by name could still find a widget on its way out.
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  // click() on a disabled button silently does nothing, hence the enabled check first. The asserts
  // leave this helper, not the test that called it.
  void click(const QString& name) {
    auto* button = findByName<QAbstractButton>(&app, name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
    settle();
  }
  /// The toast that comes up, taken off the screen; empty when none comes.
  QString toast() {
    // Two rounds, because a toast may come up a frame after the act that caused it has been
    // answered.
    settle();
    settle();
    if (!currentToast() || currentToast()->removed()) return {};
    // The text is copied before the toast is removed, since settle may delete it. Removing it
    // keeps the next call from reading the same message again.
    const QString text = currentToast()->text();
    currentToast()->remove();
    settle();
    return text;
  }
  void shoot(const QString& name) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    if (shots.isEmpty()) return;
    settle();
    QDir().mkpath(QString::fromLocal8Bit(shots));
    app.grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }
  void closeSheets() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    settle();
  }
  // The atlas index of an id such as "USA"; the same number indexes the state's countries.
  int country(const char* id) { return controller->state().atlasRef().indexById.at(id); }

  Navigator real;
};

TEST_F(ResearchWondersRealWorldTest, EgyptStartsAndStopsAResearch) {
  play(loaded(GameAssets::load()), "EGY", "world2026");
  // The world may load with research of its own. Emptied here, the single entry expected after the
  // click can come only from that click.
  own().research.clear();
  own().capWork.reset();
  own().capWork2.reset();
  navigate(page, controller.get(), ShowResearchSheet{});
  settle();
  ASSERT_NE(app.findChild<ResearchSheet*>(), nullptr);
  EXPECT_EQ(app.findChildren<ResearchBranchCard*>().size(), 12);
  const QString economy = QString::fromStdString(techBranchNames().at(enumIndex(TechBranch::economy)));

  click(QStringLiteral("research-start-economy"));
  EXPECT_EQ(toast(), QStringLiteral("بدأ البحث في ") + economy);
  // Stops the test on an empty list, because the next line reads entry 0.
  ASSERT_EQ(own().research.size(), 1u);
  EXPECT_EQ(own().research[0].branch, TechBranch::economy);
  // A day later the open sheet shows the points gathered.
  controller->simForTests().tick();
  // The tick went straight to the simulation, so the open sheet has to be told to read the state
  // again.
  controller->refresh();
  settle();
  ASSERT_GT(own().research[0].points, 0);
  EXPECT_NE(findByName<QWidget>(&app, QStringLiteral("research-meter-economy")), nullptr);
  shoot(QStringLiteral("research-egy"));

  click(QStringLiteral("research-stop-economy"));
  // Stopping a research is silent: no toast is expected.
  EXPECT_EQ(toast(), QString());
  EXPECT_TRUE(own().research.empty());
  // Starting again would take the level's whole cost.
  const double cost = techLevelCost(static_cast<int>(own().techLevel(TechBranch::economy)) + 1);
  EXPECT_TRUE(
      findByName<QLabel>(&app, QStringLiteral("research-line-economy"))
          ->text()
          .startsWith(QStringLiteral("التكلفة ") + QString::number(cost) + QStringLiteral(" نقطة · ~")));
}

TEST_F(ResearchWondersRealWorldTest, EgyptRacesForAWonderAndStopsItForHalfItsCost) {
  play(loaded(GameAssets::load()), "EGY", "world2026");
  test::ScriptedDialogs dialogs;
  GameState& s = controller->stateForTests();
  // No owners or projects remain from the loaded world, so the race counts below, three and later
  // two, come from this test alone.
  s.wonders = {};
  const WonderDef& def = wonderDef(WonderType::space);
  // Enough for one start, with 1000 left over.
  own().treasury = def.cost + 1000;
  // Two computer countries are already in the race.
  for (const char* id : {"USA", "CHN"}) {
    const int c = country(id);
    s.countries[static_cast<std::size_t>(c)].treasury = def.cost * 2;
    // start returns the reason for a refusal, so nullopt means the project was accepted.
    ASSERT_EQ(controller->simForTests().wonders().start(c, WonderType::space), std::nullopt) << id;
  }
  s.wonders.projects[0].p = s.wonders.projects[0].n * 0.4;
  const double before = own().treasury;

  navigate(page, controller.get(), ShowWondersSheet{});
  settle();
  ASSERT_NE(app.findChild<Wonders*>(), nullptr);
  // The answer is queued before the click, because the confirmation takes it while the click is
  // being handled.
  dialogs.answers = {true};
  click(QStringLiteral("wonder-start-space"));
  EXPECT_EQ(toast(), QStringLiteral("بدأ بناء «") + QString::fromStdString(def.name) +
                         QStringLiteral("»: السباق انطلق"));
  ASSERT_NE(controller->sim().wonders().projectOf(s.player), nullptr);
  EXPECT_DOUBLE_EQ(own().treasury, before - def.cost);
  EXPECT_NE(findByName<QAbstractButton>(&app, QStringLiteral("wonder-stop-space")), nullptr);
  // The two rivals and Egypt.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("wonder-race-space"))->text(),
            QStringLiteral("3 في السباق"));
  shoot(QStringLiteral("wonders-race-egy"));

  // Another start is refused while ours runs, and changes nothing.
  const std::string unchanged = s.toText();
  // Sent as a command and not by a click: the other wonders' start buttons are disabled while we
  // build, so a click would never reach the engine's own refusal.
  QFuture<bool> refused = runAct(page, *controller, GameCommand::startWonder(WonderType::canal));
  // The future finishes through the event loop, so it is awaited before its result is read.
  ASSERT_TRUE(test::await(refused));
  EXPECT_FALSE(refused.result());
  EXPECT_EQ(toast(), QStringLiteral("تبني «") + QString::fromStdString(def.name) +
                         QStringLiteral("» الآن: مشروع عظيم واحد في كل مرة"));
  EXPECT_EQ(s.toText(), unchanged);

  dialogs.answers = {true};
  click(QStringLiteral("wonder-stop-space"));
  EXPECT_EQ(toast(), QStringLiteral("أُوقف المشروع واسترددنا نصف تكلفته"));
  EXPECT_EQ(controller->sim().wonders().projectOf(s.player), nullptr);
  // The whole cost left at the start and half came back: cost + 1000 fell to 1000, then rose to
  // 1000 plus half the cost.
  EXPECT_DOUBLE_EQ(own().treasury, before - def.cost / 2);
  // Only our project goes; the two rivals race on.
  EXPECT_EQ(s.wonders.projects.size(), 2u);

  // Nothing left to stop: the engine refuses, and the world stays as it was.
  const std::string idle = s.toText();
  QFuture<bool> nothing = runAct(page, *controller, GameCommand::wonderCancel);
  ASSERT_TRUE(test::await(nothing));
  EXPECT_FALSE(nothing.result());
  EXPECT_EQ(toast(), QStringLiteral("لا يوجد مشروع عظيم قيد الإنشاء"));
  EXPECT_EQ(s.toText(), idle);
}

TEST_F(ResearchWondersRealWorldTest, AKingdomOf1200HasSixBranchesAndBuildsNoWonder) {
  play(loaded(GameAssets::medieval()), "FRA", kMedievalScenario);
  ASSERT_EQ(currentEra(), Era::medieval);
  // Money is plentiful, so the era is left as the reason for each refusal below.
  own().treasury = 1e9;
  navigate(page, controller.get(), ShowResearchSheet{});
  settle();
  EXPECT_EQ(app.findChildren<ResearchBranchCard*>().size(), 6);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("game-sheet-title"))->text(),
            QStringLiteral("العلوم والصنائع"));
  shoot(QStringLiteral("research-1200"));
  closeSheets();

  navigate(page, controller.get(), ShowWondersSheet{});
  // The sheet opens with its first cards and adds the others a frame later; without this the count
  // of 11 would fall short.
  settle();
  const QList<WonderCard*> cards = app.findChildren<WonderCard*>();
  EXPECT_EQ(cards.size(), 11);
  for (WonderCard* card : cards) {
    SCOPED_TRACE(card->objectName().toStdString());
    EXPECT_EQ(card->view().blocker, QStringLiteral("المشاريع العظمى لا تُبنى في هذا العصر"));
    EXPECT_FALSE(card->view().canStart);
  }
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("wonder-start-space"))->isEnabled());
  const std::string before = controller->state().toText();
  // The disabled button is one barrier; this checks that the engine refuses the same start by
  // itself.
  QFuture<bool> refused = runAct(page, *controller, GameCommand::startWonder(WonderType::space));
  ASSERT_TRUE(test::await(refused));
  EXPECT_FALSE(refused.result());
  EXPECT_EQ(controller->state().toText(), before);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The research sheet on the fixture world: its points and slots line, the
// branches of each era followed by the expansions, the branch card at each
// level, running and idle, its estimates, start and stop, the rush button
// online, and the sheet following the game only while it is shown.
#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <string_view>

#include "features/economy/capacity_panel.h"
#include "features/economy/research_sheet.h"
#include "game/guidance_fixture.h"
#include "game/rush.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "ui/durations.h"

#include "engine/economy/research_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/era.h"
#include "rules/research.h"

namespace dravik {
// Exercises the research sheet from its view functions up to the open widget. Most tests edit the
// player's running researches, levels or income in the state and then read researchSheetView,
// researchBranchView or a single ResearchBranchCard; clicks on a card go the other way and change
// that state. Expected times come from the engine's own estimate, so they follow the rules. The
// last test counts the sheet's builds to show when a refresh reaches it.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;
using B = TechBranch;

class ResearchSheetTest : public test::GuidanceTest {
 protected:
  // Each test begins with no running research, both expansion places empty and no levels reached.
  // The slot counts and the 300-point first level expected below depend on this.
  void SetUp() override {
    GuidanceTest::SetUp();
    open(fixtureState());
    own().research.clear();
    own().capWork.reset();
    own().capWork2.reset();
    own().tech.clear();
  }

  // The card is a child of the page and is shown at its preferred height, with one frame run so
  // that its layout is settled. Tests that need a fresh card delete the previous one, because a
  // card is built here from the state of the moment.
  ResearchBranchCard* card(B branch) {
    auto* c = new ResearchBranchCard(*controller, branch, page);
    c->resize(420, c->sizeHint().height());
    c->show();
    runFrame();
    return c;
  }
  QString name(B branch) { return QString::fromStdString(techBranchNames().at(enumIndex(branch))); }
  // The name comes as characters with a length, so the length is passed along and no terminating
  // zero is assumed.
  QString key(B branch) { return QString::fromLatin1(toName(branch).data(), toName(branch).size()); }
  double eta(B branch) { return controller->sim().research().etaDays(own(), branch); }
  QString time(double days) { return durations::playTime(controller->state().settings, days); }

  /// The open sheet's body.
  ResearchSheet* openSheet() {
    showResearchSheet(page, *controller);
    runFrame();
    return app.findChild<ResearchSheet*>();
  }
  /// The toast that comes up, taken off the screen; empty when none.
  QString toast() {
    // A toast needs frames to appear, so the check waits for two. Removing it after reading its
    // text lets the next call report only a newer toast, which is how a silent stop can be told
    // from a start.
    runFrame();
    runFrame();
    if (!currentToast() || currentToast()->removed()) return {};
    const QString text = currentToast()->text();
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return text;
  }
};

TEST_F(ResearchSheetTest, TheHeadLineGivesTheDaysPointsToOneDecimalAndTheUsedSlots) {
  struct Case {
    const char* what;
    double gdp;
    double points;
    int research;
    bool expansion;
    QString head;
  };
  const Case cases[] = {
      {"a research and an expansion fill two slots", 150'001, 12.34, 1, true,
       QStringLiteral("12.3 نقطة بحث يومياً · خانات البحث 2/2")},
      {"nothing runs in the one slot", 1'000, 0, 0, false,
       QStringLiteral("0.0 نقطة بحث يومياً · خانات البحث 0/1")},
      {"two researches of four slots, rounded up", 7'000'001, 8.96, 2, false,
       QStringLiteral("9.0 نقطة بحث يومياً · خانات البحث 2/4")},
  };
  // Past the first day the line reads the stored researchPerDay; on day 0 it would give the live
  // rate and ignore the case's points.
  controller->stateForTests().day = 30;  // the points of a day already passed
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    own().gdp = k.gdp;
    own().researchPerDay = k.points;
    own().research.clear();
    for (int i = 0; i < k.research; ++i)
      own().research.push_back({.branch = i == 0 ? B::economy : B::industry});
    own().capWork.reset();
    if (k.expansion) own().capWork = CapWork{.category = BuildingCategory::energy};
    EXPECT_EQ(
        researchSheetView(*controller).points,
        k.head + QStringLiteral(". ارفع ميزانية البحث والتعليم وابنِ الجامعات ومراكز الأبحاث لتسريع التقدم."));
  }

  // On the first day no day has counted yet: the line gives today's rate, the one the cards' times count by.
  controller->stateForTests().day = 0;
  // The stored figure is zero here, so a line that still read it would begin with 0.0.
  own().researchPerDay = 0;
  const double rate = controller->sim().research().pointsPerDay(own());
  // A rate of zero would make the check below unable to tell the live rate from the stored one.
  ASSERT_GT(rate, 0);
  EXPECT_TRUE(researchSheetView(*controller)
                  .points.startsWith(QString::number(rate, 'f', 1) + QStringLiteral(" نقطة بحث يومياً")))
      << researchSheetView(*controller).points.toStdString();
}

TEST_F(ResearchSheetTest, EachEraListsItsBranchesInOrderThenTheExpansions) {
  struct Case {
    Era era;
    std::vector<B> branches;
  };
  const Case cases[] = {
      {Era::modern,
       {B::economy, B::industry, B::energy, B::agriculture, B::land, B::air, B::drones, B::naval, B::missiles,
        B::space, B::cyber, B::society}},
      {Era::medieval, {B::economy, B::industry, B::agriculture, B::land, B::naval, B::society}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(toName(k.era));
    // The era is set twice on purpose: the scoped object holds for this iteration, and the state's
    // own field is set to match, so both sources of the era agree.
    const ScopedEra era(k.era);
    controller->stateForTests().era = k.era;
    // The page's widgets in layout order, the closing stretch last.
    auto order = [this] {
      // A layout item without a widget is reported as the stretch, which lets one list check the
      // order of the cards and the end of the column together.
      QStringList out;
      QLayout* column =
          findByName<QWidget>(app.findChild<ResearchSheet*>(), QStringLiteral("research-page"))->layout();
      for (int i = 0; i < column->count(); ++i)
        out << (column->itemAt(i)->widget() ? column->itemAt(i)->widget()->objectName()
                                            : QStringLiteral("stretch"));
      return out;
    };
    QStringList expected{QStringLiteral("research-points")};
    for (B b : k.branches) expected << QStringLiteral("research-") + key(b);
    // The first frame shows the first cards; the others and the expansions follow it. A rebuild comes whole.
    showResearchSheet(page, *controller);
    // This has to be read before any frame runs. At that point the page holds the points line, the
    // first kResearchCardsFirst cards and the stretch; the expansions panel is not there yet.
    EXPECT_EQ(order(), expected.mid(0, 1 + static_cast<qsizetype>(kResearchCardsFirst))
                           << QStringLiteral("stretch"));
    expected << QStringLiteral("capacity-research") << QStringLiteral("stretch");
    runFrame();
    ResearchSheet* body = app.findChild<ResearchSheet*>();
    ASSERT_NE(body, nullptr);
    // The title is the side menu's row for the era.
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("game-sheet-title"))->text(),
              k.era == Era::medieval ? QStringLiteral("العلوم والصنائع") : QStringLiteral("البحث والتطوير"));
    EXPECT_NE(findByName<QWidget>(&app, QStringLiteral("research-help")), nullptr);
    EXPECT_EQ(order(), expected);
    controller->refresh();
    // No frame runs between the refresh and this check, so a rebuild that added its cards in
    // stages, as the opening does, would fail here.
    EXPECT_EQ(order(), expected);
    // The count stays 1 in the second era as well, although the sheet has then been opened twice.
    EXPECT_EQ(controller->guide().visited().count(QStringLiteral("research")), 1u);
    SheetRoute::of(body)->close();
    // The closed sheet must be gone before the next era opens one, or the search by type could
    // find the old sheet.
    runFrame();
    runDeferredDeletes();
  }
}

// Levels run from 0 to 5. The cost shown is that of the next level, so a card at level 4 offers
// the last one for 12000 points, and a card at level 5 has no next level, no cost and no button.
TEST_F(ResearchSheetTest, ABranchCardAtEachLevel) {
  struct Case {
    int level;
    double cost;
    bool button;
  };
  const Case cases[] = {{0, 300, true}, {1, 900, true}, {4, 12000, true}, {5, 0, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    // The branch already has an entry after the first case, so its level is overwritten.
    own().tech.insertOrAssign(B::energy, k.level);
    ResearchBranchCard* c = card(B::energy);
    EXPECT_EQ(c->view().level, k.level);
    EXPECT_EQ(c->view().name, name(B::energy));
    EXPECT_EQ(c->findChildren<QAbstractButton*>().isEmpty(), !k.button);
    if (k.button) {
      // Looked up only while a button is expected; at level 5 this would ask for a sixth level.
      const TechDef& next = techDef(B::energy, k.level + 1);
      EXPECT_EQ(findByName<QLabel>(c, QStringLiteral("research-next-energy"))->text(),
                QStringLiteral("التالي: ") + QString::fromStdString(next.name) + QStringLiteral(" — ") +
                    QString::fromStdString(next.effect));
      EXPECT_EQ(findByName<QLabel>(c, QStringLiteral("research-line-energy"))->text(),
                QStringLiteral("التكلفة ") + QString::number(k.cost) + QStringLiteral(" نقطة · ~") +
                    time(eta(B::energy)));
      EXPECT_NE(findByName<QAbstractButton>(c, QStringLiteral("research-start-energy")), nullptr);
    } else {
      EXPECT_EQ(findByName<QLabel>(c, QStringLiteral("research-done-energy"))->text(),
                QStringLiteral("اكتمل هذا الفرع"));
      EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("research-next-energy")), nullptr);
    }
    delete c;
  }
}

// The estimate is the remaining points divided by the branch's share of the daily rate. Economy
// has 300 - 100 = 200 points left, and the second research halves its share, so the time doubles
// even though that branch has no progress yet.
TEST_F(ResearchSheetTest, TwoRunningBranchesShareTheDaysPoints) {
  own().research.push_back({.branch = B::economy, .points = 100});
  const double alone = eta(B::economy);
  ASSERT_GT(alone, 0);
  own().research.push_back({.branch = B::industry, .points = 0});
  // (300 - 100) at half the rate takes twice as long.
  EXPECT_NEAR(eta(B::economy), 2 * alone, 1e-9);
  for (B b : {B::economy, B::industry}) {
    SCOPED_TRACE(toName(b));
    const ResearchBranchView view = researchBranchView(*controller, b);
    EXPECT_TRUE(view.running);
    EXPECT_EQ(view.line, QString::number(std::llround(view.progress)) +
                             QStringLiteral(" / 300 · يكتمل خلال ") + time(eta(b)));
  }
  // The ten characters are the rounded progress, the slash and the cost with their spaces, which
  // ties the line to the 100 points set above.
  EXPECT_EQ(researchBranchView(*controller, B::economy).line.left(10), QStringLiteral("100 / 300 "));
}

// Follows one branch through idle, running and idle again. Each stage uses a newly built card, so
// what it shows comes from the state and not from what the previous card remembered.
TEST_F(ResearchSheetTest, StartToastsTheBranchAndStopDropsItsPointsWithoutAToast) {
  ResearchBranchCard* idle = card(B::land);
  auto* start = findByName<QAbstractButton>(idle, QStringLiteral("research-start-land"));
  ASSERT_NE(start, nullptr);
  start->click();
  EXPECT_EQ(toast(), QStringLiteral("بدأ البحث في ") + name(B::land));
  ASSERT_EQ(own().research.size(), 1u);
  EXPECT_EQ(own().research[0].branch, B::land);
  delete idle;

  // Progress is shown as a whole number, so 123.6 has to appear as 124.
  own().research[0].points = 123.6;
  ResearchBranchCard* running = card(B::land);
  EXPECT_NE(findByName<QWidget>(running, QStringLiteral("research-meter-land")), nullptr);
  EXPECT_TRUE(findByName<QLabel>(running, QStringLiteral("research-line-land"))
                  ->text()
                  .startsWith(QStringLiteral("124 / 300 · يكتمل خلال ")));
  EXPECT_EQ(running->findChild<QAbstractButton*>(QStringLiteral("research-start-land")), nullptr);
  auto* stop = findByName<QAbstractButton>(running, QStringLiteral("research-stop-land"));
  ASSERT_NE(stop, nullptr);
  stop->click();
  // An empty result means that no toast came up; the start's toast was already taken away by the
  // earlier call.
  EXPECT_EQ(toast(), QString());
  EXPECT_TRUE(own().research.empty());
  delete running;

  // The full cost of 300 is back on the idle card: the progress was dropped with the stop.
  ResearchBranchCard* again = card(B::land);
  EXPECT_TRUE(findByName<QLabel>(again, QStringLiteral("research-line-land"))
                  ->text()
                  .startsWith(QStringLiteral("التكلفة 300 نقطة · ~")));
}

// The meter and the stop take the room and the place of the start: a start grew the card by the meter,
// and the cards below and the card's own button moved under the pointer.
TEST_F(ResearchSheetTest, AStartedBranchKeepsItsCardsHeightAndItsButtonsPlace) {
  struct Shown {
    int height;
    int buttonY;
  };
  // Measures before clicking, since the click changes the state and may redraw the card. Only the
  // start button is pressed, so the first call leaves the branch running for the later ones, and
  // looking at the stop button does not end it. The button's top edge is taken in the card's
  // coordinates; -1 stands for a missing button.
  auto shown = [this](const char* button) {
    ResearchBranchCard* c = card(B::land);
    auto* b = findByName<QAbstractButton>(c, QString::fromLatin1(button));
    EXPECT_NE(b, nullptr) << button;
    const Shown out{c->sizeHint().height(), b ? b->mapTo(c, QPoint(0, 0)).y() : -1};
    if (b && std::string_view(button) == "research-start-land") b->click();
    delete c;
    return out;
  };
  const Shown idle = shown("research-start-land");
  ASSERT_EQ(own().research.size(), 1u);
  // No progress and partial progress give meters and lines of different content, and neither may
  // alter the height or move the button.
  for (double points : {0.0, 123.6}) {
    SCOPED_TRACE(points);
    own().research[0].points = points;
    const Shown running = shown("research-stop-land");
    EXPECT_EQ(running.height, idle.height);
    EXPECT_EQ(running.buttonY, idle.buttonY);
  }
}

// The single slot is taken by another branch, so the click must leave the list of researches as it
// was. The number in the message is the slot count.
TEST_F(ResearchSheetTest, ARefusedStartShowsTheEnginesReason) {
  own().gdp = 1'000;  // one slot
  own().research.push_back({.branch = B::economy});
  ResearchBranchCard* c = card(B::air);
  findByName<QAbstractButton>(c, QStringLiteral("research-start-air"))->click();
  EXPECT_EQ(toast(), QStringLiteral("كل خانات البحث مشغولة (1)"));
  EXPECT_EQ(own().research.size(), 1u);
}

// The key and the button follow different rules. The key exists for a running branch online; the
// button also needs something worth finishing. At 299.999 of 300 points the key is there but the
// button is not.
TEST_F(ResearchSheetTest, TheRushButtonStandsOnlineWhileSomethingIsLeftToFinish) {
  struct Case {
    const char* what;
    bool online;
    std::optional<double> points;  // none: not running
    bool rush;
  };
  const Case cases[] = {
      {"offline", false, 0.0, false},
      {"online and far from done", true, 0.0, true},
      {"online and all but done", true, 299.999, false},
      {"online and idle", true, std::nullopt, false},
  };
  test::FakeOnlineSession session;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    controller->online().setSession(k.online ? &session : nullptr);
    own().research.clear();
    if (k.points) own().research.push_back({.branch = B::cyber, .points = *k.points});
    ResearchBranchCard* c = card(B::cyber);
    EXPECT_EQ(c->view().rushKey.has_value(), k.online && k.points.has_value());
    if (c->view().rushKey) {
      EXPECT_EQ(*c->view().rushKey, QStringLiteral("rush:research:cyber"));
    }
    EXPECT_EQ(c->findChild<QAbstractButton*>(QStringLiteral("rush-button")) != nullptr, k.rush);
    delete c;
  }
  // The session lives on this test's stack, so the controller has to let go of it before it is
  // destroyed.
  controller->online().setSession(nullptr);
}

TEST_F(ResearchSheetTest, TheOpenSheetFollowsTheGameOnlyWhileShown) {
  ResearchSheet* body = openSheet();
  ASSERT_NE(body, nullptr);
  const int first = body->builds();
  own().research.push_back({.branch = B::naval, .points = 10});
  controller->refresh();
  // Read before a frame runs: the refresh itself rebuilds a visible sheet, once.
  EXPECT_EQ(body->builds(), first + 1);
  runFrame();
  EXPECT_NE(findByName<QAbstractButton>(body, QStringLiteral("research-stop-naval")), nullptr);

  body->hide();
  controller->refresh();
  // The hidden sheet skips the refresh, so the count stays where the visible one left it.
  EXPECT_EQ(body->builds(), first + 1);
  body->show();

  // The pointer clears itself when the sheet is destroyed. This proves that closing deletes the
  // sheet and does not merely hide it, and that takes a frame and the deferred deletions.
  const QPointer<ResearchSheet> gone(body);
  SheetRoute::of(body)->close();
  runFrame();
  runDeferredDeletes();
  EXPECT_TRUE(gone.isNull());
  controller->refresh();  // nothing listens any more
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

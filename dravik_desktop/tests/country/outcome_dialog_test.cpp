// The end of a single-player game: what each outcome shows and offers, what
// the profile records before the dialog, the ways on, and the game screen
// opening the dialog again for a later outcome.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "core/theme/accent_colors.h"
#include "features/country/outcome_dialog.h"
#include "features/game/game_screen.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "model/json_util.h"

namespace dravik {
// Ends a game in every way the dialog knows and follows what comes of it. The first tests check
// the plain view computed from a state; the fixture tests then open the dialog on a page, press
// its buttons and read the profile, the state and the page stack. The profile is written during
// the call that shows the dialog, while the dialog itself is looked for after a frame. The last
// test lets the game screen do the opening, driven by a refresh.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

// A fixture world that has just ended with the given status. The outcome's day equals the state's
// day, so a test that moves one must move the other too.
GameState finished(const char* status) {
  GameState s = fixtureState();
  s.outcome = Outcome{.status = status, .title = "العنوان", .body = "النص", .day = s.day};
  return s;
}

// Six statuses fall into three groups: a victory can be played on, a lost election and a coup go
// on under a new government, and the other three lead only to the main menu.
TEST(OutcomeViewTest, EachOutcomeHasItsIconColourAndWaysOn) {
  using W = OutcomeWay;
  const struct {
    const char* status;
    const char* icon;
    unsigned int color;
    std::vector<std::pair<QString, W>> actions;
  } cases[] = {
      {"victory",
       "emoji_events",
       0xFFF59E0B,
       {{"متابعة اللعب", W::continuePlaying}, {"القائمة الرئيسية", W::mainMenu}}},
      {"electionLost",
       "how_to_vote",
       0xFFA78BFA,
       {{"متابعة بقيادة جديدة", W::newGovernment}, {"القائمة الرئيسية", W::mainMenu}}},
      {"coup",
       "how_to_vote",
       0xFFA78BFA,
       {{"متابعة بقيادة جديدة", W::newGovernment}, {"القائمة الرئيسية", W::mainMenu}}},
      {"ended", "flag", 0xFFEF4444, {{"القائمة الرئيسية", W::mainMenu}}},
      {"defeat", "flag", 0xFFEF4444, {{"القائمة الرئيسية", W::mainMenu}}},
      {"surrender", "flag", 0xFFEF4444, {{"القائمة الرئيسية", W::mainMenu}}},
  };
  for (const auto& c : cases) {
    // Names the status in a failure, since all cases share the same lines.
    SCOPED_TRACE(c.status);
    const OutcomeView view = outcomeView(finished(c.status));
    EXPECT_EQ(view.icon, iconNamed(c.icon));
    EXPECT_EQ(view.color, c.color);
    EXPECT_EQ(view.actions, c.actions);
    EXPECT_EQ(view.title, QStringLiteral("العنوان"));
  }
  // Title and body are optional in the outcome; without them the view gives empty strings.
  GameState untitled = finished("defeat");
  untitled.outcome.title.reset();
  untitled.outcome.body.reset();
  EXPECT_TRUE(outcomeView(untitled).title.isEmpty());
  EXPECT_TRUE(outcomeView(untitled).body.isEmpty());
}

TEST(OutcomeViewTest, TheTilesShowDateRankGdpAndBattlesWon) {
  GameState s = finished("defeat");
  CountryState& me = s.countries[static_cast<std::size_t>(s.player)];
  me.rank = 3;
  me.gdp = 125000;
  // A fractional statistic, to show that the tile rounds and does not cut: 6.6 reads 7.
  s.stats.insertOrAssign("battlesWon", 6.6);
  const OutcomeView view = outcomeView(s);
  ASSERT_EQ(view.tiles.size(), 4u);
  EXPECT_EQ(view.tiles[0].label, QStringLiteral("التاريخ"));
  EXPECT_EQ(view.tiles[0].value, Fmt::date(s.date()));
  EXPECT_EQ(view.tiles[1].label, QStringLiteral("الترتيب"));
  EXPECT_EQ(view.tiles[1].value, QStringLiteral("#3"));
  EXPECT_EQ(view.tiles[1].color, 0xFFF59E0Bu);
  EXPECT_EQ(view.tiles[2].label, QStringLiteral("الناتج"));
  EXPECT_EQ(view.tiles[2].value, Fmt::money(125000));
  EXPECT_EQ(view.tiles[2].color, Kit::green);
  EXPECT_EQ(view.tiles[3].label, QStringLiteral("المعارك المكسوبة"));
  EXPECT_EQ(view.tiles[3].value, QStringLiteral("7"));
  EXPECT_EQ(view.tiles[3].color, Kit::red);
}

// Counts the calls of the closing callback, so that a test can tell a dialog that was really left
// from one still open.
class OutcomeDialogTest : public test::GuidanceTest {
 protected:
  // Closed routes are skipped because one can still be a child of the app for a while. Null
  // therefore means that no dialog is open, not that none was ever made.
  DialogRoute* dialog() const {
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (!d->closed()) return d;
    return nullptr;
  }
  // A failed ASSERT here leaves only this helper, and the test goes on after the call.
  void click(const QString& name) {
    ASSERT_NE(dialog(), nullptr);
    auto* button = findByName<QAbstractButton>(dialog(), name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    runFrame();
  }
  // The atlas id of the player's country, which is the form the profile keeps its flags in.
  QString code() const {
    return QString::fromStdString(
        controller->state().atlasRef().countries[static_cast<std::size_t>(controller->state().player)].id);
  }
  int closed = 0;
  std::function<void()> onClose = [this] { ++closed; };
};

TEST_F(OutcomeDialogTest, ADailyVictoryRecordsTheFlagAndTheScoreBeforeTheDialog) {
  GameState s = finished("victory");
  // The day of the challenge is stored as one number, year, month and day side by side: 20261214
  // becomes the profile's key 2026-12-14.
  s.stats.insertOrAssign("daily", 20261214.0);
  // The best score is kept rounded: 812.6 is recorded as 813.
  own(s).score = 812.6;
  GameController& c = open(std::move(s));
  showOutcomeDialog(page, c, onClose);
  // Checked before any frame runs: the records must be there as soon as the call returns, not when
  // the player presses a button.
  EXPECT_TRUE(profile.flags().contains(code()));
  EXPECT_EQ(profile.dailyBest(QStringLiteral("2026-12-14")), 813);
  EXPECT_TRUE(profile.unlocked().contains(QStringLiteral("victory")));
  // take() is compared with a single heavy pulse, so a second one would fail as well.
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(findByName<QLabel>(dialog(), QStringLiteral("outcome-title"))->text(), QStringLiteral("العنوان"));
  EXPECT_EQ(dialog()->findChildren<StatTile*>().size(), 4);
  // Neither a tap outside nor Escape closes it.
  QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::keyClick(dialog(), Qt::Key_Escape);
  runFrame();
  // An outcome must be answered by one of its buttons, so the callback has not run either.
  EXPECT_NE(dialog(), nullptr);
  EXPECT_EQ(closed, 0);
}

// Every tile stands whole, the longest date of the year ("31 ديسمبر 2026") among them: the date of a
// daily challenge played to its last days read "31 ديسمبر 20…".
TEST_F(OutcomeDialogTest, EveryTileStandsWholeOnTheLastDayOfTheYear) {
  GameState s = finished("victory");
  // Steps day by day to a 31 December. 800 steps span more than two years, so one is met from any
  // starting date, while the bound keeps a fault in the calendar from looping forever.
  for (int step = 0;
       step < 800 && !(s.date().month() == std::chrono::December && s.date().day() == std::chrono::day(31));
       ++step)
    ++s.day;
  ASSERT_EQ(s.date().day(), std::chrono::day(31));
  // finished() set this from the old day, so it has to follow the move.
  s.outcome.day = s.day;
  // Seven digits, to give the GDP tile a long value as well.
  own(s).gdp = 1'234'567;
  GameController& c = open(std::move(s));
  showOutcomeDialog(page, c, onClose);
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  const QList<StatTile*> tiles = dialog()->findChildren<StatTile*>();
  ASSERT_EQ(tiles.size(), 4);
  // A tile narrower than its needed width would cut its text short.
  for (const StatTile* tile : tiles)
    EXPECT_GE(tile->width(), tile->neededWidth()) << tile->objectName().toStdString();
}

TEST_F(OutcomeDialogTest, ADefeatRecordsNoFlagAndNoDailyScore) {
  GameController& c = open(finished("defeat"));
  showOutcomeDialog(page, c, onClose);
  runFrame();
  EXPECT_FALSE(profile.flags().contains(code()));
  // The streak stays at zero since no daily result was recorded.
  EXPECT_EQ(profile.dailyStreak(), 0);
  EXPECT_NE(findByName<QWidget>(dialog(), QStringLiteral("outcome-action-0")), nullptr);
  // findChild returns null when nothing matches, which is the wanted result: a defeat offers one
  // way on.
  EXPECT_EQ(dialog()->findChild<QWidget*>(QStringLiteral("outcome-action-1")), nullptr);
}

TEST_F(OutcomeDialogTest, WithTheScreenGoneTheProfileIsStillUpdatedAndNoDialogShows) {
  GameController& c = open(finished("victory"));
  // A null page stands for a screen that has gone away. The callback then runs within the call, so
  // a caller waiting for it is not left hanging, and the records are still made.
  showOutcomeDialog(nullptr, c, onClose);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(profile.flags().contains(code()));
  runFrame();
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(OutcomeDialogTest, ContinuingAfterAVictoryKeepsTheAcknowledgementInTheSave) {
  GameController& c = open(finished("victory"));
  // Set by hand, as the game screen would have done on opening the dialog, so that the check below
  // sees continuing clear it.
  c.alerts().setOutcomeShown(true);
  showOutcomeDialog(page, c, onClose);
  runFrame();
  click(QStringLiteral("outcome-action-0"));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_FALSE(c.alerts().outcomeShown());
  EXPECT_EQ(c.state().outcome.status, "playing");
  // The acknowledgement has to reach the saved form, where the flag is written as the number 1.0.
  // The state itself is already back to playing.
  EXPECT_NE(writeJson(c.state().toJson()).find(R"("victoryAck":1.0)"), std::string::npos);
}

TEST_F(OutcomeDialogTest, ANewGovernmentTakesOverAfterALostElectionAndTheClockRunsAgain) {
  GameState s = finished("electionLost");
  own(s).leader = "القائد القديم";
  GameController& c = open(std::move(s));
  // As above, the flag is raised first so that its clearing can be seen.
  c.alerts().setOutcomeShown(true);
  showOutcomeDialog(page, c, onClose);
  runFrame();
  click(QStringLiteral("outcome-action-0"));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(c.alerts().outcomeShown());
  EXPECT_EQ(c.state().outcome.status, "playing");
  // Only a change of leader is required; the new name is left open. Approval and legitimacy start
  // again at the fixed values 55 and 70.
  EXPECT_NE(own().leader, "القائد القديم");
  EXPECT_EQ(own().approval, 55);
  EXPECT_EQ(own().legitimacy, 70);
  const std::int64_t day = c.state().day;
  c.clock().setSpeed(1);
  // One day's length at speed 1 plus a millisecond: enough to pass one day boundary and too little
  // for a second.
  clock.advance(DayClock::kDayMs[1] + 1);
  EXPECT_EQ(c.state().day, day + 1);
  c.clock().pause();
}

TEST_F(OutcomeDialogTest, TheMainMenuLeavesWithoutSaving) {
  GameController& c = open(finished("defeat"));
  auto* above = new QWidget;
  // A second page on the stack, so that leaving has something to remove: the depth must fall to 1,
  // the bottom page alone.
  app.pages().push(above);
  runFrame();
  const int depth = app.pages().depth();
  showOutcomeDialog(page, c, onClose);
  runFrame();
  click(QStringLiteral("outcome-action-0"));
  EXPECT_EQ(closed, 1);
  EXPECT_LT(app.pages().depth(), depth);
  EXPECT_EQ(app.pages().depth(), 1);
  // Qt gives an empty list for a folder that does not exist too, so this holds whether or not the
  // saves folder was ever made.
  EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/saves")).entryList(QDir::Files).isEmpty());
}

TEST_F(OutcomeDialogTest, WithHapticsOffTheOutcomeGivesNoPulse) {
  GameController& c = open(finished("coup"));
  // Switched off before the dialog is shown, since the pulse belongs to the showing.
  profile.setHaptics(false);
  showOutcomeDialog(page, c, onClose);
  runFrame();
  EXPECT_NE(dialog(), nullptr);
  EXPECT_TRUE(haptics.take().empty());
}

TEST_F(OutcomeDialogTest, TheGameScreenOpensItAgainForALaterOutcome) {
  Navigator::install(nullptr);  // the program's own panels
  profile.setTutorialDone();
  GameController& c = open(finished("victory"));
  app.pages().push(new GameScreen(c));
  runFrame();
  // The state was already finished when the screen was pushed; the refresh is the change that
  // makes it look.
  c.refresh();  // the screen checks its dialogs after a change
  runFrame();
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  // Raised by the screen this time, not by the test. Continuing lowers it again, as the victory
  // test shows, which leaves room for a later outcome.
  EXPECT_TRUE(c.alerts().outcomeShown());
  click(QStringLiteral("outcome-action-0"));
  runFrame();
  EXPECT_EQ(dialog(), nullptr);
  // A defeat later on: the dialog comes back, with the main menu alone.
  c.stateForTests().outcome = Outcome{.status = "defeat", .title = "الهزيمة"};
  // The outcome was written straight into the state, which tells nobody, so the screen has to be
  // prompted again.
  c.refresh();
  runFrame();
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(findByName<QLabel>(dialog(), QStringLiteral("outcome-title"))->text(), QStringLiteral("الهزيمة"));
  EXPECT_EQ(dialog()->findChild<QWidget*>(QStringLiteral("outcome-action-1")), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

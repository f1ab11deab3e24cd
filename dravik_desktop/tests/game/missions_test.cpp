// The beginner guide: where it stands, passing the steps that are done with
// one claim and one notice each, the step card and the guide sheet.
#include <QLabel>
#include <QPointer>

#include "features/game/guide_sheet.h"
#include "features/game/missions.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/celebration.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"

namespace dravik {
// Drives the beginner guide through a GameController opened on a prepared GameState, then reads
// back what passing a step leaves behind. Progress is held in two places, the "mission" statistic
// and the country's guideDone ids, and the tests set one or both to place the guide. A step passes
// through visit() or check(); in single player the claim lands in guideDone, while online it goes
// out as a "guide" command through the fake session. The later tests build the card and the sheet
// on the same state and click their buttons, looking widgets up by object name.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

// Takes the ids from the front of missionDefs(), so the result is an unbroken run from the first
// step. The index is not checked, so n must stay within the table; 13 is the largest value passed
// here.
std::vector<std::string> firstIds(int n) {
  std::vector<std::string> ids;
  for (int i = 0; i < n; ++i) ids.push_back(missionDefs()[static_cast<std::size_t>(i)].id.toStdString());
  return ids;
}

// Keeps the order of the toast list, which lets a test check which step was announced first.
QStringList toastTexts(const GameController& c) {
  QStringList out;
  for (const NoticePtr& n : c.alerts().toasts()) out << QString::fromStdString(n->text);
  return out;
}

// Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. A command
// of another kind is reported and its "s" argument is still read.
std::string guideStep(const GameCommand& command) {
  EXPECT_EQ(command.t, "guide");
  return std::string(command.a.at("s").as_string());
}

class GuideTest : public test::GuidanceTest {
 protected:
  test::FakeOnlineSession session;
};

// With 7 stored and two claimed the index is max(7, 2) = 7; with 3 stored and all thirteen claimed
// it is 13. The claimed side counts an unbroken run from the first step: the online test below
// claims just "time" and the guide still begins at "capital".
TEST_F(GuideTest, TheCurrentStepIsTheFurtherOfTheStoredAndTheClaimed) {
  const struct {
    const char* name;
    std::optional<double> stored;
    int claimed;
    int index;
  } cases[] = {
      {"a new game", std::nullopt, 0, 0},     {"four claimed, nothing stored", std::nullopt, 4, 4},
      {"stored 7 with two claimed", 7, 2, 7}, {"stored 6.6 rounds up", 6.6, 0, 7},
      {"every id claimed", 3, 13, 13},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    // Written only when the case has a value, so the empty cases test a missing key and not a
    // stored zero.
    if (k.stored) s.stats.insertOrAssign("mission", *k.stored);
    own(s).guideDone = firstIds(k.claimed);
    GameController& c = open(std::move(s));
    EXPECT_EQ(c.guide().index(), k.index);
    // Index 13 is one past the last step, where current() is null. Code that reads the current
    // step has to check for that before using its id.
    if (k.index < 13) {
      EXPECT_EQ(c.guide().current()->id, missionDefs()[static_cast<std::size_t>(k.index)].id);
    } else {
      EXPECT_EQ(c.guide().current(), nullptr);
    }
  }
}

// The flag is a double among the statistics, so the comparison has to be exact: 0.5 and 0 leave
// the card on show just as a missing key does.
TEST_F(GuideTest, OnlyExactlyOneHidesTheCard) {
  const struct {
    std::optional<double> stored;
    bool hidden;
  } cases[] = {{std::nullopt, false}, {0.5, false}, {1, true}, {0, false}};
  for (const auto& k : cases) {
    GameState s = fixtureState();
    if (k.stored) s.stats.insertOrAssign("missionsHidden", *k.stored);
    // The -1 is printed in a failure message to stand for a missing key; it is not stored.
    EXPECT_EQ(open(std::move(s)).guide().hidden(), k.hidden) << k.stored.value_or(-1);
  }
  // Continues with the controller of the last case, where the stored flag is 0. Hiding writes 1
  // and resume() writes 0 instead of removing the key, so both reads below find a value to
  // dereference.
  GameController& c = *controller;
  c.guide().setHidden(true);
  EXPECT_EQ(*c.state().stats.get("missionsHidden"), 1.0);
  c.guide().resume();
  EXPECT_EQ(*c.state().stats.get("missionsHidden"), 0.0);
}

// Visiting the map meets "capital", and "time" is already met, so both pass on one visit. The
// guide then stops at index 2, since nothing has met "economy". Two steps must leave two claims,
// two toasts and two haptics, in step order.
TEST_F(GuideTest, StepsDoneTogetherPassInOneCallEachWithItsClaimAndNotice) {
  GameState s = fixtureState();
  s.day = 13;
  // Day 13 less start day 10 gives the three days "time" asks for, before the visit is made.
  s.stats.insertOrAssign("missionStartDay", 10);
  GameController& c = open(std::move(s));
  c.guide().visit(QStringLiteral("map"));
  runFrame();
  EXPECT_EQ(*c.state().stats.get("mission"), 2.0);
  EXPECT_EQ(own().guideDone, (std::vector<std::string>{"capital", "time"}));
  const QStringList notices = toastTexts(c);
  // An ASSERT, since the lines below index both entries.
  ASSERT_EQ(notices.size(), 2);
  // Only the start is compared, which leaves the reward amount out of the test.
  EXPECT_TRUE(notices[0].startsWith(QStringLiteral("أنجزت خطوة \"افتح خريطة العالم\" — مكافأة الخطوة: ")))
      << notices[0].toStdString();
  EXPECT_TRUE(notices[1].startsWith(QStringLiteral("أنجزت خطوة \"شغّل الزمن\" — ")))
      << notices[1].toStdString();
  EXPECT_EQ(haptics.take(), (std::vector<Haptic>{Haptic::selection, Haptic::selection}));
}

// The first check() stores day 40 as the start. Day 42 is two days on and the step stays; day 43
// is three days on and it passes. If a later check wrote the start day again, the difference would
// fall back to zero and the step could not pass.
TEST_F(GuideTest, TheStartDayIsWrittenOnceAndTimeNeedsThreeDays) {
  GameState s = fixtureState();
  s.day = 40;
  // With "capital" already claimed the guide opens at "time", the step under test.
  own(s).guideDone = {"capital"};
  GameController& c = open(std::move(s));
  c.guide().check();
  EXPECT_EQ(*c.state().stats.get("missionStartDay"), 40.0);
  // Moving the day by hand does not pass the step, so check() is called after each change.
  c.stateForTests().day = 42;
  c.guide().check();
  EXPECT_EQ(c.guide().index(), 1);
  c.stateForTests().day = 43;
  c.guide().check();
  EXPECT_EQ(*c.state().stats.get("missionStartDay"), 40.0);
  EXPECT_EQ(c.guide().index(), 2);
}

// No day goes by here, yet "time" passes along with "capital". An unclaimed step sends a command
// and shows no notice at that point. A step whose id is already in guideDone sends nothing, but it
// still moves the guide on and says that its reward was taken earlier.
TEST_F(GuideTest, OnlineTheTimeStepPassesAtOnceAndAClaimedStepSendsNothing) {
  const struct {
    const char* name;
    std::vector<std::string> claimed;
    std::vector<std::string> sent;
    QStringList notices;
  } cases[] = {
      {"nothing claimed", {}, {"capital", "time"}, {}},
      {"time already claimed",
       {"time"},
       {"capital"},
       {QStringLiteral("أنجزت خطوة \"شغّل الزمن\" (مكافأتها استُلمت سابقاً)")}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Declared inside the loop, so it dies at the end of each case. The controller is given its
    // address, which is why the case ends by resetting the controller first.
    test::FakeOnlineSession link;
    GameState s = fixtureState();
    own(s).guideDone = k.claimed;
    GameController& c = open(std::move(s));
    c.online().setSession(&link);
    c.guide().visit(QStringLiteral("map"));
    runFrame();
    std::vector<std::string> sent;
    for (const GameCommand& command : link.sent) sent.push_back(guideStep(command));
    EXPECT_EQ(sent, k.sent);
    EXPECT_EQ(toastTexts(c), k.notices);
    // The position is already 2 while the commands are still waiting for answers: the guide does
    // not wait for the server to move on.
    EXPECT_EQ(*c.state().stats.get("mission"), 2.0);
    // A refused answer is dropped without a word.
    while (!link.waiting.empty()) link.answer(CommandResult::fail("استلمت مكافأة هذه الخطوة من قبل"));
    // The refusals must add no toast, so the same list is expected a second time.
    runFrame();
    EXPECT_EQ(toastTexts(c), k.notices);
    controller.reset();
  }
}

// Twelve ids are claimed and the last step is then passed. In single player the claim itself
// brings the count to thirteen and the celebration follows. Online a successful answer is not
// enough while the client's world still lists twelve ids, and a refusal gives nothing either.
TEST_F(GuideTest, TheFinaleComesOnlyWithASuccessfulAnswerAndThirteenIds) {
  const struct {
    const char* name;
    bool online;
    bool ok;
    bool celebrated;
  } cases[] = {
      {"single player: the thirteenth claim", false, true, true},
      {"online: the answer before the server's world holds the thirteenth", true, true, false},
      {"online: refused", true, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    test::FakeOnlineSession link;
    GameState s = fixtureState();
    own(s).guideDone = firstIds(12);
    GameController& c = open(std::move(s));
    if (k.online) c.online().setSession(&link);
    // The two names check two ways to pass one step: visiting "season" online sends the claim for
    // "ranking".
    c.guide().visit(k.online ? QStringLiteral("season") : QStringLiteral("ranking"));
    if (k.online) {
      ASSERT_EQ(link.sent.size(), 1u);
      EXPECT_EQ(guideStep(link.sent[0]), "ranking");
      // Only the answer arrives here. No new server state follows it, so guideDone still holds
      // twelve ids in the accepted case.
      link.answer(k.ok ? CommandResult::done("أتممت دليل المبتدئين!") : CommandResult::fail("لا"));
    }
    runFrame();
    // The guide ends in all three cases, the refused one included; the celebration is what
    // differs.
    EXPECT_EQ(c.guide().index(), 13);
    const CelebrationPtr& shown = c.celebration().value();
    EXPECT_EQ(shown != nullptr, k.celebrated);
    if (shown) {
      EXPECT_EQ(shown->title, QStringLiteral("أتممت دليل المبتدئين!"));
    }
    // Closed while link still exists, because the controller holds a pointer to it.
    controller.reset();
  }
}

// Calls the check function of a step directly, without going through the guide's order, so a late
// step can be tested without passing those before it.
TEST_F(GuideTest, EachStepsTestReadsTheGame) {
  struct Case {
    const char* id;
    std::function<void(GameController&)> make;
  };
  // Eleven of the thirteen steps; "capital" and "time" are passed in the tests above. "build" and
  // "complete" are both met by the same statistic, "built" at 1.
  const Case cases[] = {
      {"economy", [](GameController& c) { c.guide().visit(QStringLiteral("economy")); }},
      {"resources", [](GameController& c) { c.selection().setMode(MapMode::resources); }},
      {"build", [](GameController& c) { c.stateForTests().stats.insertOrAssign("built", 1); }},
      {"research",
       [](GameController& c) { c.stateForTests().countries[0].research.push_back(ResearchSlot{}); }},
      {"event", [](GameController& c) { c.stateForTests().stats.insertOrAssign("eventsAnswered", 1); }},
      {"army_select", [](GameController& c) { c.guide().visit(QStringLiteral("army")); }},
      {"army_move",
       [](GameController& c) {
         // The army belongs to the player and has a path of one province, which is enough to count
         // as moving.
         Army a(77, c.state().player, "المتحرك", fixture::province::arvWest, {{UnitType::infantry, 1}});
         a.path = {fixture::province::arvNorth};
         c.stateForTests().armies.push_back(a);
       }},
      {"recruit",
       [](GameController& c) { c.stateForTests().countries[0].production.push_back(ProductionOrder{}); }},
      {"diplomacy",
       [](GameController& c) {
         // The key packs two countries into one number, the player's id times 1000 plus the other
         // country's: player 2 and country 5 would give 2005.
         c.stateForTests().visits.insertOrAssign(c.stateForTests().player * 1000 + fixture::country::mirel,
                                                 5);
       }},
      {"complete", [](GameController& c) { c.stateForTests().stats.insertOrAssign("built", 1); }},
      {"ranking", [](GameController& c) { c.guide().visit(QStringLiteral("ranking")); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    const auto def = std::find_if(missionDefs().begin(), missionDefs().end(),
                                  [&](const GuideMission& d) { return d.id == QLatin1String(k.id); });
    // Stops the test when an id is not in the table, before the end iterator would be
    // dereferenced.
    ASSERT_NE(def, missionDefs().end());
    GameController& c = open(fixtureState());
    // The step must be unmet on the plain fixture first; otherwise the second check would pass
    // without the change having done anything.
    EXPECT_FALSE(def->check(c));
    k.make(c);
    EXPECT_TRUE(def->check(c));
    controller.reset();
  }
}

// Four claimed steps put the guide at index 4, which the card shows counted from one as 5/13.
TEST_F(GuideTest, TheStepCardFoldsShowsItsPlaceAndHides) {
  GameState s = fixtureState();
  own(s).guideDone = firstIds(4);
  GameController& c = open(std::move(s));
  auto* card = new MissionCard(c, page);
  card->resize(440, 300);
  card->show();
  runFrame();
  EXPECT_EQ(findByName<LineText>(card, QStringLiteral("mission-step"))->text(),
            QStringLiteral("خطوة 5/13: "));
  EXPECT_EQ(findByName<LineText>(card, QStringLiteral("mission-title"))->text(),
            QStringLiteral("ابدأ أول مشروع"));
  // Plain text format keeps Qt from reading the step's text as markup, which a label's default
  // format may do.
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("mission-how"))->textFormat(), Qt::PlainText);

  // For the step on show, "build", the button asks the navigator for the buildings screen on tab
  // 1.
  findByName<QAbstractButton>(card, QStringLiteral("mission-show"))->click();
  EXPECT_EQ(navigator.last<ShowBuildings>().tab, 1);

  QTest::mouseClick(findByName(card, QStringLiteral("mission-header")), Qt::LeftButton, {}, QPoint(5, 5));
  runFrame();
  // A widget passed to deleteLater() remains a child until its deletion runs. Without this call
  // the search below could still find the label of the unfolded card.
  test::runDeferredDeletes();
  EXPECT_FALSE(card->expanded());
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("mission-how")), nullptr);

  card->setExpanded(true);
  findByName<QAbstractButton>(card, QStringLiteral("mission-hide"))->click();
  EXPECT_TRUE(c.guide().hidden());
  // The card goes before the controller it was built on, not later with its parent page.
  delete card;
}

// Rebuilding with the same content must leave the widgets in place, and a new step must replace
// them. The header serves as the sample: the step line alone could not tell a kept widget from an
// equal new one.
TEST_F(GuideTest, AStepCardRebuiltWithNothingNewKeepsItsWidgets) {
  struct Case {
    const char* name;
    std::function<void(GameController&)> change;
    bool kept;
    QString step;  // the step line after the rebuild
  };
  const Case cases[] = {
      {"a day with nothing new", [](GameController&) {}, true, QStringLiteral("خطوة 5/13: ")},
      {"the next step", [](GameController& c) { own(c.stateForTests()).guideDone = firstIds(5); }, false,
       QStringLiteral("خطوة 6/13: ")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    own(s).guideDone = firstIds(4);
    GameController& c = open(std::move(s));
    auto* card = new MissionCard(c, page);
    card->rebuild();
    // A QPointer turns null when its widget is destroyed, where a plain pointer would be left
    // dangling.
    const QPointer<QWidget> header = findByName(card, QStringLiteral("mission-header"));
    k.change(c);
    card->rebuild();
    // Lets pending deletions happen before the pointer is tested; a header merely scheduled for
    // deletion would still look kept.
    test::runDeferredDeletes();
    EXPECT_EQ(!header.isNull(), k.kept);
    EXPECT_EQ(findByName<LineText>(card, QStringLiteral("mission-step"))->text(), k.step);
    delete card;
    controller.reset();
  }
}

// The stored 3 puts the guide at "resources". "time" and "economy" get a check mark for lying
// before it although they are unpaid, and "ranking" gets one for being paid although it lies
// after.
TEST_F(GuideTest, TheGuideSheetMarksDoneAndCurrentStepsAndTogglesSkipping) {
  GameState s = fixtureState();
  own(s).gdp = 10000;
  own(s).guideDone = {"capital", "ranking"};
  s.stats.insertOrAssign("mission", 3);
  GameController& c = open(std::move(s));
  showGuide(page, c);
  runFrame();
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("guide-heading"))->text(),
            QStringLiteral("تعلّم القيادة خطوة بخطوة"));
  // Counts the claimed ids, two of them, and not the four check marks.
  EXPECT_TRUE(
      findByName<QLabel>(&app, QStringLiteral("guide-summary"))
          ->text()
          .startsWith(QStringLiteral("أنجزت 2 من 13 خطوة. كل خطوة تمنحك 50 مليون $ و10 نفوذ، وإتمام الدليل "
                                     "يمنحك مكافأة كبرى: 500 مليون $ و50 نفوذ.")));
  // Before the current step, or paid: a check mark and no how or why.
  for (const char* id : {"capital", "time", "economy", "ranking"}) {
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("guide-") + QLatin1String(id) + QStringLiteral("-mark"))
                  ->text(),
              QStringLiteral("✓"))
        << id;
    EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("guide-") + QLatin1String(id) + QStringLiteral("-how")),
              nullptr)
        << id;
  }
  // Index 3 counted from one.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("guide-resources-mark"))->text(), QStringLiteral("4"));
  // A step still to come keeps its explanation; it is the finished ones that lose it.
  EXPECT_NE(findByName<GuideSheetLine>(&app, QStringLiteral("guide-build-how")), nullptr);

  findByName<QAbstractButton>(&app, QStringLiteral("guide-skip"))->click();
  runFrame();
  test::runDeferredDeletes();
  EXPECT_TRUE(c.guide().hidden());
  // Looked up again by name after the pending deletions have run, so the test does not depend on
  // the button surviving the click.
  EXPECT_EQ(findByName<KitButton>(&app, QStringLiteral("guide-skip"))->label(),
            QStringLiteral("استأنف الدليل من حيث توقفت"));
  findByName<QAbstractButton>(&app, QStringLiteral("guide-skip"))->click();
  runFrame();
  test::runDeferredDeletes();
  EXPECT_FALSE(c.guide().hidden());

  // For "resources" the button does two things: it asks for the map and it switches the map mode.
  findByName<QAbstractButton>(&app, QStringLiteral("guide-show"))->click();
  runFrame();
  EXPECT_EQ(navigator.requests.back().name, OpenMap::name);  // resources: the map at the capital
  EXPECT_EQ(c.selection().mode(), MapMode::resources);
}

// With all thirteen claimed there is no step to show, so the sheet must be built without the
// "guide-show" button and not with a button that leads nowhere.
TEST_F(GuideTest, AFinishedGuideHasNoCurrentStep) {
  GameState s = fixtureState();
  own(s).guideDone = firstIds(13);
  GameController& c = open(std::move(s));
  showGuide(page, c);
  runFrame();
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("guide-heading"))->text(),
            QStringLiteral("أتممت الدليل كله!"));
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("guide-show")), nullptr);
  for (const GuideMission& d : missionDefs())
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("guide-") + d.id + QStringLiteral("-mark"))->text(),
              QStringLiteral("✓"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

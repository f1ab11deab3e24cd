// The beginner guide sheet: which steps read as done or current, the rewards it
// offers, the finished guide, skipping and resuming on the game page, and the
// walkthrough replay that comes after the sheet has closed.
#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>

#include "features/game/game_screen.h"
#include "features/game/guide_sheet.h"
#include "game/game_screen_fixture.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
// Checks the beginner guide at three depths: the GuideView computed from a game, the sheet built
// from it, and the sheet open over the game page. The inputs are the ids of paid steps, the stored
// position and the GDP, which openWith writes into a fixture state before the controller exists.
// Reading a step as done is kept apart from having been paid for it, and most of the expected
// values turn on that difference. Skipping, resuming and replaying are driven by clicking the
// sheet's own buttons.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Turns positions in missionDefs() into the ids a save holds. Positions start at 0, while the
// numbers shown to the player start at 1.
std::vector<std::string> ids(std::initializer_list<int> positions) {
  std::vector<std::string> out;
  for (int i : positions) out.push_back(missionDefs()[static_cast<std::size_t>(i)].id.toStdString());
  return out;
}

std::vector<std::string> allIds() {
  std::vector<std::string> out;
  for (const GuideMission& d : missionDefs()) out.push_back(d.id.toStdString());
  return out;
}

/// One letter a step: 'v' done, 'c' current, 'V' done and current, '.' neither.
std::string pattern(const GuideView& v) {
  // One string per guide lets a failed comparison show every step at once.
  std::string out;
  for (const GuideStep& s : v.steps) out += s.done && s.current ? 'V' : s.done ? 'v' : s.current ? 'c' : '.';
  return out;
}

class GuideSheetTest : public test::GuidanceTest {
 protected:
  // An absent stored value leaves the "mission" key out, so the guide has to find its current step
  // from the paid ones alone.
  GameController& openWith(std::vector<std::string> paid, double gdp = 10000,
                           std::optional<double> stored = {}) {
    GameState s = fixtureState();
    own(s).guideDone = std::move(paid);
    own(s).gdp = gdp;
    if (stored) s.stats.insertOrAssign("mission", *stored);
    return open(std::move(s));
  }
  SheetRoute* openSheet(GameController& c) {
    showGuide(page, c);
    runFrame();
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    // Gives null unless exactly one sheet is open, so a second one left open fails the caller's
    // check as well.
    return sheets.size() == 1 ? sheets.front() : nullptr;
  }
};

TEST_F(GuideSheetTest, StepsBeforeTheCurrentOneAndPaidStepsReadAsDone) {
  const struct {
    const char* name;
    std::vector<std::string> paid;
    std::optional<double> stored;
    std::string steps;
    int paidCount;
  } cases[] = {
      {"a new game", {}, {}, "c............", 0},
      {"two paid, the guide stored further on", ids({0, 12}), 3, "vvvc........v", 2},
      {"paid out of order", ids({0, 1, 5}), {}, "vvc..v.......", 3},
      {"the stored step already paid", ids({0, 12}), 12, "vvvvvvvvvvvvV", 2},
      {"every step paid", allIds(), {}, "vvvvvvvvvvvvv", 13},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameController& c = openWith(k.paid, 10000, k.stored);
    const GuideView v = guideView(c);
    EXPECT_EQ(pattern(v), k.steps);
    EXPECT_EQ(v.paid, k.paidCount);
    EXPECT_EQ(v.total, 13);
    // The bar counts payments and not steps that read as done: in the second case it stands at
    // 2/13 although four steps are marked done.
    EXPECT_DOUBLE_EQ(v.progress, k.paidCount / 13.0);
    EXPECT_EQ(v.title, k.paidCount == 13 ? QStringLiteral("أتممت الدليل كله!")
                                         : QStringLiteral("تعلّم القيادة خطوة بخطوة"));
    for (const GuideStep& s : v.steps) {
      // Done outranks current, so a step that is both is green, yet the checks below still expect
      // its lines.
      EXPECT_EQ(s.color, s.done ? Kit::green : s.current ? Kit::amber : Kit::grey) << s.position;
      // How and why stand on every open card and on the current one.
      EXPECT_EQ(s.how.has_value(), !s.done || s.current) << s.position;
      EXPECT_EQ(s.why.has_value(), !s.done || s.current) << s.position;
      if (s.how) {
        EXPECT_EQ(*s.how, s.def->how(c));
      }
    }
    // Ends this case's game before the next one is opened.
    controller.reset();
  }
}

TEST_F(GuideSheetTest, TheRewardsFollowTheEconomyWithinTheirBounds) {
  const struct {
    double gdp;
    double step;
    // At GDP 200000 a step pays 0.2 percent, 400, and the finale 1 percent, 2000. GDP 10000 would
    // give 20 and 100, raised to 50 and 500. At 20000000 the step's 40000 is cut to 20000, while
    // the finale's 1 percent is 200000.
    double finale;
  } cases[] = {{10000, 50, 500}, {20000000, 20000, 200000}, {200000, 400, 2000}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.gdp);
    GameController& c = openWith({}, k.gdp);
    const GuideView v = guideView(c);
    EXPECT_DOUBLE_EQ(v.stepMoney, k.step);
    EXPECT_DOUBLE_EQ(v.finaleMoney, k.finale);
    // The sentence is put together from the expected amounts, so the text cannot promise something
    // other than the figures checked above.
    EXPECT_EQ(v.summary,
              QStringLiteral("أنجزت 0 من 13 خطوة. كل خطوة تمنحك ") + Fmt::money(k.step) +
                  QStringLiteral(" و10 نفوذ، وإتمام الدليل يمنحك مكافأة كبرى: ") + Fmt::money(k.finale) +
                  QStringLiteral(" و50 نفوذ. إن تخطيت الدليل ثم استأنفته تكمل من حيث توقفت، وكل مكافأة "
                                 "تُعطى مرة واحدة فقط."));
    controller.reset();
  }
}

TEST_F(GuideSheetTest, AFinishedGuideShowsAFullBarChecksAndNothingToDo) {
  GameController& c = openWith(allIds());
  SheetRoute* sheet = openSheet(c);
  ASSERT_NE(sheet, nullptr);
  EXPECT_DOUBLE_EQ(findByName<MeterBar>(sheet, QStringLiteral("guide-meter"))->value(), 1.0);
  // With no step open or current there is nothing to explain and nothing to show, so neither the
  // how and why lines nor the button may appear.
  EXPECT_TRUE(sheet->findChildren<GuideSheetLine*>().isEmpty());
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("guide-show")), nullptr);
  const QList<StepCard*> cards = sheet->findChildren<StepCard*>();
  ASSERT_EQ(cards.size(), 13);
  for (StepCard* card : cards) {
    EXPECT_TRUE(card->done());
    EXPECT_FALSE(card->current());
  }
}

TEST_F(GuideSheetTest, TheCurrentCardSaysNowAndCarriesItsLinesAndButton) {
  // Paying positions 0 and 1 makes position 2 the current one, which is the economy step and
  // carries the number 3.
  GameController& c = openWith(ids({0, 1}));
  SheetRoute* sheet = openSheet(c);
  ASSERT_NE(sheet, nullptr);
  const GuideMission& economy = missionDefs()[2];
  auto* card = findByName<StepCard>(sheet, QStringLiteral("guide-step-economy"));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->current());
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("guide-economy-now"))->text(), QStringLiteral("الآن"));
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("guide-economy-mark"))->text(), QStringLiteral("3"));
  auto* how = findByName<GuideSheetLine>(card, QStringLiteral("guide-economy-how"));
  ASSERT_NE(how, nullptr);
  EXPECT_EQ(how->label(), QStringLiteral("كيف؟"));
  EXPECT_EQ(how->text(), economy.how(c));
  // A narrower line needs more height; equal heights would mean that long instructions are cut off
  // instead of wrapped.
  EXPECT_GT(how->heightForWidth(200), how->heightForWidth(600));  // the line wraps
  EXPECT_EQ(findByName<GuideSheetLine>(card, QStringLiteral("guide-economy-why"))->label(),
            QStringLiteral("لماذا؟"));
  EXPECT_NE(card->findChild<QAbstractButton*>(QStringLiteral("guide-show")), nullptr);
  // A later card: its number, its lines, but neither "الآن" nor a button.
  auto* later = findByName<StepCard>(sheet, QStringLiteral("guide-step-build"));
  EXPECT_EQ(later->color(), Kit::grey);
  EXPECT_EQ(later->findChild<QLabel*>(QStringLiteral("guide-build-now")), nullptr);
  EXPECT_NE(later->findChild<GuideSheetLine*>(QStringLiteral("guide-build-how")), nullptr);
  EXPECT_EQ(later->findChild<QAbstractButton*>(QStringLiteral("guide-show")), nullptr);
}

TEST_F(GuideSheetTest, ReplayingTheWalkthroughClosesTheSheetFirst) {
  GameController& c = openWith({});
  // A QPointer, because the sheet is deleted during the test and the last check relies on the
  // pointer turning null.
  QPointer<SheetRoute> sheet = openSheet(c);
  ASSERT_NE(sheet, nullptr);
  std::vector<bool> sheetShownAtReplay;
  // Records the sheet's visibility at the moment of the signal; looking after the click could not
  // tell which of the two came first.
  QObject::connect(&c.guide().walkthroughReplays(), &CountNotifier::changed,
                   [&] { sheetShownAtReplay.push_back(sheet && sheet->isVisible()); });
  QSignalSpy replays(&c.guide().walkthroughReplays(), &CountNotifier::changed);
  findByName<QAbstractButton>(sheet, QStringLiteral("guide-replay"))->click();
  // Checked before any frame runs, so the replay must be announced within the click itself.
  EXPECT_EQ(replays.count(), 1);
  EXPECT_EQ(c.guide().walkthroughReplays().value(), 1);
  // Exactly one entry, and false: one replay, with the sheet already out of sight when it was
  // announced.
  EXPECT_EQ(sheetShownAtReplay, std::vector<bool>{false});
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(sheet, nullptr);
}

class GuideOnTheGamePageTest : public test::GameScreenTest {
 protected:
  // Closes sheets left open over the page before the base class takes down the page and its
  // controller.
  void TearDown() override {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    GameScreenTest::TearDown();
  }
};

TEST_F(GuideOnTheGamePageTest, SkippingHidesTheStepCardAndResumingBringsItBackAtTheSameStep) {
  GameState s = fixtureState();
  s.countries[static_cast<std::size_t>(s.player)].guideDone = ids({0, 1, 2});
  open(std::move(s));
  // This pointer is kept through the whole test: the same card is hidden and shown again, not
  // replaced.
  auto* card = findByName<MissionCard>(screen, QStringLiteral("mission-card"));
  ASSERT_TRUE(card->isVisible());
  const QString step = findByName<LineText>(card, QStringLiteral("mission-step"))->text();
  // Three paid steps make the fourth current. The text is kept to compare with after resuming.
  EXPECT_EQ(step, QStringLiteral("خطوة 4/13: "));

  showGuide(screen, *controller);
  runFrame();
  // Looked up anew at each use, so a button replaced when the sheet changes is not reached through
  // an old pointer.
  auto skip = [this] { return findByName<KitButton>(&app, QStringLiteral("guide-skip")); };
  EXPECT_EQ(skip()->label(), QStringLiteral("تخطَّ الدليل الآن"));
  skip()->click();
  // Lets the change reach the sheet and the page, then clears out what was replaced, so the next
  // lookup finds the present button.
  runFrame();
  runDeferredDeletes();
  EXPECT_TRUE(controller->guide().hidden());
  EXPECT_FALSE(card->isVisible());
  // The sheet stays open with the other button.
  EXPECT_EQ(skip()->label(), QStringLiteral("استأنف الدليل من حيث توقفت"));

  skip()->click();
  runFrame();
  runDeferredDeletes();
  EXPECT_FALSE(controller->guide().hidden());
  EXPECT_TRUE(card->isVisible());
  // Skipping must not move the guide: the card returns with the very step it showed before.
  EXPECT_EQ(findByName<LineText>(card, QStringLiteral("mission-step"))->text(), step);
  EXPECT_EQ(skip()->label(), QStringLiteral("تخطَّ الدليل الآن"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The first-run walkthrough: its cards for the game at hand, how it finds and
// rings its targets, where the card and the arrow stand, its buttons and the
// dimmed layer as painted.
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <set>

#include "features/tutorial/tutorial_overlay.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_screen_fixture.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

/// `w`'s rectangle in the overlay's coordinates (the overlay is its sibling, not its ancestor), grown by 6.
QRectF ringOf(const QWidget* w, const QWidget* overlay) {
  // A widget of 100 × 40 at (20, 40) in the overlay gives (14, 34) sized 112 × 52. Going through
  // global coordinates also counts any scrolling, so the helper has to be called after the scroll
  // it should reflect.
  return QRectF(overlay->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), QSizeF(w->size()))
      .adjusted(-6, -6, 6, 6);
}

// The tests open the game through walkTo and read the card through the two lookups below. Both ask
// the screen for its walkthrough afresh, so they need an overlay that is still open.
class TutorialOverlayTest : public test::GameScreenTest {
 protected:
  /// Opens the game on its first run and shows card `index` once its target is measured.
  TutorialOverlay* walkTo(int index, bool online = false) {
    open(fixtureState(), online, true);
    TutorialOverlay* overlay = screen->walkthrough();
    // The ASSERT macros of GoogleTest return void, so in a function with a result the check has to
    // be an EXPECT.
    EXPECT_NE(overlay, nullptr);
    overlay->showStep(index);
    settle();
    return overlay;
  }
  // The frame runs first, then the test clock jumps past the scroll and the pause after it. Until
  // this has been done following a change of card, target() may still be empty.
  void settle() {
    runFrame();
    clock.advance(TutorialOverlay::kScrollMs + TutorialOverlay::kSettleMs);
  }
  // The label has to exist, as the lookup is dereferenced at once. Use cardHas for a part that
  // some cards leave out.
  QString cardText(const char* name) const {
    return findByName<QLabel>(screen->walkthrough()->card(), QString::fromLatin1(name))->text();
  }
  // findChildren gives an empty list for an unknown name, so this can prove that a button is
  // absent.
  bool cardHas(const char* name) const {
    return !screen->walkthrough()->card()->findChildren<QWidget*>(QString::fromLatin1(name)).isEmpty();
  }
};

TEST_F(TutorialOverlayTest, TheCardsFollowTheGameOnlineAndItsCountry) {
  struct Case {
    const char* name;
    bool online;
    QString thirdText;
  };
  const Case cases[] = {
      {"single player", false, QStringLiteral("الوقت متوقف الآن.")},
      {"online round", true, QStringLiteral("في الأونلاين الزمن يمشي على الخادم")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState state = fixtureState();
    // One of the five countries dies here, which is why the welcome below speaks of 4.
    state.countries[country::mirel].alive = false;
    auto c = make(std::move(state));
    if (k.online) c->online().setSession(&session);
    const std::vector<TutorialOverlayStep> steps = TutorialOverlay::stepsFor(*c);
    // An ASSERT, because the checks after it index up to steps[11] and would read past a shorter
    // list.
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[2].title, QStringLiteral("الزمن"));
    EXPECT_TRUE(steps[2].text.startsWith(k.thirdText));
    // The target is compared by address and is the same object in both cases; which control it
    // leads to on screen online is checked in OnlineTheTimeCardRingsTheOnlineClock.
    EXPECT_EQ(steps[2].target, &TutorialTargets::speed());
    EXPECT_EQ(steps[0].target, nullptr);
    EXPECT_EQ(steps[11].target, nullptr);
    const QString name = QString::fromStdString(c->sim().atlas().countries[c->state().player].nameAr);
    EXPECT_EQ(steps[0].text,
              QStringLiteral("أنت الآن على رأس ") + name +
                  QStringLiteral(". العالم يتحرك حولك: 4 دول لكل منها اقتصادها وجيشها وطموحها. "
                                 "سأريك أهم الأزرار في دقيقة."));
  }
  // A member of the leader's team is welcomed to the team, not put at the country's head.
  {
    // The session belongs to the fixture, so the role is set before the cards are built and taken
    // away again at the end of the block.
    session.roles = std::vector<QString>{QStringLiteral("economy")};
    auto c = make(fixtureState());
    c->online().setSession(&session);
    const std::vector<TutorialOverlayStep> steps = TutorialOverlay::stepsFor(*c);
    const QString name = QString::fromStdString(c->sim().atlas().countries[c->state().player].nameAr);
    EXPECT_EQ(steps[0].title, QStringLiteral("مرحباً بك في فريق الحكم"));
    EXPECT_TRUE(
        steps[0].text.startsWith(QStringLiteral("أنت الآن في فريق قائد ") + name + QStringLiteral(". ")));
    session.roles.reset();
  }
  GameState stateless = fixtureState();
  // With -1 there is no country to look up, and the name in the welcome falls back to the words
  // for neutral land.
  stateless.player = -1;
  auto c = make(std::move(stateless));
  EXPECT_TRUE(
      TutorialOverlay::stepsFor(*c)[0].text.startsWith(QStringLiteral("أنت الآن على رأس أرض محايدة.")));
}

TEST_F(TutorialOverlayTest, TheWelcomeCountsTheLivingCountries) {
  struct Case {
    int gone;  // countries dead, from the last one back
    const char* count;
  };
  // Arabic changes the form with the number: 5 and 3 stand as digits before the plural, two is the
  // dual word alone, and one is written out without a digit.
  const Case cases[] = {{0, "5 دول"}, {2, "3 دول"}, {3, "دولتان"}, {4, "دولة واحدة"}};
  for (const Case& k : cases) {
    GameState state = fixtureState();
    // The loop kills from mirel downwards, so the player must be at the other end. With gone = 4
    // the indices mirel to mirel - 3 die and one country is left.
    ASSERT_EQ(state.player, country::arvand);
    for (int i = 0; i < k.gone; ++i)
      state.countries[static_cast<std::size_t>(country::mirel - i)].alive = false;
    auto c = make(std::move(state));
    // The words on both sides of the count are part of the search, so a longer number that merely
    // ends in the expected one does not match.
    EXPECT_TRUE(TutorialOverlay::stepsFor(*c)[0].text.contains(QStringLiteral(". العالم يتحرك حولك: ") +
                                                               QString::fromUtf8(k.count) +
                                                               QStringLiteral(" لكل منها اقتصادها")))
        << k.count;
  }
}

TEST_F(TutorialOverlayTest, OnlineTheTimeCardRingsTheOnlineClock) {
  TutorialOverlay* overlay = walkTo(2, true);
  ASSERT_TRUE(overlay->target());
  QWidget* onlineClock = findByName(screen, QStringLiteral("hud-online-clock"));
  ASSERT_NE(onlineClock, nullptr);
  EXPECT_EQ(*overlay->target(), ringOf(onlineClock, overlay));
  EXPECT_EQ(cardText("tutorial-title"), QStringLiteral("الزمن"));

  // A move clears the ring until the next target is measured.
  findByName<QAbstractButton>(overlay->card(), QStringLiteral("tutorial-next"))->click();
  // The click moves from card 2 to card 3, and the old ring must be gone at once, before any frame
  // has run.
  EXPECT_FALSE(overlay->target());
  settle();
  QWidget* finder = findByName(screen, QStringLiteral("dashboard-finder"));
  ASSERT_NE(finder, nullptr);
  ASSERT_TRUE(overlay->target());
  EXPECT_EQ(*overlay->target(), ringOf(finder, overlay));
}

TEST_F(TutorialOverlayTest, TheCardStandsAtHomeOrAwayFromItsTargetAndNoNearerItsEdgeThanHMinus260) {
  struct Case {
    const char* name;
    QSizeF size;
    std::optional<QRectF> target;
    QRectF card;
    bool upper;
    std::optional<QPointF> arrow;
  };
  const double h = 200;  // card height
  // At home the card's bottom is 130 above the window's: 800 - 130 - 200 = 470. A lower target
  // keeps 34 clear above it: top 700 puts the card's bottom at 666, above the home's 670, so it
  // moves, while top 720 allows 686 and it stays. An upper target works the other way: bottom 450
  // + 34 = 484 is below 470, so the card goes down to 484.
  const Case cases[] = {
      {"near the bottom: above it, arrow down",
       {480, 800},
       QRectF(100, 700, 80, 50),
       QRectF(20, 666 - h, 440, h),
       false,
       QPointF(126, 668)},
      {"a target of the dock: the card at home above it",
       {480, 800},
       QRectF(100, 720, 80, 60),
       QRectF(20, 470, 440, h),
       false,
       QPointF(126, 688)},
      {"upper half: the card at home below it, arrow up",
       {480, 800},
       QRectF(20, 40, 100, 40),
       QRectF(20, 470, 440, h),
       true,
       QPointF(56, 84)},
      {"upper half, reaching into the home: below it",
       {480, 800},
       QRectF(20, 250, 100, 200),
       QRectF(20, 484, 440, h),
       true,
       QPointF(56, 454)},
      {"short window, upper half",
       {480, 300},
       QRectF(20, 100, 100, 40),
       QRectF(20, 40, 440, h),
       true,
       QPointF(56, 144)},
      {"short window, lower half",
       {480, 300},
       QRectF(20, 200, 100, 40),
       QRectF(20, 260 - h, 440, h),
       false,
       QPointF(56, 168)},
      {"narrow window keeps 14 on each side",
       {300, 800},
       QRectF(20, 40, 100, 40),
       QRectF(14, 470, 272, h),
       true,
       QPointF(56, 84)},
      {"no target: at home with 18 on each side",
       {300, 800},
       std::nullopt,
       QRectF(18, 470, 264, h),
       false,
       std::nullopt},
      {"no target in a window too short for the home: centred",
       {300, 300},
       std::nullopt,
       QRectF(18, 50, 264, h),
       false,
       std::nullopt},
  };
  // In the 300 high window the limit is 300 - 260 = 40 from an edge. Below the upper target the
  // card would start at 140 + 34 = 174 but is held at 40; above the lower one its bottom would be
  // at 166 but is held at 260. The card may then cover its target.
  for (const Case& k : cases) {
    // The arrow's x is the target's centre less 14, such as 140 - 14 = 126. Its y is 4 below an
    // upper target, 80 + 4 = 84, or 32 above a lower one, 700 - 32 = 668. It follows the target
    // even where the card is held back.
    const TutorialLayout layout = tutorialLayout(k.size, k.target, h);
    EXPECT_EQ(layout.card, k.card) << k.name;
    EXPECT_EQ(layout.upper, k.upper) << k.name;
    EXPECT_EQ(layout.arrow, k.arrow) << k.name;
  }
}

TEST_F(TutorialOverlayTest, OnScreenTheArrowPointsAtTheTargetFromTheCardsSide) {
  struct Case {
    int index;
    const char* target;
    const char* icon;
  };
  const Case cases[] = {{1, "hud-stats", "arrow_upward"}, {6, "dock-map", "arrow_downward"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.target);
    TutorialOverlay* overlay = walkTo(k.index);
    ASSERT_TRUE(overlay->target());
    const QRectF ring = *overlay->target();
    const QRect card = overlay->card()->geometry();
    auto* arrow = findByName<IconView>(overlay, QStringLiteral("tutorial-arrow"));
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->icon(), iconNamed(k.icon));
    // The pulse moves the arrow up to 6 away from the ring for a pulse between 0 and 1, so the bob
    // is added below the ring and subtracted above it. Widgets stand on whole pixels, hence the
    // tolerance of 1.
    const double bob = 6 * overlay->pulse();
    // The string_view makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    if (k.icon == std::string_view("arrow_upward")) {
      EXPECT_GE(card.top(), ring.bottom());
      EXPECT_NEAR(arrow->y(), ring.bottom() + 4 + bob, 1);
    } else {
      EXPECT_LE(card.bottom(), ring.top());
      EXPECT_NEAR(arrow->y(), ring.top() - 32 - bob, 1);
    }
    EXPECT_NEAR(arrow->x(), ring.center().x() - 14, 1);
    // walkTo opens a new game on every pass, so the page is closed and its deferred deletion
    // carried out before the next one.
    app.pages().pop();
    test::runDeferredDeletes();
  }
}

// The pulse runs every frame, but only a step the eye can see is drawn, and only around the ring: each frame
// of the whole overlay drew the dimmed screen beneath it again, most of a core while the game waited.
TEST_F(TutorialOverlayTest, ThePulseDrawsOnlyItsVisibleStepsAndOnlyAroundTheRing) {
  // Watches the paint events sent to the overlay itself, keeping their number and the largest
  // area. It returns false so that the overlay still receives them and paints as usual.
  struct Paints : QObject {
    int count = 0;
    QRect largest;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        ++count;
        const QRect r = static_cast<QPaintEvent*>(event)->rect();
        if (r.width() * r.height() > largest.width() * largest.height()) largest = r;
      }
      return false;
    }
  };
  // One card has its arrow below the ring and the other above it, so both directions of the bob
  // are covered.
  for (int index : {1, 6}) {
    SCOPED_TRACE(index);
    TutorialOverlay* overlay = walkTo(index);
    ASSERT_TRUE(overlay->target());
    auto* arrow = findByName<IconView>(overlay, QStringLiteral("tutorial-arrow"));
    // This frame takes up painting left over from opening the card before the filter starts to
    // count.
    runFrame();
    Paints paints;
    overlay->installEventFilter(&paints);
    std::set<int> arrowAt;
    // Steps of 16 ms stand for frames at about 60 a second, over one way up and one way back.
    for (int elapsed = 0; elapsed < 2 * TutorialOverlay::kPulseMs; elapsed += 16) {
      clock.advance(16);
      runFrame();
      arrowAt.insert(arrow->y());
    }
    overlay->removeEventFilter(&paints);
    // Two runs of the pulse, up and back: each of its steps once a way, and the arrow through all of them.
    EXPECT_LE(paints.count, 2 * TutorialOverlay::kPulseSteps + 2);
    // The lower bound catches a pulse that has stopped, which would pass the upper bound with no
    // paints at all.
    EXPECT_GE(paints.count, TutorialOverlay::kPulseSteps);
    // n steps have n + 1 positions, both ends included. The set drops the repeats from frames
    // between steps and from the way back.
    EXPECT_EQ(arrowAt.size(), static_cast<std::size_t>(TutorialOverlay::kPulseSteps + 1));
    // The ring and the arrow beside it, not the screen.
    EXPECT_LT(paints.largest.width() * paints.largest.height(), overlay->width() * overlay->height() / 4)
        << "painted " << paints.largest.width() << " × " << paints.largest.height();
    app.pages().pop();
    test::runDeferredDeletes();
  }
}

TEST_F(TutorialOverlayTest, ATargetBelowTheFoldIsScrolledToAQuarterOfItsViewportBeforeItIsRinged) {
  // The window is made low before the game opens, so that the quick actions start out of view and
  // a scroll is needed.
  app.resize(480, 330);
  TutorialOverlay* overlay = walkTo(5);  // the quick actions, below the dashboard's fold
  auto* dashboard = findByName<QScrollArea>(screen, QStringLiteral("dashboard"));
  QWidget* quick = findByName(screen, QStringLiteral("dashboard-quick"));
  ASSERT_NE(dashboard, nullptr);
  ASSERT_NE(quick, nullptr);
  const int bar = dashboard->verticalScrollBar()->value();
  EXPECT_GT(bar, 0);
  // A quarter of a viewport whose height is not a multiple of 4 is cut after it is taken off.
  const int wanted = static_cast<int>(quick->mapTo(dashboard->widget(), QPoint(0, 0)).y() -
                                      0.25 * dashboard->viewport()->height());
  // Near the end of the content the bar stops at its maximum, and the target then stands lower
  // than a quarter down.
  EXPECT_EQ(bar, std::min(wanted, dashboard->verticalScrollBar()->maximum()));
  ASSERT_TRUE(overlay->target());
  EXPECT_EQ(*overlay->target(), ringOf(quick, overlay));
}

TEST_F(TutorialOverlayTest, TheButtonsWalkTheCardsAndTheLastOneFinishesAndAReplayStartsOver) {
  TutorialOverlay* overlay = walkTo(0);
  EXPECT_FALSE(cardHas("tutorial-previous"));
  EXPECT_TRUE(cardHas("tutorial-skip"));
  EXPECT_EQ(cardText("tutorial-counter"), QStringLiteral("1 / 12"));
  // Eleven clicks lead from index 0 to 11 without a settle between them: the buttons do not wait
  // for a target to be measured. The button is looked up anew for each click, as the card may be
  // rebuilt.
  for (int i = 1; i < 12; ++i)
    findByName<QAbstractButton>(overlay->card(), QStringLiteral("tutorial-next"))->click();
  EXPECT_EQ(overlay->index(), 11);
  EXPECT_EQ(cardText("tutorial-counter"), QStringLiteral("12 / 12"));
  EXPECT_FALSE(cardHas("tutorial-skip"));
  EXPECT_TRUE(cardHas("tutorial-previous"));
  auto* start = findByName<KitButton>(overlay->card(), QStringLiteral("tutorial-next"));
  EXPECT_EQ(start->label(), QStringLiteral("ابدأ"));
  findByName<QAbstractButton>(overlay->card(), QStringLiteral("tutorial-previous"))->click();
  EXPECT_EQ(overlay->index(), 10);
  findByName<QAbstractButton>(overlay->card(), QStringLiteral("tutorial-next"))->click();

  // Reaching the last card, even twice, does not count as finishing; the click on its button does.
  EXPECT_FALSE(profile.tutorialDone());
  findByName<QAbstractButton>(overlay->card(), QStringLiteral("tutorial-next"))->click();
  EXPECT_TRUE(profile.tutorialDone());
  EXPECT_FALSE(screen->tutorialShown());
  // The screen reports the tutorial as hidden straight away, but the overlay is gone from
  // walkthrough() once the deferred deletes have run.
  test::runDeferredDeletes();
  EXPECT_EQ(screen->walkthrough(), nullptr);

  // A new value of the replay counter opens a fresh walkthrough at the first card, although the
  // profile already has the tutorial as done.
  controller->guide().walkthroughReplays().setValue(1);
  ASSERT_NE(screen->walkthrough(), nullptr);
  EXPECT_TRUE(screen->tutorialShown());
  EXPECT_EQ(screen->walkthrough()->index(), 0);
}

TEST_F(TutorialOverlayTest, TheSpotlightDimsAllButTheTargetsRoundedHole) {
  const QColor dim = QColor::fromRgba(Spotlight::kDim);
  // Paints on a transparent image, so a pixel holds what the spotlight put there and nothing else.
  // Alpha 0 therefore means untouched.
  auto paint = [](std::optional<QRectF> rect) {
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Spotlight(rect, 0).paint(painter, QSizeF(200, 200));
    return image;
  };
  const QImage whole = paint(std::nullopt);
  EXPECT_EQ(whole.pixelColor(100, 100), dim);
  EXPECT_EQ(whole.pixelColor(0, 0), dim);

  const QImage holed = paint(QRectF(50, 50, 100, 60));
  EXPECT_EQ(holed.pixelColor(100, 80).alpha(), 0) << "the hole is clear";
  // The point lies on the corner of the rectangle but outside its rounding, so it is dimmed like
  // the rest.
  EXPECT_EQ(holed.pixelColor(50, 50), dim) << "its corners are rounded";
  EXPECT_EQ(holed.pixelColor(10, 10), dim);
  EXPECT_EQ(holed.pixelColor(100, 190), dim);
  const QColor ring = holed.pixelColor(100, 47);  // on the ring, 2 + 1 outside the hole
  // The ring is checked by its warm tint, strong red and more green than blue, and not by an exact
  // colour.
  EXPECT_GT(ring.red(), 200);
  EXPECT_GT(ring.green(), ring.blue());

  // On screen: the ringed control shows through and the game under the overlay takes no taps.
  TutorialOverlay* overlay = walkTo(4);
  ASSERT_TRUE(overlay->target());
  // Empty render flags leave out child widgets and the window background, so neither the card nor
  // the arrow can cover the sampled points.
  const QImage shot = test::render(overlay, QWidget::RenderFlags());
  const QPoint inside = overlay->target()->center().toPoint();
  EXPECT_EQ(shot.pixelColor(inside).alpha(), 0);
  EXPECT_EQ(QColor::fromRgba(shot.pixel(2, 2)), dim);
  // The point is in the overlay's coordinates and is used as the screen's, which relies on both
  // having the same origin. childAt names the topmost child there, so a tap in the clear hole
  // still lands on the overlay.
  EXPECT_EQ(screen->childAt(inside), overlay);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The dock at the foot of the game screen: its order, badges, the menu
// button's colour and where each button leads.
#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include "features/game/game_screen.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_screen_fixture.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/enum_table.h"
#include "model/proposals.h"

namespace dravik {
// Opens the game screen on a fixture world and checks the dock as a player meets it. Buttons are
// found by object name, their badge and tint are read as Qt properties, and clicks are followed to
// the navigator's recorded requests or to the side drawer. The last two tests put sheets on the
// screen and ask Qt which widget lies at a button's centre, so that a covered button fails even
// though it exists. Tests that open the screen more than once take down the pages, then the
// controller, then run the deferred deletes before the next round.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;

class DockTest : public test::GameScreenTest {
 protected:
  QAbstractButton* button(const char* name) {
    return findByName<QAbstractButton>(screen, QString::fromLatin1(name));
  }
  // The button has to exist, as the result is used unchecked. A property that was never set reads
  // as 0, so no badge and a badge of 0 look alike here.
  int badge(const char* name) { return button(name)->property("badge").toInt(); }
  // Returns a reference into the given state, so edits made through it change that state in place.
  static CountryState& own(GameState& s) { return s.countries[static_cast<std::size_t>(s.player)]; }
  static Proposal proposal(int from, int to) {
    Proposal p;
    p.from = from;
    p.to = to;
    return p;
  }
};

TEST_F(DockTest, TheButtonsFillTheRowInReadingOrderWithTheMapAtTheRightEdge) {
  open();
  const char* order[] = {"dock-map",     "dock-ops",       "dock-military", "dock-diplomacy",
                         "dock-letters", "dock-buildings", "dock-more"};
  // Starts at the screen's right edge and moves left. Each button's right edge may not pass the
  // left edge of the one before it, which proves both the right-to-left order and that no two
  // overlap.
  int previous = screen->width();
  for (const char* name : order) {
    QAbstractButton* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    const int right = b->mapTo(screen, QPoint(b->width(), 0)).x();
    EXPECT_LE(right, previous) << name;
    previous = b->mapTo(screen, QPoint(0, 0)).x();
  }
  QAbstractButton* map = button("dock-map");
  // The map button may stand at most 12 pixels in from the edge; on a screen 400 wide its right
  // side must be at 388 or beyond.
  EXPECT_GE(map->mapTo(screen, QPoint(map->width(), 0)).x(), screen->width() - 12);
  // The tutorial must point at the very widgets of the dock, so the pointers are compared.
  EXPECT_EQ(TutorialTargets::find(screen, TutorialTargets::more()), button("dock-more"));
  EXPECT_EQ(TutorialTargets::find(screen, TutorialTargets::map()), map);
}

TEST_F(DockTest, BadgesCountWhatWaitsForThePlayer) {
  const struct {
    const char* name;
    void (*edit)(GameState&);
    int diplomacy;
    int buildings;
    int letters = 0;
  } cases[] = {
      {"nothing waits",
       [](GameState& s) {
         s.proposals.clear();
         s.messages.clear();
         own(s).construction.clear();
       },
       0, 0},
      {"two proposals to us, one to another",
       [](GameState& s) {
         s.proposals = {proposal(country::kestria, s.player), proposal(country::mirel, s.player),
                        proposal(s.player, country::mirel)};
         // Empties the queue the fixture may bring, so a buildings badge could only come from the
         // case itself.
         own(s).construction.clear();
       },
       2, 0},
      {"three projects queued",
       [](GameState& s) {
         s.proposals.clear();
         own(s).construction.assign(3, ConstructionProject{});
       },
       0, 3},
      {"two letters to us from one country, one to another, one we have read",
       [](GameState& s) {
         s.proposals.clear();
         own(s).construction.clear();
         // Marks letters from this country as read up to id 3, so its letter 3 does not count.
         // Letter 6 is addressed to someone else. Letters 4 and 5 remain, which gives 2: letters
         // are counted, not senders.
         s.stats["ms_" + std::to_string(country::mirel)] = 3;
         s.messages = {LeaderMessage{.id = 4, .from = country::kestria, .to = s.player},
                       LeaderMessage{.id = 5, .from = country::kestria, .to = s.player},
                       LeaderMessage{.id = 6, .from = country::kestria, .to = country::mirel},
                       LeaderMessage{.id = 3, .from = country::mirel, .to = s.player}};
       },
       0, 0, 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    k.edit(s);
    open(std::move(s));
    for (const char* name : {"dock-map", "dock-ops", "dock-military", "dock-more"})
      EXPECT_EQ(badge(name), 0) << name;
    EXPECT_EQ(badge("dock-letters"), k.letters);
    EXPECT_EQ(badge("dock-diplomacy"), k.diplomacy);
    EXPECT_EQ(badge("dock-buildings"), k.buildings);
    // The page goes first, then the controller it shows, and the deferred deletes finish both
    // before the next case opens a new screen.
    app.pages().pop();
    controller.reset();
    test::runDeferredDeletes();
  }
}

TEST_F(DockTest, AWarningTurnsTheMenuButtonAmberATipDoesNot) {
  GameState s = fixtureState();
  own(s).approval = 60;
  open(std::move(s));
  // A proposal to the player is only a tip.
  controller->stateForTests().proposals = {proposal(country::kestria, controller->stateForTests().player)};
  // The state was edited directly, so change() has to come before the tint is read.
  change();
  EXPECT_EQ(button("dock-more")->property("tint").toUInt(), 0xFFCBD5E1u);
  // The proposal is still waiting, so the step from the grey tint to amber is due to the approval
  // alone.
  own(controller->stateForTests()).approval = 39.9;
  change();
  EXPECT_EQ(button("dock-more")->property("tint").toUInt(), Kit::amber);
  EXPECT_EQ(button("dock-map")->property("tint").toUInt(), 0xFFFFFFFFu);
}

TEST_F(DockTest, EachButtonOpensItsPanel) {
  open();
  button("dock-map")->click();
  const OpenMap& map = navigator.last<OpenMap>();
  // The expected province is looked up in the atlas by the player's index, so the test holds for
  // whichever country the fixture plays.
  const int capital = controller->state()
                          .atlasRef()
                          .countries[static_cast<std::size_t>(controller->state().player)]
                          .capitalProvince;
  EXPECT_EQ(map.province, capital);
  EXPECT_DOUBLE_EQ(map.zoom, 2.2);
  const struct {
    const char* name;
    std::string_view entry;
  } cases[] = {{"dock-ops", ShowOpsRoom::name},
               {"dock-military", ShowMilitarySheet::name},
               {"dock-diplomacy", ShowDiplomacySheet::name},
               {"dock-letters", ShowLetters::name},
               {"dock-buildings", ShowBuildings::name}};
  for (const auto& k : cases) {
    button(k.name)->click();
    // Compares the latest request by name only; what the request carries is not checked here.
    EXPECT_EQ(navigator.requests.back().name, k.entry) << k.name;
  }
  button("dock-more")->click();
  EXPECT_TRUE(screen->drawerOpen());
}

// A sheet opened from a sheet stacks on it; once the upper one closes, the lower one
// leaves the dock to the player's next tap.
TEST_F(DockTest, TheSheetLeftOpenUnderAClosedOneLeavesTheDockAtHand) {
  // Both orders of height are tried, because a lower sheet that is the taller one and one that is
  // hidden behind the upper leave different areas uncovered.
  const struct {
    const char* name;
    double lower;
    double upper;
  } cases[] = {
      {"a tall sheet under a shorter one", 0.92, 0.7},
      {"a short sheet under a tall one", 0.5, 0.95},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    open();
    auto content = [](const char* name) {
      // The inner lambda copies the name pointer, so it stays usable after the outer call has
      // returned.
      return [name](SheetRoute&) -> QWidget* {
        auto* body = new QWidget;
        body->setObjectName(QString::fromLatin1(name));
        body->setMinimumHeight(2000);
        return new GameSheet({.title = QStringLiteral("لوحة"), .child = body});
      };
    };
    SheetRoute* lower = showGameSheet(screen, content("lower-body"), k.lower);
    ASSERT_NE(lower, nullptr);
    test::runFrame();
    SheetRoute* upper =
        showGameSheet(findByName(lower, QStringLiteral("lower-body")), content("upper-body"), k.upper);
    ASSERT_NE(upper, nullptr);
    test::runFrame();
    auto* close = findByName<QAbstractButton>(upper, QStringLiteral("game-sheet-close"));
    ASSERT_NE(close, nullptr);
    close->click();
    test::runFrame();
    // Clears the closed sheet away before the hit test, so only the lower one can be in the way.
    test::runDeferredDeletes();

    ASSERT_TRUE(lower->isVisible()) << "the lower sheet stays open";
    for (const char* name : {"dock-map", "dock-buildings", "dock-more"}) {
      QAbstractButton* entry = button(name);
      QWidget* window = entry->window();
      const QPoint at = entry->mapTo(window, entry->rect().center());
      // childAt() gives the topmost visible child at the point, which may be a part inside the
      // button; the check below therefore accepts descendants as well as the button itself.
      QWidget* hit = window->childAt(at);
      EXPECT_TRUE(hit == entry || entry->isAncestorOf(hit))
          << name << " is under " << (hit ? hit->metaObject()->className() : "nothing") << " "
          << (hit ? hit->objectName().toStdString() : "");
    }
    // Y grows downwards, so the sheet's bottom edge must lie at or above the top of the dock.
    EXPECT_LE(lower->sheet()->mapTo(screen->window(), QPoint(0, lower->sheet()->height())).y(),
              button("dock-map")->mapTo(screen->window(), QPoint(0, 0)).y());
    lower->close();
    test::closePages(app);
    controller.reset();
    test::runDeferredDeletes();
  }
}

// Sheets stand between the bars: the top bar's menu button and the dock are never under one, and what
// either bar opens replaces the sheet left open instead of standing on it (closing the new panel showed
// the old one beneath).
TEST_F(DockTest, WhatABarOpensReplacesTheSheetLeftOpen) {
  const struct {
    const char* name;
    const char* button;
    bool drawer;
  } cases[] = {
      {"the top bar's menu", "open-side-menu", true},
      {"the dock's menu", "dock-more", true},
      {"a dock panel", "dock-military", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    open();
    auto* body = new QWidget;
    body->setMinimumHeight(2000);
    // The guarded pointer turns null when the route is deleted, so it can be read after the click
    // whether the sheet is only hidden or already gone.
    QPointer<SheetRoute> sheet = showGameSheet(
        screen,
        [body](SheetRoute&) -> QWidget* {
          return new GameSheet({.title = QStringLiteral("لوحة"), .child = body});
        },
        0.98);
    ASSERT_NE(sheet, nullptr);
    test::runFrame();
    QAbstractButton* entry = findByName<QAbstractButton>(screen, QString::fromLatin1(k.button));
    ASSERT_NE(entry, nullptr);
    QWidget* window = entry->window();
    const QPoint at = entry->mapTo(window, entry->rect().center());
    QWidget* hit = window->childAt(at);
    EXPECT_TRUE(hit == entry || entry->isAncestorOf(hit))
        << k.button << " is under " << (hit ? hit->objectName().toStdString() : "nothing");
    ASSERT_NE(hit, nullptr);
    // Sends the click to whatever lies at that point, in its own coordinates, as a real tap would
    // arrive. Calling click() on the button would work even with a sheet on top of it.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    test::runFrame();
    // Right after the frame the route may be closed but not yet deleted, so either state passes.
    // Once the deferred deletes have run, it must be gone.
    EXPECT_TRUE(!sheet || !sheet->isVisible()) << "the sheet left open is closed";
    // Both menu buttons open the drawer, while a dock panel replaces the sheet and leaves the
    // drawer shut.
    EXPECT_EQ(screen->drawerOpen(), k.drawer);
    test::runDeferredDeletes();
    EXPECT_TRUE(sheet.isNull());
    test::closePages(app);
    controller.reset();
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

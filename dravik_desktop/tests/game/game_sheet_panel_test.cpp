// A panel's sheet and its Navigator entry: without a game nothing opens and the
// caller hears back once; with one the panel is built for it, and closing the
// sheet completes the entry.
#include <QLabel>
#include <QTest>

#include <optional>

#include "app/kelvora_app.h"
#include "game/controller_fixture.h"
#include "game/game_sheet_panel.h"
#include "support/ui_harness.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"

namespace dravik {
// Exercises the two ways a game panel is opened: through a Navigator entry added with
// addGameEntry, and directly with showPanelSheet or showPanelChoice. Callbacks count their calls
// or collect their values in locals, so a missing answer and a repeated one both fail. The sheets
// are built by panelFor, whose object names are what the tests search for below the returned
// route. Widgets outside the app's window stand for the case where no sheet can open, and there
// the caller must be answered before the call returns.
inline namespace DRAVIK_UNITY_ID {

class GameSheetPanelTest : public test::ControllerTest {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(800, 1000)); }
  // Runs the deletions still posted while app is alive; as a member it is destroyed only after
  // TearDown.
  void TearDown() override { test::runDeferredDeletes(); }

  // The panel of the tests: a label naming the player's country, in a named frame.
  static QWidget* panelFor(GameController& controller) {
    // The text comes from the controller passed in, so a test can tell that the panel was built
    // for its own game.
    auto* label = new QLabel(QString::number(controller.state().player));
    label->setObjectName(QStringLiteral("t-body"));
    return namedGameSheet(QStringLiteral("t-sheet"), {.title = QStringLiteral("لوحة"), .child = label});
  }

  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(GameSheetPanelTest, AnEntryWithoutAGameCompletesOnceWithNoneAndRunsNoBody) {
  Navigator navigator;
  int bodies = 0;
  addGameEntry<ShowPowerSheet>(navigator,
                               [&](QWidget*, GameController&, NavDone<ShowPowerSheet>) { ++bodies; });
  addGameEntry<OpenMap>(navigator,
                        [&](QWidget*, GameController&, const OpenMap&, NavDone<OpenMap>) { ++bodies; });
  int closed = 0;
  navigator.open(page, nullptr, ShowPowerSheet{}, [&] { ++closed; });
  // Holding optionals in a vector tells no answer (empty) from an answer of none (one nullopt),
  // which a single optional could not.
  std::vector<std::optional<std::int64_t>> picked;
  navigator.open(page, nullptr, OpenMap{.province = 3},
                 [&](std::optional<std::int64_t> p) { picked.push_back(p); });
  EXPECT_EQ(bodies, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(picked, (std::vector<std::optional<std::int64_t>>{std::nullopt}));
}

TEST_F(GameSheetPanelTest, AnEntryWithAGameGetsTheWindowTheControllerAndItsOptions) {
  auto c = make();
  Navigator navigator;
  QWidget* window = nullptr;
  GameController* controller = nullptr;
  std::optional<int> tab;
  addGameEntry<ShowEconomySheet>(navigator, [&](QWidget* w, GameController& g, const ShowEconomySheet& e,
                                                NavDone<ShowEconomySheet> done) {
    window = w;
    controller = &g;
    tab = e.tab;
    // Completing inside the body makes the count readable right after open, without running the
    // event loop.
    done();
  });
  // The entry is opened from a child of the page, yet its body must receive the window, &app, and
  // not this widget.
  auto* panel = new QWidget(page);
  panel->show();
  int closed = 0;
  navigator.open(panel, c.get(), ShowEconomySheet{.tab = 2}, [&] { ++closed; });
  EXPECT_EQ(window, &app);
  EXPECT_EQ(controller, c.get());
  EXPECT_EQ(tab, 2);
  EXPECT_EQ(closed, 1);
}

TEST_F(GameSheetPanelTest, TheSheetShowsThePanelBuiltForTheGameAndCompletesOnceClosed) {
  auto c = make();
  int over = 0;
  SheetRoute* route = showPanelSheet(page, *c, 0.5, panelFor, [&] { ++over; });
  ASSERT_TRUE(route);
  auto* body = test::findByName<QLabel>(route, QStringLiteral("t-body"));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->text(), QString::number(c->state().player));
  EXPECT_TRUE(test::findByName<GameSheet>(route, QStringLiteral("t-sheet")));
  // Half of the 1000 pixel page set up above: 0.5 * 1000 = 500 is the most the sheet may take.
  EXPECT_LE(route->sheet()->height(), 500);
  EXPECT_EQ(over, 0);
  route->close();
  // A second close must not complete the sheet again, so the count stays at 1.
  route->close();
  EXPECT_EQ(over, 1);
}

TEST_F(GameSheetPanelTest, WithoutAnOverlayNothingIsBuiltAndTheCallerHearsBackAtOnce) {
  auto c = make();
  // Has no parent and so lies outside app, which leaves no overlay to be found from it.
  QWidget loose;
  int built = 0;
  int over = 0;
  SheetRoute* route = showPanelSheet(
      &loose, *c, 0.5,
      [&](GameController& g) {
        ++built;
        return panelFor(g);
      },
      [&] { ++over; });
  EXPECT_EQ(route, nullptr);
  // The builder must not run at all, as nobody would own the widget it returns.
  EXPECT_EQ(built, 0);
  EXPECT_EQ(over, 1);
}

TEST_F(GameSheetPanelTest, AViewThatClosesItsSheetHandsItsValueToTheCallerOnce) {
  auto c = make();
  std::vector<std::optional<QVariant>> values;
  SheetRoute* built = nullptr;
  SheetRoute* route = showPanelChoice(
      page, *c, 0.5,
      [&](GameController& g, SheetRoute& sheet) {
        // The address is kept to prove that the view gets the very route the caller gets back, and
        // so can close its own sheet.
        built = &sheet;
        return panelFor(g);
      },
      [&](std::optional<QVariant> value) { values.push_back(value); });
  ASSERT_TRUE(route);
  EXPECT_EQ(built, route);
  EXPECT_TRUE(test::findByName<GameSheet>(route, QStringLiteral("t-sheet")));
  route->close(QVariant(7));
  // The first close decides the answer: 7 is delivered and 8 is dropped.
  route->close(QVariant(8));
  ASSERT_EQ(values.size(), 1u);
  ASSERT_TRUE(values[0]);
  EXPECT_EQ(values[0]->toInt(), 7);

  // The same view closing without a value: its caller waiting for the end hears of it once.
  int over = 0;
  // The builder takes the route here too, but the completion has no parameter, so the same kind of
  // view serves callers that wait for a value and callers that wait for the end.
  route = showPanelSheet(
      page, *c, 0.5, [&](GameController& g, SheetRoute&) { return panelFor(g); }, [&] { ++over; });
  ASSERT_TRUE(route);
  route->close();
  EXPECT_EQ(over, 1);
}

TEST_F(GameSheetPanelTest, AChoiceWithoutAnOverlayBuildsNothingAndAnswersNoneAtOnce) {
  auto c = make();
  QWidget loose;
  int built = 0;
  std::vector<std::optional<QVariant>> values;
  SheetRoute* route = showPanelChoice(
      &loose, *c, 0.5,
      [&](GameController& g, SheetRoute&) {
        ++built;
        return panelFor(g);
      },
      [&](std::optional<QVariant> value) { values.push_back(value); });
  EXPECT_EQ(route, nullptr);
  EXPECT_EQ(built, 0);
  ASSERT_EQ(values.size(), 1u);
  // The answer is an empty optional, which stays distinct from a QVariant that was handed over.
  EXPECT_FALSE(values[0]);
  // No caller to answer is no fault either.
  EXPECT_EQ(showPanelChoice(&loose, *c, 0.5, [](GameController& g, SheetRoute&) { return panelFor(g); }),
            nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The map screen: opening it with and without a province or a pick, the pick
// bar's states, taps when looking, the overlay clock, and the one result every
// way of leaving delivers.
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>

#include <algorithm>
#include <optional>
#include <vector>

#include "features/game/map_screen/map_chrome.h"
#include "features/game/map_screen/map_screen.h"
#include "features/game/map_screen/selection_card.h"
#include "game/guidance_fixture.h"
#include "ui/animation.h"
#include "ui/map/map_camera.h"
#include "ui/map/world_map_view.h"
#include "ui/page_stack.h"

#include "model/operations.h"

namespace dravik {
// An inline namespace keeps its members reachable as plain dravik names, while the macro puts them
// in a scope of their own.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Each test installs a state with open(), then opens the map through openWith(), pickOwn() or a
// direct call followed by shown(). The callback from recorder() collects what the caller of the
// map receives, and the spy watches the screen's own signal, so the two ends of a result can be
// checked apart.
class MapScreenTest : public test::GuidanceTest {
 protected:
  /// Opens the map over the blank page; the screen on top, or nullptr when none opened.
  MapScreen* openWith(OpenMap options) {
    openMap(page, *controller, std::move(options), recorder());
    return shown();
  }
  MapScreen* pickOwn() {
    pickOwnProvince(page, *controller, recorder());
    return shown();
  }
  MapDone recorder() {
    // Captures the fixture, not a screen, so one callback keeps working after the screen that
    // called it is deleted, and openings in a loop append to the same list.
    return [this](std::optional<std::int64_t> r) { results.push_back(r); };
  }
  // Runs a frame before looking at the page stack, so an opening has taken effect. Another kind of
  // page on top gives nullptr through the cast and leaves the earlier spy in place. The spy is
  // attached only here, so a finished signal sent before this call isn't counted.
  MapScreen* shown() {
    runFrame();
    auto* screen = qobject_cast<MapScreen*>(app.pages().top());
    if (screen) spy = std::make_unique<QSignalSpy>(screen, &MapScreen::finished);
    return screen;
  }
  // A missing label yields a null string instead of a crash, so a comparison with the expected
  // wording simply fails.
  QString text(MapScreen* screen, const char* name) {
    auto* label = findByName<QLabel>(screen, QString::fromLatin1(name));
    return label ? label->text() : QString();
  }
  // Call it only on a screen opened for a pick: the button is used without a null check.
  bool confirmEnabled(MapScreen* screen) {
    return findByName<QAbstractButton>(screen, QStringLiteral("pick-confirm"))->isEnabled();
  }
  // The province id is the index into the atlas, so it has to be a valid, non-negative one. The
  // point is in map coordinates and needs MapCamera::toScreen before it can be compared with
  // pixels.
  static QPointF centreOf(const GameState& s, int p) {
    const ProvinceDef& d = s.atlasRef().provinces[static_cast<std::size_t>(p)];
    return {d.mapX, d.mapY};
  }

  // One entry per delivered result. A nullopt entry means the map was left without a province,
  // which differs from an empty list, where nothing was delivered at all.
  std::vector<std::optional<std::int64_t>> results;
  // Belongs to the screen shown() found last; each further opening replaces it and drops the
  // earlier counts.
  std::unique_ptr<QSignalSpy> spy;
};

// No tap is made here: the capital comes from the opening itself, so confirm works straight away.
TEST_F(MapScreenTest, PickingOwnLandStartsOnTheCapitalReadyToConfirm) {
  open(fixtureState());
  MapScreen* screen = pickOwn();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->picking());
  EXPECT_EQ(screen->picked(), province::arvCapital);
  EXPECT_EQ(text(screen, "pick-prompt"), QStringLiteral("اختر إقليماً للبناء فيه"));
  EXPECT_EQ(text(screen, "pick-title"), QStringLiteral("بارسان — أرفاند"));
  EXPECT_TRUE(confirmEnabled(screen));
  EXPECT_EQ(screen->map()->layer().selectedProvince, province::arvCapital);
  EXPECT_FALSE(controller->selection().selectedProvince());  // a pick never selects

  // The click is followed by a frame and the deferred deletes, so the checks below see the stack
  // after the map has gone. The spy keeps its recorded signals even when its screen is deleted.
  findByName<QAbstractButton>(screen, QStringLiteral("pick-confirm"))->click();
  runFrame();
  runDeferredDeletes();
  // Comparing the whole list also catches a second delivery of the same province.
  EXPECT_EQ(results, (std::vector<std::optional<std::int64_t>>{province::arvCapital}));
  EXPECT_EQ(spy->count(), 1);
  EXPECT_EQ(spy->at(0).at(0).toLongLong(), province::arvCapital);
  EXPECT_EQ(app.pages().top(), page);
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("map")));
}

TEST_F(MapScreenTest, ARefusedTapMovesTheGlowAndShowsTheReason) {
  // A row without a reason is an allowed pick. The titles name who holds the land now, while the
  // refusals go by the owner too: arvNorth under occupation is titled with Baltora, and balNorth
  // held by us is titled with Arvand yet is still refused as not ours.
  const struct {
    const char* what;
    int province;
    QString title;
    std::optional<QString> reason;
  } cases[] = {
      {"our land under enemy occupation", province::arvNorth, QStringLiteral("الشمال — بالتورا"),
       QStringLiteral("الإقليم محتل حالياً")},
      {"foreign land we occupy", province::balNorth, QStringLiteral("التندرا — أرفاند"),
       QStringLiteral("هذا الإقليم ليس من أراضينا")},
      {"neutral land", province::frontier, QStringLiteral("الأرض الحرام — أرض محايدة"),
       QStringLiteral("هذا الإقليم ليس من أراضينا")},
      {"our own free land", province::arvForest, QStringLiteral("الغابة — أرفاند"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    // Both occupations are set for each row, so the rows differ only in the province tapped.
    s.provinces[province::arvNorth].occupier = country::baltora;
    s.provinces[province::balNorth].occupier = country::arvand;
    open(std::move(s));
    // An ordinary selection made beforehand. The pick must leave it alone, which is checked again
    // after the tap.
    controller->selection().selectProvince(province::kesCapital);
    MapScreen* screen = pickOwn();
    ASSERT_NE(screen, nullptr);
    screen->tapMap(c.province);
    EXPECT_EQ(screen->picked(), c.province);
    EXPECT_EQ(screen->map()->layer().selectedProvince, c.province);
    EXPECT_FALSE(screen->map()->layer().selectedCountry);  // nothing veiled
    EXPECT_EQ(text(screen, "pick-title"), c.title);
    if (c.reason) {
      auto* reason = findByName<QLabel>(screen, QStringLiteral("pick-reason"));
      ASSERT_NE(reason, nullptr);
      EXPECT_EQ(reason->text(), *c.reason);
      // Plain text keeps QLabel from guessing the format and reading markup into the wording.
      EXPECT_EQ(reason->textFormat(), Qt::PlainText);
    } else {
      // An allowed province has no reason label at all, not merely an empty one.
      EXPECT_TRUE(screen->findChildren<QLabel*>(QStringLiteral("pick-reason")).isEmpty());
    }
    // Confirm depends on the refusal alone: the tapped province is picked in all four rows, but
    // only arvForest can be confirmed.
    EXPECT_EQ(confirmEnabled(screen), !c.reason);
    EXPECT_EQ(controller->selection().selectedProvince(), province::kesCapital);
    // The map is closed and deleted before the next row installs a new state.
    screen->leave();
    runFrame();
    runDeferredDeletes();
  }
}

TEST_F(MapScreenTest, ARefusedStartIsNotPicked) {
  GameState s = fixtureState();
  // Occupying the capital makes the usual starting province a refused one. Unlike a refused tap,
  // which is still picked and explained, a refused start leaves nothing picked and the title asks
  // for a tap.
  s.provinces[province::arvCapital].occupier = country::baltora;
  open(std::move(s));
  MapScreen* screen = pickOwn();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->picked());
  EXPECT_EQ(text(screen, "pick-title"), QStringLiteral("المس الإقليم المطلوب على الخريطة"));
  EXPECT_FALSE(confirmEnabled(screen));
}

TEST_F(MapScreenTest, AProvinceIsSelectedOnlyWhenLooking) {
  open(fixtureState());
  // Without a pick, the province in the options goes into the controller's selection, and its
  // country is selected along with it.
  MapScreen* looking = openWith({.province = province::balCapital});
  ASSERT_NE(looking, nullptr);
  EXPECT_EQ(controller->selection().selectedProvince(), province::balCapital);
  EXPECT_EQ(controller->selection().selectedCountry(), country::baltora);
  auto* card = findByName<SelectionCard>(looking, QStringLiteral("selection-card"));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  looking->leave();
  runFrame();
  runDeferredDeletes();

  // The selection belongs to the controller, not the screen, so it is cleared here. Otherwise
  // balCapital could remain from the first opening and the check after the pick would prove
  // nothing.
  controller->selection().selectProvince(std::nullopt);
  MapScreen* picking = openWith({.province = province::kesCapital,
                                 .pick = MapPick{QStringLiteral("أين؟"), {}, QStringLiteral("تأكيد")}});
  ASSERT_NE(picking, nullptr);
  EXPECT_FALSE(controller->selection().selectedProvince());
  // Searches by type, not by name, so a card under another name would be found as well.
  EXPECT_TRUE(picking->findChildren<SelectionCard*>().isEmpty());
}

// Nothing changes after the opening (a paused game): the card still sits centred on the bottom edge,
// the first opening as the second.
TEST_F(MapScreenTest, TheSelectionCardSitsOnTheBottomEdgeWithoutALaterChange) {
  open(fixtureState());
  // Both passes use the same controller, so the second opens with whatever the first left behind.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    MapScreen* screen = openWith({.province = province::balCapital});
    ASSERT_NE(screen, nullptr);
    auto* card = findByName<SelectionCard>(screen, QStringLiteral("selection-card"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isVisible());
    // The card fills the screen less one edge on each side, up to 640. With an edge of 16, a
    // screen 400 wide gives 368, and one 1000 wide gives 640 at x = 180.
    const int width = std::min(640, screen->width() - 2 * MapScreen::kEdge);
    EXPECT_EQ(card->geometry().width(), width);
    EXPECT_EQ(card->geometry().x(), (screen->width() - width) / 2);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1.
    EXPECT_EQ(card->geometry().bottom() + 1, screen->height() - MapScreen::kEdge);
    screen->leave();
    runFrame();
    runDeferredDeletes();
  }
}

TEST_F(MapScreenTest, AnArmyIsShownOnItsDestinationOrItsProvince) {
  // The army stands in arvForest in both rows. A seaTarget of -1 means it isn't sailing, so its
  // own province is expected; otherwise the destination is.
  const struct {
    const char* what;
    int seaTarget;
    int expected;
  } cases[] = {
      {"at sea", province::sunIsland, province::sunIsland},
      {"on land", -1, province::arvForest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    s.armies.emplace_back(501, s.player, "الجيش الأول", province::arvForest, UnitMap{});
    s.armies.back().seaTarget = c.seaTarget;
    open(std::move(s));
    controller->refresh();
    // This entry point doesn't go through openWith(), so shown() has to be called separately to
    // run the frame and attach the spy.
    showArmyOnMap(page, *controller, 501, recorder());
    MapScreen* screen = shown();
    ASSERT_NE(screen, nullptr);
    const MapCamera& camera = controller->map().camera();
    EXPECT_NEAR(camera.zoom(), 4.5, 1e-6);
    // The province's centre should land in the middle of the viewport, give or take a pixel: in a
    // viewport of 800 by 600, near (400, 300).
    const QPointF centre = camera.toScreen(centreOf(controller->state(), c.expected));
    EXPECT_NEAR(centre.x(), camera.viewport().width() / 2, 1);
    EXPECT_NEAR(centre.y(), camera.viewport().height() / 2, 1);
    EXPECT_EQ(controller->selection().selectedProvince(), c.expected);
    // Showing an army selects the province only. A selected army would turn the next tap into a
    // choice of where to send it.
    EXPECT_FALSE(controller->selection().selectedArmyId());
    screen->leave(province::arvCapital);  // looking never hands a province back
    runFrame();
    runDeferredDeletes();
    // Results pile up over both rows, so only the latest is compared.
    EXPECT_EQ(results.back(), std::nullopt);
  }
}

TEST_F(MapScreenTest, OpeningWithoutArgumentsLeavesTheCameraAndSelection) {
  open(fixtureState());
  controller->selection().selectProvince(province::sunSouth);
  // The camera belongs to the controller's map, which is why a position set before the screen
  // exists can still be there after it opens.
  MapCamera& camera = controller->map().camera();
  // The viewport comes first because fitScale() depends on it. It gets the page stack's size, the
  // space the map is about to open in.
  camera.setViewport(QSizeF(app.pages().size()));
  camera.setTo(centreOf(controller->state(), province::balEast), camera.fitScale() * 2);
  const double scale = camera.scale();
  const QPointF offset = camera.offset();
  MapScreen* screen = openWith({});
  ASSERT_NE(screen, nullptr);
  // Compared without a tolerance: opening with no options must not refit or recentre the camera.
  EXPECT_EQ(camera.scale(), scale);
  EXPECT_EQ(camera.offset(), offset);
  EXPECT_EQ(controller->selection().selectedProvince(), province::sunSouth);
  EXPECT_FALSE(screen->picking());
}

TEST_F(MapScreenTest, TapsSelectClearAndKeepAMarchingArmy) {
  // One army of ours and one foreign, standing in different provinces, to tell apart the taps that
  // keep an army selected from those that drop it.
  GameState s = fixtureState();
  s.armies.emplace_back(601, s.player, "الجيش الأول", province::arvCapital, UnitMap{});
  s.armies.emplace_back(602, country::baltora, "جيش بالتورا", province::balCapital, UnitMap{});
  open(std::move(s));
  controller->refresh();
  MapScreen* screen = openWith({});
  ASSERT_NE(screen, nullptr);
  auto* card = findByName<SelectionCard>(screen, QStringLiteral("selection-card"));
  ASSERT_NE(card, nullptr);

  screen->tapMap(province::arvWest);
  EXPECT_EQ(controller->selection().selectedProvince(), province::arvWest);
  EXPECT_TRUE(card->isVisible());
  screen->tapMap(province::arvWest);  // a second tap clears
  EXPECT_FALSE(controller->selection().selectedProvince());
  EXPECT_FALSE(card->isVisible());

  // With our army selected, a tap on a province other than its own keeps the army and marks the
  // target, so the card's first action becomes sending it there.
  controller->selection().selectArmy(601);
  screen->tapMap(province::arvNorth);
  EXPECT_EQ(controller->selection().selectedArmyId(), 601);
  EXPECT_EQ(controller->selection().selectedProvince(), province::arvNorth);
  ASSERT_TRUE(card->model());
  EXPECT_EQ(card->model()->actions.front().kind, CardAction::Kind::send);

  // Tapping where our army stands, or with a foreign army, drops the army.
  screen->tapMap(province::arvCapital);
  EXPECT_FALSE(controller->selection().selectedArmyId());
  EXPECT_EQ(controller->selection().selectedProvince(), province::arvCapital);
  // The same province is tapped as with army 601, so the army's owner is what makes the
  // difference: a foreign army can't be sent and is dropped.
  controller->selection().selectArmy(602);
  screen->tapMap(province::arvNorth);
  EXPECT_FALSE(controller->selection().selectedArmyId());
  EXPECT_EQ(controller->selection().selectedProvince(), province::arvNorth);
}

TEST_F(MapScreenTest, TheOverlayClockRunsOnlyForSomethingToAnimate) {
  // Returns a reference to the army just added, so a row can give it a path or a sea target in the
  // same statement. Use it before anything else is added to the list.
  const auto ours = [](GameState& s) -> Army& {
    s.armies.emplace_back(s.newId(), s.player, "الجيش الأول", province::arvCapital, UnitMap{});
    return s.armies.back();
  };
  // Speed 0 is a paused game, and no paused row animates, whatever is going on. While time runs, a
  // battle, operation, strike, moving army or selection is tested for whether it wakes the map.
  const struct {
    const char* what;
    std::function<void(GameState&)> setup;
    int speed;
    bool selected;
    bool animating;
  } cases[] = {
      {"a quiet map", [](GameState&) {}, 1, false, false},
      {"our battle",
       [](GameState& s) { s.battles.emplace_back(country::baltora, s.player, province::arvNorth, 0); }, 1,
       false, true},
      {"our battle while paused",
       [](GameState& s) { s.battles.emplace_back(country::baltora, s.player, province::arvNorth, 0); }, 0,
       false, false},
      {"someone else's battle",
       [](GameState& s) {
         // The player is on neither side, so this battle doesn't count although time is running.
         s.battles.emplace_back(country::kestria, country::baltora, province::balNorth, 0);
       },
       1, false, false},
      {"an operation against us",
       [](GameState& s) {
         // The status stays as constructed, which counts as still under way.
         s.militaryOps.emplace_back(3, country::baltora, s.player, province::arvWest, Doctrine{}, "عاصفة", 0,
                                    std::vector<std::int64_t>{}, std::vector<std::int64_t>{},
                                    std::vector<std::int64_t>{}, UnitMap{});
       },
       1, false, true},
      {"a finished operation of ours",
       [](GameState& s) {
         s.militaryOps.emplace_back(3, s.player, country::baltora, province::balNorth, Doctrine{}, "عاصفة", 0,
                                    std::vector<std::int64_t>{}, std::vector<std::int64_t>{},
                                    std::vector<std::int64_t>{}, UnitMap{});
         // Overwrites the status the constructor gave it; a finished operation no longer animates.
         s.militaryOps.back().status = OpStatus::success;
       },
       1, false, false},
      {"a marching army while time runs", [&](GameState& s) { ours(s).path = {province::arvNorth}; }, 1,
       false, true},
      {"a marching army while paused", [&](GameState& s) { ours(s).path = {province::arvNorth}; }, 0, false,
       false},
      {"a sailing army while time runs", [&](GameState& s) { ours(s).seaTarget = province::sunIsland; }, 2,
       false, true},
      {"a strike on our land yesterday",
       [](GameState& s) {
         // With the day at 10, a report from day 9 is one day old and still animates; the row
         // below uses day 8, which no longer does.
         s.day = 10;
         StrikeReport r;
         r.day = 9;
         r.attacker = country::baltora;
         r.target = province::arvWest;
         s.strikeReports.push_back(r);
       },
       1, false, true},
      {"our strike two days ago",
       [](GameState& s) {
         s.day = 10;
         StrikeReport r;
         r.day = 8;
         r.attacker = s.player;
         r.target = province::balNorth;
         s.strikeReports.push_back(r);
       },
       1, false, false},
      {"a selection while time runs", [](GameState&) {}, 1, true, true},
      {"a marching army while paused, then a selection",
       [&](GameState& s) { ours(s).path = {province::arvNorth}; }, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    c.setup(s);
    open(std::move(s));
    // The speed is set after open(), because this clock is reached through the controller that the
    // new state is played with.
    controller->clock().setSpeed(c.speed);
    if (c.selected) controller->selection().selectProvince(province::kesMarsh);
    // Asks the function directly, with no screen open; nullopt means that no pick is in progress.
    EXPECT_EQ(mapAnimating(*controller, std::nullopt), c.animating);
    controller->clock().setSpeed(0);
  }
  // The last row left the game paused with a marching army and a selection, which gave false, so
  // the picked province alone turns the answer true.
  EXPECT_TRUE(mapAnimating(*controller, province::arvWest));  // a pick animates the glow

  // On screen: paused with a marching army the ticker rests, a selection keeps it resting, and time
  // running wakes it.
  GameState s = fixtureState();
  ours(s).path = {province::arvNorth};
  open(std::move(s));
  MapScreen* screen = openWith({});
  ASSERT_NE(screen, nullptr);
  // This clock drives the animations. The game's speed is set on controller->clock(), so animation
  // time can pass while the game stays paused.
  clock.advance(100);
  // animatedLastBuild() is what the screen decided when it last built the map, and isTicking() is
  // whether the map's ticker really runs. Both are checked so that the decision and its effect
  // can't drift apart.
  EXPECT_FALSE(screen->animatedLastBuild());
  EXPECT_FALSE(screen->map()->isTicking());
  screen->tapMap(province::arvWest);
  EXPECT_FALSE(screen->animatedLastBuild());
  EXPECT_FALSE(screen->map()->isTicking());
  controller->clock().setSpeed(1);
  // Gives the screen a frame to pick up the new speed before the ticker is checked.
  runFrame();
  EXPECT_TRUE(screen->animatedLastBuild());
  EXPECT_TRUE(screen->map()->isTicking());
  controller->clock().setSpeed(0);
  runFrame();
  // A second tap on the selected province clears it, so this is a change while paused, and the
  // ticker must still rest.
  screen->tapMap(province::arvWest);
  clock.advance(100);
  EXPECT_FALSE(screen->map()->isTicking());
}

// Paused at war with a province selected, the map is drawn once and then not again: its glow and the
// battle's marker pulsed on, redrawing the map while the player read.
TEST_F(MapScreenTest, APausedMapDrawsNothingUntilSomethingChanges) {
  // Counts the paint events sent to the map. Returning false passes each event on, so the map
  // still draws as usual.
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  };
  GameState s = fixtureState();
  s.battles.emplace_back(country::baltora, s.player, province::arvNorth, 0);
  open(std::move(s));
  MapScreen* screen = openWith({});
  ASSERT_NE(screen, nullptr);
  screen->tapMap(province::arvWest);
  // Thirty steps of 50 ms make 1500 ms of animation time.
  for (int i = 0; i < 30; ++i) {  // past the fade-in and the map's settling
    clock.advance(50);
    runFrame();
  }
  Paints paints;
  // Installed only after the settling loop, so the opening's own paints don't count. The next 40
  // steps cover 2000 ms, in which no paint is allowed.
  screen->map()->installEventFilter(&paints);
  for (int i = 0; i < 40; ++i) {
    clock.advance(50);
    runFrame();
  }
  EXPECT_EQ(paints.count, 0);
  EXPECT_FALSE(screen->map()->isTicking());
  // Something that changes is drawn.
  screen->tapMap(province::arvCapital);
  runFrame();
  // Only that the map is painted matters; how many paint events one change causes is left open.
  EXPECT_GT(paints.count, 0);
  screen->map()->removeEventFilter(&paints);
}

TEST_F(MapScreenTest, EveryWayOutButConfirmGivesNoneOnce) {
  // Shared by the rows that pick. They start with arvWest already picked, so the nullopt they
  // expect shows that leaving discards a pick instead of delivering it.
  const MapPick pick{QStringLiteral("أين؟"), {}, QStringLiteral("تأكيد")};
  const struct {
    const char* what;
    bool picking;
    std::function<void(MapScreen*)> leave;
  } cases[] = {
      {"the side back button", false,
       [](MapScreen* s) { findByName<QAbstractButton>(s, QStringLiteral("map-back"))->click(); }},
      {"the pick's back button", true,
       [](MapScreen* s) { findByName<QAbstractButton>(s, QStringLiteral("pick-back"))->click(); }},
      {"cancel", true,
       [](MapScreen* s) { findByName<QAbstractButton>(s, QStringLiteral("pick-cancel"))->click(); }},
      {"the system back", true,
       [](MapScreen* s) {
         // sendEvent() handles the event before it returns, so an event on the stack is enough.
         // Key_Back is the key Qt reports for the system back button on Android.
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
         QCoreApplication::sendEvent(s, &press);
       }},
      {"the page stack's back", false, [this](MapScreen*) { app.pages().pop(); }},
      {"the game closing", true, [this](MapScreen*) { controller.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is compared whole below, so results of earlier rows have to go first.
    results.clear();
    open(fixtureState());
    MapScreen* screen = c.picking ? openWith({.province = province::arvWest, .pick = pick}) : openWith({});
    ASSERT_NE(screen, nullptr);
    if (c.picking) {
      EXPECT_EQ(screen->picked(), province::arvWest);
    }
    c.leave(screen);
    runFrame();
    runDeferredDeletes();
    // Exactly one nullopt: an empty list would leave the caller waiting, and two entries would
    // answer it twice.
    EXPECT_EQ(results, (std::vector<std::optional<std::int64_t>>{std::nullopt}));
    EXPECT_EQ(app.pages().top(), page);
  }
}

// Each opening builds a new map view; it draws from what the game's map drew before, until the world
// changes under it.
TEST_F(MapScreenTest, TheMapOpensAgainFromTheGamesDrawnMapUntilTheWorldChanges) {
  open(fixtureState());
  // Opens the map, draws it once, closes it and returns the cache it drew from. The shared pointer
  // keeps that cache alive after the screen is deleted, so caches of separate openings can be
  // compared.
  const auto opened = [this]() -> std::shared_ptr<BaseLayerCache> {
    MapScreen* screen = openWith({});
    if (!screen) return nullptr;
    // Rendering makes the map draw right here, so the cache is filled before it is read.
    test::render(screen->map(), QWidget::RenderFlags());
    std::shared_ptr<BaseLayerCache> cache = screen->map()->baseCache();
    screen->leave();
    runFrame();
    runDeferredDeletes();
    return cache;
  };
  const std::shared_ptr<BaseLayerCache> cache = opened();
  ASSERT_TRUE(cache && cache->picture);
  const auto picture = cache->picture;
  // Pointer equality: the second opening must use the same cache object, and the picture inside
  // must not have been drawn anew.
  EXPECT_EQ(opened(), cache);
  EXPECT_EQ(cache->picture, picture);
  // Changing the map mode keeps the cache object but replaces its picture, so holders of the cache
  // see the new drawing.
  controller->selection().setMode(MapMode::terrain);
  EXPECT_EQ(opened(), cache);
  EXPECT_NE(cache->picture, picture);
}

TEST_F(MapScreenTest, ThePageFadesInOverTheTransition) {
  open(fixtureState());
  MapScreen* screen = openWith({});
  ASSERT_NE(screen, nullptr);
  // A QPointer turns null when its object is deleted, which the last check relies on.
  QPointer<FadeVeil> veil = screen->fadeVeil();
  ASSERT_NE(veil, nullptr);
  EXPECT_LT(veil->pageOpacity(), 0.1);
  EXPECT_EQ(veil->geometry(), screen->rect());
  // Above the map and its controls, and no stop for the pointer.
  EXPECT_EQ(screen->children().back(), veil.data());
  EXPECT_TRUE(veil->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Halfway through, the opacity is checked only as a wide range, so the test doesn't depend on
  // the exact easing curve.
  clock.advance(MapScreen::kFadeMs / 2);
  EXPECT_GT(veil->pageOpacity(), 0.3);
  EXPECT_LT(veil->pageOpacity(), 1.0);
  // Takes the total to one and a half times the fade, safely past its end.
  clock.advance(MapScreen::kFadeMs);
  EXPECT_FALSE(screen->fade().isAnimating());
  EXPECT_EQ(screen->fadeVeil(), nullptr);  // the settled page paints without it
  // The screen lets go of the veil as soon as the fade ends, but the object itself is removed only
  // when the deferred deletes run.
  runDeferredDeletes();
  EXPECT_TRUE(veil.isNull());
}

TEST_F(MapScreenTest, TheResultSignalFiresOnceWithTheProvince) {
  open(fixtureState());
  MapScreen* screen = pickOwn();
  ASSERT_NE(screen, nullptr);
  screen->tapMap(province::arvForest);
  screen->leave(province::arvForest);
  // Leaving again, now without a province, must neither send a second signal nor replace the
  // province already given.
  screen->leave();
  runFrame();
  runDeferredDeletes();
  // Stops the test if the count is wrong, as the next line reads the first entry.
  ASSERT_EQ(spy->count(), 1);
  EXPECT_EQ(spy->at(0).at(0).toLongLong(), province::arvForest);
  EXPECT_EQ(results, (std::vector<std::optional<std::int64_t>>{province::arvForest}));
}

TEST_F(MapScreenTest, TheNavigatorOpensTheMapEntries) {
  // A navigator filled by registerPanels(), to test that the entries are registered and lead to
  // the map, where the other tests call the opening functions directly.
  Navigator real;
  registerPanels(real);
  open(fixtureState());
  for (const std::string_view name : {OpenMap::name, PickOwnProvince::name, ShowArmyOnMap::name})
    EXPECT_TRUE(real.registered(name)) << name;
  // Starts at -1, so a callback that never ran can be told from one that delivered nullopt.
  std::optional<std::int64_t> got = -1;
  real.open(page, controller.get(), PickOwnProvince{}, [&](std::optional<std::int64_t> p) { got = p; });
  runFrame();
  auto* screen = qobject_cast<MapScreen*>(app.pages().top());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->picking());
  findByName<QAbstractButton>(screen, QStringLiteral("pick-confirm"))->click();
  // No frame runs between the click and this check, so the result has to arrive during the click
  // itself.
  EXPECT_EQ(got, province::arvCapital);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The controls over the map: the selection card's heading and actions, the
// side buttons with their badge and the war room, the layer picker, and the
// toast column on the map and on the game screen.
#include <QLabel>
#include <QSignalSpy>

#include <algorithm>
#include <string>
#include <vector>

#include "features/game/game_hud.h"
#include "features/game/map_screen/map_chrome.h"
#include "features/game/map_screen/map_screen.h"
#include "features/game/map_screen/selection_card.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/map/map_camera.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

/// The card's actions as short words, in order.
std::string kinds(const SelectionCardModel& m) {
  // Indexed by the numeric value of the action's kind, so the words must stay in the order of that
  // enum; a new kind needs its word here too, or the lookup reads past the array.
  static const char* const names[] = {"send", "details", "build", "army", "dossier"};
  std::string out;
  for (const CardAction& a : m.actions)
    out += std::string(out.empty() ? "" : " ") + names[static_cast<int>(a.kind)];
  return out;
}

// Writes the army straight into the state with an empty unit map. Call it before the state is
// handed to start(), whose refresh lets the world index see the new army.
void addArmy(GameState& s, std::int64_t id, int owner, int at, const char* name) {
  s.armies.emplace_back(id, owner, name, at, UnitMap{});
}

// Shared ground for these tests: a test edits a GameState first, then start() moves it into a
// running controller. Table tests call start() once per row, so each row has its own game.
class MapChromeTest : public test::GuidanceTest {
 protected:
  GameController& start(GameState state) {
    open(std::move(state));
    controller->refresh();  // the world index learns the armies
    return *controller;
  }
  /// Toasts as the day clock brings them: each text with its province, oldest first.
  void bringToasts(const std::vector<std::pair<std::string, std::optional<int>>>& notices) {
    // Notices are queued first and delivered by the clock: at speed 4 the time is advanced by
    // exactly the length of a day at that speed, then speed 0 stops the days so that nothing more
    // arrives during the test.
    for (const auto& [text, at] : notices) queue(*controller, NoticeKind::info, text, {.province = at});
    controller->clock().setSpeed(4);
    clock.advance(DayClock::kDayMs[4]);
    controller->clock().setSpeed(0);
  }
  // Returns the first toast with this text. On a miss it records a failure but does not stop the
  // test, so callers have to cope with a null pointer.
  NoticePtr toastNamed(const std::string& text) {
    for (const NoticePtr& n : controller->alerts().toasts())
      if (n->text == text) return n;
    ADD_FAILURE() << "no toast " << text;
    return nullptr;
  }
};

// Each row changes a fresh fixture state, selects a province and perhaps an army, then compares
// the model and the widgets built from it. Occupation counts as holding: the occupied row expects
// the occupier as holder and a dossier action, though the land is originally the player's.
TEST_F(MapChromeTest, TheCardFollowsWhoHoldsTheProvinceAndWhatStandsThere) {
  const struct {
    const char* what;
    std::function<void(GameState&)> setup;
    int province;
    // Empty leaves the army selection untouched; the id must be one that the row's setup adds.
    std::optional<std::int64_t> army;  // selected
    QString holder;
    QString note;
    // In the format of kinds(), so both the set of actions and their order are checked.
    std::string actions;
    bool memorial;
  } cases[] = {
      {"neutral land",
       [](GameState&) {},
       province::frontier,
       {},
       QStringLiteral("أرض محايدة"),
       {},
       "details",
       false},
      {"our free land",
       [](GameState&) {},
       province::arvWest,
       {},
       QStringLiteral("أرفاند"),
       {},
       "details build",
       false},
      {"foreign land",
       [](GameState&) {},
       province::kesMarsh,
       {},
       QStringLiteral("كستريا"),
       {},
       "details dossier",
       false},
      {"our land under occupation",
       [](GameState& s) { s.provinces[province::arvNorth].occupier = country::baltora; },
       province::arvNorth,
       {},
       QStringLiteral("بالتورا"),
       QStringLiteral(" (محتل — الأصل أرفاند)"),
       "details dossier",
       false},
      {"our scarred land with an army to send",
       [](GameState& s) {
         // The one row that expects the memorial. Its land is still held by the player, yet build
         // is absent from the expected actions, unlike in the row for free land.
         s.provinces[province::arvHighland].nuclearScar = NuclearScar{.attacker = country::baltora};
         addArmy(s, 701, s.player, province::arvWest, "الأول");
       },
       province::arvHighland,
       701,
       QStringLiteral("أرفاند"),
       {},
       "details",
       true},
      {"four of our armies: three buttons",
       [](GameState& s) {
         // Ids 710 to 713 are the player's and 720 is foreign, all in one province. Five armies
         // stand there but three army actions are expected: the fourth own army gets no button and
         // neither does the foreign one.
         for (int i = 0; i < 4; ++i) addArmy(s, 710 + i, s.player, province::arvWest, "فيلق");
         addArmy(s, 720, country::baltora, province::arvWest, "غريب");
       },
       province::arvWest,
       {},
       QStringLiteral("أرفاند"),
       {},
       "details build army army army",
       false},
      {"our army selected elsewhere",
       [](GameState& s) { addArmy(s, 701, s.player, province::arvWest, "الأول"); },
       province::kesMarsh,
       701,
       QStringLiteral("كستريا"),
       {},
       "send details dossier",
       false},
      {"our army selected where it stands",
       [](GameState& s) { addArmy(s, 701, s.player, province::arvWest, "الأول"); },
       province::arvWest,
       701,
       QStringLiteral("أرفاند"),
       {},
       "details build army",
       false},
      {"a foreign army selected",
       [](GameState& s) { addArmy(s, 730, country::kestria, province::kesMarsh, "جيش كستريا"); },
       province::arvWest,
       730,
       QStringLiteral("أرفاند"),
       {},
       "details build",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each row, so that an occupier, scar or army from one setup cannot reach the
    // next.
    GameState s = fixtureState();
    c.setup(s);
    start(std::move(s));
    controller->selection().selectProvince(c.province);
    if (c.army) controller->selection().selectArmy(*c.army);
    auto* card = new SelectionCard(*controller, page);
    card->resize(420, 200);
    card->show();
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(card->model());
    // A reference into the card, valid only while the card lives, so the deletion comes after the
    // last check.
    const SelectionCardModel& m = *card->model();
    EXPECT_EQ(m.holderName, c.holder);
    EXPECT_EQ(m.occupiedNote, c.note);
    EXPECT_EQ(kinds(m), c.actions);
    EXPECT_EQ(m.memorial, c.memorial);
    // Counting the children tests absence as well as presence: rows without a memorial need a
    // count of 0.
    EXPECT_EQ(card->findChildren<QWidget*>(QStringLiteral("card-memorial")).size(), c.memorial ? 1 : 0);
    const bool neutral = c.holder == QStringLiteral("أرض محايدة");
    EXPECT_EQ(card->findChildren<CountryDot*>(QStringLiteral("card-neutral-dot")).size(), neutral ? 1 : 0);
    auto* heading = findByName<CardHeading>(card, QStringLiteral("card-heading"));
    ASSERT_NE(heading, nullptr);
    // The heading joins name, two spaces, holder and note. The note brings its own leading space
    // and is empty on land that is not occupied, so nothing trails the holder there.
    EXPECT_EQ(heading->text(), m.name + QStringLiteral("  ") + c.holder + c.note);
    delete card;
  }
}

TEST_F(MapChromeTest, TheCardNamesTheFiguresAndTheDossiersHolder) {
  GameState s = fixtureState();
  s.provinces[province::arvNorth].occupier = country::baltora;
  s.provinces[province::arvNorth].population = 1'250'000;
  // Two buildings call for the Arabic dual, one word without a numeral, which the figures line
  // below expects.
  s.provinces[province::arvNorth].buildings.resize(2);
  start(std::move(s));
  controller->selection().selectProvince(province::arvNorth);
  const std::optional<SelectionCardModel> m = selectionCardModel(*controller);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->figures, Fmt::people(1'250'000) + QStringLiteral(" نسمة · 65,879 كم مربع · منشأتان"));
  // The dossier comes last on land held by another country, so back() is that action. It must name
  // Baltora, the occupier, not the country that owned the land before.
  EXPECT_EQ(m->actions.back().label, QStringLiteral("بالتورا"));
  EXPECT_EQ(m->actions.back().country, country::baltora);
}

TEST_F(MapChromeTest, TheHeadingEndsWithAnEllipsisWhenNarrow) {
  CardHeading heading({{QStringLiteral("إقليم بعيد جداً"), kitFont(15, 900), Qt::white},
                       {QStringLiteral("  أرض محايدة"), kitFont(12, 600), Qt::gray}},
                      page);
  // At exactly the hinted size the whole text has to fit; this guards against a size hint that is
  // a little too small.
  heading.resize(heading.sizeHint());
  EXPECT_EQ(heading.shownText(), heading.text());
  heading.resize(heading.sizeHint().width() / 2, heading.height());
  const QString shown = heading.shownText();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("…")));
  // The ellipsis is a single QChar, so chopped(1) removes just that. What remains must be a prefix
  // of the full text in reading order, even though the line is drawn from right to left.
  EXPECT_TRUE(heading.text().startsWith(shown.chopped(1)));  // cut at the logical end
}

TEST_F(MapChromeTest, TheCardsButtonsOpenTheirPanels) {
  GameState s = fixtureState();
  addArmy(s, 701, s.player, province::arvWest, "الأول");
  addArmy(s, 702, s.player, province::arvWest, "الثاني");
  start(std::move(s));
  // Sets the selection before building the card, so the new card starts from the province and army
  // asked for. The caller deletes it.
  const auto cardAt = [this](int p, std::optional<std::int64_t> army) {
    controller->selection().selectProvince(p);
    controller->selection().selectArmy(army);
    auto* card = new SelectionCard(*controller, page);
    card->resize(420, 240);
    card->show();
    return card;
  };
  // ASSERT_NE returns from this lambda only, which is why it returns nothing; after a missing
  // button the test goes on with the checks that follow the call.
  const auto click = [](QWidget* card, const char* name) {
    auto* button = findByName<QAbstractButton>(card, QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    button->click();
  };

  SelectionCard* card = cardAt(province::kesMarsh, 701);
  click(card, "card-send");
  EXPECT_EQ(navigator.last<ShowDeploySheet>().army, 701);
  EXPECT_EQ(navigator.last<ShowDeploySheet>().dest, province::kesMarsh);
  click(card, "card-details");
  EXPECT_EQ(navigator.last<ShowProvinceSheet>().province, province::kesMarsh);
  // Details and build open the same province sheet; openBuild is what tells them apart, false here
  // and true for card-build below.
  EXPECT_FALSE(navigator.last<ShowProvinceSheet>().openBuild);
  click(card, "card-dossier");
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, country::kestria);
  delete card;

  card = cardAt(province::arvWest, 701);
  click(card, "card-build");
  EXPECT_EQ(navigator.last<ShowProvinceSheet>().province, province::arvWest);
  EXPECT_TRUE(navigator.last<ShowProvinceSheet>().openBuild);
  click(card, "card-army-701");  // the selected army: its sheet
  EXPECT_EQ(navigator.last<ShowArmySheet>().army, 701);
  // Counting the requests shows that the next click opens nothing; last<ShowArmySheet>() would
  // still find the sheet asked for by the click before.
  const std::size_t asked = navigator.requests.size();
  click(card, "card-army-702");  // another: selects it and says how to move it
  EXPECT_EQ(navigator.requests.size(), asked);
  EXPECT_EQ(controller->selection().selectedArmyId(), 702);
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("اختر إقليماً على الخريطة لتحريك الثاني"));
  // Rebuilds by hand so that the model reflects the new selection before its colours are read.
  card->rebuild();
  ASSERT_TRUE(card->model());
  // The last action belongs to an army button, and amber marks the army that is now selected.
  EXPECT_EQ(card->model()->actions.back().color, Kit::amber);
  delete card;
}

TEST_F(MapChromeTest, ClosingTheCardClearsTheArmyThenTheProvince) {
  GameState s = fixtureState();
  addArmy(s, 701, s.player, province::arvWest, "الأول");
  start(std::move(s));
  controller->selection().selectProvince(province::kesMarsh);
  controller->selection().selectArmy(701);
  auto* card = new SelectionCard(*controller, page);
  card->show();
  std::vector<std::pair<bool, bool>> seen;  // army selected, province selected
  // The card is the context object, so deleting it ends the connection and the lambda cannot run
  // later with a dangling reference to the local vector.
  QObject::connect(controller.get(), &GameController::changed, card, [&] {
    seen.emplace_back(controller->selection().selectedArmyId().has_value(),
                      controller->selection().selectedProvince().has_value());
  });
  findByName<QAbstractButton>(card, QStringLiteral("card-close"))->click();
  // Equality fixes the number of signals as well as their order: exactly two changes, the first
  // with the province still selected. Clearing both at once, or the province first, would fail.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}}));
  delete card;
}

// Each row gives the unread count and whether a war is on; the badge and the list of buttons
// follow from these two.
TEST_F(MapChromeTest, TheSideButtonsFollowTheReportsAndTheWars) {
  const struct {
    const char* what;
    int unread;
    bool atWar;
    int badge;
    std::vector<QString> keys;
  } cases[] = {
      {"nothing unread, at peace",
       0,
       false,
       0,
       {"map-back", "map-search", "map-reports", "map-layers", "map-capital"}},
      {"some unread, at war",
       7,
       true,
       7,
       {"map-back", "map-search", "map-reports", "map-layers", "map-war", "map-capital"}},
      {"more than 99 unread",
       150,
       false,
       99,
       {"map-back", "map-search", "map-reports", "map-layers", "map-capital"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    if (c.atWar) {
      War w;
      w.id = s.newId();
      w.attackers = {country::baltora};
      w.defenders = {s.player};
      s.wars.push_back(w);
    }
    start(std::move(s));
    // Nothing logged and a read mark below it: the count of unread reports alone.
    controller->alerts().setReadForTests(-c.unread);
    int backs = 0;
    // Lives on the stack inside the loop, so it is destroyed, and leaves its parent page, before
    // the next pass opens another game.
    SideButtons side(
        *controller, [&backs] { ++backs; }, page);
    side.show();
    std::vector<QString> keys;
    for (auto* b : side.findChildren<RoundButton*>()) keys.push_back(b->objectName());
    // Compares order too: at war, map-war has to stand between map-layers and map-capital, not
    // merely exist.
    EXPECT_EQ(keys, c.keys);
    auto* reports = findByName<RoundButton>(&side, QStringLiteral("map-reports"));
    ASSERT_NE(reports, nullptr);
    // With a read mark of -150 and nothing logged, 0 - (-150) gives 150 unread, and the badge
    // stops at 99. With -7 it shows 7.
    EXPECT_EQ(reports->badge(), c.badge);
    EXPECT_EQ(reports->badgeRect().isEmpty(), c.badge == 0);
    if (c.badge) {
      // QRect::right() is x + width - 1, so a badge touching the right edge ends at width() - 1.
      EXPECT_EQ(reports->badgeRect().right(), reports->width() - 1);  // top right in every direction
    }
    EXPECT_EQ(reports->toolTip(), QStringLiteral("التقارير"));
    findByName<QAbstractButton>(&side, QStringLiteral("map-back"))->click();
    EXPECT_EQ(backs, 1);
    findByName<QAbstractButton>(&side, QStringLiteral("map-reports"))->click();
    EXPECT_EQ(navigator.requests.back().name, ShowReports::name);
  }
}

TEST_F(MapChromeTest, TheSideButtonsOpenSearchWarRoomAndCapital) {
  GameState s = fixtureState();
  War w;
  w.id = s.newId();
  // Here the player attacks, while the table test has the player defending; the war button must
  // appear in both cases.
  w.attackers = {s.player};
  w.defenders = {country::kestria};
  s.wars.push_back(w);
  start(std::move(s));
  SideButtons side(*controller, {}, page);
  side.show();
  findByName<QAbstractButton>(&side, QStringLiteral("map-search"))->click();
  EXPECT_EQ(navigator.requests.back().name, ShowCountrySearch::name);
  findByName<QAbstractButton>(&side, QStringLiteral("map-war"))->click();
  // The war room is asked for with neither section nor tab chosen.
  EXPECT_FALSE(navigator.last<ShowWarRoom>().section);
  EXPECT_FALSE(navigator.last<ShowWarRoom>().tab);
  MapCamera& camera = controller->map().camera();
  // The viewport must be known before the click, because the capital is centred in it: a width of
  // 480 puts the capital at x = 240, as checked below.
  camera.setViewport(QSizeF(480, 900));
  findByName<QAbstractButton>(&side, QStringLiteral("map-capital"))->click();
  EXPECT_NEAR(camera.zoom(), 3.0, 1e-6);
  const ProvinceDef& capital = controller->state().atlasRef().provinces[province::arvCapital];
  EXPECT_NEAR(camera.toScreen(QPointF(capital.mapX, capital.mapY)).x(), 240, 1);
}

TEST_F(MapChromeTest, TheLayerPickerMarksTheModeAndSetsTheTapped) {
  const std::vector<LayerTile> tiles = layerTiles(MapMode::economy);
  ASSERT_EQ(tiles.size(), 8u);
  QStringList labels;
  // Checking each tile against the mode proves both that economy is marked and that no other tile
  // is.
  for (const LayerTile& t : tiles) {
    labels << t.label;
    EXPECT_EQ(t.current, t.mode == MapMode::economy);
  }
  EXPECT_EQ(labels, (QStringList{"سياسية", "العلاقات", "التحالفات", "التضاريس", "الموارد", "الاقتصاد",
                                 "الاستقرار", "العسكرية"}));

  start(fixtureState());
  const int version = controller->map().version();
  // A QPointer turns null when the sheet is deleted, so the checks below accept either a deleted
  // sheet or a hidden one.
  QPointer<SheetRoute> sheet = pickMapMode(page, *controller);
  ASSERT_TRUE(sheet);
  runFrame();
  EXPECT_DOUBLE_EQ(sheet->heightFraction(), 0.5);
  // The tile numbers start at 0, so layer-3 is the fourth label, terrain.
  findByName<QAbstractButton>(sheet, QStringLiteral("layer-3"))->click();
  // The frame without the sheet is drawn before the world is drawn again in the new layer.
  runFrame();
  EXPECT_TRUE(!sheet || !sheet->isVisible());
  EXPECT_EQ(controller->selection().mode(), MapMode::political);
  EXPECT_EQ(controller->map().version(), version);
  // The tap only schedules the change. Until this delay has passed the mode stays political and
  // the map's version stays the same, which the checks above pin down.
  clock.advance(kLayerAfterCloseMs);
  runFrame();
  EXPECT_EQ(controller->selection().mode(), MapMode::terrain);
  EXPECT_GT(controller->map().version(), version);
  EXPECT_TRUE(!sheet || !sheet->isVisible());
}

TEST_F(MapChromeTest, TheToastColumnShowsTheNewestThree) {
  std::vector<NoticePtr> five;
  // Built oldest first, so "5" is the newest; the column reverses the order and drops "2" and "1".
  for (int i = 1; i <= 5; ++i)
    five.push_back(std::make_shared<const SimNotice>(NoticeKind::info, std::to_string(i)));
  std::vector<std::string> shown;
  for (const NoticePtr& n : toastColumn(five)) shown.push_back(n->text);
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3"}));
  EXPECT_TRUE(toastColumn({}).empty());
}

// On the map, a tap on a toast with a province moves the camera; on the game screen it asks for
// the map at that province. Without a province it only dismisses the toast.
TEST_F(MapChromeTest, ATapDismissesAndLeadsToTheProvince) {
  const struct {
    const char* what;
    bool onMap;
    std::optional<int> province;
  } cases[] = {
      {"on the map, no province", true, std::nullopt},
      {"on the map, a province", true, province::balEast},
      {"on the game screen, no province", false, std::nullopt},
      {"on the game screen, a province", false, province::balEast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start(fixtureState());
    // Drops earlier requests, so that the check for an empty list speaks about the tap alone.
    navigator.requests.clear();
    bringToasts({{"خبر الإقليم", c.province}});
    MapCamera& camera = controller->map().camera();
    camera.setViewport(QSizeF(480, 900));
    const double scale = camera.scale();
    GameToasts toasts(*controller, c.onMap, page);
    toasts.resize(400, 200);
    toasts.show();
    // Holding the shared pointer keeps the notice alive after its dismissal, so its address cannot
    // be reused and the search below stays meaningful.
    const NoticePtr notice = toastNamed("خبر الإقليم");
    ToastTile* tile = nullptr;
    for (ToastTile* t : toasts.tiles())
      if (t->notice() == notice) tile = t;
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 10));
    runFrame();
    EXPECT_TRUE(std::find(controller->alerts().toasts().begin(), controller->alerts().toasts().end(),
                          notice) == controller->alerts().toasts().end());
    // An exact comparison of doubles is fine here: a camera that nobody moved keeps the very same
    // value.
    const bool flew = camera.scale() != scale;
    EXPECT_EQ(flew, c.onMap && c.province.has_value());
    if (c.onMap || !c.province) {
      EXPECT_TRUE(navigator.requests.empty());
    } else {
      EXPECT_EQ(navigator.last<OpenMap>().province, c.province);
      EXPECT_FALSE(navigator.last<OpenMap>().pick);
    }
  }
}

// The timeline: the first notice comes at 0 ms, the second at 3000. At 5000 the first has had its
// 5 s and goes, and at 8000 the second follows.
TEST_F(MapChromeTest, ATileStaysWithItsNoticeAndExpires) {
  start(fixtureState());
  controller->alerts().guideNotice(QStringLiteral("الأول"));
  GameToasts toasts(*controller, true, page);
  toasts.show();
  ASSERT_EQ(toasts.tiles().size(), 1u);
  ToastTile* first = toasts.tiles().front();
  const NoticePtr firstNotice = first->notice();
  clock.advance(3000);
  controller->alerts().guideNotice(QStringLiteral("الثاني"));
  toasts.rebuild();
  ASSERT_EQ(toasts.tiles().size(), 2u);
  // Compares pointers, not texts: a rebuild must reuse the tile of a notice that is still shown.
  EXPECT_EQ(toasts.tiles()[1], first);  // the older one moved down, the same tile
  EXPECT_EQ(toasts.tiles()[0]->notice()->text, "الثاني");
  clock.advance(2000);  // the first tile's 5 s are up
  toasts.rebuild();
  runDeferredDeletes();
  EXPECT_TRUE(std::find(controller->alerts().toasts().begin(), controller->alerts().toasts().end(),
                        firstNotice) == controller->alerts().toasts().end());
  ASSERT_EQ(toasts.tiles().size(), 1u);
  EXPECT_EQ(toasts.tiles()[0]->notice()->text, "الثاني");
  // 3000 ms more makes 5000 since the second notice appeared, so the column empties.
  clock.advance(3000);
  toasts.rebuild();
  EXPECT_TRUE(toasts.tiles().empty());
  // isVisibleTo asks whether the column itself is hidden, whatever the state of the page's own
  // ancestors.
  EXPECT_FALSE(toasts.isVisibleTo(page));
}

TEST_F(MapChromeTest, TheMapScreenPlacesItsControlsOnTheEndEdge) {
  start(fixtureState());
  controller->selection().selectProvince(province::arvWest);
  openMap(page, *controller, OpenMap{});
  runFrame();
  auto* screen = qobject_cast<MapScreen*>(app.pages().top());
  ASSERT_NE(screen, nullptr);
  for (const char* name : {"map-back", "map-search", "map-reports"})
    EXPECT_NE(findByName<QWidget>(screen, QString::fromLatin1(name)), nullptr) << name;
  auto* side = findByName<QWidget>(screen, QStringLiteral("map-side-buttons"));
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->x(), MapScreen::kEdge);  // the left edge, right to left
  // No war is on in this fixture, so there are five buttons, and the column must at least hold
  // them without overlap.
  EXPECT_GE(side->height(), 5 * RoundButton::kDiameter);
  auto* card = findByName<QWidget>(screen, QStringLiteral("selection-card"));
  ASSERT_NE(card, nullptr);
  EXPECT_GT(card->height(), 40);
  // QRect::bottom() is the last row inside the card, hence the extra 1: on a screen 900 high with
  // an edge of 10 it would be 889.
  EXPECT_EQ(card->geometry().bottom(), screen->height() - 1 - MapScreen::kEdge);
  const int below = screen->height() - MapScreen::kSideTop;
  // The column is centred in the space below kSideTop: with 700 below and a height of 300 it
  // starts 200 further down. The tolerance covers integer halving.
  EXPECT_NEAR(side->y() - MapScreen::kSideTop, (below - side->height()) / 2, 1);
  EXPECT_TRUE(card->isVisible());
  EXPECT_TRUE(screen->findChildren<QWidget*>(QStringLiteral("pick-bar")).isEmpty());
  // The first screen has to leave, and its deferred deletion has to run, before the map is opened
  // again for picking.
  screen->leave();
  runFrame();
  runDeferredDeletes();

  openMap(page, *controller, OpenMap{.pick = MapPick{QStringLiteral("أين؟"), {}, QStringLiteral("تأكيد")}});
  runFrame();
  screen = qobject_cast<MapScreen*>(app.pages().top());
  ASSERT_NE(screen, nullptr);
  auto* back = findByName<QWidget>(screen, QStringLiteral("pick-back"));
  ASSERT_NE(back, nullptr);
  // right() + 1 is the first column past the button, so this is the gap to the right side, where a
  // right-to-left layout starts.
  EXPECT_EQ(screen->width() - back->geometry().right() - 1, MapScreen::kEdge);  // the start edge
  EXPECT_TRUE(screen->findChildren<QWidget*>(QStringLiteral("map-side-buttons")).isEmpty());
  auto* bar = findByName<QWidget>(screen, QStringLiteral("pick-bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->height(), 40);
  // While picking, the screen carries neither the side buttons nor the toast column; the back
  // button and the bar take their place.
  EXPECT_TRUE(screen->findChildren<GameToasts*>().isEmpty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

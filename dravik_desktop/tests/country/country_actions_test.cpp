// The quick actions toward a country on the fixture world: which tiles show
// by war, alliance, access and where the sheet was opened from, the lines at
// its top, and the flows it runs itself: spying, sending an army and showing
// the country on the map.
#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <functional>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/country_actions.h"
#include "features/game/country_search.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"

#include "engine/core/sim.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/wars.h"
#include "support/fixture_state.h"

namespace dravik {
// Builds small worlds from the fixture state, opens them in a controller and checks the quick
// actions at two levels. The tile lists and top lines are read from the computed view without any
// window, while the flows go through real widgets found by object name. Where a flow leaves for
// another panel, the recording navigator holds the request, and the tests read its target there.
// Frames and deferred deletes are run by hand, so a widget is looked up only after the step that
// creates or removes it.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

constexpr int kUs = country::arvand;
constexpr int kThem = country::baltora;

// Keeps the order of the view, so comparing the result checks the tiles' positions as well as
// their presence.
QStringList tileLabels(const CountryActionsView& v) {
  QStringList out;
  for (const ActionTileView& t : v.tiles) out << t.label;
  return out;
}

// Takes a fresh id from the state but does not add the army; the caller pushes the result into the
// same state. The id is also part of the name, so two armies never share one.
Army armyOf(GameState& s, int owner, int at, std::int64_t infantry) {
  const std::int64_t id = s.newId();
  UnitMap units;
  units.insertOrAssign(UnitType::infantry, infantry);
  return Army(id, owner, "الجيش " + std::to_string(id), at, std::move(units));
}

class CountryActionsTest : public test::GuidanceTest {
 protected:
  // Blocs and treaties are emptied so that alliance and access come only from what a case adds.
  // The list is cleared directly, so the state has to be told that its treaties changed.
  GameState world() {
    GameState s = fixtureState();
    s.blocs.clear();
    s.treaties.clear();
    s.invalidateTreaties();
    return s;
  }
  /// Opens the sheet and returns its tile row, nullptr when nothing opened.
  CountryActionsActions* show(int c = kThem, bool inThread = false) {
    // The sheet is looked up after a frame has run, and a null result is a valid answer that the
    // caller must check.
    showCountryActions(page, *controller, c, inThread);
    runFrame();
    return app.findChild<CountryActionsActions*>();
  }
  // A toast can still be the current one after its removal, so both conditions are tested; an
  // empty string means that nothing is showing.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
};

TEST_F(CountryActionsTest, TilesByWarAllianceAccessAndThread) {
  const QString letter = QStringLiteral("مراسلة القائد"), treaty = QStringLiteral("اقتراح معاهدة"),
                send = QStringLiteral("إرسال جيوش"), aid = QStringLiteral("تعزيزات عسكرية"),
                spy = QStringLiteral("تجسس"), access = QStringLiteral("طلب مرور عسكري"),
                money = QStringLiteral("تحويل أموال"), room = QStringLiteral("غرفة الحرب"),
                map = QStringLiteral("عرضها على الخريطة"), file = QStringLiteral("ملف الدولة كاملاً");
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    bool inThread;
    QStringList tiles;
  };
  // Peace gives eight tiles. Opening from the conversation drops the letter, a defence pact adds
  // reinforcements after sending armies, and an access treaty removes the request for access even
  // though they are its first party. War removes the treaty and access tiles and puts the war room
  // before the map.
  const Case cases[] = {
      {"at peace, no treaty",
       [](GameState&) {},
       false,
       {letter, treaty, send, spy, access, money, map, file}},
      {"from its conversation", [](GameState&) {}, true, {treaty, send, spy, access, money, map, file}},
      {"an ally by a defence pact",
       [](GameState& s) { signTreaty(s, TreatyType::defensePact, kUs, kThem); },
       false,
       {letter, treaty, send, aid, spy, access, money, map, file}},
      {"an access treaty",
       [](GameState& s) { signTreaty(s, TreatyType::militaryAccess, kThem, kUs); },
       false,
       {letter, treaty, send, spy, money, map, file}},
      {"at war",
       [](GameState& s) { startWar(s, kThem, kUs); },
       false,
       {letter, send, spy, money, room, map, file}},
      {"at war with a defence pact left: no reinforcement",
       [](GameState& s) {
         // The war is started over a signed pact. The expected row has no reinforcement tile, so
         // being at war outweighs the alliance.
         signTreaty(s, TreatyType::defensePact, kUs, kThem);
         startWar(s, kUs, kThem);
       },
       true,
       {send, spy, money, room, map, file}},
  };
  for (const Case& k : cases) {
    // A new world per case keeps the treaties and wars of one case out of the next.
    GameState s = world();
    k.setup(s);
    s.invalidateTreaties();
    open(std::move(s));
    EXPECT_EQ(tileLabels(countryActionsView(*controller, kThem, k.inThread)), k.tiles) << k.what;
  }
}

TEST_F(CountryActionsTest, TheLinesAtTheTop) {
  struct Case {
    double relation;
    bool war;
    unsigned int color;
  };
  // The edges of the grey band: -20 is still grey and 20 is already green, so grey covers -20 up
  // to but not including 20. War gives red whatever the relation, even at 80.
  for (const Case& k : {Case{-21, false, Kit::red}, Case{-20, false, Kit::grey}, Case{19.9, false, Kit::grey},
                        Case{20, false, Kit::green}, Case{80, true, Kit::red}})
    EXPECT_EQ(relationLineColor(k.war, k.relation), k.color) << k.relation << " war " << k.war;

  GameState s = world();
  // Rank 0 is printed as it is in this line, as "#0".
  s.countries[kThem].rank = 0;
  s.countries[kThem].leader = "سالم";
  // 24.6 is rounded to the nearest whole number, so the line below reads 25.
  s.setRelation(kUs, kThem, 24.6);
  signTreaty(s, TreatyType::defensePact, kUs, kThem);
  open(std::move(s));
  const CountryActionsView v = countryActionsView(*controller, kThem, false);
  EXPECT_TRUE(v.leaderLine.endsWith(QStringLiteral("سالم · الترتيب #0"))) << v.leaderLine.toStdString();
  EXPECT_EQ(v.relationLine, QStringLiteral("العلاقة 25 · حليف"));
  EXPECT_EQ(v.relationColor, Kit::green);

  // The war is put straight into the running state. The view is computed anew on each call, so no
  // refresh is needed before reading the line again.
  startWar(controller->stateForTests(), kUs, kThem);
  EXPECT_EQ(countryActionsView(*controller, kThem, false).relationLine, QStringLiteral("نحن في حرب معها"));
}

TEST_F(CountryActionsTest, OurOwnCountryOpensNothing) {
  open(world());
  bool done = false;
  // The completion callback must run even though no sheet opens, or a caller waiting for it would
  // never go on.
  showCountryActions(page, *controller, kUs, false, [&done] { done = true; });
  runFrame();
  EXPECT_TRUE(done);
  EXPECT_TRUE(app.findChildren<SheetRoute*>().isEmpty());
}

TEST_F(CountryActionsTest, ATileClosesTheSheetThenOpensItsTarget) {
  open(world());
  CountryActionsActions* sheet = show();
  ASSERT_NE(sheet, nullptr);
  const CountryActionsView& v = sheet->view();
  // The tile is found by its kind and its position then gives the object name, so the test holds
  // if the order of the tiles changes.
  const auto at = std::find_if(v.tiles.begin(), v.tiles.end(),
                               [](const ActionTileView& t) { return t.tile == ActionTile::dossier; });
  ASSERT_NE(at, v.tiles.end());
  auto* tile = findByName<QAbstractButton>(
      sheet, QStringLiteral("action-tile-") + QString::number(at - v.tiles.begin()));
  ASSERT_NE(tile, nullptr);
  tile->click();
  runFrame();
  // A closed sheet is destroyed through a deferred delete; without this step the search below
  // could still find it.
  runDeferredDeletes();
  EXPECT_TRUE(app.findChildren<CountryActionsActions*>().isEmpty());
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, kThem);
}

TEST_F(CountryActionsTest, SendingAnArmyByHowManyWeHave) {
  {
    SCOPED_TRACE("none");
    open(world());
    sendArmyToCountry(page, *controller, kThem);
    EXPECT_EQ(toast(), QStringLiteral("ليس لدينا جيوش: جنّد جيشاً من قسم الجيش أولاً"));
    EXPECT_TRUE(navigator.requests.empty());
  }
  // Read from the world of the first block. The later blocks open new worlds with the same
  // provinces, so the anchor is expected to be the same there.
  const int anchor = [&] { return countryAnchor(controller->state(), kThem); }();
  {
    SCOPED_TRACE("one: the planner at once, toward the anchor");
    GameState s = world();
    // With exactly one army of ours there is nothing to choose, so the planner opens without a
    // sheet in between.
    s.armies.push_back(armyOf(s, kUs, province::arvCapital, 3));
    // The id is kept before the state is moved into the controller.
    const std::int64_t id = s.armies.back().id;
    s.armies.push_back(armyOf(s, kThem, province::arvWest, 9));  // not ours
    open(std::move(s));
    sendArmyToCountry(page, *controller, kThem);
    EXPECT_EQ(navigator.last<ShowDeploySheet>().army, id);
    EXPECT_EQ(navigator.last<ShowDeploySheet>().dest, anchor);
    EXPECT_TRUE(app.findChildren<SheetRoute*>().isEmpty());
  }
  {
    SCOPED_TRACE("several: which one first");
    GameState s = world();
    // The row counts pieces of all types together: 1,200 infantry and 300 tanks give "1,500".
    s.armies.push_back(armyOf(s, kUs, province::arvCapital, 1200));
    s.armies.back().units.insertOrAssign(UnitType::tankGen4, 300);
    s.armies.push_back(armyOf(s, kUs, province::arvWest, 5));
    const std::int64_t second = s.armies.back().id;
    open(std::move(s));
    const std::vector<ArmyChoiceView> rows = armyChoices(*controller);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, QStringLiteral("1,500 قطعة · في ") +
                                qtext(controller->state().atlasRef().provinces[province::arvCapital].nameAr));
    // The number of requests is remembered because the navigator keeps those of earlier blocks. It
    // must stay the same until an army has been picked.
    const std::size_t asked = navigator.requests.size();
    sendArmyToCountry(page, *controller, kThem);
    runFrame();
    EXPECT_EQ(navigator.requests.size(), asked);
    // Rows are numbered from zero, so this is the second army, the one whose id was saved above.
    auto* pick = findByName<QAbstractButton>(app.findChild<QWidget*>(QStringLiteral("army-pick-sheet")),
                                             QStringLiteral("army-pick-1"));
    ASSERT_NE(pick, nullptr);
    pick->click();
    runFrame();
    EXPECT_EQ(navigator.last<ShowDeploySheet>().army, second);
    EXPECT_EQ(navigator.last<ShowDeploySheet>().dest, anchor);
  }
}

TEST_F(CountryActionsTest, SpyingPicksAnOperationConfirmsAndSendsIt) {
  test::ScriptedDialogs dialogs;
  GameState s = world();
  // A large treasury keeps the cost of the operation from deciding the outcome.
  s.countries[kUs].treasury = 1e6;
  open(std::move(s));
  const std::size_t before = controller->state().intelOps.size();
  spyOn(page, *controller, kThem);
  runFrame();
  QWidget* sheet = app.findChild<QWidget*>(QStringLiteral("spy-sheet"));
  ASSERT_NE(sheet, nullptr);
  // The numbering starts at zero, so the name ending in 11 exists only if there are at least
  // twelve operations.
  EXPECT_NE(findByName<QWidget>(sheet, QStringLiteral("spy-op-11")), nullptr) << "twelve operations offline";
  // The answer is queued before the click, because the click is what leads to the confirmation.
  dialogs.answers = {true};
  findByName<QAbstractButton>(sheet, QStringLiteral("spy-op-0"))->click();  // the network
  runFrame();
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("تنفيذ"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("إلغاء"));
  // Offline the confirmed operation reaches the state without a session, so one new entry is
  // expected at the end of the list.
  ASSERT_EQ(controller->state().intelOps.size(), before + 1);
  EXPECT_EQ(controller->state().intelOps.back().type, IntelOpType::network);
  EXPECT_EQ(controller->state().intelOps.back().target, kThem);
}

TEST_F(CountryActionsTest, ShowingOnTheMapOpensItAtTheAnchorAndFramesTheCountry) {
  open(world());
  const int anchor = countryAnchor(controller->state(), kThem);
  // Two effects are checked: the request that opens the map and the province selected in the
  // controller. Both must name the same anchor.
  showCountryOnMap(page, *controller, kThem);
  EXPECT_EQ(navigator.last<OpenMap>().province, anchor);
  EXPECT_EQ(controller->selection().selectedProvince(), anchor);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

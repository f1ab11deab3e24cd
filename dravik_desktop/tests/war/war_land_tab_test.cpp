// The land command of the war room: what it shows for the armies, alerts,
// sites and supply it finds, the guard question, and the orders that pick a
// place on the map, each checked after every wait.
#include <QAbstractButton>

#include "core/theme/accent_colors.h"
#include "features/war/forces_guide.h"
#include "features/war/war_land_tab.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "model/country_state.h"
#include "model/forces.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Returns a reference into s.armies. Adding another army may move the elements, so the tests set a
// field or copy the id at once, before the next call.
Army& addArmy(GameState& s, int owner, int at, UnitMap units, const char* name = "جيش") {
  s.armies.emplace_back(s.newId(), owner, name, at, std::move(units));
  return s.armies.back();
}

/// An army that eats what it carries: standing in Kestria, away from home.
Army& armyAbroad(GameState& s, double provisions, bool autoSupply = false) {
  // kesMarsh lies in Kestria, so the army counts as abroad without any war being set up.
  // TheSupplyBox relies on the provisions: 0 makes it starving, 1 only in need of supply.
  Army& a = addArmy(s, country::arvand, province::kesMarsh, UnitMap{{UnitType::infantry, 500}});
  a.provisions = provisions;
  a.autoSupply = autoSupply;
  return a;
}

std::vector<bool> enabledOrders(const LandTabView& view) {
  std::vector<bool> out;
  for (const BigOrderView& o : view.orders) out.push_back(o.enabled);
  return out;
}

// Ties the tab to the page, controller and navigator that the base fixture provides. Tests of the
// view functions only call open(); tests that press buttons go through openTab() and find the
// widgets by object name.
class WarLandTabTest : public test::GuidanceTest {
 protected:
  /// The tab inside the war room, shown on the page.
  WarLandTabCommand* openTab(GameState s) {
    // The state must be in the controller before the war room is shown, because the tab is built
    // from it. The frame run afterwards lets the sheet settle before the lookup by name.
    open(std::move(s));
    showWarRoom(page, *controller, WarTab::land, std::nullopt);
    runFrame();
    return findByName<WarLandTabCommand>(&app, QStringLiteral("war-land"));
  }
  // Attaches the fake session, after which the orders a test gives can be read from session.sent.
  // Tests call it once the tab is open and before the first order.
  void goOnline() { controller->online().setSession(&session); }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }

  test::FakeOnlineSession session;
};

// Each row opens its own state and compares the main parts of the view, with no widgets involved:
// landTabView() works from the controller alone.
TEST_F(WarLandTabTest, WhatTheTabShows) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    std::vector<bool> orders;  // the seven tiles
    bool stances;
    QString title;
    bool emptyHint;
    int sites;
  };
  // Without a field army the fourth and fifth tiles stay on, since the flags follow tile order;
  // the other five need an army to act on.
  const std::vector<bool> none = {false, false, false, true, true, false, false};
  const std::vector<bool> all(7, true);
  const Case cases[] = {
      {"no field army", [](GameState&) {}, none, false, QStringLiteral("جيوشنا (0)"), true, 0},
      {"an army",
       [](GameState& s) {
         addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 10}});
       },
       all, true, QStringLiteral("جيوشنا (1)"), false, 0},
      {"armies but no province under control: only the capital tile is off",
       [](GameState& s) {
         addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 10}});
         // Walks the ids from arvWest to arvSteppe, so it depends on Arvand's provinces being
         // numbered without gaps. Only the occupier changes: ownership is left alone, and the army
         // stays where it was.
         for (int p = province::arvWest; p <= province::arvSteppe; ++p)
           s.provinces[static_cast<std::size_t>(p)].occupier = country::kestria;
       },
       {true, true, false, true, true, true, true},
       true,
       QStringLiteral("جيوشنا (1)"),
       false,
       0},
      {"a site is neither an army nor a row, only the sites line",
       [](GameState& s) {
         // Four air defence units in one army make one site, not four: sites is 1 while the title
         // still says 0 armies and the tiles stay as with no army at all.
         addArmy(s, country::arvand, province::arvNorth, {{UnitType::longRangeAirDefense, 4}});
       },
       none, false, QStringLiteral("جيوشنا (0)"), true, 1},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    k.setup(s);
    open(std::move(s));
    const LandTabView view = landTabView(*controller);
    EXPECT_EQ(enabledOrders(view), k.orders) << k.what;
    EXPECT_EQ(view.stanceEnabled, k.stances) << k.what;
    EXPECT_EQ(view.armiesTitle, k.title) << k.what;
    EXPECT_EQ(view.emptyHint.isEmpty(), !k.emptyHint) << k.what;
    EXPECT_EQ(view.sites, k.sites) << k.what;
    EXPECT_EQ(view.sitesLine.isEmpty(), k.sites == 0) << k.what;
    EXPECT_EQ(static_cast<int>(view.armyIds.size()), view.armies) << k.what;
  }
  // Reads the state the last row left open, so the site row must remain last in the table.
  EXPECT_EQ(landTabView(*controller).sitesLine, QStringLiteral("ولدينا 1 موقع دفاع جوي وصاروخي"));
  open(fixtureState());
  EXPECT_EQ(landTabView(*controller).emptyHint,
            QStringLiteral("لا توجد جيوش في الميدان. شكّل جيشاً من \"تشكيل وإنتاج\"."));
}

// Strength decides the order and the order of adding breaks the tie: 50, 50 and 5 soldiers come
// out as first, second, weak, although weak was added first.
TEST_F(WarLandTabTest, FieldArmiesStrongestFirstEqualOnesInArmyOrder) {
  GameState s = fixtureState();
  const std::int64_t weak = addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 5}}).id;
  const std::int64_t first = addArmy(s, country::arvand, province::arvNorth, {{UnitType::infantry, 50}}).id;
  const std::int64_t second = addArmy(s, country::arvand, province::arvCape, {{UnitType::infantry, 50}}).id;
  // A foreign army far stronger than ours. It must neither appear in the list nor enter the total
  // of 5 + 50 + 50 = 105.
  addArmy(s, country::kestria, province::kesCapital, {{UnitType::infantry, 900}});
  open(std::move(s));
  const LandTabView view = landTabView(*controller);
  EXPECT_EQ(view.armyIds, (std::vector<std::int64_t>{first, second, weak}));
  EXPECT_EQ(view.soldiers, QStringLiteral("105"));
}

TEST_F(WarLandTabTest, TheWarBannerNamesEachEnemyOnce) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  War& second = startWar(s, country::baltora, country::arvand);
  // Kestria now stands against us in two wars, which would name it twice if the list did not drop
  // repeats. The reference is used before the next startWar() adds another war.
  second.attackers.push_back(country::kestria);
  War& over = startWar(s, country::arvand, country::sundar);
  over.active = false;
  open(std::move(s));
  EXPECT_EQ(landTabEnemies(controller->state()), (std::vector<int>{country::kestria, country::baltora}));
  const GameState& w = controller->state();
  EXPECT_EQ(landTabView(*controller).banner,
            QStringLiteral("نحن في حرب مع ") + QString::fromStdString(w.nameOf(country::kestria)) +
                QStringLiteral("، ") + QString::fromStdString(w.nameOf(country::baltora)));
  open(fixtureState());
  EXPECT_TRUE(landTabView(*controller).banner.isEmpty());
}

TEST_F(WarLandTabTest, AlertsShowTheNewestThreeAndTheLogButtonFromFour) {
  // Three is the last count that fits, four the first that does not: both list 3 alerts, but only
  // four gives the button its text.
  for (int alerts : {3, 4}) {
    open(fixtureState());
    std::vector<SimNotice> notices;
    for (int i = 0; i < alerts; ++i)
      notices.emplace_back(NoticeKind::war, "إنذار " + std::to_string(i),
                           NoticeOptions{.alert = true, .topic = "war"});
    // The last notice is an alert on another topic. Without the filter by topic it would take one
    // of the three places and raise the count by one.
    notices.emplace_back(NoticeKind::war, "elsewhere", NoticeOptions{.alert = true, .topic = "nuclear"});
    controller->replaceState(GameState(controller->state()), std::move(notices));
    const LandTabView view = landTabView(*controller);
    EXPECT_EQ(view.alerts.size(), 3u) << alerts;
    EXPECT_EQ(view.alertCount, alerts);
    EXPECT_EQ(view.allAlerts, alerts > 3 ? QStringLiteral("الكل (4)") : QString()) << alerts;
  }
}

TEST_F(WarLandTabTest, TheSupplyBox) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    QString status;
    unsigned int border;
    QString button;
    bool buttonEnabled;
    bool switchOn;
    bool switchEnabled;
  };
  const Case cases[] = {
      {"no army abroad",
       [](GameState& s) {
         // An army at home does not count as in need here, so the button is off; the switch stays
         // usable because a field army exists.
         addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}});
       },
       QString(), Kit::green, QStringLiteral("كل الجيوش في الخارج مؤونتها ممتلئة"), false, false, true},
      {"a starving army", [](GameState& s) { armyAbroad(s, 0); }, QStringLiteral("1 جائع"), Kit::red,
       QStringLiteral("أمِدّ كل الجيوش الآن (1)"), true, false, true},
      {"a hungry one", [](GameState& s) { armyAbroad(s, 1); }, QStringLiteral("1 تحتاج إمداداً"), Kit::green,
       QStringLiteral("أمِدّ كل الجيوش الآن (1)"), true, false, true},
      {"every army on automatic supply", [](GameState& s) { armyAbroad(s, 1, true); },
       QStringLiteral("1 تحتاج إمداداً"), Kit::green, QStringLiteral("أمِدّ كل الجيوش الآن (1)"), true, true,
       true},
      {"one army without automatic supply turns the switch off",
       [](GameState& s) {
         armyAbroad(s, 1, true);
         // The army without automatic supply stands at home and still turns the switch off, while
         // the button goes on counting just the one abroad.
         addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}}).autoSupply = false;
       },
       QStringLiteral("1 تحتاج إمداداً"), Kit::green, QStringLiteral("أمِدّ كل الجيوش الآن (1)"), true, false,
       true},
      {"no field army", [](GameState&) {}, QString(), Kit::green,
       QStringLiteral("كل الجيوش في الخارج مؤونتها ممتلئة"), false, false, false},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    k.setup(s);
    open(std::move(s));
    // The list holds pointers to the armies in the controller's state, so it is taken after open()
    // and not kept for the next row.
    std::vector<const Army*> field = fieldArmies(*controller);
    const SupplyBoxView view = supplyBoxView(*controller, field);
    EXPECT_EQ(view.status, k.status) << k.what;
    EXPECT_EQ(view.border, k.border) << k.what;
    EXPECT_EQ(view.button, k.button) << k.what;
    EXPECT_EQ(view.buttonEnabled, k.buttonEnabled) << k.what;
    EXPECT_EQ(view.switchOn, k.switchOn) << k.what;
    EXPECT_EQ(view.switchEnabled, k.switchEnabled) << k.what;
  }
}

TEST_F(WarLandTabTest, TheAutomaticSupplySwitchSendsTheNewValueForAll) {
  GameState s = fixtureState();
  armyAbroad(s, 1, true);
  // This army has automatic supply off, so the switch starts off although the one abroad already
  // has it; the click therefore asks for on.
  addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}});
  openTab(std::move(s));
  goOnline();
  auto* row = findByName<SwitchRow>(&app, QStringLiteral("supply-auto-all"));
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->on());
  row->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::autoSupplyAll(true));
}

TEST_F(WarLandTabTest, TheGuardQuestionAddsItsThirdParagraphOnlyWhenArmiesAreShort) {
  const QString third = QStringLiteral("ستُقسَّم جيوشنا لتغطية أكبر عدد من الحدود");
  // With 5 borders, 5 or 6 armies are enough and the paragraph is missing; with 4 armies it
  // appears. The limit is fewer armies than borders, not equal.
  EXPECT_FALSE(guardBordersAsk(5, 5).text.contains(third));
  EXPECT_FALSE(guardBordersAsk(5, 6).text.contains(third));
  EXPECT_TRUE(guardBordersAsk(5, 4).text.contains(third));
  const ConfirmAsk ask = guardBordersAsk(5, 4);
  EXPECT_TRUE(ask.text.startsWith(QStringLiteral("لدينا 5 محافظات حدودية و4 جيوش متاحة.\n\n")));
  EXPECT_EQ(ask.text.count(QStringLiteral("\n\n")), 2);
  EXPECT_EQ(ask.accept, QStringLiteral("وزّع الجيوش"));
  EXPECT_EQ(ask.cancel, QStringLiteral("إلغاء"));
}

// Arabic changes the noun with the number: one and two have forms of their own, 3 to 10 take the
// plural, 11 and 12 the singular. The rows cover each form for both nouns.
TEST_F(WarLandTabTest, TheGuardQuestionCountsTheBordersAndTheArmies) {
  struct Case {
    int borders, armies;
    const char* opening;
  };
  const Case cases[] = {
      {1, 1, "لدينا محافظة حدودية واحدة وجيش متاح واحد."},
      {2, 2, "لدينا محافظتان حدوديتان وجيشان متاحان."},
      {10, 3, "لدينا 10 محافظات حدودية و3 جيوش متاحة."},
      {12, 11, "لدينا 12 محافظة حدودية و11 جيشاً متاحاً."},
  };
  for (const Case& k : cases)
    EXPECT_TRUE(guardBordersAsk(k.borders, k.armies).text.startsWith(QString::fromUtf8(k.opening) + u'\n'))
        << k.opening;
}

TEST_F(WarLandTabTest, GuardBordersSendsOnlyOnYes) {
  GameState s = fixtureState();
  addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}});
  openTab(std::move(s));
  goOnline();
  test::ScriptedDialogs dialogs;
  // The answers are used up in order: the first click is refused and sends nothing, the second is
  // accepted and sends one command.
  dialogs.answers = {false, true};
  button(QStringLiteral("order-borders"))->click();
  EXPECT_TRUE(session.sent.empty());
  button(QStringLiteral("order-borders"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0].t, "guardBorders");
  EXPECT_TRUE(session.sent[0].a.empty());
  EXPECT_EQ(dialogs.confirms.at(0).title, QStringLiteral("توزيع الجيوش على الحدود"));
}

TEST_F(WarLandTabTest, StanceAndCapitalOrdersSendAtOnce) {
  GameState s = fixtureState();
  addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}});
  openTab(std::move(s));
  goOnline();
  button(QStringLiteral("stance-defend"))->click();
  button(QStringLiteral("stance-attack"))->click();
  button(QStringLiteral("order-capital"))->click();
  ASSERT_EQ(session.sent.size(), 3u);
  EXPECT_EQ(session.sent[0], GameCommand::allStance(ArmyStance::defend));
  EXPECT_EQ(session.sent[1], GameCommand::allStance(ArmyStance::attack));
  // The capital tile has no command of its own; it is a gathering with the capital as the place.
  EXPECT_EQ(session.sent[2], GameCommand::gatherArmies(province::arvCapital));
}

TEST_F(WarLandTabTest, GatherPicksAProvinceWeControl) {
  GameState s = fixtureState();
  addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}});
  // arvNorth is still ours but held by Kestria, so the picker must refuse it: control decides, not
  // ownership.
  s.provinces[province::arvNorth].occupier = country::kestria;
  openTab(std::move(s));
  goOnline();
  button(QStringLiteral("order-gather"))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_EQ(map.province, province::arvCapital);
  EXPECT_DOUBLE_EQ(map.zoom, 2.5);
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->prompt, QStringLiteral("أين تجتمع كل الجيوش؟"));
  EXPECT_EQ(map.pick->confirmLabel, QStringLiteral("اجمع الجيوش هنا"));
  EXPECT_EQ(map.pick->validator(province::arvWest), std::nullopt);
  EXPECT_EQ(map.pick->validator(province::arvNorth), QStringLiteral("اختر محافظة نسيطر عليها"));
  EXPECT_EQ(map.pick->validator(province::frontier), QStringLiteral("اختر محافظة نسيطر عليها"));
  navigator.complete<OpenMap>(0, std::int64_t{province::arvWest});
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::gatherArmies(province::arvWest));
}

// Two steps lead to the planner: a picker of armies, then the map. No session is attached, as the
// tile ends in a request for the deploy sheet and not in a command.
TEST_F(WarLandTabTest, SendAnywhereRefusesOnlyUnheldLandThenOpensThePlanner) {
  GameState s = fixtureState();
  const std::int64_t id = addArmy(s, country::arvand, province::arvNorth, {{UnitType::infantry, 9}}).id;
  openTab(std::move(s));
  button(QStringLiteral("order-anywhere"))->click();
  runFrame();
  button(QStringLiteral("army-pick-") + QString::number(id))->click();
  runFrame();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_EQ(map.province, province::arvNorth);
  EXPECT_DOUBLE_EQ(map.zoom, 2.0);
  ASSERT_TRUE(map.pick);
  // Own and foreign land pass alike, though the fixture state has no war; only the frontier is
  // refused.
  for (int p : {province::arvWest, province::kesCapital, province::balDelta, province::mirel})
    EXPECT_EQ(map.pick->validator(p), std::nullopt) << p;
  EXPECT_EQ(map.pick->validator(province::frontier), QStringLiteral("أرض محايدة لا يمكن دخولها"));
  navigator.complete<OpenMap>(0, std::int64_t{province::kesCapital});
  ASSERT_EQ(navigator.requests.size(), 2u);
  const ShowDeploySheet& deploy = navigator.last<ShowDeploySheet>();
  EXPECT_EQ(deploy.army, id);
  EXPECT_EQ(deploy.dest, province::kesCapital);
}

TEST_F(WarLandTabTest, SendAnywhereStopsQuietlyWhenTheArmyWentDuringThePicker) {
  GameState s = fixtureState();
  const std::int64_t id = addArmy(s, country::arvand, province::arvNorth, {{UnitType::infantry, 9}}).id;
  openTab(std::move(s));
  button(QStringLiteral("order-anywhere"))->click();
  runFrame();
  QAbstractButton* pick = button(QStringLiteral("army-pick-") + QString::number(id));
  controller->stateForTests().armies.clear();
  // The index is built from the state, so it must be rebuilt after armies are removed directly, or
  // it could still lead to the gone army.
  controller->simForTests().index.rebuild();
  pick->click();
  runFrame();
  EXPECT_TRUE(navigator.requests.empty());
}

TEST_F(WarLandTabTest, TheExpedition) {
  // Without a partner: the toast, and no picker.
  GameState lone = fixtureState();
  addArmy(lone, country::arvand, province::arvNorth, {{UnitType::infantry, 9}});
  openTab(std::move(lone));
  button(QStringLiteral("order-expedition"))->click();
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("army-picker")).isEmpty());
  // Closes the first war room and lets its delayed deletes run, otherwise the lookups by name
  // below could find its widgets instead of the new ones.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  test::runDeferredDeletes();

  // With two partners the map opens on the first one's capital, and either partner's land is accepted.
  GameState s = fixtureState();
  const std::int64_t id = addArmy(s, country::arvand, province::arvNorth, {{UnitType::infantry, 9}}).id;
  // The order of signing matters: Baltora comes first, so the map opens on balCapital, and
  // Sundar's land tests the second partner.
  signTreaty(s, TreatyType::defensePact, country::arvand, country::baltora);
  signTreaty(s, TreatyType::defensePact, country::arvand, country::sundar);
  openTab(std::move(s));
  button(QStringLiteral("order-expedition"))->click();
  runFrame();
  button(QStringLiteral("army-pick-") + QString::number(id))->click();
  runFrame();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_EQ(map.province, province::balCapital);
  EXPECT_DOUBLE_EQ(map.zoom, 2.2);
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->validator(province::sunSouth), std::nullopt);
  EXPECT_EQ(map.pick->validator(province::arvWest), QStringLiteral("اختر محافظة يسيطر عليها أحد حلفائنا"));
  navigator.complete<OpenMap>(0, std::int64_t{province::sunSouth});
  EXPECT_EQ(navigator.last<ShowDeploySheet>().dest, province::sunSouth);
}

TEST_F(WarLandTabTest, NothingIsSentOnceTheTabIsClosed) {
  GameState s = fixtureState();
  addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}});
  openTab(std::move(s));
  goOnline();
  button(QStringLiteral("order-gather"))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  test::runDeferredDeletes();
  // The map answers after the tab is gone. The answer must end without a command and without
  // touching the deleted tab.
  navigator.complete<OpenMap>(0, std::int64_t{province::arvWest});
  EXPECT_TRUE(session.sent.empty());
}

TEST_F(WarLandTabTest, NothingIsSentOnceTheWarRoomShowsAnotherTab) {
  GameState s = fixtureState();
  addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}});
  openTab(std::move(s));
  goOnline();
  test::ScriptedDialogs dialogs;
  auto* tab = findByName<WarLandTabCommand>(&app, QStringLiteral("war-land"));
  switchWarRoomTab(tab, kWarTabReadyOps);
  // A yes is ready, so an empty session.sent cannot be put down to a refused question.
  dialogs.answers = {true};
  tab->guard();
  EXPECT_TRUE(session.sent.empty());
}

TEST_F(WarLandTabTest, TheGuideStartsFoldedAndStaysAsThePlayerLeftItAcrossRebuilds) {
  WarLandTabCommand* tab = openTab(fixtureState());
  auto* guide = findByName<ForcesGuide>(tab, QStringLiteral("forces-guide"));
  ASSERT_TRUE(guide);
  EXPECT_FALSE(guide->unfolded());
  EXPECT_EQ(forcesTips().size(), 9u);
  findByName<QAbstractButton>(guide, QStringLiteral("forces-guide-head"))->click();
  controller->refresh();
  // The rebuild may replace the guide, so delayed deletes run first and the guide is looked up
  // again; the old pointer must not be used from here on.
  test::runDeferredDeletes();
  EXPECT_TRUE(findByName<ForcesGuide>(tab, QStringLiteral("forces-guide"))->unfolded());
}

TEST_F(WarLandTabTest, AnArmyPickerWithoutCommandableArmiesOpensEmpty) {
  GameState s = fixtureState();
  // An army at sea still counts as a field army, so the tile is on and click() works, but it
  // cannot be commanded and gets no row in the picker.
  addArmy(s, country::arvand, province::arvWest, {{UnitType::infantry, 9}}).seaTarget = province::kesMarsh;
  openTab(std::move(s));
  button(QStringLiteral("order-anywhere"))->click();
  runFrame();
  auto* picker = findByName<QWidget>(&app, QStringLiteral("army-picker"));
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->findChildren<EraCardButton*>().isEmpty());
  SheetRoute::of(picker)->close();
  runFrame();
  EXPECT_TRUE(navigator.requests.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The war room's air force tab on the fixture world: what it lists of the
// wings and the carrier fleets, the mission chips, and the raid and ferry
// flows with every wait, each one stopping when its tab is gone.
#include <QAbstractButton>
#include <QLabel>

#include "features/navy_air/air_command.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "support/atlas_names.h"
#include "support/fake_online_session.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "model/forces.h"
#include "model/province_state.h"
#include "rules/units.h"

namespace dravik {
// Tests the air force tab at three levels: the view data computed from the game state, the widgets
// drawn from it, and the commands sent by clicks. A test builds a GameState with the helpers,
// moves it into the controller and, for the last two levels, opens the war room on its air tab. A
// click that needs a choice goes to the recording navigator; the test completes that request by
// index, and the resulting command waits in the fake session until the test answers it. Ids are
// saved before the state is moved, because widgets are named by them.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::provinceName;
using test::runFrame;

// Arrival days are written relative to this day: kToday + 3 leaves three days of flight, and
// kToday - 1 is overdue.
constexpr int kToday = 10;

// Appends a wing with a new id and returns a reference into s.airWings. The next addWing may move
// the vector's storage, so callers set fields or read the id at once and keep only the id.
AirWing& addWing(GameState& s, int owner, int base, UnitMap units, AirMission mission = AirMission::support) {
  s.airWings.emplace_back(s.newId(), owner, base, mission, std::move(units));
  return s.airWings.back();
}

// Works like addWing, with the same short life of the returned reference. Leaving the aircraft out
// gives a fleet with an empty deck.
Fleet& addFleet(GameState& s, int owner, int at, UnitMap ships, UnitMap aircraft = {}) {
  s.fleets.emplace_back(s.newId(), owner, at, FleetMission::patrol, std::move(ships));
  s.fleets.back().aircraft = std::move(aircraft);
  return s.fleets.back();
}

QString plural(UnitType t) {
  return QString::fromStdString(unitDef(t).plural);
}

/// The fixture world on day 10 with airfields in the west and the north of Arvand.
GameState airWorld() {
  GameState s = fixtureState();
  s.day = kToday;
  // With two airfields a wing at one of them has the other to fly to; tests that need fewer start
  // from fixtureState instead.
  for (int p : {province::arvWest, province::arvNorth})
    s.provinces[static_cast<std::size_t>(p)].buildings.push_back(
        BuildingInstance{BuildingType::airBase, 1, 1});
  return s;
}

// minutesPerDay is the number of real minutes in a day of the game: at 30, two days read as 60
// minutes. At zero the times are written in days again.
GameSettings onlineSettings(double minutesPerDay) {
  GameSettings settings;
  settings.online = true;
  settings.minutesPerDay = minutesPerDay;
  return settings;
}

class AirCommandTest : public test::GuidanceTest {
 protected:
  /// The air tab inside the war room, shown on the page.
  AirCommand* openTab(GameState s) {
    // The order matters: open puts the state into the controller that the next lines use, and the
    // session is set before a click can send a command to it. The war room is opened without
    // naming a tab, so the switch to tab 1 brings up the air force.
    open(std::move(s));
    controller->online().setSession(&session);
    showWarRoom(page, *controller, std::nullopt, std::nullopt);
    runFrame();
    switchWarRoomTab(findByName<QWidget>(&app, QStringLiteral("war-room")), 1);
    runFrame();
    return findByName<AirCommand>(&app, QStringLiteral("war-air"));
  }
  /// The control as the tab stands now: a change of the game rebuilds the tab's page.
  QAbstractButton* button(const QString& name) {
    // Replaced widgets stay in the tree until their deferred deletion, under the same names as the
    // new ones; a lookup before that could return the old button.
    test::runDeferredDeletes();
    return findByName<QAbstractButton>(&app, name);
  }
  // Empty when no toast is up, so a test can compare it with QString() to check that nothing was
  // said.
  QString toast() { return currentToast() ? currentToast()->text() : QString(); }

  // Commands collect in sent and get no result until the test calls answer, so a test can inspect
  // a command first and then choose success or failure.
  test::FakeOnlineSession session;
};

TEST_F(AirCommandTest, TheTilesSectionsAndEmptyTexts) {
  struct Case {
    const char* what;
    // Changes a fresh airWorld before the controller takes it, so the cases do not build on each
    // other.
    std::function<void(GameState&)> setup;
    int wings;
    QString aircraft;
    bool wingsEmpty;
    std::size_t carriers;
  };
  const Case cases[] = {
      {"nothing: a fleet with ships but no aircraft is no carrier fleet",
       [](GameState& s) {
         addFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}});
       },
       0, QStringLiteral("0"), true, 0},
      {"another country's wing and carriers are not ours",
       [](GameState& s) {
         addWing(s, country::kestria, province::kesCapital, {{UnitType::fighterGen4, 40}});
         addFleet(s, country::kestria, province::kesMarsh, {{UnitType::carrier, 1}},
                  {{UnitType::fighterGen4, 9}});
       },
       0, QStringLiteral("0"), true, 0},
      {"the wings' aircraft and those aboard add up",
       [](GameState& s) {
         // The wings hold 600 + 2 + 400 = 1,002 aircraft and the fleet 10 + 40 = 50, which gives
         // 1,052. The wing still in the air counts both as a wing and with its aircraft, and each
         // loitering munition counts as one aircraft.
         addWing(s, country::arvand, province::arvWest,
                 {{UnitType::fighterGen4, 600}, {UnitType::bomber, 2}});
         addWing(s, country::arvand, province::arvNorth, {{UnitType::groundAttack, 400}}).arrivalDay =
             kToday + 2;
         addFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 2}},
                  {{UnitType::fighterGen4, 10}, {UnitType::loiteringMunition, 40}});
       },
       2, QStringLiteral("1,052"), false, 1},
  };
  for (const Case& k : cases) {
    GameState s = airWorld();
    k.setup(s);
    open(std::move(s));
    const AirCommandView view = airCommandView(*controller);
    EXPECT_EQ(view.wings, k.wings) << k.what;
    EXPECT_EQ(view.aircraftTile, k.aircraft) << k.what;
    EXPECT_EQ(view.wingsTitle,
              QStringLiteral("أسراب المطارات (") + QString::number(k.wings) + QStringLiteral(")"))
        << k.what;
    // The explaining text is set exactly when its list is empty; wings and carriers have one each,
    // so one may be shown without the other.
    EXPECT_EQ(view.wingsEmpty.isEmpty(), !k.wingsEmpty) << k.what;
    EXPECT_EQ(view.carriers.size(), k.carriers) << k.what;
    EXPECT_EQ(view.carriersTitle,
              QStringLiteral("على حاملات الطائرات (") + QString::number(k.carriers) + QStringLiteral(")"))
        << k.what;
    EXPECT_EQ(view.carriersEmpty.isEmpty(), k.carriers > 0) << k.what;
  }
  open(airWorld());
  const AirCommandView empty = airCommandView(*controller);
  EXPECT_EQ(empty.wingsEmpty, QStringLiteral("لا أسراب: ابنِ قاعدة جوية وصنّع طائرات أو اشترها"));
  EXPECT_EQ(empty.carriersEmpty,
            QStringLiteral("لا طائرات على الحاملات. حمّلها من القوات البحرية أو انقلها إلى أسطول من هنا."));
}

TEST_F(AirCommandTest, LandedWingsComeFirstThenThoseInTheAirEachInListOrder) {
  GameState s = airWorld();
  // The lambda hands out only the id, since the reference inside it may not outlast the next
  // addWing.
  const std::int64_t flyingToFleet = [&] {
    AirWing& w = addWing(s, country::arvand, province::arvCape, {{UnitType::fighterGen4, 3}});
    w.arrivalDay = kToday + 3;
    w.toFleet = 77;
    return w.id;
  }();
  const std::int64_t west = addWing(s, country::arvand, province::arvWest, {{UnitType::fighterGen4, 2}}).id;
  const std::int64_t flying = [&] {
    AirWing& w = addWing(s, country::arvand, province::arvNorth, {{UnitType::bomber, 1}});
    w.arrivalDay = kToday - 1;  // its day has passed, it lands with the next one
    return w.id;
  }();
  const std::int64_t north = addWing(s, country::arvand, province::arvNorth, {{UnitType::bomber, 4}}).id;
  Fleet& carriers = addFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}},
                             {{UnitType::fighterGen4, 1200}, {UnitType::groundAttack, 3}});
  // Read before s is moved into the controller; after that the test reads names and wings from the
  // controller's state.
  const std::int64_t fleet = carriers.id;
  open(std::move(s));
  const GameState& w = controller->state();
  const AirCommandView view = airCommandView(*controller);
  ASSERT_EQ(view.cards.size(), 4u);
  std::vector<std::int64_t> order;
  for (const WingCardView& c : view.cards) order.push_back(c.wing);
  // The state lists flyingToFleet, west, flying, north. The landed ones move to the front without
  // changing places among themselves, and the flying ones follow in the same way.
  EXPECT_EQ(order, (std::vector<std::int64_t>{west, north, flyingToFleet, flying}));

  EXPECT_EQ(view.cards[0].title, QStringLiteral("قاعدة ") + provinceName(w, province::arvWest));
  // Two aircraft take the Arabic dual, so no digit appears; the four bombers of the next card are
  // written as a number with the plural.
  EXPECT_EQ(view.cards[0].total, QStringLiteral("طائرتان"));
  EXPECT_EQ(view.cards[1].aircraft, QStringLiteral("4 ") + plural(UnitType::bomber));
  EXPECT_EQ(view.cards[2].title, QStringLiteral("في الجو إلى حاملات أسطول ") +
                                     provinceName(w, province::arvCape) + QStringLiteral(" · يصل بعد ") +
                                     Fmt::days(3));
  // This wing was due on day 9 and today is day 10, so the text says that it lands in moments
  // instead of giving a negative number of days.
  EXPECT_EQ(view.cards[3].title, QStringLiteral("في الجو إلى مطار ") + provinceName(w, province::arvNorth) +
                                     QStringLiteral(" · يصل بعد لحظات"));
  // A wing in the air takes no orders, so its card has no mission chips and an empty raid text.
  for (const WingCardView& c : {view.cards[2], view.cards[3]}) {
    EXPECT_TRUE(c.flying);
    EXPECT_TRUE(c.missions.empty());
    EXPECT_TRUE(c.raid.isEmpty());
  }
  ASSERT_EQ(view.carriers.size(), 1u);
  EXPECT_EQ(view.carriers[0].fleet, fleet);
  EXPECT_EQ(view.carriers[0].title, QStringLiteral("أسطول ") + provinceName(w, province::arvCape));
  EXPECT_EQ(view.carriers[0].line,
            QStringLiteral("1,200 مقاتلة (جيل 4)، 3 ") + plural(UnitType::groundAttack));
}

TEST_F(AirCommandTest, ArrivalAndFlightTimes) {
  struct Case {
    const char* what;
    GameSettings settings;
    int arrival;
    QString text;
  };
  const GameSettings single;
  // The days left are the arrival day minus kToday, and zero or less reads as moments. Online they
  // are multiplied by the minutes of a day, 2 * 30 = 60, unless that number is zero. The last case
  // is nearly two thousand million days away and is cut to 1 << 20, which is 1,048,576.
  const Case cases[] = {
      {"single player: the days left", single, kToday + 3, Fmt::days(3)},
      {"single player, months away", single, kToday + 90, Fmt::days(90)},
      {"the day has come", single, kToday, QStringLiteral("لحظات")},
      {"the day has passed", single, kToday - 4, QStringLiteral("لحظات")},
      {"online: real minutes", onlineSettings(30), kToday + 2, QStringLiteral("60 دقيقة")},
      {"online, the day has come", onlineSettings(30), kToday, QStringLiteral("لحظات")},
      {"an online round without a clock counts days", onlineSettings(0), kToday + 2, Fmt::days(2)},
      {"far beyond any flight: clamped", single, 2'000'000'000, Fmt::days(1 << 20)},
  };
  for (const Case& k : cases) EXPECT_EQ(airArrivalText(k.settings, kToday, k.arrival), k.text) << k.what;
  // Parts of a day work as well: 0.4 * 30 gives 12 minutes.
  EXPECT_EQ(durations::flightTime(onlineSettings(30), 0.4), QStringLiteral("12 دقيقة"));
  GameSettings paced = onlineSettings(60);
  // Pace divides the time: two days of 60 minutes are 120, which a pace of 2 halves to 60.
  paced.pace = 2;
  EXPECT_EQ(durations::flightTime(paced, 2), QStringLiteral("60 دقيقة"));
}

TEST_F(AirCommandTest, MissionChipsAndTheRaidChip) {
  struct Case {
    const char* what;
    AirMission mission;
    std::optional<int> target;
    std::vector<bool> selected;  // support, superiority, defend, idle
    bool raidSelected;
    bool raidNamed;
  };
  // A wing on strike selects none of the four chips, because strike has the raid chip to itself.
  // The target is named only during a strike mission, so an idle wing that still holds a target
  // shows the general text.
  const Case cases[] = {
      {"support", AirMission::support, std::nullopt, {true, false, false, false}, false, false},
      {"superiority", AirMission::superiority, std::nullopt, {false, true, false, false}, false, false},
      {"defend", AirMission::defend, std::nullopt, {false, false, true, false}, false, false},
      {"idle", AirMission::idle, std::nullopt, {false, false, false, true}, false, false},
      {"raids on a target",
       AirMission::strike,
       province::kesCapital,
       {false, false, false, false},
       true,
       true},
      {"raids without a target", AirMission::strike, std::nullopt, {false, false, false, false}, true, false},
      {"a target kept from earlier raids is not named",
       AirMission::idle,
       province::kesCapital,
       {false, false, false, true},
       false,
       false},
  };
  for (const Case& k : cases) {
    GameState s = airWorld();
    AirWing& wing = addWing(s, country::arvand, province::arvWest, {{UnitType::bomber, 4}}, k.mission);
    wing.target = k.target;
    open(std::move(s));
    // back() is the wing added above, since addWing appends to the end of the list.
    const WingCardView card = wingCardView(*controller, controller->state().airWings.back());
    ASSERT_EQ(card.missions.size(), 4u) << k.what;
    std::vector<bool> selected;
    std::vector<AirMission> order;
    for (const MissionChipView& m : card.missions) {
      selected.push_back(m.selected);
      order.push_back(m.mission);
    }
    // The selected flags are compared by position, so this check of the order is what ties each
    // flag to its mission.
    EXPECT_EQ(order, (std::vector<AirMission>{AirMission::support, AirMission::superiority,
                                              AirMission::defend, AirMission::idle}))
        << k.what;
    EXPECT_EQ(selected, k.selected) << k.what;
    EXPECT_EQ(card.raidSelected, k.raidSelected) << k.what;
    // The expected name is asked from the engine's strike code instead of being written out, so
    // the test does not depend on how the fixture names the province.
    const QString named = QStringLiteral("غارات على ") +
                          QString::fromStdString(controller->sim().strikes().placeName(province::kesCapital));
    EXPECT_EQ(card.raid, k.raidNamed ? named : QStringLiteral("غارات على هدف")) << k.what;
  }
  // All five missions have a label, strike included, although it has no place among the four
  // mission chips.
  const QString labels[] = {airMissionLabel(AirMission::support), airMissionLabel(AirMission::superiority),
                            airMissionLabel(AirMission::strike), airMissionLabel(AirMission::defend),
                            airMissionLabel(AirMission::idle)};
  EXPECT_EQ(
      QStringList(std::begin(labels), std::end(labels)),
      (QStringList{QStringLiteral("دعم الجبهات"), QStringLiteral("تفوق جوي"), QStringLiteral("ضربات على هدف"),
                   QStringLiteral("دفاع جوي"), QStringLiteral("في القاعدة")}));
}

TEST_F(AirCommandTest, TheTabShowsItsCardsByName) {
  GameState s = airWorld();
  const std::int64_t landed =
      addWing(s, country::arvand, province::arvWest, {{UnitType::bomber, 4}}, AirMission::defend).id;
  AirWing& air = addWing(s, country::arvand, province::arvNorth, {{UnitType::bomber, 1}});
  air.arrivalDay = kToday + 1;
  const std::int64_t flying = air.id;
  const std::int64_t fleet =
      addFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}}, {{UnitType::fighterGen4, 6}})
          .id;
  AirCommand* tab = openTab(std::move(s));
  ASSERT_TRUE(tab);
  // Names are built from the wing's id and then the action or mission, so the wing with id 12
  // would have wing-12-defend. The carrier cards follow the same pattern with their fleet's id.
  const QString w = QStringLiteral("wing-") + QString::number(landed);
  auto* defend = findByName<ChoiceChip>(tab, w + QStringLiteral("-defend"));
  ASSERT_TRUE(defend);
  EXPECT_TRUE(defend->selected());
  EXPECT_FALSE(findByName<ChoiceChip>(tab, w + QStringLiteral("-support"))->selected());
  EXPECT_TRUE(findByName<ChoiceChip>(tab, w + QStringLiteral("-raid")));
  EXPECT_TRUE(findByName<QAbstractButton>(tab, w + QStringLiteral("-move")));
  const QString f = QStringLiteral("wing-") + QString::number(flying);
  EXPECT_TRUE(findByName<QWidget>(tab, f));
  // findChild returns null for a widget that is not there. The flying wing has its card but none
  // of the controls that would give it an order.
  EXPECT_FALSE(tab->findChild<QWidget*>(f + QStringLiteral("-raid")));
  EXPECT_FALSE(tab->findChild<QWidget*>(f + QStringLiteral("-move")));
  EXPECT_FALSE(tab->findChild<QWidget*>(f + QStringLiteral("-support")));
  EXPECT_TRUE(findByName<QAbstractButton>(
      tab, QStringLiteral("carrier-") + QString::number(fleet) + QStringLiteral("-move")));
  // The tiles show their numbers as accessible names. Both wings count, landed or not, and the
  // aircraft are 4 + 1 + 6 = 11 with those on the carrier.
  EXPECT_EQ(findByName<QWidget>(tab, QStringLiteral("stat-wings"))->accessibleName(), QStringLiteral("2"));
  EXPECT_EQ(findByName<QWidget>(tab, QStringLiteral("stat-aircraft"))->accessibleName(),
            QStringLiteral("11"));
  EXPECT_FALSE(tab->findChild<QWidget*>(QStringLiteral("air-wings-empty")));
  EXPECT_FALSE(tab->findChild<QWidget*>(QStringLiteral("air-carriers-empty")));

  // The next change of the game redraws the same tab with the mission the wing has now.
  controller->stateForTests().airWings.front().mission = AirMission::idle;
  // The state was changed directly, so refresh is needed to tell the tab. The old chips are then
  // deleted before the lookup, and the tab must be the same object as before, with only its
  // content made anew.
  controller->refresh();
  test::runDeferredDeletes();
  EXPECT_EQ(findByName<AirCommand>(&app, QStringLiteral("war-air")), tab);
  EXPECT_TRUE(findByName<ChoiceChip>(tab, w + QStringLiteral("-idle"))->selected());
}

TEST_F(AirCommandTest, AMissionChipSendsAtOnceSilentOnSuccessWithTheRefusalAsAnError) {
  GameState s = airWorld();
  const std::int64_t id = addWing(s, country::arvand, province::arvWest, {{UnitType::bomber, 4}}).id;
  openTab(std::move(s));
  const QString w = QStringLiteral("wing-") + QString::number(id);
  // The selected chip sends too.
  button(w + QStringLiteral("-support"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::wingMission(id, AirMission::support));
  // The target key is present but null: a mission without a target still sends it, unlike the move
  // command, which leaves unset keys out.
  EXPECT_TRUE(session.sent[0].a.at("t").is_null());
  session.answer(CommandResult::done("تغيرت مهمة السرب"));
  runFrame();
  // The text of a successful answer is dropped for a mission chip, and no picker was asked for on
  // the way.
  EXPECT_EQ(toast(), QString());
  EXPECT_TRUE(navigator.requests.empty());

  button(w + QStringLiteral("-superiority"))->click();
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::wingMission(id, AirMission::superiority));
  // A failed answer is shown in the engine's own words, and error() marks the toast as a failure.
  session.answer(CommandResult::fail("لا تكفي الإمدادات للطلعات"));
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(toast(), QStringLiteral("لا تكفي الإمدادات للطلعات"));
  EXPECT_TRUE(currentToast()->error());
}

TEST_F(AirCommandTest, TheRaidPicksATargetFromTheWingsAirfield) {
  GameState s = airWorld();
  // The wing stands in the north, the second airfield that airWorld adds, so a picker started from
  // just the first airfield would be noticed.
  const std::int64_t id = addWing(s, country::arvand, province::arvNorth, {{UnitType::bomber, 4}}).id;
  openTab(std::move(s));
  const QString raid = QStringLiteral("wing-") + QString::number(id) + QStringLiteral("-raid");

  // Cancelled: nothing is sent.
  button(raid)->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const PickStrikeTarget& pick = navigator.last<PickStrikeTarget>();
  EXPECT_EQ(pick.title, QStringLiteral("اختر هدف الغارات الجوية"));
  EXPECT_EQ(pick.fromProvince, std::optional<std::int64_t>(province::arvNorth));
  // Requests are completed by their place in the list. It keeps growing in this test, so the three
  // taps use 0, 1 and 2.
  navigator.complete<PickStrikeTarget>(0, std::nullopt);
  EXPECT_TRUE(session.sent.empty());

  // Chosen: the raids start on it, said with the place's name.
  button(raid)->click();
  ASSERT_EQ(navigator.requests.size(), 2u);
  navigator.complete<PickStrikeTarget>(
      1, StrikeAim{.province = province::kesCapital, .name = QStringLiteral("كيستريا الكبرى")});
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::wingMission(id, AirMission::strike, province::kesCapital));
  session.answer(CommandResult::done("بدأت الغارات"));
  runFrame();
  // The toast joins the engine's text with the name carried by the StrikeAim, so the picker
  // decides what the place is called.
  EXPECT_EQ(toast(), QStringLiteral("بدأت الغارات على كيستريا الكبرى"));

  // A refusal is the engine's text.
  button(raid)->click();
  navigator.complete<PickStrikeTarget>(
      2, StrikeAim{.province = province::kesCapital, .name = QStringLiteral("x")});
  // After a failure the engine's text stands alone, without the name from the aim.
  session.answer(CommandResult::fail("الهدف ليس لدولة في حرب معنا"));
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("الهدف ليس لدولة في حرب معنا"));
  EXPECT_TRUE(currentToast()->error());
}

TEST_F(AirCommandTest, TheFerryFromAWingToAnAirfield) {
  GameState s = airWorld();
  const std::int64_t id =
      addWing(s, country::arvand, province::arvWest, {{UnitType::fighterGen4, 5}, {UnitType::bomber, 2}}).id;
  openTab(std::move(s));
  button(QStringLiteral("wing-") + QString::number(id) + QStringLiteral("-move"))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const PickUnits& pick = navigator.last<PickUnits>();
  EXPECT_EQ(pick.available, (UnitCounts{{UnitType::fighterGen4, 5}, {UnitType::bomber, 2}}));
  EXPECT_EQ(pick.title, QStringLiteral("أي طائرات تنقل؟"));
  EXPECT_EQ(pick.confirmLabel, QStringLiteral("التالي"));
  EXPECT_EQ(pick.explanation, QStringLiteral("اختر الطائرات وعددها، ثم المطار أو الأسطول الذي تذهب إليه."));
  // Three of the five fighters and no bombers: the command below must carry this choice and not
  // the whole wing.
  navigator.complete<PickUnits>(0, UnitCounts{{UnitType::fighterGen4, 3}});
  runFrame();

  // The north airfield, 539 km away, the only one besides the wing's own.
  ASSERT_TRUE(findByName<QWidget>(&app, QStringLiteral("air-destinations")));
  EXPECT_FALSE(app.findChild<QWidget*>(QStringLiteral("air-dest-1")));
  auto* row = button(QStringLiteral("air-dest-0"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(), provinceName(controller->state(), province::arvNorth));
  row->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  // The two arguments after the units name the source, fleet and then wing; the last two name the
  // destination, airfield and then fleet. One of each pair is set.
  EXPECT_EQ(session.sent[0], GameCommand::airMove({{UnitType::fighterGen4, 3}}, std::nullopt, id,
                                                  province::arvNorth, std::nullopt));
  session.answer(CommandResult::done("أقلعت الطائرات: تصل في موعدها وتهبط وحدها"));
  runFrame();
  // The engine's answer holds neither place nor time, so the tab writes its own text from the
  // destination that was tapped.
  EXPECT_EQ(toast(), QStringLiteral("أقلعت الطائرات إلى ") +
                         provinceName(controller->state(), province::arvNorth) +
                         QStringLiteral(": تصل بعد ") + Fmt::days(2));
}

TEST_F(AirCommandTest, TheFerryStopsWithoutACommand) {
  struct Case {
    const char* what;
    // nullopt is a cancelled dialog, while an empty map is a confirmed choice of nothing. Both end
    // the flow, as does a choice whose counts are all below one.
    std::optional<UnitCounts> picked;
    bool sheet;  // the destination sheet opens
  };
  const Case cases[] = {
      {"the dialog cancelled", std::nullopt, false},
      {"nothing chosen", UnitCounts{}, false},
      {"every count below one", UnitCounts{{UnitType::fighterGen4, 0}}, false},
      {"no destination has room for the choice", UnitCounts{{UnitType::fighterGen4, 5000}}, true},
  };
  for (const Case& k : cases) {
    GameState s = airWorld();
    // The wing is this large so that the last case can choose more aircraft than the north
    // airfield has room for; the other cases stop before the size matters.
    const std::int64_t id =
        addWing(s, country::arvand, province::arvWest, {{UnitType::fighterGen4, 5000}}).id;
    openTab(std::move(s));
    // Requests pile up over the cases; clearing them puts the one of this case at index 0.
    navigator.requests.clear();
    button(QStringLiteral("wing-") + QString::number(id) + QStringLiteral("-move"))->click();
    ASSERT_EQ(navigator.requests.size(), 1u) << k.what;
    navigator.complete<PickUnits>(0, k.picked);
    runFrame();
    auto* sheet = app.findChild<QWidget*>(QStringLiteral("air-destinations"));
    EXPECT_EQ(sheet != nullptr, k.sheet) << k.what;
    if (sheet) {
      // With no row to offer, the sheet still opens and says why, instead of ending the flow
      // without a word.
      auto* hint = findByName<QWidget>(sheet, QStringLiteral("air-dest-empty"));
      ASSERT_TRUE(hint);
      EXPECT_TRUE(
          hint->findChild<QLabel*>()->text().startsWith(QStringLiteral("لا مطار لنا أو لمن يستضيفنا")));
      // Leaving the sheet must end the flow, so the check for an empty list of commands comes
      // after it.
      SheetRoute::of(sheet)->close();
      runFrame();
    }
    EXPECT_TRUE(session.sent.empty()) << k.what;
    // The war room is closed and deleted as well, or the next openTab could find the widgets of
    // this one under the same names.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }
}

// With no airfield or carrier to go to, the card says so and its "نقل طائرات" cannot be pressed; the
// player is not asked to choose aircraft first.
TEST_F(AirCommandTest, AWingOrCarrierWithNowhereToGoSaysSoBeforeAnyChoice) {
  // The same text is expected twice: in the view's moveRefused and in the label drawn on the card.
  const QString nowhere = QStringLiteral("لا مطار لنا أو لمن يستضيفنا ولا حاملات فيها مكان لهذه الطائرات");
  struct Case {
    const char* what;
    bool northAirfield;  // a second airfield of ours
    bool carrier;        // a carrier fleet of ours elsewhere with a free deck
    bool refused;
  };
  const Case cases[] = {
      {"a single airfield and no carrier", false, false, true},
      {"a second airfield", true, false, false},
      {"a carrier with room", false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // airWorld would bring the second airfield with it, so this test starts from the plain fixture
    // and adds the north one only where the case asks for it.
    GameState s = fixtureState();
    s.day = kToday;
    s.provinces[province::arvWest].buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 1});
    if (k.northAirfield)
      s.provinces[province::arvNorth].buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 1});
    // The fleet lies in a province without an airfield and has an empty deck, so the carrier alone
    // must be enough to make the move possible.
    if (k.carrier) addFleet(s, country::arvand, province::arvNorth, {{UnitType::carrier, 1}});
    const std::int64_t id = addWing(s, country::arvand, province::arvWest, {{UnitType::fighterGen4, 3}}).id;
    openTab(std::move(s));
    const AirCommandView view = airCommandView(*controller);
    ASSERT_EQ(view.cards.size(), 1u);
    // An empty moveRefused means that the move is possible; a text there goes together with a
    // disabled button and a line on the card.
    EXPECT_EQ(view.cards[0].moveRefused, k.refused ? nowhere : QString());
    const QString name = QStringLiteral("wing-") + QString::number(id);
    EXPECT_EQ(button(name + QStringLiteral("-move"))->isEnabled(), !k.refused);
    test::runDeferredDeletes();
    // Looked up with findChild because null is a valid result here: the line exists in the refused
    // case alone.
    auto* line = app.findChild<QLabel*>(name + QStringLiteral("-move-refused"));
    EXPECT_EQ(line != nullptr, k.refused);
    if (line) {
      EXPECT_EQ(line->text(), nowhere);
    }
    navigator.requests.clear();
    // click() on a disabled QAbstractButton does nothing, so the refused case records no request,
    // while the others ask for the aircraft as usual.
    button(name + QStringLiteral("-move"))->click();
    runFrame();
    EXPECT_EQ(navigator.requests.size(), k.refused ? 0u : 1u);
    // Answered as cancelled, so that no flow is still waiting when the room is closed below.
    if (!k.refused) navigator.complete<PickUnits>(0, std::nullopt);
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }
  // A carrier fleet whose aircraft have no airfield and no other carrier.
  GameState s = fixtureState();
  s.day = kToday;
  // No airfield is added this time, not even at the fleet's own province, and a fleet is no
  // destination for its own aircraft, so both kinds of destination are ruled out.
  const std::int64_t fleet =
      addFleet(s, country::arvand, province::arvWest, {{UnitType::carrier, 1}}, {{UnitType::fighterGen4, 2}})
          .id;
  openTab(std::move(s));
  const AirCommandView view = airCommandView(*controller);
  ASSERT_EQ(view.carriers.size(), 1u);
  EXPECT_EQ(view.carriers[0].moveRefused, nowhere);
  EXPECT_FALSE(
      button(QStringLiteral("carrier-") + QString::number(fleet) + QStringLiteral("-move"))->isEnabled());
}

TEST_F(AirCommandTest, NothingIsSentOnceTheTabIsGone) {
  GameState s = airWorld();
  const std::int64_t id = addWing(s, country::arvand, province::arvWest, {{UnitType::fighterGen4, 5}}).id;
  openTab(std::move(s));
  const QString w = QStringLiteral("wing-") + QString::number(id);
  // Both flows are started and left waiting, one for a target and one for aircraft, so that each
  // can be answered after a different way of losing the tab.
  button(w + QStringLiteral("-raid"))->click();
  button(w + QStringLiteral("-move"))->click();
  ASSERT_EQ(navigator.requests.size(), 2u);
  // Another tab of the war room hides the air force; then the room closes.
  switchWarRoomTab(findByName<QWidget>(&app, QStringLiteral("war-room")), kWarTabReadyOps);
  // The first answer comes while the tab is hidden but the war room is still open; it must be
  // dropped all the same.
  navigator.complete<PickStrikeTarget>(
      0, StrikeAim{.province = province::kesCapital, .name = QStringLiteral("x")});
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  // Closing a route can leave its widgets alive until their deferred deletion. This call destroys
  // them, so the second answer comes when the tab no longer exists.
  test::runDeferredDeletes();
  navigator.complete<PickUnits>(1, UnitCounts{{UnitType::fighterGen4, 2}});
  runFrame();
  // Checked at the end for both answers: a raid would have added a command, and a ferry would have
  // opened the sheet of destinations.
  EXPECT_TRUE(session.sent.empty());
  EXPECT_FALSE(app.findChild<QWidget*>(QStringLiteral("air-destinations")));
}

TEST_F(AirCommandTest, TheFerryFromACarrierFleetAndItsDestinations) {
  GameState s = airWorld();
  // Another fleet with room for 60 at sea off the steppe; the source fleet's own port is never offered.
  const std::int64_t other = addFleet(s, country::arvand, province::arvSteppe, {{UnitType::carrier, 1}}).id;
  const std::int64_t source = addFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}},
                                       {{UnitType::loiteringMunition, 200}, {UnitType::fighterGen4, 4}})
                                  .id;
  openTab(std::move(s));
  button(QStringLiteral("carrier-") + QString::number(source) + QStringLiteral("-move"))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  // Loitering munitions are offered next to the fighters, as part of what the deck holds.
  EXPECT_EQ(navigator.last<PickUnits>().available,
            (UnitCounts{{UnitType::loiteringMunition, 200}, {UnitType::fighterGen4, 4}}));

  // Every munition takes a whole place: 61 of them no longer fit the other fleet's 60 free places.
  EXPECT_DOUBLE_EQ(ferryRoom({{UnitType::loiteringMunition, 61}, {UnitType::fighterGen4, 0}}), 61);
  // The two calls differ by one aircraft, so they stand on both sides of the other fleet's limit
  // and show that a full fit still counts as room.
  const std::vector<AirDestinationRow> few = airDestinationRows(*controller, province::arvCape, 60);
  const std::vector<AirDestinationRow> many = airDestinationRows(*controller, province::arvCape, 61);
  auto fleetOffered = [other](const std::vector<AirDestinationRow>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [other](const AirDestinationRow& r) { return r.to.fleet == other; });
  };
  EXPECT_TRUE(fleetOffered(few));
  EXPECT_FALSE(fleetOffered(many));

  navigator.complete<PickUnits>(0, UnitCounts{{UnitType::loiteringMunition, 20}});
  runFrame();
  // Computed from the same province and the same number of aircraft as the sheet that is now open,
  // so a row's index here is also the index in the sheet's widget names.
  const std::vector<AirDestinationRow> rows = airDestinationRows(*controller, province::arvCape, 20);
  // rows.size() stands for not found, and the ASSERT after the loop stops the test before rows[at]
  // is read out of range.
  std::size_t at = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].to.fleet == other) at = i;
  ASSERT_LT(at, rows.size());
  const AirDestinationRow& row = rows[at];
  EXPECT_TRUE(row.carriers);
  EXPECT_EQ(row.label,
            QStringLiteral("حاملات أسطول ") + provinceName(controller->state(), province::arvSteppe));
  // Distance and days are taken from the row itself, because this line checks the wording and not
  // the route. The room is the full 60 places: the 20 aircraft just chosen are not taken off.
  EXPECT_EQ(row.line, Fmt::count(row.to.km) + QStringLiteral(" كم · يصل بعد ") + Fmt::days(row.to.days) +
                          QStringLiteral(" · مكان لـ60 طائرة"));
  const QString name = QStringLiteral("air-dest-") + QString::number(at);
  EXPECT_EQ(findByName<LineText>(&app, name + QStringLiteral("-line"))->text(), row.line);
  button(name)->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  // Source and destination are both fleets here, so the first and the last of the four optional
  // arguments are set.
  EXPECT_EQ(session.sent[0], GameCommand::airMove({{UnitType::loiteringMunition, 20}}, source, std::nullopt,
                                                  std::nullopt, other));
  // A source wing or a destination airfield that is not set is left out of the command and not
  // sent as null.
  EXPECT_FALSE(session.sent[0].a.contains("fw"));
  EXPECT_FALSE(session.sent[0].a.contains("tb"));
}

TEST_F(AirCommandTest, TheMoveCommandCarriesOnlyTheKeysThatAreSet) {
  // This destination sets just the province and the next one just the fleet. That choice decides
  // between tb and tf, as a source wing or fleet decides between fw and ff.
  AirDestination airfield;
  airfield.province = province::arvNorth;
  airfield.label = "الشمال";
  airfield.days = 2;
  AirDestination carriers;
  carriers.fleet = 9;
  carriers.label = "حاملات أسطول الرأس";
  carriers.days = 3;
  const UnitCounts chosen{{UnitType::fighterGen4, 2}};
  struct Case {
    const char* what;
    GameCommand command;
    std::vector<const char*> keys;
  };
  const Case cases[] = {
      {"wing to airfield", airMoveCommand(chosen, 4, std::nullopt, airfield), {"u", "fw", "tb"}},
      {"wing to carriers", airMoveCommand(chosen, 4, std::nullopt, carriers), {"u", "fw", "tf"}},
      {"fleet to airfield", airMoveCommand(chosen, std::nullopt, 8, airfield), {"u", "ff", "tb"}},
      {"fleet to carriers", airMoveCommand(chosen, std::nullopt, 8, carriers), {"u", "ff", "tf"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.command.t, "airMove") << k.what;
    // The same size together with the presence of each listed key proves that the command has no
    // other key.
    EXPECT_EQ(k.command.a.size(), k.keys.size()) << k.what;
    for (const char* key : k.keys) EXPECT_TRUE(k.command.a.contains(key)) << k.what << " " << key;
  }
  // The text uses the destination's label and days. Default settings write the three days as days,
  // while online at 30 minutes a day the airfield's two days become 60 minutes.
  EXPECT_EQ(airMoveSuccess(GameSettings{}, carriers),
            QStringLiteral("أقلعت الطائرات إلى حاملات أسطول الرأس: تصل بعد ") + Fmt::days(3));
  EXPECT_EQ(airMoveSuccess(onlineSettings(30), airfield),
            QStringLiteral("أقلعت الطائرات إلى الشمال: تصل بعد 60 دقيقة"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The war room's navy tab on the fixture world: what a fleet card says of its
// place, voyage, ships, mission and decks, which orders it offers, and each
// order's flow with its waits, refusals and the command it sends.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "features/navy_air/navy_panel.h"
#include "features/navy_air/strikes_panel.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "engine/war/geography_system.h"
#include "model/forces.h"
#include "model/province_state.h"
#include "rules/units.h"

namespace dravik {
// The free helpers below, such as navyFleet and orderKeys, are reached as plain dravik names
// through the inline namespace, so the fixture and the tests call them unqualified.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Adds a fleet on patrol and returns a reference to it inside s.fleets. Treat that reference as
// good only until another fleet is added or s is moved; tests that need the fleet later keep its
// id or a copy.
Fleet& navyFleet(GameState& s, int owner, int at, UnitMap ships, UnitMap aircraft = {}) {
  s.fleets.emplace_back(s.newId(), owner, at, FleetMission::patrol, std::move(ships));
  s.fleets.back().aircraft = std::move(aircraft);
  return s.fleets.back();
}

// Puts a fleet under way by writing the voyage fields directly, without the engine's sail order.
// That allows voyages an order might not produce, such as zero days in length or more days left
// than the total.
void sailing(Fleet& f, int from, int to, double days, double left) {
  f.sailFrom = from;
  f.sailTo = to;
  f.sailDays = days;
  f.sailLeft = left;
}

// Expected texts take province names from the state's own atlas, so renaming a province in the
// fixture does not break them. p must be a valid province index, since it is used unchecked.
QString navyProvince(const GameState& s, int p) {
  return QString::fromStdString(s.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}
QString navyUnit(UnitType t) {
  return QString::fromStdString(unitDef(t).name);
}

// Collects order keys in the order the card lists them. With availableOnly false it returns
// everything shown, including dimmed orders; with true it keeps only those that can be pressed.
std::vector<QString> orderKeys(const FleetCardView& card, bool availableOnly) {
  std::vector<QString> keys;
  for (const FleetOrderView& o : card.orders)
    if (!availableOnly || o.available) keys.push_back(o.key);
  return keys;
}

// Tests work at two levels. Some call open() and check the plain view functions, which need no
// widgets. Others call openTab(), press a button by name and follow the order: a map or unit
// picker is recorded in navigator.requests, the test completes it, and the resulting command lands
// in session.sent.
class NavyPanelTest : public test::GuidanceTest {
 protected:
  /// The navy tab inside the war room, shown on the page, sending through the fake session.
  NavyCommand* openTab(GameState s) {
    open(std::move(s));
    // The fake session must be in place before any order is pressed, since the tests read the
    // commands from it.
    controller->online().setSession(&session);
    showWarRoom(page, *controller, std::nullopt, std::nullopt);
    runFrame();
    // Tab 2 of the war room is the navy tab. A frame runs before the switch so the war room can be
    // found, and another after it so the tab's widgets exist before they are looked up.
    switchWarRoomTab(findByName<QWidget>(&app, QStringLiteral("war-room")), 2);
    runFrame();
    return findByName<NavyCommand>(&app, QStringLiteral("war-sea"));
  }
  // Finds an order button by name, for example "fleet-7-sail" for fleet 7. Pending deletions run
  // first, because a widget passed to deleteLater keeps its name until then and a lookup could
  // return the old button.
  QAbstractButton* order(std::int64_t fleet, const char* key) {
    test::runDeferredDeletes();
    return findByName<QAbstractButton>(&app, QStringLiteral("fleet-") + QString::number(fleet) +
                                                 QStringLiteral("-") + QString::fromLatin1(key));
  }
  // Reads the fleet from the controller's current state, so it works only after open(). An unknown
  // id throws and fails the test.
  const Fleet& fleet(std::int64_t id) {
    for (const Fleet& f : controller->state().fleets)
      if (f.id == id) return f;
    throw std::out_of_range("no such fleet");
  }
  // An absent toast reads as an empty string, so a comparison with expected text fails cleanly
  // rather than using a null pointer.
  QString toast() { return currentToast() ? currentToast()->text() : QString(); }
  // Closes every open sheet, including the war room that holds the navy tab, then runs a frame and
  // the deferred deletions so the tab is really destroyed and not merely hidden.
  void closeSheets() {
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }

  // Records each command in sent. Most tests never answer it, because they check only what goes
  // out.
  test::FakeOnlineSession session;
};

// A fleet is listed only when it is ours and has at least one ship. The hint depends on two
// things: a landlocked country gets the engine's reason even if it owns a fleet, while a coastal
// one gets advice only when its list is empty.
TEST_F(NavyPanelTest, TheTabListsOurFleetsWithItsHint) {
  struct Case {
    const char* what;
    int player;
    std::function<void(GameState&)> setup;
    std::size_t cards;
    bool blocker;
    QString hint;
  };
  const QString none = QStringLiteral("لا أساطيل لدينا: اصنع سفناً من «تشكيل وإنتاج» فتتشكل في موانئنا.");
  const Case cases[] = {
      {"no fleet", country::arvand, [](GameState&) {}, 0, false, none},
      {"an empty fleet and another country's are not listed", country::arvand,
       [](GameState& s) {
         // A fleet with no ships remains in the state but counts as none, so this case expects the
         // same title and hint as having no fleet.
         navyFleet(s, country::arvand, province::arvCape, {});
         navyFleet(s, country::baltora, province::balNorth, {{UnitType::frigate, 3}});
       },
       0, false, none},
      {"two fleets of ours", country::arvand,
       [](GameState& s) {
         navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}});
         navyFleet(s, country::arvand, province::arvWest, {{UnitType::corvette, 1}});
       },
       2, false, QString()},
      {"landlocked without fleets", country::kestria, [](GameState&) {}, 0, true, QString()},
      {"landlocked, its fleet still listed", country::kestria,
       [](GameState& s) {
         navyFleet(s, country::kestria, province::balNorth, {{UnitType::frigate, 2}});
       },
       1, true, QString()},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    // Changing the player makes Kestria "us", which is how the landlocked cases get their view
    // without a second fixture.
    s.player = k.player;
    k.setup(s);
    open(std::move(s));
    const NavyView view = navyView(*controller);
    EXPECT_EQ(view.cards.size(), k.cards) << k.what;
    // The count in the number Arabic gives it, and none said in words.
    const QString counts[] = {QStringLiteral("لا أساطيل"), QStringLiteral("أسطول واحد"),
                              QStringLiteral("أسطولان")};
    // The number of cards indexes the three count phrases, so a new case with more than two cards
    // needs another phrase in that array first.
    EXPECT_EQ(view.title, QStringLiteral("القوات البحرية (") + counts[k.cards] + QStringLiteral(")"))
        << k.what;
    if (k.blocker) {
      const std::optional<std::string> blocker = controller->sim().geo().navyBlocker(k.player);
      // The blocker has to exist before it is dereferenced on the next line. Its text comes from
      // the engine, so the hint cannot drift from the engine's own wording.
      ASSERT_TRUE(blocker) << k.what;
      EXPECT_EQ(view.hint, QString::fromStdString(*blocker)) << k.what;
    } else {
      EXPECT_EQ(view.hint, k.hint) << k.what;
    }
  }
}

// Progress is the share of the voyage already sailed, 1 - left / days: with 10 days and 4 left it
// is 0.6. It is held between 0 and 1, so 12 left of 10, which would give -0.2, shows 0. A voyage
// of zero days counts as complete, which avoids dividing by zero.
TEST_F(NavyPanelTest, PlaceLineAndVoyageBar) {
  struct Case {
    const char* what;
    int at;
    std::optional<std::array<double, 2>> voyage;  // days, left
    double progress;
  };
  const Case cases[] = {
      {"in one of our ports", province::arvCape, std::nullopt, 0},
      {"off a foreign coast", province::balNorth, std::nullopt, 0},
      {"under way", province::arvCape, std::array<double, 2>{10, 4}, 0.6},
      {"arriving", province::arvCape, std::array<double, 2>{10, 0}, 1},
      {"a voyage of no length is full", province::arvCape, std::array<double, 2>{0, 3}, 1},
      {"more days left than the voyage is held at empty", province::arvCape, std::array<double, 2>{10, 12},
       0},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    Fleet& f = navyFleet(s, country::arvand, k.at, {{UnitType::frigate, 2}});
    if (k.voyage) sailing(f, k.at, province::balNorth, (*k.voyage)[0], (*k.voyage)[1]);
    // The fleet is copied before s is moved, because f refers to memory inside s. The card view
    // takes any Fleet, so the copy serves as well as the one in the state.
    const Fleet copy = f;
    open(std::move(s));
    const GameState& st = controller->state();
    const FleetCardView card = fleetCardView(*controller, copy);
    // The title keeps the province where the fleet is recorded even under way. Only the place line
    // mentions the destination.
    EXPECT_EQ(card.title, QStringLiteral("أسطول ") + navyProvince(st, k.at)) << k.what;
    EXPECT_EQ(card.power, QStringLiteral("قوة ") +
                              QString::number(std::llround(controller->sim().naval().fleetPower(copy))))
        << k.what;
    EXPECT_DOUBLE_EQ(card.progress, k.progress) << k.what;
    if (k.voyage) {
      // Under way the line gives both ends and the days left, not the length of the whole voyage.
      // The engine words the number of days, so the test asks it for the same text.
      EXPECT_EQ(card.place, QStringLiteral("يبحر من ") + navyProvince(st, k.at) + QStringLiteral(" إلى ") +
                                navyProvince(st, province::balNorth) + QStringLiteral(" — يصل خلال ") +
                                QString::fromStdString(controller->sim().navy().daysText((*k.voyage)[1])))
          << k.what;
      EXPECT_EQ(card.accent, kNavySailColor) << k.what;
    } else {
      // Whether the fleet is in port depends on who controls the province now. Any coast we do not
      // control reads as open sea off that coast, even when we are at peace with its holder.
      const bool ours = st.provinces[static_cast<std::size_t>(k.at)].controller() == st.player;
      EXPECT_EQ(card.place, (ours ? QStringLiteral("في ميناء ") : QStringLiteral("في البحر قبالة ")) +
                                navyProvince(st, k.at))
          << k.what;
      EXPECT_EQ(card.accent, kNavyRestColor) << k.what;
    }
  }
}

// The first fleet has no carrier and the second has nothing else, so the two cards show the
// carrier line absent and present.
TEST_F(NavyPanelTest, ShipsMissionAndCarrierLine) {
  GameState s = fixtureState();
  Fleet& plain =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::destroyer, 1200}, {UnitType::frigate, 3}});
  plain.mission = FleetMission::blockade;
  plain.targetCountry = country::kestria;
  // The copy is taken before the second fleet is added, since adding it may move the first one in
  // memory and leave the reference dangling.
  const Fleet a = plain;
  const Fleet b = navyFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 2}},
                            {{UnitType::fighterGen4, 1500}, {UnitType::loiteringMunition, 30}});
  open(std::move(s));

  const FleetCardView first = fleetCardView(*controller, a);
  // Counts get a thousands separator, so 1200 reads 1,200, and each type is an entry of its own.
  // shipsLine below joins the same entries with an Arabic comma.
  EXPECT_EQ(first.ships, (std::vector<QString>{QStringLiteral("1,200 ") + navyUnit(UnitType::destroyer),
                                               QStringLiteral("3 ") + navyUnit(UnitType::frigate)}));
  EXPECT_EQ(FleetCommandCard::shipsLine(a), QStringLiteral("1,200 ") + navyUnit(UnitType::destroyer) +
                                                QStringLiteral("، 3 ") + navyUnit(UnitType::frigate));
  EXPECT_EQ(first.mission, QStringLiteral("المهمة: حصار بحري ضد ") +
                               QString::fromStdString(controller->state().nameOf(country::kestria)));
  // Without carriers the line is empty rather than a count of zero aircraft.
  EXPECT_TRUE(first.carriers.isEmpty());

  const FleetCardView second = fleetCardView(*controller, b);
  EXPECT_EQ(second.mission, QStringLiteral("المهمة: دورية وحماية السواحل"));
  // 1,500 fighters and 30 munitions take 1,501.5 places: shown rounded up.
  EXPECT_EQ(second.carriers,
            QStringLiteral("على الحاملات: 1,500 طائرة و30 مسيرة انتحارية · المكان المستخدم 1502 من ") +
                QString::number(std::llround(FleetCommand::deckRoom(b))));
}

// Shown and available are separate. What the fleet has decides which orders appear: embark needs a
// carrier and land needs aircraft aboard. What it can do now decides which are lit. A fleet under
// way keeps its full list but can only change course or send its aircraft home.
TEST_F(NavyPanelTest, WhichOrdersAreShownAndAvailable) {
  struct Case {
    const char* what;
    UnitMap ships;
    UnitMap aircraft;
    bool sails;
    std::vector<QString> shown;
    std::vector<QString> available;
  };
  const auto keys = [](std::initializer_list<const char*> list) {
    std::vector<QString> out;
    for (const char* k : list) out.push_back(QString::fromLatin1(k));
    return out;
  };
  const Case cases[] = {
      {"one ship cannot split",
       {{UnitType::frigate, 1}},
       {},
       false,
       keys({"sail", "split", "transfer", "strike", "attack"}),
       keys({"sail", "transfer", "strike", "attack"})},
      {"two ships of two types can",
       {{UnitType::frigate, 1}, {UnitType::corvette, 1}},
       {},
       false,
       keys({"sail", "split", "transfer", "strike", "attack"}),
       keys({"sail", "split", "transfer", "strike", "attack"})},
      {"empty carriers load but have nothing to return",
       {{UnitType::carrier, 1}},
       {},
       false,
       keys({"sail", "split", "transfer", "embark", "strike", "attack"}),
       keys({"sail", "transfer", "embark", "strike", "attack"})},
      {"carriers with aircraft",
       {{UnitType::carrier, 2}},
       {{UnitType::fighterGen4, 4}},
       false,
       keys({"sail", "split", "transfer", "embark", "land", "strike", "attack"}),
       keys({"sail", "split", "transfer", "embark", "land", "strike", "attack"})},
      {"under way: only sailing",
       {{UnitType::frigate, 4}},
       {},
       true,
       keys({"sail", "split", "transfer", "strike", "attack"}),
       keys({"sail"})},
      {"under way with aircraft: sailing and their return",
       {{UnitType::carrier, 2}},
       {{UnitType::fighterGen4, 4}},
       true,
       keys({"sail", "split", "transfer", "embark", "land", "strike", "attack"}),
       keys({"sail", "land"})},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    Fleet& f = navyFleet(s, country::arvand, province::arvCape, k.ships, k.aircraft);
    // The voyage is 5 days with 2 left; only the fact that the fleet is sailing matters to the
    // orders.
    if (k.sails) sailing(f, province::arvCape, province::balNorth, 5, 2);
    const Fleet copy = f;
    open(std::move(s));
    const FleetCardView card = fleetCardView(*controller, copy);
    EXPECT_EQ(orderKeys(card, false), k.shown) << k.what;
    EXPECT_EQ(orderKeys(card, true), k.available) << k.what;
    // The attack order comes last on every card. With no enemy near, its title has no count rather
    // than a zero.
    EXPECT_EQ(card.orders.back().title, QStringLiteral("هجوم على أسطول معادٍ")) << k.what;
  }
}

// Two Baltoran fleets lie with ours and are counted. Sundar's fleet is just as close but is left
// out because we are not at war with it, so the title says 2 and not 3.
TEST_F(NavyPanelTest, TheAttackOrderCountsEnemyFleetsNearby) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::baltora);
  // Only the id is kept, because three more fleets are added before it is used.
  const std::int64_t ours = navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}}).id;
  navyFleet(s, country::baltora, province::arvCape, {{UnitType::frigate, 2}});
  navyFleet(s, country::baltora, province::arvCape, {{UnitType::corvette, 2}});
  navyFleet(s, country::sundar, province::arvCape, {{UnitType::corvette, 2}});  // not at war with us
  open(std::move(s));
  const FleetCardView card = fleetCardView(*controller, fleet(ours));
  EXPECT_EQ(card.orders.back().title, QStringLiteral("هجوم على أسطول معادٍ (2 قريب)"));
}

// The fleet is under way with two ships and an empty carrier, so one card covers a lit order,
// dimmed ones, a missing one and the progress bar.
TEST_F(NavyPanelTest, TheCardsAreBuiltByName) {
  GameState s = fixtureState();
  Fleet& f =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 1}, {UnitType::carrier, 1}});
  sailing(f, province::arvCape, province::balNorth, 8, 2);
  const std::int64_t id = f.id;
  NavyCommand* tab = openTab(std::move(s));
  ASSERT_TRUE(tab);
  const QString key = QStringLiteral("fleet-") + QString::number(id);
  EXPECT_EQ(findByName<QWidget>(&app, QStringLiteral("navy-title"))->accessibleName(),
            QStringLiteral("القوات البحرية (أسطول واحد)"));
  EXPECT_TRUE(findByName<MeterBar>(&app, key + QStringLiteral("-progress")));
  // With 2 of 8 days left, three quarters of the voyage are done.
  EXPECT_DOUBLE_EQ(findByName<MeterBar>(&app, key + QStringLiteral("-progress"))->value(), 0.75);
  EXPECT_TRUE(findByName<QLabel>(&app, key + QStringLiteral("-carriers")));
  EXPECT_TRUE(order(id, "sail")->isEnabled());
  // Two ships would be enough to split. The order is dimmed here because the fleet is sailing.
  EXPECT_FALSE(order(id, "split")->isEnabled());
  // An empty carrier still gets its deck line, but nothing is aboard to send home, so the land
  // button is not built at all.
  EXPECT_FALSE(app.findChild<QWidget*>(key + QStringLiteral("-land")));
  // A dimmed order ignores a tap.
  order(id, "strike")->click();
  EXPECT_TRUE(navigator.requests.empty());
}

// Follows the order through its three endings: the player refuses the confirmation, accepts it, or
// leaves the map without a pick. Only acceptance may send a command.
TEST_F(NavyPanelTest, SailPicksACoastAndConfirmsIt) {
  test::ScriptedDialogs dialogs;
  GameState s = fixtureState();
  const std::int64_t id = navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}}).id;
  openTab(std::move(s));

  order(id, "sail")->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  // The map opens on the fleet's own province, so the player starts choosing from where the voyage
  // begins.
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_EQ(map.province, std::optional<std::int64_t>(province::arvCape));
  EXPECT_DOUBLE_EQ(map.zoom, 2);
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->prompt, QStringLiteral("إلى أين يبحر الأسطول؟ اختر ساحلاً"));
  EXPECT_EQ(map.pick->confirmLabel, QStringLiteral("أبحر إلى هنا"));
  // The validator is the engine's own refusal.
  for (int p : {province::arvHighland, province::balNorth}) {
    // The validator returns the reason for refusal, or nothing when the coast is allowed. It is
    // compared with the engine's answer for an inland province and for a foreign coast.
    const std::optional<std::string> no = controller->sim().navy().sailBlocker(fleet(id), p);
    EXPECT_EQ(map.pick->validator(p), no ? std::optional<QString>(QString::fromStdString(*no)) : std::nullopt)
        << p;
  }
  // Without this check the loop above would also pass if the engine refused nothing.
  EXPECT_TRUE(map.pick->validator(province::arvHighland)) << "an inland province is refused";

  // Cancelled: nothing goes out.
  dialogs.answers = {false};
  navigator.complete<OpenMap>(0, std::int64_t{province::balNorth});
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  const ConfirmAsk& ask = dialogs.confirms[0];
  EXPECT_EQ(ask.title,
            QStringLiteral("إبحار إلى قبالة ") + navyProvince(controller->state(), province::balNorth));
  EXPECT_EQ(ask.accept, QStringLiteral("أبحر"));
  EXPECT_EQ(ask.cancel, QStringLiteral("إلغاء"));
  EXPECT_TRUE(session.sent.empty());

  // "أبحر" sends the voyage.
  order(id, "sail")->click();
  dialogs.answers = {true};
  // Each tap on the sail order adds a new map request, so this one is number 1 and the next is
  // number 2.
  navigator.complete<OpenMap>(1, std::int64_t{province::balNorth});
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::fleetSail(id, province::balNorth));

  // No pick: no question either.
  order(id, "sail")->click();
  navigator.complete<OpenMap>(2, std::nullopt);
  // Two confirmations in all: the refused one and the accepted one. Closing the map without a pick
  // adds none.
  EXPECT_EQ(dialogs.confirms.size(), 2u);
}

// The distance, time and fuel are the same text in both cases. The warning is added only when we
// are at war with the holder of the destination coast.
TEST_F(NavyPanelTest, TheSailConfirmationWarnsOnlyOfAnEnemyCoast) {
  struct Case {
    const char* what;
    bool war;
    bool warned;
  };
  for (const Case& k : {Case{"at peace", false, false}, Case{"at war with the coast's holder", true, true}}) {
    GameState s = fixtureState();
    if (k.war) startWar(s, country::arvand, country::baltora);
    const Fleet f = navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 1000}});
    open(std::move(s));
    FleetCommand& navy = controller->simForTests().navy();
    // One value for the days feeds both the arrival time and the fuel, so the two figures in the
    // expected text belong to the same voyage.
    const double days = navy.sailDaysTo(f, province::balNorth);
    const double km = controller->state().atlasRef().distanceKm(province::arvCape, province::balNorth);
    const ConfirmAsk ask = sailConfirmAsk(*controller, f, province::balNorth);
    QString body =
        QStringLiteral("المسافة ") + QString::number(std::llround(km)) + QStringLiteral(" كم، ويصل خلال ") +
        QString::fromStdString(navy.daysText(days)) + QStringLiteral(".\nالوقود: ") +
        Fmt::count(std::round(FleetCommand::voyageFuel(f, days))) +
        QStringLiteral(" (يُشترى من السوق ما ينقص المخزون).\nيترك الأسطول مهمته الحالية ويقف في البحر هناك.");
    // The warning is a paragraph of its own after the full text, so nothing that comes before it
    // changes.
    if (k.warned) body += QStringLiteral("\n\nتحذير: هذا ساحل عدو. أساطيله القريبة ستشتبك معنا.");
    EXPECT_EQ(ask.text, body) << k.what;
  }
}

// The picker offers all the fleet's ships. Types left at 0 are dropped from the command, so 2
// frigates and 0 corvettes send only the frigates.
TEST_F(NavyPanelTest, SplitSendsTheChosenShips) {
  GameState s = fixtureState();
  const std::int64_t id =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}, {UnitType::corvette, 2}}).id;
  openTab(std::move(s));
  order(id, "split")->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const PickUnits& pick = navigator.last<PickUnits>();
  EXPECT_EQ(pick.available, fleet(id).units);
  EXPECT_EQ(pick.confirmLabel, QStringLiteral("شكّل الأسطول"));
  EXPECT_EQ(pick.title, QStringLiteral("تشكيل أسطول جديد"));
  navigator.complete<PickUnits>(0, UnitCounts{{UnitType::frigate, 2}, {UnitType::corvette, 0}});
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::fleetSplit(id, UnitMap{{UnitType::frigate, 2}}));

  // Nothing chosen, or the picker closed: nothing sent.
  for (std::optional<UnitCounts> picked :
       {std::optional<UnitCounts>(UnitCounts{{UnitType::frigate, 0}}), std::optional<UnitCounts>()}) {
    order(id, "split")->click();
    // The request just opened is the last one, so its index is the size less one.
    navigator.complete<PickUnits>(navigator.requests.size() - 1, picked);
  }
  EXPECT_EQ(session.sent.size(), 1u);
}

// A partner must be ours, at rest and within kNavySameSpotKm. Each fleet added here breaks one
// condition, except the two expected. Fleet a meets all of them itself, so the result of two also
// shows that it is not offered as its own partner.
TEST_F(NavyPanelTest, TransferPartnersLieInTheSamePlaceAtRest) {
  GameState s = fixtureState();
  const Fleet a = navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}});
  const std::int64_t here = navyFleet(s, country::arvand, province::arvCape, {{UnitType::corvette, 2}}).id;
  navyFleet(s, country::baltora, province::arvCape, {{UnitType::corvette, 2}});  // not ours
  sailing(navyFleet(s, country::arvand, province::arvCape, {{UnitType::corvette, 2}}), province::arvCape,
          province::balNorth, 4, 2);
  navyFleet(s, country::arvand, province::arvCapital, {{UnitType::corvette, 2}});  // beyond the same place
  const std::int64_t near = navyFleet(s, country::arvand, province::arvNorth, {{UnitType::corvette, 2}}).id;
  open(std::move(s));
  const WorldAtlas& atlas = controller->state().atlasRef();
  // These assertions guard the fixture's geography. If provinces move, the test stops here with a
  // clear cause instead of failing later on the number of partners.
  ASSERT_GT(atlas.distanceKm(province::arvCape, province::arvCapital), kNavySameSpotKm);
  ASSERT_LE(atlas.distanceKm(province::arvCape, province::arvNorth), kNavySameSpotKm);
  ASSERT_GT(atlas.distanceKm(province::arvCape, province::arvNorth), kNavySameSpotKm - 2)
      << "just inside the edge";
  const std::vector<const Fleet*> partners = transferPartners(controller->state(), a);
  ASSERT_EQ(partners.size(), 2u);
  // Partners come in the order the fleets were added, not by distance.
  EXPECT_EQ(partners[0]->id, here);
  EXPECT_EQ(partners[1]->id, near);

  // A sailing fleet has no partner.
  Fleet away = a;
  // Only the copy is set sailing. The same neighbours are still in place, so the empty result
  // comes from this fleet's own voyage.
  sailing(away, province::arvCape, province::balNorth, 4, 2);
  EXPECT_TRUE(transferPartners(controller->state(), away).empty());
}

// One dialog leads to two different commands. Merging needs no further input and is sent at once,
// while moving ships first opens a unit picker. Closing the dialog sends neither.
TEST_F(NavyPanelTest, TransferMergesOrMovesChosenShips) {
  test::ScriptedDialogs dialogs;
  GameState s = fixtureState();
  const std::int64_t a = navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}}).id;
  const std::int64_t b = navyFleet(s, country::arvand, province::arvCape, {{UnitType::corvette, 2}}).id;
  // This fleet lies off another coast, away from the other two. It must be missing from their
  // list, and it finds no partner of its own at the end.
  const std::int64_t lone = navyFleet(s, country::arvand, province::balSouth, {{UnitType::corvette, 1}}).id;
  openTab(std::move(s));
  const QString row = QStringLiteral("navy-partner-") + QString::number(b);

  // Merge.
  order(a, "transfer")->click();
  runFrame();
  ASSERT_TRUE(findByName<QAbstractButton>(&app, row));
  EXPECT_FALSE(app.findChild<QWidget*>(QStringLiteral("navy-partner-") + QString::number(lone)));
  // Answers are the index of the chosen option: 1 merges the fleets, 0 moves ships. An empty
  // QVariant stands for closing the choice.
  dialogs.answers = {1};
  findByName<QAbstractButton>(&app, row)->click();
  runFrame();
  EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("نقل سفن أم دمج؟")});
  EXPECT_EQ(dialogs.choiceTexts,
            QStringList{QStringLiteral(
                "الدمج يضم الأسطول كله إلى الآخر بطائراته. والنقل يأخذ ما تختاره من السفن فقط.")});
  ASSERT_EQ(session.sent.size(), 1u);
  // The order of ids matters: the fleet whose button was pressed joins the partner that was
  // picked.
  EXPECT_EQ(session.sent[0], GameCommand::fleetMerge(a, b));

  // Move: the picker over this fleet's ships.
  test::runDeferredDeletes();
  order(a, "transfer")->click();
  runFrame();
  dialogs.answers = {0};
  findByName<QAbstractButton>(&app, row)->click();
  runFrame();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const PickUnits& pick = navigator.last<PickUnits>();
  EXPECT_EQ(pick.title,
            QStringLiteral("سفن تنتقل إلى أسطول ") + navyProvince(controller->state(), province::arvCape));
  EXPECT_EQ(pick.confirmLabel, QStringLiteral("انقل السفن"));
  // Only the pressed fleet's ships can be moved. The partner's corvettes are not offered.
  EXPECT_EQ(pick.available, fleet(a).units);
  navigator.complete<PickUnits>(0, UnitCounts{{UnitType::frigate, 1}});
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::fleetTransfer(a, b, UnitMap{{UnitType::frigate, 1}}));

  // The choice closed: nothing.
  test::runDeferredDeletes();
  order(a, "transfer")->click();
  runFrame();
  dialogs.answers = {QVariant()};
  findByName<QAbstractButton>(&app, row)->click();
  runFrame();
  EXPECT_EQ(session.sent.size(), 2u);

  // No partner: the toast.
  test::runDeferredDeletes();
  // With no partner there is no list to choose from, so the order ends in an error toast that
  // tells the player to bring the fleets together first.
  order(lone, "transfer")->click();
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("لا يوجد أسطول آخر لنا في المكان نفسه: أبحر بأحدهما إلى الآخر أولاً"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(session.sent.size(), 2u);
}

// An aircraft takes one place and a munition a twentieth. Each type is offered up to what is at
// home and what the free room could hold if it were loaded alone, so the offers are not meant to
// fit together.
TEST_F(NavyPanelTest, EmbarkOffersWhatFitsAndFliesOut) {
  struct Case {
    const char* what;
    UnitMap aboard;
    std::int64_t fightersHome;
    std::int64_t munitionsHome;
    UnitCounts offers;
    QString refusal;
  };
  const QString full = QStringLiteral("الحاملات ممتلئة");
  const Case cases[] = {
      {"room for all",
       {},
       5,
       40,
       UnitCounts{{UnitType::fighterGen4, 5}, {UnitType::loiteringMunition, 40}},
       QString()},
      {"room caps each type by itself",
       {{UnitType::fighterGen4, 57}},
       100,
       500,
       UnitCounts{{UnitType::fighterGen4, 3}, {UnitType::loiteringMunition, 60}},
       QString()},
      {"half a place still takes ten munitions",
       {{UnitType::fighterGen4, 59}, {UnitType::loiteringMunition, 10}},
       100,
       500,
       UnitCounts{{UnitType::loiteringMunition, 10}},
       QString()},
      {"half a place and no munitions at home",
       {{UnitType::fighterGen4, 59}, {UnitType::loiteringMunition, 10}},
       100,
       0,
       UnitCounts{},
       full},
      {"room but nothing at home",
       {},
       0,
       0,
       UnitCounts{},
       QStringLiteral("لا طائرات أو مسيرات في الوطن تصل إلى الأسطول (0 كم من أرضنا): اصنعها أو قرّب الأسطول")},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    // The fixture's own stock is cleared first, so only the amounts named in the case are at home.
    own(s).depot = {};
    if (k.fightersHome > 0) own(s).depot.insertOrAssign(UnitType::fighterGen4, k.fightersHome);
    if (k.munitionsHome > 0) own(s).depot.insertOrAssign(UnitType::loiteringMunition, k.munitionsHome);
    const Fleet f = navyFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}}, k.aboard);
    open(std::move(s));
    // deckRoom is the carriers' total room, not what is left: it is 60 for one carrier whatever is
    // already aboard. The numbers in the cases above depend on that.
    ASSERT_DOUBLE_EQ(FleetCommand::deckRoom(f), 60) << k.what;
    const EmbarkOffer offer = embarkOffer(*controller, f);
    EXPECT_EQ(offer.offers, k.offers) << k.what;
    EXPECT_EQ(offer.refusal, k.refusal) << k.what;
  }
}

// Loading goes through the unit picker, landing is sent at once without a question, and a full
// carrier gives only a toast.
TEST_F(NavyPanelTest, EmbarkAndLandSendTheirCommands) {
  GameState s = fixtureState();
  own(s).depot = {};
  own(s).depot.insertOrAssign(UnitType::loiteringMunition, 40);
  const std::int64_t id =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}}, {{UnitType::fighterGen4, 2}})
          .id;
  const std::int64_t full = navyFleet(s, country::arvand, province::arvWest, {{UnitType::carrier, 1}},
                                      {{UnitType::fighterGen4, 60}})
                                .id;
  openTab(std::move(s));
  order(id, "embark")->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const PickUnits& pick = navigator.last<PickUnits>();
  // The two fighters aboard are not offered again. Only stock at home can be loaded, here 40
  // munitions, and they would need just 2 of the 58 free places.
  EXPECT_EQ(pick.available, (UnitCounts{{UnitType::loiteringMunition, 40}}));
  EXPECT_EQ(pick.title, QStringLiteral("تحميل الطائرات على الحاملات"));
  EXPECT_EQ(pick.confirmLabel, QStringLiteral("حمّل"));
  EXPECT_EQ(pick.explanation,
            QStringLiteral("المكان المتاح: 58 طائرة (المسيرة الانتحارية تأخذ 1/20 من مكان الطائرة). تطير "
                           "من الوطن إلى الحاملات فوراً."));
  navigator.complete<PickUnits>(0, UnitCounts{{UnitType::loiteringMunition, 20}});
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::fleetEmbark(id, UnitMap{{UnitType::loiteringMunition, 20}}));

  order(id, "land")->click();
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::fleetLand(id));

  order(full, "embark")->click();
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("الحاملات ممتلئة"));
  // The count is still the one from the first embark order, so the refusal opened no picker.
  EXPECT_EQ(navigator.requests.size(), 1u);
}

// Aircraft come from the fleet itself, but cruise missiles come from the home depot and need a
// destroyer or a submarine to fire them. Weapons keep the order in which they are aboard, with
// missiles last.
TEST_F(NavyPanelTest, TheFleetsArsenal) {
  struct Case {
    const char* what;
    UnitMap ships;
    UnitMap aircraft;
    std::int64_t cruiseHome;
    std::vector<std::pair<UnitType, std::int64_t>> weapons;
  };
  const Case cases[] = {
      {"cruise missiles need a destroyer or a submarine",
       {{UnitType::carrier, 1}, {UnitType::frigate, 2}},
       {{UnitType::fighterGen4, 25}},
       30,
       {{UnitType::fighterGen4, 25}}},
      {"a destroyer fires them", {{UnitType::destroyer, 1}}, {}, 30, {{UnitType::cruiseMissile, 30}}},
      {"so does a submarine", {{UnitType::submarine, 1}}, {}, 30, {{UnitType::cruiseMissile, 30}}},
      {"and a nuclear one", {{UnitType::nuclearSubmarine, 1}}, {}, 30, {{UnitType::cruiseMissile, 30}}},
      {"aircraft first, then the missiles; none in the depot is none",
       {{UnitType::carrier, 1}, {UnitType::destroyer, 1}},
       {{UnitType::loiteringMunition, 5}, {UnitType::fighterGen4, 3}},
       0,
       {{UnitType::loiteringMunition, 5}, {UnitType::fighterGen4, 3}}},
      {"nothing at all", {{UnitType::frigate, 1}}, {}, 30, {}},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    own(s).depot = {};
    if (k.cruiseHome > 0) own(s).depot.insertOrAssign(UnitType::cruiseMissile, k.cruiseHome);
    const Fleet f = navyFleet(s, country::arvand, province::arvCape, k.ships, k.aircraft);
    open(std::move(s));
    const FleetArsenal arsenal = fleetArsenal(*controller, f);
    std::vector<std::pair<UnitType, std::int64_t>> got;
    double reach = 0;
    // The reach is the longest range among the listed weapons, and 0 when there are none.
    for (const FleetWeapon& w : arsenal.weapons) {
      got.emplace_back(w.type, w.count);
      reach = std::max(reach, unitDef(w.type).range);
    }
    EXPECT_EQ(got, k.weapons) << k.what;
    EXPECT_DOUBLE_EQ(arsenal.reach, reach) << k.what;
    // A refusal and a list of weapons exclude each other, so callers can test the refusal alone.
    EXPECT_EQ(arsenal.refusal.isEmpty(), !k.weapons.empty()) << k.what;
  }
}

// Follows a strike from its target rules through the map to the dialog, and checks that what is
// sent matches the dialog's final state, not its defaults.
TEST_F(NavyPanelTest, StrikeTargetsAndTheDialog) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::baltora);
  own(s).depot = {};
  // A single missile is enough to list the weapon but leaves no range to slide over, which is what
  // the dialog check below needs.
  own(s).depot.insertOrAssign(UnitType::cruiseMissile, 1);
  const std::int64_t id =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}, {UnitType::destroyer, 1}},
                {{UnitType::fighterGen4, 25}})
          .id;
  const std::int64_t bare = navyFleet(s, country::arvand, province::arvWest, {{UnitType::frigate, 1}}).id;
  openTab(std::move(s));
  const GameState& st = controller->state();
  const FleetArsenal arsenal = fleetArsenal(*controller, fleet(id));

  // The validator, in order.
  EXPECT_EQ(fleetStrikeBlocker(*controller, fleet(id), arsenal, province::kesCapital),
            std::optional<QString>(QStringLiteral("الهدف يجب أن يكون لدولة في حرب معنا")));
  EXPECT_EQ(fleetStrikeBlocker(*controller, fleet(id), arsenal, province::frontier),
            std::optional<QString>(QStringLiteral("الهدف يجب أن يكون لدولة في حرب معنا")))
      << "land of nobody";
  FleetArsenal shortReach = arsenal;
  // Setting the reach one kilometre short of the target tests the limit from outside. Adding that
  // kilometre back puts the target at the limit, which is allowed.
  shortReach.reach = st.atlasRef().distanceKm(province::arvCape, province::balNorth) - 1;
  EXPECT_EQ(fleetStrikeBlocker(*controller, fleet(id), shortReach, province::balNorth),
            std::optional<QString>(QStringLiteral("الهدف أبعد من مدى أسلحة الأسطول (") +
                                   QString::number(std::llround(shortReach.reach)) + QStringLiteral(" كم)")));
  shortReach.reach += 1;
  EXPECT_EQ(fleetStrikeBlocker(*controller, fleet(id), shortReach, province::balNorth), std::nullopt)
      << "at the reach";

  // No weapon: the toast, no map.
  order(bare, "strike")->click();
  runFrame();
  EXPECT_TRUE(toast().startsWith(QStringLiteral("لا شيء يضرب من هذا الأسطول")));
  // Without a weapon the order stops before the map opens, so the player is not asked for a target
  // that could not be hit.
  EXPECT_TRUE(navigator.requests.empty());

  order(id, "strike")->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_DOUBLE_EQ(map.zoom, 3);
  EXPECT_EQ(map.province, std::optional<std::int64_t>(province::arvCape));
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->confirmLabel, QStringLiteral("اضرب هنا"));
  navigator.complete<OpenMap>(0, std::int64_t{province::balNorth});
  runFrame();
  ASSERT_TRUE(findByName<DialogRoute>(&app, QStringLiteral("navy-strike-dialog")));
  // 25 aboard start at 10 with a slider; a single missile has none.
  const QString fighters = QStringLiteral("navy-salvo-fighterGen4");
  const QString cruise = QStringLiteral("navy-salvo-cruiseMissile");
  // Each weapon starts at 10 or at what is available, whichever is less: 25 fighters start at 10
  // and the single missile at 1.
  EXPECT_EQ(findByName<CountSlider>(&app, fighters)->value(), 10);
  ASSERT_TRUE(findByName<CountSlider>(&app, fighters)->slider());
  EXPECT_EQ(findByName<CountSlider>(&app, fighters)->slider()->maximum(), 25);
  EXPECT_EQ(findByName<CountSlider>(&app, cruise)->value(), 1);
  EXPECT_FALSE(findByName<CountSlider>(&app, cruise)->slider());
  EXPECT_TRUE(findByName<ChoiceChip>(&app, QStringLiteral("navy-kind-military"))->selected());
  auto* launch = findByName<QAbstractButton>(&app, QStringLiteral("navy-strike-launch"));
  EXPECT_TRUE(launch->isEnabled());

  // Every choice at 0: the launch waits.
  findByName<CountSlider>(&app, fighters)->slider()->setValue(0);
  // With no slider, the missile's count can only be changed by tapping the number and typing in
  // the field that opens.
  findByName<CountTap>(&app, cruise + QStringLiteral("-tap"))->click();
  runFrame();
  findByName<QLineEdit>(&app, QStringLiteral("count-field"))->setText(QStringLiteral("0"));
  findByName<QAbstractButton>(&app, QStringLiteral("count-done"))->click();
  runFrame();
  EXPECT_EQ(findByName<CountSlider>(&app, cruise)->value(), 0);
  // The launch follows the counts as they change. It goes dark when the last weapon reaches 0 and
  // lights up again as soon as one is raised.
  EXPECT_FALSE(launch->isEnabled());
  findByName<CountSlider>(&app, fighters)->slider()->setValue(7);
  EXPECT_TRUE(launch->isEnabled());
  // Choosing one kind of target clears the other, so exactly one of these two is sent.
  findByName<ChoiceChip>(&app, QStringLiteral("navy-kind-energy"))->click();
  EXPECT_FALSE(findByName<ChoiceChip>(&app, QStringLiteral("navy-kind-military"))->selected());
  launch->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0],
            GameCommand::strike(province::balNorth, UnitMap{{UnitType::fighterGen4, 7}}, StrikeTarget::energy,
                                navyProvince(st, province::balNorth).toStdString(), std::nullopt, id));
}

// The fleet's reach is set by its longest weapon, so a target can be allowed while some weapons
// cannot get there. The dialog must then list only those that can.
TEST_F(NavyPanelTest, AStrikeOutOfAircraftRangeListsOnlyCruiseMissiles) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::baltora);
  own(s).depot = {};
  own(s).depot.insertOrAssign(UnitType::cruiseMissile, 40);
  const Fleet f =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::carrier, 1}, {UnitType::destroyer, 1}},
                {{UnitType::groundAttack, 25}});
  open(std::move(s));
  const FleetArsenal arsenal = fleetArsenal(*controller, f);
  ASSERT_EQ(arsenal.weapons.size(), 2u);
  // Each weapon's range set just short of or at the distance.
  // East Baltora lies beyond the ground attack aircraft's range and within the missiles'.
  const double d = controller->state().atlasRef().distanceKm(province::arvCape, province::balEast);
  // The test means something only if the target lies between the two ranges. These assertions fail
  // here if unit ranges or the map change.
  ASSERT_GT(d, unitDef(UnitType::groundAttack).range);
  ASSERT_LE(d, unitDef(UnitType::cruiseMissile).range);
  EXPECT_EQ(fleetStrikeBlocker(*controller, f, arsenal, province::balEast), std::nullopt);
  // The arsenal holds two weapons but the view has one row. The filtering by distance happens for
  // each target, not when the arsenal is made.
  const FleetStrikeView all = fleetStrikeView(*controller, f, arsenal, province::balEast);
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_EQ(all.rows[0].type, UnitType::cruiseMissile);
  EXPECT_EQ(all.line,
            QStringLiteral("على بعد ") + QString::number(std::llround(d)) +
                QStringLiteral(" كم. المسيرات والصواريخ تُستهلك، والطائرات تعود إلى الحاملات إلا ما يُسقط."));
  EXPECT_EQ(all.title,
            QStringLiteral("ضربة من الأسطول على ") + navyProvince(controller->state(), province::balEast));
  EXPECT_EQ(all.kind, StrikeTarget::military);
  // 40 missiles are available, so the starting count of 10 is not capped by the stock.
  for (const FleetSalvoRow& r : all.rows) EXPECT_EQ(r.first, 10);
}

// The list shows enemy fleets within kNavyAttackKm. Picking one sends the attack at once with no
// confirmation, and an empty list becomes a toast instead of a sheet.
TEST_F(NavyPanelTest, AttackListsEnemyFleetsInReach) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::baltora);
  const std::int64_t ours =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}, {UnitType::submarine, 1}}).id;
  const std::int64_t enemy = navyFleet(s, country::baltora, province::arvCape, {{UnitType::corvette, 2}}).id;
  const std::int64_t alone = navyFleet(s, country::arvand, province::mirel, {{UnitType::frigate, 1}}).id;
  openTab(std::move(s));
  const GameState& st = controller->state();
  const AttackView view = attackView(*controller, fleet(ours));
  EXPECT_EQ(view.intro, QStringLiteral("ثلاث جولات من النيران. نسبة الغواصات في أسطولنا ") +
                            QString::number(std::llround(FleetCommand::subShare(fleet(ours)) * 100)) +
                            QStringLiteral("%: كلما زادت ضربنا أولاً وخسرنا أقل."));
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.rows[0].title, QStringLiteral("أسطول ") +
                                    QString::fromStdString(st.nameOf(country::baltora)) +
                                    QStringLiteral(" قبالة ") + navyProvince(st, province::arvCape));
  // An enemy's strength is shown only when its figures are not secret from us. The test asks the
  // intelligence system and accepts whichever wording fits the fixture, while our own strength is
  // always given.
  const bool secret = controller->sim().intel().statsSecret(st.player, country::baltora);
  const QString strength =
      secret ? QStringLiteral("قوته سرية")
             : QStringLiteral("قوة ") +
                   QString::number(std::llround(controller->sim().naval().fleetPower(fleet(enemy))));
  EXPECT_EQ(view.rows[0].line,
            QStringLiteral("قطعتان · ") + strength + QStringLiteral(" مقابل قوتنا ") +
                QString::number(std::llround(controller->sim().naval().fleetPower(fleet(ours)))) +
                QStringLiteral(" · 0 كم"));

  order(ours, "attack")->click();
  runFrame();
  findByName<QAbstractButton>(&app, QStringLiteral("navy-enemy-") + QString::number(enemy))->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  // Our fleet comes first as the attacker and the picked one second as the target.
  EXPECT_EQ(session.sent[0], GameCommand::fleetAttack(ours, enemy));

  test::runDeferredDeletes();
  // Confirms that the lone fleet really is too far from the enemy, so that the toast below comes
  // from distance and not from a missing enemy.
  ASSERT_GT(st.atlasRef().distanceKm(province::mirel, province::arvCape), kNavyAttackKm);
  order(alone, "attack")->click();
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("لا يوجد أسطول معادٍ على بعد أقل من 900 كم: أبحر نحوه أولاً"));
  EXPECT_EQ(session.sent.size(), 1u);
}

// A map or picker can outlive the tab that opened it. Completing it after the tab is destroyed
// must do nothing: no confirmation, no command and no use of the dead widget.
TEST_F(NavyPanelTest, NothingIsSentOnceTheTabIsGone) {
  test::ScriptedDialogs dialogs;
  GameState s = fixtureState();
  const std::int64_t id =
      navyFleet(s, country::arvand, province::arvCape, {{UnitType::frigate, 3}, {UnitType::corvette, 1}}).id;
  openTab(std::move(s));
  order(id, "sail")->click();
  order(id, "split")->click();
  ASSERT_EQ(navigator.requests.size(), 2u);
  // Both requests are still unanswered when the tab goes away, one from each kind of picker.
  closeSheets();
  // Both answers would be valid with the tab open: the first would ask for confirmation and the
  // second would send a split. Their silence here is therefore due to the closed tab alone.
  navigator.complete<OpenMap>(0, std::int64_t{province::balNorth});
  navigator.complete<PickUnits>(1, UnitCounts{{UnitType::frigate, 1}});
  runFrame();
  EXPECT_TRUE(dialogs.confirms.empty());
  EXPECT_TRUE(session.sent.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

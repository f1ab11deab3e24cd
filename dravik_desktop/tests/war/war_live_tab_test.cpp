// The live operations of the war room: which lists show and when the empty
// hint stands, the rows of armies, wings, fleets, intelligence, shipments,
// strikes and battles with their caps and orders, the arrival estimate, and
// the commands the row buttons send with the answers they toast.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <map>

#include "core/theme/accent_colors.h"
#include "features/war/battle_report_sheet.h"
#include "features/war/war_live_tab.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/war/army_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/operations.h"
#include "rules/intel_ops.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// A standing army by default: without a path or sea target it is in no list of the tab, so a test
// that wants a row sets one. Its 1200 infantry are the 1,200 the rows show.
Army& liveArmy(GameState& s, int owner = country::arvand, int at = province::arvWest) {
  s.armies.emplace_back(s.newId(), owner, "الجيش الأول", at, UnitMap{{UnitType::infantry, 1200}});
  return s.armies.back();
}

// The target is kesMarsh whoever defends, and the status is set after construction because the
// constructor call takes none. Adding another operation may move the list, so callers take the id
// at once instead of keeping the reference.
MilitaryOperation& liveOperation(GameState& s, int owner, int defender, OpStatus status = OpStatus::active) {
  s.militaryOps.emplace_back(s.newId(), owner, defender, province::kesMarsh, Doctrine{}, "عملية", 0,
                             std::vector<std::int64_t>{}, std::vector<std::int64_t>{},
                             std::vector<std::int64_t>{}, UnitMap{});
  s.militaryOps.back().status = status;
  return s.militaryOps.back();
}

// The two casualty figures differ so that a row which mixed up attacker and defender would show
// the wrong one. A winner of -1 stands for no winner.
BattleRecord liveBattle(int attacker, int defender, int winner, int day = 10) {
  BattleRecord b;
  b.day = day;
  b.province = province::kesMarsh;
  b.attacker = attacker;
  b.defender = defender;
  b.winner = winner;
  b.attackerCasualties = 1500;
  b.defenderCasualties = 300;
  b.days = 4;
  return b;
}

// Aims at kesCapital whoever attacks. launched and intercepted give the hit share: 10 and 4 make
// 60%.
StrikeReport liveStrike(int attacker, std::int64_t launched, std::int64_t intercepted, int day = 3) {
  return {.day = day,
          .attacker = attacker,
          .from = -1,
          .target = province::kesCapital,
          .launched = launched,
          .intercepted = intercepted,
          .text = ""};
}

// The keys carry each row's place in the state's list, so comparing them checks both the choice
// and the order of rows.
std::vector<QString> keys(const std::vector<LiveRowView>& rows) {
  std::vector<QString> out;
  for (const LiveRowView& r : rows) out.push_back(r.key);
  return out;
}

// The view lists operations as pointers; ids can be noted before the state moves into the
// controller and still match afterwards.
std::vector<std::int64_t> operationIds(const std::vector<const MilitaryOperation*>& ops) {
  std::vector<std::int64_t> out;
  for (const MilitaryOperation* op : ops) out.push_back(op->id);
  return out;
}

class WarLiveTabTest : public test::GuidanceTest {
 protected:
  // Replaces the state first and shows the room after, as the tab is built from it. WarTab::live
  // picks the tab that the lookup by name then finds.
  Live* openTab(GameState s) {
    open(std::move(s));
    showWarRoom(page, *controller, WarTab::live, std::nullopt);
    runFrame();
    return findByName<Live>(&app, QStringLiteral("war-live"));
  }
  // Sets the fake session, whose sent list and answer() let a test play the server's part.
  // Offline, the shipment rows offer no rush key.
  void goOnline() { controller->online().setSession(&session); }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  // Computes the view anew from the controller's present state, so a test may change that state
  // and call it again.
  LiveTabView view() { return liveTabView(*controller); }

  test::FakeOnlineSession session;
};

// The hint does not simply mean that all lists are empty. Battles and finished operations leave it
// standing, while moving armies, missions, our strikes and shipments remove it.
TEST_F(WarLiveTabTest, WhatIsListedAndWhenTheHintStands) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    bool hint;
    std::size_t armies, missions, battles, finished;
  };
  const Case cases[] = {
      {"nothing under way", [](GameState&) {}, true, 0, 0, 0, 0},
      {"only a battle: the hint, then the battle",
       [](GameState& s) {
         s.battleLog.push_back(liveBattle(country::arvand, country::kestria, country::arvand));
       },
       true, 0, 0, 1, 0},
      {"only a finished operation",
       [](GameState& s) { liveOperation(s, country::arvand, country::kestria, OpStatus::failed); }, true, 0,
       0, 0, 1},
      {"a battle of others is not ours",
       [](GameState& s) {
         s.battleLog.push_back(liveBattle(country::kestria, country::baltora, country::kestria));
       },
       true, 0, 0, 0, 0},
      {"a standing army is not on the move", [](GameState& s) { liveArmy(s); }, true, 0, 0, 0, 0},
      {"an army on the march", [](GameState& s) { liveArmy(s).path = {province::arvCapital}; }, false, 1, 0,
       0, 0},
      {"an army at sea", [](GameState& s) { liveArmy(s).seaTarget = province::kesMarsh; }, false, 1, 0, 0, 0},
      {"fleets on patrol and in port, a strike wing without target",
       [](GameState& s) {
         // Patrol and port are no missions here, and neither is a strike wing that has no target
         // yet.
         s.fleets.emplace_back(s.newId(), country::arvand, province::arvCape, FleetMission::patrol);
         s.fleets.emplace_back(s.newId(), country::arvand, province::arvCape, FleetMission::port);
         s.airWings.emplace_back(s.newId(), country::arvand, province::arvCapital, AirMission::strike);
       },
       true, 0, 0, 0, 0},
      {"a bombing wing and a blockading fleet, wing first",
       [](GameState& s) {
         // The fleet gets its target through the reference emplace_back returns. Only the count is
         // compared here; that wings come before fleets is checked in
         // WingFleetAndIntelligenceRows.
         s.fleets.emplace_back(s.newId(), country::arvand, province::arvCape, FleetMission::blockade)
             .targetCountry = country::kestria;
         s.airWings.emplace_back(s.newId(), country::arvand, province::arvCapital, AirMission::strike)
             .target = province::kesCapital;
       },
       false, 0, 2, 0, 0},
      {"a strike of ours", [](GameState& s) { s.strikeReports.push_back(liveStrike(country::arvand, 4, 1)); },
       false, 0, 0, 0, 0},
      {"a strike on us is not our result",
       [](GameState& s) { s.strikeReports.push_back(liveStrike(country::kestria, 4, 1)); }, true, 0, 0, 0, 0},
      {"a shipment",
       [](GameState& s) {
         // The fields are unit type, amount, day of arrival and seller, with -1 for the world
         // market.
         own(s).deliveries.push_back({UnitType::infantry, 50, 9, -1});
       },
       false, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    k.setup(s);
    open(std::move(s));
    const LiveTabView v = view();
    EXPECT_EQ(v.emptyHint, k.hint) << k.what;
    EXPECT_EQ(v.armies.size(), k.armies) << k.what;
    EXPECT_EQ(v.missions.size(), k.missions) << k.what;
    EXPECT_EQ(v.battles.size(), k.battles) << k.what;
    EXPECT_EQ(v.finishedOps.size(), k.finished) << k.what;
  }
  // Still the state of the last row, so the shipment row must stay at the end of the table.
  const LiveTabView v = view();
  ASSERT_EQ(v.shipments.size(), 1u);
}

TEST_F(WarLiveTabTest, TheHintComesFirstThenTheResultSections) {
  GameState s = fixtureState();
  s.battleLog.push_back(liveBattle(country::arvand, country::kestria, country::arvand));
  liveOperation(s, country::arvand, country::kestria, OpStatus::success);
  Live* tab = openTab(std::move(s));
  ASSERT_TRUE(tab);
  auto* hint = findByName<QWidget>(tab, QStringLiteral("live-empty"));
  auto* battles = findByName<QWidget>(tab, QStringLiteral("live-battles"));
  auto* finished = findByName<QWidget>(tab, QStringLiteral("live-finished"));
  ASSERT_TRUE(hint && battles && finished);
  EXPECT_EQ(hint->accessibleName(),
            QStringLiteral("لا شيء جارٍ الآن. أوامر الجيوش والعمليات والضربات تظهر هنا مع تقدّمها ونتيجتها."));
  // The sections are compared by their vertical position in the tab: hint above battles, battles
  // above finished operations.
  EXPECT_LT(hint->y(), battles->y());
  EXPECT_LT(battles->y(), finished->y());
  EXPECT_TRUE(tab->findChildren<QWidget*>(QStringLiteral("live-armies")).isEmpty());
}

TEST_F(WarLiveTabTest, EnemyOperationsShowOnceWeKnowTheirOwnerAboveThirty) {
  // The limit is strict: knowledge of exactly 30 hides the operation, 30.01 shows it.
  for (const auto& [knows, listed] : {std::pair{30.0, false}, std::pair{30.01, true}}) {
    GameState s = fixtureState();
    const std::int64_t id = liveOperation(s, country::kestria, country::arvand).id;
    liveOperation(s, country::kestria, country::baltora);  // aimed at someone else
    // A cancelled operation against us stays hidden even when we know enough about its owner.
    liveOperation(s, country::kestria, country::arvand, OpStatus::cancelled);
    s.setKnows(country::arvand, country::kestria, knows);
    open(std::move(s));
    const LiveTabView v = view();
    EXPECT_EQ(operationIds(v.enemyOps), listed ? std::vector<std::int64_t>{id} : std::vector<std::int64_t>{})
        << knows;
    // A listed enemy operation counts as something under way and takes the hint away.
    EXPECT_EQ(v.emptyHint, !listed) << knows;
  }
  // Ours in launch order, the finished ones the last three launched, latest first.
  GameState s = fixtureState();
  std::vector<std::int64_t> done;
  const std::int64_t running = liveOperation(s, country::arvand, country::kestria).id;
  // Four finished operations against a limit of three: done[0], the first launched, drops out and
  // the rest come latest first. The running one stays apart in ourOps.
  for (int i = 0; i < 4; ++i)
    done.push_back(liveOperation(s, country::arvand, country::kestria, OpStatus::failed).id);
  open(std::move(s));
  EXPECT_EQ(operationIds(view().ourOps), std::vector<std::int64_t>{running});
  EXPECT_EQ(operationIds(view().finishedOps), (std::vector<std::int64_t>{done[3], done[2], done[1]}));
}

TEST_F(WarLiveTabTest, ArmyRows) {
  struct Case {
    const char* what;
    std::function<void(Army&)> setup;
    const char* title;  // after the army's name and the arrow
    QString mode;
    std::optional<double> progress;
    bool hold;
  };
  const Case cases[] = {
      {"a sea crossing: its share of the total",
       [](Army& a) {
         // The share done is 1 - left / total, here 1 - 4 / 10 = 0.6.
         a.seaTarget = province::kesMarsh;
         a.transitDays = 10;
         a.seaDaysLeft = 4;
       },
       "kesMarsh", QStringLiteral("بحراً"), 0.6, false},
      {"a crossing without a total measures against what is left: 0%",
       [](Army& a) {
         // transitDays is left unset, so the 5 days left serve as the total: 1 - 5 / 5 = 0. With
         // no days left either there is nothing to divide by, and the next row expects no bar.
         a.seaTarget = province::kesMarsh;
         a.seaDaysLeft = 5;
       },
       "kesMarsh", QStringLiteral("بحراً"), 0.0, false},
      {"nothing left and no total: no bar", [](Army& a) { a.seaTarget = province::kesMarsh; }, "kesMarsh",
       QStringLiteral("بحراً"), std::nullopt, false},
      {"by air",
       [](Army& a) {
         // An airlift uses the same fields as a crossing; the airlift flag changes the wording.
         // With 2 of 2 days left the share is 0.
         a.seaTarget = province::kesMarsh;
         a.airlift = true;
         a.transitDays = 2;
         a.seaDaysLeft = 2;
       },
       "kesMarsh", QStringLiteral("جوّاً"), 0.0, false},
      {"a land march heads for the end of its path",
       [](Army& a) {
         // The last entry of the path is the destination, not the next stop arvCapital. A march
         // has no bar but can be halted, so the hold button appears.
         a.path = {province::arvCapital, province::arvNorth};
       },
       "arvNorth", QStringLiteral("برّاً من "), std::nullopt, true},
      {"a march to a landing heads for the landing goal",
       [](Army& a) {
         // The path ends in our own capital, yet the title names kesCapital: a landing goal, when
         // set, goes before the end of the path.
         a.path = {province::arvCapital};
         a.landingGoal = province::kesCapital;
       },
       "kesCapital", QStringLiteral("برّاً من "), std::nullopt, true},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    Army& army = liveArmy(s);
    k.setup(army);
    const std::int64_t id = army.id;
    open(std::move(s));
    const LiveTabView v = view();
    ASSERT_EQ(v.armies.size(), 1u) << k.what;
    const LiveRowView& row = v.armies[0];
    const GameState& w = controller->state();
    const std::map<std::string, int> places = {{"kesMarsh", province::kesMarsh},
                                               {"arvNorth", province::arvNorth},
                                               {"kesCapital", province::kesCapital}};
    EXPECT_EQ(row.title, QStringLiteral("الجيش الأول ← ") +
                             QString::fromStdString(w.atlasRef().provinces[places.at(k.title)].nameAr))
        << k.what;
    EXPECT_TRUE(row.sub.startsWith(k.mode)) << k.what << ": " << row.sub.toStdString();
    EXPECT_TRUE(row.sub.endsWith(QStringLiteral(" · 1,200 جندي"))) << k.what;
    EXPECT_EQ(row.progress.has_value(), k.progress.has_value()) << k.what;
    if (row.progress && k.progress) {
      EXPECT_DOUBLE_EQ(*row.progress, *k.progress) << k.what;
    }
    std::vector<QString> actions;
    for (const LiveAction& a : row.actions) actions.push_back(a.key);
    const QString n = QString::number(id);
    std::vector<QString> expected;
    // The hold button comes before the map button and is there only for a march on land; an army
    // at sea or in the air cannot be halted from its row.
    if (k.hold) expected.push_back(QStringLiteral("live-hold-") + n);
    expected.push_back(QStringLiteral("live-army-map-") + n);
    EXPECT_EQ(actions, expected) << k.what;
    EXPECT_EQ(row.armySheet, std::optional<std::int64_t>(id)) << k.what;
  }
}

// The army is a local object that never joins the state, so daysToArrive() must work from the army
// it is given and the simulation's rules.
TEST_F(WarLiveTabTest, TheArrivalEstimate) {
  GameState s = fixtureState();
  open(std::move(s));
  Sim& sim = controller->simForTests();
  Army army(1, country::arvand, "جيش", province::arvWest, UnitMap{{UnitType::infantry, 10}});
  // The expected length of a later leg comes from the simulation itself, so the test does not
  // depend on the map's distances. It must be above 0, or the last two rows could not tell a
  // counted leg from a skipped one.
  const double next = sim.military().legDays(army, province::arvNorth);
  ASSERT_GT(next, 0);
  struct Case {
    const char* what;
    // mp goes to moveProgress and mn to legDays. The present leg counts legDays minus
    // moveProgress, kept between 0 and 99: 4 - 1 = 3, 500 gives 99, 4 - 6 gives 0.
    double mp, mn;
    std::vector<int> path;
    int sea;
    double sdl;
    double eta;
  };
  // In transit the 3.5 days left are the whole answer, and the path still set adds nothing. On
  // land the legs after the first are added in full: 5 - 2 = 3, then next.
  const Case cases[] = {
      {"in transit: the days left", 0, 0, {province::arvCapital}, province::kesMarsh, 3.5, 3.5},
      {"the leg now walked only", 1, 4, {province::arvCapital}, -1, 0, 3},
      {"a leg over 99 days counts 99", 0, 500, {province::arvCapital}, -1, 0, 99},
      {"an exceeded leg counts 0, then the rest",
       6,
       4,
       {province::arvCapital, province::arvNorth},
       -1,
       0,
       next},
      {"then every further leg", 2, 5, {province::arvCapital, province::arvNorth}, -1, 0, 3 + next},
  };
  // The same army serves every row, so all five fields are set each time and nothing is left over
  // from the row before.
  for (const Case& k : cases) {
    army.moveProgress = k.mp;
    army.legDays = k.mn;
    army.path = k.path;
    army.seaTarget = k.sea;
    army.seaDaysLeft = k.sdl;
    EXPECT_DOUBLE_EQ(Live::daysToArrive(sim, army), k.eta) << k.what;
  }
}

TEST_F(WarLiveTabTest, WingFleetAndIntelligenceRows) {
  GameState s = fixtureState();
  AirWing& wing =
      s.airWings.emplace_back(s.newId(), country::arvand, province::arvCapital, AirMission::strike);
  wing.target = province::kesCapital;
  // Shown rounded: 0.456 becomes 46%.
  wing.readiness = 0.456;
  // Unlike a patrol, an escort counts as a mission and has a title of its own.
  s.fleets.emplace_back(s.newId(), country::arvand, province::arvCape, FleetMission::escort);
  // A blockade without a target country keeps its row; the title speaks of neutral land instead of
  // a country's name.
  s.fleets.emplace_back(s.newId(), country::arvand, province::arvCape, FleetMission::blockade).targetCountry =
      -1;
  s.intelOps.push_back({.id = s.newId(),
                        .owner = country::arvand,
                        .target = country::kestria,
                        .type = IntelOpType::recon,
                        .daysLeft = 2});
  s.intelOps.push_back({.id = s.newId(),
                        .owner = country::kestria,
                        .target = country::arvand,
                        .type = IntelOpType::recon,
                        .daysLeft = 2});
  open(std::move(s));
  const GameState& w = controller->state();
  auto place = [&w](int p) {
    return QString::fromStdString(w.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
  };
  const LiveTabView v = view();
  ASSERT_EQ(v.missions.size(), 3u);
  EXPECT_EQ(v.missions[0].title, QStringLiteral("سرب يقصف ") + place(province::kesCapital));
  EXPECT_EQ(v.missions[0].sub,
            QStringLiteral("من قاعدة ") + place(province::arvCapital) + QStringLiteral(" · جاهزية 46%"));
  EXPECT_FALSE(v.missions[0].progress);
  EXPECT_EQ(v.missions[1].title, QStringLiteral("فتح المضيق وحماية الملاحة"));
  EXPECT_EQ(v.missions[1].sub, QStringLiteral("أسطول من ") + place(province::arvCape));
  EXPECT_EQ(v.missions[2].title, QStringLiteral("حصار بحري على أرض محايدة"));

  ASSERT_EQ(v.intel.size(), 1u) << "only our own operations";
  const double chance =
      controller->sim().intel().successChance(country::arvand, country::kestria, IntelOpType::recon);
  EXPECT_EQ(v.intel[0].title, QString::fromStdString(intelOpDef(IntelOpType::recon)->name) +
                                  QStringLiteral(" في ") +
                                  QString::fromStdString(w.nameOf(country::kestria)));
  EXPECT_EQ(v.intel[0].sub, QStringLiteral("تنتهي خلال يومين · فرصة النجاح ") +
                                QString::number(std::lround(100 * chance)) + QStringLiteral("%"));
  ASSERT_TRUE(v.intel[0].progress);
  // The share is taken from the length in the catalogue entry: with 2 days left, 1 - 2 / days.
  EXPECT_DOUBLE_EQ(*v.intel[0].progress, 1 - 2.0 / intelOpDef(IntelOpType::recon)->days);

  // A world of 1200 names the operation from its own catalogue.
  controller->stateForTests().era = Era::medieval;
  // The era is changed in the open state without a refresh, which is enough because view()
  // computes the names afresh. It is set to modern again at the end.
  const LiveTabView medieval = view();
  ASSERT_EQ(medieval.intel.size(), 1u);
  EXPECT_TRUE(medieval.intel[0].title.startsWith(
      QString::fromStdString(medievalIntelOpNames().valueOr(IntelOpType::recon, "")) +
      QStringLiteral(" في ")));
  controller->stateForTests().era = Era::modern;
}

TEST_F(WarLiveTabTest, ShipmentsSoonestFirstWithRushKeysOfTheirOwnPlace) {
  GameState s = fixtureState();
  s.day = 100;
  // Two shipments arrive on day 130, so their order tests the tie: they keep the order of the
  // list. On day 100 the days left are 30, 5 and 30, which gives rows 1, 0, 2.
  own(s).deliveries = {{UnitType::infantry, 1500, 130, -1},
                       {UnitType::tankGen3, 4, 105, country::kestria},
                       {UnitType::infantry, 20, 130, country::baltora}};
  open(std::move(s));
  const LiveTabView offline = view();
  EXPECT_EQ(keys(offline.shipments),
            (std::vector<QString>{QStringLiteral("live-shipment-1"), QStringLiteral("live-shipment-0"),
                                  QStringLiteral("live-shipment-2")}));
  for (const LiveRowView& r : offline.shipments)
    EXPECT_TRUE(r.rushKey.isEmpty()) << "offline: " << r.key.toStdString();
  EXPECT_EQ(offline.shipments[1].sub, QStringLiteral("من السوق العالمي · تصل خلال 30 يوماً"));
  EXPECT_TRUE(offline.shipments[1].title.startsWith(QStringLiteral("1,500 ")));
  EXPECT_TRUE(offline.shipments[0].sub.startsWith(
      QStringLiteral("من ") + QString::fromStdString(controller->state().nameOf(country::kestria))));
  goOnline();
  const LiveTabView online = view();
  // The number is the shipment's place in deliveries, not in the sorted rows. The top row is
  // delivery 1; with its row number 0 the rush would reach another shipment.
  EXPECT_EQ(online.shipments[0].rushKey, QStringLiteral("rush:delivery:1"));
  EXPECT_EQ(online.shipments[1].rushKey, QStringLiteral("rush:delivery:0"));
  EXPECT_EQ(online.shipments[2].rushKey, QStringLiteral("rush:delivery:2"));
}

TEST_F(WarLiveTabTest, StrikeResultsNewestFiveWithTheirHitShare) {
  GameState s = fixtureState();
  s.strikeReports.push_back(liveStrike(country::arvand, 0, 0, 1));  // the oldest: dropped by the cap
  for (int i = 0; i < 4; ++i) s.strikeReports.push_back(liveStrike(country::arvand, 10, 4, 2 + i));
  // Kestria's strike, index 5, takes up none of the five places. The rows are therefore 6, 4, 3,
  // 2, 1, and index 0 falls out.
  s.strikeReports.push_back(liveStrike(country::kestria, 8, 8, 7));  // not ours
  s.strikeReports.push_back(liveStrike(country::arvand, 0, 0, 8));
  open(std::move(s));
  const LiveTabView v = view();
  EXPECT_EQ(keys(v.strikes),
            (std::vector<QString>{QStringLiteral("live-strike-6"), QStringLiteral("live-strike-4"),
                                  QStringLiteral("live-strike-3"), QStringLiteral("live-strike-2"),
                                  QStringLiteral("live-strike-1")}));
  // Nothing launched must give 0% and not a division by zero; with 10 launched and 4 stopped, 6 of
  // 10 hit.
  EXPECT_TRUE(v.strikes[0].sub.startsWith(QStringLiteral("أُطلق 0 واعتُرض 0 (0% أصابت) · ")))
      << v.strikes[0].sub.toStdString();
  EXPECT_TRUE(v.strikes[1].sub.startsWith(QStringLiteral("أُطلق 10 واعتُرض 4 (60% أصابت) · ")));
  EXPECT_EQ(v.strikes[0].mapProvince, province::kesCapital);
}

// A win is our own or an ally's; anything else is a defeat, also a battle with no winner. Losses
// follow our side: the attacker lost 1,500 and the defender 300, so ours change with the role.
TEST_F(WarLiveTabTest, BattleRows) {
  struct Case {
    const char* what;
    int attacker, defender, winner;
    bool allyOfWinner;
    QString start;
    unsigned int color;
    QString losses;
  };
  const Case cases[] = {
      {"our win in attack", country::arvand, country::kestria, country::arvand, false,
       QStringLiteral("انتصار في "), Kit::green, QStringLiteral("خسائرنا 1,500 جندي · خسائر العدو 300 جندي")},
      {"an ally's win while we defend", country::kestria, country::arvand, country::baltora, true,
       QStringLiteral("انتصار في "), Kit::green, QStringLiteral("خسائرنا 300 جندي · خسائر العدو 1,500 جندي")},
      {"no winner is a defeat", country::arvand, country::kestria, -1, false, QStringLiteral("هزيمة في "),
       Kit::red, QStringLiteral("خسائرنا 1,500 جندي")},
      {"the enemy's win", country::kestria, country::arvand, country::kestria, false,
       QStringLiteral("هزيمة في "), Kit::red, QStringLiteral("خسائرنا 300 جندي")},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    // The treaty is what makes Baltora's win ours; it has to be signed before the state moves into
    // the controller.
    if (k.allyOfWinner) signTreaty(s, TreatyType::defensePact, country::arvand, k.winner);
    s.battleLog.push_back(liveBattle(k.attacker, k.defender, k.winner));
    open(std::move(s));
    const LiveTabView v = view();
    ASSERT_EQ(v.battles.size(), 1u) << k.what;
    const LiveRowView& row = v.battles[0];
    const GameState& w = controller->state();
    const bool attacked = k.attacker == country::arvand;
    EXPECT_TRUE(row.title.startsWith(k.start)) << k.what;
    EXPECT_TRUE(
        row.title.endsWith((attacked ? QStringLiteral(" هجوماً على ") : QStringLiteral(" دفاعاً أمام ")) +
                           QString::fromStdString(w.nameOf(country::kestria))))
        << k.what << ": " << row.title.toStdString();
    EXPECT_EQ(row.color, k.color) << k.what;
    EXPECT_TRUE(row.sub.startsWith(k.losses)) << k.what;
    EXPECT_TRUE(row.sub.endsWith(QStringLiteral(" · اضغط للتقرير الكامل"))) << k.what;
    ASSERT_TRUE(row.battle) << k.what;
  }
  // 21 battles: the newest twenty, newest first.
  GameState s = fixtureState();
  // Each battle's day is its number, 0 to 20. With a limit of twenty the list runs from day 20
  // down to day 1, and day 0 drops out.
  for (int i = 0; i < 21; ++i) s.battleLog.push_back(liveBattle(country::arvand, country::kestria, -1, i));
  open(std::move(s));
  const LiveTabView v = view();
  ASSERT_EQ(v.battles.size(), 20u);
  EXPECT_EQ(v.battles.front().battle->day, 20);
  EXPECT_EQ(v.battles.back().battle->day, 1);
}

// Each click is followed by its whole exchange: the command is recorded, the fake session answers,
// and the toast is read after the answer.
TEST_F(WarLiveTabTest, RowButtonsSendTheirCommandsAndToastTheAnswer) {
  GameState s = fixtureState();
  Army& army = liveArmy(s);
  army.path = {province::arvCapital};
  const std::int64_t armyId = army.id;
  AirWing& wing =
      s.airWings.emplace_back(s.newId(), country::arvand, province::arvCapital, AirMission::strike);
  wing.target = province::kesCapital;
  const std::int64_t wingId = wing.id;
  const std::int64_t fleetId =
      s.fleets.emplace_back(s.newId(), country::arvand, province::arvCape, FleetMission::blockade).id;
  openTab(std::move(s));
  goOnline();
  struct Case {
    QString button;
    GameCommand command;
    CommandResult answer;
    QString toast;
    bool error;
  };
  // On success the toast has its own wording and ignores the answer's text; on failure it shows
  // that text, marked as an error. The wing button is pressed twice: recording a command changes
  // nothing in the state, so the button is still there after a successful answer.
  const Case cases[] = {
      {QStringLiteral("live-hold-") + QString::number(armyId),
       GameCommand::armyOrder(armyId, ArmyOrder::hold), CommandResult::done("ok"),
       QStringLiteral("توقف الجيش الأول مكانه"), false},
      {QStringLiteral("live-wing-stop-") + QString::number(wingId),
       GameCommand::wingMission(wingId, AirMission::support), CommandResult::done("ok"),
       QStringLiteral("عاد السرب إلى دعم الجبهات"), false},
      {QStringLiteral("live-wing-stop-") + QString::number(wingId),
       GameCommand::wingMission(wingId, AirMission::support), CommandResult::fail("السرب في الجو الآن"),
       QStringLiteral("السرب في الجو الآن"), true},
      {QStringLiteral("live-fleet-patrol-") + QString::number(fleetId),
       GameCommand::fleetMission(fleetId, FleetMission::patrol), CommandResult::done("ok"),
       QStringLiteral("عاد الأسطول إلى الدورية"), false},
  };
  for (const Case& k : cases) {
    session.sent.clear();
    QAbstractButton* b = button(k.button);
    ASSERT_TRUE(b) << k.button.toStdString();
    b->click();
    ASSERT_EQ(session.sent.size(), 1u) << k.button.toStdString();
    EXPECT_EQ(session.sent[0], k.command) << k.button.toStdString();
    session.answer(k.answer);
    runFrame();
    test::runDeferredDeletes();
    ASSERT_TRUE(currentToast()) << k.button.toStdString();
    EXPECT_EQ(currentToast()->text(), k.toast);
    EXPECT_EQ(currentToast()->error(), k.error);
  }
  // The map button flies to the destination.
  button(QStringLiteral("live-army-map-") + QString::number(armyId))->click();
  EXPECT_EQ(navigator.last<OpenMap>().province, province::arvCapital);
}

TEST_F(WarLiveTabTest, TapsOpenTheArmySheetTheMapAndTheBattleReport) {
  GameState s = fixtureState();
  Army& army = liveArmy(s);
  army.path = {province::arvCapital};
  const std::int64_t armyId = army.id;
  s.strikeReports.push_back(liveStrike(country::arvand, 4, 1));
  s.battleLog.push_back(liveBattle(country::arvand, country::kestria, country::arvand));
  Live* tab = openTab(std::move(s));
  ASSERT_TRUE(tab);
  QTest::mouseClick(findByName<QWidget>(tab, QStringLiteral("live-army-") + QString::number(armyId)),
                    Qt::LeftButton);
  EXPECT_EQ(navigator.last<ShowArmySheet>().army, armyId);
  QTest::mouseClick(findByName<QWidget>(tab, QStringLiteral("live-strike-0")), Qt::LeftButton);
  EXPECT_EQ(navigator.last<OpenMap>().province, province::kesCapital);
  // The report opens as a sheet in the app instead of a navigator request, so a frame has to run
  // before it can be found.
  QTest::mouseClick(findByName<QWidget>(tab, QStringLiteral("live-battle-0")), Qt::LeftButton);
  runFrame();
  auto* report = findByName<BattleReport>(&app, QStringLiteral("battle-report"));
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->view().victory);
  // A crossing shows its share and bar, a march neither.
  EXPECT_TRUE(tab->findChildren<QWidget*>(QStringLiteral("live-army-") + QString::number(armyId) +
                                          QStringLiteral("-bar"))
                  .isEmpty());
}

TEST_F(WarLiveTabTest, ACrossingShowsItsShareAndTheTabFollowsAChange) {
  GameState s = fixtureState();
  Army& army = liveArmy(s);
  army.seaTarget = province::kesMarsh;
  army.transitDays = 8;
  army.seaDaysLeft = 2;
  const QString key = QStringLiteral("live-army-") + QString::number(army.id);
  Live* tab = openTab(std::move(s));
  ASSERT_TRUE(tab);
  // 2 of 8 days are left, so the text and the bar must both say 1 - 2 / 8 = 0.75.
  EXPECT_EQ(findByName<QLabel>(tab, key + QStringLiteral("-share"))->text(), QStringLiteral("75%"));
  EXPECT_DOUBLE_EQ(findByName<MeterBar>(tab, key + QStringLiteral("-bar"))->value(), 0.75);
  // Arrived: the rebuilt tab drops it and shows the hint, in the same widget.
  controller->stateForTests().armies.back().seaTarget = -1;
  // The state was changed directly, so refresh() is called to make the tab rebuild.
  controller->refresh();
  // Removed rows may be deleted late, and until then the lookup by key could still find them.
  test::runDeferredDeletes();
  // The tab's own widget must survive the rebuild, so that only its contents change.
  EXPECT_EQ(findByName<Live>(&app, QStringLiteral("war-live")), tab);
  EXPECT_TRUE(tab->findChildren<QWidget*>(key).isEmpty());
  EXPECT_TRUE(findByName<QWidget>(tab, QStringLiteral("live-empty")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The battle report: the outcome and whose figures are ours, the note of a
// record written before detailed reports, one side without information, and
// each side's table by engaged count with what is left never below 0.
#include <QAbstractButton>
#include <QLabel>

#include "features/war/battle_report_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/game_sheet.h"

#include "model/forces.h"

namespace dravik {
// Checks the battle report from its plain figures up to its widgets. reportRecord supplies one
// record, battleReportView turns it into our side and the enemy's, sideRows turns two unit maps
// into table rows, and showBattleReport puts the result on the page. The view and row tests
// compare returned values, while the sheet test finds widgets by object name and reads the map
// request back from the fixture's navigator.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// The two sides' figures differ everywhere, so a mix-up of ours and the enemy's shows at once:
// 2,000 casualties against 700, and losses of 1500 against 90. Losses count in millions of $, so
// 1500 prints as 1.5 billion and 90 as 90 million.
BattleRecord reportRecord(int attacker, int defender, int winner) {
  BattleRecord b;
  b.day = 40;
  b.province = province::kesMarsh;
  b.attacker = attacker;
  b.defender = defender;
  b.winner = winner;
  b.attackerCasualties = 2000;
  b.defenderCasualties = 700;
  b.attackerLoss = 1500;
  b.defenderLoss = 90;
  b.days = 6;
  b.attackerForces = {{UnitType::infantry, 5000}, {UnitType::tankGen3, 40}};
  b.attackerLostUnits = {{UnitType::infantry, 2000}};
  b.defenderForces = {{UnitType::infantry, 800}};
  b.defenderLostUnits = {{UnitType::infantry, 700}};
  return b;
}

class BattleReportSheetTest : public test::GuidanceTest {};

TEST_F(BattleReportSheetTest, TheOutcomeAndWhoseFiguresAreOurs) {
  struct Case {
    const char* what;
    int attacker, defender, winner;
    // Signs a defence pact between arvand and the winner. This is how a third country's victory
    // can count as ours: baltora wins the second battle, and the report still says we won.
    bool pact;  // with the winner
    QString outcome;
    QString ours, enemy;
    QString ourEquipment;
    UnitMap ourEngaged;
  };
  const UnitMap attackers{{UnitType::infantry, 5000}, {UnitType::tankGen3, 40}};
  const UnitMap defenders{{UnitType::infantry, 800}};
  const Case cases[] = {
      {"our attack won", country::arvand, country::kestria, country::arvand, false,
       QStringLiteral("انتصرنا في هجومنا على "), QStringLiteral("2,000 جندي"), QStringLiteral("700 جندي"),
       QStringLiteral("معدات بقيمة 1.5 مليار $"), attackers},
      {"defending, an ally won: our figures are the defender's", country::kestria, country::arvand,
       country::baltora, true, QStringLiteral("انتصرنا في الدفاع أمام "), QStringLiteral("700 جندي"),
       QStringLiteral("2,000 جندي"), QStringLiteral("معدات بقيمة 90 مليون $"), defenders},
      {"no winner is a defeat", country::arvand, country::kestria, -1, false,
       QStringLiteral("هُزمنا في هجومنا على "), QStringLiteral("2,000 جندي"), QStringLiteral("700 جندي"),
       QStringLiteral("معدات بقيمة 1.5 مليار $"), attackers},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    if (k.pact) signTreaty(s, TreatyType::defensePact, country::arvand, k.winner);
    open(std::move(s));
    const GameState& w = controller->state();
    const BattleReportView v = battleReportView(w, reportRecord(k.attacker, k.defender, k.winner));
    // Compares the opening alone: the outcome, the enemy's name and the six days from the record.
    // The text after the last separator is left open.
    EXPECT_TRUE(v.outcome.startsWith(k.outcome + QString::fromStdString(w.nameOf(country::kestria)) +
                                     QStringLiteral(" · دامت 6 أيام · ")))
        << k.what << ": " << v.outcome.toStdString();
    // The enemy is kestria whether it defends, as in the first and third cases, or attacks, as in
    // the second, so the view must pick the side that is not the player's.
    EXPECT_EQ(v.enemy, country::kestria) << k.what;
    EXPECT_EQ(v.ourSoldiers, k.ours) << k.what;
    EXPECT_EQ(v.enemySoldiers, k.enemy) << k.what;
    EXPECT_EQ(v.ourEquipment, k.ourEquipment) << k.what;
    EXPECT_EQ(v.ourEngaged, k.ourEngaged) << k.what;
    EXPECT_TRUE(v.detailed) << k.what;
    EXPECT_EQ(v.title, QStringLiteral("تقرير معركة ") +
                           QString::fromStdString(w.atlasRef().provinces[province::kesMarsh].nameAr));
  }
}

TEST_F(BattleReportSheetTest, SideRowsByEngagedCountWithNothingLeftBelowZero) {
  // Infantry keeps 5000 - 100 = 4900. For the tanks 40 - 55 would give -15, so what is left stops
  // at 0 while the lost column still shows the full 55.
  const std::vector<SideRow> rows =
      sideRows({{UnitType::tankGen3, 40}, {UnitType::infantry, 5000}, {UnitType::selfPropelledGun, 40}},
               {{UnitType::tankGen3, 55}, {UnitType::infantry, 100}});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, UnitType::infantry);
  EXPECT_EQ(rows[0].left, 4900);
  EXPECT_EQ(rows[1].type, UnitType::tankGen3) << "equal counts keep map order";
  EXPECT_EQ(rows[1].lost, 55);
  EXPECT_EQ(rows[1].left, 0);
  EXPECT_EQ(rows[2].type, UnitType::selfPropelledGun);
  EXPECT_EQ(rows[2].lost, 0) << "missing from the lost map";
  // Rows come from the engaged map alone, so a loss of a type that was not engaged adds no row.
  EXPECT_TRUE(sideRows({}, {{UnitType::infantry, 3}}).empty());
}

TEST_F(BattleReportSheetTest, TheSheetDetailedOneSidedAndOld) {
  open(fixtureState());
  struct Case {
    const char* what;
    std::function<void(BattleRecord&)> setup;
    bool tables;
    bool enemyNone;
  };
  // One empty engaged map still gives tables, with a "none" label on that side. Both must be empty
  // before the report falls back to the note.
  const Case cases[] = {
      {"detailed", [](BattleRecord&) {}, true, false},
      {"the enemy's engaged map empty", [](BattleRecord& b) { b.defenderForces = {}; }, true, true},
      {"both empty: an old record",
       [](BattleRecord& b) {
         b.defenderForces = {};
         b.attackerForces = {};
       },
       false, false},
  };
  for (const Case& k : cases) {
    // We attack here, so the attacker's maps are ours and emptying defenderForces blanks the
    // enemy's side.
    BattleRecord record = reportRecord(country::arvand, country::kestria, country::arvand);
    k.setup(record);
    showBattleReport(page, *controller, record);
    runFrame();
    auto* report = findByName<BattleReport>(&app, QStringLiteral("battle-report"));
    ASSERT_TRUE(report) << k.what;
    EXPECT_EQ(report->findChildren<QWidget*>(QStringLiteral("battle-side-ours")).size(), k.tables ? 1 : 0)
        << k.what;
    EXPECT_EQ(report->findChildren<QWidget*>(QStringLiteral("battle-old-note")).size(), k.tables ? 0 : 1)
        << k.what;
    if (k.tables) {
      auto* enemy = findByName<QWidget>(report, QStringLiteral("battle-side-enemy"));
      EXPECT_EQ(enemy->findChildren<QLabel*>(QStringLiteral("side-none")).size(), k.enemyNone ? 1 : 0)
          << k.what;
      auto* ours = findByName<QWidget>(report, QStringLiteral("battle-side-ours"));
      EXPECT_EQ(findByName<QLabel>(ours, QStringLiteral("side-row-infantry-left"))->text(),
                QStringLiteral("3,000"));
      EXPECT_EQ(findByName<QLabel>(ours, QStringLiteral("side-row-infantry-lost"))->text(),
                QStringLiteral("2,000"));
    } else {
      EXPECT_EQ(findByName<QLabel>(report, QStringLiteral("battle-old-note"))->text(),
                QStringLiteral("هذه معركة من قبل التقارير المفصّلة: فيها الخسائر الإجمالية فقط."));
    }
    findByName<QAbstractButton>(report, QStringLiteral("battle-map"))->click();
    EXPECT_EQ(navigator.last<OpenMap>().province, province::kesMarsh) << k.what;
    // Closes the sheet and runs its deferred deletes before the next case, since findByName could
    // otherwise return the report of the case before.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

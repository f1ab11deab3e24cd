// The army sheet on world2026 of the real atlas, the USA, opened through the
// real Navigator: an army split and merged back, renamed, set defensive,
// reinforced from the depot and sent home; one abroad resupplied at the
// treasury's cost; and a disband that returns the equipment to the depot.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "features/war/army_sheet.h"
#include "support/real_world_panel_test.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/supply_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"

namespace dravik {
// Plays the army sheet against the full 2026 world, pressing the visible buttons and letting the
// engine carry the orders out. The first test is one long story about a single army, where a step
// builds on the state left by the one before, so its order matters. The second places an army
// across the border by hand and compares the engine's bill with what the treasury loses. Setup
// that writes to the state directly is followed by a refresh, and by an index rebuild when an army
// is moved, before the sheet is read again.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class ArmySheetRealWorldTest : public test::RealWorldPanelTest {
 protected:
  // Gives write access to the player's country and looks it up again on each call. It is the USA
  // only after play("USA"), and changes made through it bypass the commands, so the sheet needs a
  // refresh to show them.
  CountryState& usa() {
    return controller->stateForTests()
        .countries[static_cast<std::size_t>(controller->stateForTests().player)];
  }
  // Null once the army has been merged away or disbanded; the tests rely on that to show it is
  // gone.
  Army* army(std::int64_t id) { return controller->sim().index.armyById(id); }
  /// A US field army standing on US land outside the capital, with some type held at least twice.
  std::int64_t fieldArmy(std::optional<std::int64_t> besides = std::nullopt) {
    const GameState& s = controller->state();
    const std::optional<int> capital = controller->sim().command().capitalOf(s.player);
    for (const Army& a : s.armies) {
      // A seaTarget of 0 or more means the army is at sea. The capital is ruled out because an
      // army there has no way home to march, and an empty `besides` equals no id, so it excludes
      // nothing.
      if (a.owner != s.player || a.seaTarget >= 0 || (capital && a.province == *capital) || a.id == besides)
        continue;
      // Asks who controls the province and not who owns it, so US land under occupation does not
      // count.
      if (s.provinces[static_cast<std::size_t>(a.province)].controller() != s.player) continue;
      // A stack of two or more gives the split something to divide.
      if (std::any_of(a.units.begin(), a.units.end(), [](const auto& u) { return u.second >= 2; }))
        return a.id;
    }
    // No army fits; callers assert that the id is at least 0 before using it.
    return -1;
  }
  void openSheet(std::int64_t id) {
    navigate(page, controller.get(), ShowArmySheet{.army = id});
    settle();
  }
  void closeSheets() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    settle();
  }
  QString title() { return findByName<QLabel>(&app, QStringLiteral("game-sheet-title"))->text(); }
  void rename(const QString& name) {
    click(&app, QStringLiteral("army-sheet-rename"));
    findByName<QLineEdit>(&app, QStringLiteral("army-rename-field"))->setText(name);
    click(&app, QStringLiteral("army-rename-save"));
  }
};

TEST_F(ArmySheetRealWorldTest, TheUsaCommandsOneArmy) {
  play("USA");
  const std::int64_t id = fieldArmy();
  ASSERT_GE(id, 0);
  openSheet(id);
  ASSERT_EQ(title(), QString::fromStdString(army(id)->name));

  // Split, then merged back from the merge button the new army brings.
  const std::size_t before = controller->state().armies.size();
  click(&app, QStringLiteral("army-sheet-split"));
  // Reading the toast also waits for the split to be answered; its text is compared further down,
  // once the new army's name is known.
  const QString made = toast();
  ASSERT_EQ(controller->state().armies.size(), before + 1);
  const Army& half = controller->state().armies.back();
  // The id is copied because the merge removes this army, after which `half` must not be used.
  const std::int64_t halfId = half.id;
  EXPECT_EQ(made, QStringLiteral("تشكّلت ") + QString::fromStdString(half.name));
  EXPECT_EQ(half.province, army(id)->province);
  click(&app, QStringLiteral("army-sheet-merge-") + QString::number(halfId));
  EXPECT_EQ(toast(), QStringLiteral("تم الدمج"));
  // The army whose sheet is open absorbs the other, so the new id disappears and the original one
  // stays.
  EXPECT_FALSE(army(halfId));
  EXPECT_TRUE(
      app.findChildren<QWidget*>(QStringLiteral("army-sheet-merge-") + QString::number(halfId)).isEmpty());

  // A name of one letter is refused; a proper one stands in the title.
  rename(QStringLiteral("ب"));
  EXPECT_EQ(toast(), QStringLiteral("الاسم من 2 إلى 30 حرفاً"));
  rename(QStringLiteral("جيش الاختبار"));
  EXPECT_EQ(toast(), QStringLiteral("تغيّر اسم الجيش"));
  EXPECT_EQ(title(), QStringLiteral("جيش الاختبار"));

  click(&app, QStringLiteral("army-sheet-stance-defend"));
  EXPECT_EQ(toast(), QStringLiteral("جيش الاختبار: تمركز دفاعي"));
  EXPECT_EQ(army(id)->stance, ArmyStance::defend);

  // Reinforced with everything the depot offers.
  usa().depot.insertOrAssign(UnitType::tankGen4, 12);
  usa().depot.insertOrAssign(UnitType::fighterGen4, 3);  // not an army's kind: stays
  controller->refresh();
  settle();
  // Taken before the reinforcement, which empties these depot entries; afterwards it is the record
  // of what should have moved.
  const UnitCounts offer = depotOffer(controller->state());
  ASSERT_TRUE(offer.contains(UnitType::tankGen4));
  const std::int64_t tanks = army(id)->count(UnitType::tankGen4);
  click(&app, QStringLiteral("army-reinforce"));
  click(&app, QStringLiteral("reinforce-confirm"));
  EXPECT_EQ(toast(), QStringLiteral("وصلت التعزيزات إلى جيش الاختبار"));
  EXPECT_EQ(army(id)->count(UnitType::tankGen4), tanks + offer.valueOr(UnitType::tankGen4, 0));
  for (const auto& [type, count] : offer) EXPECT_EQ(usa().depotCount(type), 0) << toName(type);
  EXPECT_EQ(usa().depotCount(UnitType::fighterGen4), 3);

  click(&app, QStringLiteral("army-sheet-home"));
  EXPECT_EQ(toast(), QStringLiteral("جيش الاختبار: عودة إلى العاصمة"));
  // The march really begins, which is possible because fieldArmy() avoided the capital.
  EXPECT_FALSE(army(id)->path.empty());
  EXPECT_TRUE(findByName<QAbstractButton>(&app, QStringLiteral("army-sheet-stop")));
  closeSheets();

  // Disbanded at home: the sheet closes and the equipment goes back to the depot.
  Army& stay = *army(id);
  // Halts the march home so that the army is simply standing on our land when it is disbanded.
  stay.path.clear();
  UnitCounts equipment;
  // The expected depot is what lies there now plus what the army carries: 0 tanks left and 12 in
  // the army must give 12. Infantry is skipped because soldiers are discharged and not stored. The
  // sums are taken now because the army is gone afterwards.
  for (const auto& [type, count] : stay.units)
    if (type != UnitType::infantry) equipment.insertOrAssign(type, usa().depotCount(type) + count);
  controller->refresh();
  openSheet(id);
  click(&app, QStringLiteral("army-sheet-disband"));
  click(&app, QStringLiteral("ask-accept"));
  EXPECT_TRUE(toast().startsWith(QStringLiteral("سُرّح جنود جيش الاختبار")));
  EXPECT_FALSE(army(id));
  // A closed route may still exist as an object for a while, so a hidden one counts as closed too.
  EXPECT_TRUE(app.findChildren<SheetRoute*>().isEmpty() ||
              !app.findChildren<SheetRoute*>().front()->isVisible());
  for (const auto& [type, count] : equipment) EXPECT_EQ(usa().depotCount(type), count) << toName(type);
}

TEST_F(ArmySheetRealWorldTest, AnArmyAbroadIsResuppliedAtTheTreasurysCost) {
  play("USA");
  GameState& s = controller->stateForTests();
  const WorldAtlas& atlas = s.atlasRef();
  const int mexico = atlas.indexById.at("MEX");
  // A Mexican province on the US border: the convoy goes by land.
  int border = -1;
  for (const ProvinceDef& p : atlas.provinces) {
    if (s.provinces[static_cast<std::size_t>(p.index)].controller() != mexico) continue;
    if (std::any_of(p.neighbors.begin(), p.neighbors.end(), [&](int q) {
          return s.provinces[static_cast<std::size_t>(q)].controller() == s.player;
        })) {
      // The first match is enough: controlled by Mexico and touching a province that the player
      // controls.
      border = p.index;
      break;
    }
  }
  ASSERT_GE(border, 0);
  const std::int64_t id = fieldArmy();
  ASSERT_GE(id, 0);
  Army& abroad = *army(id);
  abroad.province = border;
  abroad.path.clear();
  abroad.provisions = 4;
  // With food, fuel and munitions at zero the convoy cannot draw on the stores, so its needs are
  // bought and the line shows an extra cost.
  usa().stock[enumIndex(Good::food)] = 0;
  usa().stock[enumIndex(Good::fuel)] = 0;
  usa().stock[enumIndex(Good::munitions)] = 0;
  // The province was changed behind the engine's back, so the army index is rebuilt before the
  // refresh reads it.
  controller->simForTests().index.rebuildArmies();
  controller->refresh();
  ASSERT_TRUE(controller->sim().supply().abroad(*army(id)));

  openSheet(id);
  const QString convoy = findByName<QLabel>(&app, QStringLiteral("provisions-convoy"))->text();
  EXPECT_TRUE(convoy.contains(QStringLiteral(" · براً عبر أرض صديقة · تكلفة إضافية ")))
      << convoy.toStdString();
  SupplySystem& supply = controller->simForTests().supply();
  // Worked out before the click, while the army is still short. The need covers the period less
  // the 4 days on hand, so a 60-day period would mean 56 days.
  const double bill =
      controller->sim().deploy().supplyBill(s.player, supply.needFor(*army(id), supply.period() - 4));
  ASSERT_GT(bill, 0);
  const double treasury = usa().treasury;
  click(&app, QStringLiteral("provisions-send"));
  EXPECT_EQ(toast(), QStringLiteral("انطلقت قافلة الإمداد إلى ") + QString::fromStdString(army(id)->name) +
                         QStringLiteral(": مؤونتها ممتلئة"));
  // The tolerance grows with the bill: 2,000,000 may differ by 2, while a bill below 1 is held to
  // 0.000001.
  EXPECT_NEAR(treasury - usa().treasury, bill, 1e-6 * std::max(1.0, bill));
  EXPECT_EQ(army(id)->provisions, supply.period());
  // Full again: nothing more to send.
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("provisions-send"))->isEnabled());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The strike console, the raid sheet and the nuclear sheet on world2026 of the
// real atlas, India at war with Pakistan: a cruise salvo lowers the depot and
// its report is the dialog's, a raid is applied or refused with the engine's
// words, a nuclear strike scars a province whose selection card then carries
// the memorial, and Egypt's permit request is refused as the engine says.
#include <QLabel>

#include "features/game/map_screen/selection_card.h"
#include "features/navy_air/nuclear_memorial.h"
#include "features/navy_air/nuclear_sheet.h"
#include "features/navy_air/raid_sheet.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/navy_air/strikes_panel.h"
#include "support/real_world_panel_test.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/war/raid_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"

namespace dravik {
// Plays one long chain on the real atlas, where each step builds on the state left by the one
// before: war, cruise salvo, raid, nuclear strike, memorial. The target city is chosen once and
// reused throughout. Widgets are driven by clicks and then compared with what the engine holds or
// answers, so expected texts come from reports and refusals and not from fixed strings. Direct
// edits of the state are followed by an index rebuild before anything looks armies up. The second
// test needs only Egypt's starting position.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class StrikePanelsRealWorldTest : public test::RealWorldPanelTest {
 protected:
  // Runs the command as the player and rebuilds the index whatever the result, so that later index
  // lookups such as armyById match the changed state.
  CommandResult apply(const GameCommand& command) {
    CommandResult r = controller->simForTests().commands().apply(controller->state().player, command);
    controller->simForTests().index.rebuild();
    return r;
  }
  DialogRoute* openDialog() {
    // A closed route can remain a child of the app until it is deleted, so only a route that is
    // not closed counts. The result is null when no dialog is open.
    for (DialogRoute* r : app.findChildren<DialogRoute*>())
      if (!r->closed()) return r;
    return nullptr;
  }
  /// Pakistan's most populous place within reach of Indian cruise missiles.
  StrikeAim pakistaniCity(int pakistan) {
    // strikeAimsOf lists the capital first and then cities by falling population, so the first
    // place in range is the one returned.
    for (const StrikeAim& aim : strikeAimsOf(*controller, pakistan))
      if (controller->sim().strikes().inRange(controller->state().player, static_cast<int>(aim.province),
                                              UnitType::cruiseMissile))
        return aim;
    // ASSERT macros cannot be used in a function that returns a value. This records the failure,
    // and the caller goes on with an empty aim.
    ADD_FAILURE() << "no Pakistani place in cruise range";
    return {};
  }
};

TEST_F(StrikePanelsRealWorldTest, IndiaAtWarWithPakistan) {
  play("IND");
  // A mutable reference to the controller's own state: edits made through it are seen by the
  // widgets, and engine results show up in it.
  GameState& state = controller->stateForTests();
  const int india = state.player;
  const int pakistan = state.atlasRef().indexById.at("PAK");
  const CommandResult declared = apply(GameCommand::declare(pakistan, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  CountryState& own = state.countries[static_cast<std::size_t>(india)];
  // Sets the stock to exactly 40 whatever India started with, so a salvo of 10 must leave 30.
  own.depot.insertOrAssign(UnitType::cruiseMissile, 40);

  // The console: a cruise salvo on a Pakistani city.
  const StrikeAim city = pakistaniCity(pakistan);
  auto* panel = new StrikesPanel(*controller, page);
  panel->resize(560, 960);
  panel->show();
  settle();
  panel->choosePlace(city);
  panel->setCount(UnitType::cruiseMissile, 10);
  // The launch button has to be enabled before the click below can mean anything, so the test
  // stops here otherwise.
  ASSERT_TRUE(panel->view().launchEnabled);
  const std::size_t reportsBefore = state.strikeReports.size();
  shoot(QStringLiteral("strikes-panel"));
  click(panel, QStringLiteral("strikes-launch"));
  EXPECT_EQ(own.depotCount(UnitType::cruiseMissile), 30);
  ASSERT_EQ(state.strikeReports.size(), reportsBefore + 1);
  // Refers to the last element of the report list, so it is read only before another strike can
  // add to that list.
  const StrikeReport& report = state.strikeReports.back();
  EXPECT_EQ(report.attacker, india);
  DialogRoute* dialog = openDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("dialog-title"))->text(),
            QStringLiteral("تقرير الضربة: ") + city.name);
  EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("dialog-text"))->text(),
            QString::fromStdString(report.text));
  shoot(QStringLiteral("strikes-report"));
  dialog->close();
  delete panel;
  settle();

  // A raid by an Indian army given six regiments.
  Army* army = nullptr;
  for (Army& a : state.armies)
    if (a.owner == india) {
      army = &a;
      break;
    }
  ASSERT_TRUE(army);
  army->add(UnitType::specialForces, 6);
  // The regiments were added straight to the army and not through apply(), so the index has to be
  // rebuilt by hand.
  controller->simForTests().index.rebuild();
  // The id outlives changes to the army list, while the army pointer may not. After the raid the
  // army is looked up again by this id.
  const std::int64_t armyId = army->id;
  // Asked before the sheet opens: a value is the engine's reason for refusing, and an empty
  // optional means the raid may go. The distance on the real map decides which branch below runs.
  const std::optional<std::string> verdict =
      controller->sim().raids().canRaid(*army, static_cast<int>(city.province));
  showRaidSheet(page, *controller);
  settle();
  auto* raid = findByName<Raid>(&app, QStringLiteral("raid"));
  ASSERT_TRUE(raid);
  raid->choosePlace(city);
  raid->chooseArmy(armyId);
  shoot(QStringLiteral("raid-sheet"));
  const GameCommand raidCommand =
      GameCommand::raid(armyId, static_cast<int>(city.province), RaidKind::airDefense);
  if (verdict) {
    EXPECT_FALSE(raid->view().sendEnabled);
    // The command must fail with the very words canRaid gave, so the disabled button and the
    // engine agree.
    const CommandResult refused = apply(raidCommand);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.msg, verdict);
  } else {
    click(raid, QStringLiteral("raid-send"));
    settle();
    DialogRoute* outcome = openDialog();
    ASSERT_TRUE(outcome);
    const QString title = findByName<QLabel>(outcome, QStringLiteral("dialog-title"))->text();
    // The outcome of the raid is not fixed here, so either title passes, but one of the two must
    // appear.
    EXPECT_TRUE(title == QStringLiteral("نجحت الغارة") || title == QStringLiteral("فشلت الغارة"))
        << title.toStdString();
    outcome->close();
    // The rest after the raid is the engine's refusal now.
    EXPECT_TRUE(controller->sim().raids().canRaid(*controller->sim().index.armyById(armyId),
                                                  static_cast<int>(city.province)));
  }
  // Whichever branch ran, the raid sheet may still be open, so it is closed before the nuclear
  // sheet is shown.
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  settle();

  // India's nuclear strike scars the province and the selection card remembers it.
  controller->simForTests().nuclear().arm(india, 3);
  showNuclearSheet(page, *controller);
  settle();
  shoot(QStringLiteral("nuclear-sheet"));
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  settle();
  const std::optional<std::string> nukeRefusal =
      controller->sim().nuclear().canStrike(india, static_cast<int>(city.province));
  // The message is streamed only when the assertion fails, which is exactly when the optional
  // holds a value to dereference.
  ASSERT_FALSE(nukeRefusal) << *nukeRefusal;
  const CommandResult nuked = apply(GameCommand::nuclearStrike(static_cast<int>(city.province)));
  ASSERT_TRUE(nuked.ok) << nuked.msg.value_or("");
  // The scar is dereferenced below for the expected memorial text, so the test must end here if it
  // was not set.
  ASSERT_TRUE(state.provinces[static_cast<std::size_t>(city.province)].nuclearScar);
  // The card's constructor takes only the controller and the page, so the province reaches it
  // through the controller's selection.
  controller->selection().selectProvince(static_cast<int>(city.province));
  auto* card = new SelectionCard(*controller, page);
  card->show();
  settle();
  auto* memorial = findByName<QWidget>(card, QStringLiteral("card-memorial"));
  ASSERT_TRUE(memorial);
  EXPECT_EQ(
      findByName<QLabel>(memorial, QStringLiteral("memorial-text"))->text(),
      nuclearMemorialText(state, *state.provinces[static_cast<std::size_t>(city.province)].nuclearScar));
  shoot(QStringLiteral("nuclear-memorial"));
  delete card;
  settle();
}

TEST_F(StrikePanelsRealWorldTest, EgyptsPermitRequestIsRefusedAsTheEngineSays) {
  play("EGY");
  const int egypt = controller->state().player;
  const std::optional<std::string> blocker = controller->sim().nuclear().programBlocker(egypt);
  // The whole test rests on Egypt being blocked at the start, and the blocker is dereferenced in
  // both checks below.
  ASSERT_TRUE(blocker) << "Egypt starts without what a programme needs";
  showNuclearSheet(page, *controller);
  settle();
  EXPECT_EQ(nuclearView(*controller).startLabel, QString::fromStdString(*blocker));
  // The permit button still answers a click while the programme is blocked. The toast puts a fixed
  // sentence before the same blocker text that the start label shows.
  click(&app, QStringLiteral("nuclear-permit"));
  EXPECT_EQ(toast(), QStringLiteral("لا يمكن طلب الإذن قبل تحقيق كل شروط البرنامج النووي: ") +
                         QString::fromStdString(*blocker));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

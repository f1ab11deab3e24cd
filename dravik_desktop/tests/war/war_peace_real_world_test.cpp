// War and peace on world2026 of the real atlas, the USA at war with Mexico
// until it holds Mexican land: the wars tab's commands, a joint operation
// launched from the planner, a province given back from the occupied sheet and
// a peace offer that the computer leader takes or refuses as the engine draws.
#include <QAbstractButton>
#include <QLabel>

#include "features/diplomacy/coalition_sheet.h"
#include "features/war/occupied_sheet.h"
#include "features/war/war_sheet.h"
#include "features/war/war_wars_tab.h"
#include "support/real_world_panel_test.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/war/coalition_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/operations.h"
#include "model/province_state.h"
#include "model/rng.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class WarPeaceRealWorldTest : public test::RealWorldPanelTest {
 protected:
  War* warOf(std::int64_t id) {
    for (War& w : controller->stateForTests().wars)
      if (w.id == id) return &w;
    return nullptr;
  }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  /// Clicks and lets the answer arrive; the toast it left.
  Toast* press(const QString& name) {
    if (currentToast()) currentToast()->remove();
    QAbstractButton* b = button(name);
    if (!b) return nullptr;
    b->click();
    runFrame();
    runDeferredDeletes();
    return currentToast();
  }
};

TEST_F(WarPeaceRealWorldTest, UsaAtWarWithMexico) {
  GameController& c = play("USA");
  GameState& state = c.stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const int usa = state.player;
  const int mexico = atlas.indexById.at("MEX");
  const CommandResult declared =
      c.simForTests().commands().apply(usa, GameCommand::declare(mexico, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  c.simForTests().index.rebuild();
  const std::int64_t warId = state.wars.back().id;
  ASSERT_TRUE(warOf(warId)->involves(mexico));
  auto held = [&] { return c.sim().war().occupiedBy(*warOf(warId), {usa}); };
  // Our strongest army stands in a Mexican border province, and the days run until it is ours.
  const std::vector<int> front = jointTargets(c, *warOf(warId));
  ASSERT_FALSE(front.empty());
  Army* strongest = nullptr;
  for (Army& a : state.armies)
    if (a.owner == usa && a.seaTarget < 0 &&
        (!strongest || c.sim().military().armyPower(a) > c.sim().military().armyPower(*strongest)))
      strongest = &a;
  ASSERT_TRUE(strongest);
  strongest->province = front.front();
  strongest->path.clear();
  c.simForTests().index.rebuild();
  for (int day = 0; day < 200 && held().empty(); ++day) c.simForTests().tick();
  ASSERT_FALSE(held().empty());
  ASSERT_TRUE(warOf(warId)->active);

  // Two other wars: one the USA joined behind Canada, one it stays out of.
  const int canada = atlas.indexById.at("CAN");
  const int brazil = atlas.indexById.at("BRA");
  const int argentina = atlas.indexById.at("ARG");
  const int cuba = atlas.indexById.at("CUB");
  War& behind = startWar(state, canada, cuba);
  behind.name = "حرب الكاريبي";
  behind.startDay = state.day;
  behind.attackers.push_back(usa);
  const std::int64_t behindId = behind.id;
  War& far = startWar(state, brazil, argentina);
  far.name = "حرب الجنوب";
  far.startDay = state.day;
  const std::int64_t farId = far.id;
  c.simForTests().index.rebuild();

  showWarRoom(page, c, WarTab::wars, std::nullopt);
  runFrame();
  ASSERT_TRUE(findByName(&app, QStringLiteral("war-card-") + QString::number(warId)));
  // The card's "أقاليم نحتلها" is the engine's count.
  const WarCardView card = warCardView(c, *warOf(warId));
  EXPECT_EQ(card.stats[2].value, QString::number(held().size()));
  EXPECT_TRUE(card.leads);

  // Mediating two other countries' war: a ceasefire exactly when the toast says it worked.
  Toast* mediated = press(QStringLiteral("mediate-") + QString::number(farId));
  ASSERT_TRUE(mediated);
  EXPECT_EQ(!mediated->error(), warOf(farId)->ceasefireUntil >= state.day) << mediated->text().toStdString();

  // Calling the allies: a refusal leaves the sides as they were.
  const std::size_t attackers = warOf(warId)->attackers.size();
  Toast* called = press(QStringLiteral("war-call-") + QString::number(warId));
  ASSERT_TRUE(called);
  if (called->error()) {
    EXPECT_EQ(warOf(warId)->attackers.size(), attackers);
  }

  // Leaving the war behind Canada, which the USA does not lead.
  const std::optional<std::string> stay = c.sim().war().canLeave(*warOf(behindId), usa);
  Toast* left = press(QStringLiteral("war-leave-") + QString::number(behindId));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->error(), stay.has_value());
  if (stay) {
    EXPECT_EQ(left->text(), QString::fromStdString(*stay));
  } else {
    EXPECT_FALSE(warOf(behindId)->involves(usa));
  }

  // A joint operation from the target sheet through the planner.
  const std::vector<int> targets = jointTargets(c, *warOf(warId));
  ASSERT_FALSE(targets.empty());
  button(QStringLiteral("war-joint-") + QString::number(warId))->click();
  button(QStringLiteral("joint-target-") + QString::number(targets.front()))->click();
  runFrame();
  runDeferredDeletes();
  ASSERT_TRUE(findByName(&app, QStringLiteral("coalition-planner-sheet")));
  const std::vector<ArmyPickRow> picks = armyPickRows(c, targets.front(), {}, std::nullopt);
  const auto free = std::find_if(picks.begin(), picks.end(), [](const ArmyPickRow& r) { return !r.blocked; });
  ASSERT_NE(free, picks.end());
  button(QStringLiteral("pick-army-") + QString::number(free->army))->click();
  runFrame();
  runDeferredDeletes();
  const std::size_t ops = state.coalitionOps.size();
  if (button(QStringLiteral("planner-launch"))->isEnabled()) {
    Toast* launched = press(QStringLiteral("planner-launch"));
    ASSERT_TRUE(launched);
    EXPECT_EQ(state.coalitionOps.size(), ops + (launched->error() ? 0 : 1)) << launched->text().toStdString();
    if (!launched->error()) {
      EXPECT_EQ(state.coalitionOps.back().target, targets.front());
      EXPECT_TRUE(app.findChildren<GameSheet*>(QStringLiteral("coalition-planner-sheet")).isEmpty());
    }
  }
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  runDeferredDeletes();

  // A province given back from the occupied sheet.
  const std::vector<int> ours = c.sim().war().heldFromOthers(usa);
  ASSERT_FALSE(ours.empty());
  const int giving = ours.back();
  const int owner = state.provinces[static_cast<std::size_t>(giving)].owner;
  navigate(page, &c, ShowOccupiedSheet{});
  runFrame();
  button(QStringLiteral("occupied-give-") + QString::number(giving))->click();
  Toast* given = press(QStringLiteral("occupied-give-yes"));
  ASSERT_TRUE(given);
  EXPECT_FALSE(given->error()) << given->text().toStdString();
  EXPECT_EQ(given->text(),
            QStringLiteral("أُعيد ") +
                QString::fromStdString(atlas.provinces[static_cast<std::size_t>(giving)].nameAr) +
                QStringLiteral(" إلى صاحبه"));
  EXPECT_EQ(state.provinces[static_cast<std::size_t>(giving)].occupier, -1);
  EXPECT_EQ(state.provinces[static_cast<std::size_t>(giving)].owner, owner);
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  runDeferredDeletes();

  // Peace with what the USA itself holds, taken or refused as the engine's draw says.
  showWarRoom(page, c, WarTab::wars, std::nullopt);
  runFrame();
  button(QStringLiteral("war-peace-") + QString::number(warId))->click();
  const PeaceSetup setup = peaceSetup(c, *warOf(warId));
  EXPECT_EQ(setup.enemyLeader, mexico);
  if (!setup.annexable.empty())
    button(QStringLiteral("peace-annex-") + QString::number(setup.annexable.front()))->click();
  runFrame();
  runDeferredDeletes();
  PeaceDraft draft;
  if (!setup.annexable.empty()) draft.annex = {setup.annexable.front()};
  const double chance = c.sim().war().acceptance(*warOf(warId), peaceTerms(draft), mexico);
  EXPECT_EQ(
      findByName<QLabel>(&app, QStringLiteral("peace-chance"))->text(),
      QStringLiteral("احتمال القبول: ") + QString::number(std::lround(100 * chance)) + QStringLiteral("%"));
  GameRng draw = state.rng;
  const bool accepts = draw.nextDouble() < chance;
  Toast* answered = press(QStringLiteral("peace-send"));
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->error(), !accepts) << answered->text().toStdString();
  EXPECT_EQ(warOf(warId)->active, !accepts);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

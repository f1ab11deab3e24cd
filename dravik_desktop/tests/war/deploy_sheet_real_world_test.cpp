// The deployment planner on world2026 of the real atlas, the USA, opened
// through the real Navigator: armies sent by land inside the country, by sea
// and by air where the plans allow, each with the engine's toast and the
// supplies and airlift charge the card showed; a neighbour that bars the land
// route is asked for access, and the planner redraws with the way open.

#include <algorithm>
#include <cmath>

#include "features/war/deploy_sheet.h"
#include "features/war/deploy_sheet_view.h"
#include "support/real_world_panel_test.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class DeploySheetRealWorldTest : public test::RealWorldPanelTest {
 protected:
  const GameState& state() { return controller->state(); }
  CountryState& usa() {
    return controller->stateForTests().countries[static_cast<std::size_t>(state().player)];
  }
  QString provinceName(int p) {
    return QString::fromStdString(state().atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
  }
  /// A fresh army of ours in the province: tanks and infantry, so every way has fuel and food to carry.
  std::int64_t newArmy(int province, const char* name) {
    GameState& s = controller->stateForTests();
    s.armies.emplace_back(s.newId(), s.player, name, province,
                          UnitMap{{UnitType::infantry, 20000}, {UnitType::tankGen4, 50}});
    controller->refresh();
    return s.armies.back().id;
  }
  const Army& army(std::int64_t id) { return *controller->sim().index.armyById(id); }
  bool has(const QString& name) {
    for (QWidget* w : app.findChildren<QWidget*>(name))
      if (w->isVisible()) return true;
    return false;
  }
  void plan(std::int64_t id, int dest) {
    navigate(page, controller.get(), ShowDeploySheet{.army = id, .dest = dest});
    settle();
  }
  QString awaitToast() {
    for (int i = 0; i < 10; ++i) settle();
    return toast();
  }
  /// The first province of ours for which the way is feasible, and its card.
  std::optional<std::pair<int, PlanCard>> somewhere(std::int64_t id, DeployMode mode) {
    for (int p : controller->sim().index.controlled(state().player)) {
      if (p == army(id).province) continue;
      const DeployWays ways = deployWays(*controller, army(id), p);
      const PlanCard& card = ways.cards[static_cast<std::size_t>(mode)];
      if (card.feasible() && (mode == DeployMode::land || !card.supplies.empty())) return std::pair{p, card};
    }
    return std::nullopt;
  }
  /// Sends the way from the open planner and checks what the card promised was taken.
  void goAndCheck(std::int64_t id, int dest, DeployMode mode, const PlanCard& card, const char* label) {
    plan(id, dest);
    const GoodArray stockBefore = usa().stock;
    const double treasuryBefore = usa().treasury;
    const double bill = controller->sim().deploy().supplyBill(state().player, card.supplies);
    click(page->window(), QStringLiteral("deploy-go-") + QString::fromStdString(std::string(toName(mode))));
    EXPECT_EQ(awaitToast(), QString::fromStdString(army(id).name) + QStringLiteral(" يتحرك ") +
                                QString::fromUtf8(label) + QStringLiteral(" إلى ") + provinceName(dest));
    EXPECT_FALSE(has(QStringLiteral("deploy-sheet")));
    for (const auto& [good, amount] : card.supplies) {
      const double before = stockBefore[static_cast<std::size_t>(good)];
      EXPECT_NEAR(usa().stock[static_cast<std::size_t>(good)], std::max(0.0, before - amount),
                  1e-6 + amount * 1e-9)
          << toName(good);
    }
    EXPECT_NEAR(usa().treasury, treasuryBefore - (mode == DeployMode::air ? card.plan.cost : 0) - bill, 1e-6);
  }
};

TEST_F(DeploySheetRealWorldTest, TheUsaMovesArmiesByLandSeaAndAir) {
  play("USA");
  const int capital = state().atlasRef().countries[static_cast<std::size_t>(state().player)].capitalProvince;

  const std::int64_t walkers = newArmy(capital, "فيلق البر");
  const auto land = somewhere(walkers, DeployMode::land);
  ASSERT_TRUE(land);
  EXPECT_FALSE(land->second.suppliesLine);  // inside our land nothing is consumed
  plan(walkers, land->first);
  EXPECT_FALSE(has(QStringLiteral("deploy-plan-land-supplies")));
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  settle();
  goAndCheck(walkers, land->first, DeployMode::land, land->second, "برّاً");

  const std::int64_t sailors = newArmy(capital, "فيلق البحر");
  if (const auto sea = somewhere(sailors, DeployMode::sea)) {
    goAndCheck(sailors, sea->first, DeployMode::sea, sea->second, "بحراً");
  } else {
    ADD_FAILURE() << "no sea way from the capital to any province of ours";
  }

  const std::int64_t flyers = newArmy(capital, "فيلق الجو");
  usa().treasury = std::max(usa().treasury, 1e6);
  const auto air = somewhere(flyers, DeployMode::air);
  ASSERT_TRUE(air);
  EXPECT_GT(air->second.plan.cost, 0);
  goAndCheck(flyers, air->first, DeployMode::air, air->second, "جوّاً");
}

TEST_F(DeploySheetRealWorldTest, ABarredRouteAsksForAccessAndOpens) {
  play("USA");
  const int player = state().player;
  const WorldAtlas& atlas = state().atlasRef();
  // A neighbour whose land route is barred for want of its access alone.
  std::optional<std::pair<std::int64_t, int>> found;
  int neighbour = -1;
  for (int p : controller->sim().index.controlled(player)) {
    for (int n : atlas.provinces[static_cast<std::size_t>(p)].neighbors) {
      const int c = state().provinces[static_cast<std::size_t>(n)].controller();
      if (c < 0 || c == player || state().canEnter(player, c)) continue;
      const int dest = atlas.countries[static_cast<std::size_t>(c)].capitalProvince;
      const std::int64_t id = newArmy(p, "فيلق الحدود");
      const DeployWays ways = deployWays(*controller, army(id), dest);
      if (!ways.cards[0].feasible() && ways.cards[0].plan.needAccess == std::vector<int>{c}) {
        found = std::pair{id, dest};
        neighbour = c;
        break;
      }
    }
    if (found) break;
  }
  ASSERT_TRUE(found);
  const auto [id, dest] = *found;
  // Good friends, so the answer is a yes.
  controller->stateForTests().setRelation(player, neighbour, 100);
  controller->stateForTests().setRelation(neighbour, player, 100);
  usa().reputation = 200;
  usa().influence = std::max(usa().influence, 100.0);
  controller->refresh();

  plan(id, dest);
  const QString key = QStringLiteral("deploy-access-") +
                      QString::fromStdString(atlas.countries[static_cast<std::size_t>(neighbour)].id);
  ASSERT_TRUE(has(key));
  EXPECT_FALSE(has(QStringLiteral("deploy-go-land")));
  click(page->window(), key);
  EXPECT_EQ(awaitToast(),
            QString::fromStdString(state().nameOf(neighbour)) + QStringLiteral(" وافقت على مرور قواتنا!"));
  EXPECT_TRUE(state().hasTreaty(player, neighbour, TreatyType::militaryAccess));
  EXPECT_TRUE(has(QStringLiteral("deploy-go-land")));
  EXPECT_FALSE(has(key));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

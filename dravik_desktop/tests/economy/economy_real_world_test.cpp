// The economy sheet on Egypt's 2026 world, through the program's Navigator and
// the real command executor: a tenth of the public debt repaid, the defence
// line set by a released slider, oil kept at home by its switch and a project
// cancelled once confirmed; then a kingdom of 1200's overview. Pictures of the
// three tabs and the medieval overview go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "features/economy/economy_sheet.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"

#include "data/world_atlas.h"
#include "model/country_state.h"
#include "model/enum_table.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class EconomyRealWorldTest : public test::RealWorldPanelTest {
 protected:
  GameState& s() { return controller->stateForTests(); }
  CountryState& mine() { return s().countries[static_cast<std::size_t>(s().player)]; }
  EconomySheet* sheet() {
    for (EconomySheet* e : app.findChildren<EconomySheet*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  void click(const QString& name) {
    auto* w = findByName<QAbstractButton>(sheet(), name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    ASSERT_TRUE(w->isEnabled()) << name.toStdString();
    w->click();
    settle();
  }
};

TEST_F(EconomyRealWorldTest, EgyptRepaysSetsDefenceKeepsItsOilAndCancelsAProject) {
  GameController& c = play("EGY");
  mine().treasury = 50'000;
  mine().debt = std::max(mine().debt, 10'000.0);
  const int capital = s().atlasRef().countries[static_cast<std::size_t>(s().player)].capitalProvince;
  mine().construction.push_back({.province = capital,
                                 .type = BuildingType::steelMill,
                                 .level = 1,
                                 .days = 40,
                                 .totalDays = 60,
                                 .cost = 800});
  c.refresh();
  test::ScriptedDialogs dialogs;

  navigate(page, &c, ShowEconomySheet{.tab = 0});
  settle();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_TRUE(c.guide().visited().contains(QStringLiteral("economy")));
  EXPECT_EQ(sheet()->current(), kEconomyTabOverview);
  shoot(QStringLiteral("economy-overview"));

  // ---- A tenth of the debt from the treasury.
  const double debt = mine().debt;
  const double treasury = mine().treasury;
  const double amount = std::min(treasury, debt * 0.1);
  click(QStringLiteral("repay-10"));
  EXPECT_EQ(toast(), QStringLiteral("سُدد ") + wholeText(amount) + QStringLiteral(" مليون من الدين العام"));
  EXPECT_NEAR(mine().debt, debt - amount, 1e-6);
  EXPECT_NEAR(mine().treasury, treasury - amount, 1e-6);

  // ---- The defence line let go at 5%.
  auto* slider = findByName<QSlider>(sheet(), QStringLiteral("budget-defense"));
  ASSERT_NE(slider, nullptr);
  const double defence = mine().budget.valueOr(BudgetLine::defense, 0);
  ASSERT_GT(std::fabs(defence - 0.05), 0.001);
  slider->setSliderDown(true);
  slider->setValue(44);
  EXPECT_EQ(mine().budget.valueOr(BudgetLine::defense, 0), defence);  // only the figures follow the thumb
  slider->setSliderDown(false);
  settle();
  EXPECT_NEAR(mine().budget.valueOr(BudgetLine::defense, 0), 0.05, 1e-9);
  EXPECT_EQ(currentToast(), nullptr);

  // ---- Oil kept at home.
  click(QStringLiteral("economy-tab-1"));
  const std::size_t oil = enumIndex(Good::oil);
  mine().exportAllowed[oil] = true;
  c.refresh();
  settle();
  shoot(QStringLiteral("economy-resources"));
  auto* toggle = findByName<SwitchRow>(sheet(), QStringLiteral("export-oil"));
  ASSERT_NE(toggle, nullptr);
  toggle->click();
  settle();
  EXPECT_FALSE(mine().exportAllowed[oil]);
  EXPECT_FALSE(findByName<SwitchRow>(sheet(), QStringLiteral("export-oil"))->on());

  // ---- The project cancelled once the question is accepted.
  click(QStringLiteral("economy-tab-2"));
  shoot(QStringLiteral("economy-projects"));
  dialogs.answers = {true};
  click(QStringLiteral("economy-project-cancel-") + QString::number(capital) + QStringLiteral("-steelMill"));
  EXPECT_EQ(toast(), QStringLiteral("أُلغي المشروع"));
  EXPECT_TRUE(mine().construction.empty());
}

TEST_F(EconomyRealWorldTest, AKingdomOf1200ShowsItsOverview) {
  QFuture<GameAssetsPtr> loading = GameAssets::medieval();
  ASSERT_TRUE(test::await(loading));
  ScenarioBuilder builder(loading.result()->atlas, loading.result()->catalog);
  controller = std::make_unique<GameController>(
      loading.result(), profile, builder.build(Difficulty::normal, "FRA", kMedievalScenario, 7),
      SaveService(dir.path() + QStringLiteral("/saves")));
  GameController& c = *controller;
  navigate(page, &c, ShowEconomySheet{.tab = 0});
  settle();
  ASSERT_NE(sheet(), nullptr);
  const OverviewView view = economyOverview(c);
  EXPECT_EQ(view.budget.size(), 8u);
  EXPECT_NE(findByName<QSlider>(sheet(), QStringLiteral("budget-defense")), nullptr);
  shoot(QStringLiteral("economy-overview-1200"));
  click(QStringLiteral("economy-tab-1"));
  EXPECT_LE(economyResources(c).goods.size(), 11u);
  shoot(QStringLiteral("economy-resources-1200"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The top bar on world2026 after a week of play: every figure and each stocked
// key good has its chip, in the bar's order, with a well-formed explanation.
#include "features/game/game_hud_top.h"
#include "game/game_screen_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"

#include "engine/core/scenario.h"
#include "model/enum_table.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class TopBarRealWorldTest : public test::GameScreenTest {};

TEST_F(TopBarRealWorldTest, AWeekOfEgyptFillsBothRowsInOrder) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  controller = std::make_unique<GameController>(assets, profile,
                                                builder.build(Difficulty::normal, "EGY", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  for (int day = 0; day < 7; ++day) controller->simForTests().tick();

  std::vector<QString> figures;
  for (const HudFigure& c : figureChips(*controller)) figures.push_back(c.name);
  ASSERT_GE(figures.size(), 6u);
  EXPECT_EQ(std::vector<QString>(figures.begin(), figures.begin() + 6),
            (std::vector<QString>{"chip-treasury", "chip-growth", "chip-approval", "chip-stability",
                                  "chip-influence", "chip-research"}));

  const std::vector<HudFigure> goods = goodChips(*controller);
  ASSERT_FALSE(goods.empty());
  std::size_t at = 0;
  for (const HudFigure& c : goods) {
    SCOPED_TRACE(c.name.toStdString());
    while (at < hudGoods().size() &&
           c.name != QStringLiteral("good-") + QString::fromLatin1(toName(hudGoods()[at]).data()))
      ++at;
    EXPECT_LT(at, hudGoods().size()) << "out of the bar's order";
    EXPECT_FALSE(c.value.isEmpty());
    EXPECT_TRUE(c.explain.contains(QStringLiteral(" في المخازن")));
    EXPECT_TRUE(c.explain.endsWith(QStringLiteral(". اضغط للتفاصيل والشراء")));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

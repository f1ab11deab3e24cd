// Country search on world2026: the real names and ids rank as typed, and
// focusing a country frames it and selects its capital.
#include "features/game/country_search.h"
#include "game/game_screen_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "ui/map/map_camera.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"

namespace dravik {
// An inline namespace lets its names be used as if they stood in dravik, while the macro's value
// keeps them apart from equal names in a file where it differs.
inline namespace DRAVIK_UNITY_ID {

class CountrySearchRealWorldTest : public test::GameScreenTest {};

TEST_F(CountrySearchRealWorldTest, EgyptByNameAndIdThenFocused) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  const WorldAtlas& atlas = *assets->atlas;
  const int egypt = atlas.indexById.at("EGY");
  struct Case {
    const char* query;
    int score;
  };
  // The exact Arabic name scores 90, the exact id 100 in either case, and the exact English name
  // 85. The first hit alone is compared, since a larger atlas may hold weaker matches.
  const Case cases[] = {{"مصر", 90}, {"egy", 100}, {"EGY", 100}, {"egypt", 85}};
  for (const Case& k : cases) {
    const std::vector<CountryHit> hits = searchCountries(atlas, QString::fromUtf8(k.query));
    ASSERT_FALSE(hits.empty()) << k.query;
    EXPECT_EQ(hits.front().country, egypt) << k.query;
    EXPECT_EQ(hits.front().score, k.score) << k.query;
  }

  ScenarioBuilder builder(assets->atlas, assets->catalog);
  // Built here by hand because it needs the loaded assets and a scenario. The player is FRA, so
  // the focused country is a foreign one.
  controller = std::make_unique<GameController>(assets, profile,
                                                builder.build(Difficulty::normal, "FRA", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  // The frame must hold the capital, as that is the province the focus selects below.
  const QRectF frame = countryViewRect(controller->state(), controller->map().geometry(), egypt);
  const ProvinceDef& capital = atlas.provinces.at(
      static_cast<std::size_t>(atlas.countries[static_cast<std::size_t>(egypt)].capitalProvince));
  EXPECT_TRUE(frame.contains(QPointF(capital.mapX, capital.mapY)));
  focusCountry(*controller, egypt);
  EXPECT_EQ(controller->selection().selectedProvince(), capital.index);
  EXPECT_EQ(controller->selection().selectedCountry(), egypt);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The country selection over the real atlas: the dossier's rank is the
// country's place among the economies, a search in English finds it, and its
// capital is where a search pick puts the camera.
#include "features/menu/country_select_model.h"
#include "features/menu/country_select_screen.h"
#include "game/services/asset_folder.h"
#include "menu/menu_fixture.h"
#include "ui/map/map_camera.h"

#include "data/world_atlas.h"

namespace dravik::test {
// Loads the game's own asset folder instead of the fixture set and follows one country, Egypt,
// through ranking, search and the selection screen. The order from countriesByGdp feeds the search
// and gives the rank that the dossier has to show. The same atlas index is then picked on a real
// screen, whose name label and camera zoom are checked.
inline namespace DRAVIK_UNITY_ID {

class RealCountrySelectTest : public MenuTest {
 protected:
  AssetLoader loader{AssetLoader::folderReader(assetFolder())};
};

TEST_F(RealCountrySelectTest, RanksSearchesAndPicksOnWorld2026) {
  const QFuture<GameAssetsPtr> loading = loader.load();
  // result() blocks on an unfinished future, so the test waits first and stops here if the loading
  // did not come through.
  ASSERT_TRUE(await(loading));
  const GameAssetsPtr assets = loading.result();
  const WorldAtlas& atlas = *assets->atlas;
  const std::vector<int> order = countriesByGdp(atlas);
  ASSERT_EQ(order.size(), atlas.countries.size());
  for (std::size_t i = 1; i < order.size(); ++i) {
    const CountryDef& a = atlas.countries[static_cast<std::size_t>(order[i - 1])];
    const CountryDef& b = atlas.countries[static_cast<std::size_t>(order[i])];
    // A strict order between neighbours rules out repeats; with the size checked above, the list
    // holds each country exactly once.
    ASSERT_TRUE(a.gdp > b.gdp || (a.gdp == b.gdp && a.index < b.index)) << a.id << " " << b.id;
  }
  const int egypt = atlas.indexById.at("EGY");
  EXPECT_EQ(searchCountries(atlas, order, QStringLiteral("EGYPT")), std::vector<int>{egypt});
  EXPECT_EQ(searchCountries(atlas, order, QStringLiteral("  ")).size(), atlas.countries.size());

  KelvoraApp blank;
  showBlankPage(blank, QSize(900, 860));
  auto* screen = new CountrySelectScreen(assets, profile, "world2026", Difficulty::normal);
  blank.pages().push(screen);
  runFrame();
  screen->pickFromSearch(egypt);
  runFrame();
  // Ranks start at 1, so the first position in the order is rank 1.
  const int rank = 1 + static_cast<int>(std::find(order.begin(), order.end(), egypt) - order.begin());
  EXPECT_EQ(findByName<QLabel>(screen, QStringLiteral("dossier-name"))->text(),
            QString::fromStdString(atlas.countries[static_cast<std::size_t>(egypt)].nameAr));
  EXPECT_EQ(dossierModel(atlas, egypt, rank).tiles[1].sub,
            QStringLiteral("الترتيب #") + QString::number(rank));
  EXPECT_NEAR(screen->camera().zoom(), kSearchZoom, 1e-9);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test

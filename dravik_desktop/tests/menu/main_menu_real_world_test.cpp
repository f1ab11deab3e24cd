// The main menu over the real atlas: the data set of the asset folder loads
// into the menu with its map, and the daily challenge draws the 88th and the
// 89th economies on 7 and 8 March 2026.
#include "features/menu/daily_challenge.h"
#include "game/services/asset_folder.h"
#include "menu/menu_fixture.h"

#include "data/world_atlas.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

class RealMainMenuTest : public MenuTest {
 protected:
  AssetLoader loader{AssetLoader::folderReader(assetFolder())};
};

// Its place among the economies, 1 for the largest; equal GDPs count in atlas order.
int economyRank(const WorldAtlas& atlas, int country) {
  const double gdp = atlas.countries[static_cast<std::size_t>(country)].gdp;
  int rank = 1;
  for (const CountryDef& other : atlas.countries)
    if (other.gdp > gdp || (other.gdp == gdp && other.index < country)) ++rank;
  return rank;
}

TEST_F(RealMainMenuTest, LoadsTheWorldIntoTheMenuAndDrawsTheDailyCountryFromIt) {
  open(loader.load());
  ASSERT_TRUE(until([&] { return menu->form() != MainMenu::Form::splash; }));
  ASSERT_EQ(menu->form(), MainMenu::Form::menu) << menu->loadError().toStdString();
  EXPECT_TRUE(findByName(app.get(), QStringLiteral("menu-map")));
  const WorldAtlas& atlas = *menu->assets()->atlas;
  ASSERT_GE(atlas.countries.size(), 90u);
  struct Case {
    std::int64_t seed;
    int rank;
    const char* scenario;
  };
  for (const Case& c : {Case{20260307, 88, "random_world"}, Case{20260308, 89, "world2026"}}) {
    SCOPED_TRACE(c.seed);
    const DailyPick pick = dailyPick(atlas, c.seed);
    EXPECT_EQ(economyRank(atlas, pick.country), c.rank);
    EXPECT_EQ(pick.scenario, c.scenario);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test

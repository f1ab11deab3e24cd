// The daily challenge's draw: the same date gives every client the same
// country among the 21st to 90th economies and the same scenario.
#include <gtest/gtest.h>

#include <QDate>

#include "features/menu/daily_challenge.h"
#include "game/services/profile_service.h"

#include "data/world_atlas.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// `count` countries; gdp(i) gives each one's GDP.
WorldAtlas atlasOf(int count, const std::function<double(int)>& gdp) {
  WorldAtlas atlas;
  for (int i = 0; i < count; ++i) {
    CountryDef c;
    c.index = i;
    c.id = "C" + std::to_string(i);
    c.nameAr = "دولة " + std::to_string(i);
    c.gdp = gdp(i);
    atlas.countries.push_back(c);
  }
  return atlas;
}

TEST(DailyChallengeTest, TheDatePicksTheCountryAndTheScenario) {
  // Country i is the (i+1)th largest economy; the atlas lists them in reverse.
  const WorldAtlas atlas = atlasOf(120, [](int i) { return 1000.0 - (119 - i); });
  auto byRank = [](int rank) { return 120 - rank; };  // atlas index of the rank-th largest
  struct Case {
    QDate date;
    std::int64_t seed;
    int rank;
    const char* scenario;
  };
  const Case cases[] = {
      {QDate(2026, 3, 7), 20260307, 88, "random_world"},  // position 67 of the 70
      {QDate(2026, 3, 8), 20260308, 89, "world2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    ASSERT_EQ(ProfileService::dailySeed(c.date), c.seed);
    const DailyPick pick = dailyPick(atlas, c.seed);
    EXPECT_EQ(pick.seed, c.seed);
    EXPECT_EQ(pick.country, byRank(c.rank));
    EXPECT_EQ(pick.scenario, c.scenario);
    // Two players on the same date draw the same.
    EXPECT_EQ(dailyPick(atlas, c.seed).country, pick.country);
  }
}

TEST(DailyChallengeTest, EqualEconomiesKeepTheirAtlasOrder) {
  // Everyone equal: the order is the atlas's, so the 88th is index 87.
  EXPECT_EQ(dailyPick(atlasOf(100, [](int) { return 5.0; }), 20260307).country, 87);
  // A tie across the pool's edge: indexes 19 and 20 share a GDP and 19 stays first.
  const WorldAtlas tied = atlasOf(100, [](int i) { return i == 20 ? 1000.0 - 19 : 1000.0 - i; });
  EXPECT_EQ(dailyPick(tied, 20260240).country, 20);  // seed ≡ 0 (mod 70): the 21st largest
}

TEST(DailyChallengeTest, ASmallAtlasDrawsFromAllOfItsCountries) {
  const WorldAtlas atlas = atlasOf(5, [](int i) { return 10.0 * i; });  // index 4 largest
  // 20260307 mod 5 = 2: the third largest, index 2.
  EXPECT_EQ(dailyPick(atlas, 20260307).country, 2);
}

TEST(DailyChallengeTest, TheDialogNamesCountryScenarioDifficultyGoalAndStreak) {
  const WorldAtlas atlas = atlasOf(120, [](int i) { return 1000.0 - (119 - i); });
  const DailyPick pick = dailyPick(atlas, 20260307);
  EXPECT_EQ(dailyText(atlas, pick, 4),
            QString::fromUtf8("الدولة: دولة 32\nالسيناريو: عالم بديل\nالصعوبة: صعب\n\n"
                              "الهدف: أعلى مؤشر قوة ممكن بعد 3 سنوات. كل اللاعبين يبدأون نفس العالم اليوم.\n"
                              "سلسلة أيامك المتتالية: 4"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Country search and focus: the name and id scores, the order of equal
// scores, the anchor province, the frame with its detached lands, the zoom
// bounds, the army selection, and the sheet's hints, rows and Enter.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "features/game/country_search.h"
#include "game/guidance_fixture.h"
#include "ui/game_sheet.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"

#include "data/world_atlas.h"
#include "model/forces.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Replacement values for one country. The population decides the order of hits with equal scores.
struct Named {
  const char* id;
  const char* ar;
  const char* en;
  std::int64_t pop;
};

/// The fixture atlas with its five countries renamed.
WorldAtlas renamed(const std::vector<Named>& names) {
  // The entries are written by position onto a fresh copy, so the first one lands on country 0. A
  // shorter list leaves the remaining countries with their fixture names; a longer one would index
  // past the end.
  WorldAtlas atlas = fixtureAtlas();
  for (std::size_t i = 0; i < names.size(); ++i) {
    atlas.countries[i].id = names[i].id;
    atlas.countries[i].nameAr = names[i].ar;
    atlas.countries[i].nameEn = names[i].en;
    atlas.countries[i].pop = names[i].pop;
  }
  return atlas;
}

// Alef forms fold to the bare letter, and final ta marbuta and alef maksura to ha and ya. Vowel
// marks and tatweel vanish, Latin letters become lower case, and runs of white space shrink to one
// space. The third case also shows that trimming must cover the space left behind once the marks
// after it are gone.
TEST(CountrySearch, FoldArabic) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("أإآ"), QStringLiteral("ااا")},
      {QStringLiteral("ة ى"), QStringLiteral("ه ي")},
      {QStringLiteral("مِصْرُ ـٰ"), QStringLiteral("مصر")},
      {QStringLiteral("  Costa \t  Rica  "), QStringLiteral("costa rica")},
      {QStringLiteral("   "), QString()},
  };
  // QString treats null and empty as equal, so either result passes for the blank input.
  for (const auto& [in, out] : cases) EXPECT_EQ(foldArabic(in), out) << in.toStdString();
}

TEST(CountrySearch, ScoresAndOrder) {
  // The names are picked so that each rank of match appears: exact id 100, exact Arabic 90, exact
  // English 85, Arabic prefix 70, English prefix 65, start of a later word 60 or 55, and a match
  // inside a word 40 or 35.
  const WorldAtlas atlas = renamed({{"EGY", "مصر", "Egypt", 100},
                                    {"JOR", "الأردن", "Jordan", 10},
                                    {"EGX", "جزر", "Foo", 10},
                                    {"CRI", "كوستا ريكا", "Costa Rica", 50},
                                    {"NLD", "شمالية", "Northland", 60}});
  struct Case {
    const char* query;
    std::vector<CountryHit> hits;
  };
  // Hits are listed in the order expected. For "ر" the word start in country 3 gives 60, and the
  // other three contain the letter for 40 each: country 0 leads them with population 100, then 1
  // and 2, both at 10, keep atlas order. A single "e" does not match EGX by its id.
  const Case cases[] = {
      {"مصر", {{0, 90}}},
      {"مِصر", {{0, 90}}},
      {"الاردن", {{1, 90}}},
      {"الأرد", {{1, 70}}},
      {"egy", {{0, 100}}},
      {"EGY", {{0, 100}}},
      {"egypt", {{0, 85}}},
      {"egyp", {{0, 65}}},
      // A two-letter id prefix raises a weaker match to 50; a name score above it stands.
      {"eg", {{0, 65}, {2, 50}}},
      {"e", {{0, 65}}},
      {"ريكا", {{3, 60}}},
      {"rica", {{3, 55}}},
      {"ر", {{3, 60}, {0, 40}, {1, 40}, {2, 40}}},
      {"land", {{4, 35}}},
      {"   ", {}},
      {"", {}},
      {"زززز", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.query);
    const std::vector<CountryHit> got = searchCountries(atlas, QString::fromUtf8(k.query));
    // Stops on a size mismatch, since the loop below indexes both lists.
    ASSERT_EQ(got.size(), k.hits.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].country, k.hits[i].country) << i;
      EXPECT_EQ(got[i].score, k.hits[i].score) << i;
    }
  }
}

TEST(CountrySearch, EqualScoresByPopulationThenAtlasOrder) {
  const WorldAtlas atlas = renamed({{"AAA", "أ", "Northland", 5},
                                    {"BBB", "ب", "Southland", 9},
                                    {"CCC", "ت", "Eastland", 5},
                                    {"DDD", "ث", "Westland", 1},
                                    {"EEE", "ج", "Nowhere", 1}});
  // Four names contain "land" and score the same; Nowhere drops out. Population 9 puts country 1
  // first, 0 and 2 tie at 5 and stay in atlas order, and 3 follows with 1.
  const std::vector<CountryHit> got = searchCountries(atlas, QStringLiteral("land"));
  std::vector<int> order;
  for (const CountryHit& h : got) order.push_back(h.country);
  EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 3}));
}

class CountryFocusTest : public test::GuidanceTest {};

TEST_F(CountryFocusTest, AnchorFollowsWhatTheCountryControls) {
  struct Case {
    const char* name;
    int country;
    std::function<void(GameState&)> set;
    int anchor;
  };
  // The rows walk down the fallbacks: the capital while it is held, another home province, a
  // conquered province, and finally the capital again although someone else holds it. An occupier
  // outranks the owner in deciding who controls a province.
  const Case cases[] = {
      {"its capital", country::arvand, [](GameState&) {}, province::arvCapital},
      {"capital occupied", country::arvand,
       [](GameState& s) { s.provinces[province::arvCapital].occupier = country::baltora; },
       province::arvWest},
      {"only a conquest left", country::kestria,
       [](GameState& s) {
         for (ProvinceState& p : s.provinces)
           if (p.owner == country::kestria) p.occupier = country::arvand;
         s.provinces[province::arvNorth].occupier = country::kestria;
       },
       province::arvNorth},
      {"fallen, controlling nothing", country::kestria,
       [](GameState& s) {
         for (ProvinceState& p : s.provinces)
           if (p.owner == country::kestria) p.occupier = country::arvand;
       },
       province::kesCapital},
  };
  for (const Case& k : cases) {
    // A fresh state for each row, so one row's occupations do not leak into the next.
    GameState s = fixtureState();
    k.set(s);
    EXPECT_EQ(countryAnchor(s, k.country), k.anchor) << k.name;
  }
}

TEST_F(CountryFocusTest, DetachedLandJoinsOnlyNearTheFrame) {
  const MapGeometry geometry(sharedFixtureAtlas(), std::make_shared<const WorldGeometry>(fixtureGeometry()));
  constexpr int island = 11;  // Sundar's island, with no land neighbour
  auto placed = [](double x, double y) {
    // The island moves in a private copy of the atlas, while the geometry above keeps the original
    // one. The outcomes below therefore depend on the coordinates in the state's atlas.
    auto atlas = std::make_shared<WorldAtlas>(fixtureAtlas());
    atlas->provinces[island].mapX = x;
    atlas->provinces[island].mapY = y;
    GameState s = fixtureState();
    s.atlas = atlas;
    return s;
  };
  // With the island placed absurdly far off, the frame covers the mainland alone and serves as the
  // measure for the rest.
  const QRectF core = countryViewRect(placed(-100000, -100000), geometry, country::sundar);
  ASSERT_GT(core.width(), 0);
  const double y = core.center().y();
  // At 50 units past the edge the island joins, and the frame reaches beyond its point. At 70 it
  // stays out on either side, and the frame must equal the core exactly.
  EXPECT_GT(countryViewRect(placed(core.right() + 50, y), geometry, country::sundar).right(),
            core.right() + 50);
  EXPECT_EQ(countryViewRect(placed(core.right() + 70, y), geometry, country::sundar), core);
  EXPECT_EQ(countryViewRect(placed(core.left() - 70, y), geometry, country::sundar), core);
}

TEST_F(CountryFocusTest, ZoomFitsTheFrameWithinItsBounds) {
  struct Case {
    QRectF rect;
    QSizeF viewport;
    double zoom;
  };
  // A viewport or frame without area falls back to 3. The tiny frame is held at the upper bound of
  // 24 and the huge one at the lower bound of 1.5.
  const Case cases[] = {
      {QRectF(0, 0, 100, 100), QSizeF(0, 0), 3},     {QRectF(0, 0, 0, 100), QSizeF(800, 600), 3},
      {QRectF(0, 0, 100, 100), QSizeF(800, 600), 3},  // min(6, 3) / 1
      {QRectF(0, 0, 1, 1), QSizeF(800, 600), 24},    {QRectF(0, 0, 10000, 10000), QSizeF(800, 600), 1.5},
  };
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(countryZoom(k.rect, k.viewport, 1.0), k.zoom);
  // The last argument divides the fit: the frame that gave 3 at 1.0 gives 3 / 0.5 = 6 here.
  EXPECT_DOUBLE_EQ(countryZoom(QRectF(0, 0, 100, 100), QSizeF(800, 600), 0.5), 6);
}

TEST_F(CountryFocusTest, FocusSelectsTheAnchorAndKeepsOnlyOurArmyElsewhere) {
  struct Case {
    const char* name;
    int owner;
    int standsIn;
    bool kept;
  };
  const Case cases[] = {
      {"ours, elsewhere", country::arvand, province::arvWest, true},
      {"ours, in the anchor", country::arvand, province::kesCapital, false},
      {"foreign", country::baltora, province::arvWest, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    s.player = country::arvand;
    s.armies.push_back(Army(77, k.owner, "الأول", k.standsIn, {{UnitType::infantry, 5}}));
    GameController& c = open(std::move(s));
    // Selected before the focus, so that focusCountry has an army selection to keep or clear.
    c.selection().selectArmy(77);
    focusCountry(c, country::kestria);
    EXPECT_EQ(c.selection().selectedProvince(), province::kesCapital);
    EXPECT_EQ(c.selection().selectedCountry(), country::kestria);
    EXPECT_EQ(c.selection().selectedArmyId().has_value(), k.kept);
  }
}

TEST_F(CountryFocusTest, SheetHintsRowsAndEnter) {
  GameState s = fixtureState();
  // Marked as fallen but with its provinces untouched, so the row carries the fallen label while
  // the anchor is still the capital.
  s.countries[country::kestria].alive = false;
  GameController& c = open(std::move(s));
  // The outer optional tells whether the callback ran, the inner one what it delivered: a country,
  // or nothing for a dismissed sheet.
  std::optional<std::optional<std::int64_t>> result;
  showCountrySearch(page, c, [&result](std::optional<std::int64_t> chosen) { result = chosen; });
  runFrame();
  auto* field = findByName<QLineEdit>(&app, QStringLiteral("country-search"));
  ASSERT_TRUE(field);
  EXPECT_EQ(app.findChildren<QWidget*>(QStringLiteral("country-typing")).size(), 1);
  // Blanks count as no query, so the typing hint stays and the "none" message does not take its
  // place.
  field->setText(QStringLiteral("   "));
  // Widgets waiting for deferred deletion are still found by findChildren, so they must go before
  // the hints and rows are counted.
  runDeferredDeletes();
  EXPECT_EQ(app.findChildren<QWidget*>(QStringLiteral("country-typing")).size(), 1);
  field->setText(QStringLiteral("زززز"));
  runDeferredDeletes();
  EXPECT_EQ(app.findChildren<QWidget*>(QStringLiteral("country-none")).size(), 1);
  field->setText(QStringLiteral("كستريا"));
  runDeferredDeletes();
  ASSERT_TRUE(findByName(&app, QStringLiteral("country-result-KES")));
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("country-result-KES-fallen"))->text(),
            QStringLiteral("  لم تعد قائمة"));
  // Typed in Arabic, the rows are Arabic; typed in Latin letters, the English name stands beside.
  EXPECT_EQ(app.findChild<QLabel*>(QStringLiteral("country-result-KES-en")), nullptr);
  field->setText(QStringLiteral("kes"));
  runDeferredDeletes();
  auto* english = findByName<QLabel>(&app, QStringLiteral("country-result-KES-en"));
  ASSERT_NE(english, nullptr);
  EXPECT_TRUE(
      english->text().contains(QString::fromStdString(c.sim().atlas().countries[country::kestria].nameEn)));
  field->setText(QStringLiteral("كستريا"));
  runDeferredDeletes();
  // Enter takes the hit without a click on its row: it reports the country and also moves the
  // selection to its anchor.
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, std::optional<std::int64_t>(country::kestria));
  EXPECT_EQ(c.selection().selectedProvince(), province::kesCapital);
  // Clears the closed sheet, so the lookup by name below finds the second sheet's field.
  runDeferredDeletes();

  // Enter with no result does nothing; a dismissed sheet gives none.
  result.reset();
  showCountrySearch(page, c, [&result](std::optional<std::int64_t> chosen) { result = chosen; });
  runFrame();
  field = findByName<QLineEdit>(&app, QStringLiteral("country-search"));
  field->setText(QStringLiteral("زززز"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(result.has_value());
  // findChildren returns its own list, so closing a route inside the loop does not disturb the
  // iteration.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->has_value());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

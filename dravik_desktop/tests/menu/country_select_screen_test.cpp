// The country selection over the fixture world: taps and the search select a
// country and show its dossier, the start builds the world with the clock's
// seed and leaves only the menu under the game, and a page closed during the
// build opens nothing.
#include <QLabel>
#include <QLineEdit>

#include "features/menu/campaign_start.h"
#include "features/menu/country_select_model.h"
#include "features/menu/country_select_screen.h"
#include "features/menu/new_game_screen.h"
#include "menu/menu_fixture.h"
#include "ui/game_sheet.h"
#include "ui/map/map_camera.h"
#include "ui/map/world_map_view.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik::test {
// Drives a real CountrySelectScreen inside the app, by province taps and by clicks on named
// widgets. openSelect builds the usual page stack of menu, new game page and selection, and the
// tests then read the screen's selection and version, the map's layer, the camera and the stack
// depth. The build waits on the fixture's clock, so a test decides what happens before the world
// is ready. Frames and deferred deletes are run by hand, because replaced widgets can still be
// found until then.
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

// Wider than 32 bits, so the test can see the clock being cut down: the low 31 bits are
// 0x3A4B5C6D, and the leading 0x19 is dropped.
constexpr std::int64_t kNow = 0x19'3A4B'5C6DLL;

class CountrySelectScreenTest : public MenuTest {
 protected:
  // Copies the modern fixture set and replaces just its atlas. The static makes this happen once,
  // and later calls share the same set.
  static GameAssetsPtr kingdomSet() {
    static const GameAssetsPtr set = [] {
      auto a = std::make_shared<GameAssets>(*fixtureAssets());
      a->atlas = sharedFixtureMedievalAtlas();
      return std::shared_ptr<const GameAssets>(std::move(a));
    }();
    return set;
  }

  CountrySelectScreen* openSelect(GameAssetsPtr assets = fixtureAssets(),
                                  std::string scenario = "world2026") {
    // The order of the pushes matters: with the menu at the root the selection is the third page,
    // which the depth checks of the later tests count on.
    open();
    app->pages().push(new NewGameScreen(fixtureAssets(), profile));
    screen = new CountrySelectScreen(std::move(assets), profile, std::move(scenario), Difficulty::hard,
                                     {.now = [] { return kNow; }, .savesFolder = savesFolder()});
    app->pages().push(screen);
    runFrame();
    return screen;
  }
  QString text(const char* name) { return findByName<QLabel>(screen, QString::fromLatin1(name))->text(); }
  // Counts widgets that wait for deletion as well, so a check that something is gone needs
  // runDeferredDeletes first.
  bool has(const char* name) { return !screen->findChildren<QWidget*>(QString::fromLatin1(name)).isEmpty(); }
  // Looks ids up in the modern fixture atlas, so it does not serve for the ids of the kingdom set.
  int index(const char* id) const { return fixtureAssets()->atlas->indexById.at(id); }

  CountrySelectScreen* screen = nullptr;
};

TEST_F(CountrySelectScreenTest, TapsSelectCountriesAndOnlyCountries) {
  openSelect();
  EXPECT_EQ(text("country-select-heading"), u("اختر الدولة التي ستقودها"));
  EXPECT_TRUE(has("country-select-hint"));
  EXPECT_FALSE(has("dossier"));
  struct Step {
    int province;
    std::optional<int> selected;
    int version;
  };
  // The steps build on each other. The version rises with each tap that lands on a country, even
  // the one already selected, and stays put for a tap that is ignored: 0, 0, 1, 2, 2, 3.
  const Step steps[] = {
      {22, std::nullopt, 0},                                                // a province of no country
      {-1, std::nullopt, 0},                                                // outside every province
      {1, index("ARV"), 1},  {13, index("BAL"), 2}, {22, index("BAL"), 2},  // ignored: the selection stays
      {13, index("BAL"), 3},  // the same country again still repaints
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.province);
    screen->tapProvince(s.province);
    runFrame();
    EXPECT_EQ(screen->selected(), s.selected);
    EXPECT_EQ(screen->version(), s.version);
  }
  // The hint is replaced by the dossier, and it has to be really deleted before its absence can be
  // checked.
  runDeferredDeletes();
  EXPECT_FALSE(has("country-select-hint"));
  EXPECT_EQ(text("dossier-name"), u("بالتورا"));
  EXPECT_EQ(findByName<QAbstractButton>(screen, QStringLiteral("dossier-start"))->text(),
            u("ابدأ بقيادة بالتورا"));
  // The dossier keeps to half the window.
  EXPECT_LE(findByName(screen, QStringLiteral("dossier"))->height(), screen->height() / 2);
}

TEST_F(CountrySelectScreenTest, ATapHandsTheMapANewSelectionInTheSameVersion) {
  openSelect();
  auto* map = findByName<WorldMapView>(screen, QStringLiteral("country-select-map"));
  const int version = map->layer().version;
  struct Step {
    int province;
    std::optional<int> country;
  };
  const Step steps[] = {{1, index("ARV")}, {13, index("BAL")}, {22, index("BAL")}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.province);
    screen->tapProvince(s.province);
    runFrame();
    EXPECT_EQ(map->layer().selectedCountry, s.country);
    // The screen's own version rises with a tap, but the layer's must not: the map has to notice a
    // new selection from selectedCountry alone.
    EXPECT_EQ(map->layer().version, version);
  }
}

TEST_F(CountrySelectScreenTest, ASearchPickCentresTheCapitalAtItsZoomAndSelects) {
  openSelect();
  click("country-select-search");
  ASSERT_EQ(app->findChildren<SheetRoute*>().size(), 1);
  auto* field = findByName<QLineEdit>(app.get(), QStringLiteral("search-field"));
  EXPECT_EQ(field->placeholderText(), u("اسم الدولة"));
  // Reads the list afresh at each call, since typing in the field changes its rows. The names are
  // compared in order, so the ranking by GDP is checked along with the filter.
  auto rows = [this] {
    std::vector<QString> names;
    for (QAbstractButton* b :
         findByName(app.get(), QStringLiteral("search-list"))->findChildren<QAbstractButton*>())
      names.push_back(b->objectName());
    return names;
  };
  const std::vector<QString> all = {u("search-row-BAL"), u("search-row-ARV"), u("search-row-SUN"),
                                    u("search-row-KES"), u("search-row-MIR")};
  EXPECT_EQ(rows(), all);
  field->setText(QStringLiteral("   "));
  runFrame();
  EXPECT_EQ(rows(), all);
  field->setText(QStringLiteral("SUNDAR"));
  runFrame();
  EXPECT_EQ(rows(), std::vector<QString>{u("search-row-SUN")});
  click("search-row-SUN");
  runDeferredDeletes();
  EXPECT_TRUE(app->findChildren<SheetRoute*>().isEmpty());
  EXPECT_EQ(screen->selected(), index("SUN"));
  EXPECT_EQ(screen->version(), 1);
  MapCamera& camera = screen->camera();
  EXPECT_NEAR(camera.zoom(), kSearchZoom, 1e-9);
  // Province 9 serves as Sundar's capital. Its map position, put through the camera, has to land
  // in the middle of the map widget, give or take one pixel.
  const ProvinceDef& capital = fixtureAssets()->atlas->provinces[9];
  const QPointF middle = camera.toScreen(QPointF(capital.mapX, capital.mapY));
  const QSizeF view = findByName(screen, QStringLiteral("country-select-map"))->size();
  EXPECT_NEAR(middle.x(), view.width() / 2, 1.0);
  EXPECT_NEAR(middle.y(), view.height() / 2, 1.0);
}

TEST_F(CountrySelectScreenTest, TheStartLeavesTheMenuUnderTheGameAndLeavingItReturnsThere) {
  openSelect();
  // Menu, new game page and selection. After the build the two upper pages are gone and the game
  // stands on the menu, which gives a depth of 2.
  ASSERT_EQ(app->pages().depth(), 3);
  screen->tapProvince(13);
  runFrame();
  const std::int64_t campaigns = profile.campaigns();
  click("dossier-start");
  clock.advance(kBuildDelayMs);
  runFrame();
  // The injected clock, cut to 31 bits, is the seed: 0x3A4B5C6D.
  EXPECT_EQ(screen->lastSeed(), kNow & 0x7fffffff);
  GameScreen* game = gamePage();
  ASSERT_TRUE(game);
  EXPECT_EQ(app->pages().depth(), 2);
  EXPECT_EQ(app->pages().root(), menu);
  EXPECT_EQ(profile.campaigns(), campaigns + 1);
  const GameState& state = game->controller()->state();
  EXPECT_EQ(state.player, index("BAL"));
  EXPECT_EQ(state.difficulty, Difficulty::hard);
  app->pages().pop();
  runDeferredDeletes();
  runFrame();
  EXPECT_EQ(app->pages().top(), menu);
  EXPECT_EQ(app->pages().depth(), 1);
}

TEST_F(CountrySelectScreenTest, APageClosedDuringTheBuildOpensNothing) {
  openSelect();
  screen->tapProvince(1);
  runFrame();
  click("dossier-start");
  // The page is popped and really deleted before the delay runs out, so the build's end comes when
  // its screen no longer exists. Advancing the clock first would test an ordinary start instead.
  app->pages().pop();
  runDeferredDeletes();
  clock.advance(kBuildDelayMs);
  runFrame();
  EXPECT_FALSE(gamePage());
  EXPECT_EQ(app->pages().depth(), 2);  // the menu and the new game page, as they were
}

TEST_F(CountrySelectScreenTest, TheKingdomsOf1200AskForAThrone) {
  openSelect(kingdomSet(), std::string(kMedievalScenario));
  EXPECT_EQ(text("country-select-heading"), u("اختر المملكة التي ستحكمها سنة 1200"));
  // Province 1 belongs to the kingdom of Varin in the medieval atlas, whereas in the modern one it
  // is Arvand's.
  screen->tapProvince(1);
  runFrame();
  EXPECT_EQ(text("dossier-kingdom"), u("الملك أوريك (آل فارين) · وليّ العهد ألدن"));
  EXPECT_TRUE(findByName<QAbstractButton>(screen, QStringLiteral("dossier-start"))
                  ->text()
                  .startsWith(u("اعتلِ عرش ")));
}

// Money in 1200 ends in the word "دينار": the dossier's tiles widen so that no value is cut.
TEST_F(CountrySelectScreenTest, The1200DossiersValuesStandUncut) {
  // Set before the screen opens, so that its tiles are made while the medieval era is current.
  setCurrentEra(Era::medieval);
  openSelect(kingdomSet(), std::string(kMedievalScenario));
  screen->tapProvince(1);
  runFrame();
  runDeferredDeletes();
  QWidget* tiles = findByName(screen, QStringLiteral("dossier-tiles"));
  ASSERT_NE(tiles, nullptr);
  int values = 0;
  bool dinar = false;
  for (StatTile* tile : tiles->findChildren<StatTile*>()) {
    const QList<LineText*> lines = tile->findChildren<LineText*>();
    ASSERT_GE(lines.size(), 2);
    // The second text of a tile is its value; the check on the number of lines keeps this access
    // in range.
    LineText* value = lines[1];
    SCOPED_TRACE(value->text().toStdString());
    // The text is measured in the font the value is expected to use, so a change of the tile's
    // font has to be followed here.
    EXPECT_GE(value->width(), QFontMetricsF(kitFont(14, 800)).horizontalAdvance(value->text()));
    dinar = dinar || value->text().contains(u("دينار"));
    ++values;
  }
  // Without this count the loop would also pass if it found no tiles at all.
  EXPECT_EQ(values, 4);
  EXPECT_TRUE(dinar);
  setCurrentEra(Era::modern);
}

TEST_F(CountrySelectScreenTest, TheNewGameScreenOpensTheSelectionWithItsChoice) {
  open();
  // Replaces the fixture's navigator with one that has the real panels registered, so that the
  // click opens an actual page.
  Navigator real;
  registerPanels(real);
  Navigator::install(&real);
  auto* newGame = new NewGameScreen(fixtureAssets(), profile);
  app->pages().push(newGame);
  runFrame();
  click("difficulty-easy");
  click("choose-country");
  // The fixture's navigator returns before the assertion that can leave the test early, because
  // the local one ends with this function.
  Navigator::install(&navigator);
  auto* opened = qobject_cast<CountrySelectScreen*>(app->pages().top());
  ASSERT_TRUE(opened);
  EXPECT_EQ(app->pages().depth(), 3);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test

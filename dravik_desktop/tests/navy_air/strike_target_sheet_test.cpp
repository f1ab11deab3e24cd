// The strike target picker: the places of a country and their order, the
// enemy list, both steps of the sheet with the search, the place rows' tags,
// the map pick with its validator and fallback, and closing without a choice.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <cmath>
#include <limits>

#include "features/navy_air/strike_target_sheet.h"
#include "game/guidance_fixture.h"
#include "support/atlas_names.h"
#include "support/fake_online_session.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/navy_air/strike_system.h"
#include "model/country_state.h"

namespace dravik {
// Checks the picker on two levels: the functions that compute enemies, places, distances, tiles
// and map refusals are called directly, and the sheet built on them is driven by clicks. Each test
// prepares a state with its wars, moves it into open() and then calls pick(), whose completions
// gather in results. The fixture's navigator only records map requests, so a test answers them
// itself by index. Sheets are closed and deferred deletes run between passes, because lookups go
// by object name across the whole app.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::provinceName;
using test::runDeferredDeletes;
using test::runFrame;

// The aim expected for a province without a city: the word for province before its name, never
// marked as a capital, with the population rounded to a whole number, so 300000.6 gives 300001.
StrikeAim provincePlace(const GameState& s, int p) {
  return {.province = p,
          .name = QStringLiteral("إقليم ") + provinceName(s, p),
          .capital = false,
          .population = std::llround(s.provinces[static_cast<std::size_t>(p)].population)};
}
StrikeAim city(const char* name, int p, std::int64_t pop, bool capital = false) {
  return {.province = p, .name = QString::fromUtf8(name), .capital = capital, .population = pop};
}

/// The fixture world with two more cities of Arvand: one in the north, and a second one in the
/// steppe as populous as the steppe's own.
GameState twoCityWorld() {
  // The state holds its atlas as a shared const object, so the cities are added to a separate
  // atlas that then replaces the state's own.
  WorldAtlas atlas = fixtureAtlas();
  atlas.cities.push_back(CityDef{.nameAr = "نورا", .pop = 500000, .province = province::arvNorth});
  // Added last and with the same 200,000 people as the steppe's first city, so only atlas order
  // can decide between the two.
  atlas.cities.push_back(CityDef{.nameAr = "أوسترا الجديدة", .pop = 200000, .province = province::arvSteppe});
  GameState s = fixtureState();
  s.atlas = std::make_shared<const WorldAtlas>(std::move(atlas));
  return s;
}

class StrikeTargetTest : public test::GuidanceTest {
 protected:
  /// Opens the picker and keeps what it completes with.
  void pick(const QString& title = QStringLiteral("اختر هدف الضربة"),
            std::optional<std::int64_t> from = std::nullopt) {
    // Starts from nothing, so the size of results counts the completions of this pick alone.
    results.clear();
    pickStrikeTarget(
        page, *controller, [this](std::optional<StrikeAim> aim) { results.push_back(aim); }, title, from);
    runFrame();
  }
  QListView* places() { return findByName<QListView>(&app, QStringLiteral("strike-places")); }
  QString stepLine() { return findByName<QLabel>(&app, QStringLiteral("strike-step-line"))->text(); }
  // Answers for absent widgets too, which the checks that something is not shown depend on.
  bool has(const QString& name) { return !app.findChildren<QWidget*>(name).isEmpty(); }

  // One entry for each time the picker completes. An entry without a value means it closed without
  // a choice.
  std::vector<std::optional<StrikeAim>> results;
};

TEST_F(StrikeTargetTest, PlacesOfACountryInOrder) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    int country;
    // A function and not a ready list, because the expected populations are read from the state
    // after the world is opened.
    std::function<std::vector<StrikeAim>(const GameState&)> expected;
  };
  const Case cases[] = {
      {"capital, then by population, equal ones in atlas order, then provinces without a city",
       [](GameState& s) { s.provinces[province::arvCape].population = 300000.6; }, country::arvand,
       [](const GameState& s) {
         // The steppe has two cities and is not listed again as a province. The entries with the
         // province prefix are those without a city.
         return std::vector<StrikeAim>{city("بارسان", province::arvCapital, 3500000, true),
                                       city("نورا", province::arvNorth, 500000),
                                       city("أوسترا", province::arvSteppe, 200000),
                                       city("أوسترا الجديدة", province::arvSteppe, 200000),
                                       provincePlace(s, province::arvWest),
                                       provincePlace(s, province::arvCape),
                                       provincePlace(s, province::arvForest),
                                       provincePlace(s, province::arvHighland)};
       }},
      {"a capital held by another country is listed under the holder without the mark",
       [](GameState& s) { s.provinces[province::balCapital].occupier = country::kestria; }, country::kestria,
       [](const GameState& s) {
         // Kestria's capital with 900,000 people stands before the captured city with 2,800,000:
         // the capital mark outranks population, and it goes only to the holder's own capital.
         return std::vector<StrikeAim>{city("كسترا", province::kesCapital, 900000, true),
                                       city("تاليس", province::balCapital, 2800000),
                                       provincePlace(s, province::kesMarsh)};
       }},
      {"a country that lost its capital lists none",
       [](GameState& s) { s.provinces[province::balCapital].occupier = country::kestria; }, country::baltora,
       [](const GameState& s) {
         // With the capital lost no entry is marked, so the list starts with the remaining city
         // and goes on with the provinces by rising number.
         std::vector<StrikeAim> out{city("مرفأ الدلتا", province::balDelta, 400000)};
         for (int p : {12, 14, 15, 16, 17, 18, 19, 21}) out.push_back(provincePlace(s, p));
         return out;
       }},
      {"a country that controls nothing has no place",
       [](GameState& s) { s.provinces[province::mirel].occupier = country::baltora; }, country::mirel,
       [](const GameState&) { return std::vector<StrikeAim>{}; }},
  };
  for (const Case& k : cases) {
    // Every case starts from a new world, so an occupation set up in one cannot leak into the
    // next.
    GameState s = twoCityWorld();
    k.setup(s);
    open(std::move(s));
    const std::vector<StrikeAim> got = strikeAimsOf(*controller, k.country);
    const std::vector<StrikeAim> want = k.expected(controller->state());
    // Stops before the loop below, which uses one index for both lists.
    ASSERT_EQ(got.size(), want.size()) << k.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // The name is compared by itself first, so a wrong order shows up as readable names before
      // the whole aims are compared.
      EXPECT_EQ(got[i].name, want[i].name) << k.what << " #" << i;
      EXPECT_EQ(got[i], want[i]) << k.what << " #" << i << " " << got[i].name.toStdString();
    }
  }
}

TEST_F(StrikeTargetTest, EnemiesOnceEachWithLandByName) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  // Here Arvand is the defender, so its enemies are the attackers. The two countries pushed below
  // join that side and have to be found as well, not just the one that started the war.
  War& second = startWar(s, country::sundar, country::arvand);
  second.attackers.push_back(country::kestria);  // the same enemy in a second war
  second.attackers.push_back(country::baltora);
  startWar(s, country::arvand, country::mirel);
  s.provinces[province::mirel].occupier = country::arvand;  // Mirel holds no land
  War& over = startWar(s, country::arvand, country::mirel);
  over.active = false;
  open(std::move(s));
  // Kestria fights Arvand in two wars and appears once. Mirel is missing because it controls no
  // province. The order goes by name and not by the order of the wars.
  EXPECT_EQ(strikeTargetEnemies(*controller),
            (std::vector<int>{country::baltora, country::sundar, country::kestria}));
}

TEST_F(StrikeTargetTest, NoEnemyShowsTheHintAndMirelAloneCountsAsNone) {
  // The second pass does have a war, but its enemy controls no land. The sheet must treat that
  // just like having no enemy.
  for (bool landless : {false, true}) {
    GameState s = fixtureState();
    if (landless) {
      startWar(s, country::arvand, country::mirel);
      s.provinces[province::mirel].occupier = country::arvand;
    }
    open(std::move(s));
    pick(QStringLiteral("هدف الغارة"));
    auto* hint = findByName(&app, QStringLiteral("strike-empty"));
    ASSERT_TRUE(hint);
    bool worded = false;
    for (QLabel* l : hint->findChildren<QLabel*>())
      worded |= l->text() == QStringLiteral("لا يوجد عدو حالياً. الضربات متاحة فقط ضد دول في حالة حرب معك.");
    EXPECT_TRUE(worded);
    // With no country to show, the title given by the caller stays, while the place step replaces
    // it with one naming the country.
    EXPECT_EQ(strikeSheetView(*controller, std::nullopt, QStringLiteral("هدف الغارة")).title,
              QStringLiteral("هدف الغارة"));
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    ASSERT_EQ(results.size(), 1u);
    // Closing the hint still completes the pick, once and without a value, so a caller is not left
    // waiting.
    EXPECT_FALSE(results.front().has_value());
    runDeferredDeletes();
  }
}

TEST_F(StrikeTargetTest, OneEnemyOpensOnItsPlaces) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  open(std::move(s));
  // With a single enemy there is nothing to choose in the first step. The view starts on that
  // country's places and offers no button back to the countries, though the step line still says 2
  // of 2.
  const StrikeSheetView view = strikeSheetView(*controller, std::nullopt, QStringLiteral("اختر هدف الضربة"));
  EXPECT_EQ(view.country, country::kestria);
  EXPECT_EQ(view.title, QStringLiteral("مدن كستريا"));
  EXPECT_FALSE(view.countriesButton);
  EXPECT_EQ(view.body, StrikeSheetView::Body::places);

  pick();
  EXPECT_FALSE(has(QStringLiteral("strike-countries")));
  ASSERT_TRUE(places());
  EXPECT_EQ(places()->model()->rowCount(), 2);
  EXPECT_EQ(stepLine(), QStringLiteral("الخطوة 2 من 2: اختر المدينة المستهدفة (2)"));
  // The capital mark is part of the row's display text, set off from the name by two spaces.
  EXPECT_EQ(places()->model()->index(0, 0).data().toString(), QStringLiteral("كسترا  العاصمة"));

  // A tap on a tile closes the sheet with its place, once.
  QListView* list = places();
  // Gives the list at least 300 pixels of height, so that the second row has room to lie inside
  // the viewport and take the click.
  list->resize(list->width(), std::max(list->height(), 300));
  const QRect second = list->visualRect(list->model()->index(1, 0));
  // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
  // itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results.front().has_value());
  EXPECT_EQ(*results.front(), provincePlace(controller->state(), province::kesMarsh));
}

TEST_F(StrikeTargetTest, CountryStepRowsAndTheWayBack) {
  // The two passes differ only in the session: with one set, the row leaves out the enemy's
  // interceptor count.
  for (bool online : {false, true}) {
    GameState s = fixtureState();
    startWar(s, country::arvand, country::kestria);
    startWar(s, country::arvand, country::sundar);
    // Only Kestria gets interceptors: its row shows 1,234 with a separator, while Sundar's must
    // show 0 instead of dropping the part.
    s.countries[country::kestria].addDepot(UnitType::interceptor, 1234);
    open(std::move(s));
    test::FakeOnlineSession session;
    if (online) controller->online().setSession(&session);

    const std::vector<StrikeCountryRow> rows = strikeCountryRows(*controller);
    ASSERT_EQ(rows.size(), 2u);
    // Sundar comes first by name although the war with Kestria was started first.
    EXPECT_EQ(rows[0].name, QStringLiteral("سوندار"));
    EXPECT_EQ(rows[1].name, QStringLiteral("كستريا"));
    EXPECT_EQ(rows[1].detail, online ? QStringLiteral("2 إقليم · عاصمتها كسترا")
                                     : QStringLiteral("2 إقليم · عاصمتها كسترا · صواريخ اعتراضية 1,234"));
    EXPECT_EQ(rows[0].detail, online ? QStringLiteral("3 إقليم · عاصمتها مرفأ سوندار")
                                     : QStringLiteral("3 إقليم · عاصمتها مرفأ سوندار · صواريخ اعتراضية 0"));

    pick();
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("strike-step-line"))->text(),
              QStringLiteral("الخطوة 1 من 2: اختر الدولة المعادية"));
    EXPECT_FALSE(has(QStringLiteral("strike-countries")));
    SheetRoute* route = app.findChildren<SheetRoute*>().value(0);
    ASSERT_TRUE(route);
    // Measured before the click, since the same sheet grows when it moves on to the places.
    const int countriesHeight = route->sheet()->height();
    findByName<QAbstractButton>(&app, QStringLiteral("strike-country-KES"))->click();
    runFrame();
    // The replaced country step is deleted late. Running the deletes now keeps later lookups from
    // finding its widgets.
    runDeferredDeletes();
    ASSERT_TRUE(places());
    // The place step fills the sheet to its cap, whatever the country step needed.
    EXPECT_LT(countriesHeight, route->sheet()->height());
    // The cap is 94% of the route's height, rounded down: a route 960 high gives 902.4 and so a
    // sheet of 902.
    EXPECT_EQ(route->sheet()->height(), static_cast<int>(std::floor(route->height() * 0.94)));
    auto* field = findByName<QLineEdit>(&app, QStringLiteral("strike-search"));
    field->setText(QStringLiteral("زززز"));
    // A search that matches nothing empties the list and takes the count to 0, but the map button
    // must remain as another way to choose.
    EXPECT_EQ(places()->model()->rowCount(), 0);
    EXPECT_EQ(stepLine(), QStringLiteral("الخطوة 2 من 2: اختر المدينة المستهدفة (0)"));
    EXPECT_TRUE(has(QStringLiteral("strike-from-map")));

    // "الدول" goes back to the countries and forgets the search.
    findByName<QAbstractButton>(&app, QStringLiteral("strike-countries"))->click();
    runDeferredDeletes();
    EXPECT_TRUE(has(QStringLiteral("strike-country-step")));
    EXPECT_FALSE(has(QStringLiteral("strike-places")));
    findByName<QAbstractButton>(&app, QStringLiteral("strike-country-KES"))->click();
    runDeferredDeletes();
    // Entering the same country again starts with an empty field, and so with both of its places.
    EXPECT_EQ(findByName<QLineEdit>(&app, QStringLiteral("strike-search"))->text(), QString());
    EXPECT_EQ(places()->model()->rowCount(), 2);

    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runDeferredDeletes();
    // The session lives on the stack of this pass and the controller was given its address, so the
    // controller has to go first.
    controller.reset();
  }
}

TEST_F(StrikeTargetTest, SearchMatchesPlaceOrProvinceName) {
  GameState s = twoCityWorld();
  startWar(s, country::kestria, country::arvand);
  open(std::move(s));
  struct Case {
    const char* search;
    std::vector<const char*> names;
  };
  // The search is trimmed and matches either the place's name or its province's name. "الشمال"
  // finds نورا only through its province, and the empty search keeps all eight places.
  const Case cases[] = {
      {"",
       {"بارسان", "نورا", "أوسترا", "أوسترا الجديدة", "إقليم الساحل الغربي", "إقليم الرأس", "إقليم الغابة",
        "إقليم المرتفعات"}},
      {"  أوسترا ", {"أوسترا", "أوسترا الجديدة"}},
      {"السهوب", {"أوسترا", "أوسترا الجديدة"}},  // the steppe's name, not the cities'
      {"الشمال", {"نورا"}},
      {"الغابة", {"إقليم الغابة"}},
      {"لا شيء", {}},
  };
  for (const Case& k : cases) {
    const StrikePlaceStep step = strikePlaceStep(*controller, country::arvand, QString::fromUtf8(k.search));
    std::vector<QString> got;
    for (const StrikeAim& a : step.places) got.push_back(a.name);
    std::vector<QString> want;
    for (const char* n : k.names) want.push_back(QString::fromUtf8(n));
    EXPECT_EQ(got, want) << k.search;
    // The number in the step line is that of the places left after the search, not of all the
    // country has.
    EXPECT_EQ(step.countLine, QStringLiteral("الخطوة 2 من 2: اختر المدينة المستهدفة (") +
                                  QString::number(want.size()) + QStringLiteral(")"))
        << k.search;
  }
}

TEST_F(StrikeTargetTest, PlaceRowsDistanceDefenceAndOccupation) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  s.provinces[province::kesMarsh].occupier = country::sundar;
  open(std::move(s));
  const GameState& state = controller->state();
  const StrikeAim capital = strikeAimsOf(*controller, country::kestria).front();

  // Without a launch province from our nearest land; with one from there.
  const double fromLand = strikeDistance(*controller, std::nullopt, province::kesCapital);
  // Repeats the expected rule by hand: the shortest distance from any province Arvand controls. It
  // tests the controller, so occupied land counts for its holder.
  double nearest = std::numeric_limits<double>::infinity();
  for (int p = 0; p < static_cast<int>(state.provinces.size()); ++p)
    if (state.provinces[static_cast<std::size_t>(p)].controller() == country::arvand)
      nearest = std::min(nearest, state.atlasRef().distanceKm(p, province::kesCapital));
  EXPECT_DOUBLE_EQ(fromLand, nearest);
  // A launch province that is given is used as it is, even though this one is not Arvand's.
  EXPECT_DOUBLE_EQ(strikeDistance(*controller, province::balNorth, province::kesCapital),
                   state.atlasRef().distanceKm(province::balNorth, province::kesCapital));

  // The distance tag rounds to whole kilometres with a thousands separator: 1234.4 reads 1,234.
  const CityTileModel tile = cityTileModel(*controller, capital, 1234.4);
  EXPECT_EQ(tile.title, QStringLiteral("كسترا  العاصمة"));
  // The people and buildings in this line are the province's, read from its state, and not the
  // population stored in the aim.
  EXPECT_EQ(tile.provinceLine, QStringLiteral("إقليم كسترا · ") +
                                   Fmt::people(state.provinces[province::kesCapital].population) +
                                   QStringLiteral(" نسمة · ") +
                                   QString::number(state.provinces[province::kesCapital].buildings.size()) +
                                   QStringLiteral(" منشأة"));
  ASSERT_EQ(tile.tags.size(), 2u);
  EXPECT_EQ(tile.tags[0], (Tag{QStringLiteral("1,234 كم"), QColor::fromRgba(Kit::sky)}));
  // Word and share come from the engine for the same province. The share is a fraction, so 0.3
  // would read 30%.
  const auto [word, share] = controller->sim().strikes().defenseLevel(province::kesCapital);
  EXPECT_EQ(tile.tags[1].text, QString::fromStdString(word) + QStringLiteral(" · يعترض نحو ") +
                                   QString::number(std::lround(share * 100)) + QStringLiteral("%"));
  EXPECT_EQ(tile.tags[1].color, strikeDefenseColor(share));

  // Infinity stands for having no land to measure from. NaN must end in the same words and not be
  // printed as a number.
  for (double far : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(cityTileModel(*controller, capital, far).tags[0].text, QStringLiteral("خارج المدى"));

  // The marsh is held by Sundar: listed under Sundar, tagged as occupied land.
  const CityTileModel occupied = cityTileModel(*controller, provincePlace(state, province::kesMarsh), 10);
  // Distance and defence come first, and the third tag appears because the marsh's controller is
  // not its owner.
  ASSERT_EQ(occupied.tags.size(), 3u);
  EXPECT_EQ(occupied.tags[2], (Tag{QStringLiteral("أرض محتلة"), QColor::fromRgba(Kit::violet)}));

  // Both limits are strict: 0.5 is still amber and 0.51 red, 0.25 is still green and 0.26 amber.
  const std::pair<double, unsigned int> colours[] = {
      {0.51, Kit::red}, {0.5, Kit::amber}, {0.26, Kit::amber}, {0.25, Kit::green}, {0, Kit::green}};
  for (const auto& [at, colour] : colours) EXPECT_EQ(strikeDefenseColor(at), QColor::fromRgba(colour)) << at;
}

TEST_F(StrikeTargetTest, NoLandOfOursMeansOutOfRange) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  // Arvand still owns its provinces but controls none of them, which leaves no starting point and
  // makes the distance infinite.
  for (ProvinceState& p : s.provinces)
    if (p.owner == country::arvand) p.occupier = country::baltora;
  open(std::move(s));
  EXPECT_TRUE(std::isinf(strikeDistance(*controller, std::nullopt, province::kesCapital)));
  pick();
  const auto* model = places()->model();
  // The places stay listed and can be chosen when nothing is in reach. Only their distance tag
  // changes.
  ASSERT_EQ(model->rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    const StrikeAim aim = strikeAimsOf(*controller, country::kestria)[static_cast<std::size_t>(row)];
    EXPECT_EQ(cityTileModel(*controller, aim,
                            strikeDistance(*controller, std::nullopt, static_cast<int>(aim.province)))
                  .tags[0]
                  .text,
              QStringLiteral("خارج المدى"));
  }
}

TEST_F(StrikeTargetTest, MapValidatorAcceptsAnyEnemysLand) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  // Sundar is the attacker here, so an enemy counts whichever side of the war the player is on.
  startWar(s, country::sundar, country::arvand);
  open(std::move(s));
  const QString refused = QStringLiteral("هذا الإقليم ليس تابعاً لدولة في حرب معك");
  // Besides neutral, unheld and own land, the table passes -1 and the province count, one step
  // outside either end of the valid indices. Both must be refused without reading the province
  // list.
  const std::pair<int, bool> cases[] = {{province::kesMarsh, true},  {province::sunSouth, true},
                                        {province::balNorth, false}, {province::frontier, false},
                                        {province::arvWest, false},  {-1, false},
                                        {province::count, false}};
  for (const auto& [p, accepted] : cases) {
    const std::optional<QString> got = strikeMapRefusal(controller->state(), p);
    EXPECT_EQ(got, accepted ? std::nullopt : std::optional<QString>(refused)) << p;
  }
}

TEST_F(StrikeTargetTest, MapPickTakesTheHolderAfterTheMap) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  startWar(s, country::arvand, country::sundar);
  open(std::move(s));
  pick();
  findByName<QAbstractButton>(&app, QStringLiteral("strike-country-KES"))->click();
  runDeferredDeletes();
  findByName<QAbstractButton>(&app, QStringLiteral("strike-from-map"))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  // Refers to the recorded request, so it is used only before the second map request further down.
  const OpenMap& map = navigator.last<OpenMap>();
  // The map opens on the capital of the country being browsed.
  EXPECT_EQ(map.province, std::optional<std::int64_t>(province::kesCapital));
  EXPECT_DOUBLE_EQ(map.zoom, 3);
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->prompt, QStringLiteral("المس مدينة أو إقليماً في كستريا"));
  EXPECT_EQ(map.pick->confirmLabel, QStringLiteral("استهدف"));
  // The prompt names Kestria, but the validator also takes Sundar's land: any enemy will do,
  // whichever country the sheet was showing.
  EXPECT_EQ(map.pick->validator(province::sunSouth), std::nullopt);
  EXPECT_TRUE(map.pick->validator(province::balNorth).has_value());

  // The sheet steps aside for the map; leaving the map brings it back as it was.
  SheetRoute* route = app.findChildren<SheetRoute*>().value(0);
  ASSERT_TRUE(route);
  EXPECT_FALSE(route->isVisible());
  // An empty answer means the map was left without a pick. The hidden sheet returns and nothing is
  // reported to the caller.
  navigator.complete<OpenMap>(0, std::nullopt);
  EXPECT_TRUE(route->isVisible());
  EXPECT_TRUE(results.empty());

  // A Sundar province without a city: Sundar's own place for it, with its population.
  findByName<QAbstractButton>(&app, QStringLiteral("strike-from-map"))->click();
  // Answers the second request, index 1. The first one was already completed above.
  navigator.complete<OpenMap>(1, std::int64_t{province::sunSouth});
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results[0].has_value());
  EXPECT_EQ(*results[0], provincePlace(controller->state(), province::sunSouth));
  // Where the province has a city, the aim is that city with its own population and capital mark,
  // not the bare province.
  EXPECT_EQ(strikeAimAt(*controller, province::sunWest),
            city("مرفأ سوندار", province::sunWest, 800000, true));
}

TEST_F(StrikeTargetTest, APickNoPlaceNamesFallsBackToTheProvince) {
  GameState s = fixtureState();
  open(std::move(s));
  // No one holds the frontier, so no country's places hold it.
  const StrikeAim aim = strikeAimAt(*controller, province::frontier);
  EXPECT_EQ(aim, (StrikeAim{
                     .province = province::frontier,
                     .name = QStringLiteral("إقليم ") + provinceName(controller->state(), province::frontier),
                     .capital = false,
                     .population = 0}));
}

TEST_F(StrikeTargetTest, ClosedMeanwhileTheMapAnswerDoesNothing) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  open(std::move(s));
  pick();
  findByName<QAbstractButton>(&app, QStringLiteral("strike-from-map"))->click();
  // Closes the sheet while the map request is still open. That completes the pick without a value,
  // and the deferred deletes then remove the sheet itself.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  runDeferredDeletes();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].has_value());
  // The answer arrives after the sheet is gone. It must neither touch the deleted widget nor
  // complete the pick a second time.
  navigator.complete<OpenMap>(0, std::int64_t{province::kesMarsh});
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(StrikeTargetTest, TheNavigatorEntryOpensThePicker) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  open(std::move(s));
  // A real navigator in place of the recording one. It knows the picker only after registerPanels,
  // so the registration is checked before the entry is opened.
  Navigator real;
  registerPanels(real);
  ASSERT_TRUE(real.registered(PickStrikeTarget::name));
  std::vector<std::optional<StrikeAim>> got;
  real.open(page, controller.get(), PickStrikeTarget{.title = QStringLiteral("هدف العملية")},
            [&got](std::optional<StrikeAim> aim) { got.push_back(aim); });
  runFrame();
  EXPECT_TRUE(has(QStringLiteral("strike-places")));
  // The callback writes to the local list, so the sheet is closed while that list is still in
  // scope. Closing must give one empty result through the navigator as well.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].has_value());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

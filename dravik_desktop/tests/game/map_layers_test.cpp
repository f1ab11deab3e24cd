// The game map's layer: the fill of every mode, hatching, the bloc colours, the
// economy maximum, the strait labels, and the layer once its controller is gone.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/theme/color_mix.h"
#include "game/controller_fixture.h"
#include "game/map_layers.h"
#include "ui/map/map_camera.h"
#include "ui/map/world_map_view.h"
#include "ui/palette.h"

namespace dravik::test {
// The cases change a fixture state, hand it to a controller and read what the layer built from
// that controller answers for a province or a country. Expected colours are either fixed values or
// worked out from the controller's state, because the local state has been moved away by then. The
// layer depends on its controller being alive, so the fixture class holds on to it until the
// answers are read. The economy scale is tested without a controller, and the last case runs the
// layer through the painter and its cache.
inline namespace DRAVIK_UNITY_ID {

// Fixture world: 0 ARV (the player, provinces 0-6), 1 BAL (12-21), 2 KES (7, 8), 3 SUN (9-11),
// 4 MIR (23); province 22 belongs to nobody.
constexpr int kArv = 0, kBal = 1, kKes = 2, kSun = 3;
// The BAL province is the one most cases occupy, scar or select, so that the answer for the owner
// and the answer for the occupier differ.
constexpr int kBalProvince = 12, kKesProvince = 7, kNobody = 22, kArvCapital = 1;
// Five modes give this fill to unowned land as it is; resources and military darken it, and
// terrain ignores it.
constexpr unsigned int kNeutral = 0xFF5B6472;

// The scar case walks through this list, so a mode added to MapMode is covered there only once it
// stands here too.
const MapMode kModes[] = {MapMode::political, MapMode::diplomacy, MapMode::alliances, MapMode::terrain,
                          MapMode::resources, MapMode::economy,   MapMode::unrest,    MapMode::military};

// Reads the atlas and not the changing state. The player's own land does not follow this rule: it
// is gold, 0xFFF5B83D, and its cases give that value directly.
QColor pol(const GameState& s, int country) {
  return GamePalette::country(s.atlasRef().countries.at(country));
}

// The kind decides how the bloc ranks in the alliances map and whether its members count as
// allied; the order in s.blocs matters only within one rank.
Bloc bloc(std::string id, std::string kind, std::int64_t colour, std::vector<std::int64_t> members) {
  Bloc b;
  b.id = std::move(id);
  b.kind = std::move(kind);
  b.color = colour;
  b.members = std::move(members);
  return b;
}

// The War is filled first and then copied into the list, with a fresh id from the state and one
// country on each side.
void war(GameState& s, int a, int b) {
  War w;
  w.id = s.newId();
  w.attackers = {a};
  w.defenders = {b};
  s.wars.push_back(w);
}

// The province's share of its owner's GDP by population, per unit of area. With GDP 1000,
// population 100, 10 people in the province and area 5 it is 1000 / 100 × 10 / 5 = 20. Both
// divisors are held at 1 or more, so a zero cannot divide.
double measure(const GameState& s, int province) {
  const ProvinceState& p = s.provinces[province];
  // The owner is used as an index, so the province must have one.
  const CountryState& o = s.countries[p.owner];
  return o.gdp / std::max(o.population, 1.0) * p.population /
         std::max(s.atlasRef().provinces[province].area, 1.0);
}

class MapLayersTest : public ControllerTest {
 protected:
  // The mode is set before the layer is built. A second call replaces the controller, after which
  // a layer from the first call no longer answers for its state; read each layer before asking for
  // the next.
  MapLayerData layerOf(GameState state, MapMode mode) {
    controller = make(std::move(state));
    controller->selection().setMode(mode);
    return buildLayer(*controller);
  }

  std::unique_ptr<GameController> controller;
};

TEST_F(MapLayersTest, FillFollowsTheModeAndTheCase) {
  struct Case {
    const char* what;
    MapMode mode;
    std::function<void(GameState&)> setup;
    int province;
    std::function<QColor(const GameState&)> expected;
  };
  auto colour = [](unsigned int v) { return [v](const GameState&) { return argb(v); }; };
  // Sets the occupier and leaves the owner as it was, which is what lets a case tell the two
  // apart.
  auto occupiedBy = [](int occupier) {
    return [occupier](GameState& s) { s.provinces[kBalProvince].occupier = occupier; };
  };
  auto none = [](GameState&) {};
  const Case cases[] = {
      {"own land is gold", MapMode::political, none, kArvCapital, colour(0xFFF5B83D)},
      {"another country's colour", MapMode::political, none, kBalProvince,
       [](auto& s) { return pol(s, kBal); }},
      {"the occupier's colour", MapMode::political, occupiedBy(kKes), kBalProvince,
       [](auto& s) { return pol(s, kKes); }},
      {"occupied by the player", MapMode::political, occupiedBy(kArv), kBalProvince, colour(0xFFF5B83D)},
      {"unrest shows the owner's stability, not the occupier's", MapMode::unrest,
       [](GameState& s) {
         // Unrest 50 and BAL's stability 20 give 0.5 × 0.6 + 0.8 × 0.4 = 0.62. KES's stability of
         // 90 would give 0.3 + 0.1 × 0.4 = 0.34, so a mix-up of owner and occupier shows in the
         // colour.
         s.provinces[kBalProvince].occupier = kKes;
         s.provinces[kBalProvince].unrest = 50;
         s.countries[kBal].stability = 20;
         s.countries[kKes].stability = 90;
       },
       kBalProvince, [](auto&) { return GamePalette::heat(0.5 * 0.6 + 0.8 * 0.4); }},
      {"unowned, political", MapMode::political, none, kNobody, colour(kNeutral)},
      {"unowned, diplomacy", MapMode::diplomacy, none, kNobody, colour(kNeutral)},
      {"unowned, alliances", MapMode::alliances, none, kNobody, colour(kNeutral)},
      {"unowned, economy", MapMode::economy, none, kNobody, colour(kNeutral)},
      {"unowned, unrest", MapMode::unrest, none, kNobody, colour(kNeutral)},
      {"unowned, resources", MapMode::resources, none, kNobody,
       [](auto&) { return mixColor(argb(kNeutral), argb(0xFF111827), 0.62); }},
      {"unowned, military", MapMode::military, none, kNobody,
       [](auto&) { return mixColor(argb(kNeutral), argb(0xFF0B1220), 0.45); }},
      {"unowned, terrain (mountains)", MapMode::terrain, none, kNobody, colour(0xFF7D705E)},
      {"terrain whoever holds it (urban)", MapMode::terrain, occupiedBy(kKes), kArvCapital,
       colour(0xFF75757E)},
      {"resources darken the occupier's colour", MapMode::resources, occupiedBy(kKes), kBalProvince,
       [](auto& s) { return mixColor(pol(s, kKes), argb(0xFF111827), 0.62); }},
      {"military darkens the political colour", MapMode::military, none, kArvCapital,
       [](auto&) { return mixColor(argb(0xFFF5B83D), argb(0xFF0B1220), 0.45); }},
      {"war comes before alliance", MapMode::diplomacy,
       [](GameState& s) {
         // BAL is partner and enemy at once; blue instead of red would mean that the bloc was
         // looked at first.
         s.blocs.push_back(bloc("m", "military", 0xFF445566, {kArv, kBal}));
         war(s, kArv, kBal);
       },
       kBalProvince, colour(0xFFB91C1C)},
      {"a military bloc partner is allied", MapMode::diplomacy,
       [](GameState& s) {
         s.blocs.push_back(bloc("m", "military", 0xFF445566, {kArv, kBal}));
       },
       kBalProvince, colour(0xFF2563EB)},
      {"otherwise the relation", MapMode::diplomacy, [](GameState& s) { s.setRelation(kArv, kKes, 50); },
       kKesProvince, [](auto&) { return GamePalette::relation(50); }},
      {"diplomacy follows the occupier", MapMode::diplomacy,
       [](GameState& s) {
         // The only war added is with the occupier, so the red must come from KES and not from the
         // owner BAL.
         s.provinces[kBalProvince].occupier = kKes;
         war(s, kArv, kKes);
       },
       kBalProvince, colour(0xFFB91C1C)},
      {"a military bloc listed after an economic one wins, opaque", MapMode::alliances,
       [](GameState& s) {
         // BAL is in both blocs and the economic one stands first, so taking the first match would
         // give 0x112233.
         s.blocs.push_back(bloc("e", "economic", 0xFF112233, {kBal, kKes}));
         s.blocs.push_back(bloc("m", "military", 0xFF445566, {kBal}));
       },
       kBalProvince, colour(0xFF445566)},
      {"only economic blocs: the first one at three quarters", MapMode::alliances,
       [](GameState& s) {
         // Neither kind is military, so the order of the list decides. The alpha 0xBF is 191,
         // three quarters of 255.
         s.blocs.push_back(bloc("e", "economic", 0xFF112233, {kBal, kKes}));
         s.blocs.push_back(bloc("f", "energy", 0xFF778899, {kKes}));
       },
       kKesProvince, colour(0xBF112233)},
      {"a comprehensive bloc counts as military", MapMode::alliances,
       [](GameState& s) {
         s.blocs.push_back(bloc("e", "economic", 0xFF112233, {kKes}));
         s.blocs.push_back(bloc("c", "comprehensive", 0xFF998877, {kKes}));
       },
       kKesProvince, colour(0xFF998877)},
      {"no bloc", MapMode::alliances, none, kKesProvince, colour(0xFF3B4352)},
      {"another human, online economy", MapMode::economy,
       [](GameState& s) {
         s.settings.online = true;
         s.players = {kArv, kBal};
       },
       kBalProvince, colour(0xFF3B4352)},
      {"another human's figures do not raise the maximum", MapMode::economy,
       [](GameState& s) {
         s.settings.online = true;
         s.players = {kArv, kBal};
         // Every other GDP drops to 1, which leaves ARV on top of the counted provinces. BAL's far
         // larger GDP could lift the scale and push the capital below prosperity(1) if it were
         // counted.
         for (CountryState& c : s.countries) c.gdp = 1;
         s.countries[kArv].gdp = 1e9;
         s.countries[kBal].gdp = 1e12;
       },
       kArvCapital, colour(0xFF4ADE80)},  // ARV-C holds the largest counted measure: prosperity(1)
      {"single player hides nobody", MapMode::economy,
       [](GameState& s) {
         s.players = {kArv, kBal};
       },
       kBalProvince,
       [](const GameState& s) {
         std::vector<double> all;
         // Unowned provinces are left out, as measure() would use their negative owner as an
         // index.
         for (int p = 0; p < static_cast<int>(s.provinces.size()); ++p)
           if (s.provinces[p].owner >= 0) all.push_back(measure(s, p));
         const double top = economyScaleTop(all);
         // Values above the top are cut to 1, and the fourth root spreads out the low ones: a
         // sixteenth of the top already gives 0.5.
         return GamePalette::prosperity(std::pow(std::min(measure(s, kBalProvince) / top, 1.0), 0.25));
       }},

      {"all measures below 1 keep the maximum at 1", MapMode::economy,
       [](GameState& s) {
         // With every measure below 1 the top rests on its floor of 1, so the expected share is
         // the measure itself, undivided.
         for (CountryState& c : s.countries) c.gdp = 1e-6;
       },
       kKesProvince,
       [](const GameState& s) { return GamePalette::prosperity(std::pow(measure(s, kKesProvince), 0.25)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture state for each case keeps the changes of one setup out of the next.
    GameState state = fixtureState();
    c.setup(state);
    const MapLayerData layer = layerOf(std::move(state), c.mode);
    // rgba() packs the alpha with the colour, so the three-quarter fill of an economic bloc is
    // told apart from an opaque one.
    EXPECT_EQ(layer.fill(c.province).rgba(), c.expected(controller->state()).rgba());
  }
}

// The top is the 95th percentile by nearest rank, so a few dense provinces do not set it.
TEST(EconomyScaleTest, TheTopIsTheNinetyFifthPercentileAndAtLeastOne) {
  struct Case {
    const char* what;
    std::vector<double> measures;
    double top;
  };
  std::vector<double> twenty;
  // Filled from 200 down to 10, so the function has to sort. The rank is 0.95 × 20 = 19, and the
  // nineteenth smallest value is 190.
  for (int i = 20; i >= 1; --i) twenty.push_back(i * 10.0);
  // Forty values give the rank 0.95 × 40 = 38, which is the last of the 38 fives; both outliers
  // lie beyond it.
  std::vector<double> outliers(38, 5.0);
  outliers.push_back(9000);
  outliers.push_back(8000);
  const Case cases[] = {
      {"none", {}, 1},
      {"one", {42}, 42},
      {"twenty, unsorted: the nineteenth", twenty, 190},
      {"two outliers in forty stay above the top", outliers, 5},
      {"all below one", {0.2, 0.5, 0.01}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty list must give 1 and not 0, because measures are divided by the result.
    EXPECT_DOUBLE_EQ(economyScaleTop(c.measures), c.top);
  }
}

TEST_F(MapLayersTest, AScarIsAshInEveryMode) {
  for (MapMode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameState state = fixtureState();
    state.provinces[kBalProvince].nuclearScar = NuclearScar{};
    // Occupied by the player, the province would be gold in the political map; the ash has to win
    // over that as well.
    state.provinces[kBalProvince].occupier = kArv;
    const MapLayerData layer = layerOf(std::move(state), mode);
    EXPECT_EQ(layer.fill(kBalProvince).rgba(), 0xFF8C8B86u);
  }
}

TEST_F(MapLayersTest, HatchingControllersLabelsAndSelection) {
  GameState state = fixtureState();
  state.provinces[kBalProvince].occupier = kKes;
  state.countries[kSun].alive = false;
  controller = make(std::move(state));
  // Selected before the layer is built, since the layer carries the selection as plain values.
  controller->selection().selectProvince(kBalProvince);
  const MapLayerData layer = buildLayer(*controller);
  // Occupied land and unowned land are both hatched; land held by its own owner is not.
  EXPECT_TRUE(layer.hatch(kBalProvince));
  EXPECT_TRUE(layer.hatch(kNobody));
  EXPECT_FALSE(layer.hatch(kArvCapital));
  EXPECT_EQ(layer.controller(kBalProvince), kKes);
  EXPECT_EQ(layer.controller(kNobody), -1);
  EXPECT_EQ(layer.selectedProvince, kBalProvince);
  // The selected country is the one that controls the province, KES, and not its owner BAL.
  EXPECT_EQ(layer.selectedCountry, kKes);
  EXPECT_TRUE(layer.labelFilter(kBal));
  EXPECT_FALSE(layer.labelFilter(kSun));
  EXPECT_EQ(layer.labelColour(kArv).rgba(), 0xFFFFF3C4u);
  EXPECT_EQ(layer.labelColour(kBal).rgba(), 0xE6F8FAFCu);
}

TEST_F(MapLayersTest, AHeldStraitIsRed) {
  GameState state = fixtureState();
  state.straits["mirel_strait"] = kBal;
  const MapLayerData layer = layerOf(std::move(state), MapMode::political);
  ASSERT_TRUE(layer.straitLabels);
  // The lines below index two labels, so a wrong count has to stop the case here.
  ASSERT_EQ(layer.straitLabels->size(), 2u);
  EXPECT_EQ((*layer.straitLabels)[0].text, QStringLiteral("مضيق ميريل"));
  EXPECT_EQ((*layer.straitLabels)[0].colour.rgba(), 0xFFEF4444u);
  // The second strait is held by nobody and keeps its pale blue, which shows that the red belongs
  // to one strait and not to the whole list.
  EXPECT_EQ((*layer.straitLabels)[1].colour.rgba(), 0xCC7DD3FCu);
  EXPECT_EQ((*layer.straitLabels)[1].point, QPointF(2092.8056, 634.5208));
}

TEST_F(MapLayersTest, ALayerOutlivingItsControllerAnswersNeutralAndNobody) {
  const MapLayerData layer = layerOf(fixtureState(), MapMode::political);
  // The layer's functions are still there but their controller is not. They must notice this and
  // answer gold land as neutral and hatched land as plain, instead of reaching into a destroyed
  // object.
  controller.reset();
  EXPECT_EQ(layer.fill(kArvCapital).rgba(), kNeutral);
  EXPECT_EQ(layer.controller(kArvCapital), -1);
  EXPECT_FALSE(layer.hatch(kNobody));
  EXPECT_FALSE(layer.labelFilter(kArv));
}

// The painter records the base layer again whenever the mode switch raises the version.
TEST_F(MapLayersTest, PoliticalToEconomyAndBackRecordsTwice) {
  controller = make();
  MapCamera& camera = controller->map().camera();
  camera.setViewport(QSizeF(400, 200));
  // Declared outside frame(), so that a recording can last from one frame to the next.
  BaseLayerCache cache;
  QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
  auto frame = [&] {
    QPainter painter(&image);
    MapPainter(controller->map().geometry(), camera, buildLayer(*controller), cache)
        .paint(painter, QSizeF(400, 200));
    return cache.picture;
  };
  const auto first = frame();
  // Nothing changed between these frames, so the recording must be reused.
  EXPECT_EQ(frame(), first);
  controller->selection().setMode(MapMode::economy);
  const auto second = frame();
  controller->selection().setMode(MapMode::political);
  const auto third = frame();
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  // Going back to the political map records afresh; the first picture is not brought back.
  EXPECT_NE(third, first);
  EXPECT_EQ(cache.version, controller->map().version());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test

#include "map_checks.h"

#include <gtest/gtest.h>

#include <functional>

namespace dravik {
namespace {

// Three squares in a row, 10 wide, from y = 5 to 15, on a map 40 wide: province 0 ("X.west")
// on the left edge, province 1 ("X.east") beside it, province 2 ("Y.main") beside that, and
// a triangle island, province 3 ("Z.isle"), whose country shares X's colour without touching it.
// Both levels of detail hold the same arcs.
struct World {
  double width = 40;
  std::vector<CountryDef> countries;
  std::vector<ProvinceDef> provinces;
  std::vector<CityDef> cities;
  std::vector<std::vector<Polyline>> arcs;
  std::vector<std::vector<std::int32_t>> sides;

  World() {
    const std::vector<Polyline> level = {
        {0, 15, 0, 5},                 // 0: the left edge of province 0
        {0, 5, 10, 5},                 // 1: coast of 0
        {10, 15, 0, 15},               // 2: coast of 0
        {10, 5, 10, 15},               // 3: border 0 | 1
        {10, 5, 20, 5},                // 4: coast of 1
        {20, 5, 20, 15},               // 5: border 1 | 2
        {20, 15, 10, 15},              // 6: coast of 1
        {20, 5, 30, 5},                // 7: coast of 2
        {30, 5, 30, 15},               // 8: coast of 2
        {30, 15, 20, 15},              // 9: coast of 2
        {32, 5, 36, 5, 34, 8, 32, 5},  // 10: the island
    };
    const std::vector<std::int32_t> levelSides = {-1, 0, 0,  -1, 0,  -1, 0,  1, 1,  -1, 1,
                                                  2,  1, -1, 2,  -1, 2,  -1, 2, -1, 3,  -1};
    arcs = {level, level};
    sides = {levelSides, levelSides};
    const std::vector<std::vector<std::int32_t>> rings[] = {
        {{1, 3, 2, 0}}, {{4, 5, 6, ~3}}, {{7, 8, 9, ~5}}, {{10}}};
    const char* ids[] = {"X.west", "X.east", "Y.main", "Z.isle"};
    const char* owners[] = {"XXX", "XXX", "YYY", "ZZZ"};
    const std::vector<int> neighbours[] = {{1}, {0, 2}, {1}, {}};
    for (int p = 0; p < 4; ++p) {
      ProvinceDef province;
      province.index = p;
      province.id = ids[p];
      province.country = owners[p];
      province.neighbors = neighbours[p];
      province.rings = {rings[p], rings[p]};
      provinces.push_back(province);
    }
    const std::pair<const char*, int> colours[] = {{"XXX", 1}, {"YYY", 2}, {"ZZZ", 1}};
    for (const auto& [id, colour] : colours) {
      CountryDef country;
      country.index = static_cast<int>(countries.size());
      country.id = id;
      country.mapColor = colour;
      countries.push_back(country);
    }
    cities.push_back({"غرب", 5, 10, 1000, true, 0});
    cities.push_back({"وسط", 25, 10, 1000, true, 2});
  }

  MapFindings check() const {
    const WorldAtlas atlas(width, 20, countries, provinces, cities, {}, {}, {}, {}, sides);
    WorldGeometry geometry;
    geometry.arcs = arcs;
    return checkMap(atlas, geometry);
  }
};

std::string lines(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += "\n  " + f;
  return out;
}

TEST(MapChecks, CleanMapFindsNothing) {
  const MapFindings found = World().check();
  EXPECT_EQ(found.duplicatedBorders, (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(found.edgeFaults, (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(found.sharedColours, 0u);
  EXPECT_EQ(found.citiesOutside, 0u);
  EXPECT_TRUE(found.faults.empty()) << lines(found.faults);
}

TEST(MapChecks, ReportsEachFinding) {
  struct Case {
    const char* name;
    std::function<void(World&)> breakIt;
    std::vector<std::size_t> duplicated, edge;
    std::size_t colours, cities;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"a border stored as two coasts at the fine level only",
       [](World& w) {
         // the border 1 | 2 becomes a coast of 1 and a reversed copy that is a coast of 2
         w.arcs[1].push_back({20, 15, 20, 5});
         w.sides[1][2 * 5 + 1] = -1;
         w.sides[1].insert(w.sides[1].end(), {2, -1});
         w.provinces[2].rings[1] = {{7, 8, 9, 11}};
       },
       {0, 1},
       {0, 0},
       0,
       0,
       {"world.bin: level 1: the border of province 1 (X.east) and province 2 (Y.main) is stored as two "
        "coasts"}},
      {"a coast along the left edge",
       [](World& w) { w.sides[0][0] = 0, w.sides[0][1] = -1; },
       {0, 0},
       {1, 0},
       0,
       0,
       {"world.bin: level 0: arc 0 runs along the map's edge but is a coast of province 0 (X.west)"}},
      {"a coast along the right edge",
       [](World& w) { w.width = 30; },
       {0, 0},
       {1, 1},
       0,
       0,
       {"world.bin: level 0: arc 8 runs along the map's edge but is a coast of province 2 (Y.main)",
        "world.bin: level 1: arc 8 runs along the map's edge but is a coast of province 2 (Y.main)"}},
      {"an edge arc away from the edge",
       [](World& w) { w.sides[0][2] = -1, w.sides[0][3] = 0; },
       {0, 0},
       {1, 0},
       0,
       0,
       {"world.bin: level 0: arc 1 has no province on side A, as on the map's edge, but leaves the edge"}},
      {"neighbouring countries with one colour",
       [](World& w) { w.countries[1].mapColor = 1; },
       {0, 0},
       {0, 0},
       1,
       0,
       {"world.json: neighbouring countries XXX and YYY share map colour 1"}},
      {"a city inside a neighbouring province",
       [](World& w) { w.cities[0].x = 15; },
       {0, 0},
       {0, 0},
       0,
       1,
       {"world.json: city 0 (غرب) lies outside its province 0 (X.west), inside province 1 (X.east)"}},
      {"a city in the sea",
       [](World& w) { w.cities[1].y = 17; },
       {0, 0},
       {0, 0},
       0,
       1,
       {"world.json: city 1 (وسط) lies outside its province 2 (Y.main), in the sea"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    c.breakIt(world);
    const MapFindings found = world.check();
    EXPECT_EQ(found.duplicatedBorders, c.duplicated);
    EXPECT_EQ(found.edgeFaults, c.edge);
    EXPECT_EQ(found.sharedColours, c.colours);
    EXPECT_EQ(found.citiesOutside, c.cities);
    EXPECT_EQ(found.faults, c.faults) << lines(found.faults);
  }
}

TEST(MapChecks, CitiesAreTestedAtTheFinestLevel) {
  World world;
  world.arcs[0][3] = {10, 5, 8, 10, 10, 15};  // the coarse border bends into province 0
  world.cities[0].x = 9;
  EXPECT_EQ(world.check().citiesOutside, 0u);
  world.arcs[1][3] = world.arcs[0][3];
  EXPECT_EQ(world.check().citiesOutside, 1u);
}

}  // namespace
}  // namespace dravik

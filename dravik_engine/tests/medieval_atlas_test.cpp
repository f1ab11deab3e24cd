/*
 * Checks how buildMedievalAtlas lays a JSON text of kingdoms, owners, populations and cities over
 * a modern atlas. The base is a three-province map built once by modern(), and the text is
 * kMedieval, either as it stands or changed for one case through buildEdited. The first tests
 * compare the result field by field with both sources; the later ones cover the lifetime of the
 * kingdom list, the tolerated irregularities in the lists, and the input that must fail with
 * JsonFormatError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/medieval_atlas.h"
#include "model/json_util.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Makes a province whose fields mostly differ by index or argument, so that a builder mixing up
// provinces or fields is caught by the comparisons in ProvincesIn1200.
ProvinceDef province(int index, Terrain terrain, bool coastal, double area, double x, double y,
                     ResourceLevels deposits) {
  ProvinceDef p;
  p.index = index;
  p.id = "P" + std::to_string(index);
  p.nameAr = "ولاية";
  p.nameEn = "Province";
  p.country = "MOD";
  p.area = area;
  p.pop = 1'000'000;
  p.mapX = x;
  p.mapY = y;
  // A tenth of the map position, so longitude and latitude cannot pass for mapX and mapY except at
  // zero.
  p.lon = x / 10;
  p.lat = y / 10;
  p.terrain = terrain;
  p.coastal = coastal;
  p.river = index == 1;
  p.deposits = std::move(deposits);
  // The provinces form a one-way ring: 0 leads to 1, 1 to 2 and 2 back to 0.
  p.neighbors = {(index + 1) % 3};
  // ~index equals -index - 1, so province 1 gets {1, -2}; every province has a ring of its own to
  // compare.
  p.rings = {{{index, ~index}}};
  return p;
}

// Three provinces: an inland city, a coastal forest and an inland desert.
const WorldAtlas& modern() {
  // Built on the first call and kept for the whole run, so references into it stay valid. It is
  // const, so no test can change the map for the next. The bloc, the pact and the council seat are
  // there so that their removal can be seen.
  static const WorldAtlas atlas = [] {
    CountryDef c;
    c.id = "MOD";
    c.provinces = {0, 1, 2};
    BlocDef bloc;
    bloc.id = "b";
    StraitDef strait;
    strait.id = "s";
    return WorldAtlas(100, 50, {c},
                      {province(0, Terrain::urban, false, 0.25, 0, 0, {{"oil", 3}, {"iron", 2}, {"gold", 1}}),
                       province(1, Terrain::forest, true, 9, 4, 8,
                                {{"iron", 3}, {"timber", 2}, {"fish", 1}, {"uranium", 2}}),
                       province(2, Terrain::desert, false, 4, 10, 10, {{"copper", 1}, {"coal", 4}})},
                      {}, {strait}, {bloc}, {{"MOD", "MOD"}}, {"MOD"}, {{0, -1, 1, 2}});
  }();
  return atlas;
}

// K0 carries every optional key, while K1 lacks continent, heir, heirBorn and overlord. "owner"
// and "pop" run parallel to the provinces, and an owner is an index into "kingdoms". Province 2
// has no owner but is K1's capital, which keeps ownership and capital apart. The fractions in
// 25000.9 and 1185.7 test that whole-number fields are cut.
constexpr const char* kMedieval = R"({
  "kingdoms": [{
    "id": "K0", "nameAr": "مملكة", "nameEn": "Kingdom", "continent": "Europe", "dev": 2,
    "pop": 3000000, "color": 7, "gov": "kingdom", "mil": 4.5, "capital": 0,
    "capitalName": "العاصمة", "dynasty": "آل فلان", "title": "الملك", "ruler": "فلان",
    "born": 1160, "heir": "ابن فلان", "heirBorn": 1185.7, "personality": "expansionist",
    "overlord": "K1"
  }, {
    "id": "K1", "nameAr": "سلطنة", "nameEn": "Sultanate", "dev": 1, "pop": 2000000,
    "color": 3, "gov": "sultanate", "mil": 2, "capital": 2, "capitalName": "المدينة",
    "dynasty": "آل علان", "title": "السلطان", "ruler": "علان", "born": 1150,
    "personality": "trader"
  }],
  "owner": [0, 0, -1],
  "pop": [40000, 25000.9, 500],
  "cities": [{"nameAr": "مدينة", "nameEn": "Town", "x": 1, "y": 2, "pop": 9000, "capital": true, "province": 0}]
})";

using Edit = std::function<void(json::object&)>;

// Returns a reference into m, so an assignment through it changes the document that buildEdited is
// about to write out.
json::object& kingdom(json::object& m, std::size_t k) {
  return m["kingdoms"].as_array()[k].as_object();
}

// Parses kMedieval anew on each call, so no edit reaches another case. The edited value goes back
// to text because the builder takes text, and the builder's exceptions pass through to the
// caller's EXPECT_THROW.
WorldAtlas buildEdited(const Edit& edit) {
  json::value v = parseJson(kMedieval);
  edit(v.as_object());
  return buildMedievalAtlas(modern(), writeJson(v));
}

TEST(MedievalAtlas, ProvincesIn1200) {
  const WorldAtlas a = buildMedievalAtlas(modern(), kMedieval);
  ASSERT_EQ(a.provinces.size(), 3u);
  const ProvinceDef& city = a.provinces[0];
  const ProvinceDef& forest = a.provinces[1];
  const ProvinceDef& desert = a.provinces[2];

  EXPECT_EQ(city.country, "K0");
  EXPECT_EQ(forest.country, "K0");
  EXPECT_EQ(desert.country, std::nullopt);  // owner -1; its population still comes from the file
  EXPECT_EQ(city.pop, 40000);
  // 25000.9 is cut, not rounded up to 25001.
  EXPECT_EQ(forest.pop, 25000);
  EXPECT_EQ(desert.pop, 500);

  EXPECT_EQ(city.terrain, Terrain::plains);  // no cities of the modern kind in 1200
  EXPECT_EQ(forest.terrain, Terrain::forest);
  EXPECT_EQ(desert.terrain, Terrain::desert);

  // Only iron, gold, copper, timber and fish existed; their levels are kept.
  EXPECT_EQ(city.deposits, (ResourceLevels{{"iron", 2}, {"gold", 1}}));
  EXPECT_EQ(forest.deposits, (ResourceLevels{{"iron", 3}, {"timber", 2}, {"fish", 1}}));
  EXPECT_EQ(desert.deposits, (ResourceLevels{{"copper", 1}}));

  // Capitals are the kingdoms' "capital" provinces, whoever owns them.
  EXPECT_TRUE(city.capital);
  EXPECT_FALSE(forest.capital);
  EXPECT_TRUE(desert.capital);

  // The rest is the modern province.
  for (std::size_t p = 0; p < 3; ++p) {
    const ProvinceDef& m = modern().provinces[p];
    const ProvinceDef& o = a.provinces[p];
    EXPECT_EQ(o.index, m.index);
    EXPECT_EQ(o.id, m.id);
    EXPECT_EQ(o.nameAr, m.nameAr);
    EXPECT_EQ(o.nameEn, m.nameEn);
    EXPECT_EQ(o.area, m.area);
    EXPECT_EQ(o.mapX, m.mapX);
    EXPECT_EQ(o.mapY, m.mapY);
    EXPECT_EQ(o.lon, m.lon);
    EXPECT_EQ(o.lat, m.lat);
    EXPECT_EQ(o.coastal, m.coastal);
    EXPECT_EQ(o.river, m.river);
    EXPECT_EQ(o.neighbors, m.neighbors);
    EXPECT_EQ(o.rings, m.rings);
  }
}

TEST(MedievalAtlas, Kingdoms) {
  const WorldAtlas a = buildMedievalAtlas(modern(), kMedieval);
  ASSERT_EQ(a.countries.size(), 2u);
  const CountryDef& k0 = a.countries[0];
  EXPECT_EQ(k0.index, 0);
  EXPECT_EQ(k0.id, "K0");
  EXPECT_EQ(k0.nameAr, "مملكة");
  EXPECT_EQ(k0.nameEn, "Kingdom");
  EXPECT_EQ(k0.continent, "Europe");
  EXPECT_EQ(k0.subregion, "");
  EXPECT_EQ(k0.pop, 3000000);
  EXPECT_EQ(k0.mapColor, 7);
  EXPECT_EQ(k0.gov, "kingdom");
  EXPECT_EQ(k0.milPct, 4.5);
  EXPECT_EQ(k0.capitalProvince, 0);
  EXPECT_EQ(k0.capitalName, "العاصمة");
  // Collected from the owner list: entries 0 and 1 both name kingdom 0, in province order.
  EXPECT_EQ(k0.provinces, (std::vector<int>{0, 1}));
  EXPECT_FALSE(k0.landlocked);  // the forest is coastal
  EXPECT_FALSE(k0.nuclear);
  EXPECT_TRUE(k0.traits.empty());
  EXPECT_EQ(k0.debtPct, 0);
  // The best level of each kept deposit over its provinces: iron 2 and 3 give 3.
  EXPECT_EQ(k0.resources, (ResourceLevels{{"iron", 3}, {"gold", 1}, {"timber", 2}, {"fish", 1}}));
  // Weighted by max(1, √area): the city (area 0.25) weighs 1, the forest (area 9) 3.
  EXPECT_DOUBLE_EQ(k0.labelX, (0 * 1 + 4 * 3) / 4.0);
  // The expected point is (3, 6). Without the floor of 1 the city would weigh 0.5, and the x value
  // would be 12 / 3.5, about 3.43.
  EXPECT_DOUBLE_EQ(k0.labelY, (0 * 1 + 8 * 3) / 4.0);

  // With no provinces the total label weight is zero, so the label must stay at 0 instead of
  // coming from a division by zero. Its capital is still recorded, since that comes from the
  // kingdom's own entry.
  const CountryDef& k1 = a.countries[1];  // owns nothing
  EXPECT_EQ(k1.continent, "");
  EXPECT_TRUE(k1.provinces.empty());
  EXPECT_TRUE(k1.resources.empty());
  EXPECT_TRUE(k1.landlocked);
  EXPECT_EQ(k1.labelX, 0);
  EXPECT_EQ(k1.labelY, 0);
  EXPECT_EQ(k1.capitalProvince, 2);
  EXPECT_EQ(k1.gdp, 2 * 1300);  // 2,000,000 people at 1300 a head, in millions

  EXPECT_EQ(a.indexOf("K1"), 1);
  // Lookup by id covers the kingdoms alone; the modern country's id must no longer be found.
  EXPECT_EQ(a.indexOf("MOD"), std::nullopt);
}

// Development is cut to a whole number and held within 0 to 3: 2.9 gives 2, -1 gives 0 and 7 gives
// 3. Income is 5 minus the level. GDP is millions of people times a sum per head, so level 2 gives
// 3 * 2600 = 7800. Level 0 alone has the 0.9 participation.
TEST(MedievalAtlas, DevelopmentTable) {
  struct Case {
    double dev;
    int level, income;
    double gdp, participation;
  };
  // pop 3,000,000 throughout.
  const Case cases[] = {
      {-1, 0, 5, 3 * 500.0, 0.9},   {0, 0, 5, 3 * 500.0, 0.9},  {1, 1, 4, 3 * 1300.0, 0.5},
      {2, 2, 3, 3 * 2600.0, 0.5},   {3, 3, 2, 3 * 4200.0, 0.5}, {7, 3, 2, 3 * 4200.0, 0.5},
      {2.9, 2, 3, 3 * 2600.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dev);
    // The edit goes to K0 because its population is the 3,000,000 that the expected GDP figures
    // are based on.
    const WorldAtlas a = buildEdited([&](json::object& m) { kingdom(m, 0)["dev"] = c.dev; });
    const CountryDef& k = a.countries[0];
    EXPECT_EQ((*kingdomsOf(a))[0].dev, c.level);
    EXPECT_EQ(k.tech, c.level);
    EXPECT_EQ(k.armsIndustry, c.level);
    EXPECT_EQ(k.income, c.income);
    EXPECT_DOUBLE_EQ(k.gdp, c.gdp);
    EXPECT_EQ(k.milParticipation, c.participation);
  }
}

TEST(MedievalAtlas, DynasticData) {
  const WorldAtlas a = buildMedievalAtlas(modern(), kMedieval);
  const std::vector<KingdomInfo>* kingdoms = kingdomsOf(a);
  // The pointer is null for an atlas without kingdoms, so these fatal checks must come before it
  // is dereferenced.
  ASSERT_NE(kingdoms, nullptr);
  ASSERT_EQ(kingdoms->size(), 2u);
  const KingdomInfo& k0 = (*kingdoms)[0];
  EXPECT_EQ(k0.dev, 2);
  EXPECT_EQ(k0.dynasty, "آل فلان");
  EXPECT_EQ(k0.title, "الملك");
  EXPECT_EQ(k0.ruler, "فلان");
  EXPECT_EQ(k0.born, 1160);
  EXPECT_EQ(k0.heir, "ابن فلان");
  EXPECT_EQ(k0.heirBorn, 1185);
  EXPECT_EQ(k0.personality, "expansionist");
  EXPECT_EQ(k0.overlord, "K1");
  const KingdomInfo& k1 = (*kingdoms)[1];  // no heir, heirBorn or overlord
  EXPECT_EQ(k1.heir, std::nullopt);
  EXPECT_EQ(k1.heirBorn, 0);
  EXPECT_EQ(k1.overlord, std::nullopt);

  // For the optional keys null means the same as absent. A required key has no such allowance:
  // "capital" as null fails in FailsAsAWhole.
  const WorldAtlas nulls = buildEdited([](json::object& m) {
    kingdom(m, 0)["heir"] = nullptr;
    kingdom(m, 0)["heirBorn"] = nullptr;
    kingdom(m, 0)["overlord"] = nullptr;
    kingdom(m, 0)["continent"] = nullptr;
    kingdom(m, 0)["personality"] = "no_such_personality";  // kept; the scenario builder decides
  });
  EXPECT_EQ((*kingdomsOf(nulls))[0].heir, std::nullopt);
  EXPECT_EQ((*kingdomsOf(nulls))[0].heirBorn, 0);
  EXPECT_EQ((*kingdomsOf(nulls))[0].overlord, std::nullopt);
  EXPECT_EQ((*kingdomsOf(nulls))[0].personality, "no_such_personality");
  EXPECT_EQ(nulls.countries[0].continent, "");
}

TEST(MedievalAtlas, KeepsTheModernMapAndDropsItsPolitics) {
  const WorldAtlas a = buildMedievalAtlas(modern(), kMedieval);
  EXPECT_EQ(a.width, 100);
  EXPECT_EQ(a.height, 50);
  // Geometry is carried over unchanged, which the copied province rings depend on; blocs, pacts
  // and council seats are emptied.
  EXPECT_EQ(a.arcSides, modern().arcSides);
  ASSERT_EQ(a.straits.size(), 1u);
  EXPECT_EQ(a.straits[0].id, "s");
  EXPECT_TRUE(a.blocs.empty());
  EXPECT_TRUE(a.defensePacts.empty());
  EXPECT_TRUE(a.councilPermanent.empty());
  ASSERT_EQ(a.cities.size(), 1u);
  EXPECT_EQ(a.cities[0].nameAr, "مدينة");
  EXPECT_EQ(a.cities[0].pop, 9000);
}

TEST(MedievalAtlas, KingdomsBelongToTheBuiltAtlasOnly) {
  // An atlas not made by buildMedievalAtlas has no list, and the answer is a null pointer, not an
  // empty vector.
  EXPECT_EQ(kingdomsOf(modern()), nullptr);
  EXPECT_EQ(kingdomsOf(fixtureAtlas()), nullptr);
  const WorldAtlas built = buildMedievalAtlas(modern(), kMedieval);
  // The list follows the atlas when it is copied, moved or shared.
  const WorldAtlas copy = built;
  // The shared atlas is constructed from a temporary that is gone by the next line, so a list tied
  // to the first object's address would be lost here.
  auto shared = std::make_shared<const WorldAtlas>(buildMedievalAtlas(modern(), kMedieval));
  for (const WorldAtlas* a : {&built, &copy, shared.get()}) {
    ASSERT_NE(kingdomsOf(*a), nullptr);
    EXPECT_EQ(kingdomsOf(*a)->size(), 2u);
    // Reads an entry as well as the size, to show that the list behind each pointer is still
    // usable.
    EXPECT_EQ((*kingdomsOf(*a))[1].ruler, "علان");
  }
}

// The lists may be longer than the provinces but not shorter. An owner must be negative or a valid
// kingdom index after its fraction is cut.
TEST(MedievalAtlas, OwnerAndPopulationLists) {
  struct Case {
    const char* name;
    Edit edit;
    bool fails;
  };
  const Case cases[] = {
      {"extra entries are ignored",
       [](json::object& m) {
         // 5 is no kingdom either, but it would belong to a fourth province that does not exist,
         // so it is not checked against the kingdoms.
         m["owner"].as_array().push_back(5);
         m["pop"].as_array().push_back(9);
       },
       false},
      // Every entry is read as a number, the extra ones too.
      {"an extra entry that is no number", [](json::object& m) { m["pop"].as_array().push_back("x"); }, true},
      {"any negative owner is nobody",
       [](json::object& m) {
         m["owner"] = json::array{-7, 0, -1};
       },
       false},
      {"a fractional owner is cut",
       [](json::object& m) {
         m["owner"] = json::array{1.9, 0, -1};
       },
       false},
      {"owner shorter than the provinces",
       [](json::object& m) {
         m["owner"] = json::array{0, 0};
       },
       true},
      {"pop shorter than the provinces",
       [](json::object& m) {
         m["pop"] = json::array{1, 2};
       },
       true},
      {"owner that is no kingdom",
       [](json::object& m) {
         // Two kingdoms allow indexes 0 and 1, so 2 is the first value out of range.
         m["owner"] = json::array{0, 2, -1};
       },
       true},
      {"owner as text",
       [](json::object& m) {
         m["owner"] = json::array{0, "0", -1};
       },
       true},
      {"pop as null",
       [](json::object& m) {
         // Null in a required list is an error and is not read as a population of 0.
         m["pop"] = json::array{1, nullptr, 3};
       },
       true},
  };
  for (const Case& c : cases) {
    if (c.fails) {
      EXPECT_THROW(buildEdited(c.edit), JsonFormatError) << c.name;
    } else {
      EXPECT_NO_THROW(buildEdited(c.edit)) << c.name;
    }
  }
  // The table shows that such owners are accepted; this shows what they become. -7 leaves province
  // 0 without an owner, and 1.9 is cut to 1, which hands province 1 to K1.
  const WorldAtlas a = buildEdited([](json::object& m) { m["owner"] = json::array{-7, 1.9, -1}; });
  EXPECT_EQ(a.provinces[0].country, std::nullopt);
  EXPECT_EQ(a.provinces[1].country, "K1");
  EXPECT_EQ(a.countries[1].provinces, std::vector<int>{1});
}

// One bad entry anywhere raises an error instead of giving an atlas with that entry skipped.
// Optional keys may be absent or null, but a value of the wrong type, such as a number for "heir",
// still fails.
TEST(MedievalAtlas, FailsAsAWhole) {
  struct Case {
    const char* name;
    Edit edit;
  };
  const Case cases[] = {
      {"no kingdoms", [](json::object& m) { m.erase("kingdoms"); }},
      {"no owner", [](json::object& m) { m.erase("owner"); }},
      {"no pop", [](json::object& m) { m.erase("pop"); }},
      {"no cities", [](json::object& m) { m.erase("cities"); }},
      {"a city without nameEn",
       [](json::object& m) { m["cities"].as_array()[0].as_object().erase("nameEn"); }},
      {"a kingdom without dynasty", [](json::object& m) { kingdom(m, 0).erase("dynasty"); }},
      {"a kingdom without dev", [](json::object& m) { kingdom(m, 1).erase("dev"); }},
      {"dev as text", [](json::object& m) { kingdom(m, 0)["dev"] = "2"; }},
      {"heirBorn as text", [](json::object& m) { kingdom(m, 0)["heirBorn"] = "1185"; }},
      {"heir as number", [](json::object& m) { kingdom(m, 0)["heir"] = 3; }},
      {"capital null", [](json::object& m) { kingdom(m, 0)["capital"] = nullptr; }},
      {"a kingdom that is no object", [](json::object& m) { m["kingdoms"].as_array().push_back(1); }},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(buildEdited(c.edit), JsonFormatError) << c.name;
  }
  // Text that does not parse and a valid document whose root is no object raise the same exception
  // type, so a caller needs one handler.
  EXPECT_THROW(buildMedievalAtlas(modern(), "not json"), JsonFormatError);
  EXPECT_THROW(buildMedievalAtlas(modern(), "[]"), JsonFormatError);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

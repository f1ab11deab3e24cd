/*
 * Checks how the world atlas is read from JSON text, how countries are looked up, how distances
 * are measured and how a new atlas is derived from an old one. Most tests start from kAtlas, a
 * small valid document, and parseEdited() changes one spot in it before reading. Malformed input
 * must throw JsonFormatError, while a few lenient spots fall back to a default. Countries and
 * provinces refer to each other partly by id and partly by position in their lists, so several
 * tests look at both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "data/world_atlas.h"
#include "model/json_util.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectReadFails;

// One of everything, every key present.
constexpr const char* kAtlas = R"({
  "projection": {"width": 4000, "height": 2000},
  "countries": [{
    "label": [10.5, 20.25], "id": "AAA", "nameAr": "ألف", "nameEn": "Aleph",
    "continent": "Asia", "subregion": "Western Asia", "income": 3, "pop": 5000000,
    "gdp": 12345.5, "mapColor": 4, "labelRank": 2, "gov": "presidential_republic", "tech": 3,
    "milPct": 2.5, "milParticipation": 0.7, "debtPct": 60.5, "armsIndustry": 1,
    "nuclear": false, "traits": ["energy_giant"], "resources": {"oil": 3, "iron": 1},
    "capitalProvince": 0, "capitalName": "العاصمة", "landlocked": false, "provinces": [0, 1]
  }],
  "provinces": [{
    "c": [1.5, 2.5], "ll": [30, 40], "rings": [[[0, -2]], [[1], [2, -4]]], "id": "P0",
    "country": "AAA", "nameAr": "أ", "nameEn": "A", "area": 1000.5, "pop": 70000,
    "terrain": "urban", "coastal": true, "river": false, "capital": true,
    "deposits": {"fish": 2}, "neighbors": [1]
  }, {
    "c": [3, 4], "ll": [-30, -40], "rings": [], "id": "P1", "nameAr": "ب", "nameEn": "B",
    "area": 2, "pop": 1, "terrain": "forest", "coastal": false, "river": true,
    "capital": false, "deposits": {}, "neighbors": [0]
  }],
  "cities": [{"nameAr": "مدينة", "nameEn": "City", "x": 1, "y": 2.5, "pop": 300, "capital": true, "province": 0}],
  "straits": [{"id": "s", "nameAr": "مضيق", "x": 5, "y": 6, "tradeShare": 0.1, "provinces": [0, 1]}],
  "blocs": [{"id": "b", "name": "تكتل", "kind": "military", "color": "#112233", "members": ["AAA"]}],
  "arcSides": [[[0, -1], [0, 1]], []],
  "defensePacts": [["AAA", "BBB", "ignored"]],
  "councilPermanent": ["AAA"]
})";

using Edit = std::function<void(json::object&)>;

// Returns a reference into the tree, so an edit made through it changes the document that is about
// to be read. The two helpers below work the same way.
json::object& country0(json::object& a) {
  return a["countries"].as_array()[0].as_object();
}
json::object& province0(json::object& a) {
  return a["provinces"].as_array()[0].as_object();
}
json::object& province1(json::object& a) {
  return a["provinces"].as_array()[1].as_object();
}

// Parses kAtlas anew on each call, so no edit leaks into another case. The edited tree is written
// back to text, which sends it through the same entry point as a real atlas.
WorldAtlas parseEdited(const Edit& edit) {
  json::value v = parseJson(kAtlas);
  edit(v.as_object());
  return WorldAtlas::parse(writeJson(v));
}

TEST(WorldAtlas, ReadsEveryField) {
  const WorldAtlas a = WorldAtlas::parse(kAtlas);
  EXPECT_EQ(a.width, 4000);
  EXPECT_EQ(a.height, 2000);

  ASSERT_EQ(a.countries.size(), 1u);
  const CountryDef& c = a.countries[0];
  // The index is the position in the list and has no key in the JSON.
  EXPECT_EQ(c.index, 0);
  EXPECT_EQ(c.id, "AAA");
  EXPECT_EQ(c.nameAr, "ألف");
  EXPECT_EQ(c.nameEn, "Aleph");
  EXPECT_EQ(c.continent, "Asia");
  EXPECT_EQ(c.subregion, "Western Asia");
  EXPECT_EQ(c.income, 3);
  EXPECT_EQ(c.pop, 5000000);
  EXPECT_EQ(c.gdp, 12345.5);
  EXPECT_EQ(c.mapColor, 4);
  // The label pair is split into x and y.
  EXPECT_EQ(c.labelX, 10.5);
  EXPECT_EQ(c.labelY, 20.25);
  EXPECT_EQ(c.gov, "presidential_republic");
  EXPECT_EQ(c.tech, 3);
  EXPECT_EQ(c.milPct, 2.5);
  EXPECT_EQ(c.milParticipation, 0.7);
  EXPECT_EQ(c.debtPct, 60.5);
  EXPECT_EQ(c.armsIndustry, 1);
  EXPECT_FALSE(c.nuclear);
  EXPECT_EQ(c.traits, std::vector<std::string>{"energy_giant"});
  EXPECT_EQ(c.resources, (ResourceLevels{{"oil", 3}, {"iron", 1}}));
  EXPECT_EQ(c.capitalProvince, 0);
  EXPECT_EQ(c.capitalName, "العاصمة");
  EXPECT_FALSE(c.landlocked);
  EXPECT_EQ(c.provinces, (std::vector<int>{0, 1}));

  ASSERT_EQ(a.provinces.size(), 2u);
  const ProvinceDef& p = a.provinces[0];
  EXPECT_EQ(p.index, 0);
  EXPECT_EQ(p.id, "P0");
  EXPECT_EQ(p.country, "AAA");
  EXPECT_EQ(p.nameAr, "أ");
  EXPECT_EQ(p.nameEn, "A");
  EXPECT_EQ(p.area, 1000.5);
  EXPECT_EQ(p.pop, 70000);
  EXPECT_EQ(p.mapX, 1.5);
  EXPECT_EQ(p.mapY, 2.5);
  // The "ll" pair holds longitude first and latitude second. Swapping them would put the province
  // elsewhere and falsify its distances.
  EXPECT_EQ(p.lon, 30);
  EXPECT_EQ(p.lat, 40);
  EXPECT_EQ(p.terrain, Terrain::urban);
  EXPECT_TRUE(p.coastal);
  EXPECT_FALSE(p.river);
  EXPECT_TRUE(p.capital);
  EXPECT_EQ(p.deposits, (ResourceLevels{{"fish", 2}}));
  EXPECT_EQ(p.neighbors, std::vector<int>{1});
  // Rings nest three deep. This province has two groups, the first with one ring {0, -2} and the
  // second with two, {1} and {2, -4}. Negative entries are kept as they are.
  EXPECT_EQ(p.rings, (std::vector<ProvinceRings>{{{0, -2}}, {{1}, {2, -4}}}));
  EXPECT_EQ(a.provinces[1].index, 1);
  // The second province has no "country" key, which reads as no owner and not as an empty id.
  EXPECT_EQ(a.provinces[1].country, std::nullopt);
  EXPECT_TRUE(a.provinces[1].rings.empty());

  ASSERT_EQ(a.cities.size(), 1u);
  EXPECT_EQ(a.cities[0].nameAr, "مدينة");
  EXPECT_EQ(a.cities[0].x, 1);
  EXPECT_EQ(a.cities[0].y, 2.5);
  EXPECT_EQ(a.cities[0].pop, 300);
  EXPECT_TRUE(a.cities[0].capital);
  EXPECT_EQ(a.cities[0].province, 0);

  ASSERT_EQ(a.straits.size(), 1u);
  EXPECT_EQ(a.straits[0].id, "s");
  EXPECT_EQ(a.straits[0].nameAr, "مضيق");
  EXPECT_EQ(a.straits[0].x, 5);
  EXPECT_EQ(a.straits[0].y, 6);
  EXPECT_EQ(a.straits[0].tradeShare, 0.1);
  EXPECT_EQ(a.straits[0].provinces, (std::vector<int>{0, 1}));

  ASSERT_EQ(a.blocs.size(), 1u);
  EXPECT_EQ(a.blocs[0].id, "b");
  EXPECT_EQ(a.blocs[0].name, "تكتل");
  EXPECT_EQ(a.blocs[0].kind, "military");
  // The text has only six digits, and the top byte is filled with FF: "#112233" becomes
  // 0xFF112233.
  EXPECT_EQ(a.blocs[0].color, 0xFF112233u);
  EXPECT_EQ(a.blocs[0].members, std::vector<std::string>{"AAA"});

  // Each side is a flat list, so the pairs [0, -1] and [0, 1] become 0, -1, 0, 1. The empty side
  // keeps its place.
  EXPECT_EQ(a.arcSides, (std::vector<std::vector<std::int32_t>>{{0, -1, 0, 1}, {}}));
  // A pact takes the first two ids of its list and drops the rest, here "ignored".
  EXPECT_EQ(a.defensePacts, (std::vector<CountryPair>{{"AAA", "BBB"}}));
  EXPECT_EQ(a.councilPermanent, std::vector<std::string>{"AAA"});
  EXPECT_EQ(a.indexOf("AAA"), 0);
}

// For these keys missing and null mean the same: an empty text for continent and subregion, and no
// value for a province's country. An owner id that matches no country is kept as written, so code
// that resolves an owner must expect indexOf() to find nothing.
TEST(WorldAtlas, OptionalKeys) {
  struct Case {
    const char* name;
    Edit edit;
    std::function<void(const WorldAtlas&)> check;
  };
  const Case cases[] = {
      {"continent missing", [](json::object& a) { country0(a).erase("continent"); },
       [](const WorldAtlas& w) { EXPECT_EQ(w.countries[0].continent, ""); }},
      {"continent null", [](json::object& a) { country0(a)["continent"] = nullptr; },
       [](const WorldAtlas& w) { EXPECT_EQ(w.countries[0].continent, ""); }},
      {"subregion missing", [](json::object& a) { country0(a).erase("subregion"); },
       [](const WorldAtlas& w) { EXPECT_EQ(w.countries[0].subregion, ""); }},
      {"subregion null", [](json::object& a) { country0(a)["subregion"] = nullptr; },
       [](const WorldAtlas& w) { EXPECT_EQ(w.countries[0].subregion, ""); }},
      {"province country null", [](json::object& a) { province0(a)["country"] = nullptr; },
       [](const WorldAtlas& w) { EXPECT_EQ(w.provinces[0].country, std::nullopt); }},
      {"province country missing", [](json::object& a) { province0(a).erase("country"); },
       [](const WorldAtlas& w) { EXPECT_EQ(w.provinces[0].country, std::nullopt); }},
      {"province country names nobody", [](json::object& a) { province0(a)["country"] = "ZZZ"; },
       [](const WorldAtlas& w) { EXPECT_EQ(w.provinces[0].country, "ZZZ"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(parseEdited(c.edit));
  }
}

TEST(WorldAtlas, NumbersAreCutOrKept) {
  const WorldAtlas a = parseEdited([](json::object& w) {
    country0(w)["pop"] = 1234.9;
    country0(w)["income"] = 3.0;
    country0(w)["capitalProvince"] = -0.5;
    country0(w)["gdp"] = 7;
    country0(w)["resources"] = json::object{{"oil", 2.99}};
    province0(w)["neighbors"] = json::array{1.7, -2.7};
    province0(w)["rings"] = json::array{json::array{json::array{3.9, -1.2}}};
    w["arcSides"] = json::array{json::array{json::array{1.5, -1.5}}};
  });
  EXPECT_EQ(a.countries[0].pop, 1234);
  EXPECT_EQ(a.countries[0].income, 3);
  EXPECT_EQ(a.countries[0].capitalProvince, 0);
  EXPECT_EQ(a.countries[0].gdp, 7.0);
  EXPECT_EQ(a.countries[0].resources, (ResourceLevels{{"oil", 2}}));
  EXPECT_EQ(a.provinces[0].neighbors, (std::vector<int>{1, -2}));
  EXPECT_EQ(a.provinces[0].rings, (std::vector<ProvinceRings>{{{3, -1}}}));
  EXPECT_EQ(a.arcSides, (std::vector<std::vector<std::int32_t>>{{1, -1}}));
}

// One bad or missing value makes the whole read throw, so a caller never receives an atlas that is
// partly filled.
TEST(WorldAtlas, FailsAsAWhole) {
  struct Case {
    const char* name;
    Edit edit;
  };
  // Keys are required even where no other test looks at their value, as with a country's labelRank
  // and a city's nameEn. Each row changes one spot in an otherwise valid document, so the
  // exception can come only from that spot. Types are strict: "5" is no number and 1 is no
  // boolean.
  const Case cases[] = {
      {"country without labelRank", [](json::object& a) { country0(a).erase("labelRank"); }},
      {"city without nameEn", [](json::object& a) { a["cities"].as_array()[0].as_object().erase("nameEn"); }},
      {"country id missing", [](json::object& a) { country0(a).erase("id"); }},
      {"country id null", [](json::object& a) { country0(a)["id"] = nullptr; }},
      {"pop as text", [](json::object& a) { country0(a)["pop"] = "5"; }},
      {"nuclear as number", [](json::object& a) { country0(a)["nuclear"] = 1; }},
      {"continent as number", [](json::object& a) { country0(a)["continent"] = 3; }},
      {"a trait that is no text", [](json::object& a) { country0(a)["traits"] = json::array{1}; }},
      {"resource level as text",
       [](json::object& a) {
         country0(a)["resources"] = json::object{{"oil", "x"}};
       }},
      {"resources as list", [](json::object& a) { country0(a)["resources"] = json::array{}; }},
      {"label of one number", [](json::object& a) { country0(a)["label"] = json::array{1}; }},
      {"label with a text",
       [](json::object& a) {
         country0(a)["label"] = json::array{1, "2"};
       }},
      {"c of one number", [](json::object& a) { province0(a)["c"] = json::array{1}; }},
      {"ll of one number", [](json::object& a) { province0(a)["ll"] = json::array{1}; }},
      {"ll as object", [](json::object& a) { province0(a)["ll"] = json::object{}; }},
      {"rings two levels deep", [](json::object& a) { province0(a)["rings"] = json::array{json::array{1}}; }},
      {"terrain missing", [](json::object& a) { province1(a).erase("terrain"); }},
      {"terrain as number", [](json::object& a) { province1(a)["terrain"] = 2; }},
      {"neighbor as text", [](json::object& a) { province1(a)["neighbors"] = json::array{"0"}; }},
      {"province index beyond int", [](json::object& a) { province1(a)["neighbors"] = json::array{1e12}; }},
      {"strait without tradeShare",
       [](json::object& a) { a["straits"].as_array()[0].as_object().erase("tradeShare"); }},
      {"bloc without members",
       [](json::object& a) { a["blocs"].as_array()[0].as_object().erase("members"); }},
      {"defence pact of one id",
       [](json::object& a) { a["defensePacts"] = json::array{json::array{"AAA"}}; }},
      {"defence pact with a number",
       [](json::object& a) {
         a["defensePacts"] = json::array{json::array{"AAA", 2}};
       }},
      {"arc side pair of one number",
       [](json::object& a) { a["arcSides"] = json::array{json::array{json::array{1}}}; }},
      {"council member as number", [](json::object& a) { a["councilPermanent"] = json::array{1}; }},
      {"projection without height", [](json::object& a) { a["projection"].as_object().erase("height"); }},
      {"countries as object", [](json::object& a) { a["countries"] = json::object{}; }},
      {"no projection", [](json::object& a) { a.erase("projection"); }},
      {"no countries", [](json::object& a) { a.erase("countries"); }},
      {"no provinces", [](json::object& a) { a.erase("provinces"); }},
      {"no cities", [](json::object& a) { a.erase("cities"); }},
      {"no straits", [](json::object& a) { a.erase("straits"); }},
      {"no blocs", [](json::object& a) { a.erase("blocs"); }},
      {"no arcSides", [](json::object& a) { a.erase("arcSides"); }},
      {"no defensePacts", [](json::object& a) { a.erase("defensePacts"); }},
      {"no councilPermanent", [](json::object& a) { a.erase("councilPermanent"); }},
  };
  // The exception must come from parsing the atlas, which happens inside parseEdited(), so the
  // whole call is wrapped.
  for (const Case& c : cases) {
    EXPECT_THROW(parseEdited(c.edit), JsonFormatError) << c.name;
  }
  // Broken text, a top level that is no object and empty input throw the same type as a bad key,
  // so a caller needs only one handler.
  EXPECT_THROW(WorldAtlas::parse("{"), JsonFormatError);
  EXPECT_THROW(WorldAtlas::parse("[]"), JsonFormatError);
  EXPECT_THROW(WorldAtlas::parse(""), JsonFormatError);
}

// The message carries the path to the bad value, with a position for each list on the way. The
// second case goes through province 1 and three levels of rings down to the single entry.
TEST(WorldAtlas, FailureNamesTheKey) {
  const Edit noLabelRank = [](json::object& a) { country0(a).erase("labelRank"); };
  const Edit textInRing = [](json::object& a) {
    province1(a)["rings"] = json::array{json::array{json::array{"x"}}};
  };
  expectReadFails([&] { parseEdited(noLabelRank); }, "countries[0].labelRank");
  expectReadFails([&] { parseEdited(textInRing); }, "provinces[1].rings[0][0][0]");
}

TEST(WorldAtlas, BlocColours) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> color;  // none: the read fails
  };
  // The first character is dropped, the rest is read as one hexadecimal number of up to 32 bits,
  // and the top byte is then set to FF. So "#fff" is 0xFFF and gives 0xFF000FFF, not white, and
  // "112233" loses its first digit and gives 0xFF012233. A sign, a space, a 0x prefix or nothing
  // after the first character fails.
  const Case cases[] = {
      {"#112233", 0xFF112233u},   {"#80112233", 0xFF112233u},  // alpha digits are overridden
      {"#00000000", 0xFF000000u}, {"#abcDEF", 0xFFABCDEFu},     {"#fff", 0xFF000FFFu},
      {"x112233", 0xFF112233u},  // only the first character is skipped, whatever it is
      {"#12345G", std::nullopt},  {"#", std::nullopt},          {"", std::nullopt},
      {"112233", 0xFF012233u},    {"#-12345", std::nullopt},    {"# 12345", std::nullopt},
      {"#0x1234", std::nullopt},  {"#123456789", std::nullopt},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    Edit edit = [&](json::object& a) { a["blocs"].as_array()[0].as_object()["color"] = c.text; };
    if (c.color) {
      EXPECT_EQ(parseEdited(edit).blocs[0].color, *c.color) << c.text;
    } else {
      EXPECT_THROW(parseEdited(edit), JsonFormatError) << c.text;
    }
  }
}

// Each entry gives exactly two numbers, so the 9 in the third is dropped. An empty side stays as
// an empty list, which keeps the positions of the sides after it.
TEST(WorldAtlas, ArcSidesArePacked) {
  const WorldAtlas a = parseEdited([](json::object& w) {
    w["arcSides"] =
        json::array{json::array{json::array{0, -1}, json::array{2, 3}, json::array{-1, 4, 9}}, json::array{}};
  });
  EXPECT_EQ(a.arcSides, (std::vector<std::vector<std::int32_t>>{{0, -1, 2, 3, -1, 4}, {}}));
}

TEST(WorldAtlas, IndexOf) {
  const WorldAtlas a = parseEdited([](json::object& w) {
    json::array& countries = w["countries"].as_array();
    // A copy by value, so giving it the id "BBB" leaves the first country unchanged.
    json::value copy = countries[0];
    copy.as_object()["id"] = "BBB";
    countries.push_back(copy);
    countries.push_back(countries[0]);  // "AAA" again, at index 2
  });
  EXPECT_EQ(a.indexOf("BBB"), 1);
  // When an id occurs twice the later country wins: "AAA" stands at 0 and 2, and 2 is returned.
  EXPECT_EQ(a.indexOf("AAA"), 2);
  EXPECT_EQ(a.countries[2].index, 2);
  EXPECT_EQ(a.indexOf("ZZZ"), std::nullopt);
  // Ids are compared exactly, including upper and lower case.
  EXPECT_EQ(a.indexOf("aaa"), std::nullopt);
  // A province's owner is optional and can be passed straight in: no owner gives no index, without
  // a check by the caller.
  EXPECT_EQ(a.indexOf(std::nullopt), std::nullopt);
  const std::optional<std::string> owner = "BBB";
  EXPECT_EQ(a.indexOf(owner), 1);
  EXPECT_EQ(a.indexOf(std::optional<std::string>()), std::nullopt);
  EXPECT_EQ(a.indexOf(std::string("AAA")), 2);
}

TEST(WorldAtlas, Distances) {
  // 12742 km is the Earth's diameter. Half the circumference is the greatest distance two points
  // on the sphere can have, about 20015 km.
  const double halfCircumference = 12742 * std::numbers::pi / 2;
  EXPECT_NEAR(halfCircumference, 20015.09, 0.005);
  struct Case {
    double lon1, lat1, lon2, lat2, km;
  };
  // The first three rows are exactly opposite points, along the equator, at a slant and from pole
  // to pole, and must all give the same length. The last row is a point and itself, which must
  // give 0.
  const Case cases[] = {
      {0, 0, 180, 0, halfCircumference},
      {10, 45, -170, -45, halfCircumference},
      {0, 90, 0, -90, halfCircumference},
      {0, 0, 0, 90, halfCircumference / 2},  // longitude first: this is a quarter meridian
      {0, 0, 90, 0, halfCircumference / 2},
      {12.5, 41.9, 12.5, 41.9, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(haversineKm(c.lon1, c.lat1, c.lon2, c.lat2), c.km, 1e-6)
        << c.lon1 << "," << c.lat1 << " to " << c.lon2 << "," << c.lat2;
  }
  // Paris to London, about 344 km.
  EXPECT_NEAR(haversineKm(2.3522, 48.8566, -0.1276, 51.5072), 343.5, 1.0);
  // Nearly antipodal points whose h rounds above 1 still give a number.
  EXPECT_FALSE(std::isnan(haversineKm(0, 0, 180, 1e-9)));

  const WorldAtlas a = WorldAtlas::parse(kAtlas);  // P0 at (30, 40), P1 at (-30, -40)
  EXPECT_EQ(a.distanceKm(0, 0), 0);
  // The atlas method must agree with the free function on the coordinates of the two provinces,
  // and the order of the provinces must not matter.
  EXPECT_NEAR(a.distanceKm(0, 1), haversineKm(30, 40, -30, -40), 1e-9);
  EXPECT_NEAR(a.distanceKm(0, 1), a.distanceKm(1, 0), 1e-9);
  // The atlas has two provinces, so 2 is just past the end. A bad index throws for either
  // argument, and a negative one is caught too.
  EXPECT_THROW(a.distanceKm(0, 2), std::out_of_range);
  EXPECT_THROW(a.distanceKm(-1, 0), std::out_of_range);
}

// Names must match exactly, and whatever does not match becomes plains: a capital letter, a
// missing final s or a trailing space is enough.
TEST(WorldAtlas, TerrainFromId) {
  const std::pair<const char*, Terrain> cases[] = {
      {"urban", Terrain::urban},         {"Urban", Terrain::plains},    {"", Terrain::plains},
      {"mountains", Terrain::mountains}, {"mountain", Terrain::plains}, {"wetlands", Terrain::wetlands},
      {"tundra", Terrain::tundra},       {"urban ", Terrain::plains},
  };
  for (const auto& [name, terrain] : cases) EXPECT_EQ(terrainFromId(name), terrain) << name;
  // The same fallback holds when a whole atlas is read. An unknown terrain name is accepted, while
  // a missing or non-text terrain fails, as FailsAsAWhole shows.
  EXPECT_EQ(parseEdited([](json::object& a) { province0(a)["terrain"] = "lava"; }).provinces[0].terrain,
            Terrain::plains);
}

// The size, the arc sides and the straits come from the base, while cities, countries and
// provinces are the lists passed in. Blocs, pacts and the council name countries by id, and they
// start empty.
TEST(WorldAtlas, DerivedKeepsTheMapAndDropsThePolitics) {
  const WorldAtlas base = WorldAtlas::parse(kAtlas);
  CountryDef k;
  k.index = 0;
  k.id = "KKK";
  ProvinceDef p;
  p.id = "Q";
  CityDef city;
  city.nameAr = "قرية";
  const WorldAtlas d = WorldAtlas::derived(base, {city}, {k}, {p});
  EXPECT_EQ(d.width, base.width);
  EXPECT_EQ(d.height, base.height);
  EXPECT_EQ(d.arcSides, base.arcSides);
  ASSERT_EQ(d.straits.size(), 1u);
  EXPECT_EQ(d.straits[0].id, "s");
  EXPECT_TRUE(d.blocs.empty());
  EXPECT_TRUE(d.defensePacts.empty());
  EXPECT_TRUE(d.councilPermanent.empty());
  ASSERT_EQ(d.cities.size(), 1u);
  EXPECT_EQ(d.cities[0].nameAr, "قرية");
  ASSERT_EQ(d.provinces.size(), 1u);
  EXPECT_EQ(d.provinces[0].id, "Q");
  // The id lookup is built from the new countries, so the base's "AAA" is no longer found.
  EXPECT_EQ(d.indexOf("KKK"), 0);
  EXPECT_EQ(d.indexOf("AAA"), std::nullopt);
}

// The caller gets shared ownership of an atlas it cannot change, so it can be held in several
// places without copying. Bad input throws, as with parse(), and does not come back as a null
// pointer: "{}" is valid JSON but lacks the required keys.
TEST(WorldAtlas, LoadSharesOneImmutableAtlas) {
  std::shared_ptr<const WorldAtlas> a = WorldAtlas::load(kAtlas);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->indexOf("AAA"), 0);
  EXPECT_FALSE(a->kingdoms);
  EXPECT_THROW(WorldAtlas::load("{}"), JsonFormatError);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

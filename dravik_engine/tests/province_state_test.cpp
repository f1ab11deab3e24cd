/*
 * Checks a province's JSON form, its rule for who controls it, its building lookup and its summed
 * building effects. One fully filled province serves both the round trip and the reading tests,
 * which alter a single key of its saved form at a time. Keys fall into two groups: required ones,
 * which fail when missing or null, and optional ones, which fall back to their defaults. Numbers
 * are read leniently and cut to whole values where the field is an integer.
 */
#include <gtest/gtest.h>

#include <utility>

#include "model/province_state.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectStableRoundTrip;
using test::keysOf;
using test::text;
using test::withKey;

// Every optional part is set to something other than its default, because the writer leaves those
// keys out otherwise and the key order test would not see them.
ProvinceState populated() {
  ProvinceState p(12, 3, 250000.5);
  p.occupier = 4;
  p.unrest = 35.5;
  p.infrastructure = 5;
  p.slots = 8;
  p.buildings = {{BuildingType::coalMine, 2, 0.75}, {BuildingType::oilField, 1, 1}};
  p.deposits = {{"coal", 40}, {"rare_earths", 3}};
  p.siegeDays = 2.5;
  p.besieger = 4;
  p.soldBy = 6;
  p.sellerUntil = 90;
  p.lastCombat = 17;
  p.builtGdp = 1200.25;
  p.nuclearScar = NuclearScar{4, 15, 120000.5, 370500};
  p.takenBy = 4;
  p.takenBuildings = {{BuildingCategory::mining, 1}, {BuildingCategory::energy, 1}};
  return p;
}

TEST(ProvinceState, NewProvinceHasTheDefaults) {
  ProvinceState p(2, -1, 1000);
  // -1 stands for no country in the owner, occupier and besieger fields. Fields held as doubles
  // are written with a decimal point even when whole, while integer fields are not.
  EXPECT_EQ(
      writeJson(p.toJson()),
      R"({"i":2,"o":-1,"oc":-1,"p":1000.0,"u":0.0,"inf":1,"s":6,"b":[],"d":{},"sd":0.0,"sb":-1,"lc":-9999,"g":0.0})");
}

TEST(ProvinceState, FullyPopulatedProvinceWritesEveryKeyInOrderAndRoundTrips) {
  ProvinceState p = populated();
  EXPECT_EQ(keysOf(p.toJson()),
            (std::vector<std::string>{"i", "o", "oc", "p", "u", "inf", "s", "b", "d", "sd", "slb", "su", "sb",
                                      "lc", "g", "nz", "tf", "tk"}));
  expectStableRoundTrip(p);
  ProvinceState back = ProvinceState::fromJson(p.toJson());
  EXPECT_EQ(back.buildings, p.buildings);
  EXPECT_EQ(back.nuclearScar, p.nuclearScar);
  EXPECT_EQ(back.takenBuildings, p.takenBuildings);
  EXPECT_EQ(writeJson(p.toJson().at("b")),
            R"([{"t":"coalMine","l":2,"c":0.75},{"t":"oilField","l":1,"c":1.0}])");
  EXPECT_EQ(writeJson(p.nuclearScar->toJson()), R"({"a":4,"d":15,"k":120000.5,"b":370500.0})");
}

TEST(ProvinceState, Controller) {
  struct Case {
    int owner;
    int occupier;
    int expected;
  };
  // An occupier takes precedence over the owner, and only -1 means that there is none. The last
  // case guards this: country 0 is a real occupier and must not be taken for "nobody".
  const Case cases[] = {{-1, -1, -1}, {3, -1, 3}, {3, 5, 5}, {-1, 5, 5}, {3, 0, 0}};
  for (const Case& c : cases) {
    ProvinceState p(0, c.owner, 0);
    p.occupier = c.occupier;
    EXPECT_EQ(p.controller(), c.expected) << c.owner << "/" << c.occupier;
  }
}

TEST(ProvinceState, FindGivesTheFirstBuildingOfTheType) {
  ProvinceState p(0, 1, 0);
  EXPECT_EQ(p.find(BuildingType::coalMine), nullptr);
  p.buildings = {
      {BuildingType::oilField, 1, 1}, {BuildingType::coalMine, 2, 0.5}, {BuildingType::coalMine, 3, 1}};
  ASSERT_NE(p.find(BuildingType::coalMine), nullptr);
  EXPECT_EQ(p.find(BuildingType::coalMine)->level, 2);
  // The stamp marks changes to the building list, so looking a building up must not move it, while
  // `findToChange` must, even before anything is written through its pointer.
  const std::uint64_t stamp = p.buildings.stamp();
  EXPECT_NE(std::as_const(p).find(BuildingType::coalMine), nullptr);
  EXPECT_EQ(p.buildings.stamp(), stamp) << "a reader leaves the stamp alone";
  p.findToChange(BuildingType::coalMine)->condition = 1;  // found in place, for repairs
  EXPECT_NE(p.buildings.stamp(), stamp);
  // Index 1 is the first of the two coal mines, the same one that `find` returned.
  EXPECT_EQ(p.buildings[1].condition, 1.0);
  EXPECT_EQ(p.find(BuildingType::gasField), nullptr);
}

TEST(ProvinceState, ConditionalKeys) {
  ProvinceState unsold(0, 1, 0);
  json::object o = unsold.toJson();
  EXPECT_FALSE(o.contains("slb"));
  EXPECT_FALSE(o.contains("su"));
  EXPECT_FALSE(o.contains("nz"));
  EXPECT_FALSE(o.contains("tf"));
  EXPECT_FALSE(o.contains("tk"));
  ProvinceState back = ProvinceState::fromJson(o);
  EXPECT_EQ(back.soldBy, -1);
  EXPECT_EQ(back.sellerUntil, -1);
  EXPECT_EQ(back.takenBy, -1);
  EXPECT_FALSE(back.nuclearScar.has_value());

  ProvinceState sold(0, 1, 0);
  sold.soldBy = 4;
  sold.sellerUntil = 90;
  back = ProvinceState::fromJson(sold.toJson());
  EXPECT_EQ(back.soldBy, 4);
  EXPECT_EQ(back.sellerUntil, 90);

  ProvinceState taken(0, 1, 0);
  // Setting `takenBy` is enough to write both keys, so a reader can tell "taken, with no buildings
  // recorded" from "not taken".
  taken.takenBy = 2;
  o = taken.toJson();
  EXPECT_EQ(text(o.at("tf")), "2");
  EXPECT_EQ(text(o.at("tk")), "{}");  // written even when empty
  back = ProvinceState::fromJson(o);
  EXPECT_EQ(back.takenBy, 2);
  EXPECT_TRUE(back.takenBuildings.empty());
}

class ProvinceReading : public ::testing::Test {
 protected:
  json::object saved = populated().toJson();
  // A null pointer as the value leaves the key out, while the text "null" stores a JSON null. All
  // other keys keep their valid values, so a failure points at `key`.
  ProvinceState read(const char* key, const char* valueJson) {
    return ProvinceState::fromJson(withKey(saved, key, valueJson));
  }
};

TEST_F(ProvinceReading, RequiredKeysFailWhenMissingOrNull) {
  for (const char* key : {"i", "o", "p", "oc", "u", "inf", "s", "b", "d", "sd", "sb", "lc", "g"}) {
    EXPECT_THROW(read(key, nullptr), JsonFormatError) << key;
    EXPECT_THROW(read(key, "null"), JsonFormatError) << key;
  }
  // For these keys a null means the same as a missing key, and the province reads back with its
  // default, as the checks on `takenBy` and the scar show.
  for (const char* key : {"slb", "su", "tf", "nz", "tk"}) {
    EXPECT_NO_THROW(read(key, nullptr)) << key;
    EXPECT_NO_THROW(read(key, "null")) << key;
  }
  EXPECT_EQ(read("tf", "null").takenBy, -1);
  EXPECT_FALSE(read("nz", "null").nuclearScar.has_value());
}

TEST_F(ProvinceReading, ValuesOfTheWrongKindFail) {
  // An optional key may be absent, but when present it must have the right kind all the way down.
  // An owner of 1e12 is a number, yet too large for the field, and fails instead of wrapping
  // round.
  const std::pair<const char*, const char*> cases[] = {
      {"inf", R"("3")"},
      {"b", "{}"},
      {"b", "[1]"},
      {"b", R"([{"t":"castle","l":1,"c":1}])"},
      {"b", R"([{"t":"coalMine","l":1}])"},
      {"d", "[]"},
      {"d", R"({"coal":"lots"})"},
      {"nz", R"({"a":1,"d":2,"k":3})"},
      {"nz", "true"},
      {"tk", R"({"energy":"2"})"},
      {"tk", "3"},
      {"slb", "false"},
      {"o", "1e12"},
  };
  for (const auto& [key, value] : cases) {
    EXPECT_THROW(read(key, value), JsonFormatError) << key << " = " << value;
  }
}

TEST_F(ProvinceReading, NumbersAndSkippedCategories) {
  EXPECT_EQ(read("inf", "3.0").infrastructure, 3);
  // Fractions are cut toward zero, so -12.9 becomes -12 and not -13, and 2.9 becomes 2.
  EXPECT_EQ(read("lc", "-12.9").lastCombat, -12);
  EXPECT_EQ(read("p", "7").population, 7.0);
  EXPECT_EQ(read("d", R"({"gold":2.9})").deposits, (OrderedMap<std::string, std::int64_t>{{"gold", 2}}));
  // An unknown category is skipped and the rest is kept, unlike an unknown building type, which
  // makes the whole province unreadable.
  EXPECT_EQ(read("tk", R"({"energy":2,"castles":5})").takenBuildings,
            (OrderedMap<BuildingCategory, std::int64_t>{{BuildingCategory::energy, 2}}));
  EXPECT_EQ(read("b", R"([{"t":"coalMine","l":2.9,"c":1}])").buildings[0].level, 2);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Sums over all buildings, also several of one type: 2 * 3 * 0.5 = 3 for the first plant and 2 * 1
// * 1 = 2 for the second make 5. An empty list or an unknown effect name gives 0.
TEST(ProvinceState, EffectSumsValueTimesLevelTimesCondition) {
  ProvinceState p(0, 0, 1000);
  EXPECT_EQ(p.effect("pollution"), 0);  // no buildings
  p.buildings.push_back({BuildingType::coalPlant, 3, 0.5});
  EXPECT_EQ(p.effect("pollution"), 3);  // value 2 x level 3 x condition 0.5
  EXPECT_EQ(p.effect("noSuchEffect"), 0);
  p.buildings.push_back({BuildingType::coalPlant, 1, 1});
  EXPECT_EQ(p.effect("pollution"), 5);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The fixture world keeps the shapes that the engine's tests rely on. When the
// generator changes, these say what must still hold.

#include <gtest/gtest.h>

#include <set>

#include "model/enum_table.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
namespace fk = fixture::kingdom;

TEST(FixtureWorld, NamedIndexesMatchTheFiles) {
  const WorldAtlas& a = fixtureAtlas();
  ASSERT_EQ(a.countries.size(), static_cast<std::size_t>(fc::count));
  ASSERT_EQ(a.provinces.size(), static_cast<std::size_t>(fp::count));
  const std::pair<int, const char*> countries[] = {{fc::arvand, "ARV"},
                                                   {fc::baltora, "BAL"},
                                                   {fc::kestria, "KES"},
                                                   {fc::sundar, "SUN"},
                                                   {fc::mirel, "MIR"}};
  for (const auto& [index, id] : countries) EXPECT_EQ(a.indexOf(id), index) << id;
  EXPECT_EQ(a.provinces[fp::arvCapital].id, "ARV-C");
  EXPECT_EQ(a.provinces[fp::frontier].id, "FRONTIER");
  EXPECT_EQ(a.provinces[fp::mirel].id, "MIR-1");
  ASSERT_EQ(fixtureMedievalAtlas().countries.size(), static_cast<std::size_t>(fk::count));
  EXPECT_EQ(fixtureMedievalAtlas().countries[fk::kesh].id, "KSH");
}

TEST(FixtureWorld, HasTheCountriesTestsNeed) {
  const WorldAtlas& a = fixtureAtlas();
  // A landlocked country, and only one.
  for (const CountryDef& c : a.countries) EXPECT_EQ(c.landlocked, c.index == fc::kestria) << c.id;
  for (int p : a.countries[fc::kestria].provinces) EXPECT_FALSE(a.provinces[p].coastal);
  // A small island: one coastal province without land neighbours.
  EXPECT_EQ(a.countries[fc::mirel].provinces, std::vector<int>{fp::mirel});
  EXPECT_TRUE(a.provinces[fp::mirel].coastal);
  EXPECT_TRUE(a.provinces[fp::mirel].neighbors.empty());
  // Sundar's island lies across the sea from its mainland.
  EXPECT_EQ(a.provinces[fp::sunIsland].country, "SUN");
  EXPECT_TRUE(a.provinces[fp::sunIsland].neighbors.empty());
  // Land without a country; a province in two pieces.
  EXPECT_EQ(a.provinces[fp::frontier].country, std::nullopt);
  EXPECT_EQ(a.provinces[fp::arvWest].rings[0].size(), 2u);
  // Texts the reader defaults.
  EXPECT_EQ(a.countries[fc::mirel].continent, "");
  EXPECT_EQ(a.countries[fc::sundar].subregion, "");
  // Each country has exactly one capital, its capital province.
  for (const CountryDef& c : a.countries) {
    EXPECT_TRUE(a.provinces[c.capitalProvince].capital) << c.id;
    for (int p : c.provinces) EXPECT_EQ(a.provinces[p].capital, p == c.capitalProvince) << c.id;
  }
}

TEST(FixtureWorld, HasEveryTerrainAndTheMapFeatures) {
  const WorldAtlas& a = fixtureAtlas();
  std::set<Terrain> terrains;
  bool river = false;
  for (const ProvinceDef& p : a.provinces) {
    terrains.insert(p.terrain);
    river = river || p.river;
  }
  EXPECT_EQ(terrains.size(), enumCount<Terrain>);
  EXPECT_TRUE(river);
  EXPECT_EQ(a.straits.size(), 2u);
  ASSERT_EQ(a.blocs.size(), 2u);
  EXPECT_EQ(a.blocs[0].kind, "military");
  EXPECT_EQ(a.blocs[1].kind, "economic");
  EXPECT_EQ(a.blocs[1].color, 0xFF207040u);  // written "#80207040"
  EXPECT_EQ(a.defensePacts.size(), 1u);
  EXPECT_EQ(a.councilPermanent.size(), 2u);
  EXPECT_EQ(a.arcSides.size(), static_cast<std::size_t>(fixture::geometryLevels));
  // The finer level really has more arcs than the coarse one.
  EXPECT_LT(fixture::coarseArcs, fixture::fineArcs);
}

TEST(FixtureWorld, MedievalWorld) {
  const WorldAtlas& m = fixtureMedievalAtlas();
  const std::vector<KingdomInfo>* kingdoms = kingdomsOf(m);
  ASSERT_NE(kingdoms, nullptr);
  EXPECT_EQ((*kingdoms)[fk::kesh].overlord, "VRN");
  EXPECT_EQ((*kingdoms)[fk::kesh].heir, std::nullopt);
  EXPECT_EQ(m.provinces[fp::arvCapital].terrain, Terrain::plains);
  EXPECT_TRUE(m.provinces[fp::arvSteppe].deposits.empty());  // oil and gas only
  EXPECT_EQ(m.provinces[fp::mirel].country, std::nullopt);
  // Iron 3 in the highland beats iron 2 in the forest.
  EXPECT_EQ(m.countries[fk::varen].resources.valueOr("iron", 0), 3);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

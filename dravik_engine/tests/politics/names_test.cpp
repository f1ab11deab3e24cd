/*
 * Pins how leader names and titles are made: a country's code, continent and subregion pick a name
 * pool, two draws from the random generator pick a first and a family name, and the form of
 * government picks a title. The name tests work with generators that start from equal states,
 * either copies of one or several built from one seed, so that one can replay the draws by hand
 * while another goes through leaderNameFor. Copies have to be taken before the first draw, or the
 * replay runs out of step.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/world_atlas.h"
#include "engine/politics/names.h"
#include "model/rng.h"
#include "support/draw_count.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

CountryDef countryIn(std::string id, std::string continent, std::string subregion) {
  CountryDef d;
  d.id = std::move(id);
  d.continent = std::move(continent);
  d.subregion = std::move(subregion);
  return d;
}

struct PoolCase {
  const char* id;
  const char* continent;
  const char* subregion;
  const char* firstOfPool;  // the pool's first first name tells the pools apart
  std::size_t firstNames;
  std::size_t familyNames;
};

TEST(LeaderNames, PoolByCodeThenContinentAndSubregion) {
  // XWA and TUR share a continent and subregion yet land in different pools, so the code has to
  // outrank the region. Antarctica and a country with no region at all both end in the pool that
  // Western Europe uses.
  const PoolCase cases[] = {
      {"EGY", "Africa", "Northern Africa", "سالم", 18, 14},
      {"XWA", "Asia", "Western Asia", "سالم", 18, 14},
      {"RUS", "Europe", "Eastern Europe", "دميتري", 10, 8},
      {"TUR", "Asia", "Western Asia", "آراز", 10, 10},
      {"KAZ", "Asia", "Central Asia", "آراز", 10, 10},
      {"XCB", "North America", "Caribbean", "ماتيو", 10, 10},
      {"XCA", "North America", "Central America", "ماتيو", 10, 10},
      {"XSA", "South America", "South America", "ماتيو", 10, 10},
      {"XAF", "Africa", "Western Africa", "أمارا", 10, 10},
      {"XSS", "Asia", "Southern Asia", "أرجون", 10, 10},
      {"XEA", "Asia", "Eastern Asia", "وي", 10, 10},
      {"XSE", "Asia", "South-Eastern Asia", "وي", 10, 10},
      {"XAU", "Oceania", "Australia and New Zealand", "فيكتور", 14, 12},
      {"XEU", "Europe", "Western Europe", "فيكتور", 14, 12},
      {"XAN", "Antarctica", "", "فيكتور", 14, 12},
      {"XNO", "", "", "فيكتور", 14, 12},
  };
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(c.id);
    const NamePool& pool = _pool(countryIn(c.id, c.continent, c.subregion));
    // Ends the test on a wrong size, because front() on an empty pool is undefined.
    ASSERT_EQ(pool.first.size(), c.firstNames);
    EXPECT_EQ(pool.family.size(), c.familyNames);
    EXPECT_EQ(pool.first.front(), c.firstOfPool);
  }
}

TEST(LeaderNames, TwoDrawsFirstNameThenFamilyName) {
  const CountryDef egypt = countryIn("EGY", "Africa", "Northern Africa");
  const NamePool& pool = _pool(egypt);
  for (std::uint64_t seed : {1ull, 7ull, 123456789ull}) {
    GameRng rng(seed);
    GameRng twin = rng;
    GameRng replay = rng;
    const std::string name = leaderNameFor(egypt, rng);
    // Counted while twin still stands at the starting state; the next check advances it.
    EXPECT_EQ(drawsBetween(twin, rng), 2u);
    EXPECT_EQ(leaderNameFor(egypt, twin), name);  // the same state gives the same name

    // The bounds are the sizes of Egypt's pool, 18 first names and 14 family names, and the order
    // matters: the first name takes the first draw.
    const auto first = pool.first[static_cast<std::size_t>(replay.nextInt(18))];
    const auto family = pool.family[static_cast<std::size_t>(replay.nextInt(14))];
    EXPECT_EQ(name, std::string(first) + " " + std::string(family));
  }
}

// A leader who replaces another is someone else: the same first name with the pool's next family
// name (the last wrapping to the first) when the draws give the old name, still in two draws; a
// name the draws do not give is no hindrance.
TEST(LeaderNames, ANewLeaderIsNeverTheOneReplaced) {
  const CountryDef egypt = countryIn("EGY", "Africa", "Northern Africa");
  const NamePool& pool = _pool(egypt);
  // A seed whose family draw is the pool's last name, for the wrap.
  std::uint64_t lastFamily = 0;
  // Starts at 1 because 0 in lastFamily means that no seed was found yet.
  for (std::uint64_t seed = 1; seed < 5000 && !lastFamily; ++seed) {
    GameRng probe(seed);
    // Spends the first-name draw, so that the next one is the family draw.
    probe.nextInt(static_cast<std::int64_t>(pool.first.size()));
    if (probe.nextInt(static_cast<std::int64_t>(pool.family.size())) ==
        static_cast<std::int64_t>(pool.family.size()) - 1)
      lastFamily = seed;
  }
  ASSERT_NE(lastFamily, 0u);
  for (const std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{7}, lastFamily}) {
    for (bool military : {false, true}) {
      SCOPED_TRACE(std::to_string(seed) + (military ? " military" : ""));
      GameRng probe(seed);
      const auto first =
          pool.first[static_cast<std::size_t>(probe.nextInt(static_cast<std::int64_t>(pool.first.size())))];
      // After this second draw the probe's state is the one leaderNameFor must leave behind.
      const auto f = static_cast<std::size_t>(probe.nextInt(static_cast<std::int64_t>(pool.family.size())));
      const std::string prefix = military ? "الجنرال " : "";
      const std::string drawn = prefix + std::string(first) + " " + std::string(pool.family[f]);
      const std::string next =
          prefix + std::string(first) + " " + std::string(pool.family[(f + 1) % pool.family.size()]);

      GameRng rng(seed);
      // The replaced name is passed with its military prefix, as the whole name is what gets
      // compared. With 14 family names, a drawn index of 3 moves on to 4 and 13 wraps to 0.
      EXPECT_EQ(leaderNameFor(egypt, rng, military, drawn), next);
      // Equal states prove that the clash is settled by stepping through the pool, not by drawing
      // again.
      EXPECT_EQ(rng.state, probe.state);
      GameRng other(seed);
      EXPECT_EQ(leaderNameFor(egypt, other, military, "someone else"), drawn);
    }
  }
}

TEST(LeaderNames, MilitaryLeaderIsAGeneral) {
  const CountryDef country = countryIn("XEU", "Europe", "Western Europe");
  GameRng civil(99);
  GameRng soldier(99);
  const std::string name = leaderNameFor(country, civil);
  // The prefix costs no draw, so both generators also end in the same state.
  EXPECT_EQ(leaderNameFor(country, soldier, true), "الجنرال " + name);
  EXPECT_EQ(civil.state, soldier.state);
}

TEST(LeaderTitles, FollowTheFormOfGovernment) {
  // An empty title is an expected result for the first eight forms, not a missing one. An unknown
  // form and an empty string get the presidential title.
  const std::pair<const char*, const char*> cases[] = {
      {"kingdom", ""},
      {"sultanate", ""},
      {"caliphate", ""},
      {"empire", ""},
      {"khanate", ""},
      {"merchant_republic", ""},
      {"theocracy", ""},
      {"tribal", ""},
      {"absolute_monarchy", "العاهل"},
      {"constitutional_monarchy", "رئيس الوزراء"},
      {"parliamentary_republic", "رئيس الوزراء"},
      {"one_party", "الأمين العام"},
      {"military", "رئيس المجلس العسكري"},
      {"presidential_republic", "الرئيس"},
      {"nonesuch", "الرئيس"},
      {"", "الرئيس"},
  };
  for (const auto& [government, title] : cases) EXPECT_EQ(leaderTitle(government), title) << government;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

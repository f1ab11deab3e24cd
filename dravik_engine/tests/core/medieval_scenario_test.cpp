/*
 * Checks how the campaign of 1200 turns an atlas into a playable world, from single set-up steps
 * to whole builds. KingdomWorld makes a world but leaves the set-up out, so a test can run one
 * step and look at what it wrote; _initKingdom comes before the economy and army steps, which work
 * on the country it has filled. Other tests call build() and compare the result with a replayed
 * random generator or a second build. Since a world of 1200 changes the era of the whole thread,
 * the tests all use the MedievalBuild fixture, which puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/medieval_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fk = fixture::kingdom;
namespace fp = fixture::province;
using B = BuildingType;
using U = UnitType;

/// The fixture world of 1200 with its kingdom records edited as JSON.
std::shared_ptr<const WorldAtlas> medievalAtlasWith(const std::function<void(json::array&)>& edit) {
  // Parsed anew on each call, so an edit reaches only the atlas made here. The edited records go
  // back to text because buildMedievalAtlas reads JSON text.
  json::value file = parseJson(readFixtureFile("geo/medieval1200.json"));
  if (edit) edit(file.as_object()["kingdoms"].as_array());
  return std::make_shared<const WorldAtlas>(buildMedievalAtlas(fixtureAtlas(), writeJson(file)));
}

// Renames kingdoms by position, so the first id goes to index 0. The index is not checked: the
// list must not be longer than the array, and a shorter one leaves the remaining kingdoms as they
// are.
void setIds(json::array& kingdoms, std::initializer_list<const char*> ids) {
  std::size_t i = 0;
  for (const char* id : ids) kingdoms[i++].as_object()["id"] = id;
}

/// A builder holding a fresh world of 1200 (no set-up run).
struct KingdomWorld {
  // The player's id has to exist in the atlas, so a test that renames the kingdoms passes one of
  // the new ids.
  explicit KingdomWorld(std::shared_ptr<const WorldAtlas> atlas = sharedFixtureMedievalAtlas(),
                        std::string_view player = "VRN")
      : builder(std::move(atlas), nullptr) {
    builder._newWorld(Difficulty::normal, player, kMedievalScenario, 1200);
  }
  GameState& s() { return builder.state(); }
  const KingdomInfo& kingdom(int c) { return (*kingdomsOf(*builder.atlas))[static_cast<std::size_t>(c)]; }
  // Adds up levels rather than buildings: one building of level 2 counts the same as two of level
  // 1.
  std::int64_t levels(int province, BuildingType type) {
    std::int64_t n = 0;
    for (const BuildingInstance& b : s().provinces[static_cast<std::size_t>(province)].buildings)
      if (b.type == type) n += b.level;
    return n;
  }
  // Counts the depot and the field armies together, so a check on the total does not depend on how
  // the units are split between them.
  std::int64_t everywhere(int c, UnitType type) {
    std::int64_t n = s().countries[static_cast<std::size_t>(c)].depotCount(type);
    for (const Army& a : s().armies)
      if (a.owner == c) n += a.count(type);
    return n;
  }

  ScenarioBuilder builder;
};

// A world of 1200 sets this thread's era; the tests after these expect the modern one.
class MedievalBuild : public ::testing::Test {
 protected:
  void TearDown() override { setCurrentEra(Era::modern); }
};

TEST_F(MedievalBuild, WithoutTheAtlasOf1200NothingIsMadeOrDrawn) {
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  // A seed other than the 77 given to build(), so a refused build that had already reseeded the
  // generator would be noticed below.
  builder.rng = GameRng(5);
  // Caught by hand because the message is checked as well as the type.
  try {
    builder.build(Difficulty::normal, "ARV", "medieval1200", 77);
    FAIL() << "the build went ahead";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "the medieval campaign needs the 1200 atlas");
  }
  // The refusal has to come before any seeding or draw, and before a world exists: state() then
  // throws as well.
  EXPECT_EQ(builder.rng.state, GameRng(5).state);
  EXPECT_THROW(builder.state(), std::logic_error);
}

TEST_F(MedievalBuild, KingdomFiguresRoyalHouseAndDraws) {
  KingdomWorld world;
  const GameRng before = world.builder.rng;
  // All kingdoms are set up first, in index order, and the copy taken before is then replayed in
  // the same order.
  for (int c = 0; c < fk::count; ++c) world.builder._initKingdom(c, world.kingdom(c));
  GameRng replay = before;
  const GameState& s = world.s();
  for (int c = 0; c < fk::count; ++c) {
    SCOPED_TRACE(world.builder.atlas->countries[c].id);
    const CountryState& k = s.countries[c];
    const int dev = world.kingdom(c).dev;
    // The four draws must come in this order: growth, approval, stability, legitimacy. One draw
    // more, fewer or moved would shift every figure after it. At development 0 growth is centred
    // on 0.004 and stability on 52; at development 3 the centres are 0.010 and 67.
    EXPECT_DOUBLE_EQ(k.growth, 0.004 + 0.002 * dev + replay.range(-0.002, 0.002));
    EXPECT_DOUBLE_EQ(k.approval, 55 + (replay.nextDouble() * 20 - 10));
    EXPECT_DOUBLE_EQ(k.stability, 52 + 5 * dev + (replay.nextDouble() * 16 - 8));
    EXPECT_DOUBLE_EQ(k.legitimacy, 62 + (replay.nextDouble() * 20 - 10));
    EXPECT_GE(k.gdp, 150);
    EXPECT_DOUBLE_EQ(k.treasury, k.gdp * 0.12);
    EXPECT_EQ(k.leader, world.kingdom(c).title + " " + world.kingdom(c).ruler);
    ASSERT_TRUE(s.medievalState.houses.contains(c));
    EXPECT_EQ(s.medievalState.houses.at(c).dynasty, world.kingdom(c).dynasty);
    EXPECT_EQ(s.medievalState.houses.at(c).reignSince, 1200);
  }
  // Equal states show that the set-up made no draw beyond the four replayed for each kingdom.
  EXPECT_EQ(world.builder.rng.state, replay.state);

  const CountryState& kesh = s.countries[fk::kesh];  // a khanate of development 0
  EXPECT_DOUBLE_EQ(kesh.tax, 0.08);
  EXPECT_EQ(kesh.laws.valueOr("conscription", -1), 2);
  EXPECT_EQ(kesh.personality, AiPersonality::loyal);
  EXPECT_EQ(kesh.techLevel(TechBranch::land), 3);  // European and not tribal
  EXPECT_EQ(kesh.techLevel(TechBranch::economy), 1);
  EXPECT_EQ(kesh.techLevel(TechBranch::air), 0);
  const CountryState& baltar = s.countries[fk::baltar];  // development 3 outside Europe
  EXPECT_EQ(baltar.techLevel(TechBranch::land), 3);
  EXPECT_DOUBLE_EQ(baltar.corruption, 22);
  EXPECT_EQ(s.provinces[fp::balCapital].infrastructure, 3);
  EXPECT_EQ(s.provinces[fp::balNorth].infrastructure, 2);
}

TEST_F(MedievalBuild, RegencyUntilTheRulerIsSixteen) {
  // The regency ends on the ruler's sixteenth birthday, counted in years of 365 days from 1200.
  // Born in 1190 he is sixteen in 1206, so 6 * 365 = 2,190. Born in 1184 he is sixteen already,
  // and -1 stands for no regency.
  const std::pair<int, std::int64_t> cases[] = {
      {1190, 2'190}, {1185, 365}, {1184, -1}, {1150, -1}, {1200, 5'840}};
  for (const auto& [born, until] : cases) {
    KingdomWorld world;
    // A copy, because the atlas behind the world is shared and constant.
    KingdomInfo kingdom = world.kingdom(fk::varen);
    kingdom.born = born;
    world.builder._initKingdom(fk::varen, kingdom);
    EXPECT_EQ(world.s().medievalState.houses.at(fk::varen).regencyUntil, until) << born;
  }
}

TEST_F(MedievalBuild, TraitsFromLandAndPeople) {
  struct Case {
    const char* name;
    std::function<void(CountryDef&, KingdomInfo&)> edit;
    std::vector<std::string> traits;
  };
  // Each kingdom gets three traits, compared in order. Being landlocked replaces the naval
  // tradition, while population and development decide the others: 500,000 people give
  // small_population, and development 0 with 2,000,000 gives fragile_infrastructure.
  const Case cases[] = {
      {"a large coastal kingdom",
       [](CountryDef& d, KingdomInfo&) { d.pop = 30'000'000; },
       {"naval_tradition", "manpower_reserve", "political_division"}},
      {"small and poor",
       [](CountryDef& d, KingdomInfo& k) {
         d.pop = 500'000;
         k.dev = 1;
       },
       {"naval_tradition", "regional_mediator", "small_population"}},
      {"development 0",
       [](CountryDef& d, KingdomInfo& k) {
         d.pop = 2'000'000;
         k.dev = 0;
       },
       {"naval_tradition", "regional_mediator", "fragile_infrastructure"}},
      {"rich and landlocked",
       [](CountryDef& d, KingdomInfo& k) {
         d.landlocked = true;
         d.pop = 5'000'000;
         k.dev = 3;
       },
       {"fertile_valley", "regional_mediator", "landlocked_trade"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KingdomWorld world;
    // The record and the kingdom are copied so that a row can edit them freely. Whatever a row
    // leaves alone keeps the value of this kingdom.
    CountryDef record = world.builder.atlas->countries[fk::baltar];  // ten provinces, mostly coastal
    KingdomInfo kingdom = world.kingdom(fk::baltar);
    c.edit(record, kingdom);
    EXPECT_EQ(world.builder._medievalTraits(record, kingdom), c.traits);
  }
}

TEST_F(MedievalBuild, EconomyAtDevelopmentZero) {
  KingdomWorld world;
  world.builder._initKingdom(fk::kesh, world.kingdom(fk::kesh));
  // Set after _initKingdom, which writes a GDP of its own and would overwrite this one.
  world.s().countries[fk::kesh].gdp = 1e6;  // every type affordable
  world.builder._medievalEconomy(fk::kesh, world.kingdom(fk::kesh));
  // The only types that may appear at development 0. With money no obstacle, anything else found
  // in a province would mean that the development limit had not been applied.
  const std::set<BuildingType> allowed = {B::farm,        B::fishingPort,    B::livestock,
                                          B::ironMine,    B::goldMine,       B::copperMine,
                                          B::loggingCamp, B::fortifications, B::quarry};
  for (int p : world.builder.atlas->countries[fk::kesh].provinces)
    for (const BuildingInstance& b : world.s().provinces[p].buildings)
      EXPECT_TRUE(allowed.contains(b.type)) << toName(b.type) << " in " << p;
  EXPECT_EQ(world.levels(fp::kesMarsh, B::copperMine), 1);
  EXPECT_EQ(world.levels(fp::sunWest, B::loggingCamp), 2);
  EXPECT_EQ(world.levels(fp::kesCapital, B::fortifications), 1);
  // The livestock may stand in either province, so the sum is checked and not one place.
  EXPECT_GT(world.levels(fp::kesCapital, B::livestock) + world.levels(fp::kesMarsh, B::livestock), 0);
}

TEST_F(MedievalBuild, NoTimberMeansACampAtTheCapital) {
  KingdomWorld world;
  world.builder._initKingdom(fk::sondra, world.kingdom(fk::sondra));
  world.s().countries[fk::sondra].gdp = 1e6;
  world.builder._medievalEconomy(fk::sondra, world.kingdom(fk::sondra));
  // The kingdom has no timber of its own, so the economy step puts a deposit of level 1 in the
  // capital's province, and the camp stands on it.
  EXPECT_EQ(world.s().provinces[fp::sunIsland].deposits.valueOr("timber", 0), 1);
  EXPECT_EQ(world.levels(fp::sunIsland, B::loggingCamp), 1);
  // A merchant republic at development 1 builds its shipyard.
  EXPECT_EQ(world.levels(fp::sunIsland, B::shipyard) + world.levels(fp::sunSouth, B::shipyard), 1);
}

TEST_F(MedievalBuild, KhanateHostFromItsPeople) {
  const auto atlas = medievalAtlasWith([](json::array& k) { k[fk::kesh].as_object()["mil"] = 3.0; });
  KingdomWorld world(atlas);
  world.builder._initKingdom(fk::kesh, world.kingdom(fk::kesh));
  // Replaces the figure from the set-up with a round one: 3 % of 1,000,000 people is a host of
  // 30,000 men.
  world.s().countries[fk::kesh].population = 1'000'000;
  world.builder._medievalArmy(fk::kesh, world.kingdom(fk::kesh));
  // The first two kinds take 100 men a unit, so 15 units use 1,500 men each, 5 % of the host. The
  // third takes 50 men a unit, so 330 units use 16,500, or 55 %.
  EXPECT_EQ(world.everywhere(fk::kesh, U::ifv), 15);
  EXPECT_EQ(world.everywhere(fk::kesh, U::apc), 15);
  EXPECT_EQ(world.everywhere(fk::kesh, U::tankGen3), 330);
  // 30,000 - 1,500 - 1,500 - 16,500 serve as infantry, 15 % of them in the depot.
  EXPECT_EQ(world.everywhere(fk::kesh, U::infantry), 10'500);
  EXPECT_EQ(world.s().countries[fk::kesh].depotCount(U::infantry), 1'575);
  EXPECT_DOUBLE_EQ(world.s().countries[fk::kesh].readiness, 70);
}

TEST_F(MedievalBuild, RelationsByFaithBorderDynastyAndVassalage) {
  // Varen becomes France, Kesh England (the same dynasty), Baltar the Almohads, Sondra stays.
  const auto atlas = medievalAtlasWith([](json::array& k) {
    setIds(k, {"FRA", "BGH", "ALM", "ENG"});
    k[fk::kesh].as_object()["overlord"] = "FRA";
    k[fk::sondra].as_object()["dynasty"] = k[fk::varen].as_object()["dynasty"];
  });
  KingdomWorld world(atlas, "FRA");
  // The jitter depends on the pair and the seed and not on the generator, so the test can work out
  // the same value itself.
  const std::int64_t seed = world.s().seed;
  // The step runs on a Sim, so the results are read from sim.state and not from the builder's
  // world.
  Sim sim(world.s(), nullptr);
  world.builder._medievalRelations(sim, *kingdomsOf(*atlas));
  const GameState& s = sim.state;
  // France and England: not neighbours, one faith, one dynasty.
  EXPECT_FLOAT_EQ(s.relation(fk::varen, fk::sondra), 43 + pairJitter(fk::varen, fk::sondra, seed, 21));
  // France and the Almohads share a border.
  EXPECT_FLOAT_EQ(s.relation(fk::varen, fk::baltar), -32 + pairJitter(fk::varen, fk::baltar, seed, 21));
  // The same jitter arguments as above, with only the relation read the other way round: both
  // directions must hold one value.
  EXPECT_FLOAT_EQ(s.relation(fk::baltar, fk::varen), -32 + pairJitter(fk::varen, fk::baltar, seed, 21));
  // Kesh ("BGH", Muslim) is France's vassal.
  EXPECT_FLOAT_EQ(s.relation(fk::kesh, fk::varen), 60);
  ASSERT_EQ(s.treaties.size(), 2u);
  EXPECT_EQ(s.treaties[0].type, TreatyType::vassal);
  EXPECT_EQ(s.treaties[1].type, TreatyType::militaryAccess);
  for (const Treaty& t : s.treaties) {
    EXPECT_EQ(t.a, fk::varen);
    EXPECT_EQ(t.b, fk::kesh);
  }
  EXPECT_TRUE(s.hasTreaty(fk::varen, fk::kesh, TreatyType::vassal));
}

TEST_F(MedievalBuild, ScriptedWarsSpareTheHumanPlayer) {
  // The ids make two scripted pairs: Varen (ALM) with Kesh (BGH), and Baltar (KHW) with Sondra
  // (GHU).
  const auto atlas = medievalAtlasWith([](json::array& k) { setIds(k, {"ALM", "BGH", "KHW", "GHU"}); });
  // Whichever side of a pair the player takes, that war is left out and the other still breaks
  // out.
  const std::pair<const char*, std::vector<std::pair<int, int>>> cases[] = {
      {"ALM", {{fk::baltar, fk::sondra}}},
      {"BGH", {{fk::baltar, fk::sondra}}},
      {"KHW", {{fk::varen, fk::kesh}}},
      {"GHU", {{fk::varen, fk::kesh}}},
  };
  for (const auto& [player, wars] : cases) {
    SCOPED_TRACE(player);
    ScenarioBuilder builder(atlas, nullptr);
    const auto sim = builder.build(Difficulty::normal, player, kMedievalScenario, 3);
    std::vector<std::pair<int, int>> made;
    for (const War& w : sim->state.wars)
      made.emplace_back(static_cast<int>(w.leaderA()), static_cast<int>(w.leaderD()));
    // The whole list is compared, so an extra war, a missing one or swapped sides would fail.
    EXPECT_EQ(made, wars);
    for (const War& w : sim->state.wars) {
      EXPECT_EQ(w.goal, WarGoalType::annexProvinces);
      // A scripted war also has to push the relation of its leaders down to -60 or lower.
      EXPECT_LE(sim->state.relation(static_cast<int>(w.leaderA()), static_cast<int>(w.leaderD())), -60);
    }
  }
}

TEST_F(MedievalBuild, TheWholeCampaignOnTheFixtureWorld) {
  ScenarioBuilder builder(sharedFixtureMedievalAtlas(), nullptr);
  const auto sim = builder.build(Difficulty::hard, "BLT", kMedievalScenario, 31);
  const GameState& s = sim->state;
  EXPECT_EQ(s.era, Era::medieval);
  EXPECT_EQ(s.scenario, "medieval1200");
  EXPECT_EQ(s.day, 0);
  EXPECT_EQ(s.player, fk::baltar);
  EXPECT_EQ(s.medievalState.houses.size(), static_cast<std::size_t>(fk::count));
  EXPECT_TRUE(s.blocs.empty());
  EXPECT_TRUE(s.council.elected.empty());
  EXPECT_TRUE(s.countries[fk::baltar].history.empty());
  ASSERT_EQ(s.news.size(), 1u);
  EXPECT_EQ(s.news[0].titleAr, "بداية حملة العصور الوسطى: العالم سنة 1200");
  // rfind with position 0 looks only at the start of the text, so this checks how the body begins
  // and leaves the rest open.
  EXPECT_EQ(s.news[0].bodyAr.rfind("تُقرع الطبول في القاهرة وبغداد وباريس والقسطنطينية.", 0), 0u);
  EXPECT_EQ(s.news[0].importance, 3);
  EXPECT_EQ(s.news[0].kind, NewsKind::world);
  for (const ProvinceState& p : s.provinces) {
    EXPECT_EQ(p.population, static_cast<double>(sharedFixtureMedievalAtlas()->provinces[p.index].pop));
    // At least three slots stay free for the player to build in. The cast keeps the subtraction
    // signed; with an unsigned size a negative result would wrap to a huge number and pass.
    EXPECT_GE(p.slots - static_cast<std::int64_t>(p.buildings.size()), 3);
  }
  EXPECT_FALSE(s.armies.empty());
  // The build draws only in the kingdoms' set-up: a growth and three figures each.
  GameRng replay(31);
  // Any draw by the economy, the armies or the relations would leave the builder's generator
  // further on than this one.
  for (int k = 0; k < fk::count * 4; ++k) replay.nextDouble();
  EXPECT_EQ(builder.rng.state, replay.state);

  // The same seed in a new builder must give the same text to the last character, which also
  // catches results that depend on leftovers in a builder.
  ScenarioBuilder again(sharedFixtureMedievalAtlas(), nullptr);
  EXPECT_EQ(writeJson(again.build(Difficulty::hard, "BLT", kMedievalScenario, 31)->state.toJson()),
            writeJson(s.toJson()));
}

TEST_F(MedievalBuild, TheRealAtlasOf1200BuildsAWorldThatReadsBack) {
  const auto atlas = realMedievalAtlas();
  // 131 realms, 135 since Erbil, Medina, Erzurum and Lorestan have lords of their own, 139 with the two
  // Shilahara houses of the Konkan, the Kadambas of Goa and Racibórz, and 141 with the Karnats of Mithila
  // and the Hazaraspids of Greater Lur.
  ASSERT_EQ(atlas->countries.size(), 141u);
  ScenarioBuilder builder(atlas, nullptr);
  const auto sim = builder.build(Difficulty::normal, "FRA", kMedievalScenario, 2026);
  const GameState& s = sim->state;
  EXPECT_EQ(s.player, *atlas->indexOf(std::string_view("FRA")));
  // France is on neither side of the scripted wars, so both break out.
  EXPECT_EQ(s.wars.size(), 2u);
  // A fleet based inland would have no way to the sea.
  for (const Fleet& f : s.fleets) EXPECT_TRUE(atlas->provinces[f.base].coastal);
  for (const CountryState& c : s.countries) {
    EXPECT_EQ(c.traits.size() >= 2, true);
    EXPECT_FALSE(c.leader.empty());
  }
  const std::string saved = writeJson(s.toJson());
  const GameState back = GameState::fromJson(parseJson(saved), atlas);
  // Compares the saved texts, so a field that is written but not read back shows up as a
  // difference.
  EXPECT_EQ(writeJson(back.toJson()), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

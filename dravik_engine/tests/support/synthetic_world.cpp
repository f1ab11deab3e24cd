/*
 * Builds a whole world from a size and a seed: first the definitions, by plain arithmetic on the
 * indexes, then the atlas, then states, relations, armies, wars, treaties and news with figures
 * from one generator. The draws share a single sequence, so adding, removing or reordering one
 * changes the values drawn after it. Provinces belong to countries in consecutive blocks, and
 * definitions and states must derive the owner by the same division.
 */
#include "support/synthetic_world.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "rules/buildings.h"

namespace dravik {

GameState syntheticWorld(const SyntheticWorldSize& size, std::uint64_t seed) {
  GameRng rng(seed);
  const int n = size.countries;
  const int provincesTotal = n * size.provincesPerCountry;

  std::vector<CountryDef> countryDefs;
  std::vector<ProvinceDef> provinceDefs;
  for (int c = 0; c < n; ++c) {
    CountryDef def;
    def.index = c;
    def.id = "C" + std::to_string(c);
    def.nameAr = "دولة " + std::to_string(c);
    def.nameEn = "Country " + std::to_string(c);
    def.income = 1 + c % 5;
    def.pop = 1000000 + c * 1000;
    def.gdp = 5000 + 100.0 * c;
    def.gov = "republic";
    def.tech = 1 + c % 5;
    // The capital is the first province of the country's block: with 18 provinces each, country 2
    // holds 36 to 53 and has its capital in 36.
    def.capitalProvince = c * size.provincesPerCountry;
    def.capitalName = "عاصمة";
    for (int k = 0; k < size.provincesPerCountry; ++k)
      def.provinces.push_back(c * size.provincesPerCountry + k);
    countryDefs.push_back(std::move(def));
  }
  for (int p = 0; p < provincesTotal; ++p) {
    ProvinceDef def;
    def.index = p;
    def.id = "P" + std::to_string(p);
    def.country = "C" + std::to_string(p / size.provincesPerCountry);
    def.nameAr = "إقليم " + std::to_string(p);
    def.nameEn = "Province " + std::to_string(p);
    def.area = 20000 + p % 1000;
    def.pop = 100000 + p;
    def.terrain = static_cast<Terrain>(p % static_cast<int>(enumCount<Terrain>));
    def.coastal = p % 3 == 0;
    // Neighbours form one chain through the whole world, so countries touch where their blocks
    // meet: with 18 provinces each, 17 borders 18. Both ends of a border list each other, which
    // keeps adjacency symmetric.
    if (p > 0) def.neighbors.push_back(p - 1);
    if (p + 1 < provincesTotal) def.neighbors.push_back(p + 1);
    provinceDefs.push_back(std::move(def));
  }
  auto atlas = std::make_shared<const WorldAtlas>(
      2000, 1000, std::move(countryDefs), std::move(provinceDefs), std::vector<CityDef>{},
      std::vector<StraitDef>{}, std::vector<BlocDef>{}, std::vector<CountryPair>{},
      std::vector<std::string>{}, std::vector<std::vector<std::int32_t>>{});

  std::vector<CountryState> countries;
  countries.reserve(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    CountryState s(c);
    // The range reaches below zero, so some countries can start in debt.
    s.treasury = rng.range(-5000, 200000);
    s.gdp = rng.range(1000, 2e7);
    for (double& x : s.stock) x = rng.range(0, 5000);
    for (double& x : s.produced) x = rng.range(0, 500);
    for (double& x : s.consumed) x = rng.range(0, 500);
    for (BudgetLine line : allValues<BudgetLine>()) s.budget[line] = rng.range(0, 0.2);
    for (TechBranch b : allValues<TechBranch>()) s.tech[b] = rng.nextInt(4);
    s.ledger["taxes"] = rng.range(0, 100);
    s.ledger["spending"] = -rng.range(0, 100);
    s.depot[UnitType::infantry] = rng.nextInt(5000);
    countries.push_back(std::move(s));
  }
  std::vector<ProvinceState> provinces;
  provinces.reserve(static_cast<std::size_t>(provincesTotal));
  for (int p = 0; p < provincesTotal; ++p) {
    // The owner is the index divided by the block size, as in the definitions above; province 40
    // with 18 per country belongs to country 2.
    ProvinceState s(p, p / size.provincesPerCountry, 100000 + p);
    s.infrastructure = 1 + rng.nextInt(5);
    const int buildings = static_cast<int>(rng.nextInt(5));
    for (int b = 0; b < buildings; ++b) {
      // Types are drawn independently, so one province can hold the same type twice.
      const auto type = static_cast<BuildingType>(rng.nextInt(enumCount<BuildingType>));
      // Never above the catalogue's highest level, which the save reader enforces.
      const std::int64_t level = std::min<std::int64_t>(1 + rng.nextInt(3), buildingDef(type).maxLevel);
      s.buildings.push_back({type, level, 1});
    }
    provinces.push_back(std::move(s));
  }
  CountryMatrix relations(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  // Each cell of the n by n matrix gets its own draw, so a country's relation to another need not
  // equal the relation the other way.
  for (float& r : relations) r = static_cast<float>(rng.range(-100, 100));

  GameState state(atlas, std::move(countries), Difficulty::normal, 0, std::move(provinces),
                  std::move(relations), "world2026", static_cast<std::int64_t>(seed));
  for (float& k : state.knowledge) k = static_cast<float>(rng.range(0, 100));
  for (int c = 0; c < n; ++c) {
    for (int a = 0; a < size.armiesPerCountry; ++a) {
      // Army a stands in province a of its country's block, so with 18 provinces each, country 3
      // has its two armies in 54 and 55. Keep armiesPerCountry at or below provincesPerCountry, or
      // the armies run over into the next country's block.
      state.armies.emplace_back(
          state.newId(), c, "جيش", c * size.provincesPerCountry + a,
          UnitMap{{UnitType::infantry, 10 + rng.nextInt(50)}, {UnitType::tankGen4, rng.nextInt(20)}});
    }
  }
  // Two different countries each: no command starts a war of a country against itself. A defender
  // drawn the same as the attacker is its next country, so every other draw, and every other war,
  // stays as it was.
  for (int w = 0; w < size.wars && n > 1; ++w) {
    War war;
    war.id = state.newId();
    war.name = "حرب " + std::to_string(w);
    const std::int64_t attacker = rng.nextInt(n);
    std::int64_t defender = rng.nextInt(n);
    // The modulo wraps the last country round to the first: with n = 250, drawing 249 twice gives
    // defender 0.
    if (defender == attacker) defender = (attacker + 1) % n;
    war.attackers = {attacker};
    war.defenders = {defender};
    state.wars.push_back(std::move(war));
  }
  // Two different countries each: a save holding a treaty with oneself is refused.
  for (int t = 0; t < size.treaties && n > 1; ++t) {
    Treaty treaty;
    treaty.id = state.newId();
    treaty.type = static_cast<TreatyType>(rng.nextInt(enumCount<TreatyType>));
    treaty.a = rng.nextInt(n);
    // The offset runs from 1 to n - 1, so it reaches the other countries but not treaty.a itself.
    // With n = 4 and a = 2, offsets 1, 2 and 3 give 3, 0 and 1. The n > 1 condition of the loop
    // keeps the argument of nextInt above zero.
    treaty.b = (treaty.a + 1 + rng.nextInt(n - 1)) % n;
    state.treaties.push_back(std::move(treaty));
  }
  for (int i = 0; i < size.news; ++i) {
    state.addNews(NewsItem(i, NewsKind::world, "خبر عاجل عن العالم رقم " + std::to_string(i),
                           {.bodyAr = "تفاصيل الخبر", .countries = {rng.nextInt(n)}, .importance = 2}));
  }
  return state;
}

}  // namespace dravik

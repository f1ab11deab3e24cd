// The base relation of a pair, the weekly drift towards it and world opinion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
constexpr int kArv = country::arvand, kBal = country::baltora, kKes = country::kestria,
              kSun = country::sundar, kMir = country::mirel;

/// The fixture world with Mirel moved into Arvand's subregion, every country
/// under its own form of government, and no blocs or treaties.
GameState relationsWorld() {
  std::vector<CountryDef> defs = fixtureAtlas().countries;
  defs[kMir].continent = "Europe";
  defs[kMir].subregion = defs[kArv].subregion;
  std::shared_ptr<const WorldAtlas> atlas = fixtureAtlasWith(defs);
  std::vector<CountryState> countries;
  for (std::size_t i = 0; i < atlas->countries.size(); ++i) countries.emplace_back(static_cast<int>(i));
  const char* governments[] = {"presidential_republic", "parliamentary_republic", "one_party", "military",
                               "absolute_monarchy"};
  for (std::size_t i = 0; i < countries.size(); ++i) countries[i].government = governments[i];
  std::vector<ProvinceState> provinces;
  for (const ProvinceDef& p : atlas->provinces) {
    provinces.emplace_back(p.index, p.country ? atlas->indexOf(*p.country).value_or(-1) : -1,
                           static_cast<double>(p.pop));
  }
  CountryMatrix relations(countries.size() * countries.size(), 0.0f);
  return GameState(atlas, std::move(countries), Difficulty::normal, 0, std::move(provinces),
                   std::move(relations), "world2026", 42);
}

Bloc blocOf(std::string id, std::string kind, std::vector<std::int64_t> members) {
  Bloc b;
  b.id = std::move(id);
  b.kind = std::move(kind);
  b.members = std::move(members);
  return b;
}

Treaty treatyOf(TreatyType type, int a, int b, bool active = true) {
  Treaty t;
  t.type = type;
  t.a = a;
  t.b = b;
  t.active = active;
  return t;
}

TEST(DiplomacyRelations, BaseRelationAddsWhatBindsAndDividesAPair) {
  struct Case {
    const char* name;
    int a, b;
    std::function<void(GameState&)> setup;
    double base;
  };
  const Case cases[] = {
      // Not neighbours, same subregion (+6).
      {"nothing shared but the subregion", kArv, kMir, [](GameState&) {}, 6},
      {"a military bloc, a pact and one government", kArv, kMir,
       [](GameState& s) {
         s.blocs = {blocOf("north", "military", {kArv, kMir})};
         s.treaties = {treatyOf(TreatyType::defensePact, kMir, kArv)};
         s.countries[kMir].government = s.countries[kArv].government;
       },
       30 + 30 + 6 + 4},
      {"and free trade", kArv, kMir,
       [](GameState& s) {
         s.blocs = {blocOf("north", "military", {kArv, kMir})};
         s.treaties = {treatyOf(TreatyType::defensePact, kMir, kArv),
                       treatyOf(TreatyType::freeTrade, kArv, kMir)};
         s.countries[kMir].government = s.countries[kArv].government;
       },
       80},
      {"ended treaties give nothing", kArv, kMir,
       [](GameState& s) { s.treaties = {treatyOf(TreatyType::defensePact, kArv, kMir, false)}; }, 6},
      {"two shared blocs count twice", kArv, kMir,
       [](GameState& s) {
         s.blocs = {blocOf("x", "economic", {kArv, kMir}), blocOf("y", "comprehensive", {kMir, kArv})};
       },
       6 + 18 + 30},
      // Neighbours on one continent in different subregions.
      {"neighbours sanctioning each other", kArv, kBal,
       [](GameState& s) {
         s.sanctions[kArv] = {kBal};
         s.sanctions[kBal] = {kSun, kArv};
       },
       3 - 8 - 25 - 25},
      {"one-sided sanctions", kArv, kBal, [](GameState& s) { s.sanctions[kBal] = {kArv}; }, 3 - 8 - 25},
      // Sundar has no subregion but shares the continent; not neighbours.
      {"rival blocs", kBal, kSun,
       [](GameState& s) {
         s.blocs = {blocOf("atlantic", "military", {kBal}),
                    blocOf("collective_security", "military", {kSun})};
       },
       3 - 28},
      {"rival blocs the other way round", kBal, kSun,
       [](GameState& s) {
         s.blocs = {blocOf("eurasian_bloc", "political", {kBal}), blocOf("atlantic", "military", {kSun})};
       },
       3 - 10},
      {"a member of both rival blocs cancels the row", kBal, kSun,
       [](GameState& s) {
         s.blocs = {blocOf("atlantic", "military", {kBal, kSun}),
                    blocOf("collective_security", "military", {kSun})};
       },
       3 + 30},
      {"no subregion is shared with nobody", kSun, kMir, [](GameState&) {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s = relationsWorld();
    c.setup(s);
    Sim sim(std::move(s), nullptr);
    EXPECT_EQ(sim.diplomacy().baseRelation(c.a, c.b), c.base);
    EXPECT_EQ(sim.diplomacy().baseRelation(c.b, c.a), c.base);
    // The weekly pass reads the same terms through its own tables: the pair drifts a
    // fortieth of the way to this base plus its fixed offset.
    const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    const auto k = static_cast<std::uint64_t>(sim.state.seed + 7919 * lo + 104729 * hi) & 0xFFFF;
    const double target = c.base + (static_cast<int>(k % 31) - 15);
    const double r = sim.state.relation(lo, hi);
    sim.diplomacy().weekly();
    EXPECT_FLOAT_EQ(sim.state.relation(lo, hi), static_cast<float>(r + (target - r) * 0.025));
    EXPECT_EQ(sim.state.relation(hi, lo), sim.state.relation(lo, hi));
  }
}

TEST(DiplomacyRelations, WeeklyDriftMovesAFortiethOfTheWayToBasePlusThePairOffset) {
  Sim sim(relationsWorld(), nullptr);
  GameState& s = sim.state;
  s.day = 70;
  // Seed 42 gives the pair (Arvand, Mirel) the offset -3: (42 + 104729 x 4) & 0xFFFF = 25742, 25742 mod 31
  // = 12.
  s.setRelation(kArv, kMir, 40);
  // At war and not drifting; a ceasefire that still holds lets the pair drift.
  War war;
  war.attackers = {kArv};
  war.defenders = {kBal};
  s.wars.push_back(war);
  War halted;
  halted.attackers = {kKes};
  halted.defenders = {kSun};
  halted.ceasefireUntil = 70;
  s.wars.push_back(halted);
  s.setRelation(kArv, kBal, -90);
  s.setRelation(kKes, kSun, -90);
  s.setRelation(kBal, kMir, 50);
  s.countries[kMir].reputation = 59.9;
  s.countries[kKes].reputation = 60;
  s.countries[kSun].reputation = 75;
  s.countries[kBal].reputation = 10;
  s.countries[kBal].alive = false;  // dead: no drift, but its reputation recovers

  sim.diplomacy().weekly();

  EXPECT_FLOAT_EQ(s.relation(kArv, kMir), 40 + (6 - 3 - 40) * 0.025);
  EXPECT_FLOAT_EQ(s.relation(kMir, kArv), s.relation(kArv, kMir));
  EXPECT_EQ(s.relation(kArv, kBal), -90);
  // Neighbours on one continent (base -5) with the offset -15.
  EXPECT_FLOAT_EQ(s.relation(kKes, kSun), -90 + (-5 - 15 + 90) * 0.025);
  EXPECT_EQ(s.relation(kBal, kMir), 50);
  EXPECT_DOUBLE_EQ(s.countries[kMir].reputation, 60);
  EXPECT_EQ(s.countries[kKes].reputation, 60);
  EXPECT_EQ(s.countries[kSun].reputation, 75);
  EXPECT_DOUBLE_EQ(s.countries[kBal].reputation, 10.15);
}

TEST(DiplomacyRelations, DriftStaysWithinTheRelationBounds) {
  GameState start = relationsWorld();
  // Four shared military blocs put the base far above 100.
  for (const char* id : {"a", "b", "c", "d"}) start.blocs.push_back(blocOf(id, "military", {kArv, kMir}));
  Sim sim(std::move(start), nullptr);
  GameState& s = sim.state;
  s.setRelation(kArv, kMir, 100);
  sim.diplomacy().weekly();
  EXPECT_EQ(s.relation(kArv, kMir), 100);
  // The weekly pass rebuilds its caches: blocs dissolved since then are gone.
  s.blocs.clear();
  sim.diplomacy().weekly();
  EXPECT_LT(s.relation(kArv, kMir), 100);
}

TEST(DiplomacyRelations, WorldOpinionAveragesTheLivingOthers) {
  Sim sim(relationsWorld(), nullptr);
  GameState& s = sim.state;
  s.setRelation(kArv, kBal, 30);
  s.setRelation(kArv, kKes, -10);
  s.setRelation(kArv, kSun, 40);
  s.setRelation(kArv, kMir, 99);
  s.countries[kMir].alive = false;
  EXPECT_DOUBLE_EQ(sim.diplomacy().worldOpinion(kArv), 20);
  for (int c : {kBal, kKes, kSun}) s.countries[c].alive = false;
  EXPECT_EQ(sim.diplomacy().worldOpinion(kArv), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The derived lookups of the world: provinces by owner and controller, coasts,
// working bases, armies by province and id, land neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"
#include "support/scenario_test_util.h"

namespace dravik {
// Fills a small world by hand, rebuilds its index and compares the lists that come out with
// expected ones. State is written straight into `sim.state`, which the index does not notice by
// itself, so a rebuild stands between a change and the check unless the test is about stale data.
// Provinces, bases and buildings come first, then armies, then land borders, whose cache has an
// invalidation of its own. The last test leaves the fixture and compares a fast lookup with its
// slower definition on both real atlases.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

// Tells only whether the province is present, so a province listed twice looks the same as one
// listed once. The test that cares about duplicates uses std::count instead.
bool has(const std::vector<int>& list, int province) {
  return std::find(list.begin(), list.end(), province) != list.end();
}

// Which per-country lists of which countries name the province.
std::vector<std::string> listings(const WorldIndex& index, int province) {
  // Entries come out by country number first, then in the fixed order owned, controlled, coasts,
  // airBases, navalBases. The comparison is exact, so expected lists must be written in that
  // order: land of country 0 held by country 1 gives "0:owned" before "1:controlled".
  std::vector<std::string> found;
  for (int k = 0; k < c::count; ++k) {
    const std::string who = std::to_string(k) + ":";
    if (has(index.owned(k), province)) found.push_back(who + "owned");
    if (has(index.controlled(k), province)) found.push_back(who + "controlled");
    if (has(index.coasts(k), province)) found.push_back(who + "coasts");
    if (has(index.airBases(k), province)) found.push_back(who + "airBases");
    if (has(index.navalBases(k), province)) found.push_back(who + "navalBases");
  }
  return found;
}

TEST(WorldIndex, ProvincesByOwnerAndByController) {
  // An occupier of -1 means the owner itself controls the province, and an owner of -1 means
  // neutral land.
  struct Case {
    const char* what;
    int province;
    int owner;
    int occupier;
    std::vector<std::string> expected;
  };
  // Ownership and control part ways under occupation: only the "owned" entry stays with the owner,
  // while the coast and the working base move to whoever controls the land. With neither owner nor
  // occupier, no country lists the province, even though it has a base.
  const Case cases[] = {
      {"own coastal land with an air base",
       p::arvCape,
       c::arvand,
       -1,
       {"0:owned", "0:controlled", "0:coasts", "0:airBases"}},
      {"occupied: the occupier controls it, its coast and its base",
       p::arvCape,
       c::arvand,
       c::baltora,
       {"0:owned", "1:controlled", "1:coasts", "1:airBases"}},
      {"neutral land is listed nowhere", p::frontier, -1, -1, {}},
      {"occupied neutral land only for the occupier",
       p::frontier,
       -1,
       c::sundar,
       {"3:controlled", "3:coasts", "3:airBases"}},
      {"inland province has no coast",
       p::arvHighland,
       c::arvand,
       -1,
       {"0:owned", "0:controlled", "0:airBases"}},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    ProvinceState& province = sim.state.provinces[k.province];
    province.owner = k.owner;
    province.occupier = k.occupier;
    // A full-condition air base goes into every case, so a missing "airBases" entry can only come
    // from who controls the land, not from the base itself.
    province.buildings.push_back({BuildingType::airBase, 1, 1.0});
    // The owner, occupier and buildings were written after the Sim was constructed, so its index
    // still describes the untouched fixture until this call.
    sim.index.rebuild();
    EXPECT_EQ(listings(sim.index, k.province), k.expected) << k.what;
  }
}

TEST(WorldIndex, ProvinceListsFollowProvinceOrder) {
  Sim sim(fixtureState(), nullptr);
  // No rebuild is called here: a newly constructed Sim already has a filled index. Comparing
  // vectors also checks the order, not just the membership.
  EXPECT_EQ(sim.index.owned(c::kestria), (std::vector<int>{p::kesMarsh, p::kesCapital}));
  EXPECT_EQ(sim.index.coasts(c::sundar), (std::vector<int>{p::sunWest, p::sunSouth, p::sunIsland}));
}

TEST(WorldIndex, OnlyBasesAboveTwoTenthsConditionWork) {
  // The flags say in which of the two lists the base must put its province.
  struct Case {
    BuildingType type;
    double condition;
    bool air;
    bool naval;
  };
  // The limit is strict: 0.2 is still out of action and 0.21 works. An army base at full condition
  // shows that its type keeps it out of both lists, whatever its condition.
  const Case cases[] = {
      {BuildingType::airBase, 0.2, false, false},   {BuildingType::airBase, 0.21, true, false},
      {BuildingType::navalBase, 0.2, false, false}, {BuildingType::navalBase, 0.21, false, true},
      {BuildingType::armyBase, 1.0, false, false},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    // The false cases also rely on arvWest having no working base of its own in the fixture, as
    // one would put the province in the list regardless of the building added here.
    sim.state.provinces[p::arvWest].buildings.push_back({k.type, 2, k.condition});
    sim.index.rebuild();
    EXPECT_EQ(has(sim.index.airBases(c::arvand), p::arvWest), k.air) << toName(k.type) << " " << k.condition;
    EXPECT_EQ(has(sim.index.navalBases(c::arvand), p::arvWest), k.naval)
        << toName(k.type) << " " << k.condition;
  }
}

// The same index rebuilt after each change to a province's buildings: the base
// lists must follow the buildings, however the list was written. Counts are
// {air in arvWest, air in arvNorth, naval in arvWest, naval in arvNorth}.
TEST(WorldIndex, BaseListsFollowBuildingChangesBetweenRebuilds) {
  using Counts = std::array<long, 4>;
  // `apply` is a plain function pointer, so the lambdas cannot capture anything. That is why the
  // saved building list is handed in as an argument.
  struct Case {
    const char* change;
    void (*apply)(GameState&, const BuildingList& before);
    Counts counts;
  };
  const Case cases[] = {
      {"left alone", [](GameState&, const BuildingList&) {}, {1, 0, 1, 0}},
      {"air base worn down",
       [](GameState& s, const BuildingList&) { s.provinces[p::arvWest].buildings.edit()[0].condition = 0.1; },
       {0, 0, 1, 0}},
      {"naval base removed",
       [](GameState& s, const BuildingList&) {
         // Position 1 is the naval base, because the setup below writes the air base first. The
         // air count must stay at 1.
         BuildingList& list = s.provinces[p::arvWest].buildings;
         list.erase(list.begin() + 1);
       },
       {1, 0, 0, 0}},
      {"second air base built",
       [](GameState& s, const BuildingList&) {
         // Each working base adds an entry, so two air bases in one province list that province
         // twice and the count becomes 2.
         s.provinces[p::arvWest].buildings.push_back({BuildingType::airBase, 1, 1.0});
       },
       {2, 0, 1, 0}},
      {"cleared, then the old list copied back",
       [](GameState& s, const BuildingList& before) {
         // The list ends with the same content it had at the first rebuild, though it was emptied
         // and written again in between. The base lists must come out unchanged.
         s.provinces[p::arvWest].buildings.clear();
         s.provinces[p::arvWest].buildings = before;
       },
       {1, 0, 1, 0}},
      {"moved to another province",
       [](GameState& s, const BuildingList&) {
         // Both bases travel together, and the source must no longer count any: {1, 0, 1, 0} turns
         // into {0, 1, 0, 1}.
         s.provinces[p::arvNorth].buildings = std::move(s.provinces[p::arvWest].buildings);
       },
       {0, 1, 0, 1}},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    BuildingList& west = sim.state.provinces[p::arvWest].buildings;
    west = BuildingList{BuildingInstance{BuildingType::airBase, 1, 1.0},
                        BuildingInstance{BuildingType::navalBase, 1, 1.0}};
    // Emptied so that the counts for arvNorth start from zero and only the move can raise them.
    sim.state.provinces[p::arvNorth].buildings.clear();
    // Taken by value before the change. It has to keep both bases while the province's own list is
    // edited or cleared, or the copy-back case would restore nothing.
    const BuildingList before = west;
    // This first rebuild gives the index lists of the old buildings to hold on to. Without it the
    // second rebuild would never be asked to notice a difference.
    sim.index.rebuild();
    k.apply(sim.state, before);
    sim.index.rebuild();
    const auto& air = sim.index.airBases(c::arvand);
    const auto& naval = sim.index.navalBases(c::arvand);
    // std::count rather than `has`, so a duplicate or a leftover entry shows up as a wrong number.
    const Counts counts = {std::count(air.begin(), air.end(), p::arvWest),
                           std::count(air.begin(), air.end(), p::arvNorth),
                           std::count(naval.begin(), naval.end(), p::arvWest),
                           std::count(naval.begin(), naval.end(), p::arvNorth)};
    EXPECT_EQ(counts, k.counts) << k.change;
  }
}

// An index kept from one rebuild to the next must list what a fresh index of the
// changed world lists, whatever moved in between.
TEST(WorldIndex, KeptIndexMatchesAFreshOneAfterEachChange) {
  struct Case {
    const char* change;
    void (*apply)(GameState&);
  };
  // Each case changes one thing an index might track: owner, occupier, foreign bases or buildings.
  // The last ones combine a harmless change with one that matters, in both orders.
  const Case cases[] = {
      {"nothing", [](GameState&) {}},
      {"province changes owner", [](GameState& s) { s.provinces[p::arvWest].owner = c::baltora; }},
      {"province occupied", [](GameState& s) { s.provinces[p::arvWest].occupier = c::kestria; }},
      {"occupation lifted", [](GameState& s) { s.provinces[p::sunIsland].occupier = -1; }},
      {"province left neutral", [](GameState& s) { s.provinces[p::kesMarsh].owner = -1; }},
      {"foreign base gone", [](GameState& s) { s.bases.clear(); }},
      {"second foreign base",
       [](GameState& s) {
         // The arguments after the id are the base's owner, the host country, the province, the
         // kind and the day it becomes ready.
         s.bases.emplace_back(s.newId(), c::baltora, c::arvand, p::arvCapital, BaseKind::naval, 0);
       }},
      {"foreign base not ready yet", [](GameState& s) { s.bases.front().readyDay = 100; }},
      {"base built in an occupied province",
       [](GameState& s) {
         s.provinces[p::sunIsland].buildings.push_back({BuildingType::airBase, 1, 1.0});
       }},
      // Buildings that leave the working bases as they were leave the lists standing.
      {"farm built beside the air base",
       [](GameState& s) {
         s.provinces[p::arvWest].buildings.push_back({BuildingType::farm, 1, 1.0});
       }},
      {"air base worn, still working",
       [](GameState& s) { s.provinces[p::arvWest].buildings.edit()[0].condition = 0.5; }},
      {"farm built, then a base further on",
       [](GameState& s) {
         // The first changed province leaves the working bases as they were, the second does not.
         // A rebuild that judged by the first difference alone would miss the new naval base.
         s.provinces[p::arvWest].buildings.push_back({BuildingType::farm, 1, 1.0});
         s.provinces[p::arvCapital].buildings.push_back({BuildingType::navalBase, 1, 1.0});
       }},
      {"base worn out, then a farm further on",
       [](GameState& s) {
         // The reverse order: the change that matters comes first, and the harmless farm after it
         // must not cancel it.
         s.provinces[p::arvWest].buildings.edit()[0].condition = 0.1;
         s.provinces[p::arvCapital].buildings.push_back({BuildingType::farm, 1, 1.0});
       }},
      {"farm built, then the province changes owner",
       [](GameState& s) {
         // The farm alone would let the base lists stand, but the change of owner must still reach
         // the owned list. The province stays occupied by Baltora, so its controller does not
         // change.
         s.provinces[p::arvWest].buildings.push_back({BuildingType::farm, 1, 1.0});
         s.provinces[p::sunIsland].owner = c::arvand;
       }},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    GameState& s = sim.state;
    // The starting world has something for each case to take away: an occupation to lift, an air
    // base to wear down, and a foreign base that is ready from day 0 and can be removed or
    // delayed.
    s.provinces[p::sunIsland].occupier = c::baltora;
    s.provinces[p::arvWest].buildings.push_back({BuildingType::airBase, 1, 1.0});
    s.bases.emplace_back(s.newId(), c::baltora, c::arvand, p::arvWest, BaseKind::air, 0);
    sim.index.rebuild();
    k.apply(s);
    sim.index.rebuild();
    // A second index over the same changed state has nothing kept from before, so it serves as the
    // reference for the one that lived through the change.
    WorldIndex fresh(sim);
    fresh.rebuild();
    // Runs one step past both ends of the country list, so the kept and the fresh index must also
    // agree for ids that belong to no country.
    for (int country = -1; country <= c::count; ++country) {
      EXPECT_EQ(sim.index.owned(country), fresh.owned(country)) << k.change << ", country " << country;
      EXPECT_EQ(sim.index.controlled(country), fresh.controlled(country))
          << k.change << ", country " << country;
      EXPECT_EQ(sim.index.coasts(country), fresh.coasts(country)) << k.change << ", country " << country;
      EXPECT_EQ(sim.index.airBases(country), fresh.airBases(country)) << k.change << ", country " << country;
      EXPECT_EQ(sim.index.navalBases(country), fresh.navalBases(country))
          << k.change << ", country " << country;
    }
  }
}

TEST(WorldIndex, ForeignBasesCountForTheirOwnerFromTheirReadyDay) {
  struct Case {
    BaseKind kind;
    std::int64_t day;
    bool air;
    bool naval;
  };
  // The ready day itself counts: with readiness on day 10, day 9 gives nothing and day 10 gives
  // the base. A shipyard serves as a naval base, while an army base enters neither list.
  const Case cases[] = {
      {BaseKind::air, 9, false, false},      {BaseKind::air, 10, true, false},
      {BaseKind::naval, 9, false, false},    {BaseKind::naval, 10, false, true},
      {BaseKind::shipyard, 10, false, true}, {BaseKind::army, 10, false, false},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    sim.state.bases.emplace_back(sim.state.newId(), c::baltora, c::arvand, p::arvWest, k.kind, 10);
    // Set before the rebuild so that the lists are made with this day in view.
    sim.state.day = k.day;
    sim.index.rebuild();
    const std::string what = std::string(toName(k.kind)) + " on day " + std::to_string(k.day);
    EXPECT_EQ(has(sim.index.airBases(c::baltora), p::arvWest), k.air) << what;
    EXPECT_EQ(has(sim.index.navalBases(c::baltora), p::arvWest), k.naval) << what;
    EXPECT_TRUE(sim.index.airBases(c::arvand).empty()) << "the host gains nothing";
  }
}

// Three armies share one province: one hostile to its owner, one of the same country but at sea,
// and one of a country at peace with the owner. Together they separate presence, hostility and
// ownership.
struct ArmiesWorld {
  ArmiesWorld() : sim(fixtureState(), nullptr) {
    GameState& s = sim.state;
    // This war is what makes Baltora's armies hostile to Arvand. Sundar takes no part, so its army
    // must never appear among the hostile ones.
    War war;
    war.id = s.newId();
    war.attackers = {c::baltora};
    war.defenders = {c::arvand};
    s.wars.push_back(war);
    standing = s.newId();
    s.armies.emplace_back(standing, c::baltora, "برية", p::arvCapital, UnitMap{{UnitType::infantry, 3}});
    sailing = s.newId();
    s.armies.emplace_back(sailing, c::baltora, "بحرية", p::arvCapital, UnitMap{{UnitType::infantry, 2}});
    // The army keeps arvCapital as its province; the sea target alone marks it as sailing.
    s.armies.back().seaTarget = p::arvCape;
    friendly = s.newId();
    s.armies.emplace_back(friendly, c::sundar, "صديقة", p::arvCapital, UnitMap{{UnitType::infantry, 1}});
    // Must follow the last emplace_back, since growing the vector can move the armies already in
    // it.
    sim.index.rebuild();
  }
  // Two overloads, one for a list of pointers and one for ArmyList, so the checks compare ids and
  // not addresses.
  static std::vector<std::int64_t> ids(const std::vector<Army*>& armies) {
    std::vector<std::int64_t> out;
    for (const Army* a : armies) out.push_back(a->id);
    return out;
  }
  static std::vector<std::int64_t> ids(const ArmyList& armies) {
    std::vector<std::int64_t> out;
    for (const Army& a : armies) out.push_back(a.id);
    return out;
  }
  Sim sim;
  std::int64_t standing = 0, sailing = 0, friendly = 0;
};

TEST(WorldIndex, AnArmyAtSeaIsFoundByIdButStandsNowhere) {
  ArmiesWorld w;
  const WorldIndex& index = w.sim.index;
  EXPECT_EQ(ArmiesWorld::ids(index.armiesAt(p::arvCapital)),
            (std::vector<std::int64_t>{w.standing, w.friendly}));
  // Of the three armies, the sailing one is left out for being at sea and Sundar's for being at
  // peace.
  EXPECT_EQ(ArmiesWorld::ids(index.hostileArmiesAt(p::arvCapital, c::arvand)),
            (std::vector<std::int64_t>{w.standing}));
  // The list by country does include the army at sea, unlike the list by province.
  EXPECT_EQ(ArmiesWorld::ids(index.armiesOf(c::baltora)), (std::vector<std::int64_t>{w.standing, w.sailing}));
  ASSERT_NE(index.armyById(w.sailing), nullptr);
  EXPECT_EQ(index.armyById(w.sailing)->name, "بحرية");
  EXPECT_EQ(index.armyById(999999), nullptr);
  EXPECT_TRUE(index.armiesAt(p::arvWest).empty());
  EXPECT_TRUE(index.hostileArmiesAt(p::arvWest, c::arvand).empty());
}

TEST(WorldIndex, ArmiesRemovedSinceTheRebuildAreNeverHandedOut) {
  ArmiesWorld w;
  std::vector<Army>& armies = w.sim.state.armies;
  // Erasing shifts the others down: the sailing army now sits in slot 0, where the standing one
  // was, and the friendly one moves from slot 2 to slot 1. A lookup that relied on the old slot
  // would return the wrong army or read past the end.
  armies.erase(armies.begin());  // the standing army is disbanded; no rebuild yet
  EXPECT_EQ(w.sim.index.armyById(w.standing), nullptr);
  ASSERT_NE(w.sim.index.armyById(w.friendly), nullptr);
  EXPECT_EQ(w.sim.index.armyById(w.friendly)->id, w.friendly);
  // The index still remembers armies in this province from its last rebuild, so both `empty` and
  // `size` have to look at what is really left.
  armies.clear();
  EXPECT_TRUE(w.sim.index.armiesAt(p::arvCapital).empty());
  EXPECT_EQ(w.sim.index.armiesAt(p::arvCapital).size(), 0u);
}

TEST(WorldIndex, CountriesOutsideTheListHaveEmptyLists) {
  Sim sim(fixtureState(), nullptr);
  // Below the list, just past its end and far beyond it: each must answer with an empty list
  // instead of reading out of bounds.
  for (int country : {-1, c::count, 1000}) {
    EXPECT_TRUE(sim.index.owned(country).empty());
    EXPECT_TRUE(sim.index.controlled(country).empty());
    EXPECT_TRUE(sim.index.coasts(country).empty());
    EXPECT_TRUE(sim.index.airBases(country).empty());
    EXPECT_TRUE(sim.index.navalBases(country).empty());
    EXPECT_TRUE(sim.index.landNeighbors(country).empty());
  }
  EXPECT_TRUE(sim.index.armiesAt(-1).empty());
  EXPECT_TRUE(sim.index.armiesAt(p::count).empty());
}

TEST(WorldIndex, LandNeighboursByOwnersOnlyAndCachedUntilBordersChange) {
  Sim sim(fixtureState(), nullptr);
  WorldIndex& index = sim.index;
  EXPECT_EQ(index.landNeighbors(c::arvand), (std::set<int>{c::baltora, c::kestria, c::sundar}));
  EXPECT_EQ(index.landNeighbors(c::baltora), (std::set<int>{c::arvand, c::kestria}));
  EXPECT_EQ(index.landNeighbors(c::sundar),
            (std::set<int>{c::arvand, c::kestria}));   // the frontier is no one's
  EXPECT_TRUE(index.landNeighbors(c::mirel).empty());  // an island

  // Occupation moves no border.
  sim.state.provinces[p::sunWest].occupier = c::baltora;
  index.rebuild();
  // `_computeNeighbors` works the borders out anew, so this result cannot just be the cached
  // answer from above. If occupation counted, Sundar would appear here, as it does once sunWest
  // really changes owner.
  EXPECT_EQ(index._computeNeighbors()[c::baltora], (std::set<int>{c::arvand, c::kestria}));

  // A province changes hands: the cache keeps the old borders until invalidated.
  sim.state.provinces[p::sunWest].occupier = -1;
  sim.state.provinces[p::sunWest].owner = c::baltora;
  // A rebuild renews the province lists but leaves the neighbour cache alone. Whoever changes an
  // owner must also call `invalidateBorders`, or `landNeighbors` keeps answering with the old
  // borders.
  index.rebuild();
  EXPECT_EQ(index.landNeighbors(c::baltora), (std::set<int>{c::arvand, c::kestria}));
  EXPECT_EQ(index._computeNeighbors()[c::baltora], (std::set<int>{c::arvand, c::kestria, c::sundar}));
  index.invalidateBorders();
  EXPECT_EQ(index.landNeighbors(c::baltora), (std::set<int>{c::arvand, c::kestria, c::sundar}));
  // Sundar touched Arvand only through the province it lost.
  EXPECT_EQ(index.landNeighbors(c::sundar), (std::set<int>{c::baltora, c::kestria}));
}

// The capacity pass asks, of every province each day, whether it is another country's home
// province: the inline answer is the atlas's, for every province of both eras and any owner,
// an owner outside the list or with no atlas id included.
TEST(WorldIndex, HeldAwayFromHomeIsSomeHomeButNotTheOwners) {
  for (const bool medieval : {false, true}) {
    SCOPED_TRACE(medieval ? "1200" : "2026");
    ScenarioBuilder builder(medieval ? realMedievalAtlas() : realWorldAtlas(), nullptr);
    std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, medieval ? "" : "USA",
                                             std::string(medieval ? kMedievalScenario : "world2026"), 2026);
    const WorldIndex& index = sim->index;
    const int provinces = static_cast<int>(sim->state.provinces.size());
    const int n = sim->state.n();
    // The pairs are counted and checked once at the end, so a broken lookup gives one failure and
    // not one for every province and owner.
    int wrong = 0, away = 0, ownHome = 0, owned = 0;
    // Starts before the first province and ends one past the last, so the unchecked ends of the
    // range are asked about too.
    for (int province = -1; province <= provinces; ++province) {
      owned += province >= 0 && province < provinces &&
               sim->state.provinces[static_cast<std::size_t>(province)].owner >= 0;
      // Covers -1 for no owner, and n and n + 1, which lie outside the country list.
      for (int owner = -1; owner <= n + 1; ++owner) {
        // The definition in two slower calls: the province is somebody's home, and that somebody
        // is not this owner.
        const bool expected = index.hasHome(province) && !index.isHomeOf(province, owner);
        const bool got = index.heldAwayFromHome(province, owner);
        wrong += got != expected;
        away += got;
        // Each owned province can add at most one here, when the loop reaches its real owner.
        // Equality with `owned` below therefore means that no owned province starts away from
        // home.
        ownHome += province >= 0 && province < provinces && owner >= 0 &&
                   sim->state.provinces[static_cast<std::size_t>(province)].owner == owner && !got;
      }
    }
    EXPECT_EQ(wrong, 0);
    // Both answers occur: every owned province starts at home, and is away under other owners.
    EXPECT_EQ(ownHome, owned);
    // Guards against a lookup that always says no, which would pass the check on `ownHome`.
    EXPECT_GT(away, 0);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

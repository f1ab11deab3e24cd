// The computer's land armies: enemies, targets within reach, the march home,
// peacetime posts, war positions, and the automatic defence of idle armies.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "ai/ai_military_test_util.h"
#include "engine/war/military_system.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;

const UnitMap kCorps{{U::infantry, 20'000}, {U::tankGen4, 200}};
const UnitMap kBrigade{{U::infantry, 5'000}, {U::tankGen3, 40}};
const UnitMap kPatrol{{U::infantry, 500}};

// A ceasefire includes its last day: on day 10, a value of 10 still suspends the war, while 9 has
// run out and -1 means there is none.
TEST(AiArmyControl, EnemiesLeaveOutWarsInCeasefire) {
  struct Case {
    const char* name;
    std::int64_t ceasefireUntil;
    bool enemies;
  };
  const Case cases[] = {{"no ceasefire", -1, true},
                        {"ceasefire ended yesterday", 9, true},
                        {"ceasefire until today", 10, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::AiMilitaryWorld w;
    w.s().day = 10;
    w.war(c::baltora, c::kestria);
    // Baltora is named second here and first in the other war, so both sides of a war are covered.
    // This war has no ceasefire and must remain in every row.
    w.war(c::sundar, c::baltora);
    // front() is the war with Kestria, the first one declared, so only that enemy may drop out.
    w.s().wars.front().ceasefireUntil = k.ceasefireUntil;
    const std::vector<int> expected =
        k.enemies ? std::vector<int>{c::kestria, c::sundar} : std::vector<int>{c::sundar};
    EXPECT_EQ(w.planner()._enemies(c::baltora), expected);
  }
}

TEST(AiArmyControl, BestTarget) {
  struct Case {
    const char* name;
    std::function<void(test::AiMilitaryWorld&)> setUp;
    int owner;
    int at;
    // An empty value means that the army finds nothing worth attacking.
    std::optional<int> target;
  };
  // From the north of Baltora, at war with Arvand: the Cape (5.3) next door, the Steppe
  // (3.0) a step further, through own land.
  const auto againstArvand = [](test::AiMilitaryWorld& w) { w.war(c::baltora, c::arvand); };
  // Kestria holds only Baltora's delta; Arvand holds Kestria and may cross Baltora.
  const auto deltaFarAway = [](test::AiMilitaryWorld& w) {
    w.war(c::arvand, c::kestria);
    w.treaty(TreatyType::militaryAccess, c::arvand, c::baltora);
    // Taking both of Kestria's home provinces leaves the delta as its only holding, so distance
    // and value alone decide whether a target is found.
    w.occupy(p::kesMarsh, c::arvand);
    w.occupy(p::kesCapital, c::arvand);
    w.occupy(p::balDelta, c::kestria);
    // The large population lifts the delta's score above the floor of -5. The last row uses the
    // same layout and start without it and gets no target.
    w.province(p::balDelta).population = 10'000'000;
  };
  const Case cases[] = {
      {"the best enemy land within reach", againstArvand, c::baltora, p::balNorth, p::arvCape},
      {"a defender stronger than 0.85 of the army counts against",
       [&](test::AiMilitaryWorld& w) {
         againstArvand(w);
         // The corps pulls the Cape's 5.3 below the Steppe's 3.0, so the choice moves one step
         // further.
         w.add(50, c::arvand, p::arvCape, kCorps);
       },
       c::baltora, p::balNorth, p::arvSteppe},
      {"a weaker defender does not",
       [&](test::AiMilitaryWorld& w) {
         againstArvand(w);
         w.add(50, c::arvand, p::arvCape, kPatrol);
       },
       c::baltora, p::balNorth, p::arvCape},
      {"an own army already there",
       [&](test::AiMilitaryWorld& w) {
         againstArvand(w);
         // The patrol is Baltora's own, so the Cape is already taken care of and the next best
         // target is chosen.
         w.add(50, c::baltora, p::arvCape, kPatrol);
       },
       c::baltora, p::balNorth, p::arvSteppe},
      {"own land the enemy holds comes first",
       [&](test::AiMilitaryWorld& w) {
         againstArvand(w);
         w.occupy(p::balEast, c::arvand);
       },
       c::baltora, p::balNorth, p::balEast},
      {"never across neutral land or land it may not enter",
       [](test::AiMilitaryWorld& w) { w.war(c::baltora, c::sundar); }, c::baltora, p::balSouth, std::nullopt},
      {"land it may enter leads on, to the capital beyond",
       [](test::AiMilitaryWorld& w) {
         w.war(c::baltora, c::sundar);
         // The right of passage is the only difference from the row above, where the same war
         // gives no target because Kestria's land blocks the way.
         w.treaty(TreatyType::militaryAccess, c::baltora, c::kestria);
       },
       c::baltora, p::balSouth, p::sunWest},
      {"six steps away", deltaFarAway, c::arvand, p::arvCapital, p::balDelta},
      {"seven steps away", deltaFarAway, c::arvand, p::arvWest, std::nullopt},
      {"nothing scores above -5",
       [](test::AiMilitaryWorld& w) {
         w.war(c::arvand, c::kestria);
         w.occupy(p::kesMarsh, c::arvand);
         w.province(p::kesCapital).occupier = c::arvand;
         w.occupy(p::balDelta, c::kestria);
         w.treaty(TreatyType::militaryAccess, c::arvand, c::baltora);
       },
       c::arvand, p::arvCapital, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::AiMilitaryWorld w;
    // Runs before the tested army is added, so these lambdas may use ids such as 50 but cannot
    // refer to army 1.
    k.setUp(w);
    const Army& army = w.add(1, k.owner, k.at, kBrigade);
    const std::vector<int> enemies = w.planner()._enemies(k.owner);
    EXPECT_EQ(w.planner()._bestTarget(k.owner, army, enemies), k.target);
  }
}

// The search may start on foreign land, as from the Cape. When it starts on own land it must still
// return another province.
TEST(AiArmyControl, NearestOwnProvince) {
  struct Case {
    const char* name;
    int from;
    std::optional<int> nearest;
  };
  const Case cases[] = {
      {"the first own province found", p::arvCape, p::balNorth},
      {"never the start", p::balNorth, p::balCapital},
      {"none over the sea", p::sunIsland, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::AiMilitaryWorld w;
    EXPECT_EQ(w.planner()._nearestOwn(c::baltora, k.from), k.nearest);
  }
}

// Baltora is hostile to Arvand (-50, its north and woods face it) and Kestria (-20, the hills).
struct PeaceWorld : test::AiMilitaryWorld {
  PeaceWorld() {
    s().setRelation(c::baltora, c::arvand, -50);
    // Even -20 is hostile enough to earn the hills a post, while the friendly 30 with Sundar earns
    // none.
    s().setRelation(c::baltora, c::kestria, -20);
    s().setRelation(c::baltora, c::sundar, 30);
  }
};

TEST(AiArmyControl, PeacetimePosts) {
  struct Case {
    const char* name;
    std::int64_t day;
    std::function<void(PeaceWorld&)> setUp;
    // Listed by army id. An army without orders is expected at the province where it stands.
    std::vector<int> destinations;  // of armies 1 to 5
  };
  const Case cases[] = {
      {"capital first, then the posts, then the capital",
       10,
       [](PeaceWorld&) {},
       {p::balCapital, p::balNorth, p::balWoods, p::balHills, p::balCapital}},
      {"only on every tenth day",
       11,
       [](PeaceWorld&) {},
       {p::balCentral, p::balCentral, p::balCentral, p::balCentral, p::balCapital}},
      {"a marching army keeps its march and takes no place",
       10,
       [](PeaceWorld& w) { w.sim.military().moveArmy(w.army(1), p::balSouth); },
       {p::balSouth, p::balCapital, p::balNorth, p::balWoods, p::balHills}},
      {"an occupied capital is not manned",
       10,
       [](PeaceWorld& w) { w.occupy(p::balCapital, c::sundar); },
       {p::balCentral, p::balNorth, p::balWoods, p::balHills, p::balCapital}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PeaceWorld w;
    w.s().day = k.day;
    // Four equal brigades start in one place, so which post each gets depends on the order of
    // assignment and not on strength or distance.
    for (std::int64_t id = 1; id <= 4; ++id) w.add(id, c::baltora, p::balCentral, kBrigade);
    w.add(5, c::baltora, p::balCapital, kBrigade);
    // Must follow the adds, unlike in the target test, because one row orders army 1 to march.
    k.setUp(w);
    w.planner().controlArmies(c::baltora);
    std::vector<int> got;
    for (std::int64_t id = 1; id <= 5; ++id) got.push_back(w.destination(id));
    EXPECT_EQ(got, k.destinations);
  }
}

TEST(AiArmyControl, PeaceInCeasefire) {
  PeaceWorld w;
  w.s().day = 10;
  w.war(c::baltora, c::arvand);
  // The ceasefire still covers day 10, so Baltora has no active enemy and the peacetime posting
  // applies. Day 10 is also a posting day, and the single army gets the first place, the capital.
  w.s().wars.back().ceasefireUntil = 10;
  w.add(1, c::baltora, p::balCentral, kBrigade);
  w.planner().controlArmies(c::baltora);
  EXPECT_EQ(w.destination(1), p::balCapital);
}

// Baltora at war with Arvand, on a day without strikes.
struct FrontWorld : test::AiMilitaryWorld {
  FrontWorld() {
    // Day 2 is no posting day either, so a move seen in these tests cannot come from the peacetime
    // rules.
    s().day = 2;
    war(c::baltora, c::arvand);
  }
};

TEST(AiArmyControl, WarPositions) {
  struct Case {
    const char* name;
    std::function<void(FrontWorld&)> setUp;
    std::vector<std::pair<std::int64_t, int>> destinations;
  };
  const Case cases[] = {
      {"the strongest guards a pressed capital, the next attacks",
       [](FrontWorld& w) {
         w.add(50, c::arvand, p::balNorth, kPatrol);
         // The weaker brigade has the lower id and is added first, so the corps can be chosen to
         // guard the capital only by its strength.
         w.add(1, c::baltora, p::balWoods, kBrigade);
         w.add(2, c::baltora, p::balCentral, kCorps);
       },
       {{2, p::balCapital}, {1, p::arvSteppe}}},
      {"armies of a joint operation stay",
       [](FrontWorld& w) {
         w.add(50, c::arvand, p::balNorth, kPatrol);
         w.add(2, c::baltora, p::balCentral, kCorps);
         CoalitionOperation op(1, 1, c::baltora, p::arvCape, 5, {c::baltora});
         // Listing army 2 in the operation is what holds it back. In the row above, the same corps
         // under the same pressure went to the capital.
         op.armies.insertOrAssign(2, c::baltora);
         w.s().coalitionOps.push_back(op);
       },
       {{2, p::balCentral}}},
      {"a done joint operation holds nobody",
       [](FrontWorld& w) {
         w.add(2, c::baltora, p::balNorth, kCorps);
         CoalitionOperation op(1, 1, c::baltora, p::arvCape, 5, {c::baltora});
         op.armies.insertOrAssign(2, c::baltora);
         // Only this flag releases the army, which then attacks the Cape although the operation
         // still lists it.
         op.done = true;
         w.s().coalitionOps.push_back(op);
       },
       {{2, p::arvCape}}},
      {"worn out on enemy land goes home",
       [](FrontWorld& w) { w.add(1, c::baltora, p::arvCape, kBrigade).supply = 0.29; },
       {{1, p::balNorth}}},
      {"worn out at home stays",
       [](FrontWorld& w) { w.add(1, c::baltora, p::balNorth, kBrigade).organization = 0.29; },
       {{1, p::balNorth}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FrontWorld w;
    k.setUp(w);
    w.planner().controlArmies(c::baltora);
    for (const auto& [id, destination] : k.destinations) EXPECT_EQ(w.destination(id), destination) << id;
  }
}

TEST(AiArmyControl, PressureSendsIdleArmiesToTheHardestPressedProvince) {
  FrontWorld w;
  // Kestria's army presses the Baltoran jungle, and Kestria holds no land to take.
  w.s().wars.clear();
  w.war(c::baltora, c::kestria);
  // Sundar is no enemy of Baltora here, so with Kestria's land in its hands there is nothing to
  // attack and only the pressed jungle remains as a goal.
  w.occupy(p::kesMarsh, c::sundar);
  w.occupy(p::kesCapital, c::sundar);
  w.add(50, c::kestria, p::balJungle, kBrigade);
  // A patrol is sent against a brigade: this step does not hold back a weaker army, whereas
  // autoDefend does.
  w.add(1, c::baltora, p::balNorth, kPatrol);
  w.planner().controlArmies(c::baltora);
  EXPECT_EQ(w.destination(1), p::balJungle);
}

TEST(AiArmyControl, AMarchIsKeptInSevenOfTenPasses) {
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept);
    FrontWorld w;
    Army& a = w.add(1, c::baltora, p::balCentral, kBrigade);
    w.sim.military().moveArmy(a, p::balSouth);
    // Fixes the outcome of the random choice on the wanted side of 0.7. It stands right before
    // controlArmies so that the prepared draw is the one this pass uses.
    w.nextDraw(kept, 0.7);
    w.planner().controlArmies(c::baltora);
    // When the march is given up, the brigade receives a fresh attack order to the Steppe instead
    // of standing still.
    EXPECT_EQ(w.destination(1), kept ? p::balSouth : p::arvSteppe);
  }
}

// ---- automatic defence ------------------------------------------------------------------------

// Arvand, played by the human, at war with Baltora.
struct DefenceWorld : test::AiMilitaryWorld {
  DefenceWorld() { war(c::baltora, c::arvand); }
  std::vector<std::string> notices() const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices) out.push_back(n.text);
    return out;
  }
};

TEST(AiAutoDefend, IdleArmiesGoWhereTheyAreNeeded) {
  struct Case {
    const char* name;
    std::function<void(DefenceWorld&)> setUp;
    std::vector<std::pair<std::int64_t, int>> destinations;
  };
  const Case cases[] = {
      {"two armies never share a destination",
       [](DefenceWorld& w) {
         w.add(50, c::baltora, p::arvNorth, kPatrol);
         w.add(1, c::arvand, p::arvCapital, kBrigade);
         // The second army is fit to move as well, but the threatened north is already assigned,
         // so it stays at the Cape.
         w.add(2, c::arvand, p::arvCape, kBrigade);
       },
       {{1, p::arvNorth}, {2, p::arvCape}}},
      {"too weak for the attacker",
       [](DefenceWorld& w) {
         w.add(50, c::baltora, p::arvNorth, kCorps);
         // The patrol stays in the capital because the corps in the north is too strong for it.
         w.add(1, c::arvand, p::arvCapital, kPatrol);
       },
       {{1, p::arvCapital}}},
      {"own land the enemy took is retaken",
       [](DefenceWorld& w) {
         w.occupy(p::arvCape, c::baltora);
         w.add(1, c::arvand, p::arvNorth, kBrigade);
       },
       {{1, p::arvCape}}},
      {"not while the enemy holds it too strongly",
       [](DefenceWorld& w) {
         w.occupy(p::arvCape, c::baltora);
         // With this corps at the Cape, the brigade that retook it in the row above now stays in
         // the north.
         w.add(50, c::baltora, p::arvCape, kCorps);
         w.add(1, c::arvand, p::arvNorth, kBrigade);
       },
       {{1, p::arvNorth}}},
      {"low organisation stays",
       [](DefenceWorld& w) {
         w.add(50, c::baltora, p::arvNorth, kPatrol);
         // Position and enemy match the first row, where this brigade did march, so the low
         // organisation alone keeps it in place.
         w.add(1, c::arvand, p::arvCapital, kBrigade).organization = 0.44;
       },
       {{1, p::arvCapital}}},
      {"low supply stays",
       [](DefenceWorld& w) {
         w.add(50, c::baltora, p::arvNorth, kPatrol);
         w.add(1, c::arvand, p::arvCapital, kBrigade).supply = 0.34;
       },
       {{1, p::arvCapital}}},
      {"a marching army keeps its march",
       [](DefenceWorld& w) {
         w.add(50, c::baltora, p::arvNorth, kPatrol);
         // The threatened north would draw an idle army, but the order to the west is already
         // running and must survive the pass.
         w.sim.military().moveArmy(w.add(1, c::arvand, p::arvCapital, kBrigade), p::arvWest);
       },
       {{1, p::arvWest}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DefenceWorld w;
    k.setUp(w);
    w.planner().autoDefend(c::arvand);
    for (const auto& [id, destination] : k.destinations) EXPECT_EQ(w.destination(id), destination) << id;
  }
}

TEST(AiAutoDefend, TellsTheOwnerOnce) {
  DefenceWorld w;
  w.add(50, c::baltora, p::arvNorth, kPatrol);
  w.add(1, c::arvand, p::arvCapital, kBrigade, "الفيلق الأول");
  w.planner().autoDefend(c::arvand);
  // Exactly one notice for one moved army; fatal, because front() needs an element.
  ASSERT_EQ(w.sim.notices.size(), 1u);
  const SimNotice& n = w.sim.notices.front();
  EXPECT_EQ(n.text, "الفيلق الأول يتحرك تلقائياً للدفاع عن الشمال");
  EXPECT_EQ(n.kind, NoticeKind::info);
  // The notice carries the destination and not the army's starting place.
  EXPECT_EQ(n.province, p::arvNorth);
  EXPECT_FALSE(n.pause);
  EXPECT_FALSE(n.alert);

  // Without a war nothing moves.
  DefenceWorld calm;
  // DefenceWorld starts at war, so the war has to be removed for the peaceful case.
  calm.s().wars.clear();
  calm.add(1, c::arvand, p::arvCapital, kBrigade);
  // Own land held by Baltora is a reason to march during a war, so the army standing still shows
  // that autoDefend does nothing without one.
  calm.occupy(p::arvCape, c::baltora);
  calm.planner().autoDefend(c::arvand);
  EXPECT_EQ(calm.destination(1), p::arvCapital);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Orders to one army or to every army of a country: home, hold and stances,
// sending by the best workable deployment, gathering and guarding the borders.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "war/movement_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::MoveWorld;
using U = UnitType;

constexpr int kMe = c::arvand;

struct CommandWorld : MoveWorld {
  CommandWorld() { country(kMe).treasury = 1000; }
  ArmyCommand& command() { return sim.command(); }
  /// Where each army of ours is bound: its last path step, else where it stands.
  std::map<int, int> destinations() {
    std::map<int, int> out;
    for (const Army& a : s().armies)
      if (a.owner == kMe) ++out[a.path.empty() ? a.province : a.path.back()];
    return out;
  }
};

TEST(ArmyCommand, OnlyFreeArmiesTakeArmyWideOrders) {
  CommandWorld w;
  w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
  w.add(2, kMe, p::arvWest, {{U::infantry, 10}}).seaTarget = p::arvCape;
  w.add(3, kMe, p::arvWest, {{U::infantry, 10}}).operation = 7;
  w.add(4, kMe, p::arvWest, {{U::infantry, 10}}).retreating = true;
  w.add(5, kMe, p::arvWest, {{U::shortRangeAirDefense, 3}, {U::longRangeAirDefense, 1}});
  w.add(6, kMe, p::arvWest, {{U::shortRangeAirDefense, 3}, {U::infantry, 1}});
  w.add(7, kMe, p::arvWest, {});
  w.add(8, c::baltora, p::balNorth, {{U::infantry, 10}});
  std::vector<std::int64_t> ids;
  for (Army* a : w.command().commandable(kMe)) ids.push_back(a->id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 6, 7}));
}

TEST(ArmyCommand, OrdersToOneArmy) {
  struct Case {
    const char* name;
    ArmyOrder order;
    void (*setUp)(CommandWorld&, Army&);
    std::optional<std::string> text;
    ArmyStance stance;
    std::vector<int> path;
  };
  const Case cases[] = {
      {"home",
       ArmyOrder::home,
       [](CommandWorld&, Army&) {},
       std::nullopt,
       ArmyStance::balanced,
       {p::arvCapital}},
      {"home while at sea",
       ArmyOrder::home,
       [](CommandWorld&, Army& a) { a.seaTarget = p::arvCape; },
       "الجيش في الطريق الآن",
       ArmyStance::balanced,
       {}},
      {"home already",
       ArmyOrder::home,
       [](CommandWorld&, Army& a) { a.province = p::arvCapital; },
       "الجيش في العاصمة بالفعل",
       ArmyStance::balanced,
       {}},
      {"home with the capital occupied goes to the first province held",
       ArmyOrder::home,
       [](CommandWorld& w, Army& a) {
         a.province = p::arvCape;
         w.province(p::arvCapital).occupier = c::baltora;
       },
       std::nullopt,
       ArmyStance::balanced,
       {p::arvSteppe, p::arvHighland, p::arvForest, p::arvWest}},
      {"home without land",
       ArmyOrder::home,
       [](CommandWorld& w, Army&) {
         for (ProvinceState& pr : w.s().provinces)
           if (pr.owner == kMe) pr.occupier = c::baltora;
       },
       "لا توجد عاصمة نسيطر عليها",
       ArmyStance::balanced,
       {}},
      {"hold",
       ArmyOrder::hold,
       [](CommandWorld&, Army& a) { a.path = {p::arvCapital}; },
       std::nullopt,
       ArmyStance::balanced,
       {}},
      {"defend", ArmyOrder::defend, [](CommandWorld&, Army&) {}, std::nullopt, ArmyStance::defend, {}},
      {"attack", ArmyOrder::attack, [](CommandWorld&, Army&) {}, std::nullopt, ArmyStance::attack, {}},
      {"balanced",
       ArmyOrder::balanced,
       [](CommandWorld&, Army& a) { a.stance = ArmyStance::attack; },
       std::nullopt,
       ArmyStance::balanced,
       {}},
  };
  for (const Case& k : cases) {
    CommandWorld w;
    Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
    k.setUp(w, army);
    w.sim.index.rebuild();
    EXPECT_EQ(w.command().order(army, k.order), k.text) << k.name;
    EXPECT_EQ(army.stance, k.stance) << k.name;
    EXPECT_EQ(army.path, k.path) << k.name;
  }
}

TEST(ArmyCommand, SendingTakesTheLandPlanFirstThenTheQuickest) {
  // To the army's own province: it halts and drops its deployment orders.
  CommandWorld w;
  Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
  army.path = {p::arvCapital};
  army.embarkAt = p::arvCape;
  army.landingGoal = p::arvNorth;
  EXPECT_EQ(w.command().sendTo(army, p::arvWest), std::nullopt);
  EXPECT_TRUE(army.path.empty());
  EXPECT_EQ(army.embarkAt, -1);
  EXPECT_EQ(army.landingGoal, -1);

  // A coast reached by land as well as by sea and air goes by land.
  EXPECT_EQ(w.command().sendTo(army, p::arvCape), std::nullopt);
  EXPECT_FALSE(army.path.empty());
  EXPECT_EQ(army.seaTarget, -1);

  // An island of our own: no land plan, so the quicker of sea and air.
  CommandWorld island;
  island.province(p::sunIsland).owner = kMe;
  island.sim.index.rebuild();
  Army& a = island.add(1, kMe, p::arvCapital, {{U::infantry, 10}});
  const DeployPlan sea = island.sim.deploy().plan(a, p::sunIsland, DeployMode::sea);
  const DeployPlan air = island.sim.deploy().plan(a, p::sunIsland, DeployMode::air);
  ASSERT_FALSE(sea.blocker);
  ASSERT_FALSE(air.blocker);
  EXPECT_EQ(island.command().sendTo(a, p::sunIsland), std::nullopt);
  EXPECT_EQ(a.airlift, air.days < sea.days);
  EXPECT_EQ(a.seaTarget, p::sunIsland);

  struct Case {
    const char* name;
    double treasury;
    int target;
    std::string text;
  };
  const Case refusals[] = {
      // The sea plan costs nothing but a treasury in debt cannot meet even that; the air plan is refused.
      {"only a sea plan, treasury in debt", -5, p::sunIsland, "الخزينة لا تكفي لنقل الجيش"},
      {"no plan: the land plan's blocker", 1000, p::balNorth,
       "الطريق يمر عبر " + island.s().nameOf(c::baltora) + ": تحتاج اتفاق مرور عسكري"},
  };
  for (const Case& k : refusals) {
    CommandWorld r;
    r.province(p::sunIsland).owner = kMe;
    r.country(kMe).treasury = k.treasury;
    r.sim.index.rebuild();
    Army& idle = r.add(1, kMe, p::arvCapital, {{U::infantry, 10}});
    const std::string before = r.saved();
    EXPECT_EQ(r.command().sendTo(idle, k.target), k.text) << k.name;
    EXPECT_EQ(r.saved(), before) << k.name;
  }
}

TEST(ArmyCommand, GatheringCountsWhoSetOutAndWhoFoundNoWay) {
  CommandWorld w;
  w.add(1, kMe, p::arvCapital, {{U::infantry, 10}}).path = {p::arvWest};  // already there: halts
  w.add(2, kMe, p::arvWest, {{U::infantry, 10}});
  w.add(3, kMe, p::arvCape, {{U::infantry, 10}});
  w.add(4, kMe, p::balCentral, {{U::infantry, 10}});  // shut in by closed land, with no coast
  w.add(5, kMe, p::arvWest, {{U::infantry, 10}}).retreating = true;
  EXPECT_EQ(w.command().gather(kMe, p::arvCapital), std::make_pair(2, 1));
  EXPECT_TRUE(w.army(1).path.empty());
  EXPECT_EQ(w.army(2).path.back(), p::arvCapital);
  EXPECT_EQ(w.army(3).path.back(), p::arvCapital);
  EXPECT_TRUE(w.army(5).path.empty());
}

TEST(ArmyCommand, BorderThreats) {
  const double strength = MilitarySystem::powerOf({{U::tankGen4, 100}});
  struct Case {
    const char* name;
    void (*setUp)(CommandWorld&);
    double forest;  // Arvand's forest faces only Sundar's jungle coast
  };
  const Case cases[] = {
      {"at peace, relation 0", [](CommandWorld&) {}, 2},
      {"at war", [](CommandWorld& w) { w.war(kMe, c::sundar); }, 11},
      {"defence pact", [](CommandWorld& w) { w.treaty(TreatyType::defensePact, kMe, c::sundar); }, 0.2},
      {"relation below -20", [](CommandWorld& w) { w.s().setRelation(kMe, c::sundar, -21); }, 5},
      {"relation 20", [](CommandWorld& w) { w.s().setRelation(kMe, c::sundar, 20); }, 1},
      {"their army across the border",
       [](CommandWorld& w) {
         w.add(9, c::sundar, p::sunWest, {{U::tankGen4, 100}});
       },
       2 + strength / 2000},
      {"a third country's army does not count",
       [](CommandWorld& w) {
         w.add(9, c::baltora, p::sunWest, {{U::tankGen4, 100}});
       },
       2},
  };
  for (const Case& k : cases) {
    CommandWorld w;
    k.setUp(w);
    w.sim.index.rebuild();
    std::map<int, double> threat;
    for (const BorderThreat& b : w.command().borders(kMe)) threat[b.province] = b.threat;
    // The cape, the forest, the highland and the steppe touch foreign land; the rest is inland or coast.
    EXPECT_EQ(threat.size(), 4u) << k.name;
    EXPECT_NEAR(threat[p::arvForest], k.forest, 1e-12) << k.name;
    EXPECT_NEAR(threat[p::arvSteppe], 2 + 2, 1e-12) << k.name;  // Kestria and Baltora, one neighbour each
  }
  CommandWorld w;
  w.war(kMe, c::baltora);
  const std::vector<BorderThreat> border = w.command().borders(kMe);
  ASSERT_EQ(border.size(), 4u);
  EXPECT_EQ(border[0].province, p::arvSteppe);  // 2 + 11
  EXPECT_EQ(border[1].province, p::arvCape);    // 11
  for (std::size_t i = 1; i < border.size(); ++i) EXPECT_GE(border[i - 1].threat, border[i].threat);
}

TEST(ArmyCommand, GuardingTheBorders) {
  // An island country has no land border and nothing moves.
  CommandWorld island;
  island.add(1, c::mirel, p::mirel, {{U::infantry, 10}});
  const std::string before = island.saved();
  EXPECT_EQ(island.command().guardBorders(c::mirel), std::make_tuple(0, 0, 0));
  EXPECT_EQ(island.saved(), before);

  // One army, four border provinces: split three times, one part to each.
  CommandWorld one;
  one.add(1, kMe, p::arvCapital, {{U::infantry, 8}, {U::tankGen4, 8}});
  EXPECT_EQ(one.command().guardBorders(kMe), std::make_tuple(4, 4, 4));
  EXPECT_EQ(one.destinations(),
            (std::map<int, int>{{p::arvCape, 1}, {p::arvForest, 1}, {p::arvHighland, 1}, {p::arvSteppe, 1}}));
  for (const Army& a : one.s().armies) {
    EXPECT_EQ(a.stance, ArmyStance::defend);
    EXPECT_EQ(a.soldiers(), 2);
  }

  // One unit of each kind cannot be split: it goes alone to the most threatened province.
  CommandWorld single;
  single.war(kMe, c::baltora);
  single.add(1, kMe, p::arvCapital, {{U::infantry, 1}, {U::tankGen4, 1}});
  EXPECT_EQ(single.command().guardBorders(kMe), std::make_tuple(1, 1, 4));
  EXPECT_EQ(single.destinations(), (std::map<int, int>{{p::arvSteppe, 1}}));

  // Six armies for four provinces: the two most threatened get a second army.
  CommandWorld six;
  six.war(kMe, c::baltora);
  for (int i = 1; i <= 6; ++i) six.add(i, kMe, p::arvCapital, {{U::infantry, 1}});
  EXPECT_EQ(six.command().guardBorders(kMe), std::make_tuple(6, 4, 4));
  EXPECT_EQ(six.destinations(),
            (std::map<int, int>{{p::arvCape, 2}, {p::arvForest, 1}, {p::arvHighland, 1}, {p::arvSteppe, 2}}));

  // An army standing on the border already stays there without counting a move;
  // one that cannot reach any border province halts.
  CommandWorld stuck;
  stuck.add(1, kMe, p::arvSteppe, {{U::infantry, 1}});
  stuck.add(2, kMe, p::balCentral, {{U::infantry, 1}}).path = {p::balValley};
  const auto [moves, guarded, borders] = stuck.command().guardBorders(kMe);
  EXPECT_EQ(guarded, 1);
  EXPECT_EQ(borders, 4);
  EXPECT_EQ(moves, 0);
  EXPECT_TRUE(stuck.army(2).path.empty());
  EXPECT_EQ(stuck.army(2).province, p::balCentral);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

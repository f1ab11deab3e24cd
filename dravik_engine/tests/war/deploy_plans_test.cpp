// Deployments: the plans by land, sea and air, the supplies they burn, and a
// deployment of each kind carried by the daily movement to its end.
#include <gtest/gtest.h>

#include <cmath>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/units.h"
#include "war/military_test_util.h"
#include "war/movement_test_util.h"

namespace dravik {
// Covers a deployment from plan to arrival. A plan is a pure estimate: a blocker if the way is
// closed, the days, the charge and the countries whose access is lacking. deploy() then pays the
// charge and the supplies and writes the orders into the army, as a path, a sea target or an
// onward goal. The daily movement, run through days(), carries those orders out and reports by
// notices. A refused order must leave the state as it was.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::MoveWorld;
using U = UnitType;
using M = DeployMode;

constexpr int kMe = c::arvand;

// The stock is emptied so that the goods of a deployment have to be paid for from the treasury,
// and the three goods it can burn are set to their base price. That makes every bill in these
// tests predictable.
struct DeployWorld : MoveWorld {
  DeployWorld() {
    country(kMe).treasury = 1000;
    country(kMe).stock.fill(0);
    for (Good g : {Good::fuel, Good::food, Good::munitions})
      s().market.prices[enumIndex(g)] = goodDef(g).price;
  }
  DeploySystem& deploy() { return sim.deploy(); }
};

// These refusals come before any mode is looked at, so every plan returned carries the same text,
// with zero days and a single trip.
TEST(DeployPlans, RefusedBeforeAnyModeIsPlanned) {
  struct Case {
    const char* name;
    int target;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*setUp)(DeployWorld&, Army&);
    std::string text;
  };
  const Case cases[] = {
      {"under way", p::arvCape, [](DeployWorld&, Army& a) { a.seaTarget = p::arvNorth; },
       "الجيش في الطريق الآن"},
      {"here already", p::arvWest, [](DeployWorld&, Army&) {}, "الجيش موجود هنا بالفعل"},
      {"neutral land", p::frontier, [](DeployWorld&, Army&) {}, "أرض محايدة لا يمكن دخولها"},
      {"grey land", p::arvCape,
       [](DeployWorld& w, Army&) { w.province(p::arvCape).nuclearScar = NuclearScar{}; }, kGreyLandText},
  };
  for (const Case& k : cases) {
    DeployWorld w;
    Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
    k.setUp(w, army);
    for (const DeployPlan& plan : w.deploy().plans(army, k.target)) {
      EXPECT_EQ(plan.blocker, k.text) << k.name;
      EXPECT_EQ(plan.days, 0) << k.name;
      EXPECT_EQ(plan.trips, 1) << k.name;
    }
  }
  // A march over land may be planned again.
  DeployWorld w;
  Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
  // Marching is told by the path and sailing by seaTarget. Only the latter makes an army count as
  // under way, so this one may still be given a new plan.
  army.path = {p::arvCapital};
  EXPECT_EQ(w.deploy().plan(army, p::arvNorth, M::land).blocker, std::nullopt);
}

TEST(DeployPlans, LandPlansNameTheAccessTheyLack) {
  DeployWorld w;
  const Army& army = w.add(1, kMe, p::arvCapital, {{U::infantry, 10}});
  const DeployPlan home = w.deploy().plan(army, p::arvNorth, M::land);
  EXPECT_EQ(home.blocker, std::nullopt);
  // 3 x 1.4 / 1.12 is 3.75 days.
  EXPECT_NEAR(home.days, 3 * 1.4 / 1.12, 1e-12);
  EXPECT_EQ(home.cost, 0);

  const DeployPlan across = w.deploy().plan(army, p::balNorth, M::land);
  EXPECT_EQ(across.blocker, "الطريق يمر عبر " + w.s().nameOf(c::baltora) + ": تحتاج اتفاق مرور عسكري");
  // The plan is blocked but still names whose agreement would open it, so a caller can ask for
  // that access.
  EXPECT_EQ(across.needAccess, std::vector<int>{c::baltora});

  // Into Sundar the best route crosses Kestria first; both are closed.
  const DeployPlan twoClosed = w.deploy().plan(army, p::sunSouth, M::land);
  // The countries are listed in the order the route enters them, and the text joins them in the
  // same order.
  EXPECT_EQ(twoClosed.needAccess, (std::vector<int>{c::kestria, c::sundar}));
  EXPECT_EQ(twoClosed.blocker, "الطريق يمر عبر " + w.s().nameOf(c::kestria) + " و" + w.s().nameOf(c::sundar) +
                                   ": تحتاج اتفاق مرور عسكري");

  const DeployPlan island = w.deploy().plan(army, p::mirel, M::land);
  EXPECT_EQ(island.blocker, "لا يوجد طريق بري (بحر يفصل بينهما)");
  // With sea in between no agreement would help, so no country is named.
  EXPECT_TRUE(island.needAccess.empty());

  // Half supply stretches the days.
  w.army(1).supply = 0.5;
  // A supply of 0.5 divides the time by 0.75: 3.75 days become 5.
  EXPECT_NEAR(w.deploy().plan(w.army(1), p::arvNorth, M::land).days, 3 * 1.4 / 1.12 / 0.75, 1e-12);
}

TEST(DeployPlans, SeaPlansEmbarkAndLand) {
  DeployWorld w;
  const Army& army = w.add(1, kMe, p::arvHighland, {{U::infantry, 10}});
  const WorldAtlas& atlas = w.sim.atlas();
  // Inland: march to the nearest own coast, the forest; the target's own coast is the landing.
  const DeployPlan toCoast = w.deploy().plan(army, p::arvCape, M::sea);
  ASSERT_EQ(toCoast.blocker, std::nullopt);
  EXPECT_EQ(toCoast.embark, p::arvForest);
  EXPECT_EQ(toCoast.landing, p::arvCape);
  EXPECT_EQ(toCoast.trips, 1);
  const double march = w.sim.military().legDays(army, p::arvForest);
  // The march to the port, then the voyage at 650 km a day, then 2 days on top. A crossing of
  // 1,300 km would take 4 days after the march.
  EXPECT_NEAR(toCoast.days, march + atlas.distanceKm(p::arvForest, p::arvCape) / 650 + 2, 1e-9);

  // An inland target: the controller's coast nearest to it, then the march from there.
  const DeployPlan inland = w.deploy().plan(army, p::arvSteppe, M::sea);
  ASSERT_EQ(inland.blocker, std::nullopt);
  // The army lands in the north because the steppe has no coast. The rest of the way is a march.
  EXPECT_EQ(inland.landing, p::arvNorth);

  struct Case {
    const char* name;
    int owner;
    int from;
    int target;
    std::string text;
    std::vector<int> needAccess;
  };
  // Access is listed only where an agreement would lift the refusal, which is the closed landing
  // in Sundar. The landlocked text is taken from the geography system, so the two cannot drift
  // apart.
  const Case refusals[] = {
      {"a landlocked country", c::kestria, p::kesMarsh, p::arvCape, *w.sim.geo().navyBlocker(c::kestria), {}},
      {"a destination without coast",
       kMe,
       p::arvWest,
       p::kesCapital,
       "دولة الوجهة بلا ساحل؛ جرّب برّاً أو جوّاً",
       {}},
      {"closed at the landing", kMe, p::arvWest, p::sunIsland, "لا تملك حق دخول أراضي سوندار", {c::sundar}},
      {"no coast to board from", kMe, p::balCentral, p::arvCape, "لا يوجد ساحل قريب يمكن الإبحار منه", {}},
  };
  for (const Case& k : refusals) {
    DeployWorld r;
    const Army& a = r.add(1, k.owner, k.from, {{U::infantry, 10}});
    const DeployPlan plan = r.deploy().plan(a, k.target, M::sea);
    EXPECT_EQ(plan.blocker, k.text) << k.name;
    EXPECT_EQ(plan.needAccess, k.needAccess) << k.name;
    EXPECT_EQ(plan.days, 0) << k.name;
  }
}

TEST(DeployPlans, AirPlans) {
  struct Case {
    const char* name;
    void (*setUp)(DeployWorld&);
    UnitMap units;
    std::optional<std::string> text;
    double days;
    double cost;
  };
  // Measured on the fixture atlas itself, so the expected charges follow the map if its
  // coordinates change.
  const double km = MoveWorld().sim.atlas().distanceKm(p::arvWest, p::arvCape);
  // The charge is weight x km / 1000 x 0.00015, plus a flat 1. For 3,000 soldiers over 1,000 km
  // that is 1.45 with own lift and 2.35 with hired lift, since only the distance part is tripled.
  // The days fit one day plus half a day for each trip: 2,000 of lift needs 2 trips and 2 days,
  // 510 needs 6 trips and 4 days.
  const Case cases[] = {
      // 480 of own lift is below 500: 2,000 hired at three times the charge.
      {"own lift 480",
       [](DeployWorld& w) { w.country(kMe).depot[U::transportHelicopter] = 16; },
       {{U::infantry, 3000}},
       std::nullopt,
       2,
       3000 * km / 1000 * 0.00015 * 3 + 1},
      {"own lift 510",
       [](DeployWorld& w) { w.country(kMe).depot[U::transportHelicopter] = 17; },
       {{U::infantry, 3000}},
       std::nullopt,
       4,
       3000 * km / 1000 * 0.00015 + 1},
      {"wings count wherever they are",
       [](DeployWorld& w) {
         // The aircraft stand in another country's capital, not with the army, and still count as
         // own lift.
         w.s().airWings.emplace_back(1, kMe, p::balCapital, AirMission::support,
                                     UnitMap{{U::transportAircraft, 5}});
       },
       {{U::infantry, 3000}},
       std::nullopt,
       3.5,
       3000 * km / 1000 * 0.00015 + 1},
      {"never longer than two weeks",
       [](DeployWorld&) {},
       {{U::tankGen4, 4000}},
       std::nullopt,
       14,
       100'000 * km / 1000 * 0.00015 * 3 + 1},
      {"the treasury short keeps days and cost",
       [](DeployWorld& w) { w.country(kMe).treasury = 1; },
       {{U::infantry, 3000}},
       "الخزينة لا تكفي (" +
           [&] {
             // The refusal quotes the charge to one decimal. A treasury of 1 falls short at any
             // distance, since the flat part alone uses it up.
             char text[32];
             std::snprintf(text, sizeof text, "%.1f", 3000 * km / 1000 * 0.00015 * 3 + 1);
             return std::string(text);
           }() +
           " مليون)",
       2,
       3000 * km / 1000 * 0.00015 * 3 + 1},
  };
  for (const Case& k : cases) {
    DeployWorld w;
    k.setUp(w);
    const Army& army = w.add(1, kMe, p::arvWest, k.units);
    const DeployPlan plan = w.deploy().plan(army, p::arvCape, M::air);
    EXPECT_EQ(plan.blocker, k.text) << k.name;
    // Days and cost are checked for the blocked plan too: a lack of money must not blank the
    // estimate.
    EXPECT_NEAR(plan.days, k.days, 1e-12) << k.name;
    EXPECT_NEAR(plan.cost, k.cost, 1e-9) << k.name;
  }

  // Two provinces at one spot: the charge is still 1 million.
  auto atlas = test::fixtureAtlasEdited([](std::vector<ProvinceDef>& provinces) {
    // Putting the cape on the spot of the west coast makes the distance zero, which leaves just
    // the flat part of the charge.
    provinces[p::arvCape].lon = provinces[p::arvWest].lon;
    provinces[p::arvCape].lat = provinces[p::arvWest].lat;
  });
  MoveWorld same(test::worldOn(atlas));
  same.country(kMe).treasury = 10;
  const Army& army = same.add(1, kMe, p::arvWest, {{U::infantry, 3000}});
  EXPECT_EQ(same.sim.deploy().plan(army, p::arvCape, M::air).cost, 1);
}

// Hostile land is refused at either end without naming any access, since an agreement is no answer
// to a war. Foreign land at peace names the country to ask.
TEST(DeployPlans, AirRefusalsByWhoHoldsBothEnds) {
  struct Case {
    const char* name;
    int from;
    int target;
    void (*setUp)(DeployWorld&);
    std::string text;
    std::vector<int> needAccess;
  };
  const Case cases[] = {
      {"into the enemy",
       p::arvWest,
       p::sunSouth,
       [](DeployWorld& w) { w.war(kMe, c::sundar); },
       "لا إنزال جوي في أرض العدو: انقل الجيش جواً إلى أرض صديقة قريبة",
       {}},
      {"without access",
       p::arvWest,
       p::sunSouth,
       [](DeployWorld&) {},
       "تحتاج اتفاق مرور عسكري أو قاعدة في سوندار",
       {c::sundar}},
      {"from enemy land",
       p::sunSouth,
       p::arvCape,
       [](DeployWorld& w) { w.war(kMe, c::sundar); },
       "لا يمكن الإقلاع من أرض معادية",
       {}},
  };
  for (const Case& k : cases) {
    DeployWorld w;
    k.setUp(w);
    const Army& army = w.add(1, kMe, k.from, {{U::infantry, 10}});
    const DeployPlan plan = w.deploy().plan(army, k.target, M::air);
    EXPECT_EQ(plan.blocker, k.text) << k.name;
    EXPECT_EQ(plan.needAccess, k.needAccess) << k.name;
  }
  // Access, or a ready base of ours, opens the way.
  DeployWorld w;
  const Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 10}});
  // The same flight was refused above for lack of access. Our base in the target province is the
  // only difference.
  w.s().bases.emplace_back(1, kMe, c::sundar, p::sunSouth, BaseKind::air, 0);
  EXPECT_EQ(w.deploy().plan(army, p::sunSouth, M::air).blocker, std::nullopt);
}

// 1200 has no aircraft: the way by air is neither planned nor taken, whatever lift a country holds.
TEST(DeployPlans, The1200WorldHasNoWayByAir) {
  // Declared before the world, so it is destroyed after it and its effect outlasts everything
  // built here.
  ScopedEra modernAfter(Era::modern);
  MoveWorld medieval(fixtureState("medieval1200"));
  medieval.country(kMe).treasury = 1000;
  // At 30 apiece, as 16 make 480 above, these give 1,200 of lift, well over the 500 needed. The
  // refusal therefore cannot come from a lack of aircraft.
  medieval.country(kMe).depot[U::transportHelicopter] = 40;
  Army& army = medieval.add(1, kMe, p::arvWest, {{U::infantry, 3000}});
  const std::vector<DeployPlan> plans = medieval.sim.deploy().plans(army, p::arvCape);
  // The list leaves the air out altogether, while asking for it directly gives a plan with a
  // blocker. Callers must not count on three plans.
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].mode, M::land);
  EXPECT_EQ(plans[1].mode, M::sea);
  EXPECT_EQ(medieval.sim.deploy().plan(army, p::arvCape, M::air).blocker, kNoAirliftText);

  // The order is also sent as a command, the way a player's would be, and must be refused there
  // without touching the state.
  const std::string before = medieval.s().toText();
  const CommandResult result =
      medieval.sim.commands().apply(kMe, GameCommand::deploy(army.id, p::arvCape, M::air));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.msg.value_or("<none>"), kNoAirliftText);
  EXPECT_EQ(medieval.s().toText(), before);

  // Sent anywhere, the army goes by land or sea, never by air.
  EXPECT_EQ(medieval.sim.command().sendTo(army, p::arvCape), std::nullopt);
  EXPECT_FALSE(army.airlift);
}

TEST(DeploySupplies, BillsByModeTargetAndWar) {
  // 2,000 soldiers and 10 tanks.
  const double perDay = unitDef(U::infantry).fuel * 2000 + unitDef(U::tankGen4).fuel * 10;
  struct Case {
    const char* name;
    M mode;
    int target;
    bool war;
    double days;
    GoodMap bill;
  };
  // Food goes by thousands of soldiers, and the tanks add none: 2 x 0.05 x 5 days is 0.5.
  // Munitions are charged only at war and once for the whole move, 2 x 0.03 = 0.06, whatever the
  // days. A march inside our own land is free, but ships and aircraft burn supplies even at home.
  const Case cases[] = {
      {"land inside our own land", M::land, p::arvNorth, false, 5, {}},
      {"land abroad",
       M::land,
       p::sunSouth,
       false,
       5,
       {{Good::fuel, perDay * 5 * 3}, {Good::food, 2 * 0.05 * 5}}},
      {"sea pays at home",
       M::sea,
       p::arvNorth,
       false,
       5,
       {{Good::fuel, perDay * 5 * 5}, {Good::food, 2 * 0.05 * 5}}},
      {"air under a day counts a day",
       M::air,
       p::arvNorth,
       false,
       0.5,
       {{Good::fuel, perDay * 8}, {Good::food, 2 * 0.05}}},
      {"at war munitions once",
       M::land,
       p::sunSouth,
       true,
       5,
       {{Good::fuel, perDay * 5 * 3}, {Good::food, 2 * 0.05 * 5}, {Good::munitions, 2 * 0.03}}},
  };
  for (const Case& k : cases) {
    DeployWorld w;
    if (k.war) w.war(kMe, c::sundar);
    const Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 2000}, {U::tankGen4, 10}});
    EXPECT_EQ(w.deploy().supplies(army, k.target, k.mode, k.days), k.bill) << k.name;
  }
  // Less than 0.01 of a good is not billed.
  DeployWorld w;
  const Army& few = w.add(1, kMe, p::arvWest, {{U::infantry, 100}});
  // A tenth of a thousand soldiers x 0.05 x 1 day. The good is missing from the bill, not present
  // with a zero.
  EXPECT_EQ(w.deploy().supplies(few, p::arvNorth, M::sea, 1).get(Good::food), nullptr);  // 0.005
}

TEST(Deployments, ALandDeploymentMarchesAndPaysOnlyAbroad) {
  DeployWorld w;
  w.war(kMe, c::kestria);
  Army& army = w.add(1, kMe, p::arvSteppe, {{U::infantry, 2000}, {U::tankGen4, 10}});
  // Left over from an earlier sea order. A march by land has to clear both, or the army would try
  // to sail when its path ends.
  army.embarkAt = p::arvCape;
  army.landingGoal = p::arvWest;
  ASSERT_EQ(w.deploy().deploy(army, p::arvNorth, M::land), std::nullopt);
  EXPECT_EQ(army.path, std::vector<int>{p::arvNorth});
  EXPECT_EQ(army.embarkAt, -1);
  EXPECT_EQ(army.landingGoal, -1);
  EXPECT_EQ(w.country(kMe).treasury, 1000);

  // Worked out before the order is given, from the planned days, so that it can be held against
  // what deploy() really takes. The army has not moved since the first order and still starts from
  // the steppe.
  const GoodMap bill =
      w.deploy().supplies(army, p::kesCapital, M::land, w.deploy().plan(army, p::kesCapital, M::land).days);
  const double price = w.deploy().supplyBill(kMe, bill);
  const double munitionsBefore = w.country(kMe).consumed[enumIndex(Good::munitions)];
  ASSERT_GT(price, 0);
  ASSERT_EQ(w.deploy().deploy(army, p::kesCapital, M::land), std::nullopt);
  // The new path replaces the old one instead of being added to it.
  EXPECT_EQ(army.path, std::vector<int>{p::kesCapital});
  EXPECT_NEAR(w.country(kMe).treasury, 1000 - price, 1e-9);
  // What is bought for the move must also be booked as consumption, in the amount of the bill.
  EXPECT_NEAR(w.country(kMe).consumed[enumIndex(Good::munitions)] - munitionsBefore,
              bill.valueOr(Good::munitions, 0), 1e-12);
  EXPECT_GT(bill.valueOr(Good::munitions, 0), 0);

  // With the treasury short the same order is refused and nothing changes.
  DeployWorld poor;
  poor.war(kMe, c::kestria);
  // With neither money nor stock nothing can be paid, so the refusal has to come before any order
  // is written into the army.
  poor.country(kMe).treasury = 0;
  Army& idle = poor.add(1, kMe, p::arvSteppe, {{U::infantry, 2000}, {U::tankGen4, 10}});
  const std::string before = poor.saved();
  const std::optional<std::string> refusal = poor.deploy().deploy(idle, p::kesCapital, M::land);
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(refusal->starts_with("لا تكفي الموارد لـنقل الفرقة: نحتاج ")) << *refusal;
  EXPECT_EQ(refusal->find(" فوق "), std::string::npos);
  EXPECT_EQ(poor.saved(), before);
}

TEST(Deployments, ASeaDeploymentMarchesSailsAndLands) {
  DeployWorld w;
  Army& army = w.add(1, kMe, p::arvHighland, {{U::infantry, 2000}});
  const DeployPlan plan = w.deploy().plan(army, p::arvWest, M::sea);
  ASSERT_EQ(plan.embark, p::arvForest);
  ASSERT_EQ(plan.landing, p::arvWest);
  ASSERT_EQ(w.deploy().deploy(army, p::arvWest, M::sea), std::nullopt);
  EXPECT_EQ(army.path, std::vector<int>{p::arvForest});
  // embarkAt holds the coast to sail for once the path is done, not the port. The port is simply
  // the end of the path.
  EXPECT_EQ(army.embarkAt, p::arvWest);
  EXPECT_EQ(army.landingGoal, -1);  // the landing is the destination
  // Both ends are our own land, yet the voyage costs money, unlike the march home in the test
  // before.
  EXPECT_LT(w.country(kMe).treasury, 1000);

  // It reaches the port, sails at once and lands on the day the voyage ends.
  int day = 0;
  // The limit of 20 days makes a voyage that does not start fail at the check below instead of
  // looping for ever.
  while (w.army(1).seaTarget < 0 && day < 20) {
    w.days(1);
    ++day;
  }
  ASSERT_EQ(w.army(1).seaTarget, p::arvWest);
  EXPECT_EQ(w.army(1).transitFrom, p::arvForest);
  // Cleared on sailing, so that the order to embark is not carried out a second time after the
  // landing.
  EXPECT_EQ(w.army(1).embarkAt, -1);
  // The days left may be a fraction while the world moves by whole days, so 3.2 days end on the
  // fourth.
  const int voyage = static_cast<int>(std::ceil(w.army(1).seaDaysLeft));
  w.days(voyage);
  EXPECT_EQ(w.army(1).province, p::arvWest);
  EXPECT_EQ(w.army(1).seaTarget, -1);
  EXPECT_EQ(w.sim.notices.back().text, "الفرقة نزلت في الساحل الغربي");
}

TEST(Deployments, AfterLandingTheArmyMarchesOnToItsDestination) {
  DeployWorld w;
  Army& army = w.add(1, kMe, p::arvForest, {{U::infantry, 2000}});
  const DeployPlan plan = w.deploy().plan(army, p::arvSteppe, M::sea);
  ASSERT_EQ(plan.landing, p::arvNorth);
  ASSERT_EQ(w.deploy().deploy(army, p::arvSteppe, M::sea), std::nullopt);
  EXPECT_EQ(army.seaTarget, p::arvNorth);  // already at the port: sails at once
  // The steppe cannot be landed on, so it is kept as the goal to march to from the coast.
  EXPECT_EQ(army.landingGoal, p::arvSteppe);
  w.days(static_cast<int>(std::ceil(army.seaDaysLeft)));
  EXPECT_EQ(w.army(1).province, p::arvNorth);
  // On the day of landing the goal turns into a path. The march itself begins afterwards.
  EXPECT_EQ(w.army(1).path, std::vector<int>{p::arvSteppe});
  EXPECT_EQ(w.army(1).landingGoal, -1);
  w.days(4);
  EXPECT_EQ(w.army(1).province, p::arvSteppe);
}

TEST(Deployments, AnArrivalThatCannotGoOnWarnsTheOwner) {
  DeployWorld w;
  Army& army = w.add(1, kMe, p::arvForest, {{U::infantry, 2000}});
  // The orders are written by hand to reach a state deploy() would refuse: a sailing to a shore
  // that is closed when the army gets to the port.
  army.path = {p::arvWest};
  army.legDays = 1;
  army.embarkAt = p::sunIsland;  // closed to us by now
  army.landingGoal = p::sunIsland;
  w.days(1);
  EXPECT_EQ(w.army(1).province, p::arvWest);
  EXPECT_EQ(w.army(1).seaTarget, -1);
  // Both orders are dropped along with the voyage. If they stayed, the army would be left with a
  // sailing it cannot make.
  EXPECT_EQ(w.army(1).embarkAt, -1);
  EXPECT_EQ(w.army(1).landingGoal, -1);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "الفرقة لم تبحر: لا تملك حق دخول أراضي سوندار");
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::warning);
  // The owner is warned, but the game is not halted for it.
  EXPECT_FALSE(w.sim.notices[0].pause);

  // A landing whose onward march has no road left.
  DeployWorld cut;
  Army& landed = cut.add(1, kMe, p::arvWest, {{U::infantry, 2000}});
  landed.seaTarget = p::arvCape;
  landed.seaDaysLeft = 1;
  // Mirel is an island, so no road leads there from the landing on the cape.
  landed.landingGoal = p::mirel;
  // The army was put to sea by hand, so the index has to be told before the day runs.
  cut.sim.index.rebuild();
  cut.days(1);
  EXPECT_EQ(cut.army(1).landingGoal, -1);
  EXPECT_EQ(cut.sim.notices.back().text, "الفرقة لم تكمل الطريق: لا يوجد طريق بري متاح إلى ميريل");
}

TEST(Deployments, AnAirliftFliesAndLands) {
  DeployWorld w;
  Army& army = w.add(1, kMe, p::arvWest, {{U::infantry, 3000}});
  const DeployPlan plan = w.deploy().plan(army, p::arvCape, M::air);
  const GoodMap bill = w.deploy().supplies(army, p::arvCape, M::air, plan.days);
  const double goods = w.deploy().supplyBill(kMe, bill);
  ASSERT_EQ(w.deploy().deploy(army, p::arvCape, M::air), std::nullopt);
  // Both parts are paid at the start: the charge for the lift and the goods it burns.
  EXPECT_NEAR(w.country(kMe).treasury, 1000 - plan.cost - goods, 1e-9);
  EXPECT_TRUE(army.airlift);
  // A flight uses the same fields as a voyage, the target and the days left. The airlift flag
  // alone tells the two apart, and is cleared on landing.
  EXPECT_EQ(army.seaTarget, p::arvCape);
  EXPECT_EQ(army.seaDaysLeft, plan.days);
  // An army in the air no longer counts among those at its place of departure.
  EXPECT_TRUE(w.sim.index.armiesAt(p::arvWest).empty());
  w.days(static_cast<int>(std::ceil(plan.days)));
  EXPECT_EQ(w.army(1).province, p::arvCape);
  EXPECT_FALSE(w.army(1).airlift);
  EXPECT_EQ(w.sim.notices.back().text, "الفرقة وصلت جواً إلى الرأس");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

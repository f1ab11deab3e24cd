// Bases on another country's land: building under a treaty, reinforcing from
// home, the host's ban and closing, and the daily checks that send the forces
// home when the base can no longer stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/goods.h"
#include "rules/units.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using U = UnitType;
using K = BaseKind;

constexpr int kMe = country::arvand;  // the offline player
constexpr int kHost = country::baltora;
// Taken from the treaty name table, so the expected texts follow a change of name there.
const std::string kPortTreaty = "\"" + treatyNames().at(TreatyType::navalPort) + "\"";

// The common start of the tests here: day 100, a treasury of 10,000 and base rights for kMe on the
// land of kHost. Some tests end that treaty through treaties[0], so it has to stay the first one
// in the list.
struct BaseWorld : test::CommandWorld {
  BaseWorld() {
    sim.state.day = 100;
    country(kMe).treasury = 10'000;
    treaty(TreatyType::baseRights, kMe, kHost);
  }
  DeploySystem& deploy() { return sim.deploy(); }
  // The order of the countries matters: a receives the right and b is the host that grants it. The
  // treaty is pushed straight into the state, without any command, so the treaty data has to be
  // invalidated by hand afterwards.
  void treaty(TreatyType type, int a, int b) {
    Treaty t;
    t.id = sim.state.newId();
    t.type = type;
    t.a = a;
    t.b = b;
    sim.state.treaties.push_back(t);
    sim.state.invalidateTreaties();
  }
  // Places a base without payment or checks. The default ready day, 50, lies before day 100, so
  // the base is usable at once; a later day, such as 900, leaves it under construction. The
  // returned reference points into state.bases, so hold it only while no other base is added or
  // removed.
  ForeignBase& base(std::int64_t id, K kind, int p, int readyDay = 50, int owner = kMe) {
    ForeignBase& b = sim.state.bases.emplace_back(id, owner, kHost, p, kind, readyDay);
    sim.index.rebuild();
    return b;
  }
  // The index is rebuilt because the building is written directly into the province.
  void building(int p, BuildingType type) {
    sim.state.provinces[static_cast<std::size_t>(p)].buildings.push_back(
        BuildingInstance{.type = type, .level = 1, .condition = 1});
    sim.index.rebuild();
  }
  // Texts sent to one country, oldest first, so back() is the latest.
  std::vector<std::string> noticesTo(int c) const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices)
      if (n.country == c) out.push_back(n.text);
    return out;
  }
  // Needs at least one notice to have been sent.
  const SimNotice& lastNotice() const { return sim.notices.back(); }
};

// ---- building -----------------------------------------------------------------------------

TEST(ForeignBases, BuildRefusalsComeInOrderAndLeaveTheWorldAsItWas) {
  // Each case changes a fresh BaseWorld just enough to get past the checks before the one it
  // names, then expects that check's text. When a new check is added to building, its place in the
  // order decides which of these cases need more set-up.
  struct Case {
    const char* name;
    std::function<void(BaseWorld&)> setUp;
    int builder;
    int p;
    K kind;
    std::string text;
  };
  const auto none = [](BaseWorld&) {};
  const Case cases[] = {
      {"neutral land", none, kMe, province::frontier, K::army, "أرض محايدة"},
      {"our own land", none, kMe, province::arvCapital, K::army,
       "هذه أرضنا: ابنِ القاعدة من قائمة البناء في الإقليم"},
      {"our land another holds",
       [](BaseWorld& w) { w.sim.state.provinces[province::arvSteppe].occupier = kHost; }, kMe,
       province::arvSteppe, K::army, "الإقليم محتل حالياً"},
      {"the host's land under occupation",
       [](BaseWorld& w) { w.sim.state.provinces[province::balEast].occupier = country::kestria; }, kMe,
       province::balEast, K::army, "الإقليم محتل حالياً"},
      {"no treaty", none, kMe, province::sunWest, K::air, "تحتاج أولاً معاهدة \"قاعدة عسكرية\" مع سوندار"},
      {"a treaty giving the host the base",
       [](BaseWorld& w) { w.treaty(TreatyType::baseRights, country::kestria, kMe); }, kMe,
       province::kesCapital, K::army, "تحتاج أولاً معاهدة \"قاعدة عسكرية\" مع كستريا"},
      {"a shipyard on base rights alone", none, kMe, province::balCapital, K::shipyard,
       "تحتاج أولاً معاهدة " + kPortTreaty + " مع بالتورا"},
      {"a naval base inland", none, kMe, province::balWoods, K::naval, "قاعدة بحرية تحتاج إقليماً ساحلياً"},
      {"a shipyard inland", [](BaseWorld& w) { w.treaty(TreatyType::navalPort, kMe, kHost); }, kMe,
       province::balWoods, K::shipyard, "حوض بناء سفن تحتاج إقليماً ساحلياً"},
      {"a naval base for a country without a coast",
       [](BaseWorld& w) {
         // Treaty and money are both given, so the missing coast is the only thing left to refuse.
         // The text names the port treaty as the way out, since that treaty lets a country without
         // a coast have a naval base.
         w.treaty(TreatyType::baseRights, country::kestria, kHost);
         w.country(country::kestria).treasury = 10'000;
       },
       country::kestria, province::balCapital, K::naval,
       "دولتنا بلا بحر: القاعدة البحرية تحتاج معاهدة " + kPortTreaty + " مع بالتورا"},
      {"the same kind twice, the first still building",
       [](BaseWorld& w) { w.base(70, K::air, province::balCapital, 900); }, kMe, province::balCapital, K::air,
       "لدينا قاعدة جوية هنا بالفعل"},
      {"a fourth base in one host",
       [](BaseWorld& w) {
         // The limit counts bases per host, not per province: two stand in the north and one in
         // the woods. The last is ready only on day 900 and still takes up a place.
         w.base(70, K::army, province::balNorth);
         w.base(71, K::air, province::balNorth);
         w.base(72, K::army, province::balWoods, 900);
       },
       kMe, province::balCapital, K::naval, "الحد الأقصى 3 قواعد في بالتورا"},
      {"short treasury", [](BaseWorld& w) { w.country(kMe).treasury = 299.9; }, kMe, province::balCapital,
       K::air, "الخزينة لا تكفي (300 مليون)"},
      // A whole number, no grouping of digits.
      {"short treasury for a shipyard",
       [](BaseWorld& w) {
         // The port treaty gets the shipyard past the treaty check, and 3999 is one short of its
         // price of 4000.
         w.treaty(TreatyType::navalPort, kMe, kHost);
         w.country(kMe).treasury = 3999;
       },
       kMe, province::balCapital, K::shipyard, "الخزينة لا تكفي (4000 مليون)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseWorld w;
    c.setUp(w);
    // The text must match in full, so a refusal by an earlier or later check fails the case too.
    w.expectRefused(c.builder, GameCommand::buildBase(c.p, c.kind), c.text);
  }
}

// Builds one base of each kind through the command and checks the record, the price and the ready
// day. Then two kinds are built side by side in one province through buildBase() itself, where
// nullopt means success.
TEST(ForeignBases, ABaseIsPaidAndReadyAfterItsKindsDelay) {
  struct Case {
    K kind;
    int p;
    double cost;
    int days;
  };
  for (const Case& c :
       {Case{K::army, province::balWoods, 150, 45}, Case{K::air, province::balCapital, 300, 45},
        Case{K::naval, province::balCapital, 400, 45}, Case{K::shipyard, province::balCapital, 4000, 540}}) {
    SCOPED_TRACE(toName(c.kind));
    BaseWorld w;
    // The shipyard needs the port treaty; the base rights already in the world cover the other
    // three kinds.
    w.treaty(TreatyType::navalPort, kMe, kHost);
    EXPECT_EQ(w.run(kMe, GameCommand::buildBase(c.p, c.kind)),
              CommandResult::done("بدأ بناء القاعدة: تجهز خلال " + std::to_string(c.days) + " يوماً"));
    ASSERT_EQ(w.sim.state.bases.size(), 1u);
    const ForeignBase& b = w.sim.state.bases[0];
    EXPECT_EQ(b.owner, kMe);
    EXPECT_EQ(b.host, kHost);
    EXPECT_EQ(b.province, c.p);
    EXPECT_EQ(b.kind, c.kind);
    // The delay counts from the current day: an army base ordered on day 100 is ready on day 145,
    // a shipyard on day 640.
    EXPECT_EQ(b.readyDay, 100 + c.days);
    EXPECT_FALSE(b.banned);
    // -1 stands for a base that has never been attacked from.
    EXPECT_EQ(b.lastAttack, -1);
    EXPECT_EQ(w.country(kMe).treasury, 10'000 - c.cost);
    EXPECT_EQ(DeploySystem::baseCost(c.kind), c.cost)
        << "the figure shown before building is the one charged";
    // Building, it is not there yet.
    EXPECT_EQ(w.deploy().baseAtProvince(kMe, c.p), nullptr);
  }

  // Another kind in the same province is a base of its own.
  BaseWorld w;
  ASSERT_EQ(w.deploy().buildBase(kMe, province::balCapital, K::air), std::nullopt);
  EXPECT_EQ(w.deploy().buildBase(kMe, province::balCapital, K::army), std::nullopt);
  EXPECT_EQ(w.sim.state.bases.size(), 2u);
}

// Base rights offer army and air bases, and a naval base only if the owner has a coast. A naval
// port offers the naval base and the shipyard whether the owner has a coast or not. With both
// treaties the naval base is listed once. The comparison is of vectors, so the order of the kinds
// counts as well.
TEST(ForeignBases, KindsOnOfferFollowTheTreatiesAndTheCoast) {
  struct Case {
    const char* name;
    int owner;
    std::vector<TreatyType> treaties;
    std::vector<K> kinds;
  };
  const Case cases[] = {
      {"base rights", kMe, {TreatyType::baseRights}, {K::army, K::air, K::naval}},
      {"a naval port", kMe, {TreatyType::navalPort}, {K::naval, K::shipyard}},
      {"both",
       kMe,
       {TreatyType::baseRights, TreatyType::navalPort},
       {K::army, K::air, K::naval, K::shipyard}},
      {"base rights without a coast", country::kestria, {TreatyType::baseRights}, {K::army, K::air}},
      {"a naval port without a coast", country::kestria, {TreatyType::navalPort}, {K::naval, K::shipyard}},
      {"no treaty", country::sundar, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseWorld w;
    // Drops the base rights that BaseWorld signs, so that each case has exactly the treaties it
    // lists.
    w.sim.state.treaties.clear();
    for (TreatyType t : c.treaties) w.treaty(t, c.owner, kHost);
    EXPECT_EQ(w.deploy().baseKinds(c.owner, kHost), c.kinds);
  }
  BaseWorld w;
  // A treaty that is still in the list but no longer active gives no right.
  w.sim.state.treaties[0].active = false;
  EXPECT_EQ(w.deploy().baseTreaty(kMe, kHost), nullptr);
}

// ---- reinforcing --------------------------------------------------------------------------

struct ReinforceWorld : BaseWorld {
  static constexpr std::int64_t kAir = 500, kArmy = 501, kNaval = 502, kBuilding = 503;
  ReinforceWorld() {
    base(kAir, K::air, province::balCapital);
    base(kArmy, K::army, province::balWoods);
    base(kNaval, K::naval, province::balNorth);
    // Ready on day 200, so still under construction on day 100.
    base(kBuilding, K::army, province::balHills, 200);
    // Ready, but owned by kestria: for us it must look as if it did not exist.
    base(504, K::army, province::balValley, 50, country::kestria);
    CountryState& me = country(kMe);
    for (auto [type, n] : {std::pair{U::infantry, 1000},
                           {U::tankGen3, 10},
                           {U::fighterGen4, 20},
                           {U::frigate, 2},
                           {U::cruiseMissile, 30},
                           {U::spySatellite, 1}})
      me.addDepot(type, n);
    // Enough of both goods that supplies come from stock, unless a test empties it.
    for (Good g : {Good::fuel, Good::food}) me.stock[enumIndex(g)] = 1000;
    // Stationed at our capital, this wing counts as a home wing that reinforcements may draw on.
    sim.state.airWings.emplace_back(600, kMe, province::arvCapital, AirMission::support,
                                    UnitMap{{U::fighterGen4, 40}});
  }
  double costTo(int p, const UnitMap& units) { return deploy().reinforceCost(kMe, p, units); }
};

TEST(ForeignBases, ReinforcementRefusalsComeInOrderAndLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ReinforceWorld&)> setUp;
    std::int64_t base;
    UnitMap units;
    // A function rather than a string, because some texts contain costs that can be worked out
    // only in the world the case has prepared.
    std::function<std::string(ReinforceWorld&)> text;
  };
  const auto none = [](ReinforceWorld&) {};
  // Wraps a fixed text for the cases that need no calculation. The inner lambda keeps its own copy
  // of the string, since the argument is gone by the time it is called.
  const auto says = [](std::string text) { return [text](ReinforceWorld&) { return text; }; };
  const UnitMap troops{{U::infantry, 1000}};
  const Case cases[] = {
      {"no such base", none, 999, troops, says("القاعدة غير موجودة")},
      {"another country's base", none, 504, troops, says("القاعدة غير موجودة")},
      {"not ready", none, ReinforceWorld::kBuilding, troops, says("القاعدة لم تجهز بعد")},
      {"aircraft to an army base",
       none,
       ReinforceWorld::kArmy,
       {{U::infantry, 5}, {U::fighterGen4, 1}},
       says("الطائرات تحتاج قاعدة جوية")},
      {"ships to an air base",
       none,
       ReinforceWorld::kAir,
       {{U::frigate, 1}},
       says("السفن تحتاج قاعدة بحرية")},
      {"more troops than the depot",
       none,
       ReinforceWorld::kArmy,
       {{U::infantry, 1001}},
       says("لا يوجد في المستودع ما يكفي من جنود")},
      {"more aircraft than depot and home wings",
       none,
       ReinforceWorld::kAir,
       {{U::fighterGen4, 61}},
       says("لا يوجد في المستودع وأسراب الوطن ما يكفي من مقاتلات جيل 4")},
      {"only satellites",
       none,
       ReinforceWorld::kArmy,
       {{U::spySatellite, 1}},
       says("اختر ما ترسله إلى القاعدة")},
      {"beyond the base's 60 aircraft",
       [](ReinforceWorld& w) {
         // 50 aircraft already at the base and 11 more make 61, one over the limit. The 11 are
         // within the 20 of the depot, so the stock check lets them through.
         w.sim.state.airWings.emplace_back(601, kMe, province::balCapital, AirMission::support,
                                           UnitMap{{U::fighterGen4, 50}});
       },
       ReinforceWorld::kAir,
       {{U::fighterGen4, 11}},
       says("القاعدة تتسع لـ60 طائرة فقط (فيها 50)")},
      {"a treasury short of the lift",
       [](ReinforceWorld& w) { w.country(kMe).treasury = 1; },
       ReinforceWorld::kArmy,
       {{U::infantry, 1000}, {U::tankGen3, 10}},
       [](ReinforceWorld& w) {
         const double cost = w.costTo(province::balWoods, {{U::infantry, 1000}, {U::tankGen3, 10}});
         // Guards the case itself: if the lift cost 1 or less, the treasury of 1 would cover it
         // and there would be no refusal to test.
         EXPECT_GT(cost, 1);
         return "الخزينة لا تكفي لنقلها (" + MilitarySystem::_millions(cost) + " مليون)";
       }},
      // Missiles carry no crew: 61,728 x 2 x 0.01 = 1234.56, written as a whole number.
      {"a treasury short of a costly lift",
       [](ReinforceWorld& w) {
         w.country(kMe).treasury = 1;
         // Together with the 30 already in the depot this makes exactly the 61,728 sent, so the
         // request passes the stock check and stops at the price.
         w.country(kMe).addDepot(U::cruiseMissile, 61'698);
       },
       ReinforceWorld::kArmy,
       {{U::cruiseMissile, 61'728}},
       says("الخزينة لا تكفي لنقلها (1235 مليون)")},
      {"a treasury short of the supplies",
       [](ReinforceWorld& w) {
         // The treasury covers the lift with 0.01 to spare. With no stock at all and fuel at 50,
         // the supplies have to be bought and that remainder cannot pay for them, so the refusal
         // comes from the supplies and not from the lift.
         CountryState& me = w.country(kMe);
         me.stock.fill(0);
         w.sim.state.market.prices[enumIndex(Good::fuel)] = 50;
         me.treasury = w.costTo(province::balWoods, {{U::tankGen3, 10}}) + 0.01;
       },
       ReinforceWorld::kArmy,
       {{U::tankGen3, 10}},
       [](ReinforceWorld& w) {
         DeploySystem& d = w.deploy();
         const UnitMap tanks{{U::tankGen3, 10}};
         // The expected text is the one consume() gives for the same bill and lift cost. Running
         // it before the command does no harm, since a refused consume() leaves the state as it
         // was. The dereference relies on that refusal: nullopt here would mean the set-up left
         // enough money.
         return *d.consume(kMe, d.airliftSupplies(kMe, province::balWoods, tanks), "نقل التعزيزات",
                           w.costTo(province::balWoods, tanks));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReinforceWorld w;
    c.setUp(w);
    // Worked out after the set-up, on which the costs depend, and before the command is run.
    const std::string text = c.text(w);
    w.expectRefused(kMe, GameCommand::reinforceBase(c.base, c.units), text);
  }
}

// Works out the price and the supplies of a lift by hand and compares them with reinforceCost()
// and airliftSupplies(). The distance runs from our capital to the base's province.
TEST(ForeignBases, TheLiftIsPricedByDistanceAndCrew) {
  ReinforceWorld w;
  const WorldAtlas& atlas = w.sim.atlas();
  const double km = atlas.distanceKm(province::arvCapital, province::balWoods);
  const UnitMap units{{U::infantry, 1000}, {U::tankGen3, 10}};
  // Each infantryman counts as one and each tank brings a crew of four: 1040 people.
  const double crew = 1000 + 10 * 4;
  // One part depends on the units only: 0.01 x (10 + 60) = 0.7. The other grows with crew and
  // distance: 1.04 for each 500 km. Over 1000 km the whole would be 0.7 + 2.08 = 2.78.
  EXPECT_DOUBLE_EQ(w.costTo(province::balWoods, units),
                   0.01 * (1000 * 0.01 + 10 * 6) + crew / 1000 * km / 500);

  // Supplies are charged for at least 1000 km: a lift of 400 km uses a factor of 1, one of 2500 km
  // a factor of 2.5.
  const double k = std::max(1.0, km / 1000);
  // Fuel has a share for the units, four times their own fuel figure, and a share for the crew, 2
  // per thousand people. Both are scaled by the distance factor; at a factor of 1 the crew's share
  // is 1.04 x 2 = 2.08.
  const double fuel =
      (1000 * unitDef(U::infantry).fuel + 10 * unitDef(U::tankGen3).fuel) * k * 4 + k * crew / 1000 * 2;
  const GoodMap bill = w.deploy().airliftSupplies(kMe, province::balWoods, units);
  EXPECT_DOUBLE_EQ(bill.valueOr(Good::fuel, 0), fuel);
  // Food follows the crew alone, whatever the distance: 1.04 x 0.2 = 0.208.
  EXPECT_DOUBLE_EQ(bill.valueOr(Good::food, 0), crew / 1000 * 0.2);
  // A handful of missiles carries no crew and almost no fuel: nothing below 0.01 is billed.
  EXPECT_TRUE(w.deploy().airliftSupplies(kMe, province::balWoods, {{U::cruiseMissile, 1}}).empty());
}

// One world is carried through all the steps, so the order matters: each step counts on the depot,
// wings and armies that the one before it left behind.
TEST(ForeignBases, ReinforcementsArriveAtOnceWhereTheirKindBelongs) {
  ReinforceWorld w;
  GameState& s = w.sim.state;
  CountryState& me = w.country(kMe);

  // A satellite is sent along with the troops. The cost and the supplies below are worked out
  // without it, so the treasury and the stock also show that it was not charged for.
  const UnitMap land{{U::infantry, 500}, {U::tankGen3, 4}, {U::spySatellite, 1}};
  const double cost = w.costTo(province::balWoods, {{U::infantry, 500}, {U::tankGen3, 4}});
  const GoodMap bill =
      w.deploy().airliftSupplies(kMe, province::balWoods, {{U::infantry, 500}, {U::tankGen3, 4}});
  EXPECT_EQ(w.run(kMe, GameCommand::reinforceBase(ReinforceWorld::kArmy, land)),
            CommandResult::done("وصلت التعزيزات إلى القاعدة"));
  EXPECT_DOUBLE_EQ(me.treasury, 10'000 - cost);
  EXPECT_DOUBLE_EQ(me.stock[enumIndex(Good::fuel)], 1000 - bill.valueOr(Good::fuel, 0));
  EXPECT_EQ(me.depotCount(U::infantry), 500);
  EXPECT_EQ(me.depotCount(U::spySatellite), 1);  // space units stay home
  ASSERT_EQ(w.sim.index.armiesAt(province::balWoods).size(), 1u);
  // The id is kept rather than a reference, because a later step adds a second army; armyById()
  // looks the first one up anew each time.
  const std::int64_t army = w.sim.index.armiesAt(province::balWoods).begin()->id;
  EXPECT_EQ(w.sim.index.armyById(army)->units, (UnitMap{{U::infantry, 500}, {U::tankGen3, 4}}));

  // More troops join the army standing there; a marching one is passed over.
  ASSERT_EQ(w.deploy().reinforceBase(kMe, ReinforceWorld::kArmy, {{U::infantry, 100}}), std::nullopt);
  EXPECT_EQ(w.sim.index.armyById(army)->count(U::infantry), 600);
  // A path that is not empty marks the army as marching. It still stands in the province, but the
  // next hundred men form an army of their own and its count stays at 600.
  w.sim.index.armyById(army)->path = {province::balCentral};
  ASSERT_EQ(w.deploy().reinforceBase(kMe, ReinforceWorld::kArmy, {{U::infantry, 100}}), std::nullopt);
  EXPECT_EQ(w.sim.index.armyById(army)->count(U::infantry), 600);
  EXPECT_EQ(w.sim.index.armiesAt(province::balWoods).size(), 2u);

  // Aircraft come from the depot first, then from the home wings, into one wing at the base.
  ASSERT_EQ(w.deploy().reinforceBase(kMe, ReinforceWorld::kAir, {{U::fighterGen4, 30}}), std::nullopt);
  EXPECT_EQ(me.depotCount(U::fighterGen4), 0);
  ASSERT_EQ(s.airWings.size(), 2u);
  EXPECT_EQ(s.airWings[0].count(U::fighterGen4), 30);
  // The new wing comes after the home wing in the list, already on support and with no journey
  // pending.
  const AirWing& abroad = s.airWings[1];
  EXPECT_EQ(abroad.base, province::balCapital);
  EXPECT_EQ(abroad.mission, AirMission::support);
  EXPECT_EQ(abroad.readiness, 1);
  EXPECT_EQ(abroad.arrivalDay, -1);
  EXPECT_EQ(abroad.count(U::fighterGen4), 30);
  // Sixty in all is still room; the emptied home wing is dropped.
  ASSERT_EQ(
      w.deploy().reinforceBase(kMe, ReinforceWorld::kAir, {{U::fighterGen4, 30}, {U::cruiseMissile, 30}}),
      std::nullopt);
  // The home wing gave its last 30 and is gone, so the wing at the base has moved from place 1 to
  // place 0. With 30 + 30 it is exactly at the limit of 60.
  ASSERT_EQ(s.airWings.size(), 1u);
  EXPECT_EQ(s.airWings[0].count(U::fighterGen4), 60);
  // Missiles are stored on the base record itself, not in a wing. The 30 sent along with the last
  // aircraft do not count towards the 60, or the request would have been refused.
  EXPECT_EQ(s.bases[0].missiles, (UnitMap{{U::cruiseMissile, 30}}));
  EXPECT_EQ(me.depotCount(U::cruiseMissile), 0);

  // Ships sent to a naval base with no fleet of ours start a new one there, on patrol.
  ASSERT_EQ(w.deploy().reinforceBase(kMe, ReinforceWorld::kNaval, {{U::frigate, 2}}), std::nullopt);
  ASSERT_EQ(s.fleets.size(), 1u);
  EXPECT_EQ(s.fleets[0].base, province::balNorth);
  EXPECT_EQ(s.fleets[0].mission, FleetMission::patrol);
  EXPECT_EQ(s.fleets[0].count(U::frigate), 2);
}

// ---- ban, attacks and closing ---------------------------------------------------------------

TEST(ForeignBases, TheHostBansAttacksAndClosesTheBaseOnlyAfterABreach) {
  BaseWorld w;
  GameState& s = w.sim.state;
  s.settings.online = true;
  // Both countries are played by people, so each side's notices can be checked.
  s.humans = {kMe, kHost};
  ForeignBase& b = w.base(70, K::air, province::balCapital);
  const std::string notAllowed = "يمكنك الإغلاق فقط بعد منع الهجمات ومخالفة صاحب القاعدة للمنع";
  // Without a ban the host has no ground to close the base.
  w.expectRefused(kHost, GameCommand::closeBase(70), notAllowed);
  // Banning and closing belong to the host. The owner gets the same answer as for a base that is
  // not there.
  w.expectRefused(kMe, GameCommand::banBase(70, true), "القاعدة غير موجودة على أرضنا");
  w.expectRefused(kMe, GameCommand::closeBase(70), "القاعدة غير موجودة على أرضنا");

  // Unbanned, an attack only warns the host.
  s.day = 120;
  // The second argument is the province attacked and the third the wording used for the attack in
  // the notice. The date of the attack is recorded even though nothing forbids it.
  w.deploy().attackFromBase(b, province::kesCapital, "غارات جوية");
  EXPECT_EQ(b.lastAttack, 120);
  EXPECT_EQ(b.violations, 0);
  EXPECT_EQ(s.relation(kMe, kHost), 0);
  EXPECT_EQ(w.lastNotice().country, kHost);
  EXPECT_EQ(w.lastNotice().kind, NoticeKind::warning);
  EXPECT_TRUE(w.lastNotice().alert);
  EXPECT_FALSE(w.lastNotice().pause);
  EXPECT_EQ(w.lastNotice().text,
            "أرفاند شنّت غارات جوية على كسترا (كستريا) من قاعدتها على أرضنا. يمكنك منع الهجمات من القاعدة");

  EXPECT_EQ(w.run(kHost, GameCommand::banBase(70, true)),
            CommandResult::done("مُنعت الهجمات من القاعدة، وأُبلغ صاحبها"));
  EXPECT_TRUE(b.banned);
  EXPECT_EQ(w.lastNotice().country, kMe);
  EXPECT_EQ(w.lastNotice().kind, NoticeKind::danger);
  EXPECT_TRUE(w.lastNotice().pause);  // the owner is the world's player
  EXPECT_EQ(w.lastNotice().text,
            "بالتورا تمنع أي هجوم من قاعدتنا في تاليس. المخالفة تعطيها حق إغلاق القاعدة وطرد قواتنا");
  // The attack made before the ban does not count as a breach.
  w.expectRefused(kHost, GameCommand::closeBase(70), notAllowed);

  // The target does not matter for a breach: an attack on neutral land counts like any other. Each
  // one costs 8 points of relation.
  w.deploy().attackFromBase(b, province::frontier, "هجوماً برياً");
  EXPECT_EQ(b.violations, 1);
  EXPECT_EQ(s.relation(kMe, kHost), -8);
  EXPECT_EQ(w.lastNotice().country, kHost);
  EXPECT_EQ(w.lastNotice().kind, NoticeKind::danger);
  EXPECT_FALSE(w.lastNotice().pause);  // the host is not the world's player
  EXPECT_EQ(w.lastNotice().text,
            "أرفاند خالفت منعنا وشنّت هجوماً برياً على الأرض الحرام (أرض محايدة) من قاعدتها على "
            "أرضنا. يمكنك الآن إغلاق القاعدة وطرد قواتها");

  // Lifting the ban forgives the breach: closing needs a new one.
  EXPECT_EQ(w.run(kHost, GameCommand::banBase(70, false)), CommandResult::done("رُفع المنع"));
  // Only the count goes back to zero. The relation lost through the breach is not given back, as
  // the sum at the end shows.
  EXPECT_EQ(b.violations, 0);
  EXPECT_EQ(w.lastNotice().kind, NoticeKind::diplomacy);
  EXPECT_FALSE(w.lastNotice().alert);
  EXPECT_EQ(w.lastNotice().text, "بالتورا رفعت المنع عن قاعدتنا في تاليس");
  w.expectRefused(kHost, GameCommand::closeBase(70), notAllowed);

  ASSERT_TRUE(w.run(kHost, GameCommand::banBase(70, true)).ok);
  // The new ban starts from a clean count, so the earlier breach cannot be used again.
  w.expectRefused(kHost, GameCommand::closeBase(70), notAllowed);
  w.deploy().attackFromBase(b, province::kesCapital, "ضربة صاروخية");
  EXPECT_EQ(w.run(kHost, GameCommand::closeBase(70)),
            CommandResult::done("أُغلقت القاعدة وعادت قواتها إلى بلادها"));
  EXPECT_TRUE(s.bases.empty());
  // Two breaches at 8 each and 15 more for the closing: -31.
  EXPECT_EQ(s.relation(kMe, kHost), -8 - 8 - 15);
  EXPECT_EQ(w.lastNotice().country, kMe);
  EXPECT_EQ(w.lastNotice().text, "أغلقت بالتورا قاعدتنا في تاليس بعد مخالفة المنع. عادت قواتنا إلى الوطن");
  // The latest news item stands at the front of the list.
  const NewsItem& news = s.news.front();
  EXPECT_EQ(news.titleAr, "بالتورا تطرد قوات أرفاند وتغلق قاعدتها");
  EXPECT_EQ(news.bodyAr, "");
  EXPECT_EQ(news.kind, NewsKind::military);
  EXPECT_EQ(news.importance, 2);
  // The host that acted comes first, then the owner.
  EXPECT_EQ(news.countries, (std::vector<std::int64_t>{kHost, kMe}));
  EXPECT_EQ(news.province, province::balCapital);
}

// A ground attack from a base is recorded only when the army sets out: a
// refused deployment leaves the base, the host and the relation as they were.
TEST(ForeignBases, ADeploymentFromABaseRecordsTheAttackOnlyOnceItSetsOut) {
  BaseWorld w;
  GameState& s = w.sim.state;
  s.settings.online = true;  // both hear of what happens at the base
  s.humans = {kMe, kHost};
  ForeignBase& b = w.base(70, K::army, province::balCapital);
  // Set directly, so that the attack would count as a breach the moment it is recorded.
  b.banned = true;
  Army& army =
      s.armies.emplace_back(801, kMe, "جيش القاعدة", province::balCapital, UnitMap{{U::infantry, 300}});
  // Without this war kestria's hold on the northern province would not make a march there an
  // attack.
  w.startWar(900, kMe, country::kestria);
  s.provinces[province::balNorth].occupier = country::kestria;  // the enemy holds the host's north
  army.seaTarget = province::sunWest;                           // still at sea, back from elsewhere
  // The army, the war and the occupier were written into the state by hand, so the index has to
  // catch up before the command.
  w.sim.index.rebuild();
  const GameCommand attack = GameCommand::deploy(801, province::balNorth, DeployMode::land);

  // Remembered to show that the refused order sends nothing to the host.
  const std::size_t notices = w.sim.notices.size();
  w.expectRefused(kMe, attack, "الجيش في الطريق الآن");
  EXPECT_EQ(w.sim.notices.size(), notices);

  // -1 means no crossing is under way. This is the only thing changed, so the same order now goes
  // through.
  s.armies.back().seaTarget = -1;
  const CommandResult sent = w.run(kMe, attack);
  ASSERT_TRUE(sent.ok) << sent.msg.value_or("");
  // The attack carries the current day, which is still BaseWorld's 100, and brings the breach and
  // the loss of relation with it.
  EXPECT_EQ(b.lastAttack, 100);
  EXPECT_EQ(b.violations, 1);
  EXPECT_EQ(s.relation(kMe, kHost), -8);
  ASSERT_GT(w.sim.notices.size(), notices);
  EXPECT_EQ(w.lastNotice().country, kHost);
}

// ---- eviction -------------------------------------------------------------------------------

struct EvictionWorld : BaseWorld {
  EvictionWorld() {
    GameState& s = sim.state;
    ForeignBase& b = base(70, K::naval, province::balCapital);
    b.missiles = {{U::cruiseMissile, 5}};
    Army& marching =
        s.armies.emplace_back(801, kMe, "جيش القاعدة", province::balCapital, UnitMap{{U::infantry, 300}});
    // This army has a route and a landing planned but has not left the base's province, so it is
    // evicted like one at rest.
    marching.path = {province::balNorth};
    marching.embarkAt = province::balNorth;
    marching.landingGoal = province::sunWest;
    Army& sailing =
        s.armies.emplace_back(802, kMe, "جيش البحر", province::balCapital, UnitMap{{U::tankGen3, 3}});
    // A sea target means the army is already crossing, even though its province is still the
    // base's.
    sailing.seaTarget = province::sunWest;
    AirWing& wing = s.airWings.emplace_back(803, kMe, province::balCapital, AirMission::strike,
                                            UnitMap{{U::fighterGen4, 10}});
    wing.target = province::kesCapital;
    Fleet& fleet = s.fleets.emplace_back(804, kMe, province::balCapital, FleetMission::blockade,
                                         UnitMap{{U::frigate, 2}});
    fleet.targetCountry = country::kestria;
    // Kept apart from the fleet's ships, so they need handling of their own when the fleet is sent
    // home or broken up.
    fleet.aircraft = {{U::fighterGen45, 4}};
    sim.index.rebuild();
  }
  // Calls the eviction step directly, without a ban or a daily check leading up to it. The
  // assertion leaves only this helper when it fails; the test that called it goes on.
  void evict() {
    auto it = std::find_if(sim.state.bases.begin(), sim.state.bases.end(),
                           [](const ForeignBase& b) { return b.id == 70; });
    ASSERT_NE(it, sim.state.bases.end());
    deploy()._evict(*it, "أُغلقت القاعدة");
  }
};

TEST(ForeignBases, EvictionSendsTheForcesHome) {
  EvictionWorld w;
  GameState& s = w.sim.state;
  // The two refuges are in different provinces, which shows that the fleet looks for a naval base
  // and the wing for an air base.
  w.building(province::arvWest, BuildingType::navalBase);
  w.building(province::arvNorth, BuildingType::airBase);
  w.evict();

  EXPECT_TRUE(s.bases.empty());
  // Missiles stored at the base return to the depot even when there are bases at home.
  EXPECT_EQ(w.country(kMe).depotCount(U::cruiseMissile), 5);
  const Army& home = *w.sim.index.armyById(801);
  // Armies go to the capital, and the old route and landing plan are wiped so that they do not set
  // out again from there.
  EXPECT_EQ(home.province, province::arvCapital);
  EXPECT_TRUE(home.path.empty());
  EXPECT_EQ(home.embarkAt, -1);
  EXPECT_EQ(home.landingGoal, -1);
  // An army under way is not at the base.
  EXPECT_EQ(w.sim.index.armyById(802)->province, province::balCapital);
  ASSERT_EQ(s.airWings.size(), 1u);
  EXPECT_EQ(s.airWings[0].base, province::arvNorth);
  // Wing and fleet drop their missions with the move: support without a target, patrol without a
  // blockaded country.
  EXPECT_EQ(s.airWings[0].mission, AirMission::support);
  EXPECT_EQ(s.airWings[0].target, std::nullopt);
  ASSERT_EQ(s.fleets.size(), 1u);
  EXPECT_EQ(s.fleets[0].base, province::arvWest);
  EXPECT_EQ(s.fleets[0].mission, FleetMission::patrol);
  EXPECT_EQ(s.fleets[0].targetCountry, std::nullopt);
  // The fleet survives, so its aircraft stay on board and do not pass through the depot.
  EXPECT_EQ(s.fleets[0].aircraft, (UnitMap{{U::fighterGen45, 4}}));
  EXPECT_EQ(w.lastNotice().country, kMe);
  EXPECT_EQ(w.lastNotice().kind, NoticeKind::danger);
  EXPECT_EQ(w.lastNotice().text, "أُغلقت القاعدة");
  EXPECT_TRUE(w.lastNotice().pause);
  EXPECT_TRUE(w.lastNotice().alert);
}

TEST(ForeignBases, EvictionWithNowhereToGoReturnsEverythingToTheDepot) {
  EvictionWorld w;
  GameState& s = w.sim.state;
  // Our capital in enemy hands, and no air or naval base of our own.
  s.provinces[province::arvCapital].occupier = kHost;
  w.sim.index.rebuild();
  w.evict();

  const CountryState& me = w.country(kMe);
  // The army is dissolved and its 300 men are counted in the depot, so nothing is lost.
  EXPECT_EQ(w.sim.index.armyById(801), nullptr);
  EXPECT_EQ(me.depotCount(U::infantry), 300);
  // The army at sea is left alone here too.
  EXPECT_NE(w.sim.index.armyById(802), nullptr);
  EXPECT_TRUE(s.airWings.empty());
  EXPECT_EQ(me.depotCount(U::fighterGen4), 10);
  EXPECT_TRUE(s.fleets.empty());
  EXPECT_EQ(me.depotCount(U::frigate), 2);
  // The aircraft on the fleet's decks come home with its ships.
  EXPECT_EQ(me.depotCount(U::fighterGen45), 4);
}

// ---- the daily checks -----------------------------------------------------------------------

TEST(ForeignBases, TheDailyCheckClosesBasesThatCanNoLongerStand) {
  struct Case {
    const char* name;
    std::function<void(BaseWorld&)> setUp;
    // nullopt means that the base stays and no notice is sent.
    std::optional<std::string> reason;
    bool repatriated;
  };
  const Case cases[] = {
      {"at peace under the treaty", [](BaseWorld&) {}, std::nullopt, false},
      // At war, the army may stand on enemy land.
      {"war with the host", [](BaseWorld& w) { w.startWar(900, kHost, kMe); }, "الحرب مع بالتورا", false},
      {"the treaty ended", [](BaseWorld& w) { w.sim.state.treaties[0].active = false; },
       "انتهت معاهدة القاعدة", true},
      {"the province changed hands",
       [](BaseWorld& w) { w.sim.state.provinces[province::balCapital].occupier = country::kestria; },
       "تغيّرت السيطرة على الإقليم", true},
      {"occupied with the treaty ended too",
       [](BaseWorld& w) {
         // Both reasons hold at once, and the owner is told of the change of control rather than
         // the ended treaty.
         w.sim.state.provinces[province::balCapital].occupier = country::kestria;
         w.sim.state.treaties[0].active = false;
       },
       "تغيّرت السيطرة على الإقليم", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseWorld w;
    GameState& s = w.sim.state;
    w.base(70, K::air, province::balCapital);
    // Our army on the host's land with no right to be there: brought home once a base closes.
    s.armies.emplace_back(801, kMe, "جيش التلال", province::balHills, UnitMap{{U::infantry, 50}});
    // The set-up runs after the base and the army are in place, and the index is rebuilt after all
    // three changes, before the check reads it.
    c.setUp(w);
    w.sim.index.rebuild();
    w.deploy().daily();
    EXPECT_EQ(s.bases.size(), c.reason ? 0u : 1u);
    // In every case the army must still exist: it is moved, not dissolved.
    EXPECT_EQ(w.sim.index.armyById(801)->province != province::balHills, c.repatriated);
    if (c.reason) {
      // The notice is put together from the kind of base, the place and the reason. It is read as
      // the last one because a set-up, such as a war, may have sent others before it.
      EXPECT_EQ(w.noticesTo(kMe).back(), "أُغلقت قاعدة جوية في تاليس: " + *c.reason);
    } else {
      EXPECT_TRUE(w.noticesTo(kMe).empty());
    }
  }
}

TEST(ForeignBases, TheOwnerIsToldOnTheReadyDayOnly) {
  BaseWorld w;
  GameState& s = w.sim.state;
  w.base(70, K::air, province::balCapital, 103);
  // Kestria needs a treaty of its own, or the daily check would close its base.
  w.treaty(TreatyType::baseRights, country::kestria, kHost);
  w.base(71, K::army, province::balNorth, 103, country::kestria);  // nobody plays it
  std::vector<std::size_t> told;
  // The day before, the day itself and the day after. The count taken each time is the running
  // total, so 0, 1, 1 means one notice on day 103 and no repeat on day 104. Kestria's base is
  // finished on the same day without adding one.
  for (std::int64_t day : {102, 103, 104}) {
    s.day = day;
    w.deploy().daily();
    told.push_back(w.sim.notices.size());
  }
  EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 1}));
  EXPECT_EQ(w.sim.notices[0].country, kMe);
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::success);
  EXPECT_EQ(w.sim.notices[0].text, "اكتمل بناء قاعدة جوية في تاليس (بالتورا)");
  EXPECT_FALSE(w.sim.notices[0].pause);
  // Both bases are still standing, so the missing notice for kestria does not come from a closed
  // base.
  EXPECT_EQ(s.bases.size(), 2u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Provisions of armies abroad: the period, the daily draw, the warnings, hunger
// and collapse, the convoys with their routes and prices, and automatic supply.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/economy/economy_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/supply_system.h"
#include "rules/goods.h"
#include "rules/units.h"
#include "war/movement_test_util.h"

namespace dravik {
// Each test builds a fresh fixture world, places armies through its helpers, and runs the supply
// system's daily step or calls one of its queries directly. A day's step draws provisions down,
// and crossing a threshold queues a notice, starts hunger, sends an automatic convoy or collapses
// the army. A convoy combines three pieces tested separately here: the goods needed, the route,
// and the price of transport over that route. The tests read results back from the army, the
// treasury and the notice queue, which has to be drained between steps so that old texts are not
// counted again.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;

// The treasury, treaties and notices checked below are mostly this country's, and its name stands
// for "us" in the case tables.
constexpr int kMe = c::arvand;  // the player of the fixture world

// A world where the cost of a convoy is predictable: the player is rich, owns none of the three
// supply goods, and the market starts at each good's base price. With empty stocks, every unit a
// convoy carries has to be paid for.
struct SupplyWorld : test::MoveWorld {
  SupplyWorld() {
    country(kMe).treasury = 1'000'000;
    for (Good g : {Good::fuel, Good::food, Good::munitions}) {
      country(kMe).stock[enumIndex(g)] = 0;
      sim.state.market.prices[enumIndex(g)] = goodDef(g).price;
    }
  }
  SupplySystem& supply() { return sim.supply(); }
  /// The texts of the notices queued since the last call.
  std::vector<std::string> told() {
    // The queue is emptied after copying, so two calls in a row never report the same notice
    // twice.
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices) out.push_back(n.text);
    sim.notices.clear();
    return out;
  }
};

// Offline the period is 60 days. The army holds 60 - day at the end of each day, reaches zero on
// day 60 and collapses on day 69, at nine days past empty.
TEST(Supply, OfflineAnArmyOnEnemyLandIsWarnedThenStarvesAndCollapsesOnDay69) {
  SupplyWorld w;
  w.war(kMe, c::baltora);
  Army& a = w.add(1, kMe, p::balCapital, {{U::infantry, 10}, {U::tankGen3, 3}, {U::apc, 2}}, "الجيش الأول");
  a.morale = 0.9;
  a.organization = 0.9;

  // Only days with a notice get an entry, so comparing the whole map also proves that no warning
  // is repeated on the days between.
  std::map<int, std::vector<std::string>> notices;
  for (int day = 1; day <= 69; ++day) {
    w.supply().daily();
    if (auto t = w.told(); !t.empty()) notices[day] = t;
    Army& now = w.army(1);
    if (day < 60) {
      EXPECT_EQ(now.provisions, 60 - day) << day;
      EXPECT_EQ(now.morale, 0.9) << day;
    } else if (day < 69) {
      // Hunger starts on day 60 itself: morale falls from 0.9 to 0.82 that day and to 0.18 by day
      // 68. Organization falls faster and meets its floor of 0.1 on day 67.
      EXPECT_NEAR(now.morale, std::max(0.9 - 0.08 * (day - 59), 0.1), 1e-9) << day;
      EXPECT_NEAR(now.organization, std::max(0.9 - 0.1 * (day - 59), 0.1), 1e-9) << day;
    }
  }
  // The warnings match half the load (30 left on day 30), a fifth (12 left on day 48) and nothing
  // left (day 60). The last text reports the collapse.
  const std::map<int, std::vector<std::string>> expected{
      {30, {"نصف مؤونة الجيش الأول نفد: أرسل إمداداً قبل أن تنفد"}},
      {48, {"مؤونة الجيش الأول توشك على النفاد: أرسل إمداداً الآن"}},
      {60, {"نفدت مؤونة الجيش الأول: الجيش يضعف كل يوم، وسينهار وينسحب إن لم يصله إمداد"}},
      {69, {"انهار الجيش الأول بلا إمدادات: خسر خُمس قواته وينسحب إلى الوطن"}},
  };
  EXPECT_EQ(notices, expected);

  const Army& collapsed = w.army(1);
  // A fifth of each type is lost after rounding: 10 infantry lose 2, 3 tanks lose 0.6 rounded to
  // 1, and 2 carriers lose 0.4 rounded to 0.
  EXPECT_EQ(collapsed.units, (UnitMap{{U::infantry, 8}, {U::tankGen3, 2}, {U::apc, 2}}));
  EXPECT_EQ(collapsed.morale, 0.3);
  // The collapse also resets the count to 18, which is 0.3 of the period, so the army does not
  // collapse again the next day while it retreats.
  EXPECT_EQ(collapsed.provisions, 18);
  EXPECT_TRUE(collapsed.moving());  // on its way home
}

// A full day is drawn on foreign land, half a day on the land of a defence partner or military
// bloc member, and nothing where the army feeds itself.
TEST(Supply, TheDailyDraw) {
  struct Case {
    const char* name;
    int province;
    std::function<void(SupplyWorld&)> setUp;
    double provisions;  // after one day, from a full load of 60
  };
  const Case cases[] = {
      {"enemy land", p::balCapital, [](SupplyWorld& w) { w.war(kMe, c::baltora); }, 59},
      {"neutral land", p::balCapital, [](SupplyWorld&) {}, 59},
      {"land of nobody", p::frontier, [](SupplyWorld&) {}, 59},
      {"a defence partner's land", p::balCapital,
       [](SupplyWorld& w) { w.treaty(TreatyType::defensePact, kMe, c::baltora); }, 59.5},
      {"a fellow member of a military bloc", p::balCapital,
       [](SupplyWorld& w) {
         Bloc bloc;
         bloc.id = "b";
         bloc.kind = "military";
         bloc.members = {kMe, c::baltora};
         w.s().blocs.push_back(bloc);
       },
       59.5},
      {"a trade bloc is no help", p::balCapital,
       [](SupplyWorld& w) {
         Bloc bloc;
         bloc.id = "b";
         bloc.kind = "economic";
         bloc.members = {kMe, c::baltora};
         w.s().blocs.push_back(bloc);
       },
       59},
      {"at home", p::arvCapital, [](SupplyWorld&) {}, Army::kProvisionsUncounted},
      {"own land held by the enemy", p::arvSteppe,
       [](SupplyWorld& w) { w.province(p::arvSteppe).occupier = c::baltora; }, 59},
      {"land we hold abroad", p::balEast, [](SupplyWorld& w) { w.province(p::balEast).occupier = kMe; },
       Army::kProvisionsUncounted},
      {"at our own base", p::balCapital,
       [](SupplyWorld& w) {
         w.s().bases.emplace_back(77, kMe, c::baltora, p::balCapital, BaseKind::army, 0);
       },
       Army::kProvisionsUncounted},
      {"at a base still being built", p::balCapital,
       [](SupplyWorld& w) {
         // Identical to the finished base except for the last argument: 0 gives a working base,
         // while 30 leaves the army drawing a full day.
         w.s().bases.emplace_back(77, kMe, c::baltora, p::balCapital, BaseKind::army, 30);
       },
       59},
      {"at sea", p::balCapital, [](SupplyWorld& w) { w.army(1).seaTarget = p::arvCape; },
       Army::kProvisionsUncounted},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SupplyWorld w;
    w.add(1, kMe, k.province, {{U::infantry, 10}});
    // The set-up runs after the army is placed because the case at sea changes that army.
    k.setUp(w);
    w.supply().daily();
    EXPECT_EQ(w.army(1).provisions, k.provisions);
  }
  // Back home the count stops.
  SupplyWorld w;
  Army& a = w.add(1, kMe, p::arvCapital, {{U::infantry, 10}});
  // Coming home drops a partly used count altogether, instead of keeping 12 or drawing it down to
  // 11.
  a.provisions = 12;
  w.supply().daily();
  EXPECT_EQ(w.army(1).provisions, Army::kProvisionsUncounted);
}

TEST(Supply, OnlineWarningsFollowTheShortPeriod) {
  // 120 minutes a day: a period of 5 days; half at 2.5, a fifth at 1, collapse 3 days past empty.
  SupplyWorld w;
  w.s().settings.online = true;
  w.s().settings.minutesPerDay = 120;
  w.s().humans = {kMe};
  w.s().players = {kMe};
  w.add(1, kMe, p::balCapital, {{U::infantry, 10}}, "الجيش الأول");
  std::vector<int> warned;
  int collapsedOn = 0;
  // Provisions after each day are 4, 3, 2, 1, 0, -1, -2, -3. Day 3 is the first at or below 2.5,
  // day 4 reaches 1, day 5 reaches 0, and day 8 is three days past empty.
  for (int day = 1; day <= 8 && collapsedOn == 0; ++day) {
    w.supply().daily();
    for (const std::string& t : w.told()) {
      if (t.starts_with("انهار")) {
        collapsedOn = day;
      } else {
        warned.push_back(day);
      }
    }
  }
  EXPECT_EQ(warned, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(collapsedOn, 8);
}

TEST(Supply, NeedsAndTransportPrices) {
  SupplyWorld w;
  Army& foot = w.add(1, kMe, p::balCapital, {{U::infantry, 10'000}});
  // Comparing the whole map shows that infantry at peace needs food and nothing else: 10,000 men
  // eat 0.5 a day.
  EXPECT_EQ(w.supply().needFor(foot, 1), (GoodMap{{Good::food, 0.5}}));
  w.war(kMe, c::baltora);
  const GoodMap atWar = w.supply().needFor(foot, 2);
  EXPECT_NEAR(atWar.at(Good::food), 1.0, 1e-12);
  // War adds munitions, here 0.15 a day for the same men over two days.
  EXPECT_NEAR(atWar.at(Good::munitions), 0.3, 1e-12);
  EXPECT_FALSE(atWar.contains(Good::fuel));

  Army& tanks = w.add(2, kMe, p::balCapital, {{U::tankGen3, 400}});
  const GoodMap fuel = w.supply().needFor(tanks, 10);
  // Fuel is the unit's own rate times the number of units, a quarter, and the days.
  EXPECT_NEAR(fuel.at(Good::fuel), unitDef(U::tankGen3).fuel * 400 * 0.25 * 10, 1e-9);
  EXPECT_FALSE(fuel.contains(Good::food));  // no infantry
  // Too little to carry is left out.
  EXPECT_TRUE(w.supply().needFor(w.add(3, kMe, p::balCapital, {{U::infantry, 100}}), 1).empty());

  // Goods worth 1,000 at today's prices.
  const GoodMap goods{{Good::food, 1000 / w.sim.economy().price(Good::food)}};
  EXPECT_EQ(w.supply().transportCost(goods, SupplyRoute::land), 0);
  // Transport is a share of the value of the goods: nothing by land, a quarter by sea and four
  // fifths by air.
  EXPECT_NEAR(w.supply().transportCost(goods, SupplyRoute::sea), 250, 1e-9);
  EXPECT_NEAR(w.supply().transportCost(goods, SupplyRoute::air), 800, 1e-9);
}

// Land is chosen when friendly ground connects the army to home. Otherwise the convoy goes by sea
// if the country has a coast, and by air if it has none.
TEST(Supply, ConvoysGoByLandThroughFriendsElseBySeaOrAir) {
  struct Case {
    const char* name;
    int owner;
    int province;
    std::function<void(SupplyWorld&)> setUp;
    SupplyRoute route;
  };
  const Case cases[] = {
      {"next to home", kMe, p::balWoods, [](SupplyWorld&) {}, SupplyRoute::land},
      {"through an ally that leads home", kMe, p::balCapital,
       [](SupplyWorld& w) { w.treaty(TreatyType::defensePact, kMe, c::baltora); }, SupplyRoute::land},
      {"through military access", kMe, p::balCapital,
       [](SupplyWorld& w) { w.treaty(TreatyType::militaryAccess, kMe, c::baltora); }, SupplyRoute::land},
      {"hemmed in by foreign land, with a coast at home", kMe, p::balCapital, [](SupplyWorld&) {},
       SupplyRoute::sea},
      {"hemmed in, a landlocked country", c::kestria, p::balEast, [](SupplyWorld&) {}, SupplyRoute::air},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SupplyWorld w;
    k.setUp(w);
    EXPECT_EQ(w.supply().route(w.add(1, k.owner, k.province, {{U::infantry, 10}})), k.route);
  }
}

TEST(Supply, AConvoyFillsTheArmyAndPaysForGoodsAndTransport) {
  SupplyWorld w;
  Army& a = w.add(1, kMe, p::balCapital, {{U::infantry, 20'000}}, "الجيش الأول");
  a.provisions = 10;
  // From 10 left, a full load of 60 is 50 days short, so the convoy must be charged for exactly 50
  // days.
  const GoodMap goods = w.supply().needFor(a, 50);
  const double transport = w.supply().transportCost(goods, SupplyRoute::sea);
  // Goods and transport are priced before the convoy leaves, while stocks and treasury are still
  // untouched.
  const double bill = w.sim.deploy().supplyBill(kMe, goods);
  const double treasury = w.country(kMe).treasury;
  // An empty result means the convoy went through; otherwise the result is the text that explains
  // the refusal.
  EXPECT_EQ(w.supply().resupply(a), std::nullopt);
  EXPECT_EQ(a.provisions, 60);
  EXPECT_NEAR(w.country(kMe).treasury, treasury - bill - transport, 1e-6);

  // A load counts from nothing when the provisions are spent.
  a.provisions = -4;
  EXPECT_EQ(w.supply().hungry(kMe), std::vector<Army*>{&a});
  EXPECT_EQ(w.supply().resupply(a), std::nullopt);
  EXPECT_EQ(a.provisions, 60);
  EXPECT_TRUE(w.supply().hungry(kMe).empty());

  a.provisions = 59.6;
  // With only 0.4 of a day missing, the army counts as full and no convoy is sent.
  EXPECT_EQ(w.supply().resupply(a), "مؤونة الجيش الأول ممتلئة");
  EXPECT_TRUE(w.supply().hungry(kMe).empty());
  a.province = p::arvCapital;
  // The provisions are still 59.6 here, so this text shows that being at home is checked before
  // being full.
  EXPECT_EQ(w.supply().resupply(a), "الجيش الأول داخل أرضنا: تتموّن تلقائياً");
}

TEST(Supply, AutomaticConvoysAtAQuarterAndOneWarningWhenTheyFail) {
  SupplyWorld w;
  Army& a = w.add(1, kMe, p::balCapital, {{U::infantry, 20'000}}, "الجيش الأول");
  a.autoSupply = true;
  a.provisions = 16;  // 15 after today: a quarter of 60
  w.supply().daily();
  EXPECT_EQ(w.army(1).provisions, 60);
  EXPECT_EQ(w.told(), std::vector<std::string>{"وصلت قافلة إمداد تلقائية إلى الجيش الأول"});

  w.army(1).provisions = 16;
  // Stocks are empty and the treasury is below zero, so the goods cannot be paid for. The day is
  // still drawn, leaving 15.
  w.country(kMe).treasury = -1;
  w.supply().daily();
  std::vector<std::string> first = w.told();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].starts_with("تعذّر الإمداد التلقائي لـالجيش الأول: لا تكفي الموارد")) << first[0];
  EXPECT_EQ(w.army(1).provisions, 15);
  w.supply().daily();  // retried, without a second warning
  EXPECT_TRUE(w.told().empty());
  EXPECT_EQ(w.army(1).provisions, 14);

  // A computer country's armies are supplied without the flag.
  w.war(c::baltora, kMe);
  w.country(c::baltora).treasury = 1'000'000;
  Army& theirs = w.add(2, c::baltora, p::arvCapital, {{U::infantry, 20'000}});
  // A day's draw takes this below 15, the quarter at which automatic convoys leave.
  theirs.provisions = 15.5;
  w.supply().daily();
  EXPECT_EQ(w.army(2).provisions, 60);
}

TEST(Supply, ACollapseTakesAFifthOfEachTypeRoundedHalfUp) {
  struct Case {
    UnitMap before;
    UnitMap after;
  };
  const Case cases[] = {
      {{{U::tankGen3, 3}, {U::apc, 2}}, {{U::tankGen3, 2}, {U::apc, 2}}},
      {{{U::infantry, 1}, {U::tankGen3, 1}}, {{U::infantry, 1}, {U::tankGen3, 1}}},
      {{{U::infantry, 5}, {U::apc, 12}}, {{U::infantry, 4}, {U::apc, 10}}},
  };
  for (const Case& k : cases) {
    SupplyWorld w;
    w.war(kMe, c::baltora);  // so the road home is open
    Army& a = w.add(1, kMe, p::balCapital, k.before);
    // Called directly so that the losses can be checked without running the days of hunger first.
    w.supply()._collapse(a);
    EXPECT_EQ(w.army(1).units, k.after);
    EXPECT_TRUE(w.army(1).moving());
  }
  // An army with nothing left is gone.
  SupplyWorld w;
  w.add(1, kMe, p::balCapital, {});
  w.add(2, kMe, p::arvCapital, {{U::infantry, 3}});
  // One more day brings the count to -9, the point of collapse offline. With no units to retreat,
  // the army leaves both the index and the list, while the other army stays.
  w.army(1).provisions = -8;
  w.supply().daily();
  EXPECT_EQ(w.sim.index.armyById(1), nullptr);
  ASSERT_EQ(w.s().armies.size(), 1u);
  EXPECT_EQ(w.s().armies[0].id, 2);
  EXPECT_EQ(w.s().armies[0].provisions, Army::kProvisionsUncounted);
}

TEST(Supply, AutomaticSupplyForTheCountryLeavesAirDefenceSitesAlone) {
  SupplyWorld w;
  w.add(1, kMe, p::arvCapital, {{U::infantry, 3}});
  w.add(2, kMe, p::arvCapital, {{U::shortRangeAirDefense, 2}, {U::longRangeAirDefense, 1}});
  w.add(3, kMe, p::arvCapital, {});
  w.add(4, kMe, p::arvCapital, {{U::missileDefense, 1}, {U::tankGen3, 1}});
  w.add(5, c::baltora, p::balCapital, {{U::infantry, 3}});
  // The result counts the armies that were switched. Army 2 is skipped because it holds nothing
  // but air defence; army 4 counts because of its tank, and the empty army 3 counts too.
  EXPECT_EQ(w.supply().autoSupplyAll(kMe, true), 3);
  EXPECT_TRUE(w.country(kMe).autoSupplyAll);
  for (auto [id, on] : {std::pair{1, true}, {2, false}, {3, true}, {4, true}, {5, false}})
    EXPECT_EQ(w.army(id).autoSupply, on) << id;
  EXPECT_EQ(w.supply().autoSupplyAll(kMe, false), 3);
  EXPECT_FALSE(w.country(kMe).autoSupplyAll);
  EXPECT_FALSE(w.army(1).autoSupply);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// Air-defence sites: spreading batteries by population and spacing, sites that
// stay in battle, the interceptor shortfall, arming, reinforcing and the daily
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/war/defense_command.h"
#include "rules/units.h"
#include "support/command_test_util.h"

namespace dravik {
// Exercises DefenseCommand on a small fixture world: a test puts batteries, interceptors or armies
// straight into the state, calls spread, shortfall, arm, daily or a game command, and reads the
// state back. Sites are ordinary entries of the army list that DefenseCommand::isSite picks out,
// so results are looked up there in order of creation. Batteries move from a country's depot to
// its sites, and the counts at both ends must agree. sim.index serves lookups by id and by land,
// and is rebuilt by hand where a test has edited what such a lookup depends on.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kSmall = country::kestria;  // two provinces: kesCapital, then kesMarsh by population

// sitesOf returns pointers into the state's army vector, so they hold only until armies are added
// or removed. Take them afresh after a spread, and carry an id rather than a pointer across one.
struct DefenseWorld : CommandWorld {
  DefenseCommand& defense() { return sim.defense(); }
  std::vector<const Army*> sitesOf(int c) {
    std::vector<const Army*> out;
    for (const Army& a : sim.state.armies)
      if (a.owner == c && DefenseCommand::isSite(a)) out.push_back(&a);
    return out;
  }
};

// Five batteries on two provinces go capital, marsh, capital, marsh, capital, which makes 3 and 2.
// The deal starts again for each type: three long-range batteries give 2 and 1, and the single
// short-range one lands on the capital, not on the marsh where a deal carried on from the third
// battery would put it.
TEST(DefenseSites, SpreadingDealsBatteriesOverTheLand) {
  struct Case {
    const char* name;
    int country;
    UnitMap depot;
    std::vector<std::pair<int, UnitMap>> sites;  // province, batteries, in order of creation
  };
  using U = UnitType;
  namespace p = province;
  const Case cases[] = {
      {"five missile-defence batteries on two provinces",
       kSmall,
       {{U::missileDefense, 5}},
       {{p::kesCapital, {{U::missileDefense, 3}}}, {p::kesMarsh, {{U::missileDefense, 2}}}}},
      {"each type dealt in its order",
       kSmall,
       {{U::shortRangeAirDefense, 1}, {U::longRangeAirDefense, 3}},
       {{p::kesCapital, {{U::longRangeAirDefense, 2}, {U::shortRangeAirDefense, 1}}},
        {p::kesMarsh, {{U::longRangeAirDefense, 1}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world per case, because spreading empties the depot and leaves its sites in the army list.
    DefenseWorld w;
    w.country(c.country).depot = c.depot;
    const auto [made, refusal] = w.defense().spread(c.country);
    EXPECT_EQ(refusal, std::nullopt);
    // The count returned is of sites founded, not of batteries: five batteries on two provinces
    // return 2.
    EXPECT_EQ(made, static_cast<int>(c.sites.size()));
    const std::vector<const Army*> sites = w.sitesOf(c.country);
    ASSERT_EQ(sites.size(), c.sites.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
      EXPECT_EQ(sites[i]->province, c.sites[i].first);
      // The whole map is compared, so a battery of another type on the site fails the case too.
      EXPECT_EQ(sites[i]->units, c.sites[i].second);
      EXPECT_EQ(sites[i]->stance, ArmyStance::defend);
      // The name is the site prefix followed by the province's Arabic name, the same form that
      // daily() gives a site without the prefix.
      EXPECT_EQ(
          sites[i]->name,
          "موقع دفاع جوي " + w.sim.atlas().provinces[static_cast<std::size_t>(c.sites[i].first)].nameAr);
    }
    // Nothing may stay behind: a battery left in the depot as well as on a site would be counted
    // twice.
    EXPECT_TRUE(w.country(c.country).depot.empty());
  }
}

// Spacing depends on the battery's range. The short-range half has land enough for every province
// to get a site, the long-range half makes the spacing decide which province comes second.
TEST(DefenseSites, SpacingSpreadsSitesApartWhereTheLandAllows) {
  DefenseWorld w;
  const WorldAtlas& atlas = w.sim.atlas();
  w.country(kMe).depot = {{UnitType::shortRangeAirDefense, 9}};
  ASSERT_TRUE(w.defense().spread(kMe).second == std::nullopt);
  // Seven provinces farther apart than 27 km: one battery each by population, then two more.
  std::vector<int> byPopulation = w.sim.index.controlled(kMe);
  // Rebuilds the expected order independently of spread. The stable sort leaves provinces of equal
  // population in the order the index lists them.
  std::stable_sort(byPopulation.begin(), byPopulation.end(),
                   [&](int a, int b) { return atlas.provinces[a].pop > atlas.provinces[b].pop; });
  const std::vector<const Army*> sites = w.sitesOf(kMe);
  ASSERT_EQ(sites.size(), byPopulation.size());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    EXPECT_EQ(sites[i]->province, byPopulation[i]);
    // Two provinces with 2 and five with 1 account for all nine batteries.
    EXPECT_EQ(sites[i]->count(UnitType::shortRangeAirDefense), i < 2 ? 2 : 1);
  }

  // Long-range batteries (spacing 270 km): the first pass never takes two provinces that close.
  DefenseWorld far;
  far.country(kMe).depot = {{UnitType::longRangeAirDefense, 2}};
  far.defense().spread(kMe);
  const std::vector<const Army*> two = far.sitesOf(kMe);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0]->province, byPopulation[0]);
  // Asks whether the land offers a province beyond the spacing at all. If it does not, the second
  // battery has to go somewhere closer, and the distance check below would not apply.
  const bool anyFar = std::any_of(byPopulation.begin(), byPopulation.end(),
                                  [&](int p) { return atlas.distanceKm(p, byPopulation[0]) > 270; });
  if (anyFar) {
    EXPECT_GT(atlas.distanceKm(two[0]->province, two[1]->province), 270);
  }
}

TEST(DefenseSites, SpreadingAgainGathersOldSitesButNotThoseInBattle) {
  DefenseWorld w;
  GameState& s = w.sim.state;
  w.country(kSmall).depot = {{UnitType::missileDefense, 4}};
  w.defense().spread(kSmall);
  ASSERT_EQ(w.sitesOf(kSmall).size(), 2u);
  // The first spread put 2 and 2 on the provinces, so entry 1 is the site in the marsh, where the
  // battle is placed next. Its id is kept because the coming spread changes the army list.
  const std::int64_t fightingId = w.sitesOf(kSmall)[1]->id;
  s.battles.emplace_back(country::baltora, kSmall, province::kesMarsh, 0).lastDay = 0;
  w.country(kSmall).depot = {{UnitType::missileDefense, 2}};

  w.defense().spread(kSmall);
  const std::vector<const Army*> sites = w.sitesOf(kSmall);
  // Three sites on two provinces: the marsh holds the fighting site and a new one beside it.
  ASSERT_EQ(sites.size(), 3u);
  // The gathered site has left the list and the new ones are appended, which moves the fighting
  // site to the front.
  EXPECT_EQ(sites[0]->id, fightingId);
  EXPECT_EQ(sites[0]->count(UnitType::missileDefense), 2);  // untouched
  // The other old site's 2 and the depot's 2: 2 and 2 on the two provinces.
  EXPECT_EQ(sites[1]->count(UnitType::missileDefense), 2);
  EXPECT_EQ(sites[2]->count(UnitType::missileDefense), 2);
}

TEST(DefenseSites, RefusalsLeaveTheWorldAsItWas) {
  DefenseWorld w;
  w.expectRefused(kMe, GameCommand::defSpread, "لا توجد بطاريات دفاع جوي أو صاروخي: اصنعها أو اشترِها أولاً");
  w.expectRefused(kMe, GameCommand::defArm, "لا توجد بطاريات دفاع لتسليحها: اصنعها أو اشترِها أولاً");
  // Occupying every province leaves kMe the owner but no longer the controller, and only
  // controlled land can take a site.
  for (ProvinceState& p : w.sim.state.provinces)
    if (p.owner == kMe) p.occupier = kSmall;
  w.sim.index.rebuild();
  // The depot is still without batteries here, yet the refusal is now about land, so the land is
  // checked before the batteries.
  w.expectRefused(kMe, GameCommand::defSpread, "لا أرض لنا ننشر عليها");
}

// Batteries in the depot and those already on sites both need interceptors, 8 for a long-range and
// 4 for a short-range one. Stock and open production orders are taken off that need.
TEST(DefenseSites, ShortfallCountsStockAndOrders) {
  DefenseWorld w;
  CountryState& c = w.country(kMe);
  c.depot = {{UnitType::longRangeAirDefense, 3}, {UnitType::interceptor, 20}};
  w.sim.state.armies.emplace_back(90, kMe, "موقع دفاع جوي", province::arvWest,
                                  UnitMap{{UnitType::shortRangeAirDefense, 1}});
  c.production.push_back(ProductionOrder{UnitType::interceptor, 5, 5, 0});
  // Need 3 x 8 + 4 = 28: missing 28 - 20 - 5.
  EXPECT_EQ(w.defense().shortfall(kMe), (UnitMap{{UnitType::interceptor, 3}}));
  // With 30 in stock the need of 28 is met even without the 5 on order. The result is an empty map
  // rather than an entry of zero.
  c.depot.insertOrAssign(UnitType::interceptor, 30);
  EXPECT_TRUE(w.defense().shortfall(kMe).empty());
  w.expectRefused(kMe, GameCommand::defArm,
                  "دفاعاتنا مسلحة بما يكفي من الصواريخ الاعتراضية (أو أنها قيد الإنتاج)");
  // Missile defence draws on a different interceptor, 6 for a battery. The covered ordinary
  // interceptors must not show up beside it.
  c.depot.insertOrAssign(UnitType::missileDefense, 1);
  EXPECT_EQ(w.defense().shortfall(kMe), (UnitMap{{UnitType::abmInterceptor, 6}}));
}

// Two kinds are missing, 8 interceptors and 6 for missile defence, and neither can be made or
// bought. The refusal names both, and the saved state must match to the letter, so no part of the
// order may have been carried out.
TEST(DefenseSites, ArmingWithNoFactoryAndNoSellerFailsAsAWhole) {
  DefenseWorld w;
  w.country(kMe).depot = {{UnitType::longRangeAirDefense, 1}, {UnitType::missileDefense, 1}};
  const std::string before = w.saved();
  const auto [text, refusal] = w.defense().arm(kMe);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(refusal, "لا نستطيع صنع " + unitDef(UnitType::interceptor).name + " و" +
                         unitDef(UnitType::abmInterceptor).name +
                         " ولا شراءها الآن: ابنِ مصنع دفاع جوي أو حسّن العلاقات مع دولة تبيعها");
  EXPECT_EQ(w.saved(), before);
}

TEST(DefenseSites, ReinforcingASite) {
  DefenseWorld w;
  GameState& s = w.sim.state;
  s.armies.emplace_back(90, kMe, "موقع دفاع جوي", province::arvWest,
                        UnitMap{{UnitType::longRangeAirDefense, 1}});
  s.armies.emplace_back(91, kMe, "الفرقة الأولى", province::arvWest, UnitMap{{UnitType::infantry, 1}});
  s.armies.emplace_back(92, kSmall, "موقع دفاع جوي", province::kesCapital,
                        UnitMap{{UnitType::longRangeAirDefense, 1}});
  s.armies.emplace_back(93, kMe, "موقع دفاع جوي", province::balNorth,
                        UnitMap{{UnitType::longRangeAirDefense, 1}});
  // The tanks are in the depot on purpose: the order that asks for one must be refused for its
  // type, not for lack of stock.
  w.country(kMe).depot = {{UnitType::longRangeAirDefense, 2}, {UnitType::tankGen4, 5}};
  w.sim.index.rebuild();
  using U = UnitType;
  struct Case {
    const char* name;
    GameCommand command;
    std::string text;
  };
  // A missing army, an army that is no site and another country's site share one text. The depot
  // case asks for 3 where 2 are held.
  const Case refusals[] = {
      {"no such army", GameCommand::defenseReinforce(99, {{U::longRangeAirDefense, 1}}),
       "موقع الدفاع غير موجود"},
      {"not a site", GameCommand::defenseReinforce(91, {{U::longRangeAirDefense, 1}}),
       "موقع الدفاع غير موجود"},
      {"another's site", GameCommand::defenseReinforce(92, {{U::longRangeAirDefense, 1}}),
       "موقع الدفاع غير موجود"},
      {"abroad", GameCommand::defenseReinforce(93, {{U::longRangeAirDefense, 1}}),
       "التعزيز ممكن فقط في أراضينا"},
      {"not a battery", GameCommand::defenseReinforce(90, {{U::longRangeAirDefense, 1}, {U::tankGen4, 1}}),
       unitDef(U::tankGen4).name + " ليست بطارية دفاع"},
      {"more than the depot", GameCommand::defenseReinforce(90, {{U::longRangeAirDefense, 3}}),
       "لا يوجد في المستودع 3 " + unitDef(U::longRangeAirDefense).plural},
      {"nothing chosen", GameCommand::defenseReinforce(90, {{U::longRangeAirDefense, 0}}), "اختر البطاريات"},
  };
  // The refusals run against one world, so an order that took a battery before failing would spoil
  // the successful order after the loop, which needs both.
  for (const Case& r : refusals) {
    SCOPED_TRACE(r.name);
    w.expectRefused(kMe, r.command, r.text);
  }
  // An entry with a count of zero is passed over, so the tanks do not bring the refusal seen
  // above.
  EXPECT_EQ(w.run(kMe, GameCommand::defenseReinforce(90, {{U::longRangeAirDefense, 2}, {U::tankGen4, 0}})),
            CommandResult::done("وصلت البطاريات إلى موقع الدفاع"));
  EXPECT_EQ(w.sim.index.armyById(90)->count(U::longRangeAirDefense), 3);
  EXPECT_EQ(w.country(kMe).depotCount(U::longRangeAirDefense), 0);
}

// Two rules meet here. A site whose name lacks the site prefix gets the standard name, while one
// that has it keeps its own wording. Among one owner's other armies the first holder of a name
// keeps it and a later one is renamed.
TEST(DefenseSites, DailyNamesSitesAndRenamesRepeatedArmyNames) {
  DefenseWorld w;
  GameState& s = w.sim.state;
  s.armies.emplace_back(90, kMe, "بطاريتي", province::arvWest, UnitMap{{UnitType::missileDefense, 1}});
  s.armies.emplace_back(91, kMe, "الحرس", province::arvWest, UnitMap{{UnitType::infantry, 1}});
  s.armies.emplace_back(92, kMe, "الحرس", province::arvWest, UnitMap{});
  s.armies.emplace_back(93, kSmall, "الحرس", province::kesCapital, UnitMap{{UnitType::infantry, 1}});
  s.armies.emplace_back(94, kMe, "موقع دفاع جوي قديم", province::arvWest,
                        UnitMap{{UnitType::missileDefense, 1}});
  // One tank among the batteries is enough to make this an ordinary army, so its name stays.
  s.armies.emplace_back(95, kMe, "مختلط", province::arvWest,
                        UnitMap{{UnitType::longRangeAirDefense, 1}, {UnitType::tankGen4, 1}});
  w.defense().daily();
  EXPECT_EQ(s.armies[0].name, "موقع دفاع جوي " + w.sim.atlas().provinces[province::arvWest].nameAr);
  EXPECT_EQ(s.armies[1].name, "الحرس");
  EXPECT_NE(s.armies[2].name, "الحرس");  // an empty army is not a site: renamed as a repeat
  EXPECT_TRUE(s.armies[2].name.starts_with("الفرقة ")) << s.armies[2].name;
  EXPECT_EQ(s.armies[3].name, "الحرس");  // another owner's
  EXPECT_EQ(s.armies[4].name, "موقع دفاع جوي قديم");
  EXPECT_EQ(s.armies[5].name, "مختلط");
  EXPECT_FALSE(DefenseCommand::isSite(s.armies[5]));
  // Only armies 90 and 94 count: the mixed and the empty army are no sites, nor is the infantry.
  EXPECT_EQ(w.defense().sites(kMe).size(), 2u);
}

TEST(DefenseSites, DailyFindsARepeatedNameAmongManyArmies) {
  // Enough armies that names share the table's slots and chains run long.
  constexpr int kMany = 600;
  struct Case {
    const char* name;
    bool otherOwnerRepeatsAll;
    int repeatOfFirst;  // the army given the first army's name, or -1
  };
  const Case cases[] = {
      {"no repeat", false, -1},
      {"the last repeats the first", false, kMany - 1},
      {"one in the middle repeats the first", false, kMany / 2},
      {"another owner's armies repeat every name", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefenseWorld w;
    GameState& s = w.sim.state;
    std::vector<std::string> given;
    for (int i = 0; i < kMany; ++i) {
      given.push_back("جيش " + std::to_string(i));
      // The armies are empty, so they are not sites and only the rule on repeated names can touch
      // them.
      s.armies.emplace_back(1000 + i, kMe, given.back(), province::arvWest, UnitMap{});
    }
    // Names must be unique within one owner only, so 600 repeats under another owner change
    // nothing.
    if (c.otherOwnerRepeatsAll)
      for (int i = 0; i < kMany; ++i)
        s.armies.emplace_back(5000 + i, kSmall, given[static_cast<std::size_t>(i)], province::kesCapital,
                              UnitMap{});
    if (c.repeatOfFirst >= 0) s.armies[static_cast<std::size_t>(c.repeatOfFirst)].name = given.front();
    const std::vector<Army> before = s.armies;
    w.defense().daily();
    for (std::size_t i = 0; i < s.armies.size(); ++i) {
      // A case without a repeat holds -1, which matches no index, so every army is then checked
      // for an unchanged name.
      if (static_cast<int>(i) == c.repeatOfFirst) {
        EXPECT_NE(s.armies[i].name, given.front());
        EXPECT_TRUE(s.armies[i].name.starts_with("الفرقة ")) << s.armies[i].name;
      } else {
        EXPECT_EQ(s.armies[i].name, before[i].name) << i;
      }
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

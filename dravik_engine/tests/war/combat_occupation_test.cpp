// Occupation after the battles: how long an undefended province holds out,
// what a capture changes, modern sieges of defended cities, medieval sieges,
// and online the away shield and the gang-up defence.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "rules/buildings.h"
#include "support/scenario_test_util.h"
#include "war/combat_test_util.h"
#include "war/military_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using namespace fixture;
using test::CombatWorld;

// A single force shared by these tests. Two armies built from it are exactly as strong as each
// other, which the tie between besiegers below depends on.
const UnitMap kInvaders{{UnitType::infantry, 2000}, {UnitType::tankGen3, 20}};

// Matches the whole text of a notice, not a part of it, so any change in wording, name or number
// makes this false.
bool told(const CombatWorld& w, int country, const std::string& text) {
  const std::vector<std::string> all = w.noticesTo(country);
  return std::find(all.begin(), all.end(), text) != all.end();
}

// Open land takes 2 days, and each case adds to that. More than 5,000,000 people add 2, as does a
// fort level in full condition. An urban capital takes 2 + 3 + 4 = 9. The two population cases
// differ by one person to pin the limit as "more than", not "at least".
TEST(CombatOccupation, DaysAnUndefendedProvinceHoldsOut) {
  struct Case {
    const char* name;
    int province;
    double population;
    std::int64_t forts;
    int days;
  };
  const Case cases[] = {
      {"open land of 5,000,000", province::arvSteppe, 5'000'000, 0, 2},
      {"open land of 5,000,001", province::arvSteppe, 5'000'001, 0, 4},
      {"a fort level", province::arvSteppe, 500'000, 1, 4},
      {"an urban capital", province::arvCapital, 5'000'000, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.warOf({country::baltora}, {country::arvand});
    w.province(c.province).population = c.population;
    if (c.forts > 0) w.province(c.province).buildings.push_back({BuildingType::fortifications, c.forts, 1});
    w.add(1, country::baltora, c.province, kInvaders);
    // The first day opens the siege and already counts as day 1. The later calls then run up to
    // the eve of the fall and the day itself: for 9 days that is 1 + 7 + 1, for 2 days 1 + 0 + 1.
    w.occupationDays(1);
    EXPECT_EQ(w.province(c.province).besieger, country::baltora);
    EXPECT_EQ(w.province(c.province).siegeDays, 1);
    w.occupationDays(c.days - 2);
    EXPECT_EQ(w.province(c.province).occupier, -1);
    w.occupationDays(1);
    EXPECT_EQ(w.province(c.province).occupier, country::baltora);
    EXPECT_EQ(w.province(c.province).besieger, -1);
    EXPECT_EQ(w.province(c.province).siegeDays, 0);
    EXPECT_EQ(w.province(c.province).unrest, 25);
    // The list of controlled provinces has to change together with the occupier. Exactly one entry
    // means the capture neither missed the new holder's list nor entered the province twice.
    EXPECT_TRUE(std::count(w.sim.index.controlled(country::baltora).begin(),
                           w.sim.index.controlled(country::baltora).end(), c.province) == 1);
  }
}

// Losing the capital costs more than land: approval drops by 10, stability goes from 15 to 0, and
// the news carries importance 3 where a liberation below carries 1.
TEST(CombatOccupation, TheFallOfACapital) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand});
  w.add(1, country::baltora, province::arvCapital, kInvaders);
  w.country(country::arvand).stability = 15;
  w.country(country::arvand).approval = 50;
  w.occupationDays(11);  // 2 + 3 urban + 4 capital + 2 for 6,100,000 inhabitants
  ASSERT_EQ(w.province(province::arvCapital).occupier, country::baltora);
  EXPECT_EQ(w.country(country::arvand).stability, 0);
  EXPECT_EQ(w.country(country::arvand).approval, 40);
  ASSERT_FALSE(w.s().news.empty());
  EXPECT_EQ(w.s().news.front().titleAr, "سقوط العاصمة: بالتورا تسيطر على بارسان");
  EXPECT_EQ(w.s().news.front().importance, 3);
  // Reads the last notice, so the loss must be the latest thing told when the capital falls. It
  // both pauses the game and raises an alert.
  const SimNotice& lost = w.sim.notices.back();
  EXPECT_EQ(lost.text, "خسرنا السيطرة على بارسان");
  EXPECT_TRUE(lost.pause && lost.alert);
}

// A defended city can be besieged but not taken. The siege wears down the defenders' supply and
// the fortifications while the day count keeps running, and that count decides how fast the city
// falls once they are gone.
TEST(CombatOccupation, ADefendedCapitalIsBesiegedUntilItsDefendersFall) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand});
  // Condition starts at 0.4, close to the floor of 0.3, so that the wear reaches the floor within
  // the 13 days.
  w.province(province::arvCapital).buildings.push_back({BuildingType::fortifications, 2, 0.4});
  w.add(1, country::arvand, province::arvCapital, {{UnitType::infantry, 500}});
  w.add(2, country::baltora, province::arvCapital, kInvaders);
  w.occupationDays(1);
  EXPECT_DOUBLE_EQ(w.army(1).supply, 0.95);
  EXPECT_TRUE(
      told(w, country::arvand,
           "حصار بارسان: جيش بالتورا يطوّق المدينة. إمداد المدافعين ينقطع وتضعف تحصيناتها يوماً بعد يوم: "
           "أنجدها أو اكسر الحصار"));
  // Drops the opening notice so that the empty list after 12 more days proves the siege is
  // announced once, not daily.
  w.sim.notices.clear();
  w.occupationDays(12);
  EXPECT_TRUE(w.sim.notices.empty());
  EXPECT_EQ(w.province(province::arvCapital).siegeDays, 13);
  // Supply falls by 0.05 a day: 1 - 13 x 0.05 = 0.35, which is also the lowest value siegeSupply
  // gives.
  EXPECT_DOUBLE_EQ(w.army(1).supply, 0.35);
  EXPECT_DOUBLE_EQ(w.province(province::arvCapital).buildings.back().condition,
                   0.3);  // worn to the floor, no lower
  EXPECT_EQ(w.province(province::arvCapital).occupier, -1);

  // The defenders gone, the city falls on the first undefended day.
  w.sim.military().destroyArmy(w.army(1), "هُزمت");
  // The 13 days spent under defence still count, so this 14th day is enough. Restarting the count
  // here would leave the capital standing.
  w.occupationDays(1);
  EXPECT_EQ(w.province(province::arvCapital).occupier, country::baltora);

  // Defenders in open land stop the count instead.
  CombatWorld open;
  open.warOf({country::baltora}, {country::arvand});
  open.add(1, country::arvand, province::arvSteppe, {{UnitType::infantry, 500}});
  open.add(2, country::baltora, province::arvSteppe, kInvaders);
  // Three days would be more than the 2 that open land needs, yet no siege is even opened and the
  // defender's supply stays full. Only the city above is besieged around its defenders.
  open.occupationDays(3);
  EXPECT_EQ(open.province(province::arvSteppe).siegeDays, 0);
  EXPECT_EQ(open.province(province::arvSteppe).besieger, -1);
  EXPECT_EQ(open.army(1).supply, 1);
}

TEST(CombatOccupation, ASiegeLeftWithNoArmyAroundIsCalledOff) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand});
  w.add(1, country::baltora, province::arvSteppe, kInvaders);
  w.occupationDays(1);
  ASSERT_EQ(w.province(province::arvSteppe).siegeDays, 1);
  w.sim.military().destroyArmy(w.army(1), "هُزمت");
  ASSERT_TRUE(w.sim.index.armiesAt(province::arvSteppe).empty());
  // This would have been the second and last day for the steppe. With nobody there the besieger
  // and the count are both cleared, so a later army starts from nothing.
  w.occupationDays(1);
  EXPECT_EQ(w.province(province::arvSteppe).siegeDays, 0);
  EXPECT_EQ(w.province(province::arvSteppe).besieger, -1);
  EXPECT_EQ(w.province(province::arvSteppe).occupier, -1);
}

// Two allies at war with the same owner share one count, which belongs to a single besieger. A
// newcomer takes it over only by being strictly stronger, and then begins again at day 1.
TEST(CombatOccupation, OnlyAStrongerBesiegerRestartsTheCount) {
  CombatWorld w;
  w.warOf({country::baltora, country::kestria}, {country::arvand});
  w.province(province::arvSteppe).buildings.push_back({BuildingType::fortifications, 3, 1});  // 8 days
  w.add(1, country::baltora, province::arvSteppe, kInvaders);
  w.occupationDays(1);
  w.add(2, country::kestria, province::arvSteppe, kInvaders);  // as strong: the first one stays
  w.occupationDays(1);
  EXPECT_EQ(w.province(province::arvSteppe).besieger, country::baltora);
  EXPECT_EQ(w.province(province::arvSteppe).siegeDays, 2);
  // One tank more than Baltora's 20 breaks the tie. Baltora's 2 days of the 8 needed are lost, not
  // handed on.
  w.army(2).units.insertOrAssign(UnitType::tankGen3, 21);
  w.occupationDays(1);
  EXPECT_EQ(w.province(province::arvSteppe).besieger, country::kestria);
  EXPECT_EQ(w.province(province::arvSteppe).siegeDays, 1);
}

// Both armies stand in the steppe in each case and only the retreat flag differs. Two days are
// just enough to take it when undefended, so the result shows whose presence counted.
TEST(CombatOccupation, RetreatingArmiesNeitherBesiegeNorDefend) {
  struct Case {
    const char* name;
    bool enemyRetreats;
    bool ownRetreats;
    int occupier;
  };
  const Case cases[] = {
      {"a retreating enemy", true, false, -1},
      {"a retreating defender", false, true, country::baltora},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.warOf({country::baltora}, {country::arvand});
    w.add(1, country::arvand, province::arvSteppe, {{UnitType::infantry, 500}}).retreating = c.ownRetreats;
    w.add(2, country::baltora, province::arvSteppe, kInvaders).retreating = c.enemyRetreats;
    w.occupationDays(2);
    EXPECT_EQ(w.province(province::arvSteppe).occupier, c.occupier);
  }
}

// Land taken back from an occupier returns to its owner: the occupier becomes -1, not Kestria.
// Unrest stays at 30, whereas a conquest sets it to 25.
TEST(CombatOccupation, AnAllyLiberatesOccupiedLand) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand, country::kestria});
  w.province(province::arvNorth).occupier = country::baltora;
  w.province(province::arvNorth).unrest = 30;
  w.add(1, country::kestria, province::arvNorth, kInvaders);
  w.occupationDays(2);
  EXPECT_EQ(w.province(province::arvNorth).occupier, -1);
  EXPECT_EQ(w.province(province::arvNorth).unrest, 30);
  ASSERT_FALSE(w.s().news.empty());
  EXPECT_EQ(w.s().news.front().titleAr, "كستريا تحرر الشمال");
  EXPECT_EQ(w.s().news.front().importance, 1);
}

TEST(CombatOccupation, MedievalSiegeLength) {
  // A hill capital with walls of 0.3 and 500,000 people; 10 catapults, 5,000 men and 20 companies.
  CombatWorld w;
  w.province(province::mirel).population = 500'000;
  w.province(province::mirel).buildings.push_back({BuildingType::fortifications, 2, 1});
  const Army& army =
      w.add(1, country::arvand, province::mirel,
            {{UnitType::selfPropelledGun, 10}, {UnitType::infantry, 5000}, {UnitType::ifv, 20}});
  // The siege resistance of 70 is divided by 2.21 for the strength of the besiegers, which gives
  // about 31.7 days.
  EXPECT_NEAR(w.combat().siegeDays(province::mirel, army), 70 / 2.21, 1e-9);
  EXPECT_DOUBLE_EQ(CombatSystem::siegeSupply(0), 1);
  EXPECT_DOUBLE_EQ(CombatSystem::siegeSupply(5), 0.75);
  // 14 days at 0.05 would leave 0.30, but supply is held at 0.35, reached on day 13.
  EXPECT_DOUBLE_EQ(CombatSystem::siegeSupply(14), 0.35);
}

// Lengths of 9.5 and 10 days both end in capture on day 10, since a part of a day needs a whole
// one. Only the siege of 10 days is long enough to be announced to the owner.
TEST(CombatOccupation, MedievalSiegeNewsLootAndCapture) {
  for (const double days : {9.5, 10.0}) {
    SCOPED_TRACE(days);
    CombatWorld w(fixtureState("medieval1200"));
    GameState& s = w.s();
    const WorldAtlas& atlas = w.sim.atlas();
    // A plain walled town of the player's kingdom, not a capital.
    int town = -1;
    // A capital or high ground would lengthen the siege beyond 4 + 90 x fort, the formula solved
    // below for the wall condition.
    for (const ProvinceState& p : s.provinces) {
      const ProvinceDef& def = atlas.provinces[static_cast<std::size_t>(p.index)];
      if (p.owner == s.player && !def.capital && def.terrain != Terrain::hills &&
          def.terrain != Terrain::mountains) {
        town = p.index;
        break;
      }
    }
    ASSERT_GE(town, 0);
    const int enemy = s.player == 0 ? 1 : 0;
    w.warOf({enemy}, {s.player});
    ProvinceState& site = w.province(town);
    site.population = 100'000;
    site.buildings.push_back({BuildingType::fortifications, 1, 1});
    const double perLevel = buildingDef(BuildingType::fortifications).effect("fort");
    ASSERT_GT(perLevel, 0);
    // An army with no engines or men: 4 + 90 x fort days.
    const Army& army = w.add(1, enemy, town, {{UnitType::tankGen3, 5}});
    // Solves the length for the condition: 10 days need a fort value of (10 - 4) / 90, about
    // 0.067, which is then divided by the value of one level.
    site.buildings.edit().back().condition = (days - 4) / 90 / perLevel;
    // Rounding can leave the computed length a hair under the target, and 10 days would then miss
    // the limit for the notice. The condition is raised by the smallest possible steps until the
    // length reaches it.
    while (w.combat().siegeDays(town, army) < days)
      site.buildings.edit().back().condition = std::nextafter(site.buildings.back().condition, 1.0);
    ASSERT_NEAR(w.combat().siegeDays(town, army), days, 1e-9);

    const double treasury = w.country(enemy).treasury;
    w.occupationDays(1);
    const std::string notice = "حصار " + atlas.provinces[static_cast<std::size_t>(town)].nameAr + ": جيش " +
                               s.nameOf(enemy) + " يطوّق الأسوار. تصمد المدينة نحو 10 يوماً إن لم تُنجدها";
    EXPECT_EQ(told(w, s.player, notice), days >= 10);
    w.occupationDays(static_cast<int>(std::ceil(days)) - 2);
    EXPECT_EQ(site.occupier, -1);
    w.occupationDays(1);
    EXPECT_EQ(site.occupier, enemy);
    // The loot is 0.0015 per inhabitant, 150 for 100,000 people, and is paid once on capture.
    EXPECT_DOUBLE_EQ(w.country(enemy).treasury, treasury + 100'000 * 0.0015);
  }
}

// An online player who is not connected loses at most two provinces per real day, counted in game
// days: 1440 / 480 = 3. All three sieges are due on the same day, so the third has to wait for a
// new window.
TEST(CombatOccupation, AnAwayPlayerLosesAtMostTwoProvincesADay) {
  CombatWorld w;
  GameState& s = w.s();
  s.settings.online = true;
  s.settings.minutesPerDay = 480;  // a real day is 3 game days
  s.players = {country::arvand};
  w.warOf({country::baltora}, {country::arvand});
  const int taken[] = {province::arvSteppe, province::arvNorth, province::arvCape};
  for (int i = 0; i < 3; ++i) w.add(i + 1, country::baltora, taken[i], kInvaders);
  const auto lost = [&] {
    return std::count_if(std::begin(taken), std::end(taken),
                         [&](int p) { return w.province(p).occupier >= 0; });
  };
  w.occupationDays(2);
  EXPECT_EQ(lost(), 2);
  EXPECT_TRUE(w.combat().awayShielded(country::arvand));
  w.occupationDays(2);
  EXPECT_EQ(lost(), 2);
  EXPECT_EQ(w.province(province::arvSteppe).occupier, -1);
  // The first losses fall on day 1, so the window runs until day 4. Until then the siege is
  // neither lifted nor counted further, and the province falls as soon as the window ends.
  EXPECT_EQ(w.province(province::arvSteppe).siegeDays, 2);  // held at the days needed
  w.occupationDays(1);                                      // day 4: a new window
  EXPECT_EQ(lost(), 3);
  // The new window starts its own count, so only the third loss is in it.
  EXPECT_EQ(s.stat("awayLoss_0"), 1);
  EXPECT_EQ(s.stat("awayLossDay_0"), 4);

  // A connected player is not shielded.
  s.humans = {country::arvand};
  EXPECT_FALSE(w.combat().awayShielded(country::arvand));
}

// Each attacker beyond the first adds 15 % to the defence, up to 45 %. With five attackers 4 x 15
// = 60 is cut to 45. A warning is sent whenever the number grows, even if the bonus no longer
// does.
TEST(CombatOccupation, AGangUpOnAHumanPlayer) {
  std::vector<CountryDef> countries = fixtureAtlas().countries;
  // The fixture has too few countries for a fifth attacker, so the last one is copied under a new
  // id and becomes index 5.
  CountryDef extra = countries.back();
  extra.id = "ZZZ";
  countries.push_back(extra);
  CombatWorld w(test::worldOn(fixtureAtlasWith(countries, fixtureAtlas().provinces)));
  GameState& s = w.s();
  s.settings.online = true;
  s.humans = {country::arvand};
  const std::int64_t attackers[] = {country::baltora, country::kestria, country::sundar, country::mirel, 5};
  std::vector<std::string> warnings;
  for (const std::int64_t a : attackers) {
    w.warOf({a}, {country::arvand});
    // Clears whatever declaring the war may have told, so that only notices of the occupation step
    // are collected.
    w.sim.notices.clear();
    w.occupationDays(1);
    for (const SimNotice& n : w.sim.notices) warnings.push_back(n.text);
  }
  const auto text = [](int n, int percent) {
    return std::to_string(n) + " دول تهاجمنا معاً! جنودنا يقاتلون بشراسة أكبر: دفاعنا أقوى بـ" +
           std::to_string(percent) + "% ما دام الهجوم جماعياً";
  };
  EXPECT_EQ(warnings, (std::vector<std::string>{text(2, 15), text(3, 30), text(4, 45), text(5, 45)}));
  EXPECT_DOUBLE_EQ(w.combat().gangUpDefense(country::arvand), 0.45);
  EXPECT_EQ(s.stat("gang_0"), 5);

  const double exhaustion = w.country(country::mirel).exhaustion;
  const double reputation = w.country(country::mirel).reputation;
  w.sim.notices.clear();
  w.occupationDays(1);
  EXPECT_TRUE(w.sim.notices.empty());  // nothing new to tell
  // Joining the gang costs the attacker too: each day here Mirel gains 1.6 exhaustion and loses
  // 0.4 reputation.
  EXPECT_NEAR(w.country(country::mirel).exhaustion, exhaustion + 1.6, 1e-9);
  EXPECT_NEAR(w.country(country::mirel).reputation, reputation - 0.4, 1e-9);

  // A ceasefire takes an attacker out; down to one the key is cleared.
  for (std::size_t i = 1; i < s.wars.size(); ++i) s.wars[i].ceasefireUntil = s.day + 10;
  EXPECT_EQ(w.combat().attackersOf(country::arvand), 1);
  w.occupationDays(1);
  EXPECT_FALSE(s.stats.contains("gang_0"));
  EXPECT_EQ(w.combat().gangUpDefense(country::arvand), 0);
}

// The summary covers terrain and forts. The highland shows 40 %, without the 15 % its river adds
// in battle.
TEST(CombatOccupation, DefenceSummary) {
  CombatWorld w;
  EXPECT_EQ(defenseSummary(w.s(), province::arvHighland), "جبال · دفاع +40%");
  w.province(province::kesCapital).buildings.push_back({BuildingType::fortifications, 1, 1});
  EXPECT_EQ(defenseSummary(w.s(), province::kesCapital), "سهول · دفاع +15%");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

// The straits: who holds one each day, the passage rules its holder sets, bloc
// passage, severity and price shocks, tolls, the battles for a strait and the
// warnings of fleets that come for it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/world_atlas.h"
#include "engine/economy/economy_system.h"
#include "navy_air/naval_test_util.h"
#include "war/military_test_util.h"

namespace dravik {
// Each test builds a fresh world, writes holders, rules and fleets straight into its state, calls
// the naval system and reads back the state, news and notices. Four records keyed by the strait's
// id work together: its holder, its rules, the country that set those rules, and whether bloc
// partners pass free. Rules bind only while the country that set them is also the holder, so the
// tests vary those two records separately. The daily pass picks the holder from fleet strengths,
// and shocks, tolls, battles and warnings build on that result.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using test::fleetOfPower;
using test::NavalWorld;
using U = UnitType;

// The fixture atlas with its first strait named kerch, whose trade Sundar
// (named UKR, 0.2) and Baltora (named RUS, 0.05) depend on. Its shores are the
// jungle of Baltora and Mirel.
constexpr const char* kStrait = "kerch";
// Only the id of the strait is edited, so messages still carry the name that the fixture atlas
// gives it.
constexpr const char* kName = "مضيق ميريل";

// Built once, on the first call, and shared as const by the worlds of all tests. The edit changes
// country ids but not their positions, so c::sundar and c::baltora still index the same countries
// while lookups by id find UKR and RUS.
std::shared_ptr<const WorldAtlas> kerchAtlas() {
  static const std::shared_ptr<const WorldAtlas> atlas = [] {
    std::vector<CountryDef> countries = fixtureAtlas().countries;
    countries[c::sundar].id = "UKR";
    countries[c::baltora].id = "RUS";
    WorldAtlas edited = WorldAtlas::derived(fixtureAtlas(), fixtureAtlas().cities, std::move(countries),
                                            fixtureAtlas().provinces);
    edited.straits[0].id = kStrait;
    return std::make_shared<const WorldAtlas>(std::move(edited));
  }();
  return atlas;
}

// Fleets, wars and blocs are placed with the NavalWorld helpers; this adds shortcuts for the one
// strait under test.
struct StraitWorld : NavalWorld {
  StraitWorld() : NavalWorld(test::worldOn(kerchAtlas())) {}
  // Makes a country the holder without any fleet or daily pass. With rulesSet false the rule owner
  // is left as it was, which is the state of a holder that has just taken the strait and announced
  // nothing.
  void hold(int holder, bool rulesSet = true) {
    s().straits.insertOrAssign(kStrait, holder);
    if (rulesSet) s().straitRuleOwners.insertOrAssign(kStrait, holder);
  }
  // Creates an empty table when the strait has none. Key -1 is the rule for all countries and
  // other keys are country indices; a value of -1 is a ban, 0 is free passage and a positive value
  // is a toll in percent.
  OrderedMap<std::int64_t, double>& rules() { return s().straitRules[kStrait]; }
  std::optional<double> rule(int country) { return naval().straitRule(kStrait, country); }
};

// Walks one world through the order in which a rule is chosen: no holder, the holder itself, a
// holder without rules of its own, a country's own rule, the general rule, and bloc passage above
// them.
TEST(Straits, TheRuleThatBindsACountry) {
  StraitWorld w;
  EXPECT_EQ(w.rule(c::sundar), std::nullopt);  // nobody holds it
  EXPECT_EQ(w.naval().straitSeverity(kStrait), 0);

  w.hold(c::arvand, false);  // a new holder that has not spoken: closed to all but itself
  EXPECT_EQ(w.rule(c::arvand), 0);
  EXPECT_EQ(w.rule(c::sundar), -1);
  EXPECT_EQ(w.naval().straitSeverity(kStrait), 1);

  // The table is filled, but no rule owner is recorded yet, so Baltora still meets the ban and not
  // the 10 % toll. The hold() call that follows records Arvand as owner, and the same table starts
  // to bind.
  w.rules() = {{-1, 10.0}, {c::sundar, -1.0}};
  EXPECT_EQ(w.rule(c::baltora), -1);  // rules of an earlier holder do not bind
  w.hold(c::arvand);
  EXPECT_EQ(w.rule(c::baltora), 10);
  EXPECT_EQ(w.rule(c::sundar), -1);
  // Without a general rule a country that has no entry of its own is banned, not let through.
  w.rules().erase(-1);
  EXPECT_EQ(w.rule(c::baltora), -1);

  // Bloc passage: any bloc shared with the holder.
  Bloc first;
  first.id = "a";
  first.members = {c::arvand, c::mirel};
  Bloc second;
  second.id = "b";
  second.members = {c::sundar, c::arvand};
  // Sundar shares only the second bloc with the holder, so a search that stopped at the holder's
  // first bloc would miss it. Bloc passage also beats the ban that the table still holds for
  // Sundar by name.
  w.s().blocs = {first, second};
  w.s().straitBlocFree = {kStrait};
  EXPECT_EQ(w.rule(c::sundar), 0);
  EXPECT_EQ(w.rule(c::baltora), -1);
}

// A toll keeps one decimal, but a whole number is written without it: 12.3% and 50%.
TEST(Straits, RuleTexts) {
  EXPECT_EQ(NavalSystem::straitRuleText(-1), "منع المرور");
  EXPECT_EQ(NavalSystem::straitRuleText(0), "مرور مجاني");
  EXPECT_EQ(NavalSystem::straitRuleText(12.3), "مرور برسوم 12.3% من التجارة العابرة");
  EXPECT_EQ(NavalSystem::straitRuleText(50), "مرور برسوم 50% من التجارة العابرة");
}

// Compares the whole saved state before and after each refusal, so checks must come before any
// write, including the reset that a holder's first rules cause.
TEST(Straits, SetRuleRefusalsLeaveTheWorldAlone) {
  struct Case {
    const char* name;
    int country;
    const char* strait;
    std::optional<int> target;
    double fee;
    std::string text;
  };
  const std::string range = "الرسوم من 0% إلى 50%، أو المنع";
  // Each row breaks one condition and keeps the rest valid. NaN needs its own row because it
  // compares false with both bounds, so a test for "below 0 or above 50" would let it through. The
  // -0.5 row shows that -1 is not just any negative number: it alone means a ban.
  const Case cases[] = {
      {"unknown strait", c::arvand, "nowhere", {}, 5, "مضيق غير معروف"},
      {"not ours",
       c::sundar,
       kStrait,
       {},
       5,
       std::string("لا نسيطر على ") + kName + ": أرسل أسطولاً بمهمة «السيطرة على مضيق» وكن الأقوى فيه"},
      {"50.1", c::arvand, kStrait, {}, 50.1, range},
      {"-0.5", c::arvand, kStrait, {}, -0.5, range},
      {"not a number", c::arvand, kStrait, {}, std::numeric_limits<double>::quiet_NaN(), range},
      {"infinite", c::arvand, kStrait, {}, std::numeric_limits<double>::infinity(), range},
      {"a negative country", c::arvand, kStrait, -1, 5, "دولة غير صالحة"},
      {"beyond the list", c::arvand, kStrait, c::count, 5, "دولة غير صالحة"},
      {"ourselves", c::arvand, kStrait, c::arvand, 5, "دولة غير صالحة"},
      {"a dead country", c::arvand, kStrait, c::kestria, 5, "دولة غير صالحة"},
  };
  for (const Case& k : cases) {
    StraitWorld w;
    // Arvand holds the strait but owns no rules yet, so claiming ownership before the checks are
    // done would show up in the saved state.
    w.hold(c::arvand, false);
    w.country(c::kestria).alive = false;
    const std::string before = w.saved();
    EXPECT_EQ(w.naval().setStraitRule(k.country, k.strait, k.target, k.fee), k.text) << k.name;
    EXPECT_EQ(w.saved(), before) << k.name;
  }
}

// Covers both forms of the call: without a target it sets the rule for all, with a target the rule
// for one country. The row's stored value is what must end up in the table after rounding.
TEST(Straits, SettingRules) {
  struct Case {
    const char* name;
    std::optional<int> target;
    double fee;
    double stored;
    NoticeKind kind;
    bool alert;
  };
  const Case cases[] = {
      {"a toll of 50", {}, 50, 50, NoticeKind::warning, true},
      {"12.34 is kept to a tenth", {}, 12.34, 12.3, NoticeKind::warning, true},
      {"a ban", {}, -1, -1, NoticeKind::danger, true},
      {"free passage", {}, 0, 0, NoticeKind::warning, false},
      {"for one country", c::sundar, 5, 5, NoticeKind::warning, true},
  };
  for (const Case& k : cases) {
    StraitWorld w;
    w.s().settings.online = true;
    // Both countries that depend on the strait are human players here, so a general rule should
    // produce two notices and a targeted one just a single notice.
    w.s().humans = {c::sundar, c::baltora};
    w.hold(c::arvand, false);
    // Stands for bloc passage left over from an earlier holder, which the first rules of the new
    // one must clear.
    w.s().straitBlocFree = {kStrait};
    ASSERT_EQ(w.naval().setStraitRule(c::arvand, kStrait, k.target, k.fee), std::nullopt) << k.name;
    // The first rules of a holder start from a ban for all and drop bloc passage.
    EXPECT_TRUE(w.s().straitBlocFree.empty()) << k.name;
    EXPECT_EQ(w.s().straitRuleOwners.valueOr(kStrait, -1), c::arvand) << k.name;
    // The expected text is built from the stored value, so a fee of 12.34 must also be announced
    // as 12.3%.
    const std::string text = NavalSystem::straitRuleText(k.stored);
    if (k.target) {
      // The fallback of 99 lies outside the legal values, so a missing entry fails the check and
      // cannot pass for a rule.
      EXPECT_EQ(w.rules().valueOr(*k.target, 99), k.stored) << k.name;
      EXPECT_EQ(w.rules().valueOr(-1, 99), -1) << k.name;
      ASSERT_EQ(w.sim.notices.size(), 1u) << k.name;
      EXPECT_EQ(w.sim.notices[0].text, "أرفاند تسيطر على " + std::string(kName) + " وقررت لنا: " + text);
    } else {
      EXPECT_EQ(w.rules().valueOr(-1, 99), k.stored) << k.name;
      EXPECT_EQ(w.s().news.front().titleAr,
                "أرفاند تعلن قواعد " + std::string(kName) + ": " + text + " لكل الدول");
      // The dependants in table order: UKR, then RUS.
      ASSERT_EQ(w.sim.notices.size(), 2u) << k.name;
      EXPECT_EQ(w.sim.notices[0].country, c::sundar);
      EXPECT_EQ(w.sim.notices[1].country, c::baltora);
      EXPECT_EQ(w.sim.notices[0].text, "أرفاند تسيطر على " + std::string(kName) + ": " + text + " لتجارتنا");
    }
    EXPECT_EQ(w.sim.notices[0].kind, k.kind) << k.name;
    EXPECT_EQ(w.sim.notices[0].alert, k.alert) << k.name;
  }
}

// Arvand already owns the rules, so the new general toll is added to the table without resetting
// it. Sundar's free passage survives, and the 20 % toll, which does not concern it, is announced
// to Baltora alone.
TEST(Straits, ACountryWithItsOwnRuleIsNotToldOfTheGeneralOne) {
  StraitWorld w;
  w.s().settings.online = true;
  w.s().humans = {c::sundar, c::baltora};
  w.hold(c::arvand);
  w.rules() = {{-1, -1.0}, {c::sundar, 0.0}};
  ASSERT_EQ(w.naval().setStraitRule(c::arvand, kStrait, std::nullopt, 20), std::nullopt);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].country, c::baltora);
  EXPECT_EQ(w.rule(c::sundar), 0);
}

// Goes through the refusals first, then opens and closes the passage. Sundar holds the strait with
// no rules entered, so whoever gets no bloc passage falls back to the ban.
TEST(Straits, BlocPassage) {
  StraitWorld w;
  w.s().settings.online = true;
  w.s().humans = {c::sundar, c::baltora, c::mirel};
  w.hold(c::sundar);
  EXPECT_EQ(w.naval().setStraitBlocFree(c::arvand, kStrait, true), "لا نسيطر على " + std::string(kName));
  EXPECT_EQ(w.naval().setStraitBlocFree(c::sundar, "nowhere", true), "مضيق غير معروف");
  const std::string before = w.saved();
  EXPECT_EQ(w.naval().setStraitBlocFree(c::sundar, kStrait, true), "لسنا في تكتل: انضم إلى تكتل أولاً");
  EXPECT_EQ(w.saved(), before);

  Bloc first;
  first.id = "a";
  first.name = "الحلف";
  // The holder sits in both blocs, but the notice goes to the members of the first one, without
  // the holder itself. Mirel, a human player in the second bloc only, passes free and is told
  // nothing.
  first.members = {c::baltora, c::sundar};
  Bloc second;
  second.id = "b";
  second.members = {c::sundar, c::mirel};
  w.s().blocs = {first, second};
  ASSERT_EQ(w.naval().setStraitBlocFree(c::sundar, kStrait, true), std::nullopt);
  EXPECT_EQ(w.rule(c::baltora), 0);
  EXPECT_EQ(w.rule(c::mirel), 0);  // any shared bloc passes free
  EXPECT_EQ(w.rule(c::arvand), -1);
  ASSERT_EQ(w.sim.notices.size(), 1u);  // only the first bloc is told
  EXPECT_EQ(w.sim.notices[0].country, c::baltora);
  EXPECT_EQ(w.sim.notices[0].text, "سوندار تفتح " + std::string(kName) + " مجاناً لأعضاء الحلف");
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::success);

  ASSERT_EQ(w.naval().setStraitBlocFree(c::sundar, kStrait, false), std::nullopt);
  EXPECT_EQ(w.rule(c::baltora), -1);
}

// Each row places fleets, runs one daily pass and reads the holder. A contender needs a strength
// above 5 and above the escorts' weighted strength; a shore province multiplies its own strength
// by 2.5.
TEST(Straits, WhoHoldsAStrait) {
  struct Case {
    const char* name;
    void (*setUp)(StraitWorld&);
    std::optional<int> holder;
  };
  const Case cases[] = {
      {"strength 4 is not enough",
       [](StraitWorld& w) { fleetOfPower(w, 1, c::arvand, p::arvWest, 4, FleetMission::closeStrait); },
       {}},
      {"above 5",
       [](StraitWorld& w) { fleetOfPower(w, 1, c::arvand, p::arvWest, 5.01, FleetMission::closeStrait); },
       c::arvand},
      {"2.1 with a shore province is 5.25",
       [](StraitWorld& w) { fleetOfPower(w, 1, c::mirel, p::mirel, 2.1, FleetMission::closeStrait); },
       c::mirel},
      {"an occupied shore counts for the occupier",
       [](StraitWorld& w) {
         // Arvand owns no shore of the strait. The occupied one lifts its 2.1 to 2.1 x 2.5 = 5.25,
         // just over the bar of 5.
         w.s().provinces[p::balJungle].occupier = c::arvand;
         fleetOfPower(w, 1, c::arvand, p::arvWest, 2.1, FleetMission::closeStrait);
       },
       c::arvand},
      {"escorts weigh 1.1 times",
       [](StraitWorld& w) {
         // The escorts count as 10 x 1.1 = 11, exactly the closer's strength. Equality is not
         // enough, so nobody holds the strait.
         fleetOfPower(w, 1, c::arvand, p::arvWest, 11, FleetMission::closeStrait);
         fleetOfPower(w, 2, c::sundar, p::sunWest, 10, FleetMission::escort);
       },
       {}},
      {"escorts of the contender's own country count against it",
       [](StraitWorld& w) {
         // The escort's owner is not looked at: 10 for closing stands against 11 for escorting, so
         // Arvand blocks itself.
         fleetOfPower(w, 1, c::arvand, p::arvWest, 10, FleetMission::closeStrait);
         fleetOfPower(w, 2, c::arvand, p::arvWest, 10, FleetMission::escort);
       },
       {}},
      {"the strongest closer",
       [](StraitWorld& w) {
         // Strength is summed by owner before the comparison. Sundar's two fleets make 12 and beat
         // the single fleet of 10, though each alone is weaker.
         fleetOfPower(w, 1, c::arvand, p::arvWest, 10, FleetMission::closeStrait);
         fleetOfPower(w, 2, c::sundar, p::sunWest, 6, FleetMission::closeStrait);
         fleetOfPower(w, 3, c::sundar, p::sunWest, 6, FleetMission::closeStrait);
       },
       c::sundar},
      {"a tie goes to yesterday's holder",
       [](StraitWorld& w) {
         // The holder must be recorded before the daily pass, since it decides the tie. The next
         // row has the same two fleets and no earlier holder, and there Sundar wins.
         w.hold(c::arvand);
         fleetOfPower(w, 1, c::arvand, p::arvWest, 10, FleetMission::closeStrait);
         fleetOfPower(w, 2, c::sundar, p::sunWest, 10, FleetMission::closeStrait);
       },
       c::arvand},
      {"otherwise to the tied owner that came last",
       [](StraitWorld& w) {
         fleetOfPower(w, 1, c::arvand, p::arvWest, 10, FleetMission::closeStrait);
         fleetOfPower(w, 2, c::sundar, p::sunWest, 10, FleetMission::closeStrait);
       },
       c::sundar},
  };
  for (const Case& k : cases) {
    StraitWorld w;
    k.setUp(w);
    // The set-up functions give only strength and mission; without this target the fleets would
    // not be acting on this strait.
    for (Fleet& f : w.s().fleets) f.targetStrait = kStrait;
    w.day(1);
    w.naval().daily();
    // The lookup gives a null pointer when nobody holds the strait, which becomes nullopt to match
    // the rows that expect no holder.
    const std::int64_t* holder = w.s().straits.get(kStrait);
    EXPECT_EQ(holder ? std::optional<int>(static_cast<int>(*holder)) : std::nullopt, k.holder) << k.name;
  }
}

// Follows one strait over three days: taken, kept, reopened. News, relations and grounds for war
// may change when the holder changes, not on each day it holds on.
TEST(Straits, TakingAndReopeningAStrait) {
  StraitWorld w;
  w.country(c::kestria).alive = false;
  fleetOfPower(w, 1, c::arvand, p::arvWest, 10, FleetMission::closeStrait).targetStrait = kStrait;
  w.day(1);
  w.naval().daily();
  ASSERT_EQ(w.s().straits.valueOr(kStrait, -1), c::arvand);
  const NewsItem& taken = w.s().news.front();
  EXPECT_EQ(taken.titleAr, "عاجل: أرفاند تغلق " + std::string(kName));
  EXPECT_EQ(taken.bodyAr, "أسعار الطاقة والشحن ترتفع حول العالم.");
  EXPECT_EQ(taken.importance, 3);
  EXPECT_EQ(w.s().relation(c::sundar, c::arvand), -15);
  // The grounds for war last a year from the day of the closure, so they run out on day 366.
  // Kestria was marked dead before the pass and must get none.
  EXPECT_EQ(w.country(c::sundar).casusBelli.valueOr(c::arvand, -1), 1 + 365);
  EXPECT_EQ(w.country(c::kestria).casusBelli.valueOr(c::arvand, -1), -1);  // not alive
  // Closed to all until the holder speaks: three energy shocks of (0.06 x 200 + 20) %.
  ASSERT_EQ(w.s().market.shocks.size(), 3u);
  // Oil comes first with the full 32 %; the other two shocks follow at 0.8 and 0.7 of it, 25.6 %
  // and 22.4 %.
  EXPECT_EQ(w.s().market.shocks[0].good, Good::oil);
  EXPECT_NEAR(w.s().market.shocks[0].percent, 32, 1e-9);
  EXPECT_NEAR(w.s().market.shocks[1].percent, 0.8 * 32, 1e-9);
  EXPECT_NEAR(w.s().market.shocks[2].percent, 0.7 * 32, 1e-9);

  // Holding on is no news; the day after the fleet goes home the strait reopens.
  const std::size_t news = w.s().news.size();
  // If the second day were treated as a new closure, Sundar's relation would drop below -15 again
  // and another news item would appear.
  w.day(2);
  w.naval().daily();
  EXPECT_EQ(w.s().news.size(), news);
  EXPECT_EQ(w.s().relation(c::sundar, c::arvand), -15);
  // Only the mission changes. The fleet keeps its target strait, but a patrol does not count as
  // closing it.
  w.fleet(1).mission = FleetMission::patrol;
  w.day(3);
  w.naval().daily();
  EXPECT_FALSE(w.s().straits.contains(kStrait));
  EXPECT_EQ(w.s().news.front().titleAr, "إعادة فتح " + std::string(kName) + " أمام الملاحة");
  EXPECT_TRUE(w.s().market.shocks.empty());
}

// With 10 days of protection from join day 0, day 9 is still protected and day 10 is not. A fleet
// of strength 100 is far over the bar, so protection alone can explain the empty strait on day 9.
TEST(Straits, NoStraitIsHeldDuringStartProtection) {
  StraitWorld w;
  w.s().settings.online = true;
  w.s().settings.protectDays = 10;
  SeasonRecord record;
  record.country = c::sundar;
  record.joinDay = 0;
  w.s().seasonRecords.insertOrAssign(c::sundar, record);
  // The strait is already held when protection is checked, so the pass must release it and report
  // the reopening, not merely refuse a new closure.
  w.hold(c::arvand);
  fleetOfPower(w, 1, c::arvand, p::arvWest, 100, FleetMission::closeStrait).targetStrait = kStrait;
  w.day(9);
  w.naval().daily();
  EXPECT_FALSE(w.s().straits.contains(kStrait));
  EXPECT_EQ(w.s().news.front().titleAr, "إعادة فتح " + std::string(kName) + " أمام الملاحة");
  w.day(10);  // protection over
  w.naval().daily();
  EXPECT_EQ(w.s().straits.valueOr(kStrait, -1), c::arvand);
}

// A general toll weighs 0.6 x toll / 50, so 25 % gives 0.3, while a full ban gives 1. A ban by
// name adds 0.3 times that country's dependence: for Sundar 0.3 x 0.2 = 0.06, 0.36 in all.
TEST(Straits, SeverityAndShocks) {
  struct Case {
    const char* name;
    OrderedMap<std::int64_t, double> rules;
    double severity;
  };
  const Case cases[] = {
      {"banned for all", {{-1, -1.0}}, 1},
      {"free", {{-1, 0.0}}, 0},
      {"a 50 % toll weighs 0.6", {{-1, 50.0}}, 0.6},
      {"a country banned by name adds 0.3 x its dependence",
       {{-1, 25.0}, {c::sundar, -1.0}},
       0.3 + 0.3 * 0.2},
      {"a ban for a country outside the table adds nothing", {{-1, 25.0}, {c::mirel, -1.0}}, 0.3},
  };
  for (const Case& k : cases) {
    StraitWorld w;
    w.hold(c::arvand);
    w.rules() = k.rules;
    // This shock sits at index 0 and must survive the recalculation, so the oil shock is looked
    // for at index 1.
    w.s().market.shocks.push_back({Good::food, 10, 50});  // another shock, which stays
    EXPECT_NEAR(w.naval().straitSeverity(kStrait), k.severity, 1e-12) << k.name;
    w.naval().straitShocks();
    // The full shock of 32 % scales with severity: 0.6 gives 19.2 % and 0.36 gives 11.52 %. At 0.5
    // % or less no energy shock is added, so free passage leaves only the food shock.
    const double x = 32 * k.severity;
    ASSERT_EQ(w.s().market.shocks.size(), x > 0.5 ? 4u : 1u) << k.name;
    if (x > 0.5) {
      EXPECT_NEAR(w.s().market.shocks[1].percent, x, 1e-9) << k.name;
    }
    w.naval().straitShocks();  // replaces, never adds up
    EXPECT_EQ(w.s().market.shocks.size(), x > 0.5 ? 4u : 1u) << k.name;
  }
}

// A 10 % toll on a trade of 30 is 3. The payment is capped by what the treasury holds, so a
// treasury of 1 pays 1, and one at or below zero pays nothing.
TEST(Straits, Tolls) {
  struct Case {
    const char* name;
    double rule;
    double treasury;
    double paid;
  };
  // Sundar's trade through the strait: (100 + |-50|) x 0.2 = 30.
  const Case cases[] = {
      {"a 10 % toll", 10, 1000, 3},
      {"never below an empty treasury", 10, 1, 1},
      {"an empty treasury pays nothing", 10, 0, 0},
      {"a treasury in debt pays nothing", 10, -5, 0},
      {"free passage", 0, 1000, 0},
      {"banned trade does not pass", -1, 1000, 0},
  };
  for (const Case& k : cases) {
    StraitWorld w;
    w.hold(c::arvand);
    // The general rule is free passage, so no other country pays and the holder's income is
    // Sundar's toll alone.
    w.rules() = {{-1, 0.0}, {c::sundar, k.rule}};
    CountryState& payer = w.country(c::sundar);
    payer.treasury = k.treasury;
    payer.ledger["exports"] = 100;
    // Imports are stored as a negative amount, so their size is what counts; a plain sum would
    // give a trade of 50 instead of 150.
    payer.ledger["imports"] = -50;
    w.country(c::arvand).treasury = 0;
    // Called by itself, so no other part of the daily pass can move the two treasuries.
    w.naval()._straitTolls();
    EXPECT_NEAR(payer.treasury, k.treasury - k.paid, 1e-12) << k.name;
    // For a payer in debt the bound is its own balance: -5 must stay -5, neither deeper nor lifted
    // to zero.
    EXPECT_GE(payer.treasury, std::min(k.treasury, 0.0)) << k.name;
    EXPECT_NEAR(w.country(c::arvand).treasury, k.paid, 1e-12) << k.name;
    EXPECT_NEAR(payer.ledger.valueOr("straitTolls", 0), -k.paid, 1e-12) << k.name;
    EXPECT_NEAR(w.country(c::arvand).ledger.valueOr("straitTolls", 0), k.paid, 1e-12) << k.name;
  }
}

// A battle needs an even day and a war between the two owners; each of the last two rows takes
// away one of these. Lost frigates are the sign that it was fought.
TEST(Straits, BattlesForAStraitOnEvenDays) {
  struct Case {
    const char* name;
    std::int64_t day;
    bool atWar;
    bool fight;
  };
  const Case cases[] = {
      {"an enemy escort on an even day", 2, true, true},
      {"odd day", 3, true, false},
      {"an escort at peace with the holder", 2, false, false},
  };
  for (const Case& k : cases) {
    StraitWorld w;
    if (k.atWar) w.war(c::arvand, c::sundar);
    w.hold(c::arvand);
    w.add(1, c::arvand, p::arvWest, {{U::destroyer, 100}}, FleetMission::closeStrait).targetStrait = kStrait;
    w.add(2, c::sundar, p::sunWest, {{U::frigate, 100}}, FleetMission::escort).targetStrait = kStrait;
    w.day(k.day);
    w.naval().daily();
    EXPECT_EQ(w.fleet(2).count(U::frigate) < 100, k.fight) << k.name;
    if (k.fight) {
      EXPECT_EQ(w.s().news.front().titleAr, "معركة بحرية عند " + std::string(kName) + " بين أرفاند وسوندار");
    }
  }
}

// Two kinds of fleet cause a warning: an escort sent to the strait, even from a country at peace
// with the holder, and an enemy fleet sailing to one of its shores.
TEST(Straits, TheHolderIsWarnedOnceOfEachFleetThatComesForIt) {
  StraitWorld w;
  w.war(c::sundar, c::arvand);
  w.hold(c::arvand);
  // At strength 100 Arvand keeps the strait through all the passes, so no change of holder
  // disturbs the notices.
  fleetOfPower(w, 1, c::arvand, p::arvWest, 100, FleetMission::closeStrait).targetStrait = kStrait;
  fleetOfPower(w, 2, c::mirel, p::mirel, 1, FleetMission::escort).targetStrait = kStrait;
  Fleet& raider = fleetOfPower(w, 3, c::sundar, p::sunWest, 1);
  raider.sailTo = p::balJungle;  // a shore of the strait
  // Thirty days at sea keep the raider under way to the end of the test, so its one warning must
  // last through the later passes.
  raider.sailDays = raider.sailLeft = 30;
  fleetOfPower(w, 4, c::baltora, p::balNorth, 1).sailTo = p::balJungle;  // at peace: no warning
  w.day(1);
  w.naval().daily();
  ASSERT_EQ(w.sim.notices.size(), 2u);
  EXPECT_EQ(w.sim.notices[0].text, "أسطول ميريل يتجه إلى " + std::string(kName) + " ليفتحه بالقوة: استعد");
  EXPECT_EQ(w.sim.notices[1].text,
            "أسطول معادٍ من سوندار يبحر نحو سواحل " + std::string(kName) + " الذي نسيطر عليه: استعد");
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::danger);
  EXPECT_EQ(w.sim.notices[0].topic, "war");
  EXPECT_TRUE(w.sim.notices[0].alert);

  w.sim.notices.clear();
  // The passes run on odd days, when no battle for a strait is fought that could sink the small
  // escort.
  w.day(3);
  w.naval().daily();
  EXPECT_TRUE(w.sim.notices.empty());
  // The escort goes home and comes back: it is announced again.
  w.fleet(2).mission = FleetMission::patrol;
  // This pass has to run while the fleet is on patrol: seeing it gone is what allows a second
  // warning when it returns.
  w.day(5);
  w.naval().daily();
  w.fleet(2).mission = FleetMission::escort;
  w.day(7);
  w.naval().daily();
  ASSERT_EQ(w.sim.notices.size(), 1u);
  // The memory of a warning is a statistic named after the strait and the fleet, holding the day
  // it was given. The raider's earlier warning still stands, so the escort's is the only new
  // notice.
  EXPECT_EQ(w.s().stats.valueOr("sw_kerch_2", -1), 7);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

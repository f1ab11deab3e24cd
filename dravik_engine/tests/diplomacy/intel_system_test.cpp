// Intelligence operations on the fixture world: the launch checks in their
// order, the countdown, every effect of a successful operation, exposure and
// who hears of it, and the strengths behind the chances.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/world_atlas.h"
#include "engine/diplomacy/intel_system.h"
#include "rules/buildings.h"
#include "rules/intel_ops.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

// Both constants serve as indexes into the countries vector and as the owner and target of the
// operations below.
constexpr int kMe = country::arvand;
constexpr int kThem = country::baltora;

/// A seed whose first two draws satisfy the test.
GameRng rngWhere(const std::function<bool(double, double)>& ok) {
  // The loop has no upper limit, so a condition that no pair of draws can meet would hang the
  // test. The probe is used up by its two draws, so a fresh generator with the same seed is
  // returned and repeats those values from the start.
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng probe(seed);
    const double first = probe.nextDouble();
    const double second = probe.nextDouble();
    if (ok(first, second)) return GameRng(seed);
  }
}

// A command world with a forced outcome. A test edits the state, calls ending() to add an
// operation with one day left, then resolve() to pick the random draws and run the day that
// finishes it. Calling resolve() without ending() would leave no operation of ours to finish.
struct IntelWorld : CommandWorld {
  IntelWorld() {
    GameState& s = sim.state;
    // Expiry days in the checks count from here: a modifier of 14 days must end on day 54, a casus
    // belli of 180 days on day 220.
    s.day = 40;
    s.player = kMe;  // notices go to human countries only
    s.countries[kMe].treasury = 1000;
    sim.index.rebuild();
  }
  GameState& s() { return sim.state; }
  CountryState& them() { return s().countries[kThem]; }
  /// Puts a running operation of ours one day from its end.
  void ending(IntelOpType type) { s().intelOps.push_back(IntelOp{s().newId(), kMe, kThem, type, 1}); }
  /// Resolves it with the outcome chosen: success or not, exposed or not.
  void resolve(bool success, bool exposed) {
    // The first draw decides success and the second exposure, so this relies on daily() drawing
    // nothing else before them. The success limits match the range of successChance, 0.05 to 0.95:
    // a draw under 0.05 succeeds even at the lowest chance and one from 0.95 up fails even at the
    // highest, whatever the strengths of the two countries.
    s().rng = rngWhere([&](double a, double b) {
      return (success ? a < 0.05 : a >= 0.95) && (exposed ? b < 0.02 : b >= 0.9);
    });
    // Earlier notices must go first, because ownerNotice() returns the first match and would
    // otherwise pick up an old one.
    sim.notices.clear();
    sim.intel().daily();
  }
  std::string ownerNotice() {
    for (const SimNotice& n : sim.notices)
      if (n.country == kMe) return n.text;
    return "";
  }
};

TEST(Intel, LaunchChecksInTheirOrderChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(IntelWorld&)> setUp;
    IntelOpType type;
    std::string text;
  };
  // Each setup breaks one condition in a world that starts with a treasury of 1000, so the
  // expected text shows which check answered.
  const Case cases[] = {
      {"recon online", [](IntelWorld& w) { w.s().settings.online = true; }, IntelOpType::recon,
       "لا استطلاع عسكري في الأونلاين: قوات كل الدول وعتادها سرية"},
      {"short of money", [](IntelWorld& w) { w.s().countries[kMe].treasury = 49; }, IntelOpType::network,
       "الخزينة لا تكفي"},
      {"cyber without the means",
       [](IntelWorld& w) { w.s().countries[kMe].tech.insertOrAssign(TechBranch::cyber, 0); },
       IntelOpType::cyberGrid, "تحتاج قيادة سيبرانية أو بحثاً سيبرانياً (المستوى 3)"},
      {"four running",
       [](IntelWorld& w) {
         // These target a third country, which shows that the limit counts an owner's operations
         // across all targets, not per target.
         for (int i = 0; i < 4; ++i)
           w.s().intelOps.push_back(IntelOp{w.s().newId(), kMe, country::mirel, IntelOpType::network, 9});
       },
       IntelOpType::network, "الحد الأقصى 4 عمليات متزامنة"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps one setup, such as the online setting, from causing the
    // refusal in the next.
    IntelWorld w;
    c.setUp(w);
    w.expectRefused(kMe, GameCommand::intel(kThem, c.type), c.text);
  }
  IntelWorld w;
  // This calls launch() directly instead of going through a command; the returned text is the
  // reason for the refusal.
  EXPECT_EQ(w.sim.intel().launch(kMe, kMe, IntelOpType::network), "لا يمكن");
}

TEST(Intel, MedievalWorldsKnowNoCyberAndOnlineNoRecon) {
  Sim sim(fixtureState("medieval1200"), nullptr);
  sim.state.countries[kMe].treasury = 1000;
  EXPECT_EQ(sim.intel().launch(kMe, kThem, IntelOpType::cyberBanks), "لا تُعرف هذه العملية في هذا العصر");
  EXPECT_FALSE(sim.intel().available(IntelOpType::cyberBanks));
  EXPECT_TRUE(sim.intel().available(IntelOpType::recon));
  // Recon was available just above, so the refusal that follows comes from the online setting and
  // not from the era.
  sim.state.settings.online = true;
  EXPECT_EQ(sim.intel().launch(kMe, kThem, IntelOpType::recon),
            "لا استطلاع عسكري في الأونلاين: قوات كل الدول وعتادها سرية");
  // Neither refused launch may leave an operation behind or take any money.
  EXPECT_TRUE(sim.state.intelOps.empty());
  EXPECT_DOUBLE_EQ(sim.state.countries[kMe].treasury, 1000);
}

TEST(Intel, LaunchPaysAndTheOperationEndsAfterItsDays) {
  IntelWorld w;
  // Another country's operations do not count against our four.
  for (int i = 0; i < 4; ++i)
    w.s().intelOps.push_back(IntelOp{w.s().newId(), kThem, kMe, IntelOpType::network, 30});
  const CommandResult r = w.run(kMe, GameCommand::intel(kThem, IntelOpType::recon));
  ASSERT_TRUE(r.ok) << r.msg.value_or("");
  EXPECT_EQ(r.msg.value_or(""), "بدأت العملية");
  EXPECT_DOUBLE_EQ(w.s().countries[kMe].treasury, 990);
  // Recon runs five days: the count stays at five through four daily calls, and the fifth call
  // removes ours, leaving the other country's four.
  for (int day = 1; day <= 4; ++day) {
    w.sim.intel().daily();
    ASSERT_EQ(w.s().intelOps.size(), 5u) << "day " << day;
  }
  w.sim.notices.clear();
  w.sim.intel().daily();
  EXPECT_EQ(w.s().intelOps.size(), 4u);
  // Only the start of the text is compared, because the draws are not fixed here and the operation
  // may succeed or fail.
  EXPECT_TRUE(w.ownerNotice().starts_with("استطلاع عسكري ضد " + w.s().nameOf(kThem) + ": "))
      << w.ownerNotice();
}

TEST(Intel, EffectsOfASuccessfulOperation) {
  struct Case {
    IntelOpType type;
    std::function<void(IntelWorld&)> setUp;
    std::function<void(IntelWorld&)> check;
    std::string text;
  };
  // Passes when one modifier matches key, value and last day together. Values are compared
  // exactly, so they must be the same literals the operation stores.
  const auto modifier = [](IntelWorld& w, const std::string& key, double value, std::int64_t days) {
    bool found = false;
    for (const TempModifier& m : w.them().tempModifiers) {
      if (m.key == key && m.value == value && m.until == w.s().day + days) found = true;
    }
    EXPECT_TRUE(found) << key;
  };
  // The temporary world is gone after this line; only the index is kept, and the lambdas below
  // copy it.
  const int capital = IntelWorld().sim.atlas().countries[kThem].capitalProvince;
  const Case cases[] = {
      {IntelOpType::network, [](IntelWorld& w) { w.s().setKnows(kMe, kThem, 80); },
       [](IntelWorld& w) { EXPECT_DOUBLE_EQ(w.s().knows(kMe, kThem), 100); }, "زُرعت الشبكة (+25 معرفة)"},
      {IntelOpType::recon, [](IntelWorld& w) { w.s().setKnows(kMe, kThem, 20); },
       [](IntelWorld& w) { EXPECT_DOUBLE_EQ(w.s().knows(kMe, kThem), 80); },
       "صورة كاملة عن الجيوش والقواعد: نرى أرقام جيشها 60 يوماً"},
      {IntelOpType::recruitOfficial, [](IntelWorld& w) { w.s().setKnows(kMe, kThem, 20); },
       [](IntelWorld& w) { EXPECT_DOUBLE_EQ(w.s().knows(kMe, kThem), 55); }, "مصدر رفيع يمدنا بالمعلومات"},
      {IntelOpType::stealTech,
       [](IntelWorld& w) {
         // The target leads by two levels on land and three at sea, and the expected text names
         // the naval branch, so the widest lead is the one stolen from.
         w.them().tech.insertOrAssign(TechBranch::land, 3);
         w.them().tech.insertOrAssign(TechBranch::naval, 3);
         w.s().countries[kMe].tech.insertOrAssign(TechBranch::land, 1);
         w.s().countries[kMe].tech.insertOrAssign(TechBranch::naval, 0);
       },
       [](IntelWorld&) {}, "حصلنا على 105 نقطة بحث في البحرية"},  // 0.35 x 300 at level 1
      {IntelOpType::stealTech, [](IntelWorld& w) { w.them().tech = {}; }, [](IntelWorld&) {},
       "لا توجد تقنيات متفوقة لسرقتها"},
      {IntelOpType::cyberGrid, [](IntelWorld&) {},
       [&](IntelWorld& w) { modifier(w, "powerOutput", -0.25, 14); }, "انقطاع واسع للكهرباء لأسبوعين"},
      {IntelOpType::cyberBanks,
       [](IntelWorld& w) {
         w.them().gdp = 2000;
         w.them().treasury = 100;
         w.them().stability = 50;
       },
       [](IntelWorld& w) {
         EXPECT_DOUBLE_EQ(w.them().treasury, 94);
         EXPECT_DOUBLE_EQ(w.them().stability, 45);
       },
       "خسائر مالية 6 مليون"},
      {IntelOpType::cyberBanks,
       [](IntelWorld& w) {
         w.them().gdp = 2000;
         // With a treasury already below zero nothing is taken and the reported loss is 0.
         // Stability still falls by five, from 3, and stops at 0.
         w.them().treasury = -10;
         w.them().stability = 3;
       },
       [](IntelWorld& w) {
         EXPECT_DOUBLE_EQ(w.them().treasury, -10);
         EXPECT_DOUBLE_EQ(w.them().stability, 0);
       },
       "خسائر مالية 0 مليون"},
      {IntelOpType::disinformation,
       [](IntelWorld& w) {
         w.them().approval = 50;
         w.them().stability = 50;
       },
       [](IntelWorld& w) {
         EXPECT_DOUBLE_EQ(w.them().approval, 44);
         EXPECT_DOUBLE_EQ(w.them().stability, 47);
       },
       "تراجع ثقة الشارع بالحكومة"},
      {IntelOpType::supportOpposition,
       [capital](IntelWorld& w) {
         w.them().stability = 50;
         // Going from 90 to 100 shows that unrest rises by at least ten and does not pass 100.
         w.s().provinces[static_cast<std::size_t>(capital)].unrest = 90;
       },
       [capital](IntelWorld& w) {
         EXPECT_DOUBLE_EQ(w.them().stability, 40);
         EXPECT_DOUBLE_EQ(w.s().provinces[static_cast<std::size_t>(capital)].unrest, 100);
       },
       "احتجاجات معارضة في العاصمة"},
      {IntelOpType::leakScandal,
       [](IntelWorld& w) {
         // Starting this low tests the floor: legitimacy ends at 0, not below it.
         w.them().legitimacy = 5;
         w.them().approval = 50;
       },
       [](IntelWorld& w) {
         EXPECT_DOUBLE_EQ(w.them().legitimacy, 0);
         EXPECT_DOUBLE_EQ(w.them().approval, 46);
       },
       "فضيحة تهز الحكومة"},
      {IntelOpType::cyberAirDefense, [](IntelWorld&) {},
       [&](IntelWorld& w) { modifier(w, "interception", -0.4, 20); },
       "اخترقنا شبكة الدفاع الجوي: اعتراضهم أضعف لعشرين يوماً"},
      {IntelOpType::cyberComms,
       [](IntelWorld& w) {
         // The list is emptied first so that the checks can address the three armies by position.
         w.s().armies.clear();
         w.s().armies.emplace_back(201, kThem, "أ", province::balCapital, UnitMap{{UnitType::infantry, 1}});
         w.s().armies.emplace_back(202, kThem, "ب", province::balCapital, UnitMap{{UnitType::infantry, 1}});
         w.s().armies.emplace_back(101, kMe, "ج", province::arvCapital, UnitMap{{UnitType::infantry, 1}});
         w.s().armies[0].organization = 0.8;
         w.s().armies[1].organization = 0.25;
       },
       [&](IntelWorld& w) {
         modifier(w, "unitQuality", -0.15, 15);
         // Organization drops by 0.1 but not under 0.2: 0.8 becomes 0.7, while 0.25 stops at 0.2
         // instead of reaching 0.15. Our own army keeps its 1.
         EXPECT_DOUBLE_EQ(w.s().armies[0].organization, 0.7);
         EXPECT_DOUBLE_EQ(w.s().armies[1].organization, 0.2);
         EXPECT_DOUBLE_EQ(w.s().armies[2].organization, 1);
       },
       "شللنا اتصالاتهم العسكرية: جيوشهم مرتبكة 15 يوماً"},
  };
  for (const Case& c : cases) {
    // Theft and the bank attack each appear twice, so for them the trace alone does not tell which
    // case failed.
    SCOPED_TRACE(toName(c.type));
    IntelWorld w;
    w.s().player = kMe;
    c.setUp(w);
    w.ending(c.type);
    // The operation must stay unexposed, since exposure adds a suffix to the notice and the
    // comparison below is exact.
    w.resolve(true, false);
    EXPECT_EQ(w.ownerNotice(), intelOpDef(c.type)->name + " ضد " + w.s().nameOf(kThem) + ": " + c.text);
    // Every success counts, a theft that found nothing among them.
    EXPECT_EQ(w.s().statOf("opsSuccess"), 1);
    c.check(w);
  }
}

TEST(Intel, SabotageHalvesTheMostValuableWorks) {
  IntelWorld w;
  // Clearing everything the target controls leaves the two buildings added below as the only
  // possible targets.
  for (ProvinceState& p : w.s().provinces) {
    if (p.controller() == kThem) p.buildings.clear();
  }
  auto& buildings = w.s().provinces[province::balNorth].buildings;
  buildings.push_back(BuildingInstance{BuildingType::farm, 1, 1});
  buildings.push_back(BuildingInstance{BuildingType::steelMill, 2, 0.8});
  w.ending(IntelOpType::sabotage);
  w.resolve(true, false);
  // The mill loses a fixed 0.5, from 0.8 to 0.3, rather than half of its current condition. The
  // farm is untouched, so one operation damages one building.
  EXPECT_DOUBLE_EQ(buildings[1].condition, 0.3);
  EXPECT_DOUBLE_EQ(buildings[0].condition, 1);
  EXPECT_TRUE(w.ownerNotice().ends_with("تخريب " + buildingDef(BuildingType::steelMill).name + " في " +
                                        w.sim.atlas().provinces[province::balNorth].nameAr))
      << w.ownerNotice();

  IntelWorld bare;
  for (ProvinceState& p : bare.s().provinces) {
    if (p.controller() == kThem) p.buildings.clear();
  }
  bare.ending(IntelOpType::sabotage);
  // The draw is a success, yet with no building left the notice reports that no target was found.
  bare.resolve(true, false);
  EXPECT_TRUE(bare.ownerNotice().ends_with("لم نجد هدفاً مناسباً"));
}

TEST(Intel, ExposureCostsRelationsAndReputationAndOnlyASuccessWarnsAHumanTarget) {
  struct Case {
    bool success;
    bool targetHeard;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.success);
    IntelWorld w;
    // Both sides human: the owner always hears, the target only of a success.
    w.s().settings.online = true;
    w.s().humans = {kMe, kThem};
    w.s().setRelation(kMe, kThem, 10);
    // Reputation of 3 is less than exposure costs, so it ends at 0 and not below.
    w.s().countries[kMe].reputation = 3;
    w.ending(IntelOpType::leakScandal);
    w.resolve(c.success, true);
    // Exposure takes 30 points, from 10 to -20. The relation was set from our side and is read
    // from theirs, so both directions must agree.
    EXPECT_DOUBLE_EQ(w.s().relation(kThem, kMe), -20);
    EXPECT_EQ(w.them().casusBelli.valueOr(kMe, 0), 40 + 180);
    EXPECT_DOUBLE_EQ(w.s().countries[kMe].reputation, 0);
    // This has to stop the test on an empty list, because front() on one is undefined.
    ASSERT_FALSE(w.s().news.empty());
    EXPECT_EQ(w.s().news.front().titleAr,
              w.s().nameOf(kThem) + " تكشف عملية استخبارية لـ" + w.s().nameOf(kMe));
    EXPECT_TRUE(w.ownerNotice().ends_with(" — وانكشفت العملية!")) << w.ownerNotice();
    bool heard = false;
    for (const SimNotice& n : w.sim.notices) heard = heard || n.country == kThem;
    EXPECT_EQ(heard, c.targetHeard);
  }
  IntelWorld quiet;
  quiet.ending(IntelOpType::leakScandal);
  // A failure that stays hidden gives the owner the plain failure text, and the newest news item
  // must not report an uncovered operation.
  quiet.resolve(false, false);
  EXPECT_EQ(quiet.ownerNotice(), "تسريب فضيحة ضد " + quiet.s().nameOf(kThem) + ": فشلت العملية");
  EXPECT_TRUE(quiet.s().news.empty() || quiet.s().news.front().titleAr.find("تكشف") == std::string::npos);
}

TEST(Intel, SuccessChanceStaysWithinItsBounds) {
  IntelWorld w;
  // The first pairing is so lopsided in our favour that the chance is held at 0.95; the second
  // reverses it and is held at 0.05.
  w.s().countries[kMe].budget.insertOrAssign(BudgetLine::intelligence, 0.5);  // intel power 301
  w.them().budget.insertOrAssign(BudgetLine::security, 0);                    // counter power 1
  EXPECT_DOUBLE_EQ(w.sim.intel().successChance(kMe, kThem, IntelOpType::network), 0.95);
  w.s().countries[kMe].budget.insertOrAssign(BudgetLine::intelligence, 0);
  w.them().budget.insertOrAssign(BudgetLine::security, 5);  // counter power 1001
  EXPECT_DOUBLE_EQ(w.sim.intel().successChance(kMe, kThem, IntelOpType::network), 0.05);
  // A type this era does not know has no chance at all.
  EXPECT_DOUBLE_EQ(w.sim.intel().successChance(kMe, kThem, static_cast<IntelOpType>(enumCount<IntelOpType>)),
                   0);
  // Nor has one aimed at no country: neutral ground, or an index past the world's countries.
  EXPECT_DOUBLE_EQ(w.sim.intel().successChance(kMe, -1, IntelOpType::network), 0);
  // Valid indexes run from 0 to n() - 1, so n() is the first one out of range. The result is 0,
  // not the 0.05 floor, which applies only to a known operation against a real country.
  EXPECT_DOUBLE_EQ(w.sim.intel().successChance(kMe, w.s().n(), IntelOpType::network), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

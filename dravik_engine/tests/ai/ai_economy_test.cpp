// The computer economy planner's budget, reserves, shortage purchases and debt
// repayment, and what the economy minister reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using L = BudgetLine;

// Calls the planner's steps directly instead of through the daily pass, so no plan day has to be
// reached. Most tests run their whole case table on one world, so each case must set again every
// figure its step reads.
class AiBudget : public ::testing::Test {
 protected:
  static constexpr int kMe = country::kestria;  // a computer country, 4.5 % of GDP on arms in the atlas

  CountryState& me() { return sim.state.countries[kMe]; }
  AiEconomy& economy() { return sim.ai().economy(); }
  // A missing line reads as -1, which no real share can be, so the tables can tell "not in the
  // budget" from a share of zero.
  double share(BudgetLine line) { return me().budget.valueOr(line, -1); }
  // A yearly balance of `ratio` of a GDP of 100,000.
  void setBalance(double ratio) {
    me().gdp = 100000;
    // The state stores the balance of one day, so the yearly ratio is divided by 365. A ratio of
    // 0.04 is 4,000 a year, or about 10.96 a day.
    me().lastDayBalance = ratio * 100000 / 365;
  }

  Sim sim{fixtureState(), nullptr};
};

// The share is the atlas figure times (1 + 0.6 × threat), raised to 4 % at war, then multiplied by
// 1.2 for an expansionist or 0.9 for a trader, and only then held between 0.4 % and 14 %. At
// threat 3 an expansionist reaches 0.045 × 2.8 × 1.2 = 0.1512 and is cut to 0.14.
TEST_F(AiBudget, DefenceShareFollowsTheAtlasThreatWarAndPersonalityWithinItsBand) {
  struct Case {
    const char* name;
    double milPct;
    double threat;
    bool atWar;
    AiPersonality personality;
    double defense;
  };
  const Case cases[] = {
      {"a trader at peace", 4.5, 0, false, AiPersonality::trader, 0.045 * 0.9},
      {"threat raises it", 4.5, 1, false, AiPersonality::loyal, 0.045 * 1.6},
      {"an expansionist", 4.5, 0.5, false, AiPersonality::expansionist, 0.045 * 1.3 * 1.2},
      {"war lifts a small share to 4 %", 1.0, 0, true, AiPersonality::loyal, 0.04},
      {"war lifts it before the trader's cut", 1.0, 0, true, AiPersonality::trader, 0.036},
      {"at most 14 %", 4.5, 3, false, AiPersonality::expansionist, 0.14},
      {"at least 0.4 %", 0.1, 0, false, AiPersonality::trader, 0.004},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Works on a copy of the country list, so the changed arms figure stays out of the shared
    // fixture atlas and the other cases.
    std::vector<CountryDef> countries = fixtureAtlas().countries;
    countries[kMe].milPct = k.milPct;
    GameState state = fixtureState();
    state.atlas = fixtureAtlasWith(countries);
    Sim world{std::move(state), nullptr};
    CountryState& c = world.state.countries[kMe];
    c.personality = k.personality;
    c.budget.insertOrAssign(L::defense, 0.5);  // set anew whatever it was
    if (k.atWar) startWar(world.state, country::baltora, kMe);
    // The threat is handed in, not computed from the world, so the war cases can keep it at 0 and
    // show the effect of war alone.
    world.ai().economy()._budget(kMe, k.threat);
    EXPECT_NEAR(c.budget.valueOr(L::defense, -1), k.defense, 1e-12);
  }
}

TEST_F(AiBudget, SocialInfrastructureAndResearchFollowTheBalance) {
  struct Case {
    const char* name;
    double balance, debt, approval;
    std::optional<double> social, infrastructure;            // before; none = missing
    double socialAfter, infrastructureAfter, researchAfter;  // -1 = still missing
  };
  const Case cases[] = {
      {"austerity shrinks social and infrastructure", -0.05, 90000, 60, 0.1, 0.04, 0.094, 0.038, -1},
      {"austerity from missing lines", -0.05, 90000, 60, std::nullopt, std::nullopt, 0.047, 0.02375, -1},
      {"austerity never below 1 %", -0.05, 90000, 60, 0.0101, 0.0101, 0.01, 0.01, -1},
      {"a small debt is no austerity, discontent raises social", -0.045, 70000, 30, 0.1, 0.04, 0.104, 0.04,
       -1},
      {"social at most 20 %", 0, 0, 30, 0.199, 0.04, 0.2, 0.04, -1},
      {"a surplus invests", 0.04, 0, 60, 0.1, std::nullopt, 0.1, 0.027, 0.0055},
      {"investment stops at 6 %", 0.04, 0, 60, 0.1, 0.0595, 0.1, 0.06, 0.0055},
      {"a small surplus changes nothing", 0.02, 0, 60, 0.1, 0.04, 0.1, 0.04, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Emptied first, because a line left from the case before would no longer count as missing.
    me().budget = {};
    if (k.social) me().budget.insertOrAssign(L::social, *k.social);
    if (k.infrastructure) me().budget.insertOrAssign(L::infrastructure, *k.infrastructure);
    setBalance(k.balance);
    me().debt = k.debt;
    me().approval = k.approval;
    economy()._budget(kMe, 0);
    EXPECT_NEAR(share(L::social), k.socialAfter, 1e-12);
    EXPECT_NEAR(share(L::infrastructure), k.infrastructureAfter, 1e-12);
    EXPECT_NEAR(share(L::research), k.researchAfter, 1e-12);
  }
}

// A deficit or a nearly empty treasury leads to cuts. A surplus goes to one purpose: security when
// stability is low, welfare when approval is low, growth when neither is. The returned lines are
// the report, and they stay empty when no share moved.
TEST_F(AiBudget, BalancingCutsTheLinesThatCanWaitAndSpendsASurplus) {
  // The reports are compared as whole strings, so a change of wording in the engine has to be made
  // here too.
  const std::string cut = "خفّض بنود الميزانية التي تحتمل الانتظار لإيقاف العجز";
  const std::string war = "رفع ميزانية الدفاع لأننا في حرب";
  struct Case {
    const char* name;
    double balance, treasury, approval, stability;
    bool atWar;
    std::vector<std::pair<BudgetLine, double>> before, after;
    std::vector<std::string> lines;
  };
  // A cut takes a tenth but stops at the floor: research at 0.0011 would fall to 0.00099 and is
  // held at 0.001, and infrastructure at 0.0085 would fall to 0.00765 and is held at 0.008.
  // Research at 0.00104 is within 5 % of that floor and is left alone, which avoids reporting a
  // trivial cut.
  const Case cases[] = {
      {"a deficit cuts each line by a tenth, down to its floor",
       -0.02,
       50000,
       60,
       60,
       false,
       {{L::intelligence, 0.01},
        {L::research, 0.0011},
        {L::infrastructure, 0.0085},
        {L::defense, 0.05},
        {L::education, 0.05},
        {L::social, 0.1}},
       {{L::intelligence, 0.009},
        {L::research, 0.001},
        {L::infrastructure, 0.008},
        {L::defense, 0.045},
        {L::education, 0.045},
        {L::social, 0.1}},
       {cut}},
      {"an empty treasury is a deficit too",
       0,
       500,
       60,
       60,
       false,
       {{L::research, 0.002}},
       {{L::research, 0.0018}},
       {cut}},
      {"lines within 5 % of their floor stay and nothing is said",
       -0.02,
       50000,
       60,
       60,
       false,
       {{L::intelligence, 0.0005},
        {L::research, 0.00104},
        {L::infrastructure, 0.0083},
        {L::defense, 0.0062},
        {L::education, 0.0157}},
       {{L::intelligence, 0.0005},
        {L::research, 0.00104},
        {L::infrastructure, 0.0083},
        {L::defense, 0.0062},
        {L::education, 0.0157}},
       {}},
      {"at war defence is never cut",
       -0.02,
       50000,
       60,
       60,
       true,
       {{L::defense, 0.05}, {L::intelligence, 0.01}},
       {{L::defense, 0.05}, {L::intelligence, 0.009}},
       {cut}},
      {"at war defence is raised to 3 %",
       0,
       50000,
       60,
       60,
       true,
       {{L::defense, 0.01}},
       {{L::defense, 0.03}},
       {war}},
      {"a content country invests",
       0.03,
       50000,
       60,
       60,
       false,
       {{L::infrastructure, 0.059}},
       {{L::infrastructure, 0.06}, {L::research, 0.002}},
       {"استثمر الفائض في البنية التحتية والبحث لرفع النمو"}},
      {"an unstable country pays for security",
       0.03,
       50000,
       60,
       40,
       false,
       {},
       {{L::security, 0.008}},
       {"رفع ميزانية الأمن ليثبت الاستقرار"}},
      {"an unhappy country pays for welfare",
       0.03,
       50000,
       40,
       80,
       false,
       {{L::social, 0.199}},
       {{L::social, 0.2}, {L::health, 0.017}},
       {"رفع الدعم والصحة ليرضى الشعب"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The world is shared by the cases, so a war from an earlier row would otherwise still forbid
    // defence cuts in the later ones.
    sim.state.wars.clear();
    if (k.atWar) startWar(sim.state, country::baltora, kMe);
    me().budget = {};
    for (const auto& [line, v] : k.before) me().budget.insertOrAssign(line, v);
    setBalance(k.balance);
    me().treasury = k.treasury;
    me().approval = k.approval;
    me().stability = k.stability;
    EXPECT_EQ(economy().balanceBudget(kMe), k.lines);
    // Only the lines listed in `after` are checked, so a line that must stay unchanged has to be
    // listed there as well.
    for (const auto& [line, v] : k.after) EXPECT_NEAR(share(line), v, 1e-12) << toName(line);
  }
}

TEST_F(AiBudget, ReservesOfTheWarGoodsDoubleAtWar) {
  // Oil is not one of the war goods; its odd value of 12 must survive both passes, which shows
  // that other reserves are left alone.
  me().reserveDays[enumIndex(Good::oil)] = 12;
  economy()._trade(kMe);
  for (Good g : {Good::food, Good::fuel, Good::munitions, Good::medicine})
    EXPECT_EQ(me().reserveDays[enumIndex(g)], 30);
  startWar(sim.state, kMe, country::sundar);
  // The second pass starts from reserves of 30 and must give 60; a further war pass is not tried
  // here.
  economy()._trade(kMe);
  for (Good g : {Good::food, Good::fuel, Good::munitions, Good::medicine})
    EXPECT_EQ(me().reserveDays[enumIndex(g)], 60);
  EXPECT_EQ(me().reserveDays[enumIndex(Good::oil)], 12);
}

TEST_F(AiBudget, ShortagesAreBoughtForThirtyDaysWithinATenthOfTheTreasury) {
  struct Case {
    const char* name;
    double shortage, demand, consumed, treasury;
    double bought;  // units of food
  };
  // Food costs 2 a unit on the market, 2.3 with the planner's margin.
  const Case cases[] = {
      {"thirty days of the missing part", 0.2, 10, 4, 100000, 60},
      {"consumption when it is larger", 0.2, 4, 10, 100000, 60},
      {"at most a tenth of the treasury", 0.5, 100, 0, 2300, 100},
      {"a shortage of 1 % is none", 0.01, 1000, 0, 100000, 0},
      {"less than one unit is not bought", 0.5, 100, 0, 20, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    sim.state.market.prices[enumIndex(Good::food)] = 2;
    me().shortage[enumIndex(Good::food)] = k.shortage;
    me().civilDemand[enumIndex(Good::food)] = k.demand;
    me().consumed[enumIndex(Good::food)] = k.consumed;
    // Starting from an empty stock makes the stock afterwards equal to the amount bought, which is
    // delivered at once.
    me().stock[enumIndex(Good::food)] = 0;
    me().treasury = k.treasury;
    std::vector<std::string> lines;
    economy()._fixShortages(kMe, lines);
    EXPECT_NEAR(me().stock[enumIndex(Good::food)], k.bought, 1e-9);
    if (k.bought > 0) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "وزير الاقتصاد اشترى " + goodAmount(Good::food, k.bought) + " " +
                              goodDef(Good::food).name + " لسد النقص");
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

// The payment is a quarter of the treasury above 5 % of GDP, and at most the debt: (9000 - 5000) /
// 4 = 1000. With 5039 it would be 9.75, under the smallest payment of 10, so neither the money nor
// the log changes.
TEST_F(AiBudget, DebtIsRepaidFromASurplusAboveACushion) {
  struct Case {
    const char* name;
    double debt, balance, treasury;
    double repaid;
    std::vector<std::string> lines;
  };
  // GDP 100,000: the cushion is 5,000.
  const Case cases[] = {
      {"a quarter of the treasury above the cushion",
       50000,
       10,
       9000,
       1000,
       {"وزير الاقتصاد سدّد 1000 مليون من الدين العام"}},
      {"never more than the debt", 600, 10, 9000, 600, {"وزير الاقتصاد سدّد 600 مليون من الدين العام"}},
      {"nothing below 10 millions", 50000, 10, 5039, 0, {}},
      {"not from a deficit", 50000, -1, 9000, 0, {}},
      {"not below the cushion", 50000, 10, 4999, 0, {}},
      {"no debt, nothing to do", 0, 10, 9000, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    me().gdp = 100000;
    me().debt = k.debt;
    me().lastDayBalance = k.balance;
    me().treasury = k.treasury;
    std::vector<std::string> lines;
    economy()._payDebt(kMe, lines);
    // Debt and treasury must fall by the same amount, so a repayment neither creates nor loses
    // money.
    EXPECT_NEAR(me().debt, k.debt - k.repaid, 1e-9);
    EXPECT_NEAR(me().treasury, k.treasury - k.repaid, 1e-9);
    EXPECT_EQ(lines, k.lines);
  }
}

TEST_F(AiBudget, TheEconomyMinisterNamesTheBuildingsHeStarted) {
  me().gdp = 100000;
  me().treasury = 60000;
  for (TechBranch b : allValues<TechBranch>()) me().tech.insertOrAssign(b, 3);
  // Remembered so that only the sites added by this call are named and counted, not those the
  // fixture may already have.
  const std::size_t before = me().construction.size();
  const std::vector<std::string> lines = economy().planDelegated(kMe, 0, {"economy"});
  ASSERT_GT(me().construction.size(), before) << "the fixture country can afford a building";
  // Rebuilds the expected list from the new sites in the order they were added, joined with the
  // Arabic comma; a type started twice is named twice.
  std::string names;
  for (std::size_t i = before; i < me().construction.size(); ++i) {
    if (!names.empty()) names += "، ";
    names += buildingDef(me().construction[i].type).name;
  }
  // Searched for among the lines instead of compared with all of them, since the economy area may
  // report other work in the same pass.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "وزير الاقتصاد بدأ بناء: " + names), lines.end());
  EXPECT_LE(me().construction.size() - before, 4u);
  // The research area was not delegated: no research started.
  EXPECT_TRUE(me().research.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
